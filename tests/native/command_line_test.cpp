// The command line over simulated windows: which arguments it takes and which it refuses,
// what each command writes (text and JSON) and its exit code, also for a window that goes
// while it is read and a process that cannot be opened.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "command_line/arguments.h"
#include "command_line/run.h"
#include "common/decimal_text.h"
#include "notepad_windows.h"
#include "printers.h"
#include "properties/properties_text.h"
#include "window_system/simulated/simulated_window_system.h"

namespace vantrel::command_line {

// GoogleTest finds this by argument-dependent lookup, so it has to stand in Command's own
// namespace; elsewhere a failed comparison would print raw bytes instead. Point and handle are
// written for every kind, also where the command does not use them; the two flags appear only when
// set.
void PrintTo(const Command& c, std::ostream* os) {
  *os << "command " << static_cast<int>(c.kind) << " at " << c.point.x << "," << c.point.y
      << " hwnd " << c.window.value << (c.all ? " all" : "") << (c.json ? " json" : "");
}

}  // namespace vantrel::command_line

namespace vantrel::testing {
namespace {

using command_line::Command;
using command_line::CommandKind;
using command_line::ParseArguments;
using command_line::UsageError;

// What one run gave.
struct Outcome {
  // RunWith overwrites this. The -1 keeps an Outcome that was never filled from reading as the
  // success code 0.
  int code = -1;
  std::string out;
  std::string err;
};

// Runs the whole command line in this process, with string sinks in place of the two output
// streams. The system is the caller's own object, so a test can change windows, cursor or hooks
// beforehand and read the query count afterwards.
Outcome RunWith(window_system::WindowSystem& system, const std::vector<std::string>& arguments) {
  command_line::StringSink out;
  command_line::StringSink err;
  Outcome run;
  // The version is passed in as an argument, so the --version test can expect exactly "vantrel
  // 9.8.7" whatever number the program itself carries.
  run.code = command_line::RunArguments(arguments, system, out, err, "9.8.7");
  run.out = out.Text();
  run.err = err.Text();
  return run;
}

// Each line gets its CR LF, the last one too, and an empty list gives an empty text. Expected
// output built here therefore also checks that the final line is ended.
std::string Lines(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) text += line + "\r\n";
  return text;
}

// Each case compares the whole Command. Members a case does not name keep their defaults, so a
// flag or point set by mistake fails as much as a missing one.
TEST(ArgumentsTest, TakesEachCommandWithTheOptionsThatGoWithIt) {
  struct Case {
    std::vector<std::string> arguments;
    Command command;
  };
  // A handle may be written in several ways for the same 32 bits: 0x00010068 is 65536 + 104 =
  // 65640, and 4294967294 is 2^32 - 2, which read as signed is -2, as is 0xFFFFFFFE.
  for (const Case& c : {
           // No arguments at all are no usage error: they parse to a Command with its defaults.
           Case{{}, {}},
           Case{{"--at", "100,200"}, {.kind = CommandKind::At, .point = {100, 200}}},
           Case{{"--at=-5,-7", "--json"},
                {.kind = CommandKind::At, .point = {-5, -7}, .json = true}},
           Case{{"--at", "-2147483648,2147483647"},
                {.kind = CommandKind::At, .point = {INT32_MIN, INT32_MAX}}},
           Case{{"--json", "--cursor"}, {.kind = CommandKind::Cursor, .json = true}},
           Case{{"--hwnd", "65640"}, {.kind = CommandKind::Handle, .window = WindowHandle{65640}}},
           Case{{"--hwnd", "0x00010068"},
                {.kind = CommandKind::Handle, .window = WindowHandle{65640}}},
           Case{{"--hwnd=0XfFfF"}, {.kind = CommandKind::Handle, .window = WindowHandle{65535}}},
           // A handle's 32 bits, written signed or unsigned.
           Case{{"--hwnd", "-2"}, {.kind = CommandKind::Handle, .window = WindowHandle{-2}}},
           Case{{"--hwnd", "4294967294"},
                {.kind = CommandKind::Handle, .window = WindowHandle{-2}}},
           Case{{"--hwnd", "0xFFFFFFFE"},
                {.kind = CommandKind::Handle, .window = WindowHandle{-2}}},
           Case{{"--list"}, {.kind = CommandKind::List}},
           Case{{"--all", "--list", "--json"},
                {.kind = CommandKind::List, .all = true, .json = true}},
           Case{{"--children", "0x10068", "--json"},
                {.kind = CommandKind::Children, .window = WindowHandle{65640}, .json = true}},
           Case{{"--help"}, {.kind = CommandKind::Help}},
           Case{{"--version"}, {.kind = CommandKind::Version}},
       }) {
    const auto parsed = ParseArguments(c.arguments);
    SCOPED_TRACE(::testing::PrintToString(c.arguments));
    // A fatal check, because std::get<Command> below throws when the other alternative is held.
    // The message after << is evaluated only when the check fails, so std::get<UsageError> is not
    // reached while a Command is held.
    ASSERT_TRUE(std::holds_alternative<Command>(parsed)) << std::get<UsageError>(parsed).message;
    EXPECT_EQ(std::get<Command>(parsed), c.command);
  }
}

// Messages are compared in full, so a change of wording has to be made here as well. The cases
// also fix what counts as a value: after --hwnd, the word --json is not taken as one and the value
// is reported missing, while -2 is accepted by the test above.
TEST(ArgumentsTest, RefusesWhatItCannotTakeAndSaysWhichArgumentAndWhatIsExpected) {
  struct Case {
    std::vector<std::string> arguments;
    std::string message;
  };
  // The same two phrases end both the "needs a value" and the "is not" messages, so they are
  // written once here. The bad usage test further down spells the handle phrase out again.
  const std::string handle = "a window handle (decimal, or 0x and up to eight hexadecimal digits)";
  const std::string point = "a screen point X,Y (two whole numbers, as 100,200)";
  // The refused numbers sit just past the limits: 4294967296 is 2^32, -2147483649 is one below the
  // smallest 32-bit value, and 0x100000000 has nine digits. A coordinate is held to the signed
  // range, so 2147483648 is refused in a point although a handle may go up to 4294967295.
  for (const Case& c : {
           // Unknown options, and words that are no option.
           Case{{"--frobnicate"}, "\"--frobnicate\" is not an option: --help lists them"},
           Case{{"-h"}, "\"-h\" is not an option: --help lists them"},
           Case{{"/?"}, "\"/?\" is not an option: start with a command, as --help lists"},
           Case{{"65640"}, "\"65640\" is not an option: start with a command, as --help lists"},
           Case{{"--list", "extra"},
                "\"extra\" is not an option: start with a command, as --help lists"},
           Case{{"--LIST"}, "\"--LIST\" is not an option: --help lists them"},
           // Missing values.
           Case{{"--hwnd"}, "--hwnd needs a value: " + handle},
           Case{{"--hwnd", "--json"}, "--hwnd needs a value: " + handle},
           Case{{"--at"}, "--at needs a value: " + point},
           Case{{"--children"}, "--children needs a value: " + handle},
           // Malformed numbers.
           Case{{"--hwnd", "12ab"}, "--hwnd: \"12ab\" is not " + handle},
           Case{{"--hwnd", ""}, "--hwnd: \"\" is not " + handle},
           Case{{"--hwnd", "+5"}, "--hwnd: \"+5\" is not " + handle},
           Case{{"--hwnd", " 5"}, "--hwnd: \" 5\" is not " + handle},
           Case{{"--hwnd", "4294967296"}, "--hwnd: \"4294967296\" is not " + handle},
           Case{{"--hwnd", "-2147483649"}, "--hwnd: \"-2147483649\" is not " + handle},
           Case{{"--hwnd", "0x"}, "--hwnd: \"0x\" is not " + handle},
           Case{{"--hwnd", "0x100000000"}, "--hwnd: \"0x100000000\" is not " + handle},
           Case{{"--hwnd", "0x-1"}, "--hwnd: \"0x-1\" is not " + handle},
           Case{{"--hwnd", "0x1G"}, "--hwnd: \"0x1G\" is not " + handle},
           Case{{"--hwnd", "1.5"}, "--hwnd: \"1.5\" is not " + handle},
           Case{{"--children", "&H10"}, "--children: \"&H10\" is not " + handle},
           Case{{"--at", "100"}, "--at: \"100\" is not " + point},
           Case{{"--at", "100,"}, "--at: \"100,\" is not " + point},
           Case{{"--at", "1,2,3"}, "--at: \"1,2,3\" is not " + point},
           Case{{"--at", "1, 2"}, "--at: \"1, 2\" is not " + point},
           Case{{"--at", "x,2"}, "--at: \"x,2\" is not " + point},
           Case{{"--at", "2147483648,0"}, "--at: \"2147483648,0\" is not " + point},
           // Values where none goes.
           Case{{"--list=all"}, "--list takes no value, but was given \"all\""},
           Case{{"--json=1", "--list"}, "--json takes no value, but was given \"1\""},
           // A second command, or an option twice.
           Case{{"--list", "--cursor"}, "--cursor is a second command, after --list: give one"},
           Case{{"--hwnd", "1", "--hwnd", "2"},
                "--hwnd is a second command, after --hwnd: give one"},
           Case{{"--help", "--version"}, "--version is a second command, after --help: give one"},
           Case{{"--list", "--json", "--json"}, "--json is given twice"},
           Case{{"--all", "--list", "--all"}, "--all is given twice"},
           // Options without their command, or with one they do not fit.
           Case{{"--json"}, "--json needs a command: --at, --cursor, --hwnd, --list or --children"},
           Case{{"--all"}, "--all needs a command: --at, --cursor, --hwnd, --list or --children"},
           Case{{"--all", "--children", "5"}, "--all goes only with --list, not with --children"},
           Case{{"--cursor", "--all"}, "--all goes only with --list, not with --cursor"},
           Case{{"--help", "--json"}, "--json does not go with --help"},
       }) {
    const auto parsed = ParseArguments(c.arguments);
    SCOPED_TRACE(::testing::PrintToString(c.arguments));
    // Fatal, since std::get<UsageError> on a parsed Command would throw. It ends the whole test,
    // so the cases after the first one wrongly accepted are not run.
    ASSERT_TRUE(std::holds_alternative<UsageError>(parsed));
    EXPECT_EQ(std::get<UsageError>(parsed).message, c.message);
  }
}

// Deriving from Notepad lets the tests name its windows directly. GoogleTest builds a new fixture
// for each test, so a title changed or a window added in one test does not reach the next.
class CommandLineTest : public ::testing::Test, public Notepad {};

TEST_F(CommandLineTest, BadUsageWritesOneLineOnStandardErrorAndExitsWithTwo) {
  const Outcome run = RunWith(windows, {"--hwnd", "notepad"});
  EXPECT_EQ(run.code, command_line::kExitUsage);
  EXPECT_EQ(run.out, "");
  // A usage error's message is wrapped twice: "vantrel: " goes before it and the hint at --help
  // after it. The errors for a window that is not there, checked further down, carry the prefix
  // but no hint.
  EXPECT_EQ(run.err,
            "vantrel: --hwnd: \"notepad\" is not a window handle (decimal, or 0x and up to eight "
            "hexadecimal digits) (vantrel --help lists the commands)\r\n");
  // Nothing was asked of the window system.
  EXPECT_EQ(windows.QueryCount(), 0u);
}

TEST_F(CommandLineTest, HelpAndVersionGoToStandardOutput) {
  const Outcome help = RunWith(windows, {"--help"});
  EXPECT_EQ(help.code, 0);
  EXPECT_EQ(help.out, command_line::HelpText());
  // Comparing with HelpText() alone would still pass if an option were left out of that text, as
  // both sides would lack it. This list has to grow with each new option.
  for (const char* option : {"--at X,Y", "--cursor", "--hwnd N", "--list", "--all", "--children N",
                             "--json", "--help", "--version", "Exit codes"}) {
    EXPECT_NE(help.out.find(option), std::string::npos) << option;
  }
  EXPECT_EQ(help.err, "");
  const Outcome version = RunWith(windows, {"--version"});
  EXPECT_EQ(version.code, 0);
  EXPECT_EQ(version.out, "vantrel 9.8.7\r\n");
}

// The one-window commands print the Properties lines, each ending in CR LF.
TEST_F(CommandLineTest, OneWindowIsPrintedAsThePropertiesWindowShowsIt) {
  // The window and point a command is expected to settle on. The point stays empty for --hwnd,
  // which names a window without any position.
  struct Case {
    std::vector<std::string> arguments;
    WindowHandle window;
    std::optional<Point> point;
  };
  // Read by the --cursor case alone; the other cases carry their window or point in the arguments.
  windows.SetCursor({300, 40});
  for (const Case& c : {Case{{"--hwnd", "65640"}, main, std::nullopt},
                        Case{{"--hwnd", "0x00010068"}, main, std::nullopt},
                        Case{{"--hwnd", std::to_string(nested2.value)}, nested2, std::nullopt},
                        // The edit is the child on top at the point.
                        Case{{"--at", "100,100"}, edit, Point{100, 100}},
                        // Above the children, on the frame.
                        Case{{"--cursor"}, main, Point{300, 40}}}) {
    SCOPED_TRACE(::testing::PrintToString(c.arguments));
    const Outcome run = RunWith(windows, c.arguments);
    EXPECT_EQ(run.code, 0);
    EXPECT_EQ(run.err, "");
    // The expected lines come from the same function over the same windows, so this checks which
    // window and point were chosen and how lines end, not how the rows are worded. The check below
    // pins the first row on its own.
    EXPECT_EQ(run.out, Lines(properties::PropertiesLines(windows, c.window, c.point)));
    EXPECT_TRUE(run.out.starts_with("Window Handle: " + std::to_string(c.window.value) + " ("));
  }
}

// Every member, in the order of the rows, typed: numbers as numbers, the handle also in its
// 0x form, text whole, what does not apply to a top-level window as null.
TEST_F(CommandLineTest, OneWindowAsJsonCarriesEveryPropertyTyped) {
  const Outcome run = RunWith(windows, {"--hwnd", "65640", "--json"});
  EXPECT_EQ(run.code, 0);
  EXPECT_EQ(run.err, "");
  // The output is compared as one string, so a member added, renamed or moved fails here. The
  // numbers can be checked by hand: the client width is 642 - 18 = 624 and its height 492 - 51 =
  // 441, and 349110272 is 0x14CF0000 in decimal.
  EXPECT_EQ(
      run.out,
      R"({"schema":1,"window":{"handle":65640,"handle_hex":"0x00010068",)"
      R"("text":"Untitled - Notepad","class":"Notepad","class_nn":null,"control_id":null,)"
      R"("process":"notepad.exe","process_error":null,)"
      R"("process_path":"C:\\Windows\\System32\\notepad.exe","process_id":4242,"thread_id":5678,)"
      R"("app_process":null,"ahk_win_title":"ahk_class Notepad ahk_exe notepad.exe",)"
      R"("ahk_control":null,"autoit_window":"[CLASS:Notepad]","autoit_control":null,)"
      R"("style":349110272,"style_hex":"0x14CF0000",)"
      R"("style_names":["WS_OVERLAPPEDWINDOW","WS_VISIBLE","WS_CLIPSIBLINGS"],)"
      R"("ex_style":256,"ex_style_hex":"0x00000100","ex_style_names":["WS_EX_WINDOWEDGE"],)"
      R"("window_rect":{"left":10,"top":20,"right":650,"bottom":500,"width":640,"height":480},)"
      R"("client_rect":{"left":18,"top":51,"right":642,"bottom":492,"width":624,"height":441},)"
      R"("parent":null,"owner":null,)"
      R"("state":{"visible":true,"enabled":true,"minimised":false,"maximised":false,)"
      R"("topmost":false,"unicode":true,"cloaked":false},)"
      R"("dpi":120,"dpi_awareness":"per-monitor aware v2",)"
      R"("mouse_position":null,"pixel_color":null,"pixel_colorref":null}})"
      "\r\n");
}

TEST_F(CommandLineTest, AControlAsJsonHasItsPlaceIdAndParent) {
  // A tab, quotes and a character of three UTF-8 bytes. The tab and the quotes must come out
  // escaped, while the three bytes pass through as they are.
  State(nested1).text = "tab\there \"quoted\" \xE8\xA8\x98";
  const Outcome run = RunWith(windows, {"--json", "--hwnd", std::to_string(nested1.value)});
  EXPECT_EQ(run.code, 0);
  // Pieces of the output, several of them spanning neighbouring members, so their order is checked
  // too. The control is "Edit3" because the descendants are counted in enumeration order: edit,
  // then nested2, then nested1. The ahk_win_title and autoit_window members name the top-level
  // window, not the control.
  for (const std::string& member : std::vector<std::string>{
           "\"text\":\"tab\\there \\\"quoted\\\" \xE8\xA8\x98\"",
           R"("class_nn":"Edit3","control_id":21,)",
           R"("ahk_win_title":"ahk_class Notepad ahk_exe notepad.exe","ahk_control":"Edit3",)",
           R"("autoit_window":"[CLASS:Notepad]","autoit_control":"[CLASS:Edit; INSTANCE:3]",)",
           R"("style_names":["WS_CHILD","WS_VISIBLE","WS_TABSTOP"],)",
           R"("ex_style":0,"ex_style_hex":"0x00000000","ex_style_names":[],)",
           R"("parent":{"handle":)" + std::to_string(toolbar.value) + R"(,"handle_hex":")" +
               Hex8(static_cast<std::uint32_t>(toolbar.value)) + R"(","class":"ToolbarWindow32"},)",
           std::string(R"("dpi":96,"dpi_awareness":"unaware",)")}) {
    EXPECT_NE(run.out.find(member), std::string::npos) << member << "\nin " << run.out;
  }
}

