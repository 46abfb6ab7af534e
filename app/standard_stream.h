// Standard output and standard error of the program, for the command line: UTF-16 through
// WriteConsoleW when the handle is a console (so every script's characters show, whatever
// the console's code page), UTF-8 bytes when it is a file or a pipe.
#pragma once

#include <windows.h>

#include <memory>
#include <string_view>
#include <type_traits>

#include "command_line/output.h"

namespace vantrel::app {

struct HandleCloser {
  void operator()(HANDLE handle) const { CloseHandle(handle); }
};
using UniqueHandle = std::unique_ptr<std::remove_pointer_t<HANDLE>, HandleCloser>;

class StandardStream : public command_line::TextSink {
 public:
  // which: STD_OUTPUT_HANDLE or STD_ERROR_HANDLE. A program of the GUI subsystem started
  // from a console without redirection has neither: it writes to the console of the
  // process that started it, if there is one.
  explicit StandardStream(DWORD which);
  void Write(std::string_view utf8) override;

 private:
  HANDLE handle_ = nullptr;
  UniqueHandle owned_;  // the parent's console, opened for this stream
  bool console_ = false;
};

// Joins the console of the process that started this one, where this one has none of its
// own; the streams made after it write there.
void AttachParentConsole();

}  // namespace vantrel::app
