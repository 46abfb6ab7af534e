// The dialog in which the user types a window handle to have it reported.
#pragma once

#include "toolkit/control.h"
#include "toolkit/desktop.h"
#include "toolkit/form.h"
#include "window_system/window_system.h"

namespace vantrel {

class frmMain;

class frmLoad : public toolkit::Form {
 public:
  frmLoad(frmMain& main, window_system::WindowSystem& windows, toolkit::Desktop& desktop);

  // The controls, in the order the form registers them.
  toolkit::Label Label1;
  toolkit::TextBox Text1;
  toolkit::CommandButton Command1;
  toolkit::CommandButton Command2;

 private:
  void Form_Load();
  void Form_Unload();
  void Text1_KeyPress(std::int16_t& keyAscii);
  void Command1_Click();
  void Command2_Click();

  frmMain& main_;
  window_system::WindowSystem& windows_;
  toolkit::Desktop& desktop_;
};

}  // namespace vantrel