// The text lines keep to one line; JSON has the text whole.
TEST_F(CommandLineTest, WhatTheSystemCannotSayIsNullAndTheReasonIsGiven) {
  // Each of these four settings takes away one thing the system could tell. The process id is
  // still known and printed as 4; only the name and path are lost with the access.
  State(main).threadProcess.processId = kLockedProcess;
  State(main).cloaked.reset();
  State(main).dpi = 0;
  State(main).awareness = DpiAwareness::Unknown;
  const Outcome json = RunWith(windows, {"--hwnd", "65640", "--json"});
  EXPECT_EQ(json.code, 0);
  for (const std::string_view member :
       {R"("process":null,"process_error":"access denied","process_path":null,"process_id":4,)",
        R"("cloaked":null})", R"("dpi":null,"dpi_awareness":null,)"}) {
    EXPECT_NE(json.out.find(member), std::string::npos) << member << "\nin " << json.out;
  }
  // The text form has no null, so the reason stands in place of both the name and the path, where
  // JSON gives it once as process_error.
  const Outcome text = RunWith(windows, {"--hwnd", "65640"});
  EXPECT_EQ(text.code, 0);
  EXPECT_NE(text.out.find("\r\nProcess: access denied\r\nProcess Path: access denied\r\n"),
            std::string::npos);
}

