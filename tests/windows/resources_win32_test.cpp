// The program's resources as Windows reads them: this test executable links the same .rc.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "common/utf.h"
#include "resources/resource_ids.h"

namespace vantrel {
namespace {

// Looks in the running executable itself (null module) and returns a view straight into its mapped
// image, so nothing is copied. A resource that isn't found gives an empty view, which callers must
// rule out before indexing into it.
std::string_view ResourceBytes(LPCWSTR name, LPCWSTR type) {
  const HRSRC info = ::FindResourceW(nullptr, name, type);
  if (info == nullptr) return {};
  // Resources of a loaded module stay mapped with it; nothing to free.
  const HGLOBAL data = ::LoadResource(nullptr, info);
  return {static_cast<const char*>(::LockResource(data)), ::SizeofResource(nullptr, info)};
}

// Copies the two bytes out instead of casting the pointer, since a resource offset need not be
// aligned for a 16-bit read. There is no bounds check: at + 2 must not exceed bytes.size().
std::uint16_t Word(std::string_view bytes, std::size_t at) {
  std::uint16_t value = 0;
  std::memcpy(&value, bytes.data() + at, sizeof value);
  return value;
}

TEST(ResourcesTest, IconGroupHoldsTheThreeClassicImages) {
  const std::string_view group = ResourceBytes(MAKEINTRESOURCEW(IDI_VANTREL), RT_GROUP_ICON);
  // The image count is the third word of the 6-byte header. Without this check, a missing group,
  // being an empty view, would be read out of bounds on the next line.
  ASSERT_GE(group.size(), 6u);
  ASSERT_EQ(Word(group, 4), 3) << "image count";
  // A header plus three 14-byte entries is 48 bytes. This bounds the loop below: its last entry
  // starts at 34 and its bit count occupies bytes 40 and 41.
  ASSERT_EQ(group.size(), 6u + 3 * 14);

  struct Entry {
    int width, height, colours, bits;
  };
  // Compared by position, so the order of the images in the icon file matters too.
  const Entry expected[] = {{32, 32, 2, 1}, {32, 32, 16, 4}, {16, 16, 16, 4}};
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    const std::size_t at = 6 + 14 * static_cast<std::size_t>(i);
    // Going through unsigned char keeps a byte of 128 or more from turning negative where char is
    // signed. The bit count sits at offset 6, after the three bytes read here, a reserved byte and
    // the planes word.
    const Entry actual{static_cast<unsigned char>(group[at]),
                       static_cast<unsigned char>(group[at + 1]),
                       static_cast<unsigned char>(group[at + 2]), Word(group, at + 6)};
    EXPECT_EQ(actual.width, expected[i].width);
    EXPECT_EQ(actual.height, expected[i].height);
    EXPECT_EQ(actual.colours, expected[i].colours);
    EXPECT_EQ(actual.bits, expected[i].bits);
  }

  // And the system can make icons of both sizes from it.
  for (const int size : {16, 32}) {
    SCOPED_TRACE(size);
    // Loaded without LR_SHARED, so each icon belongs to the test and is destroyed at the end of
    // its pass.
    const std::unique_ptr<std::remove_pointer_t<HICON>, decltype(&::DestroyIcon)> icon(
        static_cast<HICON>(::LoadImageW(::GetModuleHandleW(nullptr), MAKEINTRESOURCEW(IDI_VANTREL),
                                        IMAGE_ICON, size, size, 0)),
        &::DestroyIcon);
    EXPECT_NE(icon.get(), nullptr);
  }
}

std::string_view Manifest() {
  // Id 1 is the one Windows takes an executable's process manifest from.
  return ResourceBytes(MAKEINTRESOURCEW(1), MAKEINTRESOURCEW(24));  // RT_MANIFEST
}

TEST(ResourcesTest, ManifestAsksForTrueScreenPixelsAndCommonControls6) {
  const std::string_view manifest = Manifest();
  ASSERT_FALSE(manifest.empty());
  // Plain substring searches, so quoting, spacing and attribute order in the manifest must match
  // exactly. The PerMonitorV2 needle has no closing tag, which lets further values follow it in
  // the element.
  for (const std::string_view needle :
       {std::string_view(">true/pm</dpiAware>"), std::string_view(">PerMonitorV2"),
        std::string_view("name=\"Microsoft.Windows.Common-Controls\" version=\"6.0.0.0\"")}) {
    EXPECT_NE(manifest.find(needle), std::string_view::npos) << needle;
  }
}

TEST(ResourcesTest, ManifestNamesEveryWindowsFromVistaOnAndRunsAsTheInvoker) {
  const std::string_view manifest = Manifest();
  ASSERT_FALSE(manifest.empty());
  // The version spliced into the attribute's text.
  constexpr std::string_view kIdentity =
      R"(name="Vantrel.Inspector" version=")" VANTREL_VERSION_QUAD "\"";
  const std::string_view needles[] = {
      "<supportedOS Id=\"{e2011457-1546-43c5-a5fe-008deee3d3f0}\"/>",  // Vista
      "<supportedOS Id=\"{35138b9a-5d96-4fbd-8e2d-a2440225f93a}\"/>",  // 7
      "<supportedOS Id=\"{4a2f28e3-53b9-4441-ba9c-d69d4a4a6e38}\"/>",  // 8
      "<supportedOS Id=\"{1f676c76-80e1-4239-95bb-83d0f6d0da78}\"/>",  // 8.1
      "<supportedOS Id=\"{8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a}\"/>",  // 10 and 11
      "<requestedExecutionLevel level=\"asInvoker\" uiAccess=\"false\"/>", kIdentity,
  };
  for (const std::string_view needle : needles) {
    EXPECT_NE(manifest.find(needle), std::string_view::npos) << needle;
  }
  // Filled in by the build: nothing left unreplaced.
  EXPECT_EQ(manifest.find('@'), std::string_view::npos);
}

