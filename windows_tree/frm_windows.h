// The Windows tree: every window of the desktop in a tree, with a filter, the window the
// inspector reports found in it, and its Properties window and Highlight frame at hand.
#pragma once

#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>

#include "common/types.h"
#include "toolkit/control.h"
#include "toolkit/desktop.h"
#include "toolkit/form.h"
#include "window_system/window_system.h"
#include "windows_tree/desktop_windows.h"

namespace vantrel {

class frmMain;

class frmWindows : public toolkit::Form {
 public:
  frmWindows(frmMain& inspector, window_system::WindowSystem& windows, toolkit::Desktop& desktop);

  // Whether the windows are being read still; the tree shows them once all are.
  bool Reading() const { return reader_ != nullptr || background_ != nullptr; }
  // The windows as last read.
  const windows_tree::DesktopWindows& WindowsRead() const { return read_; }

  // The controls, in the order the form registers them.
  toolkit::Label lblFilter;
  toolkit::TextBox txtFilter;
  toolkit::TreeView tvwWindows;
  toolkit::CommandButton cmdLocate;
  toolkit::CommandButton cmdRefresh;
  toolkit::CommandButton cmdHighlight;
  toolkit::CommandButton cmdProperties;
  toolkit::CommandButton cmdClose;
  toolkit::Label lblStatus;
  toolkit::Timer tmrRead;

 private:
  void Form_Load();
  void Form_KeyDown(std::int16_t& keyCode, std::int16_t shift);
  void txtFilter_Change();
  void tvwWindows_DblClick();
  void cmdLocate_Click();
  void cmdRefresh_Click();
  void cmdHighlight_Click();
  void cmdProperties_Click();
  void cmdClose_Click();
  void tmrRead_Timer();

  // Starts reading the desktop anew; the tree keeps what it shows until all is read.
  void Refresh();
  // The windows are all read: the tree shows them.
  void FinishReading(windows_tree::DesktopWindows windows);
  // The tree for the windows read and the filter.
  void ShowTree();
  // Selects the window in the tree, clearing a filter that hides it; false when the tree
  // has no such window.
  bool SelectWindow(WindowHandle window);
  // The selected item's window; empty, with the status line saying so, for none.
  std::optional<WindowHandle> SelectedWindow();

  frmMain& inspector_;
  window_system::WindowSystem& windows_;
  toolkit::Desktop& desktop_;
  windows_tree::DesktopWindows read_;
  // Reading on the form's own thread, a slice per tick of tmrRead, or on threads of its own
  // where the window system allows it, polled by tmrRead; the timer runs only meanwhile.
  std::unique_ptr<windows_tree::DesktopReader> reader_;
  std::unique_ptr<windows_tree::BackgroundRead> background_;
  std::chrono::steady_clock::time_point readingStarted_;
  // The window to select once the reading is done.
  std::optional<WindowHandle> locateAfterReading_;
};

}  // namespace vantrel