// A Store app's frame names the app's process, as its own object.
TEST_F(CommandLineTest, AStoreAppFrameHasItsAppProcessAsAnObject) {
  // Process 701 is the one the inner window below belongs to. The frame is given no such id, so
  // finding 701 in the output shows that the app's process was taken from the child.
  windows.SetProcess(701, {"C:\\Apps\\Calculator.exe"});
  const WindowHandle frame =
      windows.Create({.className = "ApplicationFrameWindow", .style = 0x14CF0000});
  windows.Create({.className = "Windows.UI.Core.CoreWindow",
                  .parent = frame,
                  .style = 0x56000000,
                  .threadProcess = {900, 701}});
  const Outcome run = RunWith(windows, {"--json", "--hwnd", std::to_string(frame.value)});
  EXPECT_NE(run.out.find(R"("app_process":{"name":"Calculator.exe","error":null,"id":701},)"),
            std::string::npos)
      << run.out;
}

// A guard for new rows: one added without its JSON side fails here by name. The check is not
// fatal, so all such rows are reported in one run.
TEST_F(CommandLineTest, EveryPropertyRowHasItsJsonSide) {
  for (const properties::PropertyRow& row : properties::PropertyRows()) {
    EXPECT_NE(row.json, nullptr) << row.name;
  }
}

