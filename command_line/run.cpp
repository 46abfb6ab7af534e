#include "command_line/run.h"

#include <map>
#include <optional>
#include <vector>

#include "common/decimal_text.h"
#include "common/json_writer.h"
#include "properties/properties_text.h"

namespace vantrel::command_line {
namespace {

using window_system::WindowSystem;

constexpr std::string_view kProgram = "vantrel: ";

// Where a window is named in a message: as the Properties window names it.
std::string HandleName(WindowHandle window) {
  return DecimalText(std::int64_t{window.value}) + " (" +
         Hex8(static_cast<std::uint32_t>(window.value)) + ")";
}

std::string PointName(Point point) {
  return DecimalText(std::int64_t{point.x}) + "," + DecimalText(std::int64_t{point.y});
}

int Fail(TextSink& err, int code, std::string_view message) {
  err.Write(std::string(kProgram) + std::string(message) + std::string(kLineEnd));
  return code;
}

int NoSuchWindow(TextSink& err, WindowHandle window) {
  return Fail(err, kExitNoWindow, "no window has the handle " + HandleName(window));
}

// The Properties of one window, as text or JSON; kExitNoWindow when it is gone, also when it
// goes while it is read.
int WriteWindow(WindowSystem& system, WindowHandle window, std::optional<Point> point, bool json,
                TextSink& out, TextSink& err) {
  const auto gone = [&] { return NoSuchWindow(err, window); };
  if (!window || !system.IsWindow(window)) return gone();
  std::string text;
  if (json) {
    const std::optional<std::string> object = properties::PropertiesJson(system, window, point);
    if (!object) return gone();
    JsonWriter writer;
    writer.BeginObject().Key("schema").Number(kJsonSchema).Key("window").Value(*object);
    writer.EndObject();
    text = writer.Text() + std::string(kLineEnd);
  } else {
    for (const std::string& line : properties::PropertiesLines(system, window, point)) {
      text += line;
      text += kLineEnd;
    }
    if (!system.IsWindow(window)) return gone();
  }
  out.Write(text);
  return kExitSuccess;
}

// One line of a list: handle, process, process ID, class and title, a tab between them.
// Process images are read once per process: a program may own thousands of windows.
class ListLines {
 public:
  explicit ListLines(WindowSystem& system) : system_(system) {}

  std::optional<std::string> Line(WindowHandle window) {
    const std::uint32_t processId = system_.GetWindowThreadProcessId(window).processId;
    auto image = images_.find(processId);
    if (image == images_.end()) {
      image = images_
                  .emplace(processId,
                           properties::ImageNameText(system_.QueryFullProcessImageNameW(processId)))
                  .first;
    }
    std::string line = DecimalText(std::int64_t{window.value});
    line += '\t';
    line += image->second;
    line += '\t';
    line += DecimalText(std::int64_t{processId});
    line += '\t';
    line += properties::OneLine(system_.GetClassNameWhole(window));
    line += '\t';
    line += properties::OneLine(system_.GetWindowTextWhole(window));
    // A window that went meanwhile has given blanks: it is left out.
    if (!system_.IsWindow(window)) return std::nullopt;
    return line;
  }

