#include "handle_dialog/frm_load.h"

#include "common/decimal_text.h"
#include "common/module1.h"
#include "common/text_value.h"
#include "forms/mod_gen.h"
#include "handle_dialog/frm_load_layout.h"
#include "inspector/frm_main.h"
#include "inspector/titles.h"

namespace vantrel {

using namespace handle_dialog;

frmLoad::frmLoad(frmMain& main, window_system::WindowSystem& windows, toolkit::Desktop& desktop)
    : Form("frmLoad", HandleDialogDesign()),
      Label1(*this, "Label1", kLabel1Id, kLabel1Design),
      Text1(*this, "Text1", kText1Id, kText1Design),
      Command1(*this, "Command1", kCommand1Id, kCommand1Design),
      Command2(*this, "Command2", kCommand2Id, kCommand2Design),
      main_(main),
      windows_(windows),
      desktop_(desktop) {
  onLoad = [this] { Form_Load(); };
  onUnload = [this] { Form_Unload(); };
  Text1.onKeyPress = [this](std::int16_t& keyAscii) { Text1_KeyPress(keyAscii); };
  Command1.onClick = [this] { Command1_Click(); };
  Command2.onClick = [this] { Command2_Click(); };
}

void frmLoad::Form_Load() {
  if (Module1::OnTop != 0) ModGen::SetTopmost(windows_, *this);
}

// Enables the inspector again however the dialog closes.
void frmLoad::Form_Unload() {
  main_.SetEnabled(true);
}

// Only digits and backspace reach the box.
void frmLoad::Text1_KeyPress(std::int16_t& keyAscii) {
  const bool digit = keyAscii >= '0' && keyAscii <= '9';
  if (!digit && keyAscii != '\b') keyAscii = 0;
}

void frmLoad::Command1_Click() {
  // Pasted text may hold any number; one that is no 32-bit handle is refused like a
  // handle that names no window.
  const double value = NumericValue(Text1.Text());
  const std::optional<std::int32_t> handle = ToHandle(value);
  if (!handle || !windows_.IsWindow(WindowHandle{*handle})) {
    desktop_.MsgBox(kInvalidHandlePrompt, toolkit::kMbOk | toolkit::kMbSystemModal,
                    kInvalidHandleTitle);
    // The dialog stays open for another try, with tracking and the report untouched.
    return;
  }
  // The call toggles, so it is made only while tracking. Unpaused, the next tick would replace
  // this report with the window under the mouse. Pausing also sets the caption, so the info title
  // must follow.
  if (Module1::Paused == 0) main_.mnuPause_Click();
  main_.SetCaption(inspector::InfoTitle(DecimalText(value)));
  main_.LoadHandle(WindowHandle{*handle});
  desktop_.Unload(*this);
}

void frmLoad::Command2_Click() {
  desktop_.Unload(*this);
}

}  // namespace vantrel
