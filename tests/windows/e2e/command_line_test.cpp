// The command line of the real executables: vantrel-cli.exe (and vantrel.exe with
// arguments) started as a script starts them, their output read through a pipe or from a
// file. One window's text equals the Properties lines of the same window, the JSON parses
// and says the same field by field, a hung program holds nothing up, and every script's
// characters come through whole.
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "command_line/arguments.h"
#include "common/decimal_text.h"
#include "common/utf.h"
#include "common/win32_handle.h"
#include "properties/properties_text.h"
#include "properties/selectors.h"
#include "tests/windows/e2e/e2e_support.h"
#include "tests/windows/e2e/json_reader.h"
#include "tests/windows/e2e/test_windows.h"
#include "tests/windows/peer_windows.h"
#include "tests/windows/support/process.h"
#include "window_system/win32/win32_window_system.h"

namespace vantrel::e2e {
namespace {

using properties::PropertiesLines;

constexpr wchar_t kCliProgram[] = L"vantrel-cli.exe";
constexpr wchar_t kGuiProgram[] = L"vantrel.exe";
constexpr wchar_t kInspectorClass[] = L"VantrelInspector";
// The other program whose window answers no message (peer_windows.h), until this process
// ends.
constexpr const wchar_t* kHungPeerProgram = peer_windows::kProgram;
constexpr const wchar_t* kHungPeerClass = peer_windows::kHungClass;
// Long enough for a first Wine start of a program; a run that takes longer has hung.
constexpr Milliseconds kRunLimit = 30s;
// CJK, right-to-left (Hebrew and Arabic) and emoji, outside the Basic Multilingual Plane too.
const std::string kWorldTitle =
    "\xE8\xA8\x98\xE4\xBA\x8B \xD7\xA9\xD7\x9C\xD7\x95\xD7\x9D "
    "\xD9\x85\xD8\xB1\xD8\xAD\xD8\xA8\xD8\xA7 "
    "\xF0\x9F\x98\x80\xF0\x9F\x91\x8D\xF0\x9F\x8F\xBD";

// Where the program's standard output goes.
enum class Into { Pipe, File };

struct Outcome {
  bool finished = false;
  bool pipesClosed = true;  // false: a pipe stayed open after the program had ended
  DWORD code = 0;
  std::string out;
  std::string err;
  Milliseconds took{};
};

UniqueHandle Inheritable(HANDLE handle) {
  SetHandleInformation(handle, HANDLE_FLAG_INHERIT, HANDLE_FLAG_INHERIT);
  return UniqueHandle(handle);
}

// A pipe whose write end the program inherits; what comes through is read on a thread of
// its own, so a long output never fills the pipe and holds the program up. The thread
// polls, so that a pipe some other process keeps open cannot hold the test up either.
class PipeReader {
 public:
  PipeReader() {
    HANDLE read = nullptr;
    HANDLE write = nullptr;
    CreatePipe(&read, &write, nullptr, 0);
    read_.reset(read);
    write_ = Inheritable(write);
    reader_ = std::thread([this] { Read(); });
  }
  ~PipeReader() {
    if (reader_.joinable()) Finish();
  }
  PipeReader(const PipeReader&) = delete;
  PipeReader& operator=(const PipeReader&) = delete;

  HANDLE WriteEnd() const { return write_.get(); }
  // Once the program has ended: this end's copy closed, everything read. Empty when the
  // pipe stayed open for the whole limit after that: another process holds it.
  std::optional<std::string> Finish() {
    write_.reset();
    deadline_ = Clock::now() + kRunLimit;
    finishing_ = true;
    reader_.join();
    if (stuck_) return std::nullopt;
    return text_;
  }

 private:
  void Read() {
    std::array<char, 65536> buffer{};
    for (;;) {
      DWORD waiting = 0;
      // Fails once every write end is closed and all is read.
      if (PeekNamedPipe(read_.get(), nullptr, 0, nullptr, &waiting, nullptr) == FALSE) return;
      if (waiting == 0) {
        if (finishing_ && Clock::now() > deadline_.load()) {
          stuck_ = true;
          return;
        }
        PumpBriefly();
        continue;
      }
      DWORD got = 0;
      const DWORD want = std::min<DWORD>(waiting, static_cast<DWORD>(buffer.size()));
      if (ReadFile(read_.get(), buffer.data(), want, &got, nullptr) == FALSE) return;
      text_.append(buffer.data(), got);
    }
  }

