// What a process holds of the window manager and of memory, read from outside, for leak
// checks.
//
// GetGuiResources gives the USER and GDI object counts on Windows. Wine 8 has it as a stub
// that returns 0 and sets ERROR_CALL_NOT_IMPLEMENTED, so there the counts come from
// elsewhere: USER objects as the windows the process owns, GDI objects as the used entries
// of the process's GDI handle table, which its PEB points to and which Wine keeps per
// process.
#pragma once

#include <windows.h>

#include <cstddef>
#include <optional>
#include <string>

namespace vantrel::soak {

enum class CountSource {
  GuiResources,  // GetGuiResources
  OwnCount,      // windows, and the GDI handle table
};

std::string NameOf(CountSource source);

// Whether this system's GetGuiResources answers, for the kind of object given
// (GR_USEROBJECTS or GR_GDIOBJECTS), or is a stub.
bool GuiResourcesAnswer(DWORD kind);

class ProcessObjects {
 public:
  // process needs PROCESS_QUERY_INFORMATION and PROCESS_VM_READ.
  ProcessObjects(HANDLE process, DWORD processId);

  CountSource UserSource() const { return userSource_; }
  CountSource GdiSource() const { return gdiSource_; }

  // Empty when the count cannot be read.
  std::optional<long> UserObjects() const;
  std::optional<long> GdiObjects() const;
  // Memory committed to the process alone: PrivateUsage, or PagefileUsage where that reads
  // 0 (Wine fills only the latter; on Windows the two are the same figure).
  std::optional<std::size_t> CommittedBytes() const;

 private:
  HANDLE process_;
  DWORD processId_;
  CountSource userSource_;
  CountSource gdiSource_;
};

}  // namespace vantrel::soak
