// Value types shared by the forms and both platform layers.
#pragma once

#include <cstdint>

namespace vantrel {

// A window handle as the report shows it: a signed 32-bit number, 0 for no window.
// 64-bit Windows keeps window handles within 32 bits and sign-extends them, so this
// loses nothing and reports the same numbers as a 32-bit build.
struct WindowHandle {
  std::int32_t value = 0;

  constexpr WindowHandle() = default;
  constexpr explicit WindowHandle(std::int32_t v) : value(v) {}
  constexpr explicit operator bool() const { return value != 0; }
  friend constexpr bool operator==(WindowHandle a, WindowHandle b) { return a.value == b.value; }
  friend constexpr bool operator!=(WindowHandle a, WindowHandle b) { return a.value != b.value; }
  friend constexpr bool operator<(WindowHandle a, WindowHandle b) { return a.value < b.value; }
};

// A screen point in pixels.
struct Point {
  std::int32_t x = 0;
  std::int32_t y = 0;
  friend constexpr bool operator==(Point a, Point b) { return a.x == b.x && a.y == b.y; }
};

// A screen rectangle in pixels, edges as the window manager gives them.
struct Rect {
  std::int32_t Left = 0;
  std::int32_t Top = 0;
  std::int32_t Right = 0;
  std::int32_t Bottom = 0;
  friend constexpr bool operator==(const Rect& a, const Rect& b) {
    return a.Left == b.Left && a.Top == b.Top && a.Right == b.Right && a.Bottom == b.Bottom;
  }
  constexpr bool Contains(Point p) const {
    return p.x >= Left && p.x < Right && p.y >= Top && p.y < Bottom;
  }
};

}  // namespace vantrel
