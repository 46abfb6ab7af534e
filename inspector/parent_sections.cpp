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

// A ticked box opens its section, and the next one too if that one's box is ticked; a
// cleared box closes its section and those below.
void frmMain::ToggleParentSection(const toolkit::CheckBox& box, int closedHeight, int openHeight,
                                  void (frmMain::*openNext)()) {
  if (box.Value() == 0) {
    SetClientHeight(closedHeight);
    return;
  }
  PausedReload();
  SetClientHeight(openHeight);
  (this->*openNext)();
}

void frmMain::Check1_Click() {
  ToggleParentSection(Check1, kMainSectionHeight, kParent1Height, &frmMain::Check2_Click);
}

void frmMain::Check2_Click() {
  ToggleParentSection(Check2, kParent1Height, kParent2Height, &frmMain::Check3_Click);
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
