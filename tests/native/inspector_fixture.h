// An inspector window on the headless desktop, over a simulated window manager.
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <set>
#include <string>
#include <vector>

#include "accessibility/simulated/simulated_accessibility.h"
#include "common/module1.h"
#include "inspector/frm_main.h"
#include "inspector/frm_main_layout.h"
#include "printers.h"
#include "toolkit/headless/headless_desktop.h"
#include "window_system/simulated/simulated_window_system.h"

namespace vantrel::testing {

using window_system::kHwndNoTopmost;
using window_system::kHwndTopmost;
using window_system::kSwpNoMove;
using window_system::kSwpNoSize;
using window_system::simulated::SimulatedWindowSystem;

using Call = SimulatedWindowSystem::Call;

class InspectorTest : public ::testing::Test {
 protected:
  // Whether SetUp opens the form; a test of the opening itself starts before it.
  enum class Start { Shown, Unshown };

  explicit InspectorTest(Start start = Start::Shown)
      : start_(start),
        desktop(
            [this](const toolkit::Form& opened) {
              // The program's own windows sit far from the test's windows.
              const WindowHandle own = windows.Create({.text = opened.Caption(),
                                                       .className = opened.Design().windowClass,
                                                       .rect = {10, 26, 290, 106}});
              ownWindows.insert(own.value);
              return own;
            },
            [this](const toolkit::Form& closed) { windows.Destroy(closed.hWnd()); }),
        form(windows, accessibility, desktop) {}

  void SetUp() override {
    if (start_ == Start::Unshown) return;
    desktop.Show(form, nullptr);
    windows.ClearLog();
  }

  // Whatever a test drove, the program changed none but its own windows.
  void TearDown() override {
    for (const auto& change : windows.Changes()) {
      EXPECT_EQ(ownWindows.count(change.window.value), 1u)
          << "changed window " << change.window.value << " is not the program's";
    }
  }

  // A top-level window, or a child of parent, with a fixed place of its own.
  WindowHandle MakeWindow(const std::string& text, WindowHandle parent = {},
                          Rect rect = {500, 400, 700, 550}) {
    return windows.Create(
        {.text = text, .className = "Test" + text, .rect = rect, .parent = parent});
  }

  // A chain of windows, the first one topmost in the tree; returns them top down.
  std::vector<WindowHandle> MakeChain(int length) {
    std::vector<WindowHandle> chain;
    chain.reserve(static_cast<std::size_t>(length));
    for (int i = 0; i < length; ++i) {
      chain.push_back(MakeWindow("W" + std::to_string(i),
                                 chain.empty() ? WindowHandle{} : chain.back(),
                                 {500 + i, 400 + i, 800 - i, 700 - i}));
    }
    return chain;
  }

  std::array<std::string, inspector::kLabel1Count> Captions() const {
    std::array<std::string, inspector::kLabel1Count> captions;
    for (int i = 0; i < inspector::kLabel1Count; ++i)
      captions[static_cast<std::size_t>(i)] = form.Label1[i].Caption();
    return captions;
  }

  void Tick(int times = 1) {
    for (int i = 0; i < times; ++i) form.Timer1.Fire();
  }

  std::string Caption(int index) const { return form.Label1[index].Caption(); }

  const Start start_;
  SimulatedWindowSystem windows;
  accessibility::simulated::SimulatedAccessibility accessibility;
  std::set<std::int32_t> ownWindows;
  toolkit::headless::HeadlessDesktop desktop;
  frmMain form;
};

}  // namespace vantrel::testing
