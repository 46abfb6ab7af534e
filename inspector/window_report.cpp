// The report about one window and up to three levels of its parents.
#include <array>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <string>
#include <string_view>

#include "common/number_text.h"
#include "common/numeric_text.h"
#include "inspector/frm_main.h"
#include "inspector/frm_main_layout.h"

namespace vantrel {

namespace {

enum class Field {
  Handle,
  Text,
  ClassName,
  Left,
  Top,
  Right,
  Bottom,
  Height,
  Width,
  Pixels,
  Visible,
  Parents
};

struct Line {
  Field field;
  int label;
};

// Each section's lines in the order they are written. A query is made just before the
// first line that shows its answer, so this order is also the order of the queries.
// The parent levels write their labels in ascending index order.
constexpr std::array<Line, 11> kMainSection{{
    {Field::Handle, 0},
    {Field::Text, 2},
    {Field::ClassName, 3},
    {Field::Left, 4},
    {Field::Top, 5},
    {Field::Height, 6},
    {Field::Width, 7},
    {Field::Right, 8},
    {Field::Bottom, 9},
    {Field::Pixels, 1},
    {Field::Parents, 10},
}};

constexpr std::array<std::array<Line, 11>, 3> kParentLevels{{
    {{{Field::Handle, 11},
      {Field::ClassName, 12},
      {Field::Text, 13},
      {Field::Visible, 14},
      {Field::Left, 15},
      {Field::Top, 16},
      {Field::Right, 17},
      {Field::Bottom, 18},
      {Field::Height, 19},
      {Field::Width, 20},
      {Field::Pixels, 21}}},
    {{{Field::Handle, 22},
      {Field::Text, 23},
      {Field::ClassName, 24},
      {Field::Left, 25},
      {Field::Top, 26},
      {Field::Right, 27},
      {Field::Bottom, 28},
      {Field::Height, 29},
      {Field::Width, 30},
      {Field::Pixels, 31},
      {Field::Visible, 32}}},
    {{{Field::Handle, 33},
      {Field::Text, 34},
      {Field::ClassName, 35},
      {Field::Left, 36},
      {Field::Top, 37},
      {Field::Right, 38},
      {Field::Bottom, 39},
      {Field::Height, 40},
      {Field::Width, 41},
      {Field::Pixels, 42},
      {Field::Visible, 43}}},
}};

constexpr std::string_view kHandlePrefix = " Window Handle: ";

std::string_view Prefix(Field field) {
  switch (field) {
    case Field::Handle:
      return kHandlePrefix;
    case Field::Text:
      return " Window Text: ";
    case Field::ClassName:
      return "Classname: ";
    case Field::Left:
      return "Left: ";
    case Field::Top:
      return "Top: ";
    case Field::Right:
      return "Right: ";
    case Field::Bottom:
      return "Bottom: ";
    case Field::Height:
      return "Height: ";
    case Field::Width:
      return " Width: ";
    case Field::Pixels:
      return "Pixel Count: ";
    case Field::Visible:
      return "Visible: ";
    case Field::Parents:
      return "Parent Count: ";
  }
  return {};
}

// Height times width, exact: the differences of two 32-bit edges need 33 bits, so their
// product can exceed a signed 64-bit value and is formed as a magnitude with a sign.
std::string ProductText(std::int64_t a, std::int64_t b) {
  const std::uint64_t magnitude =
      static_cast<std::uint64_t>(std::llabs(a)) * static_cast<std::uint64_t>(std::llabs(b));
  const bool negative = magnitude != 0 && ((a < 0) != (b < 0));
  return (negative ? "-" : "") + std::to_string(magnitude);
}

// Writes one section about window. Each query is made once, before the first line that
// needs it; the rectangle is the caller's, shared with the sections written before.
class SectionWriter {
 public:
  SectionWriter(window_system::WindowSystem& windows, toolkit::LabelArray& labels,
                WindowHandle window, Rect& rect, std::function<std::int16_t()> countParents)
      : windows_(windows),
        labels_(labels),
        window_(window),
        rect_(rect),
        countParents_(std::move(countParents)) {}

  template <std::size_t N>
  void Write(const std::array<Line, N>& lines) {
    for (const Line& line : lines) {
      labels_[line.label].SetCaption(std::string(Prefix(line.field)) + Value(line.field));
    }
  }

 private:
  std::string Value(Field field) {
    const auto height = [this] { return std::int64_t{Rectangle().Bottom} - Rectangle().Top; };
    const auto width = [this] { return std::int64_t{Rectangle().Right} - Rectangle().Left; };
    switch (field) {
      case Field::Handle:
        return PadNumber(window_.value, 4);
      case Field::Text:
        return windows_.GetWindowTextW(window_);
      case Field::ClassName:
        return windows_.GetClassNameW(window_);
      case Field::Left:
        return DecimalText(std::int64_t{Rectangle().Left});
      case Field::Top:
        return DecimalText(std::int64_t{Rectangle().Top});
      case Field::Right:
        return DecimalText(std::int64_t{Rectangle().Right});
      case Field::Bottom:
        return DecimalText(std::int64_t{Rectangle().Bottom});
      case Field::Height:
        return DecimalText(height());
      case Field::Width:
        return DecimalText(width());
      case Field::Pixels:
        return ProductText(height(), width());
      case Field::Visible:
        return windows_.IsWindowVisible(window_) ? "True" : "False";
      case Field::Parents:
        return DecimalText(std::int64_t{countParents_()});
    }
    return {};
  }

  const Rect& Rectangle() {
    if (!rectRead_) {
      windows_.GetWindowRect(window_, rect_);
      rectRead_ = true;
    }
    return rect_;
  }

  window_system::WindowSystem& windows_;
  toolkit::LabelArray& labels_;
  WindowHandle window_;
  Rect& rect_;
  std::function<std::int16_t()> countParents_;
  bool rectRead_ = false;
};

}  // namespace

void frmMain::LoadHandle(WindowHandle hWnd) {
  Rect rect{};
  SectionWriter(windows_, Label1, hWnd, rect, [this, hWnd] {
    return CountParents(hWnd);
  }).Write(kMainSection);

  const std::array<const toolkit::CheckBox*, 3> gates{&Check1, &Check2, &Check3};
  WindowHandle below = hWnd;
  for (std::size_t level = 0; level < kParentLevels.size(); ++level) {
    // An unticked box ends the report: its level and those above keep their text.
    if (gates[level]->Value() == 0) return;
    const WindowHandle window = windows_.GetParent(below);
    if (!window) {
      // A level without a window reads as it does before any report.
      for (const Line& line : kParentLevels[level]) {
        Label1[line.label].SetCaption(
            inspector::kLabel1Design[static_cast<std::size_t>(line.label)].caption);
      }
    } else {
      SectionWriter(windows_, Label1, window, rect, {}).Write(kParentLevels[level]);
    }
    below = window;
  }
}

double frmMain::ShownHandle(const toolkit::Label& label) {
  std::string_view caption = label.Caption();
  if (caption.substr(0, kHandlePrefix.size()) == kHandlePrefix) {
    caption.remove_prefix(kHandlePrefix.size());
  }
  return NumericValue(caption);
}

std::int16_t frmMain::CountParents(WindowHandle hWnd) {
  // Each step asks twice, once to test and once to step; a chain longer than 100
  // steps, or a loop, ends the count at 101.
  std::int16_t count = 0;
  WindowHandle current = hWnd;
  while (windows_.GetParent(current)) {
    current = windows_.GetParent(current);
    ++count;
    if (count > 100) break;
  }
  return count;
}

}  // namespace vantrel
