// The Windows tree: the desktop read into a tree through the queries that send no message,
// its filter, and the form's Locate, Refresh, Properties and Highlight on the headless
// desktop, over a simulated window table.
#include <algorithm>
#include <chrono>
#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "handle_dialog/frm_load.h"
#include "inspector/frm_main_layout.h"
#include "inspector_fixture.h"
#include "properties/frm_properties.h"
#include "windows_tree/desktop_windows.h"
#include "windows_tree/frm_windows.h"
#include "windows_tree/frm_windows_layout.h"

namespace vantrel::testing {
namespace {

using toolkit::TreeItem;
using window_system::kHwndMessage;
using window_system::kWsVisible;
using window_system::ProcessQueryFailure;
using windows_tree::DesktopReader;
using windows_tree::ReadDesktop;
using windows_tree::TreeItems;

// The tree as lines of text, two spaces deeper for each level.
void Outline(const std::vector<TreeItem>& items, int depth, std::vector<std::string>& lines) {
  // A parent's line is written before those of its children, so the flat list keeps the tree's
  // order and can be compared line by line. An item at depth 2 gets four spaces.
  for (const TreeItem& item : items) {
    lines.push_back(std::string(static_cast<std::size_t>(depth) * 2, ' ') + item.text);
    Outline(item.children, depth + 1, lines);
  }
}

std::vector<std::string> Outline(const std::vector<TreeItem>& items) {
  std::vector<std::string> lines;
  Outline(items, 0, lines);
  return lines;
}

// A small desktop: two processes that can be read, one that cannot be opened, an owned
// window, hidden windows, nesting three deep, and message-only windows. Handles are fixed
// so the expected lines can name them; the last made lies on top.
class DesktopTest : public ::testing::Test {
 protected:
  void SetUp() override {
    windows.SetProcess(10, {.path = "C:\\Apps\\Editor.exe"});
    windows.SetProcess(20, {.path = "C:\\Windows\\shell.exe"});
    // The query for this process fails, so its window is expected to show "[PID 30]" where the
    // others show a file name.
    windows.SetProcess(30, {.path = "", .failure = ProcessQueryFailure::AccessDenied, .error = 5});
    Make(100, "Protected", "Guard", {}, 30);
    Make(200, "Shell", "ShellTray", {}, 20, false);
    Make(300, "Editor", "EditorMain", {}, 10);
    Make(310, "", "Toolbar", WindowHandle{300}, 10);
    Make(320, "Doc", "Pane", WindowHandle{300}, 10);
    Make(321, "Text", "Edit", WindowHandle{320}, 10, false);
    // Ownership is set on the window after it is made, as Make takes only a parent. An owned
    // window is still a top-level one: 400 is expected beside 300, not beneath it.
    Make(400, "Find", "EditorFind", {}, 10).state.owner = WindowHandle{300};
    // The message-only parent keeps this window out of the ordinary top-level list; 910 below it
    // is reached through it.
    Make(900, "", "Helper", kHwndMessage, 10, false);
    Make(910, "Pipe", "HelperPipe", WindowHandle{900}, 10, false);
  }

  // Makes a window under a handle the test chooses. The visible flag sets both the state and the
  // style bit, so the two cannot disagree. The result refers to the window in the simulated table,
  // so changes made through it reach the queries.
  SimulatedWindowSystem::Window& Make(std::int32_t handle, const std::string& title,
                                      const std::string& className, WindowHandle parent,
                                      std::uint32_t processId, bool visible = true) {
    const WindowHandle made =
        windows.CreateWithHandle(WindowHandle{handle}, {.text = title,
                                                        .className = className,
                                                        .parent = parent,
                                                        .visible = visible,
                                                        .style = visible ? kWsVisible : 0,
                                                        .threadProcess = {1, processId}});
    return *windows.Find(made);
  }