// Visible top-level windows from the top of the z-order down; with --all the hidden ones
// too. Untitled windows are listed as any other.
TEST_F(CommandLineTest, TheListHasOneLinePerTopLevelWindow) {
  // Created last, it stands at the top of the z-order, which is why its line comes first under
  // --all. Its locked process shows that a name which cannot be read is replaced by the reason,
  // with the id kept.
  const WindowHandle hidden = windows.Create({.text = "hidden one",
                                              .className = "Hidden",
                                              .visible = false,
                                              .threadProcess = {1, kLockedProcess}});
  // The columns are handle, process, process id, class and title, parted by tabs. The second
  // window has no known process, hence the reason and the id 0, and its empty title leaves the
  // line ending in a tab.
  const std::string visible =
      "65640\tnotepad.exe\t4242\tNotepad\tUntitled - Notepad\r\n"
      "131072\tno such process\t0\tEdit\t\r\n";
  const Outcome list = RunWith(windows, {"--list"});
  EXPECT_EQ(list.code, 0);
  EXPECT_EQ(list.out, visible);
  const Outcome all = RunWith(windows, {"--list", "--all"});
  EXPECT_EQ(all.out,
            std::to_string(hidden.value) + "\taccess denied\t4\tHidden\thidden one\r\n" + visible);
  // A title over lines stays on its line, its tabs blanks.
  State(main).text = "a\tb\r\nc";
  EXPECT_TRUE(RunWith(windows, {"--list"})
                  .out.starts_with("65640\tnotepad.exe\t4242\tNotepad\ta b c\r\n131072\t"));
}

