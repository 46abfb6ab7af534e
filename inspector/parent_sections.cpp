// The check boxes that bring the parent sections into view by growing the window.
#include "common/module1.h"
#include "common/text_value.h"
#include "inspector/frm_main.h"
#include "inspector/frm_main_layout.h"

namespace vantrel {

using namespace inspector;

// Redoes the report of the window on show, which label 0 names.
void frmMain::ReloadShown() {
  LoadHandle(WindowHandle{ToHandle(ShownHandle(Label1[0])).value_or(0)});
}

// While paused nothing else would redo the report, so a box redoes it itself.
void frmMain::PausedReload() {
  if (Module1::Paused != 0) ReloadShown();
}

// While tracking, the tick redoes a report only for a new window or at its forced refresh,
// which is seconds away during the warm-up: a section opened in between would show its old
// texts, "none" at first, under a window that has a parent. So it is filled at once.
void frmMain::TrackingReload() {
  if (Module1::Paused == 0) ReloadShown();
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
  TrackingReload();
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
    TrackingReload();
    SetClientHeight(kParent3Height);
    return;
  }
  SetClientHeight(kParent2Height);
  PausedReload();
}

}  // namespace vantrel
