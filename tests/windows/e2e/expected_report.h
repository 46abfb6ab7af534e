// What the inspector's labels must show for a window the test knows everything about.
#pragma once

#include <windows.h>

#include <gtest/gtest.h>

#include <initializer_list>
#include <map>
#include <string>

#include "tests/windows/e2e/e2e_support.h"
#include "tests/windows/e2e/test_windows.h"

namespace vantrel::e2e {

// Label index to the caption it must have.
using LabelTexts = std::map<int, std::string>;

struct KnownWindow {
  HWND handle = nullptr;
  std::string title;
  std::string className;
  RECT rect{};  // screen pixels, as it was made
  bool visible = true;
};

// Makes the window on the thread and describes it. A child's screen place follows from
// its parent's, since the test's children have no border.
KnownWindow MakeWindow(WindowThread& thread, const WindowArgs& args,
                       const KnownWindow* parent = nullptr);

// Labels 0..10 for window with parentCount parents.
LabelTexts MainSection(const KnownWindow& window, int parentCount);
// The labels of parent level 1, 2 or 3; window null: the level has no window.
LabelTexts ParentLevel(int level, const KnownWindow* window);
LabelTexts Merge(std::initializer_list<LabelTexts> parts);

// Waits until every label shows its text; the failure lists those that don't.
::testing::AssertionResult WaitForLabels(const VantrelProcess& app, const LabelTexts& expected,
                                         Milliseconds timeout = kReactTimeout);

}  // namespace vantrel::e2e