TEST_F(CommandLineTest, TheListAsJsonHasEachWindowsObjectOnALineOfItsOwn) {
  // Present only to be left out: without --all the hidden window must be missing from the JSON
  // list as well.
  windows.Create({.className = "Hidden", .visible = false});
  const auto object = [&](WindowHandle window) {
    return properties::PropertiesJson(windows, window).value();
  };
  // Commas end the lines and the brackets stand apart from the objects, so each window's object
  // can be picked out as a line. An empty list, below, closes its bracket at once with no break
  // inside.
  const std::string expected = R"({"schema":1,"windows":[)"
                               "\r\n" +
                               object(main) + ",\r\n" + object(other) + "\r\n]}\r\n";
  const Outcome run = RunWith(windows, {"--list", "--json"});
  EXPECT_EQ(run.code, 0);
  EXPECT_EQ(run.out, expected);

  // No windows at all: an empty array.
  SimulatedWindowSystem none;
  EXPECT_EQ(RunWith(none, {"--list", "--json"}).out, R"({"schema":1,"windows":[]})"
                                                     "\r\n");
  // An empty list in text form is no output at all, not even a blank line.
  EXPECT_EQ(RunWith(none, {"--list"}).out, "");
}

TEST_F(CommandLineTest, ChildrenAreListedInEnumChildWindowsOrder) {
  // The children here share Notepad's process and have no text, so their lines differ only in
  // handle and class and end in a tab.
  const auto line = [](WindowHandle window, const char* className) {
    return std::to_string(window.value) + "\tnotepad.exe\t4242\t" + className + "\t\r\n";
  };
  const Outcome run = RunWith(windows, {"--children", "0x10068"});
  EXPECT_EQ(run.code, 0);
  // Descendants at every depth are listed, each parent directly followed by its own: nested2 and
  // nested1 come after the toolbar and before the status bar, their parent's next sibling.
  EXPECT_EQ(run.out, line(edit, "Edit") + line(toolbar, "ToolbarWindow32") + line(nested2, "Edit") +
                         line(nested1, "Edit") + line(status, "msctls_statusbar32"));
  const Outcome json = RunWith(windows, {"--children", std::to_string(toolbar.value), "--json"});
  EXPECT_EQ(json.out, R"({"schema":1,"windows":[)"
                      "\r\n" +
                          properties::PropertiesJson(windows, nested2).value() + ",\r\n" +
                          properties::PropertiesJson(windows, nested1).value() + "\r\n]}\r\n");
  // A window without children: none.
  EXPECT_EQ(RunWith(windows, {"--children", std::to_string(edit.value)}).out, "");
}

