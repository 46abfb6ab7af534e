#include "properties/frm_properties.h"

#include <string>
#include <utility>
#include <vector>

#include "common/module1.h"
#include "forms/mod_gen.h"
#include "properties/element_text.h"
#include "properties/frm_properties_layout.h"
#include "properties/properties_text.h"
#include "properties/property_names.h"

namespace vantrel {

using namespace properties;

frmProperties::frmProperties(window_system::WindowSystem& windows,
                             accessibility::Accessibility& accessibility, toolkit::Desktop& desktop)
    : Form("frmProperties", PropertiesDesign()),
      txtProperties(*this, "txtProperties", kTxtPropertiesId, kTxtPropertiesDesign),
      cmdCopy(*this, "cmdCopy", kCmdCopyId, kCmdCopyDesign),
      cmdHighlight(*this, "cmdHighlight", kCmdHighlightId, kCmdHighlightDesign),
      cmdClose(*this, "cmdClose", kCmdCloseId, kCmdCloseDesign),
      lblStatus(*this, "lblStatus", kLblStatusId, kLblStatusDesign),
      cmdAutoHotkey(*this, "cmdAutoHotkey", kCmdAutoHotkeyId, kCmdAutoHotkeyDesign),
      cmdAutoIt(*this, "cmdAutoIt", kCmdAutoItId, kCmdAutoItDesign),
      chkFollow(*this, "chkFollow", kChkFollowId, kChkFollowDesign),
      lblFollow(*this, "lblFollow", kLblFollowId, kLblFollowDesign),
      tmrElement(*this, "tmrElement", {.interval = kElementPollMs}),
      tmrFollow(*this, "tmrFollow", {.interval = kFollowMs}),
      windows_(windows),
      accessibility_(accessibility),
      desktop_(desktop) {
  onLoad = [this] { Form_Load(); };
  onKeyDown = [this](std::int16_t& keyCode, std::int16_t shift) { Form_KeyDown(keyCode, shift); };
  cmdCopy.onClick = [this] { cmdCopy_Click(); };
  cmdHighlight.onClick = [this] { cmdHighlight_Click(); };
  cmdClose.onClick = [this] { cmdClose_Click(); };
  cmdAutoHotkey.onClick = [this] { cmdAutoHotkey_Click(); };
  cmdAutoIt.onClick = [this] { cmdAutoIt_Click(); };
  tmrElement.onTimer = [this] { tmrElement_Timer(); };
  tmrFollow.onTimer = [this] { tmrFollow_Timer(); };
}

void frmProperties::ShowProperties(WindowHandle window, std::optional<Point> point,
                                   toolkit::Form& owner) {
  owner_ = &owner;
  Fill(window, point);
  desktop_.Show(*this, &owner);
}

// The window's lines at once; the element's follow when its lookup answers. A point
// outside the window (one held by the pause or typed in) stands for nothing in it: then
// the window's own object is looked up.
void frmProperties::Fill(WindowHandle window, std::optional<Point> point) {
  window_ = window;
  point_ = point;
  lines_ = PropertiesLines(windows_, window, point);
  elementRect_.reset();
  lookup_.reset();
  if (window && windows_.IsWindow(window)) {
    Rect rect;
    windows_.GetWindowRect(window, rect);
    const bool inside = point && rect.Contains(*point);
    lookup_ = accessibility_.ElementAt(window, inside ? point : std::nullopt);
  }
  ShowLines();
  lblStatus.SetCaption("");
}

void frmProperties::ShowLines() {
  std::string text;
  for (const std::string& line : lines_) {
    if (!text.empty()) text += kLineBreak;
    text += line;
  }
  txtProperties.SetText(std::move(text));
}

void frmProperties::Form_Load() {
  if (Module1::OnTop != 0) ModGen::SetTopmost(windows_, *this);
}

// Escape closes the window; Enter presses nothing.
void frmProperties::Form_KeyDown(std::int16_t& keyCode, std::int16_t shift) {
  if (keyCode != toolkit::kKeyEscape || shift != 0) return;
  keyCode = 0;
  desktop_.Unload(*this);
}

// What the box shows, as it shows it; a clipboard another program keeps is given up on
// quietly, as the inspector's copy does.
void frmProperties::cmdCopy_Click() {
  desktop_.SetClipboardText(*this, txtProperties.Text());
}

// The element where there is one, as it was when it answered; else where the window is
// now, which may not be where it was at the snapshot.
void frmProperties::cmdHighlight_Click() {
  if (!windows_.IsWindow(window_)) {
    lblStatus.SetCaption(kWindowGone);
    return;
  }
  Rect rect;
  if (elementRect_) {
    rect = *elementRect_;
  } else {
    windows_.GetWindowRect(window_, rect);
  }
  const char* framed = elementRect_ ? kFramedElement : kFramedWindow;
  lblStatus.SetCaption(desktop_.Highlight(rect) ? framed : kNotOnScreen);
}

void frmProperties::cmdClose_Click() {
  desktop_.Unload(*this);
}

void frmProperties::cmdAutoHotkey_Click() {
  CopyValueOf(kAutoHotkey);
}

void frmProperties::cmdAutoIt_Click() {
  CopyValueOf(kAutoIt);
}

// The value as the line shows it, from the same snapshot; a window that was gone has no
// such line.
void frmProperties::CopyValueOf(std::string_view name) {
  const std::string start = std::string(name) + std::string(kNameSeparator);
  for (const std::string& line : lines_) {
    if (line.starts_with(start)) {
      lblStatus.SetCaption("");
      desktop_.SetClipboardText(*this, std::string_view(line).substr(start.size()));
      return;
    }
  }
  lblStatus.SetCaption(kWindowGone);
}

// The element's lines, once its lookup has answered or is given up.
void frmProperties::tmrElement_Timer() {
  if (lookup_ == nullptr) return;
  const accessibility::Answer answer = lookup_->Poll();
  if (answer.outcome == accessibility::Outcome::Pending) return;
  lookup_.reset();
  if (answer.outcome == accessibility::Outcome::Found) elementRect_ = answer.element.rectangle;
  for (std::string& line : ElementLines(answer)) lines_.push_back(std::move(line));
  ShowLines();
}

// Whatever is under the cursor, when that moved, but for the program's own windows: the
// lines stay on the last other window. The pause holds it as it holds the inspector.
void frmProperties::tmrFollow_Timer() {
  if (chkFollow.Value() == 0 || Module1::Paused != 0) return;
  Point cursor;
  windows_.GetCursorPos(cursor);
  const WindowHandle hit = windows_.WindowFromPoint(cursor);
  if (point_ == cursor && hit == window_) return;
  const WindowHandle root = windows_.GetAncestor(hit, window_system::AncestorFlags::Root);
  if (root == hWnd() || (owner_ != nullptr && root == owner_->hWnd())) return;
  Fill(hit, cursor);
}

}  // namespace vantrel
