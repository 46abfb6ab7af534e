// The Windows tree of the real inspector: F8 and the window menu open it beside the
// inspector; its SysTreeView32 holds this test's windows in their places with the process's
// name; the filter, Locate and Enter work from the keyboard; over a hung window's process,
// and over thousands of windows, it builds promptly while the inspector keeps answering.
#include <windows.h>
// After windows.h, which it needs.
#include <commctrl.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "common/utf.h"
#include "inspector/frm_main_layout.h"
#include "inspector/report_fields.h"
#include "tests/windows/e2e/e2e_support.h"
#include "tests/windows/e2e/test_windows.h"
#include "tests/windows/peer_windows.h"
#include "tests/windows/support/process.h"
#include "windows_tree/frm_windows_layout.h"

namespace vantrel::e2e {
namespace {

// The class names by which WaitForTopLevel tells the two windows apart in the inspector's process,
// which the tests know only from outside.
constexpr wchar_t kTreeClass[] = L"VantrelWindows";
constexpr wchar_t kPropertiesClass[] = L"VantrelProperties";
constexpr int kTreeId = windows_tree::kTvwWindowsId;
constexpr int kFilterId = windows_tree::kTxtFilterId;
// The bound on building the tree of thousands of windows, from the start of the reading to
// the last item in the tree.
constexpr Milliseconds kBuildBound = 500ms;

// One tree item copied into this process. The tests match key, the item's lParam, with HandleValue
// of a window; children keep the order in which the tree shows them.
struct Node {
  std::int64_t key = 0;
  std::string text;
  std::vector<Node> children;
};

std::string Lower(std::string text) {
  // std::tolower is undefined for negative values other than EOF, so the bytes of non-ASCII text
  // must pass through unsigned char first.
  std::transform(text.begin(), text.end(), text.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return text;
}

// The items of another process's tree view, read through memory lent in that process.
class RemoteTree {
 public:
  // If the process cannot be opened or lends no memory, remote_ stays null and Usable() tells the
  // caller; the constructor itself reports nothing.
  RemoteTree(HWND tree, DWORD processId)
      : tree_(tree),
        process_(OpenProcess(PROCESS_VM_OPERATION | PROCESS_VM_READ | PROCESS_VM_WRITE, FALSE,
                             processId)) {
    if (process_ != nullptr) {
      remote_ = VirtualAllocEx(process_, nullptr, kSize, MEM_COMMIT | MEM_RESERVE, PAGE_READWRITE);
    }
  }
  ~RemoteTree() {
    // The memory goes back first, as VirtualFreeEx still needs the process handle; MEM_RELEASE
    // demands a size of 0 and frees the whole block.
    if (remote_ != nullptr) VirtualFreeEx(process_, remote_, 0, MEM_RELEASE);
    if (process_ != nullptr) CloseHandle(process_);
  }
  RemoteTree(const RemoteTree&) = delete;
  RemoteTree& operator=(const RemoteTree&) = delete;

  // To be checked before Items or Selected, which read through the lent memory. Count gets by with
  // a plain message.
  bool Usable() const { return remote_ != nullptr; }
  // TVM_GETCOUNT covers the items of all levels, in collapsed branches too, so the number can be
  // compared with a count of windows.
  std::size_t Count() const { return static_cast<std::size_t>(Send(TVM_GETCOUNT, 0, 0)); }
  std::vector<Node> Items() const { return Level(Next(TVGN_ROOT, nullptr)); }
  // The caret item is the selected one. A question that goes unanswered also ends as nullopt,
  // because Send then gives 0, a null item.
  std::optional<Node> Selected() const {
    const HTREEITEM item = Next(TVGN_CARET, nullptr);
    if (item == nullptr) return std::nullopt;
    return Read(item);
  }
  bool Expanded(HTREEITEM item) const {
    return (Send(TVM_GETITEMSTATE, reinterpret_cast<WPARAM>(item), TVIS_EXPANDED) &
            TVIS_EXPANDED) != 0;
  }

 private:
  // One block holds the TVITEMW and, right behind it, the text: at most 56 bytes plus 1024 units
  // of 2 bytes, 2104 in all, so 4096 is enough. Raising kTextUnits means checking this sum again.
  static constexpr SIZE_T kSize = 4096;
  static constexpr int kTextUnits = 1024;

  // The time limit keeps a stuck inspector from hanging the test for good. The result begins at 0,
  // which callers take as no item or a count of none.
  LRESULT Send(UINT message, WPARAM wParam, LPARAM lParam) const {
    DWORD_PTR result = 0;
    SendMessageTimeoutW(tree_, message, wParam, lParam, SMTO_ABORTIFHUNG, 2000, &result);
    return static_cast<LRESULT>(result);
  }
  // An HTREEITEM means something only to the control in its own process. Here it is merely handed
  // back in later messages and must not be dereferenced.
  HTREEITEM Next(WPARAM relation, HTREEITEM item) const {
    return reinterpret_cast<HTREEITEM>(
        Send(TVM_GETNEXTITEM, relation, reinterpret_cast<LPARAM>(item)));
  }
  // Walks the siblings from first and descends into each one's children before moving on; a null
  // item ends both the loop and the recursion. Each step is a message of its own, so a tree that
  // is changing can be caught halfway, and tests that wait for a state read it afresh on every
  // try.
  std::vector<Node> Level(HTREEITEM first) const {
    std::vector<Node> nodes;
    for (HTREEITEM item = first; item != nullptr; item = Next(TVGN_NEXT, item)) {
      Node node = Read(item);
      node.children = Level(Next(TVGN_CHILD, item));
      nodes.push_back(std::move(node));
    }
    return nodes;
  }
  // TVM_GETITEMW lies above WM_USER, so Windows does not carry its structure across processes: the
  // query and its text buffer must both lie in the inspector's memory. The layout of TVITEMW is
  // this program's, so both processes must have the same pointer size.
  Node Read(HTREEITEM item) const {
    auto* base = static_cast<char*>(remote_);
    // An address in the inspector, worked out here but used only in the query and in
    // ReadProcessMemory.
    auto* text = reinterpret_cast<wchar_t*>(base + sizeof(TVITEMW));
    TVITEMW query{};
    query.mask = TVIF_TEXT | TVIF_PARAM;
    query.hItem = item;
    query.pszText = text;
    query.cchTextMax = kTextUnits;
    WriteProcessMemory(process_, remote_, &query, sizeof query, nullptr);
    Send(TVM_GETITEMW, 0, reinterpret_cast<LPARAM>(remote_));
    // Brings back lParam, which the control wrote into its copy of the query and not into the one
    // here.
    ReadProcessMemory(process_, remote_, &query, sizeof query, nullptr);
    std::wstring units(kTextUnits, L'\0');
    ReadProcessMemory(process_, text, units.data(), units.size() * sizeof(wchar_t), nullptr);
    // The buffer comes back at its full 1024 units; the text ends at the first null. If nothing
    // could be read, the units are still all null and the text comes out empty.
    units.resize(units.find(L'\0'));
    return Node{static_cast<std::int64_t>(query.lParam), FromWide(units), {}};
  }

  HWND tree_;
  HANDLE process_;
  // Belongs to the inspector's address space; a direct access from here would hit unrelated
  // memory.
  void* remote_ = nullptr;
};

// Searches depth first, a node before its children, and so finds a window at whatever depth it
// hangs. The pointer leads into nodes and dies with that vector or its next assignment.
const Node* FindNode(const std::vector<Node>& nodes, std::int64_t key) {
  for (const Node& node : nodes) {
    if (node.key == key) return &node;
    if (const Node* found = FindNode(node.children, key)) return found;
  }
  return nullptr;
}

std::string ThisProgramsName() {
  std::wstring path(MAX_PATH, L'\0');
  // The function returns the length without the closing null, so the resize leaves just the path.
  // For "C:\out\tests.exe" the next line yields "tests.exe"; with no separator, npos + 1 is 0 and
  // the whole string stays.
  path.resize(GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size())));
  return FromWide(path.substr(path.find_last_of(L"\\/") + 1));
}

// A window's children as GetWindow gives them, from the top of the z-order down.
std::vector<HWND> ChildrenInZOrder(HWND parent) {
  // Direct children only, hidden ones included, since GetWindow does not ask whether a window is
  // visible.
  std::vector<HWND> children;
  for (HWND child = GetWindow(parent, GW_CHILD); child != nullptr;
       child = GetWindow(child, GW_HWNDNEXT)) {
    children.push_back(child);
  }
  return children;
}

// How long the inspector's thread takes at most to answer, asked every few milliseconds on
// a thread of its own: the tick runs on that thread, so it is never held up longer.
class AnswerWatch {
 public:
  explicit AnswerWatch(HWND window)
      : thread_([this, window] {
          while (!stop_) {
            const auto asked = Clock::now();
            DWORD_PTR result = 0;
            // WM_NULL does nothing, so the time taken is purely the wait until the window's thread
            // gets round to its messages. With SMTO_NORMAL a stall is waited out up to 5 seconds
            // and shows in the figure.
            SendMessageTimeoutW(window, WM_NULL, 0, 0, SMTO_NORMAL, 5000, &result);
            const auto took = std::chrono::duration_cast<Milliseconds>(Clock::now() - asked);
            // Load and store need not be one step, as this thread is the sole writer; the atomic
            // serves Longest(), called from the test's thread.
            longest_ = std::max(longest_.load(), took);
            Sleep(5);
          }
        }) {}
  ~AnswerWatch() {
    // The flag must be set before the join, or the loop would not end. The join may still wait for
    // the question under way.
    stop_ = true;
    thread_.join();
  }
  AnswerWatch(const AnswerWatch&) = delete;
  AnswerWatch& operator=(const AnswerWatch&) = delete;
  // Covers the questions already answered; one still waiting counts once it returns.
  Milliseconds Longest() const { return longest_; }

