#include "properties/frm_properties.h"

#include <string>
#include <vector>

#include "common/module1.h"
#include "forms/mod_gen.h"
#include "properties/frm_properties_layout.h"
#include "properties/properties_text.h"
#include "properties/property_names.h"

namespace vantrel {

using namespace properties;

frmProperties::frmProperties(window_system::WindowSystem& windows, toolkit::Desktop& desktop)
    : Form("frmProperties", PropertiesDesign()),
      txtProperties(*this, "txtProperties", kTxtPropertiesId, kTxtPropertiesDesign),
      cmdCopy(*this, "cmdCopy", kCmdCopyId, kCmdCopyDesign),
      cmdHighlight(*this, "cmdHighlight", kCmdHighlightId, kCmdHighlightDesign),
      cmdClose(*this, "cmdClose", kCmdCloseId, kCmdCloseDesign),
      lblStatus(*this, "lblStatus", kLblStatusId, kLblStatusDesign),
      cmdAutoHotkey(*this, "cmdAutoHotkey", kCmdAutoHotkeyId, kCmdAutoHotkeyDesign),
      cmdAutoIt(*this, "cmdAutoIt", kCmdAutoItId, kCmdAutoItDesign),
      windows_(windows),
      desktop_(desktop) {
  onLoad = [this] { Form_Load(); };
  onKeyDown = [this](std::int16_t& keyCode, std::int16_t shift) { Form_KeyDown(keyCode, shift); };
  cmdCopy.onClick = [this] { cmdCopy_Click(); };
  cmdHighlight.onClick = [this] { cmdHighlight_Click(); };
  cmdClose.onClick = [this] { cmdClose_Click(); };
  cmdAutoHotkey.onClick = [this] { cmdAutoHotkey_Click(); };
  cmdAutoIt.onClick = [this] { cmdAutoIt_Click(); };
}

void frmProperties::ShowProperties(WindowHandle window, std::optional<Point> point,
                                   toolkit::Form& owner) {
  window_ = window;
  lines_ = PropertiesLines(windows_, window, point);
  std::string text;
  for (const std::string& line : lines_) {
    if (!text.empty()) text += kLineBreak;
    text += line;
  }
  txtProperties.SetText(std::move(text));
  lblStatus.SetCaption("");
  desktop_.Show(*this, &owner);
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

// Where the window is now, which may not be where it was at the snapshot.
void frmProperties::cmdHighlight_Click() {
  if (!windows_.IsWindow(window_)) {
    lblStatus.SetCaption(kWindowGone);
    return;
  }
  Rect rect;
  windows_.GetWindowRect(window_, rect);
  lblStatus.SetCaption(desktop_.Highlight(rect) ? "" : kNotOnScreen);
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

}  // namespace vantrel
