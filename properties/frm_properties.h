// The Properties window: every property of one window as text, a snapshot, with buttons to
// copy it and to show on screen which window it is.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "common/types.h"
#include "toolkit/control.h"
#include "toolkit/desktop.h"
#include "toolkit/form.h"
#include "window_system/window_system.h"

namespace vantrel {

class frmProperties : public toolkit::Form {
 public:
  frmProperties(window_system::WindowSystem& windows, toolkit::Desktop& desktop);

  // Fills the form with window's properties as they are now, and opens it beside owner
  // unless it is open already. point: where on the screen they were asked for, if anywhere.
  void ShowProperties(WindowHandle window, std::optional<Point> point, toolkit::Form& owner);
  // The window the form shows.
  WindowHandle Window() const { return window_; }

  // The controls, in the order the form registers them.
  toolkit::TextBox txtProperties;
  toolkit::CommandButton cmdCopy;
  toolkit::CommandButton cmdHighlight;
  toolkit::CommandButton cmdClose;
  toolkit::Label lblStatus;
  toolkit::CommandButton cmdAutoHotkey;
  toolkit::CommandButton cmdAutoIt;

 private:
  void Form_Load();
  void Form_KeyDown(std::int16_t& keyCode, std::int16_t shift);
  void cmdCopy_Click();
  void cmdHighlight_Click();
  void cmdClose_Click();
  void cmdAutoHotkey_Click();
  void cmdAutoIt_Click();
  // Puts the value of the line of that name on the clipboard.
  void CopyValueOf(std::string_view name);

  window_system::WindowSystem& windows_;
  toolkit::Desktop& desktop_;
  WindowHandle window_;
  std::vector<std::string> lines_;
};

}  // namespace vantrel