  UniqueHandle read_;
  UniqueHandle write_;
  std::thread reader_;
  std::string text_;
  std::atomic<bool> finishing_{false};
  std::atomic<Clock::time_point> deadline_{};
  bool stuck_ = false;
};

// A file in the temporary folder that the program inherits as its output, removed after.
class OutputFile {
 public:
  OutputFile() {
    std::array<wchar_t, MAX_PATH + 1> folder{};
    GetTempPathW(static_cast<DWORD>(folder.size()), folder.data());
    path_ = std::filesystem::path(folder.data()) /
            (L"vantrel-cli-" + std::to_wstring(GetCurrentProcessId()) + L".out");
    handle_ = Inheritable(CreateFileW(path_.c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr,
                                      CREATE_ALWAYS, FILE_ATTRIBUTE_TEMPORARY, nullptr));
  }
  ~OutputFile() {
    handle_.reset();
    std::error_code ignored;
    std::filesystem::remove(path_, ignored);
  }
  OutputFile(const OutputFile&) = delete;
  OutputFile& operator=(const OutputFile&) = delete;

  HANDLE Handle() const { return handle_.get(); }
  std::string Finish() {
    handle_.reset();
    std::ifstream in(path_, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }

 private:
  std::filesystem::path path_;
  UniqueHandle handle_;
};

std::wstring Quoted(const std::wstring& argument) {
  if (!argument.empty() && argument.find_first_of(L" \t\"") == std::wstring::npos) {
    return argument;
  }
  return L"\"" + argument + L"\"";
}

// Runs the program beside this test with the arguments, as a script does: standard output
// into a pipe or a file, standard error into a pipe, no console; waits for its end.
Outcome RunProgram(const wchar_t* program, const std::vector<std::string>& arguments,
                   Into into = Into::Pipe) {
  const std::filesystem::path path = support::ProgramBeside(program);
  std::wstring commandLine = Quoted(path.wstring());
  for (const std::string& argument : arguments) commandLine += L" " + Quoted(ToWide(argument));

  std::optional<PipeReader> outPipe;
  std::optional<OutputFile> outFile;
  if (into == Into::Pipe) {
    outPipe.emplace();
  } else {
    outFile.emplace();
  }
  PipeReader errPipe;
  SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
  const UniqueHandle nothingIn(CreateFileW(L"NUL", GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                           &inherit, OPEN_EXISTING, 0, nullptr));
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESTDHANDLES;
  startup.hStdInput = nothingIn.get();
  startup.hStdOutput = outPipe ? outPipe->WriteEnd() : outFile->Handle();
  startup.hStdError = errPipe.WriteEnd();
  PROCESS_INFORMATION started{};
  Outcome outcome;
  const auto start = Clock::now();
  if (CreateProcessW(path.c_str(), commandLine.data(), nullptr, nullptr, TRUE, CREATE_NO_WINDOW,
                     nullptr, nullptr, &startup, &started) == FALSE) {
    ADD_FAILURE() << "cannot start " << path.string() << ": error " << GetLastError();
    return outcome;
  }
  const UniqueHandle process(started.hProcess);
  CloseHandle(started.hThread);
  outcome.finished =
      WaitForSingleObject(process.get(), static_cast<DWORD>(kRunLimit.count())) == WAIT_OBJECT_0;
  outcome.took = std::chrono::duration_cast<Milliseconds>(Clock::now() - start);
  if (!outcome.finished) TerminateProcess(process.get(), 99);
  WaitForSingleObject(process.get(), INFINITE);
  GetExitCodeProcess(process.get(), &outcome.code);
  const auto out = outPipe ? outPipe->Finish() : std::optional(outFile->Finish());
  const auto err = errPipe.Finish();
  outcome.pipesClosed = out.has_value() && err.has_value();
  outcome.out = out.value_or("");
  outcome.err = err.value_or("");
  return outcome;
}

Outcome RunCli(const std::vector<std::string>& arguments, Into into = Into::Pipe) {
  return RunProgram(kCliProgram, arguments, into);
}

std::string Lines(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) text += line + "\r\n";
  return text;
}

std::string Hwnd(HWND window) {
  return std::to_string(HandleValue(window));
}

std::optional<JsonNode> Parsed(const std::string& text) {
  std::string error;
  auto node = ParseJson(text, &error);
  EXPECT_TRUE(node.has_value()) << error << " in:\n" << text.substr(0, 2000);
  return node;
}

// --- the Properties lines as a reader of the JSON writes them, to hold beside the text ---

std::string Member(const JsonNode& object, std::string_view name) {
  const JsonNode* node = object.Find(name);
  if (node == nullptr) return "<no " + std::string(name) + ">";
  if (node->kind == JsonNode::Kind::String) return node->text;
  if (node->kind == JsonNode::Kind::Number) return DecimalText(node->Integer());
  return "<" + std::string(name) + " not a string or number>";
}

std::string RectLine(const JsonNode* rect) {
  if (rect == nullptr) return "<no rectangle>";
  return Member(*rect, "left") + ", " + Member(*rect, "top") + ", " + Member(*rect, "right") +
         ", " + Member(*rect, "bottom") + " (" + Member(*rect, "width") + " x " +
         Member(*rect, "height") + ")";
}

std::string RelativeLine(const JsonNode* relative) {
  if (relative == nullptr || relative->IsNull()) return "none";
  return Member(*relative, "handle") + " (" + properties::OneLine(Member(*relative, "class")) + ")";
}

std::string StyleLine(const JsonNode& window, std::string_view hex, std::string_view names,
                      std::string_view nothing) {
  std::string joined;
  if (const JsonNode* list = window.Find(names)) {
    for (const JsonNode& name : list->elements) joined += (joined.empty() ? "" : " | ") + name.text;
  }
  return Member(window, hex) + " (" + (joined.empty() ? std::string(nothing) : joined) + ")";
}

std::string OrNull(const JsonNode& window, std::string_view name, std::string_view instead) {
  const JsonNode* node = window.Find(name);
  return node == nullptr || node->IsNull() ? std::string(instead) : Member(window, name);
}

// The selector lines are the unquoted forms in each language's string arguments.
std::string AutoHotkeyLine(const JsonNode& w) {
  const JsonNode* title = w.Find("ahk_win_title");
  if (title == nullptr || title->IsNull()) {
    return "n/a (the class name starts with a blank, or has one before \"ahk_\")";
  }
  std::string winTitle = properties::AutoHotkeyString(Member(w, "ahk_win_title"));
  const JsonNode* control = w.Find("ahk_control");
  if (control == nullptr || control->IsNull()) return winTitle;
  return properties::AutoHotkeyString(Member(w, "ahk_control")) + ", " + winTitle;
}

std::string AutoItLine(const JsonNode& w) {
  std::string window = properties::AutoItString(Member(w, "autoit_window"));
  const JsonNode* control = w.Find("autoit_control");
  if (control == nullptr || control->IsNull()) return window;
  return window + ", \"\", " + properties::AutoItString(Member(w, "autoit_control"));
}

std::vector<std::string> LinesFromJson(const JsonNode& w) {
  const std::string failure = OrNull(w, "process_error", "");
  std::vector<std::string> lines{
      "Window Handle: " + Member(w, "handle") + " (" + Member(w, "handle_hex") + ")",
      "Window Text: " + properties::OneLine(Member(w, "text")),
      "Classname: " + properties::OneLine(Member(w, "class")),
      "ClassNN: " + OrNull(w, "class_nn", "n/a"),
      "Control ID: " + OrNull(w, "control_id", "n/a"),
      "Process: " + OrNull(w, "process", failure),
      "Process Path: " + OrNull(w, "process_path", failure),
      "Process ID: " + Member(w, "process_id"),
      "Thread ID: " + Member(w, "thread_id"),
      "AutoHotkey: " + AutoHotkeyLine(w),
      "AutoIt: " + AutoItLine(w),
      "Style: " + StyleLine(w, "style_hex", "style_names", "WS_OVERLAPPED"),
      "Extended Style: " + StyleLine(w, "ex_style_hex", "ex_style_names", "none"),
      "Window Rectangle: " + RectLine(w.Find("window_rect")),
      "Client Rectangle: " + RectLine(w.Find("client_rect")),
      "Parent: " + RelativeLine(w.Find("parent")),
      "Owner: " + RelativeLine(w.Find("owner")),
  };
  std::string state;
  if (const JsonNode* s = w.Find("state")) {
    const auto holds = [s](std::string_view name) {
      const JsonNode* flag = s->Find(name);
      return flag != nullptr && flag->boolean;
    };
    state = holds("visible") ? "visible" : "hidden";
    state += holds("enabled") ? ", enabled" : ", disabled";
    for (const auto& [name, word] : {std::pair{"minimised", ", minimised"},
                                     {"maximised", ", maximised"},
                                     {"topmost", ", topmost"},
                                     {"unicode", ", Unicode"},
                                     {"cloaked", ", cloaked"}}) {
      if (holds(name)) state += word;
    }
  }
  lines.push_back("State: " + state);
  const std::string dpi = OrNull(w, "dpi", "unknown");
  const std::string awareness = OrNull(w, "dpi_awareness", "awareness unknown");
  lines.push_back("DPI: " + (dpi == "unknown" && awareness == "awareness unknown"
                                 ? dpi
                                 : dpi + " (" + awareness + ")"));
  return lines;
}

// The element of a list's JSON with that handle; null when there is none.
const JsonNode* Listed(const JsonNode& list, HWND window) {
  const JsonNode* windows = list.Find("windows");
  if (windows == nullptr) return nullptr;
  for (const JsonNode& element : windows->elements) {
    if (Member(element, "handle") == Hwnd(window)) return &element;
  }
  return nullptr;
}

class CommandLineTest : public ::testing::Test {
 protected:
  window_system::win32::Win32WindowSystem windows;
};

class CommandLineNotepadTest : public CommandLineTest {
 protected:
  void SetUp() override {
    std::array<wchar_t, MAX_PATH> system{};
    GetSystemDirectoryW(system.data(), static_cast<UINT>(system.size()));
    ASSERT_TRUE(notepad.Start(std::filesystem::path(system.data()) / L"notepad.exe"));
    notepadMain = WaitForTopLevel(notepad.Id(), L"Notepad", {}, kStartTimeout);
    ASSERT_NE(notepadMain, nullptr);
    edit = FindWindowExW(notepadMain, nullptr, L"Edit", nullptr);
    ASSERT_NE(edit, nullptr);
    SetWindowPos(notepadMain, HWND_TOPMOST, 60, 80, 500, 300, SWP_NOACTIVATE);
    ASSERT_TRUE(WaitUntil([&] { return WindowRectOf(notepadMain).left == 60; }));
    // A notepad started for the first time in a prefix may change its state for a while.
    WaitUntilSteady([&] { return GetForegroundWindow() == notepadMain; }, kSettle, 3s);
  }

