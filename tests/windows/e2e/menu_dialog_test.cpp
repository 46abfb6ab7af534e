// The popup menu and its commands: pause aside, keep-on-top, the handle dialog, exit.
#include <windows.h>

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "tests/windows/e2e/e2e_support.h"
#include "tests/windows/e2e/expected_report.h"
#include "tests/windows/e2e/test_windows.h"

namespace vantrel::e2e {
namespace {

std::string InfoTitle(HWND window) {
  return "Vantrel  -  Info For Window " + std::to_string(HandleValue(window)) + "   (PAUSED)";
}

bool IsChecked(HWND box) {
  DWORD_PTR state = 0;
  SendMessageTimeoutW(box, BM_GETCHECK, 0, 0, SMTO_ABORTIFHUNG, 2000, &state);
  return state == BST_CHECKED;
}

// The window's children of a class, in creation order.
std::vector<HWND> ChildrenOfClass(HWND parent, const std::string& className) {
  std::vector<HWND> found;
  for (HWND child = GetWindow(parent, GW_CHILD); child != nullptr;
       child = GetWindow(child, GW_HWNDNEXT)) {
    if (ClassOf(child) == className) found.push_back(child);
  }
  return found;
}

class MenuAndDialogTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(app_.Start()); }

  // The screen centre of a control of the inspector.
  POINT ControlCentre(int id) const { return Centre(WindowRectOf(app_.Control(id))); }

  HWND OpenDialog() const {
    app_.Command(kLoadHandle);
    return WaitForTopLevel(app_.ProcessId(), L"VantrelHandleEntry");
  }

  // Clears the entry, then types into it as the keyboard would.
  static void Type(HWND dialog, const std::string& text) {
    const HWND entry = GetDlgItem(dialog, kEntryId);
    DWORD_PTR result = 0;
    SendMessageTimeoutW(entry, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(L""), SMTO_ABORTIFHUNG, 2000,
                        &result);
    SendCharacters(entry, text);
  }

  // Posted, not sent: OK may open a modal message box, and a send would wait for it.
  static void Press(HWND dialog, int buttonId) {
    PostMessageW(GetDlgItem(dialog, buttonId), BM_CLICK, 0, 0);
  }

  VantrelProcess app_;
  WindowThread windows_;
};

// Pressed and released as a hand does it, the button's release opens the menu, and the
// menu stays open until Escape.
TEST_F(MenuAndDialogTest, RightButtonReleaseOverALabelOpensThePopupMenu) {
  for (const int label : {LabelId(0), LabelId(5), LabelId(10)}) {
    SCOPED_TRACE("label " + std::to_string(label));
    Click(ControlCentre(label), Button::Right);
    const HWND menu = WaitForTopLevel(app_.ProcessId(), L"#32768");
    ASSERT_NE(menu, nullptr) << "no popup menu; " << DescribeCursor();
    // The one wait that must run out: the menu stays open.
    EXPECT_FALSE(WaitUntil([&] { return PopupMenus(app_.ProcessId()).empty(); }, 300ms))
        << "the menu closed by itself";
    PostMessageW(menu, WM_KEYDOWN, VK_ESCAPE, 1);
    ASSERT_TRUE(WaitUntil([&] { return PopupMenus(app_.ProcessId()).empty(); }))
        << "Escape left the menu open";
  }
}

TEST_F(MenuAndDialogTest, LeftClickOnALabelAndRightClickOnABoxOpenNoMenu) {
  // Input is handled in order, and an open menu would take the next click for itself,
  // so the box ticking by the click that follows shows that no menu came in between.
  Click(ControlCentre(LabelId(4)), Button::Left);
  Click(ControlCentre(kCheck1), Button::Right);
  Click(ControlCentre(kCheck1), Button::Left);
  EXPECT_TRUE(WaitUntil([&] { return IsChecked(app_.Control(kCheck1)); }));
  EXPECT_TRUE(PopupMenus(app_.ProcessId()).empty());
}

TEST_F(MenuAndDialogTest, HandleDialogIsOwnedCentredAndDisablesTheInspector) {
  const HWND dialog = OpenDialog();
  ASSERT_NE(dialog, nullptr);
  EXPECT_EQ(TextOf(dialog), "Enter hWnd");
  EXPECT_EQ(GetWindow(dialog, GW_OWNER), app_.Main());
  EXPECT_FALSE(IsWindowEnabled(app_.Main()));

  const POINT dialogCentre = Centre(WindowRectOf(dialog));
  const POINT mainCentre = Centre(WindowRectOf(app_.Main()));
  EXPECT_NEAR(dialogCentre.x, mainCentre.x, 1);
  EXPECT_NEAR(dialogCentre.y, mainCentre.y, 1);

  struct Child {
    int id;
    const char* className;
    const char* text;  // null: not checked
  };
  const std::array<Child, 4> children{{
      {kPromptId, "Static", "Enter hWnd"},
      {kEntryId, "Edit", nullptr},
      {kOkId, "Button", "OK"},
      {kCancelId, "Button", "Cancel"},
  }};
  for (const Child& child : children) {
    SCOPED_TRACE("control " + std::to_string(child.id));
    const HWND control = GetDlgItem(dialog, child.id);
    ASSERT_NE(control, nullptr);
    EXPECT_EQ(ClassOf(control), child.className);
    if (child.text != nullptr) {
      EXPECT_EQ(TextOf(control), child.text);
    }
  }
}