 private:
  std::atomic<bool> stop_{false};
  std::atomic<Milliseconds> longest_{Milliseconds{0}};
  // Declared last, so stop_ and longest_ are initialised before the thread that uses them starts.
  std::thread thread_;
};

class WindowsTreeTest : public ::testing::Test {
 protected:
  // Builds the tree that the tests look for: top holds first and hidden, first holds second, and
  // second holds deepest. The program starts first because its monitor decides where top goes.
  void SetUp() override {
    ASSERT_TRUE(app.Start());
    MONITORINFO monitor{};
    // GetMonitorInfoW fails unless the size is filled in beforehand.
    monitor.cbSize = sizeof monitor;
    GetMonitorInfoW(MonitorFromWindow(app.Main(), MONITOR_DEFAULTTOPRIMARY), &monitor);
    const RECT work = monitor.rcWork;
    // Low on the screen, clear of the inspector and of the windows that open beside it.
    top = windows.Create({.className = "VantrelTreeTop",
                          .title = "Tree top",
                          .x = work.left + 40,
                          .y = work.bottom - 260,
                          .width = 400,
                          .height = 240});
    // Checked before top serves as a parent: with a null parent, Create would make the children
    // top-level popups.
    ASSERT_NE(top, nullptr);
    first = windows.Create({.className = "VantrelTreeChild",
                            .title = "First",
                            .x = 10,
                            .y = 10,
                            .width = 300,
                            .height = 200,
                            .parent = top});
    // Here to show that the tree lists invisible windows as well and marks them.
    hidden = windows.Create({.className = "VantrelTreeChild",
                             .title = "Hidden",
                             .x = 10,
                             .y = 10,
                             .width = 50,
                             .height = 50,
                             .parent = top,
                             .visible = false});
    second = windows.Create({.className = "VantrelTreeChild",
                             .title = "Second",
                             .x = 20,
                             .y = 20,
                             .width = 200,
                             .height = 150,
                             .parent = first});
    deepest = windows.Create({.className = "VantrelTreeLeaf",
                              .title = "Deepest",
                              .x = 20,
                              .y = 20,
                              .width = 100,
                              .height = 80,
                              .parent = second});
    ASSERT_NE(deepest, nullptr);
  }