  support::ChildProcess notepad;
  HWND notepadMain = nullptr;
  HWND edit = nullptr;
};

TEST_F(CommandLineNotepadTest, TheOneWindowCommandsPrintThePropertiesLinesOfTheSameWindow) {
  for (const HWND window : {notepadMain, edit}) {
    const std::string expected = Lines(PropertiesLines(windows, FromHwnd(window)));
    for (const std::string& handle :
         {Hwnd(window), HexText(static_cast<std::uint32_t>(HandleValue(window)))}) {
      SCOPED_TRACE(handle);
      const Outcome run = RunCli({"--hwnd", handle});
      ASSERT_TRUE(run.finished);
      EXPECT_EQ(run.code, 0u) << run.err;
      EXPECT_EQ(run.err, "");
      EXPECT_EQ(run.out, expected);
    }
  }
  // A point on notepad's frame, above its edit, and one in the middle of the edit.
  const RECT frame = WindowRectOf(notepadMain);
  const RECT inEdit = WindowRectOf(edit);
  for (const auto& [window, point] :
       {std::pair{notepadMain, POINT{(frame.left + frame.right) / 2, frame.top + 2}},
        std::pair{edit, Centre(inEdit)}}) {
    ASSERT_EQ(WindowFromPoint(point), window) << "something else lies at the point";
    const std::string at = std::to_string(point.x) + "," + std::to_string(point.y);
    SCOPED_TRACE(at);
    const Outcome run = RunCli({"--at", at});
    ASSERT_TRUE(run.finished);
    EXPECT_EQ(run.code, 0u) << run.err;
    EXPECT_EQ(run.out, Lines(PropertiesLines(windows, FromHwnd(window), Point{point.x, point.y})));
  }
}

TEST_F(CommandLineNotepadTest, TheJsonOfAWindowSaysWhatItsLinesSayFieldByField) {
  for (const HWND window : {notepadMain, edit}) {
    const Outcome run = RunCli({"--hwnd", Hwnd(window), "--json"});
    ASSERT_TRUE(run.finished);
    EXPECT_EQ(run.code, 0u) << run.err;
    const auto json = Parsed(run.out);
    ASSERT_TRUE(json);
    EXPECT_EQ(Member(*json, "schema"), "1");
    const JsonNode* object = json->Find("window");
    ASSERT_NE(object, nullptr);
    EXPECT_EQ(LinesFromJson(*object), PropertiesLines(windows, FromHwnd(window)));
    EXPECT_EQ(Member(*object, "process"), "notepad.exe");
    EXPECT_EQ(Member(*object, "process_id"), std::to_string(notepad.Id()));
  }
}

// The test's own windows: titled, untitled and hidden, and one titled in many scripts.
class CommandLineWindowsTest : public CommandLineTest {
 protected:
  void SetUp() override {
    titled = thread.Create({.className = "VantrelCliProbe",
                            .title = "Vantrel list probe",
                            .x = 700,
                            .y = 500,
                            .width = 200,
                            .height = 100});
    untitled = thread.Create({.className = "VantrelCliProbe",
                              .title = "",
                              .x = 700,
                              .y = 620,
                              .width = 200,
                              .height = 100});
    hidden = thread.Create({.className = "VantrelCliProbe",
                            .title = "Vantrel hidden probe",
                            .x = 700,
                            .y = 740,
                            .width = 200,
                            .height = 100,
                            .visible = false});
    world = thread.Create({.className = "VantrelCliProbe",
                           .title = kWorldTitle,
                           .x = 920,
                           .y = 500,
                           .width = 200,
                           .height = 100});
    for (const HWND window : {titled, untitled, hidden, world}) ASSERT_NE(window, nullptr);
    child = thread.Create({.className = "VantrelCliProbe",
                           .title = kWorldTitle,
                           .x = 5,
                           .y = 5,
                           .width = 50,
                           .height = 30,
                           .parent = world});
    ASSERT_NE(child, nullptr);
  }

