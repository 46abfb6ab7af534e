// What the accessible provider program (accessible_provider.cpp) shows, for the tests that
// point at it: its window, the accessible children in it, and its standard controls. Places
// are in the window's client pixels; the window has no frame, so its client area is all of it.
#pragma once

#include <windows.h>

#include <array>
#include <cstdint>

namespace vantrel::e2e::provider {

inline constexpr wchar_t kProgram[] = L"vantrel_accessible_provider.exe";
inline constexpr wchar_t kPageClass[] = L"VantrelAccessiblePage";
inline constexpr wchar_t kPageTitle[] = L"Accessible page";
inline constexpr wchar_t kHungTitle[] = L"Accessible page that hangs";
inline constexpr int kPageWidth = 400;
inline constexpr int kPageHeight = 240;

// The page itself, where no child is.
inline constexpr const char* kPageName = "Page";
inline constexpr LONG kPageRole = 15;  // ROLE_SYSTEM_DOCUMENT
inline constexpr std::uint32_t kPageState = 0;

struct Child {
  const char* name;
  LONG role;
  std::uint32_t state;
  const char* value;
  const char* description;
  const char* defaultAction;
  RECT rect;
};

// Child IDs 1, 2 and 3, in this order.
inline constexpr std::array<Child, 3> kChildren{{
    {"Send", 43, 0x00100000, nullptr, "Sends the form", "Press", {10, 10, 130, 50}},
    {"Remember me", 44, 0x00100010, nullptr, nullptr, "Uncheck", {140, 10, 260, 50}},
    {"Help", 30, 0x00500000, "https://example.com/help", nullptr, "Jump", {270, 10, 390, 50}},
}};
// Below the children, clear of them: the page's own object.
inline constexpr POINT kOnPage{200, 200};

inline constexpr wchar_t kButtonText[] = L"Press me";
inline constexpr RECT kButtonRect{10, 100, 130, 140};
inline constexpr wchar_t kEditText[] = L"typed text";
inline constexpr RECT kEditRect{140, 100, 390, 140};

}  // namespace vantrel::e2e::provider