TEST_F(MenuAndDialogTest, EntryTakesOnlyDigitsAndBackspaceUpToTenCharacters) {
  const HWND dialog = OpenDialog();
  ASSERT_NE(dialog, nullptr);
  struct Case {
    std::string typed;
    std::string shown;
  };
  const std::array<Case, 4> cases{{
      {"12a-3.", "123"},
      {"45\b6", "46"},
      {" 7+x,8 ", "78"},
      {"12345678901234", "1234567890"},
  }};
  for (const Case& c : cases) {
    SCOPED_TRACE("typed \"" + c.typed + "\"");
    Type(dialog, c.typed);
    EXPECT_EQ(ChildText(dialog, kEntryId), c.shown);
  }
}

TEST_F(MenuAndDialogTest, OkWithARealHandleReportsThatWindowAndPauses) {
  // A hidden parent: hovering could never reach its child, only a typed handle can.
  const KnownWindow hidden = MakeWindow(
      windows_, {"VantrelE2EHiddenParent", "hidden parent", 500, 500, 300, 200, nullptr, false});
  const KnownWindow child =
      MakeWindow(windows_, {"VantrelE2ETypedChild", "typed child", 30, 40, 100, 50}, &hidden);
  ASSERT_NE(child.handle, nullptr);
  DWORD_PTR result = 0;
  SendMessageTimeoutW(app_.Control(kCheck1), BM_CLICK, 0, 0, SMTO_ABORTIFHUNG, 2000, &result);
  ASSERT_TRUE(IsChecked(app_.Control(kCheck1)));

  const HWND dialog = OpenDialog();
  ASSERT_NE(dialog, nullptr);
  Type(dialog, std::to_string(HandleValue(child.handle)));
  Press(dialog, kOkId);

  EXPECT_TRUE(WaitUntil([&] { return !IsWindow(dialog); })) << "the dialog stayed open";
  EXPECT_TRUE(WaitUntil([&] { return IsWindowEnabled(app_.Main()) != FALSE; }));
  EXPECT_TRUE(WaitUntil([&] { return app_.Title() == InfoTitle(child.handle); })) << app_.Title();
  EXPECT_TRUE(WaitForLabels(app_, Merge({MainSection(child, 1), ParentLevel(1, &hidden)})));
}

TEST_F(MenuAndDialogTest, OkWithAnInvalidHandleWarnsAndKeepsTheDialog) {
  const HWND dialog = OpenDialog();
  ASSERT_NE(dialog, nullptr);
  for (const std::string entry : {"1", "", "0"}) {
    SCOPED_TRACE("entry \"" + entry + "\"");
    Type(dialog, entry);
    Press(dialog, kOkId);
    const HWND box = WaitForTopLevel(app_.ProcessId(), L"#32770", L"Invalid hWnd");
    ASSERT_NE(box, nullptr) << "no message box";
    EXPECT_EQ(GetWindow(box, GW_OWNER), dialog);
    bool saysWhy = false;
    for (const HWND text : ChildrenOfClass(box, "Static")) {
      saysWhy = saysWhy || TextOf(text) == "Please enter a valid window handle and then click OK.";
    }
    EXPECT_TRUE(saysWhy);

    PostMessageW(box, WM_COMMAND, IDOK, 0);
    ASSERT_TRUE(WaitUntil([&] { return !IsWindow(box); })) << "the message box stayed";
    EXPECT_TRUE(IsWindow(dialog) && IsWindowVisible(dialog));
    EXPECT_FALSE(IsWindowEnabled(app_.Main()));
  }
}

TEST_F(MenuAndDialogTest, CancelAndCloseBothCloseTheDialog) {
  enum class Way { Cancel, Close };
  for (const Way way : {Way::Cancel, Way::Close}) {
    SCOPED_TRACE(way == Way::Cancel ? "Cancel" : "WM_CLOSE");
    const HWND dialog = OpenDialog();
    ASSERT_NE(dialog, nullptr);
    if (way == Way::Cancel) {
      Press(dialog, kCancelId);
    } else {
      PostMessageW(dialog, WM_CLOSE, 0, 0);
    }
    EXPECT_TRUE(WaitUntil([&] { return !IsWindow(dialog); }));
    EXPECT_TRUE(WaitUntil([&] { return IsWindowEnabled(app_.Main()) != FALSE; }));
  }
}

TEST_F(MenuAndDialogTest, MenuCommandsAreIgnoredWhileTheDialogIsOpen) {
  const HWND dialog = OpenDialog();
  ASSERT_NE(dialog, nullptr);
  // Handled in the order posted: the pause comes while the dialog is still open.
  app_.Command(kPause);
  Press(dialog, kCancelId);
  ASSERT_TRUE(WaitUntil([&] { return !IsWindow(dialog) && IsWindowEnabled(app_.Main()); }));
  EXPECT_EQ(app_.Title().find("(PAUSED)"), std::string::npos) << app_.Title();
}

TEST_F(MenuAndDialogTest, KeepOnTopTogglesTopmost) {
  ASSERT_TRUE(IsTopmost(app_.Main()));
  app_.Command(kOnTop);
  EXPECT_TRUE(WaitUntil([&] { return !IsTopmost(app_.Main()); }));
  app_.Command(kOnTop);
  EXPECT_TRUE(WaitUntil([&] { return IsTopmost(app_.Main()); }));
}

TEST_F(MenuAndDialogTest, ExitCommandEndsTheProcess) {
  app_.Command(kExit);
  EXPECT_TRUE(app_.WaitForExit(kReactTimeout));
}

TEST_F(MenuAndDialogTest, ClosingTheInspectorEndsTheProcess) {
  PostMessageW(app_.Main(), WM_CLOSE, 0, 0);
  EXPECT_TRUE(app_.WaitForExit(kReactTimeout));
}

}  // namespace
}  // namespace vantrel::e2e