  WindowThread thread;
  HWND titled = nullptr;
  HWND untitled = nullptr;
  HWND hidden = nullptr;
  HWND world = nullptr;
  HWND child = nullptr;
};

TEST_F(CommandLineWindowsTest, TheListAsJsonHoldsTheTestsWindowsWithTheirProcessId) {
  const std::string self = std::to_string(GetCurrentProcessId());
  const Outcome visible = RunCli({"--list", "--json"});
  ASSERT_TRUE(visible.finished);
  EXPECT_EQ(visible.code, 0u) << visible.err;
  const auto list = Parsed(visible.out);
  ASSERT_TRUE(list);
  EXPECT_EQ(Member(*list, "schema"), "1");
  for (const auto& [window, title] : {std::pair{titled, std::string("Vantrel list probe")},
                                      {untitled, std::string()},
                                      {world, kWorldTitle}}) {
    const JsonNode* element = Listed(*list, window);
    ASSERT_NE(element, nullptr) << "no " << Hwnd(window) << " in\n" << visible.out;
    EXPECT_EQ(Member(*element, "process_id"), self);
    EXPECT_EQ(Member(*element, "text"), title);
    EXPECT_EQ(Member(*element, "class"), "VantrelCliProbe");
    EXPECT_EQ(LinesFromJson(*element), PropertiesLines(windows, FromHwnd(window)));
  }
  EXPECT_EQ(Listed(*list, hidden), nullptr) << "a hidden window without --all";
  EXPECT_EQ(Listed(*list, child), nullptr) << "a child window among the top-level ones";

  const Outcome all = RunCli({"--list", "--all", "--json"});
  ASSERT_TRUE(all.finished);
  const auto allList = Parsed(all.out);
  ASSERT_TRUE(allList);
  const JsonNode* element = Listed(*allList, hidden);
  ASSERT_NE(element, nullptr) << "no hidden window with --all";
  EXPECT_EQ(Member(*element, "process_id"), self);
  EXPECT_FALSE(element->Find("state")->Find("visible")->boolean);
  EXPECT_NE(Listed(*allList, titled), nullptr);

  // The text list: one line per window, the same windows.
  const Outcome text = RunCli({"--list"});
  const std::string line = Hwnd(untitled) + "\t";
  EXPECT_NE(text.out.find("\r\n" + line), std::string::npos) << text.out;
  EXPECT_NE(text.out.find("\t" + self + "\tVantrelCliProbe\tVantrel list probe\r\n"),
            std::string::npos)
      << text.out;
  EXPECT_EQ(text.out.find("Vantrel hidden probe"), std::string::npos);
}

TEST_F(CommandLineWindowsTest, OutputThroughAPipeAndIntoAFileIsTheSameAndKeepsEveryScript) {
  const std::vector<std::vector<std::string>> commands{
      {"--hwnd", Hwnd(world)},
      {"--hwnd", Hwnd(world), "--json"},
      {"--children", Hwnd(world)},
      {"--children", Hwnd(world), "--json"},
  };
  for (const auto& arguments : commands) {
    SCOPED_TRACE(::testing::PrintToString(arguments));
    const Outcome piped = RunCli(arguments, Into::Pipe);
    const Outcome filed = RunCli(arguments, Into::File);
    ASSERT_TRUE(piped.finished && filed.finished);
    EXPECT_EQ(piped.code, 0u) << piped.err;
    EXPECT_EQ(piped.out, filed.out);
    // UTF-8 bytes, the title whole.
    EXPECT_NE(piped.out.find(kWorldTitle), std::string::npos) << piped.out;
    // The inspector's own executable, given arguments, writes the same to the same handles.
    EXPECT_EQ(RunProgram(kGuiProgram, arguments, Into::Pipe).out, piped.out);
  }
  const auto json = Parsed(RunCli({"--children", Hwnd(world), "--json"}).out);
  ASSERT_TRUE(json);
  const JsonNode* element = Listed(*json, child);
  ASSERT_NE(element, nullptr);
  EXPECT_EQ(Member(*element, "text"), kWorldTitle);
  EXPECT_EQ(Member(*element, "class_nn"), "VantrelCliProbe1");
}

// A window whose title holds characters JSON must escape, and a lone surrogate, which the
// window system reads as U+FFFD.
TEST_F(CommandLineWindowsTest, ATitleJsonMustEscapeComesBackWhole) {
  const std::wstring title = L"tab\there \"quoted\" back\\slash \x0001 lone \xD800 end";
  const HWND odd = thread.Create({.className = "VantrelCliProbe",
                                  .title = "",
                                  .x = 920,
                                  .y = 620,
                                  .width = 100,
                                  .height = 50});
  ASSERT_NE(odd, nullptr);
  ASSERT_TRUE(SetWindowTextW(odd, title.c_str()));
  const Outcome run = RunCli({"--hwnd", Hwnd(odd), "--json"});
  const auto json = Parsed(run.out);
  ASSERT_TRUE(json);
  EXPECT_EQ(Member(*json->Find("window"), "text"), FromWide(title));
  EXPECT_NE(run.out.find(R"("tab\there \"quoted\" back\\slash \u0001 lone )"
                         "\xEF\xBF\xBD"
                         R"( end")"),
            std::string::npos)
      << run.out;
}

TEST_F(CommandLineWindowsTest, AMissingWindowAndBadUsageGiveTheirExitCodesAndOneLine) {
  const HWND gone =
      thread.Create({.className = "VantrelCliProbe", .title = "gone", .width = 10, .height = 10});
  ASSERT_NE(gone, nullptr);
  const std::string goneHandle = Hwnd(gone);
  PostMessageW(gone, WM_CLOSE, 0, 0);
  ASSERT_TRUE(WaitUntil([&] { return IsWindow(gone) == FALSE; }));
  for (const wchar_t* program : {kCliProgram, kGuiProgram}) {
    SCOPED_TRACE(FromWide(program));
    const Outcome missing = RunProgram(program, {"--hwnd", goneHandle});
    ASSERT_TRUE(missing.finished);
    EXPECT_EQ(missing.code, 1u);
    EXPECT_EQ(missing.out, "");
    EXPECT_EQ(missing.err, "vantrel: no window has the handle " + goneHandle + " (" +
                               Hex8(static_cast<std::uint32_t>(std::stol(goneHandle))) + ")\r\n");
    EXPECT_EQ(RunProgram(program, {"--children", goneHandle, "--json"}).code, 1u);

    for (const std::vector<std::string>& arguments : {std::vector<std::string>{"--hwnd"},
                                                      {"--hwnd", "12x"},
                                                      {"--bogus"},
                                                      {"--list", "--cursor"},
                                                      {"--at", "1;2"},
                                                      {"--json"}}) {
      SCOPED_TRACE(::testing::PrintToString(arguments));
      const Outcome refused = RunProgram(program, arguments);
      ASSERT_TRUE(refused.finished);
      EXPECT_EQ(refused.code, 2u);
      EXPECT_EQ(refused.out, "");
      const auto parsed = command_line::ParseArguments(arguments);
      ASSERT_TRUE(std::holds_alternative<command_line::UsageError>(parsed));
      EXPECT_EQ(refused.err, "vantrel: " + std::get<command_line::UsageError>(parsed).message +
                                 " (vantrel --help lists the commands)\r\n");
    }
  }
}

// The list reads every window without a message to any: a program that answers none holds
// it up no longer than one that answers all.
TEST_F(CommandLineWindowsTest, AHungWindowsProcessDoesNotSlowTheList) {
  const Outcome before = RunCli({"--list", "--all", "--json"});
  ASSERT_TRUE(before.finished);
  support::ChildProcess peer;
  const HWND hung = StartHungPeer(peer);
  ASSERT_NE(hung, nullptr);
  for (const std::vector<std::string>& arguments :
       {std::vector<std::string>{"--list", "--all", "--json"}, {"--list"}}) {
    const Outcome run = RunCli(arguments);
    ASSERT_TRUE(run.finished);
    EXPECT_EQ(run.code, 0u);
    std::printf("%s over a hung window took %lld ms (the JSON list before it: %lld ms)\n",
                arguments.size() > 1 ? "--list --all --json" : "--list",
                static_cast<long long>(run.took.count()),
                static_cast<long long>(before.took.count()));
    EXPECT_LT(run.took, before.took + 2s);
    EXPECT_NE(run.out.find(Hwnd(hung)), std::string::npos);
    EXPECT_NE(run.out.find("Hung peer hhh"), std::string::npos);
  }
}

// The hung window's program, started so that no one may open its process (its security
// grants nothing); ended when the object goes.
class LockedPeer {
 public:
  LockedPeer() {
    SECURITY_DESCRIPTOR security{};
    ACL grantsNothing{};
    InitializeSecurityDescriptor(&security, SECURITY_DESCRIPTOR_REVISION);
    InitializeAcl(&grantsNothing, sizeof grantsNothing, ACL_REVISION);
    SetSecurityDescriptorDacl(&security, TRUE, &grantsNothing, FALSE);
    SECURITY_ATTRIBUTES attributes{sizeof attributes, &security, FALSE};
    const std::filesystem::path program = support::ProgramBeside(kHungPeerProgram);
    std::wstring commandLine =
        Quoted(program.wstring()) + L" " + peer_windows::HungWindowArguments(GetCurrentProcessId());
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION created{};
    if (CreateProcessW(program.c_str(), commandLine.data(), &attributes, nullptr, FALSE, 0, nullptr,
                       nullptr, &startup, &created) != FALSE) {
      // The creator's own handle has every right, whatever the security says.
      process_.reset(created.hProcess);
      CloseHandle(created.hThread);
      id_ = created.dwProcessId;
    }
  }
  ~LockedPeer() {
    if (process_ == nullptr) return;
    TerminateProcess(process_.get(), 1);
    WaitForSingleObject(process_.get(), static_cast<DWORD>(kRunLimit.count()));
  }
  LockedPeer(const LockedPeer&) = delete;
  LockedPeer& operator=(const LockedPeer&) = delete;

