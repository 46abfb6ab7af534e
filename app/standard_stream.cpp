#include "app/standard_stream.h"

#include <algorithm>
#include <string>

#include "common/utf.h"

namespace vantrel::app {
namespace {

bool Usable(HANDLE handle) {
  return handle != nullptr && handle != INVALID_HANDLE_VALUE;
}

// WriteConsoleW takes a limited buffer at once on older Windows: the text goes in pieces,
// never parting a surrogate pair.
constexpr std::size_t kConsolePiece = 8192;

}  // namespace

void AttachParentConsole() {
  if (GetConsoleWindow() == nullptr) AttachConsole(ATTACH_PARENT_PROCESS);
}

StandardStream::StandardStream(DWORD which) : handle_(GetStdHandle(which)) {
  if (!Usable(handle_) && GetConsoleWindow() != nullptr) {
    const HANDLE console = CreateFileW(L"CONOUT$", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_WRITE,
                                       nullptr, OPEN_EXISTING, 0, nullptr);
    if (Usable(console)) {
      owned_.reset(console);
      handle_ = console;
    }
  }
  DWORD mode = 0;
  console_ = Usable(handle_) && GetConsoleMode(handle_, &mode) != FALSE;
}

void StandardStream::Write(std::string_view utf8) {
  if (!Usable(handle_)) return;
  if (console_) {
    const std::wstring wide = ToWide(utf8);
    std::size_t at = 0;
    while (at < wide.size()) {
      std::size_t count = std::min(kConsolePiece, wide.size() - at);
      // A high surrogate last would be cut from its pair.
      if (at + count < wide.size() && wide[at + count - 1] >= 0xD800 &&
          wide[at + count - 1] <= 0xDBFF) {
        --count;
      }
      DWORD written = 0;
      if (WriteConsoleW(handle_, wide.data() + at, static_cast<DWORD>(count), &written, nullptr) ==
              FALSE ||
          written == 0) {
        return;
      }
      at += written;
    }
    return;
  }
  std::size_t at = 0;
  while (at < utf8.size()) {
    DWORD written = 0;
    const auto count = static_cast<DWORD>(std::min<std::size_t>(utf8.size() - at, 1u << 20));
    // A closed pipe (the reader gone, as after "| more" quits) ends the writing.
    if (WriteFile(handle_, utf8.data() + at, count, &written, nullptr) == FALSE || written == 0) {
      return;
    }
    at += written;
  }
}

}  // namespace vantrel::app
