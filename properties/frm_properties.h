// The Properties window: every property of one window as text, a snapshot, then the
// accessible element at its point once that is known, with buttons to copy it and to show
// on screen which window or element it is; it may follow the mouse instead.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "accessibility/accessibility.h"
#include "common/types.h"
#include "toolkit/control.h"
#include "toolkit/desktop.h"
#include "toolkit/form.h"
#include "window_system/window_system.h"

namespace vantrel {

class frmProperties : public toolkit::Form {
 public:
  frmProperties(window_system::WindowSystem& windows, accessibility::Accessibility& accessibility,
                toolkit::Desktop& desktop);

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
  toolkit::CheckBox chkFollow;
  toolkit::Label lblFollow;
  toolkit::Timer tmrElement;
  toolkit::Timer tmrFollow;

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
  void tmrElement_Timer();
  void tmrFollow_Timer();

  // frm_properties.cpp: the window's lines now, and the element's lookup started.
  void Fill(WindowHandle window, std::optional<Point> point);
  void ShowLines();

  window_system::WindowSystem& windows_;
  accessibility::Accessibility& accessibility_;
  toolkit::Desktop& desktop_;
  toolkit::Form* owner_ = nullptr;
  WindowHandle window_;
  std::optional<Point> point_;
  std::vector<std::string> lines_;
  // The element's lookup while it has not answered; its rectangle once it has.
  std::unique_ptr<accessibility::Lookup> lookup_;
  std::optional<Rect> elementRect_;
};

}  // namespace vantrel
