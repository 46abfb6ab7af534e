// vantrel.exe: the inspector form over the real window manager, until its window closes;
// started with arguments, one command of the command line instead, without a window.
#include <windows.h>

#include "app/program.h"

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int) {
  const auto arguments = vantrel::app::CommandLineArguments();
  if (!arguments.empty()) return vantrel::app::RunCommandLine(arguments);
  return vantrel::app::RunInspector(instance);
}
