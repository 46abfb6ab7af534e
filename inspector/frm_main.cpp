#include "inspector/frm_main.h"

#include "common/module1.h"
#include "handle_dialog/frm_load.h"
#include "inspector/frm_main_layout.h"
#include "window_system/mod_gen.h"

namespace vantrel {

using namespace inspector;

frmMain::frmMain(WindowSystem& windows, toolkit::Desktop& desktop)
    : Form("frmMain", MainFormDesign()),
      Label1("Label1", kLabel1Design),
      Label2("Label2", kLabel2Design),
      Line1("Line1", kLine1Design),
      Check1("Check1", kCheck1Design),
      Check2("Check2", kCheck2Design),
      Check3("Check3", kCheck3Design),
      Timer1("Timer1", {.interval = 50, .tag = "10"}),
      mnuPause("mnuPause", {"Pause", kMnuPauseId}),
      mnuOnTop("mnuOnTop", {"Keep me on top", kMnuOnTopId, true}),
      mnuLoadhWnd("mnuLoadhWnd", {"Specify hWnd...", kMnuLoadhWndId}),
      mnuExit("mnuExit", {"Exit", kMnuExitId}),
      mnuMain("mnuMain", "mnuMain", false, {&mnuPause, &mnuOnTop, &mnuLoadhWnd, &mnuExit}),
      windows_(windows),
      desktop_(desktop) {
  Label1.SetControlIds(kLabel1FirstId);
  Label2.SetControlIds(kLabel2FirstId);
  Check1.SetControlId(kCheck1Id);
  Check2.SetControlId(kCheck2Id);
  Check3.SetControlId(kCheck3Id);

  RegisterArray(Label1);
  RegisterArray(Label2);
  RegisterArray(Line1);
  Register(Check1);
  Register(Check2);
  Register(Check3);
  Register(Timer1);
  Register(mnuPause);
  Register(mnuOnTop);
  Register(mnuLoadhWnd);
  Register(mnuExit);
  Register(mnuMain);

  onLoad = [this] { Form_Load(); };
  onMouseUp = [this](const toolkit::MouseEvent& e) { Form_MouseUp(e); };
  onKeyDown = [this](std::int16_t& keyCode, std::int16_t shift) { Form_KeyDown(keyCode, shift); };
  Label1.onMouseUp = [this](int index, const toolkit::MouseEvent& e) { Label1_MouseUp(index, e); };
  Label2.onMouseUp = [this](int index, const toolkit::MouseEvent& e) { Label2_MouseUp(index, e); };
  Timer1.onTimer = [this] { Timer1_Timer(); };
  Check1.onClick = [this] { Check1_Click(); };
  Check2.onClick = [this] { Check2_Click(); };
  Check3.onClick = [this] { Check3_Click(); };
  mnuPause.onClick = [this] { mnuPause_Click(); };
  mnuOnTop.onClick = [this] { mnuOnTop_Click(); };
  mnuLoadhWnd.onClick = [this] { mnuLoadhWnd_Click(); };
  mnuExit.onClick = [this] { mnuExit_Click(); };
}

frmMain::~frmMain() = default;

void frmMain::Form_Load() {
  Module1::OnTop = Module1::kTrue;
  Module1::Paused = Module1::kFalse;
  ModGen::SetTopmost(windows_, *this);
}

}  // namespace vantrel
