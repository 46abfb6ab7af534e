// The right-button menu and the commands of keep-on-top, the handle dialog and exit.
#include "common/module1.h"
#include "forms/mod_gen.h"
#include "handle_dialog/frm_load.h"
#include "inspector/frm_main.h"

namespace vantrel {

void frmMain::ShowMenuOnRightButton(const toolkit::MouseEvent& e) {
  if (e.button != toolkit::kRightButton) return;
  desktop_.PopupMenu(*this, mnuMain);
}

void frmMain::Form_MouseUp(const toolkit::MouseEvent& e) {
  ShowMenuOnRightButton(e);
}

void frmMain::Label1_MouseUp(int, const toolkit::MouseEvent& e) {
  ShowMenuOnRightButton(e);
}

void frmMain::Label2_MouseUp(int, const toolkit::MouseEvent& e) {
  ShowMenuOnRightButton(e);
}

void frmMain::mnuOnTop_Click() {
  if (Module1::OnTop != 0) {
    Module1::OnTop = Module1::kFalse;
    mnuOnTop.SetChecked(false);
    ModGen::ClearTopmost(windows_, *this);
  } else {
    Module1::OnTop = Module1::kTrue;
    mnuOnTop.SetChecked(true);
    ModGen::SetTopmost(windows_, *this);
  }
}

void frmMain::mnuLoadhWnd_Click() {
  // A dialog closed earlier is released here, outside any of its own handlers.
  dialog_ = std::make_unique<frmLoad>(*this, windows_, desktop_);
  desktop_.Show(*dialog_, this);
  SetEnabled(false);
}

frmLoad* frmMain::HandleDialog() const {
  return dialog_ != nullptr && desktop_.IsOpen(*dialog_) ? dialog_.get() : nullptr;
}

// Ends the program as the close button does; there is nothing to save.
void frmMain::mnuExit_Click() {
  desktop_.Unload(*this);
}

}  // namespace vantrel