// Exit code 1 and one line on standard error, nothing on standard output.
TEST_F(CommandLineTest, AWindowThatDoesNotExistExitsWithOneAndSaysSo) {
  // A place with no window under it, so --cursor finds its position but nothing there.
  windows.SetCursor({5000, 5000});
  struct Case {
    std::vector<std::string> arguments;
    std::string message;
  };
  for (const Case& c : {
           // The handle is reported in both forms whichever one was typed: 0x3039 is 12345. Zero
           // is a well-formed handle, so it gets past the parser and fails as a missing window,
           // not as bad usage.
           Case{{"--hwnd", "12345"}, "no window has the handle 12345 (0x00003039)"},
           Case{{"--hwnd", "0", "--json"}, "no window has the handle 0 (0x00000000)"},
           Case{{"--children", "0x3039"}, "no window has the handle 12345 (0x00003039)"},
           Case{{"--at", "-100,5"}, "no window at -100,5"},
           Case{{"--cursor", "--json"}, "no window under the mouse, at 5000,5000"},
       }) {
    SCOPED_TRACE(::testing::PrintToString(c.arguments));
    const Outcome run = RunWith(windows, c.arguments);
    EXPECT_EQ(run.code, command_line::kExitNoWindow);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err, "vantrel: " + c.message + "\r\n");
  }
  // An unreadable cursor gives the same exit code as an empty place, so only the message tells the
  // two apart.
  windows.SetCursorAvailable(false);
  const Outcome locked = RunWith(windows, {"--cursor"});
  EXPECT_EQ(locked.code, command_line::kExitNoWindow);
  EXPECT_EQ(locked.err, "vantrel: the mouse's position cannot be read\r\n");
}

