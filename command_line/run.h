// Running one command of the command line against the window system: its output on out,
// a one-line message on err when it fails, and the exit code.
#pragma once

#include <span>
#include <string>
#include <string_view>

#include "command_line/arguments.h"
#include "command_line/output.h"
#include "window_system/window_system.h"

namespace vantrel::command_line {

// The exit codes.
inline constexpr int kExitSuccess = 0;
inline constexpr int kExitNoWindow = 1;  // the window does not exist (or is gone)
inline constexpr int kExitUsage = 2;     // the arguments were refused

// The version of the JSON's layout, in its "schema" member: it goes up when a member
// changes its name or its type, or goes; new members may come without it.
inline constexpr int kJsonSchema = 1;

// What --help prints.
std::string HelpText();

// Does what command says (not Inspector, which the caller starts itself), and returns its
// exit code. Every query is one of the Properties window's: none sends a window a message.
int RunCommand(const Command& command, window_system::WindowSystem& system, TextSink& out,
               TextSink& err, std::string_view version);

// Parses the arguments and runs them; a refused argument writes its message and the hint
// to --help on err and gives kExitUsage.
int RunArguments(std::span<const std::string> arguments, window_system::WindowSystem& system,
                 TextSink& out, TextSink& err, std::string_view version);

}  // namespace vantrel::command_line