 private:
  WindowSystem& system_;
  std::map<std::uint32_t, std::string> images_;
};

// The windows of a list, one line each or one JSON array element each (a line of its
// own); those gone by the time they are read are left out.
void WriteWindows(WindowSystem& system, const std::vector<WindowHandle>& windows, bool json,
                  TextSink& out) {
  std::string text;
  if (json) {
    JsonWriter writer;
    writer.BeginObject().Key("schema").Number(kJsonSchema).Key("windows").BeginArray();
    bool any = false;
    for (const WindowHandle window : windows) {
      if (const auto object = properties::PropertiesJson(system, window)) {
        writer.Break(kLineEnd).Value(*object);
        any = true;
      }
    }
    if (any) writer.Break(kLineEnd);
    writer.EndArray().EndObject();
    text = writer.Text() + std::string(kLineEnd);
  } else {
    ListLines lines(system);
    for (const WindowHandle window : windows) {
      if (const auto line = lines.Line(window)) {
        text += *line;
        text += kLineEnd;
      }
    }
  }
  out.Write(text);
}

}  // namespace

std::string HelpText() {
  const std::string_view lines[] = {
      "Usage: vantrel COMMAND [--json]",
      "Without a command, vantrel.exe opens the inspector, and vantrel-cli.exe starts it.",
      "",
      "Commands (one at a time):",
      "  --at X,Y       the window at that screen point (physical pixels)",
      "  --cursor       the window under the mouse now",
      "  --hwnd N       the window with handle N (decimal, or 0x and hexadecimal digits)",
      "  --list         the visible top-level windows, from the top of the z-order down;",
      "                 with --all, the hidden ones too",
      "  --children N   the child windows of window N, in EnumChildWindows order",
      "  --help         this text",
      "  --version      the program's version",
      "",
      "A window is shown as the Properties window shows it, one \"Name: value\" line each;",
      "a list as one line per window: handle, process, process ID, class, title, with a tab",
      "between them. --json writes the same as JSON.",
      "",
      "Exit codes: 0 done, 1 the window does not exist, 2 the arguments were refused.",
  };
  std::string text;
  for (const std::string_view line : lines) {
    text += line;
    text += kLineEnd;
  }
  return text;
}

int RunCommand(const Command& command, WindowSystem& system, TextSink& out, TextSink& err,
               std::string_view version) {
  switch (command.kind) {
    case CommandKind::Inspector:
      break;
    case CommandKind::Help:
      out.Write(HelpText());
      return kExitSuccess;
    case CommandKind::Version:
      out.Write("vantrel " + std::string(version) + std::string(kLineEnd));
      return kExitSuccess;
    case CommandKind::At: {
      const WindowHandle window = system.WindowFromPoint(command.point);
      if (!window) return Fail(err, kExitNoWindow, "no window at " + PointName(command.point));
      return WriteWindow(system, window, command.point, command.json, out, err);
    }
    case CommandKind::Cursor: {
      // GetCursorPos leaves the point alone when it fails, as on a locked desktop.
      constexpr Point kUnread{INT32_MIN, INT32_MIN};
      Point point = kUnread;
      system.GetCursorPos(point);
      if (point == kUnread) {
        return Fail(err, kExitNoWindow, "the mouse's position cannot be read");
      }
      const WindowHandle window = system.WindowFromPoint(point);
      if (!window) {
        return Fail(err, kExitNoWindow, "no window under the mouse, at " + PointName(point));
      }
      return WriteWindow(system, window, point, command.json, out, err);
    }
    case CommandKind::Handle:
      return WriteWindow(system, command.window, std::nullopt, command.json, out, err);
    case CommandKind::List: {
      std::vector<WindowHandle> windows;
      for (const WindowHandle window : system.EnumWindows()) {
        if (command.all || system.IsWindowVisible(window)) windows.push_back(window);
      }
      WriteWindows(system, windows, command.json, out);
      return kExitSuccess;
    }
    case CommandKind::Children: {
      if (!command.window || !system.IsWindow(command.window)) {
        return NoSuchWindow(err, command.window);
      }
      WriteWindows(system, system.EnumChildWindows(command.window), command.json, out);
      return kExitSuccess;
    }
  }
  return Fail(err, kExitUsage, "no command given: --help lists them");
}

int RunArguments(std::span<const std::string> arguments, WindowSystem& system, TextSink& out,
                 TextSink& err, std::string_view version) {
  const ParsedArguments parsed = ParseArguments(arguments);
  if (const auto* refused = std::get_if<UsageError>(&parsed)) {
    return Fail(err, kExitUsage, refused->message + " (vantrel --help lists the commands)");
  }
  return RunCommand(std::get<Command>(parsed), system, out, err, version);
}

}  // namespace vantrel::command_line