  DWORD Id() const { return id_; }

 private:
  UniqueHandle process_;
  DWORD id_ = 0;
};

// A process that no one may open: its windows are listed with the reason, and their IDs
// stay.
TEST_F(CommandLineTest, AProcessThatCannotBeOpenedIsListedWithTheReason) {
  const LockedPeer peer;
  ASSERT_NE(peer.Id(), 0u) << GetLastError();
  const HWND locked = WaitForTopLevel(peer.Id(), kHungPeerClass, {}, kStartTimeout);
  ASSERT_NE(locked, nullptr);
  ASSERT_EQ(OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, peer.Id()), nullptr);

  const std::string id = std::to_string(peer.Id());
  const Outcome text = RunCli({"--list"});
  EXPECT_EQ(text.code, 0u);
  EXPECT_NE(text.out.find(Hwnd(locked) + "\taccess denied\t" + id + "\t"), std::string::npos)
      << text.out;
  const auto json = Parsed(RunCli({"--list", "--json"}).out);
  ASSERT_TRUE(json);
  const JsonNode* element = Listed(*json, locked);
  ASSERT_NE(element, nullptr);
  EXPECT_TRUE(element->Find("process")->IsNull());
  EXPECT_TRUE(element->Find("process_path")->IsNull());
  EXPECT_EQ(Member(*element, "process_error"), "access denied");
  EXPECT_EQ(Member(*element, "process_id"), id);
  EXPECT_EQ(LinesFromJson(*element), PropertiesLines(windows, FromHwnd(locked)));
}

TEST_F(CommandLineTest, FiveThousandWindowsAreListedPromptly) {
  constexpr int kCount = 5000;
  WindowThread thread;
  std::vector<HWND> many;
  for (int i = 0; i < kCount; ++i) {
    many.push_back(thread.Create({.className = "VantrelCliMany",
                                  .title = "many " + std::to_string(i),
                                  .width = 10,
                                  .height = 10,
                                  .visible = false}));
    ASSERT_NE(many.back(), nullptr) << i;
  }
  const Outcome run = RunCli({"--list", "--all", "--json"});
  ASSERT_TRUE(run.finished);
  EXPECT_EQ(run.code, 0u);
  const auto list = Parsed(run.out);
  ASSERT_TRUE(list);
  int found = 0;
  for (const JsonNode& element : list->Find("windows")->elements) {
    if (Member(element, "class") == "VantrelCliMany") ++found;
  }
  EXPECT_EQ(found, kCount);
  const Outcome text = RunCli({"--list", "--all"});
  std::printf(
      "--list --all --json over %d windows of the test took %lld ms (%zu bytes); "
      "--list --all %lld ms\n",
      kCount, static_cast<long long>(run.took.count()), run.out.size(),
      static_cast<long long>(text.took.count()));
  EXPECT_LT(run.took, 15s);
}

// A console of this test's own, for the programs it starts to write to, read back cell by
// cell; the test's output stays where it went (its standard handles are no console's).
class OwnConsole {
 public:
  OwnConsole() {
    FreeConsole();
    made_ = AllocConsole() != FALSE;
    screen_.reset(CreateFileW(L"CONOUT$", GENERIC_READ | GENERIC_WRITE,
                              FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, 0,
                              nullptr));
    // Wide enough that no line wraps.
    SetConsoleScreenBufferSize(screen_.get(), COORD{400, 200});
    // A code page that has none of the title's characters: UTF-8 bytes written to the
    // console as they are would show as other characters.
    SetConsoleOutputCP(437);
  }
  ~OwnConsole() {
    screen_.reset();
    FreeConsole();
  }
  OwnConsole(const OwnConsole&) = delete;
  OwnConsole& operator=(const OwnConsole&) = delete;

