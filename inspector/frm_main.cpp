#include "inspector/frm_main.h"

#include "common/module1.h"
#include "forms/mod_gen.h"
#include "handle_dialog/frm_load.h"
#include "inspector/frm_main_layout.h"
#include "properties/frm_properties.h"
#include "windows_tree/frm_windows.h"

namespace vantrel {

using namespace inspector;

frmMain::frmMain(window_system::WindowSystem& windows, accessibility::Accessibility& accessibility,
                 toolkit::Desktop& desktop)
    : Form("frmMain", MainFormDesign()),
      Label1(*this, "Label1", kLabel1FirstId, kLabel1Design),
      Label2(*this, "Label2", kLabel2FirstId, kLabel2Design),
      Line1(*this, "Line1", kLine1Design),
      Check1(*this, "Check1", kCheck1Id, kCheck1Design),
      Check2(*this, "Check2", kCheck2Id, kCheck2Design),
      Check3(*this, "Check3", kCheck3Id, kCheck3Design),
      Timer1(*this, "Timer1", {.interval = 50, .tag = "10"}),
      mnuPause(*this, "mnuPause", {"Pause", kMnuPauseId}),
      mnuOnTop(*this, "mnuOnTop", {"Keep me on top", kMnuOnTopId, true}),
      mnuLoadhWnd(*this, "mnuLoadhWnd", {"Specify hWnd...", kMnuLoadhWndId}),
      mnuExit(*this, "mnuExit", {"Exit", kMnuExitId}),
      mnuMain(*this, "mnuMain", {&mnuPause, &mnuOnTop, &mnuLoadhWnd, &mnuExit}),
      mnuWindowProperties(*this, "mnuWindowProperties",
                          {kMnuWindowPropertiesCaption, kMnuWindowPropertiesId}),
      mnuWindowTree(*this, "mnuWindowTree", {kMnuWindowTreeCaption, kMnuWindowTreeId}),
      mnuWindow(*this, "mnuWindow", {&mnuWindowProperties, &mnuWindowTree}),
      windows_(windows),
      accessibility_(accessibility),
      desktop_(desktop) {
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
  mnuWindowProperties.onClick = [this] { ShowProperties(); };
  mnuWindowTree.onClick = [this] { ShowWindowsTree(); };
  SetWindowMenu(mnuWindow);
}

// Defined here, where frmLoad and frmProperties are complete types, as the unique_ptr members need
// to delete them.
frmMain::~frmMain() = default;

void frmMain::Form_Load() {
  Module1::OnTop = Module1::kTrue;
  Module1::Paused = Module1::kFalse;
  ModGen::SetTopmost(windows_, *this);
}

}  // namespace vantrel
