// The Properties window of the window whose handle the main section shows: the one under
// the cursor, or the one held by the pause or typed into the handle dialog.
#include <cstdint>
#include <memory>
#include <optional>

#include "common/module1.h"
#include "common/text_value.h"
#include "inspector/frm_main.h"
#include "properties/frm_properties.h"

namespace vantrel {

WindowHandle frmMain::ShownWindow() const {
  return WindowHandle{ToHandle(ShownHandle(Label1[0])).value_or(0)};
}

void frmMain::ShowProperties() {
  // The point the report stands for: the cursor's now while tracking, and while paused the
  // one the last tick looked at, where the held window was pointed at.
  Point point = lastTickCursor_;
  if (Module1::Paused == 0) windows_.GetCursorPos(point);
  OpenProperties(ShownWindow(), point);
}

void frmMain::ShowPropertiesOf(WindowHandle window) {
  OpenProperties(window, std::nullopt);
}

void frmMain::OpenProperties(WindowHandle window, std::optional<Point> point) {
  // One window at a time, filled anew while it is open; one closed earlier is released
  // here, outside any of its own handlers.
  if (PropertiesWindow() == nullptr) {
    properties_ = std::make_unique<frmProperties>(windows_, accessibility_, desktop_);
  }
  properties_->ShowProperties(window, point, *this);
}

frmProperties* frmMain::PropertiesWindow() const {
  return properties_ != nullptr && desktop_.IsOpen(*properties_) ? properties_.get() : nullptr;
}

}  // namespace vantrel