  bool Made() const { return made_ && screen_.get() != INVALID_HANDLE_VALUE; }

  // Empties the screen and puts the cursor at its top.
  void Clear() {
    CONSOLE_SCREEN_BUFFER_INFO info{};
    GetConsoleScreenBufferInfo(screen_.get(), &info);
    DWORD written = 0;
    FillConsoleOutputCharacterW(screen_.get(), L' ',
                                static_cast<DWORD>(info.dwSize.X) * info.dwSize.Y, COORD{0, 0},
                                &written);
    SetConsoleCursorPosition(screen_.get(), COORD{0, 0});
  }

  // The lines above the cursor, without the blanks after their text.
  std::vector<std::string> Lines() const {
    CONSOLE_SCREEN_BUFFER_INFO info{};
    GetConsoleScreenBufferInfo(screen_.get(), &info);
    std::vector<std::string> lines;
    for (SHORT row = 0; row < info.dwCursorPosition.Y; ++row) {
      std::wstring cells(static_cast<std::size_t>(info.dwSize.X), L' ');
      DWORD read = 0;
      ReadConsoleOutputCharacterW(screen_.get(), cells.data(), static_cast<DWORD>(cells.size()),
                                  COORD{0, row}, &read);
      cells.resize(read);
      cells.erase(cells.find_last_not_of(L' ') + 1);
      lines.push_back(FromWide(cells));
    }
    return lines;
  }

