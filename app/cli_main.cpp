// vantrel-cli.exe: the command line as a console program, so cmd and PowerShell wait for
// its output before the prompt returns. It opens no window of its own: without arguments
// it starts the inspector, vantrel.exe beside it, and returns at once.
#include <windows.h>

#include "app/program.h"

int main() {
  const auto arguments = vantrel::app::CommandLineArguments();
  if (arguments.empty()) return vantrel::app::StartInspectorBeside();
  return vantrel::app::RunCommandLine(arguments);
}
