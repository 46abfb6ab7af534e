#include "windows_tree/frm_windows.h"

#include <chrono>
#include <utility>

#include "common/module1.h"
#include "forms/mod_gen.h"
#include "inspector/frm_main.h"
#include "windows_tree/frm_windows_layout.h"

namespace vantrel {

using namespace windows_tree;
using toolkit::kCtrlMask;

frmWindows::frmWindows(frmMain& inspector, window_system::WindowSystem& windows,
                       toolkit::Desktop& desktop)
    : Form("frmWindows", WindowsTreeDesign()),
      lblFilter(*this, "lblFilter", kLblFilterId, kLblFilterDesign),
      txtFilter(*this, "txtFilter", kTxtFilterId, kTxtFilterDesign),
      tvwWindows(*this, "tvwWindows", kTvwWindowsId, kTvwWindowsDesign),
      cmdLocate(*this, "cmdLocate", kCmdLocateId, kCmdLocateDesign),
      cmdRefresh(*this, "cmdRefresh", kCmdRefreshId, kCmdRefreshDesign),
      cmdHighlight(*this, "cmdHighlight", kCmdHighlightId, kCmdHighlightDesign),
      cmdProperties(*this, "cmdProperties", kCmdPropertiesId, kCmdPropertiesDesign),
      cmdClose(*this, "cmdClose", kCmdCloseId, kCmdCloseDesign),
      lblStatus(*this, "lblStatus", kLblStatusId, kLblStatusDesign),
      tmrRead(*this, "tmrRead", {.interval = kReadInterval, .enabled = false}),
      inspector_(inspector),
      windows_(windows),
      desktop_(desktop) {
  onLoad = [this] { Form_Load(); };
  onKeyDown = [this](std::int16_t& keyCode, std::int16_t shift) { Form_KeyDown(keyCode, shift); };
  txtFilter.onChange = [this] { txtFilter_Change(); };
  tvwWindows.onDblClick = [this] { tvwWindows_DblClick(); };
  cmdLocate.onClick = [this] { cmdLocate_Click(); };
  cmdRefresh.onClick = [this] { cmdRefresh_Click(); };
  cmdHighlight.onClick = [this] { cmdHighlight_Click(); };
  cmdProperties.onClick = [this] { cmdProperties_Click(); };
  cmdClose.onClick = [this] { cmdClose_Click(); };
  tmrRead.onTimer = [this] { tmrRead_Timer(); };
}

void frmWindows::Form_Load() {
  if (Module1::OnTop != 0) ModGen::SetTopmost(windows_, *this);
  Refresh();
}

// F5 reads the windows anew and Ctrl+L finds the inspector's window, as the buttons do;
// Enter opens the selected window's Properties, as a double-click does. Escape clears the
// filter, and with none closes the window.
void frmWindows::Form_KeyDown(std::int16_t& keyCode, std::int16_t shift) {
  if (keyCode == toolkit::kKeyF5 && shift == 0) {
    cmdRefresh_Click();
  } else if (keyCode == toolkit::kKeyL && shift == kCtrlMask) {
    cmdLocate_Click();
  } else if (keyCode == toolkit::kKeyReturn && shift == 0) {
    cmdProperties_Click();
  } else if (keyCode == toolkit::kKeyEscape && shift == 0) {
    if (!txtFilter.Text().empty()) {
      txtFilter.SetText("");
    } else {
      desktop_.Unload(*this);
    }
  } else {
    return;
  }
  keyCode = 0;
}

void frmWindows::txtFilter_Change() {
  ShowTree();
}

void frmWindows::tvwWindows_DblClick() {
  cmdProperties_Click();
}

void frmWindows::cmdLocate_Click() {
  const WindowHandle window = inspector_.ShownWindow();
  if (!window) {
    lblStatus.SetCaption(kNoWindowShown);
    return;
  }
  if (SelectWindow(window)) return;
  // A window newer than the tree: it is found once the windows are read anew.
  locateAfterReading_ = window;
  Refresh();
}

void frmWindows::cmdRefresh_Click() {
  Refresh();
}

// Where the window is now, which may not be where it was when the tree was read.
void frmWindows::cmdHighlight_Click() {
  const std::optional<WindowHandle> window = SelectedWindow();
  if (!window) return;
  if (!windows_.IsWindow(*window)) {
    lblStatus.SetCaption(kWindowGone);
    return;
  }
  Rect rect;
  windows_.GetWindowRect(*window, rect);
  lblStatus.SetCaption(desktop_.Highlight(rect) ? "" : kNotOnScreen);
}

void frmWindows::cmdProperties_Click() {
  if (const std::optional<WindowHandle> window = SelectedWindow()) {
    inspector_.ShowPropertiesOf(*window);
  }
}

void frmWindows::cmdClose_Click() {
  desktop_.Unload(*this);
}

void frmWindows::tmrRead_Timer() {
  if (background_ != nullptr) {
    if (std::optional<DesktopWindows> windows = background_->Take()) {
      background_.reset();
      FinishReading(std::move(*windows));
    }
    return;
  }
  if (reader_ == nullptr || !reader_->Read(kWindowsPerSlice)) return;
  DesktopWindows windows = reader_->Windows();
  reader_.reset();
  FinishReading(std::move(windows));
}

void frmWindows::FinishReading(DesktopWindows windows) {
  tmrRead.SetEnabled(false);
  read_ = std::move(windows);
  ShowTree();
  // How long it took from the start of the reading to the tree on show.
  const auto took = std::chrono::duration_cast<std::chrono::milliseconds>(
      std::chrono::steady_clock::now() - readingStarted_);
  lblStatus.SetCaption(ReadStatus(CountWindows(read_), took.count()));
  if (const std::optional<WindowHandle> window = std::exchange(locateAfterReading_, {})) {
    if (!SelectWindow(*window)) lblStatus.SetCaption(kNotInTree);
  }
}

void frmWindows::Refresh() {
  lblStatus.SetCaption(kReading);
  readingStarted_ = std::chrono::steady_clock::now();
  tmrRead.SetEnabled(true);
  if (windows_.AnswersFromAnyThread()) {
    reader_.reset();
    background_ = std::make_unique<BackgroundRead>(windows_, kReadingThreads);
    return;
  }
  background_.reset();
  reader_ = std::make_unique<DesktopReader>(windows_);
  // The first slice at once: a small desktop is read before the user can tell.
  tmrRead_Timer();
}

void frmWindows::ShowTree() {
  tvwWindows.SetItems(TreeItems(read_, txtFilter.Text()));
}

bool frmWindows::SelectWindow(WindowHandle window) {
  if (tvwWindows.Select(window.value)) {
    lblStatus.SetCaption("");
    return true;
  }
  // Hidden by the filter: the tree is shown whole again.
  if (txtFilter.Text().empty() || !Holds(read_, window)) return false;
  txtFilter.SetText("");
  return SelectWindow(window);
}

std::optional<WindowHandle> frmWindows::SelectedWindow() {
  const std::optional<std::int64_t> key = tvwWindows.Selected();
  if (!key || *key == kMessageOnlyKey) {
    lblStatus.SetCaption(kChooseWindow);
    return std::nullopt;
  }
  return WindowHandle{static_cast<std::int32_t>(*key)};
}

}  // namespace vantrel