 private:
  bool made_ = false;
  UniqueHandle screen_;
};

// Started from a console (as from cmd or PowerShell, without redirection), either program
// writes to that console: UTF-16, so every script shows, whatever the console's code page.
TEST_F(CommandLineWindowsTest, InAConsoleEveryScriptOfATitleShows) {
  OwnConsole console;
  ASSERT_TRUE(console.Made()) << "no console: error " << GetLastError();
  for (const wchar_t* program : {kCliProgram, kGuiProgram}) {
    SCOPED_TRACE(FromWide(program));
    console.Clear();
    const std::filesystem::path path = support::ProgramBeside(program);
    std::wstring commandLine = Quoted(path.wstring()) + L" --hwnd " + ToWide(Hwnd(world));
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION started{};
    ASSERT_TRUE(CreateProcessW(path.c_str(), commandLine.data(), nullptr, nullptr, FALSE, 0,
                               nullptr, nullptr, &startup, &started));
    const UniqueHandle process(started.hProcess);
    CloseHandle(started.hThread);
    ASSERT_EQ(WaitForSingleObject(process.get(), static_cast<DWORD>(kRunLimit.count())),
              WAIT_OBJECT_0);
    DWORD code = 1;
    GetExitCodeProcess(process.get(), &code);
    EXPECT_EQ(code, 0u);
    EXPECT_EQ(console.Lines(), PropertiesLines(windows, FromHwnd(world)));
  }
}

// The inspectors of other processes that appear while it lives, ended when it goes.
class InspectorsStarted {
 public:
  InspectorsStarted() : before_(All()) {}
  ~InspectorsStarted() {
    for (const DWORD processId : New()) {
      const UniqueHandle process(OpenProcess(PROCESS_TERMINATE | SYNCHRONIZE, FALSE, processId));
      if (process == nullptr) continue;
      TerminateProcess(process.get(), 0);
      WaitForSingleObject(process.get(), static_cast<DWORD>(kRunLimit.count()));
    }
  }
  InspectorsStarted(const InspectorsStarted&) = delete;
  InspectorsStarted& operator=(const InspectorsStarted&) = delete;

