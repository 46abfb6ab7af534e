// The report about one window and up to three levels of its parents.
#include <array>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <string>
#include <string_view>

#include "common/decimal_text.h"
#include "common/text_value.h"
#include "inspector/frm_main.h"
#include "inspector/frm_main_layout.h"
#include "inspector/report_fields.h"

namespace vantrel {

namespace {

using inspector::Field;
using inspector::FieldLabel;
using inspector::kHandlePrefix;
using inspector::kMainSection;
using inspector::kParentLevels;
using inspector::Prefix;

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
  void Write(const std::array<FieldLabel, N>& lines) {
    for (const FieldLabel& line : lines) {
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
      for (const FieldLabel& line : kParentLevels[level]) {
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