  SimulatedWindowSystem windows;
};

TEST_F(DesktopTest, TopLevelsInZOrderEachWithItsChildrenAndTheMessageOnlyOnesUnderTheirRoot) {
  // The last made comes first at each level: 400, 300, 200, 100 among the top-levels, and 320
  // before 310 under the editor. New windows in SetUp shift these lines and the counts in the
  // tests below.
  const std::vector<std::string> expected{
      R"(400  "Find"  EditorFind  [Editor.exe])",
      R"(300  "Editor"  EditorMain  [Editor.exe])",
      R"(  320  "Doc"  Pane  [Editor.exe])",
      R"(    321  "Text"  Edit  [Editor.exe]  hidden)",
      R"(  310  ""  Toolbar  [Editor.exe])",
      R"(200  "Shell"  ShellTray  [shell.exe]  hidden)",
      R"(100  "Protected"  Guard  [PID 30])",
      "Message-only windows",
      R"(  900  ""  Helper  [Editor.exe]  hidden)",
      R"(    910  "Pipe"  HelperPipe  [Editor.exe]  hidden)",
  };
  // An empty filter keeps every window.
  EXPECT_EQ(Outline(TreeItems(ReadDesktop(windows), "")), expected);
}

TEST_F(DesktopTest, EachProcessIsAskedOnceAndNoQueryThatSendsAMessageIsMade) {
  ReadDesktop(windows);
  // Nine windows belong to three processes. The one that refuses to be opened counts too: its
  // failure must be remembered like a name, not asked for again.
  EXPECT_EQ(windows.Count(Call::QueryFullProcessImageName), 3u);
  // Every call the reading makes is one the window manager answers itself.
  const std::set<Call> noMessage{Call::EnumWindows,
                                 Call::GetWindow,
                                 Call::FindWindowEx,
                                 Call::GetClassName,
                                 Call::GetWindowText,
                                 Call::GetWindowLongPtr,
                                 Call::GetWindowThreadProcessId,
                                 Call::QueryFullProcessImageName};
  for (const auto& record : windows.Log()) {
    EXPECT_EQ(noMessage.count(record.call), 1u) << "call " << static_cast<int>(record.call);
  }
}

TEST_F(DesktopTest, AWindowGoneBetweenListingAndReadingIsLeftOutWithItsChildren) {
  // The window goes right after the list of top-levels has been answered, so the reader holds a
  // handle to 300 that is already dead when it turns to it.
  windows.afterCall = [this](const SimulatedWindowSystem::CallRecord& record) {
    if (record.call == Call::EnumWindows) windows.Destroy(WindowHandle{300});
  };
  const std::vector<std::string> lines = Outline(TreeItems(ReadDesktop(windows), ""));
  for (const std::string& line : lines) {
    // The closing quote matters: it ties the search to the title "Editor". Without it, the
    // surviving window 400 would match through its class EditorFind and its process name.
    EXPECT_EQ(line.find("Editor\""), std::string::npos) << line;
    EXPECT_EQ(line.find("Doc"), std::string::npos) << line;
  }
  // The window 400 was owned by 300, not its child, and remains after 300 is destroyed.
  EXPECT_EQ(lines.front(), R"(400  "Find"  EditorFind  [Editor.exe])");
  EXPECT_EQ(lines.at(1), R"(200  "Shell"  ShellTray  [shell.exe]  hidden)");
}

TEST_F(DesktopTest, ASliceReadsAtMostItsCountAndTheWholeIsTheSameAsAtOnce) {
  DesktopReader reader(windows);
  int slices = 0;
  // Read returns true once nothing is left, so the body runs only after unfinished slices. After
  // three of them, at most six windows may have been read.
  while (!reader.Read(2)) {
    ++slices;
    EXPECT_LE(reader.WindowsRead(), 2 * slices);
  }
  // Message-only windows count, but the heading they stand under does not: nine windows, ten lines
  // in the outline.
  EXPECT_EQ(reader.WindowsRead(), 9);
  EXPECT_EQ(Outline(TreeItems(reader.Windows(), "")), Outline(TreeItems(ReadDesktop(windows), "")));
}

// On one thread beside the test's, which only waits: the simulated windows answer one
// caller at a time.
TEST_F(DesktopTest, ReadInTheBackgroundTheWindowsAreTheSameAsAtOnce) {
  // Read before the background thread starts, because the simulated windows must not be queried
  // from two threads at once.
  const std::vector<std::string> expected = Outline(TreeItems(ReadDesktop(windows), ""));
  windows_tree::BackgroundRead read(windows, 1);
  std::optional<windows_tree::DesktopWindows> taken;
  // Take gives nothing until the reading is complete. The limit of 2000 tries, a millisecond or
  // more apart, lets a reading that never ends fail the test instead of hanging it.
  for (int i = 0; i < 2000 && !taken; ++i) {
    taken = read.Take();
    if (!taken) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  // Has to stop the test here, since the next line dereferences the result.
  ASSERT_TRUE(taken.has_value());
  EXPECT_EQ(Outline(TreeItems(*taken, "")), expected);
}

TEST_F(DesktopTest, TheFilterKeepsMatchesWithTheirAncestors) {
  // One reading serves all the cases: the filter works on windows already read and asks the window
  // system nothing more.
  const windows_tree::DesktopWindows desktop = ReadDesktop(windows);
  struct Case {
    const char* filter;
    std::vector<std::string> lines;
  };
  const Case cases[] = {
      // A title, in another case: the match with its parent and grandparent, no siblings.
      {"tEXT",
       {R"(300  "Editor"  EditorMain  [Editor.exe])", R"(  320  "Doc"  Pane  [Editor.exe])",
        R"(    321  "Text"  Edit  [Editor.exe]  hidden)"}},
      // A class name.
      {"tray", {R"(200  "Shell"  ShellTray  [shell.exe]  hidden)"}},
      // A process name: every window of the process, in its place.
      {"SHELL.EXE", {R"(200  "Shell"  ShellTray  [shell.exe]  hidden)"}},
      // A handle's digits; under the message-only root too.
      {"91",
       {"Message-only windows", R"(  900  ""  Helper  [Editor.exe]  hidden)",
        R"(    910  "Pipe"  HelperPipe  [Editor.exe]  hidden)"}},
      {"no such window", {}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Outline(TreeItems(desktop, c.filter)), c.lines) << c.filter;
  }
  // Five windows in the ordinary tree (400, 300, 320, 321, 310), then the message-only heading
  // with 900 and 910, make eight lines. The shell and the protected window drop out.
  EXPECT_EQ(Outline(TreeItems(desktop, "editor.exe")).size(), 8u);
}

// The form, opened from the inspector.
class WindowsTreeTest : public InspectorTest {
 protected:
  void SetUp() override {
    InspectorTest::SetUp();
    top = MakeWindow("Top");
    // The vector gets its three places first, as each window needs the handle of the one before as
    // its parent.
    chain = {MakeWindow("C1", top), {}, {}};
    chain[1] = MakeWindow("C2", chain[0]);
    chain[2] = MakeWindow("C3", chain[1]);
    sibling = MakeWindow("Sibling", top, {710, 400, 790, 550});
  }

  // Puts the cursor one pixel inside the window's top left corner and lets the inspector follow
  // it. The window must be the one hit at that point, so a parent covered there by a child cannot
  // be hovered. A failed assertion leaves only this helper, not the calling test.
  void Hover(WindowHandle window) {
    const Rect r = windows.Find(window)->state.rect;
    windows.SetCursor({r.Left + 1, r.Top + 1});
    Tick();
    ASSERT_EQ(form.ShownWindow(), window);
  }

  // Opens the tree by its key and reads it to the end, so tests start with a filled tree.
  // GoogleTest's fatal assertions need a function returning void, so a missing tree is reported by
  // throwing.
  frmWindows& Open() {
    desktop.PressKey(form, toolkit::kKeyF8);
    frmWindows* tree = form.WindowsTree();
    if (tree == nullptr) throw std::runtime_error("no Windows tree");
    FinishReading(*tree);
    return *tree;
  }

  // Fires the timer by hand in place of waiting for it. The limit of 100 ticks turns an endless
  // reading into a failure; a test with far more windows may need a higher one. Does nothing when
  // no reading is under way.
  static void FinishReading(frmWindows& tree) {
    for (int i = 0; i < 100 && tree.Reading(); ++i) tree.tmrRead.Fire();
    ASSERT_FALSE(tree.Reading());
  }

  // Tells whether the window has an item in the tree, even one under a collapsed parent. Items are
  // keyed by handle value.
  bool Shows(const frmWindows& tree, WindowHandle window) const {
    return tree.tvwWindows.Find(window.value) != nullptr;
  }

  WindowHandle top;
  // From the outside in: chain[0] is a child of top, and each later entry is a child of the one
  // before it. Destroying one takes the later ones along.
  std::vector<WindowHandle> chain;
  WindowHandle sibling;
};

TEST_F(WindowsTreeTest, F8OpensOneTreeOwnedByTheInspectorBesideIt) {
  frmWindows& tree = Open();
  EXPECT_EQ(desktop.ShownForms().back().form, &tree);
  EXPECT_EQ(desktop.ShownForms().back().owner, &form);
  EXPECT_TRUE(tree.Design().besideOwner);
  EXPECT_TRUE(tree.Design().sizeable);
  EXPECT_TRUE(Shows(tree, chain[2]));
  // The inspector's window and the tree's own, and the test's five.
  EXPECT_EQ(tree.lblStatus.Caption().rfind("7 windows, read in ", 0), 0u)
      << tree.lblStatus.Caption();
  desktop.PressKey(form, toolkit::kKeyF8);
  EXPECT_EQ(form.WindowsTree(), &tree);
  // The inspector and one tree: pressing F8 again must not add a third form.
  EXPECT_EQ(desktop.ShownForms().size(), 2u);
}

TEST_F(WindowsTreeTest, LocateSelectsAChildThreeLevelsDownAndExpandsTheWayToIt) {
  frmWindows& tree = Open();
  // Locate goes to the window the inspector shows, so that window has to be hovered first.
  Hover(chain[2]);
  desktop.PressKey(tree, toolkit::kKeyL, toolkit::kCtrlMask);
  EXPECT_EQ(tree.tvwWindows.Selected(), chain[2].value);
  for (const WindowHandle above : {top, chain[0], chain[1]}) {
    EXPECT_TRUE(tree.tvwWindows.Expanded(above.value)) << above.value;
  }
  EXPECT_FALSE(tree.tvwWindows.Expanded(sibling.value));
}

TEST_F(WindowsTreeTest, LocateFindsAWindowNewerThanTheTreeAndOneTheFilterHides) {
  frmWindows& tree = Open();
  // Made after the tree was read, so Locate cannot find it there and has to start a new reading;
  // hence FinishReading after the click.
  const WindowHandle late = MakeWindow("Late", chain[1], {510, 410, 560, 460});
  Hover(late);
  tree.cmdLocate.RaiseClick();
  FinishReading(tree);
  EXPECT_EQ(tree.tvwWindows.Selected(), late.value);

  toolkit::headless::TypeText(tree.txtFilter, u"Sibling");
  // Checks that the filter really hides the window, as the next click would otherwise prove
  // nothing.
  ASSERT_FALSE(Shows(tree, late));
  tree.cmdLocate.RaiseClick();
  // Here the tree already holds the window, so clearing the filter is enough, and the selection is
  // expected at once with no timer tick.
  EXPECT_EQ(tree.txtFilter.Text(), "");
  EXPECT_EQ(tree.tvwWindows.Selected(), late.value);

  // Gone since: not found once read anew.
  windows.Destroy(late);
  tree.cmdRefresh.RaiseClick();
  FinishReading(tree);
  // The inspector's window is still the destroyed one, as no tick has followed the cursor since.
  // Locate must read once more before it may report the window missing.
  tree.cmdLocate.RaiseClick();
  FinishReading(tree);
  EXPECT_EQ(tree.lblStatus.Caption(), windows_tree::kNotInTree);
}

TEST_F(WindowsTreeTest, TheFilterNarrowsAsYouTypeAndEscapeClearsItThenCloses) {
  frmWindows& tree = Open();
  toolkit::headless::TypeText(tree.txtFilter, u"c3");
  EXPECT_TRUE(Shows(tree, chain[2]));
  // Top does not match "c3" but stays as an ancestor of the match; the sibling has no match below
  // it and goes.
  EXPECT_TRUE(Shows(tree, top));
  EXPECT_FALSE(Shows(tree, sibling));
  // One more character leaves a filter that nothing matches, and then not even ancestors remain.
  toolkit::headless::TypeCharacter(tree.txtFilter, u'x');
  EXPECT_TRUE(tree.tvwWindows.Items().empty());
  // The first Escape finds text in the filter and only clears it; the second finds it empty and
  // closes the form.
  desktop.PressKey(tree, toolkit::kKeyEscape);
  EXPECT_TRUE(Shows(tree, sibling));
  EXPECT_TRUE(desktop.IsOpen(tree));
  desktop.PressKey(tree, toolkit::kKeyEscape);
  EXPECT_FALSE(desktop.IsOpen(tree));
}

TEST_F(WindowsTreeTest, RefreshKeepsSelectionExpansionAndTopWhereThoseWindowsRemain) {
  frmWindows& tree = Open();
  // Expanded from the outside in, so that chain[0] and then chain[1] have a visible row to toggle,
  // click or scroll to.
  toolkit::headless::ToggleItem(tree.tvwWindows, top.value);
  toolkit::headless::ToggleItem(tree.tvwWindows, chain[0].value);
  toolkit::headless::ClickItem(tree.tvwWindows, chain[1].value);
  toolkit::headless::ScrollToItem(tree.tvwWindows, chain[0].value);
  // One window goes and another comes before the refresh, so the items' positions change and the
  // state can only be carried over by handle.
  windows.Destroy(sibling);
  const WindowHandle added = MakeWindow("Added", top);

  desktop.PressKey(tree, toolkit::kKeyF5);
  FinishReading(tree);
  EXPECT_FALSE(Shows(tree, sibling));
  EXPECT_TRUE(Shows(tree, added));
  EXPECT_EQ(tree.tvwWindows.Selected(), chain[1].value);
  // Compares the whole set, so an item expanded by the refresh itself would fail too.
  EXPECT_EQ(tree.tvwWindows.ExpandedKeys(), (std::set<std::int64_t>{top.value, chain[0].value}));
  EXPECT_EQ(tree.tvwWindows.TopItem(), chain[0].value);

  // Once they are gone, nothing stands for them.
  windows.Destroy(chain[0]);
  tree.cmdRefresh.RaiseClick();
  FinishReading(tree);
  // The selected chain[1] went with its parent chain[0], which was also the top item and one of
  // the two expanded. Only top's expansion has a window left to belong to.
  EXPECT_EQ(tree.tvwWindows.Selected(), std::nullopt);
  EXPECT_EQ(tree.tvwWindows.ExpandedKeys(), std::set<std::int64_t>{top.value});
  EXPECT_EQ(tree.tvwWindows.TopItem(), std::nullopt);
}

TEST_F(WindowsTreeTest, EnterAndDoubleClickOpenTheSelectedWindowsPropertiesAndHighlightFlashesIt) {
  frmWindows& tree = Open();
  // Nothing is selected yet, so Enter must open no window and only ask for a choice.
  desktop.PressKey(tree, toolkit::kKeyReturn);
  EXPECT_EQ(form.PropertiesWindow(), nullptr);
  EXPECT_EQ(tree.lblStatus.Caption(), windows_tree::kChooseWindow);

  toolkit::headless::ClickItem(tree.tvwWindows, chain[1].value);
  desktop.PressKey(tree, toolkit::kKeyReturn);
  ASSERT_NE(form.PropertiesWindow(), nullptr);
  EXPECT_EQ(form.PropertiesWindow()->Window(), chain[1]);
  // The properties belong to the inspector, not to the tree they were opened from.
  EXPECT_EQ(desktop.ShownForms().back().owner, &form);

  toolkit::headless::DoubleClickItem(tree.tvwWindows, sibling.value);
  EXPECT_EQ(form.PropertiesWindow()->Window(), sibling);

  tree.cmdHighlight.RaiseClick();
  ASSERT_EQ(desktop.Highlights().size(), 1u);
  // The expected rectangle comes from the live window, so it must be compared before the window is
  // destroyed.
  EXPECT_EQ(desktop.Highlights().back(), windows.Find(sibling)->state.rect);
  windows.Destroy(sibling);
  // The tree has not been refreshed and still has the destroyed window selected, so Highlight
  // itself must find out that it is gone.
  tree.cmdHighlight.RaiseClick();
  EXPECT_EQ(tree.lblStatus.Caption(), windows_tree::kWindowGone);
}

TEST_F(WindowsTreeTest, TheWindowMenusEntriesActAsTheirKeysAndAreOffWhileTheHandleDialogIsOpen) {
  const toolkit::Menu* menu = form.WindowMenu();
  ASSERT_NE(menu, nullptr);
  ASSERT_EQ(menu->Entries().size(), 2u);
  EXPECT_EQ(menu->Entries()[0]->Caption(), "Properties...\tAlt+Enter");
  EXPECT_EQ(menu->Entries()[1]->Caption(), "Windows...\tF8");
  // The design's popup menu is as it was.
  EXPECT_EQ(form.mnuMain.Entries().size(), 4u);

  // Opens the handle dialog. While it is open, both commands must return false and no tree may
  // appear.
  form.mnuLoadhWnd.RaiseClick();
  EXPECT_FALSE(form.MenuCommand(inspector::kMnuWindowTreeId));
  EXPECT_FALSE(form.MenuCommand(inspector::kMnuWindowPropertiesId));
  EXPECT_EQ(form.WindowsTree(), nullptr);
  desktop.Unload(*form.HandleDialog());
  // The form is enabled again before the same two commands are tried; now both must return true
  // and open their windows.
  form.SetEnabled(true);

  EXPECT_TRUE(form.MenuCommand(inspector::kMnuWindowTreeId));
  EXPECT_NE(form.WindowsTree(), nullptr);
  EXPECT_TRUE(form.MenuCommand(inspector::kMnuWindowPropertiesId));
  EXPECT_NE(form.PropertiesWindow(), nullptr);
}

TEST_F(WindowsTreeTest, ManyWindowsAreReadInSlicesBetweenTicks) {
  const int count = 1000;
  for (int i = 0; i < count; ++i) MakeWindow("Many" + std::to_string(i), top);
  desktop.PressKey(form, toolkit::kKeyF8);
  // Taken from the form directly, since Open would read to the end and leave no slices to watch.
  frmWindows& tree = *form.WindowsTree();
  // Starts at one for the slice that opening the tree may read before the first tick.
  int slices = 1;
  while (tree.Reading()) {
    EXPECT_TRUE(tree.tmrRead.Enabled());
    // The tree stays empty until the reading is complete, so no half-read desktop is shown.
    EXPECT_TRUE(tree.tvwWindows.Items().empty());
    tree.tmrRead.Fire();
    ++slices;
  }
  // The division rounds down and counts only the thousand added windows, so this is a lower bound,
  // not the exact number of slices.
  EXPECT_GE(slices, count / windows_tree::kWindowsPerSlice);
  // Nothing left to read: the timer stops.
  EXPECT_FALSE(tree.tmrRead.Enabled());
  // The two extra children are chain[0] and sibling from SetUp.
  EXPECT_EQ(tree.tvwWindows.Find(top.value)->children.size(), static_cast<std::size_t>(count + 2));
}

}  // namespace
}  // namespace vantrel::testing