  std::vector<DWORD> New() const {
    std::vector<DWORD> added;
    for (const DWORD processId : All()) {
      if (std::find(before_.begin(), before_.end(), processId) == before_.end()) {
        added.push_back(processId);
      }
    }
    return added;
  }

 private:
  static std::vector<DWORD> All() {
    std::vector<DWORD> found;
    HWND window = nullptr;
    while ((window = FindWindowExW(nullptr, window, kInspectorClass, nullptr)) != nullptr) {
      DWORD processId = 0;
      GetWindowThreadProcessId(window, &processId);
      found.push_back(processId);
    }
    return found;
  }

  const std::vector<DWORD> before_;
};

// Without arguments the console twin starts the inspector beside it and returns at once,
// so the prompt comes back while the inspector stays; the inspector holds no pipe of the
// script's open.
TEST_F(CommandLineTest, TheConsoleTwinWithoutArgumentsStartsTheInspectorAndReturns) {
  const InspectorsStarted inspectors;
  const Outcome run = RunCli({});
  ASSERT_TRUE(run.finished);
  EXPECT_EQ(run.code, 0u) << run.err;
  EXPECT_TRUE(run.pipesClosed) << "the inspector holds the script's output open";
  EXPECT_EQ(run.out, "");
  EXPECT_TRUE(WaitUntil([&] { return inspectors.New().size() == 1; }, kStartTimeout))
      << "no inspector of another process";
}

}  // namespace
}  // namespace vantrel::e2e