// Gone after any one of the queries, a window gives exit code 1 and no output (as text or
// JSON); in a list it is left out and the others stay.
TEST_F(CommandLineTest, AWindowThatGoesWhileItIsReadIsNotPrinted) {
  for (const bool json : {false, true}) {
    SCOPED_TRACE(json ? "json" : "text");
    std::vector<std::string> arguments{"--hwnd", "65640"};
    if (json) arguments.emplace_back("--json");
    // A first run on untouched windows counts the queries one reading takes. That count sets how
    // many moments of disappearance are tried below, so the loop follows when the reading gains or
    // loses a query.
    Notepad counted;
    RunWith(counted.windows, arguments);
    const std::size_t queries = counted.windows.QueryCount();
    // With a count near zero the loop below would hardly run and the test would pass without
    // having tried anything.
    ASSERT_GT(queries, 20u);
    // The loop stops one short of the count: a window destroyed after the last query can no longer
    // be noticed. With 21 queries, the window goes after query 1, 2 and so on up to 20.
    for (std::size_t goneAfter = 1; goneAfter < queries; ++goneAfter) {
      // New windows for each round, since the previous round destroyed its main window. The handle
      // 65640 is the same in each Notepad, so the arguments stay valid.
      Notepad fresh;
      std::size_t calls = 0;
      fresh.windows.afterCall = [&](const SimulatedWindowSystem::CallRecord&) {
        // Equality, not "at least", so the window is destroyed once, right after the chosen query
        // has had its answer.
        if (++calls == goneAfter) fresh.windows.Destroy(fresh.main);
      };
      const Outcome run = RunWith(fresh.windows, arguments);
      // Fatal, so a fault shows the first query at which it appears and does not repeat for the
      // rest. The message is the one for a handle that never existed, and the empty output shows
      // that no rows were written before the reading was complete.
      ASSERT_EQ(run.code, command_line::kExitNoWindow) << "gone after query " << goneAfter;
      EXPECT_EQ(run.out, "");
      EXPECT_EQ(run.err, "vantrel: no window has the handle 65640 (0x00010068)\r\n");
    }
  }
  for (const bool json : {false, true}) {
    SCOPED_TRACE(json ? "json" : "text");
    Notepad fresh;
    // Gone once the list has been taken, and its class asked (text) or its snapshot begun.
    fresh.windows.afterCall = [&](const SimulatedWindowSystem::CallRecord& call) {
      // The query for the main window's class name is the moment chosen, because by then the
      // window is already in the list taken. Destroyed earlier, it would not be listed and the
      // case would not be tried.
      if (call.window == fresh.main &&
          (call.call == SimulatedWindowSystem::Call::GetClassNameWhole)) {
        fresh.windows.Destroy(fresh.main);
      }
    };
    std::vector<std::string> arguments{"--list"};
    if (json) arguments.emplace_back("--json");
    const Outcome run = RunWith(fresh.windows, arguments);
    // A list stays a success when one of its windows goes, unlike a command that names a single
    // window.
    EXPECT_EQ(run.code, 0);
    // Both formats write handles in decimal, so the same two searches serve text and JSON.
    EXPECT_EQ(run.out.find("65640"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("131072"), std::string::npos) << run.out;
  }
}

}  // namespace
}  // namespace vantrel::testing
