// The floor program (see floor_window.h): what vantrel.exe is weighed against.
#include <windows.h>

#include <exception>

#include "bench/floor_window.h"

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int) {
  try {
    return vantrel::bench::RunFloor(instance);
  } catch (const std::exception&) {
    return 1;
  }
}
