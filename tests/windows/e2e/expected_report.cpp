/*
 * Builds the label captions expected for a window whose properties the test chose itself, and
 * compares them with what the running inspector shows. MakeWindow creates a window and records its
 * facts without asking the system for them again, apart from the handle. MainSection and
 * ParentLevel turn such a record into captions by walking the inspector's own field tables, Merge
 * joins the results, and WaitForLabels polls the program until they all match.
 */
#include "tests/windows/e2e/expected_report.h"

#include <array>
#include <cstdint>
#include <string_view>

#include "inspector/frm_main_layout.h"
#include "inspector/report_fields.h"

namespace vantrel::e2e {

namespace {

using inspector::Field;
using inspector::FieldLabel;
using inspector::Prefix;

// Yields the bare value without its prefix. Parents falls through to the empty string, so a caller
// whose table holds that field must supply the count itself, as MainSection does.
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
      // Multiplied in 64 bits, so a large rectangle cannot overflow; a 200 by 100 window gives
      // 20000.
      return std::to_string(height * width);
    case Field::Parents:
      break;  // not a property of the window: the caller knows it
  }
  return {};
}

}  // namespace

KnownWindow MakeWindow(WindowThread& thread, const WindowArgs& args, const KnownWindow* parent) {
  WindowArgs placed = args;
  POINT origin{args.x, args.y};
  if (parent != nullptr) {
    placed.parent = parent->handle;
    // A child's x and y count from its parent: at 10, 20 in a parent whose corner is 600, 250 it
    // lands at 610, 270.
    origin.x += parent->rect.left;
    origin.y += parent->rect.top;
  }
  KnownWindow made;
  made.handle = thread.Create(placed);
  made.title = args.title;
  made.className = args.className;
  made.rect = RECT{origin.x, origin.y, origin.x + args.width, origin.y + args.height};
  // A child of a hidden parent is not visible whatever its own style; parent->visible already
  // accounts for the levels above it.
  made.visible = args.visible && (parent == nullptr || parent->visible);
  // Not fatal, so the record comes back even with a null handle; callers that need the window
  // check it.
  EXPECT_NE(made.handle, nullptr) << "could not make " << args.title;
  return made;
}

LabelTexts MainSection(const KnownWindow& window, int parentCount) {
  LabelTexts texts;
  for (const FieldLabel& place : inspector::kMainSection) {
    const std::string value =
        place.field == Field::Parents ? std::to_string(parentCount) : Value(place.field, window);
    texts[place.label] = std::string(Prefix(place.field)) + value;
  }
  return texts;
}

LabelTexts ParentLevel(int level, const KnownWindow* window) {
  LabelTexts texts;
  // Levels count from 1 and the table from 0; at() throws for a level outside it.
  for (const FieldLabel& place : inspector::kParentLevels.at(static_cast<std::size_t>(level - 1))) {
    // A level without a window reads as the design shows it before any report.
    texts[place.label] =
        window != nullptr
            ? std::string(Prefix(place.field)) + Value(place.field, *window)
            : inspector::kLabel1Design.at(static_cast<std::size_t>(place.label)).caption;
  }
  return texts;
}

LabelTexts Merge(std::initializer_list<LabelTexts> parts) {
  LabelTexts merged;
  // insert keeps the entry already there, so for a label in two parts the earlier part wins.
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
    // Read afresh after the deadline, so a label that came right in the meantime is not listed.
    const std::string shown = app.Label(index);
    if (shown != text) {
      failure << "\n  label " << index << " shows \"" << shown << "\", expected \"" << text << "\"";
    }
  }
  return failure;
}

}  // namespace vantrel::e2e
