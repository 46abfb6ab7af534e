// Following the mouse, the tick counter's rhythm, and the pause.
#include "common/decimal_text.h"
#include "common/module1.h"
#include "common/text_value.h"
#include "inspector/frm_main.h"
#include "inspector/titles.h"

namespace vantrel {

namespace {

// The counter warms up from its design value to 100, then cycles from -5 to 5; the
// report is redone at 0 even for a window already on show.
constexpr double kEndOfWarmUp = 100;
constexpr double kEndOfCycle = 6;
constexpr double kForcedRefresh = 0;
constexpr const char* kRestart = "-5";

}  // namespace

void frmMain::Timer1_Timer() {
  if (Module1::Paused != 0) return;

  Timer1.SetTag(DecimalText(NumericValue(Timer1.Tag()) + 1.0));
  if (NumericValue(Timer1.Tag()) == kEndOfWarmUp) {
    SetCaption(inspector::IdleTitle());
    Timer1.SetTag(kRestart);
  }
  if (NumericValue(Timer1.Tag()) == kEndOfCycle) Timer1.SetTag(kRestart);

  Point cursor{0, 0};
  windows_.GetCursorPos(cursor);
  lastTickCursor_ = cursor;
  const WindowHandle hit = windows_.WindowFromPoint(cursor);

  const bool onShow = ShownHandle(Label1[0]) == static_cast<double>(hit.value);
  const bool refreshDue = NumericValue(Timer1.Tag()) == kForcedRefresh;
  if (!onShow || refreshDue) LoadHandle(hit);
}

void frmMain::mnuPause_Click() {
  if (Module1::Paused != 0) {
    Module1::Paused = Module1::kFalse;
    mnuPause.SetCaption("Pause");
    SetCaption(inspector::IdleTitle());
  } else {
    mnuPause.SetCaption("Unpause");
    Module1::Paused = Module1::kTrue;
    SetCaption(inspector::PausedTitle());
  }
}

}  // namespace vantrel