  // The tree window once F8 in the inspector opened it and it has every window.
  HWND OpenWithF8() {
    // Keys go to the foreground window, so the inspector must be active before F8. EXPECT is used
    // because ASSERT needs a function that returns void.
    EXPECT_TRUE(app.Activate());
    PressKey(VK_F8);
    return WaitForTree();
  }

  // Returns null, with the failure recorded, if the tree window does not appear. If the test's
  // windows are missing from it, that is recorded too but the tree is still returned, so callers
  // need to check only for null.
  HWND WaitForTree() {
    const HWND tree = WaitForTopLevel(app.ProcessId(), kTreeClass);
    if (tree == nullptr) {
      ADD_FAILURE() << "no Windows tree; the foreground is a " << ClassOf(GetForegroundWindow());
      return nullptr;
    }
    // The tests press their next keys straight after this, and those go to whichever window has
    // the foreground.
    WaitUntilSteady([&] { return GetForegroundWindow() == tree; }, kSettle);
    const RemoteTree items(GetDlgItem(tree, kTreeId), app.ProcessId());
    EXPECT_TRUE(WaitUntil([&] { return FindNode(items.Items(), HandleValue(deepest)) != nullptr; }))
        << "the test's windows never showed";
    return tree;
  }

  // The line the tree shows for one of the test's windows.
  std::string Line(HWND window) const {
    // For the hidden child this gives its handle number, then "Hidden" in quotes,
    // VantrelTreeChild, this program's name in brackets and the word hidden, with two spaces
    // between the parts.
    std::string line = HandleNumber(window) + "  \"" + TextOf(window) + "\"  " + ClassOf(window) +
                       "  [" + ThisProgramsName() + "]";
    // Tests the window's own style bit; IsWindowVisible would also depend on its parents.
    if ((StyleOf(window) & WS_VISIBLE) == 0) line += "  hidden";
    return line;
  }

