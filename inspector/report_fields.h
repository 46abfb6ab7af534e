// Which label of the report shows which field of a window, and the text before each value.
#pragma once

#include <array>
#include <string_view>

namespace vantrel::inspector {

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

struct FieldLabel {
  Field field;
  int label;  // index in Label1
};

// Each section's lines in the order they are written. A query is made just before the
// first line that shows its answer, so this order is also the order of the queries.
// The parent levels write their labels in ascending index order.
inline constexpr std::array<FieldLabel, 11> kMainSection{{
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

inline constexpr std::array<std::array<FieldLabel, 11>, 3> kParentLevels{{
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

inline constexpr std::string_view kHandlePrefix = " Window Handle: ";

constexpr std::string_view Prefix(Field field) {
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

}  // namespace vantrel::inspector
