#include "tests/windows/e2e/expected_report.h"

#include <array>
#include <cstdint>
#include <string_view>

namespace vantrel::e2e {

namespace {

enum class Field {
  Handle,
  Text,
  ClassName,
  Visible,
  Left,
  Top,
  Right,
  Bottom,
  Height,
  Width,
  Pixels
};

struct Place {
  Field field;
  int label;
};

// Where each parent level writes each field; the levels do not share one order.
constexpr std::array<std::array<Place, 11>, 3> kLevels{{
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

std::string_view Prefix(Field field) {
  switch (field) {
    case Field::Handle:
      return " Window Handle: ";
    case Field::Text:
      return " Window Text: ";
    case Field::ClassName:
      return "Classname: ";
    case Field::Visible:
      return "Visible: ";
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
  }
  return {};
}

std::string Value(Field field, const KnownWindow& window) {
  const RECT& r = window.rect;
  const std::int64_t height = r.bottom - r.top;
  const std::int64_t width = r.right - r.left;
  switch (field) {
    case Field::Handle:
      return HandleNumber(window.handle);
    case Field::Text:
      return window.title;
    case Field::ClassName:
      return window.className;
    case Field::Visible:
      return window.visible ? "True" : "False";
    case Field::Left:
      return std::to_string(r.left);
    case Field::Top:
      return std::to_string(r.top);
    case Field::Right:
      return std::to_string(r.right);
    case Field::Bottom:
      return std::to_string(r.bottom);
    case Field::Height:
      return std::to_string(height);
    case Field::Width:
      return std::to_string(width);
    case Field::Pixels:
      return std::to_string(height * width);
  }
  return {};
}

std::string Missing(Field field) {
  switch (field) {
    case Field::Handle:
      return " Window Handle: none";
    case Field::Text:
      return " Window Text:   n/a";
    case Field::ClassName:
      return "Classname:   n/a";
    default:
      return std::string(Prefix(field)) + "n/a";
  }
}

}  // namespace

KnownWindow MakeWindow(WindowThread& thread, const WindowArgs& args, const KnownWindow* parent) {
  WindowArgs placed = args;
  POINT origin{args.x, args.y};
  if (parent != nullptr) {
    placed.parent = parent->handle;
    origin.x += parent->rect.left;
    origin.y += parent->rect.top;
  }
  KnownWindow made;
  made.handle = thread.Create(placed);
  made.title = args.title;
  made.className = args.className;
  made.rect = RECT{origin.x, origin.y, origin.x + args.width, origin.y + args.height};
  made.visible = args.visible && (parent == nullptr || parent->visible);
  EXPECT_NE(made.handle, nullptr) << "could not make " << args.title;
  return made;
}

LabelTexts MainSection(const KnownWindow& window, int parentCount) {
  LabelTexts texts;
  texts[0] = " Window Handle: " + Value(Field::Handle, window);
  texts[1] = "Pixel Count: " + Value(Field::Pixels, window);
  texts[2] = " Window Text: " + window.title;
  texts[3] = "Classname: " + window.className;
  texts[4] = "Left: " + Value(Field::Left, window);
  texts[5] = "Top: " + Value(Field::Top, window);
  texts[6] = "Height: " + Value(Field::Height, window);
  texts[7] = " Width: " + Value(Field::Width, window);
  texts[8] = "Right: " + Value(Field::Right, window);
  texts[9] = "Bottom: " + Value(Field::Bottom, window);
  texts[10] = "Parent Count: " + std::to_string(parentCount);
  return texts;
}

LabelTexts ParentLevel(int level, const KnownWindow* window) {
  LabelTexts texts;
  for (const Place& place : kLevels.at(static_cast<std::size_t>(level - 1))) {
    texts[place.label] = window != nullptr
                             ? std::string(Prefix(place.field)) + Value(place.field, *window)
                             : Missing(place.field);
  }
  return texts;
}

LabelTexts Merge(std::initializer_list<LabelTexts> parts) {
  LabelTexts merged;
  for (const LabelTexts& part : parts) merged.insert(part.begin(), part.end());
  return merged;
}

::testing::AssertionResult WaitForLabels(const VantrelProcess& app, const LabelTexts& expected,
                                         Milliseconds timeout) {
  const auto allShown = [&] {
    for (const auto& [index, text] : expected) {
      if (app.Label(index) != text) return false;
    }
    return true;
  };
  if (WaitUntil(allShown, timeout)) return ::testing::AssertionSuccess();
  ::testing::AssertionResult failure = ::testing::AssertionFailure();
  failure << "after " << timeout.count() << " ms:";
  for (const auto& [index, text] : expected) {
    const std::string shown = app.Label(index);
    if (shown != text) {
      failure << "\n  label " << index << " shows \"" << shown << "\", expected \"" << text << "\"";
    }
  }
  return failure;
}

}  // namespace vantrel::e2e