  // Points at window and waits for the report to show it.
  void Point(HWND window) {
    MoveCursor(Centre(WindowRectOf(window)));
    const std::string shown = std::string(inspector::kHandlePrefix) + HandleNumber(window);
    EXPECT_TRUE(WaitUntil([&] { return app.Label(0) == shown; })) << app.Label(0);
  }

  // Members are destroyed in reverse order, so the test's windows go before app does.
  VantrelProcess app;
  WindowThread windows;
  HWND top = nullptr;
  HWND first = nullptr;
  HWND hidden = nullptr;
  HWND second = nullptr;
  HWND deepest = nullptr;
};

TEST_F(WindowsTreeTest, F8OpensARealTreeBesideTheInspectorWithTheWindowsInTheirPlaces) {
  const HWND tree = OpenWithF8();
  ASSERT_NE(tree, nullptr);
  // An owned window stays above its owner and is destroyed along with it.
  EXPECT_EQ(GetWindow(tree, GW_OWNER), app.Main());
  EXPECT_NE(StyleOf(tree) & WS_THICKFRAME, 0) << "sizeable";
  // Beside the inspector where there is room, and wholly on its monitor's work area.
  MONITORINFO monitor{};
  monitor.cbSize = sizeof monitor;
  GetMonitorInfoW(MonitorFromWindow(app.Main(), MONITOR_DEFAULTTOPRIMARY), &monitor);
  const RECT work = monitor.rcWork;
  const RECT placed = WindowRectOf(tree);
  const RECT inspector = WindowRectOf(app.Main());
  EXPECT_TRUE(placed.left >= work.left && placed.top >= work.top && placed.right <= work.right &&
              placed.bottom <= work.bottom);
  // With the work area ending at 1920, the inspector at 600 and a tree 700 wide, 1320 px are free
  // and the tree must start at 600. Were the inspector's edge at 1400, only 520 would be free, and
  // lying within the work area is enough.
  if (work.right - inspector.right >= placed.right - placed.left) {
    EXPECT_EQ(placed.left, inspector.right);
  }
  const HWND control = GetDlgItem(tree, kTreeId);
  EXPECT_EQ(ClassOf(control), "SysTreeView32");

  const RemoteTree items(control, app.ProcessId());
  ASSERT_TRUE(items.Usable());
  const std::vector<Node> roots = items.Items();
  const Node* topNode = FindNode(roots, HandleValue(top));
  ASSERT_NE(topNode, nullptr);
  // FindNode would accept the window at any depth; finding the node's own address among the roots
  // proves that it is at the top level.
  EXPECT_TRUE(std::any_of(roots.begin(), roots.end(), [&](const Node& n) { return &n == topNode; }))
      << "a top-level item";
  // Case aside: the system may spell the path of the image otherwise.
  EXPECT_EQ(Lower(topNode->text), Lower(Line(top)));
  // Each level in the z-order GetWindow gives, the hidden child with them.
  const std::vector<HWND> children = ChildrenInZOrder(top);
  // Must stop the test on a mismatch, since the loop below indexes the nodes by the number of
  // children.
  ASSERT_EQ(topNode->children.size(), children.size());
  for (std::size_t i = 0; i < children.size(); ++i) {
    EXPECT_EQ(Lower(topNode->children[i].text), Lower(Line(children[i])));
  }
  const Node* firstNode = FindNode(topNode->children, HandleValue(first));
  ASSERT_NE(firstNode, nullptr);
  ASSERT_EQ(firstNode->children.size(), 1u);
  EXPECT_EQ(firstNode->children[0].key, HandleValue(second));
  ASSERT_EQ(firstNode->children[0].children.size(), 1u);
  EXPECT_EQ(Lower(firstNode->children[0].children[0].text), Lower(Line(deepest)));
  EXPECT_NE(FindNode(topNode->children, HandleValue(hidden))->text.find("  hidden"),
            std::string::npos);
  // The program's own inspector window, under its process's name.
  const Node* inspectorNode = FindNode(roots, HandleValue(app.Main()));
  ASSERT_NE(inspectorNode, nullptr);
  EXPECT_NE(inspectorNode->text.find("  [vantrel.exe]"), std::string::npos) << inspectorNode->text;
}

TEST_F(WindowsTreeTest, TheFilterByProcessNameLeavesThisProgramsWindowsAndEscapeClearsIt) {
  const HWND tree = OpenWithF8();
  ASSERT_NE(tree, nullptr);
  // The filter has the focus as soon as the tree opens, so the keys below reach it without a
  // click.
  ASSERT_EQ(app.Focus(), GetDlgItem(tree, kFilterId));
  const RemoteTree items(GetDlgItem(tree, kTreeId), app.ProcessId());
  const std::size_t all = items.Count();
  // "E2E", of this program's name and no other's, key by key; the name is in lower case.
  PressKey('E', {VK_SHIFT});
  PressKey('2');
  PressKey('E', {VK_SHIFT});
  ASSERT_TRUE(WaitUntil([&] { return ChildText(tree, kFilterId) == "E2E"; }))
      << ChildText(tree, kFilterId);
  // Kept outside the lambda, so the checks below look at the very reading that met the condition.
  std::vector<Node> roots;
  ASSERT_TRUE(WaitUntil([&] {
    roots = items.Items();
    // An empty tree must not pass: the loop over the roots would then have nothing to check.
    return !roots.empty() && items.Count() < all;
  }));
  for (const Node& root : roots) {
    EXPECT_NE(Lower(root.text).find(Lower(ThisProgramsName())), std::string::npos) << root.text;
  }
  EXPECT_NE(FindNode(roots, HandleValue(deepest)), nullptr);
  // The inspector runs under another process name, so its window has to be gone from the filtered
  // tree.
  EXPECT_EQ(FindNode(roots, HandleValue(app.Main())), nullptr);

  PressKey(VK_ESCAPE);
  EXPECT_TRUE(
      WaitUntil([&] { return ChildText(tree, kFilterId).empty() && items.Count() == all; }));
  EXPECT_NE(IsWindow(tree), FALSE) << "the first Escape only clears the filter";
}

TEST_F(WindowsTreeTest, CtrlLSelectsTheWindowUnderTheCursorAndEnterOpensItsProperties) {
  ASSERT_TRUE(app.Activate());
  // Done before F8, so that the report is already about deepest when Ctrl+L asks for the window
  // under the cursor.
  Point(deepest);
  PressKey(VK_F8);
  const HWND tree = WaitForTree();
  ASSERT_NE(tree, nullptr);
  const RemoteTree items(GetDlgItem(tree, kTreeId), app.ProcessId());
  PressKey('L', {VK_CONTROL});
  std::optional<Node> selected;
  ASSERT_TRUE(WaitUntil([&] {
    selected = items.Selected();
    return selected && selected->key == HandleValue(deepest);
  })) << (selected ? selected->text : "nothing selected");

  PressKey(VK_RETURN);
  const HWND properties = WaitForTopLevel(app.ProcessId(), kPropertiesClass);
  ASSERT_NE(properties, nullptr);
  // Owned by the inspector and not by the tree, so the tree's destruction does not take it along.
  EXPECT_EQ(GetWindow(properties, GW_OWNER), app.Main());
  std::string text;
  EXPECT_TRUE(WaitUntil([&] {
    text = ChildText(properties, 4001);
    // rfind from position 0 tests for a prefix. The " (" closes the number, so handle 123 does not
    // match a text about 1234.
    return text.rfind("Window Handle: " + HandleNumber(deepest) + " (", 0) == 0;
  })) << text;
}

TEST_F(WindowsTreeTest, TheWindowMenuOpensTheTreeAndTheProperties) {
  ASSERT_TRUE(app.Activate());
  // Alt+Space, then the last entry: Windows...
  PressKey(VK_SPACE, {VK_MENU});
  // Until the menu is up, Up and Enter would go to the inspector itself.
  ASSERT_TRUE(WaitUntil([&] { return !PopupMenus(app.ProcessId()).empty(); }))
      << app.DescribeInput();
  // In a menu just opened, Up goes round to the last entry.
  PressKey(VK_UP);
  PressKey(VK_RETURN);
  const HWND tree = WaitForTopLevel(app.ProcessId(), kTreeClass);
  ASSERT_NE(tree, nullptr) << app.DescribeInput();
  // Nothing was typed into the filter, so this Escape closes the tree, where with a filter text it
  // would clear that first.
  PressKey(VK_ESCAPE);
  ASSERT_TRUE(WaitUntil([&] { return IsWindow(tree) == FALSE; }));

  // A right-click on the title bar, then the entry above it: Properties...
  ASSERT_TRUE(app.Activate());
  const RECT outer = WindowRectOf(app.Main());
  const RECT client = ClientRectOnScreen(app.Main());
  // Halfway between the window's top and that of its client area lies the title bar: with 100 and
  // 130, y is 115.
  Click(POINT{(outer.left + outer.right) / 3, (outer.top + client.top) / 2}, Button::Right);
  ASSERT_TRUE(WaitUntil([&] { return !PopupMenus(app.ProcessId()).empty(); }))
      << app.DescribeInput();
  // The first Up lands on the last entry, the second on the one above it.
  PressKey(VK_UP);
  PressKey(VK_UP);
  PressKey(VK_RETURN);
  EXPECT_NE(WaitForTopLevel(app.ProcessId(), kPropertiesClass), nullptr) << app.DescribeInput();
}

TEST_F(WindowsTreeTest, OverAHungWindowsProcessTheTreeBuildsPromptly) {
  support::ChildProcess peer;
  const HWND hung = StartHungPeer(peer);
  ASSERT_NE(hung, nullptr);

  ASSERT_TRUE(app.Activate());
  // Taken before the key press, so the time also covers opening the window, the polling and the
  // reading of the items from here.
  const auto pressed = Clock::now();
  PressKey(VK_F8);
  const HWND tree = WaitForTopLevel(app.ProcessId(), kTreeClass);
  ASSERT_NE(tree, nullptr);
  const RemoteTree items(GetDlgItem(tree, kTreeId), app.ProcessId());
  // Points into roots, and every try sets both anew; roots must therefore outlive the wait for
  // found to be used after it.
  const Node* found = nullptr;
  std::vector<Node> roots;
  ASSERT_TRUE(WaitUntil([&] {
    roots = items.Items();
    found = FindNode(roots, HandleValue(hung));
    return found != nullptr;
  }));
  const auto took = std::chrono::duration_cast<Milliseconds>(Clock::now() - pressed);
  std::printf("with a hung window the tree held it %lld ms after F8\n",
              static_cast<long long>(took.count()));
  EXPECT_LT(took, kBuildBound);
  EXPECT_NE(found->text.find("[" + FromWide(peer_windows::kProgram) + "]"), std::string::npos)
      << found->text;
}

TEST_F(WindowsTreeTest, FiveThousandWindowsBuildWithinTheBoundWhileTheInspectorKeepsAnswering) {
  // Fifty hidden top-level windows of 99 children each: 5,000 windows of this program.
  constexpr std::size_t kTops = 50;
  constexpr std::size_t kChildren = 99;
  std::vector<HWND> tops;
  for (std::size_t t = 0; t < kTops; ++t) {
    const HWND made = windows.Create({.className = "VantrelTreeMany",
                                      .title = "Many " + std::to_string(t),
                                      .x = 0,
                                      .y = 0,
                                      .width = 100,
                                      .height = 100,
                                      .parent = nullptr,
                                      .visible = false});
    // A null parent would turn the 99 children into top-level windows, so the test stops here
    // first.
    ASSERT_NE(made, nullptr);
    for (std::size_t c = 0; c < kChildren; ++c) {
      ASSERT_NE(windows.Create({.className = "VantrelTreeManyChild",
                                .title = "",
                                .x = 0,
                                .y = 0,
                                .width = 10,
                                .height = 10,
                                .parent = made}),
                nullptr);
    }
    tops.push_back(made);
  }
  ASSERT_TRUE(app.Activate());
  const HWND inspector = app.Main();
  std::size_t count = 0;
  Milliseconds took{};
  Milliseconds built{};
  Milliseconds longest{};
  {
    // Starts before F8 and ends with this block, so it watches the opening, the reading and the
    // filling of the tree.
    const AnswerWatch watch(inspector);
    const auto pressed = Clock::now();
    PressKey(VK_F8);
    const HWND tree = WaitForTopLevel(app.ProcessId(), kTreeClass);
    ASSERT_NE(tree, nullptr);
    const HWND control = GetDlgItem(tree, kTreeId);
    // Asks for the count alone. Walking the items with RemoteTree takes three messages each, some
    // 15,000 for 5,000 windows, all handled by the thread whose answers are being timed.
    ASSERT_TRUE(WaitUntil(
        [&] {
          DWORD_PTR items = 0;
          SendMessageTimeoutW(control, TVM_GETCOUNT, 0, 0, SMTO_ABORTIFHUNG, 2000, &items);
          count = items;
          // 50 * (99 + 1) is 5,000. At least that many, because the tree also holds the windows of
          // other programs.
          return count >= kTops * (kChildren + 1);
        },
        5s));
    took = std::chrono::duration_cast<Milliseconds>(Clock::now() - pressed);
    longest = watch.Longest();
    // The form's own measure, from the start of the reading to the tree on show.
    const std::string status = ChildText(tree, windows_tree::kLblStatusId);
    // In a status with ", read in 120 ms", the 10 characters of ", read in " are skipped and stoll
    // stops after the digits, giving 120. A change to the form's wording must be followed here.
    const std::size_t in = status.find(", read in ");
    ASSERT_NE(in, std::string::npos) << status;
    built = Milliseconds{std::stoll(status.substr(in + 10))};
  }
  std::printf(
      "%zu items %lld ms after F8, built in %lld ms; the inspector answered within %lld ms "
      "throughout\n",
      count, static_cast<long long>(took.count()), static_cast<long long>(built.count()),
      static_cast<long long>(longest.count()));
  // The bound applies to the form's own figure; took also contains the opening of the window and
  // the polling, and is just printed.
  EXPECT_LT(built, kBuildBound);
  // Two ticks: the tracking goes on.
  EXPECT_LT(longest, 2 * kTick);
}

}  // namespace
}  // namespace vantrel::e2e
