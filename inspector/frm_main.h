// The inspector window: a grid of labels reporting the window under the mouse.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "accessibility/accessibility.h"
#include "common/types.h"
#include "toolkit/control.h"
#include "toolkit/desktop.h"
#include "toolkit/form.h"
#include "window_system/window_system.h"

namespace vantrel {

class frmLoad;
class frmProperties;
class frmWindows;

class frmMain : public toolkit::Form {
 public:
  frmMain(window_system::WindowSystem& windows, accessibility::Accessibility& accessibility,
          toolkit::Desktop& desktop);
  ~frmMain() override;
  frmMain(const frmMain&) = delete;
  frmMain& operator=(const frmMain&) = delete;

  // window_report.cpp: writes the report about hWnd, and about its parents as the check
  // boxes allow.
  void LoadHandle(WindowHandle hWnd);
  // hover_tracking.cpp: pauses tracking, or resumes it (the menu's first entry, the Pause
  // key and the handle dialog).
  void mnuPause_Click();

  // window_report.cpp: the handle a handle label shows; 0 when it shows none.
  static double ShownHandle(const toolkit::Label& label);

  // popup_menu.cpp: the open handle entry dialog, or null.
  frmLoad* HandleDialog() const;
  // properties_window.cpp: the open Properties window, or null.
  frmProperties* PropertiesWindow() const;
  // properties_window.cpp: the Properties window of window, for no point on the screen.
  void ShowPropertiesOf(WindowHandle window);
  // properties_window.cpp: the window the report names; 0 for none.
  WindowHandle ShownWindow() const;
  // windows_tree_window.cpp: the Windows tree, opened beside the inspector unless it is
  // open already; the open one, or null.
  void ShowWindowsTree();
  frmWindows* WindowsTree() const;

  // The controls, in the order the form registers them.
  toolkit::LabelArray Label1;
  toolkit::LabelArray Label2;
  toolkit::LineArray Line1;
  toolkit::CheckBox Check1;
  toolkit::CheckBox Check2;
  toolkit::CheckBox Check3;
  toolkit::Timer Timer1;
  toolkit::MenuEntry mnuPause;
  toolkit::MenuEntry mnuOnTop;
  toolkit::MenuEntry mnuLoadhWnd;
  toolkit::MenuEntry mnuExit;
  toolkit::Menu mnuMain;
  // Below the system's entries in the window menu (Alt+Space): the keys beyond the design.
  toolkit::MenuEntry mnuWindowProperties;
  toolkit::MenuEntry mnuWindowTree;
  toolkit::Menu mnuWindow;

 private:
  // frm_main.cpp: the controls' handlers bound, and the start.
  void Form_Load();

  // popup_menu.cpp: the right-button menu and the commands but Pause.
  void Form_MouseUp(const toolkit::MouseEvent& e);
  void Label1_MouseUp(int index, const toolkit::MouseEvent& e);
  void Label2_MouseUp(int index, const toolkit::MouseEvent& e);
  void ShowMenuOnRightButton(const toolkit::MouseEvent& e);
  void mnuOnTop_Click();
  void mnuLoadhWnd_Click();
  void mnuExit_Click();

  // keyboard.cpp: the keys (copy, pause, menu, properties, windows tree).
  void Form_KeyDown(std::int16_t& keyCode, std::int16_t shift);

  // properties_window.cpp: the Properties window of the window on show.
  void ShowProperties();
  void OpenProperties(WindowHandle window, std::optional<Point> point);

  // hover_tracking.cpp: the tick that follows the mouse.
  void Timer1_Timer();

  // parent_sections.cpp: the check boxes that open the parent sections.
  void Check1_Click();
  void Check2_Click();
  void Check3_Click();
  void ReloadShown();
  void PausedReload();
  void TrackingReload();
  void ToggleParentSection(const toolkit::CheckBox& box, int closedHeight, int openHeight,
                           void (frmMain::*openNext)());

  // window_report.cpp: the report's parent count.
  std::int16_t CountParents(WindowHandle hWnd);

  window_system::WindowSystem& windows_;
  accessibility::Accessibility& accessibility_;
  toolkit::Desktop& desktop_;
  std::unique_ptr<frmLoad> dialog_;
  std::unique_ptr<frmProperties> properties_;
  std::unique_ptr<frmWindows> windowsTree_;
  // Where the cursor was at the last tick that tracked it.
  Point lastTickCursor_;
};

}  // namespace vantrel
