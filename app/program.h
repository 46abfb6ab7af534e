// What both executables do: vantrel.exe (GUI subsystem) and its console-subsystem twin
// vantrel-cli.exe, built from the same sources.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

namespace vantrel::app {

// The arguments after the program's name, as UTF-8, split as the C runtime splits them.
std::vector<std::string> CommandLineArguments();

// The inspector, until its window closes.
int RunInspector(HINSTANCE instance);

// One command of the command line over the real window manager, its output on the
// standard handles; returns the exit code.
int RunCommandLine(const std::vector<std::string>& arguments);

// Starts vantrel.exe from this program's folder, without waiting for it; the exit code for
// the twin that did so.
int StartInspectorBeside();

}  // namespace vantrel::app