// Reads one fixed language and code page block, so a string stored under another block counts as
// absent and comes back empty.
std::wstring VersionString(const std::vector<char>& info, const wchar_t* name) {
  const std::wstring path = std::wstring(L"\\StringFileInfo\\040904b0\\") + name;
  void* value = nullptr;
  UINT length = 0;
  // The length counts the terminating null, hence the length - 1 below. Ruling out 0 first keeps
  // that subtraction from wrapping round to a huge size.
  if (!::VerQueryValueW(info.data(), path.c_str(), &value, &length) || length == 0) return {};
  return std::wstring(static_cast<const wchar_t*>(value), length - 1);
}

TEST(ResourcesTest, VersionRecordNamesTheProductAtTheProjectVersion) {
  wchar_t path[MAX_PATH] = {};
  ASSERT_NE(::GetModuleFileNameW(nullptr, path, MAX_PATH), 0u);
  const DWORD size = ::GetFileVersionInfoSizeW(path, nullptr);
  ASSERT_NE(size, 0u);
  // VerQueryValueW hands out pointers into this buffer, so it must stay alive and unresized while
  // they are in use.
  std::vector<char> info(size);
  ASSERT_TRUE(::GetFileVersionInfoW(path, 0, size, info.data()));

  void* fixedValue = nullptr;
  UINT fixedLength = 0;
  ASSERT_TRUE(::VerQueryValueW(info.data(), L"\\", &fixedValue, &fixedLength));
  const auto* fixed = static_cast<const VS_FIXEDFILEINFO*>(fixedValue);
  // The version is the one the build was configured with: major.minor.patch.0.
  constexpr DWORD kVersionMs = (VANTREL_VERSION_MAJOR << 16) | VANTREL_VERSION_MINOR;
  // Each DWORD packs two 16-bit parts, the more significant in the high word: version 1.2.3 gives
  // 0x00010002 for the upper half and 0x00030000 for this one.
  constexpr DWORD kVersionLs = VANTREL_VERSION_PATCH << 16;
  EXPECT_EQ(fixed->dwFileVersionMS, kVersionMs);
  EXPECT_EQ(fixed->dwFileVersionLS, kVersionLs);
  EXPECT_EQ(fixed->dwProductVersionMS, kVersionMs);
  EXPECT_EQ(fixed->dwProductVersionLS, kVersionLs);

  const struct {
    const wchar_t* name;
    std::string expected;
  } strings[] = {
      {L"ProductName", "Vantrel"},
      {L"FileDescription", "Vantrel window inspector"},
      {L"FileVersion", VANTREL_VERSION_QUAD},
      {L"ProductVersion", VANTREL_VERSION_QUAD},
      {L"CompanyName", "Vantrel authors"},
      {L"LegalCopyright", "Copyright (c) 2026 the Vantrel authors"},
      {L"OriginalFilename", "vantrel.exe"},
      {L"InternalName", "vantrel"},
  };
  // An absent string arrives as an empty one and fails the comparison, with its name in the
  // message.
  for (const auto& s : strings) {
    EXPECT_EQ(FromWide(VersionString(info, s.name)), s.expected) << FromWide(s.name);
  }
}

}  // namespace
}  // namespace vantrel
