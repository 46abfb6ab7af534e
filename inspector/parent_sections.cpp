// The check boxes that bring the parent sections into view by growing the window.
#include "common/module1.h"
#include "common/text_value.h"
#include "inspector/frm_main.h"
#include "inspector/frm_main_layout.h"

namespace vantrel {

using namespace inspector;

// While paused nothing else would redo the report, so a box redoes it for the window
// on show, which label 0 names.
void frmMain::PausedReload() {
  if (Module1::Paused == 0) return;
  LoadHandle(WindowHandle{ToHandle(ShownHandle(Label1[0])).value_or(0)});
}

void frmMain::Check1_Click() {
  if (Check1.Value() == 0) {
    SetClientHeight(kMainSectionHeight);
    return;
  }
  PausedReload();
  SetClientHeight(kParent1Height);
  Check2_Click();
}

void frmMain::Check2_Click() {
  if (Check2.Value() == 0) {
    SetClientHeight(kParent1Height);
    return;
  }
  PausedReload();
  SetClientHeight(kParent2Height);
  Check3_Click();
}

void frmMain::Check3_Click() {
  if (Check3.Value() != 0) {
    SetClientHeight(kParent3Height);
    return;
  }
  SetClientHeight(kParent2Height);
  PausedReload();
}

}  // namespace vantrel
