/*
 * Counts the windows, GDI objects and committed memory of a process from outside it. The
 * constructor probes GetGuiResources once for each kind of object, and the answer decides for the
 * object's lifetime whether a count comes from that call or from the helpers here. Those walk the
 * desktop's windows for the USER count and copy the GDI handle table out of the target's memory
 * for the GDI count. Committed memory takes the same route in either case.
 */
#include "tests/windows/soak/process_objects.h"

#include <psapi.h>
#include <winternl.h>

#include <cstdint>
#include <vector>

namespace vantrel::soak {

namespace {

// Where the PEB keeps the address of the GDI handle table, and the table's shape: a fixed
// number of entries of two pointers and 8 bytes between them, an entry in use having a
// non-zero type byte.
#ifdef _WIN64
constexpr std::size_t kPebGdiTableOffset = 0xF8;
#else
// Chosen by this build's own pointer size, so the process examined must have the same one.
constexpr std::size_t kPebGdiTableOffset = 0x94;
#endif
constexpr std::size_t kGdiTableEntries = 0x10000;

struct GdiEntry {
  std::uintptr_t object;
  std::uint32_t owner;
  std::uint16_t unique;
  std::uint8_t type;
  std::uint8_t flags;
  std::uintptr_t user;
};
// The table is copied in as raw bytes, so any padding would shift every entry after the first. The
// size is 24 bytes with 8-byte pointers and 16 with 4-byte ones.
static_assert(sizeof(GdiEntry) == 2 * sizeof(void*) + 8);

using QueryInformationProcess = LONG(WINAPI*)(HANDLE, PROCESSINFOCLASS, PVOID, ULONG, PULONG);

// Follows two addresses that are valid only in the target, the PEB's and then the table's, so both
// are read with ReadProcessMemory and never dereferenced here. A step that fails gives an empty
// result, not 0, which would pass for a process holding nothing.
std::optional<long> GdiTableEntriesInUse(HANDLE process) {
  // Looked up at run time, so no import library for ntdll is needed.
  const auto query = reinterpret_cast<QueryInformationProcess>(reinterpret_cast<void*>(
      GetProcAddress(GetModuleHandleW(L"ntdll.dll"), "NtQueryInformationProcess")));
  PROCESS_BASIC_INFORMATION basic{};
  if (query == nullptr || query(process, ProcessBasicInformation, &basic,
                                static_cast<ULONG>(sizeof basic), nullptr) != 0) {
    return std::nullopt;
  }
  std::uintptr_t table = 0;
  SIZE_T read = 0;
  const auto* peb = reinterpret_cast<const char*>(basic.PebBaseAddress);
  if (!ReadProcessMemory(process, peb + kPebGdiTableOffset, &table, sizeof table, &read) ||
      table == 0) {
    return std::nullopt;
  }
  // On 64-bit this is 65536 entries of 24 bytes, 1.5 MiB, too much for the stack.
  std::vector<GdiEntry> entries(kGdiTableEntries);
  if (!ReadProcessMemory(process, reinterpret_cast<const void*>(table), entries.data(),
                         entries.size() * sizeof(GdiEntry), &read)) {
    return std::nullopt;
  }
  long used = 0;
  for (const GdiEntry& entry : entries) {
    if (entry.type != 0) ++used;
  }
  return used;
}

// Passed through the enumerations as their LPARAM: the process to match and the running total.
struct WindowCount {
  DWORD processId;
  long windows;
};

BOOL CALLBACK CountChild(HWND, LPARAM parameter) {
  ++reinterpret_cast<WindowCount*>(parameter)->windows;
  return TRUE;
}

BOOL CALLBACK CountTopLevel(HWND window, LPARAM parameter) {
  auto& count = *reinterpret_cast<WindowCount*>(parameter);
  DWORD owner = 0;
  GetWindowThreadProcessId(window, &owner);
  // TRUE moves on to the next window; FALSE would end the whole enumeration at the first window of
  // another process.
  if (owner != count.processId) return TRUE;
  ++count.windows;
  // Every descendant, hidden or not.
  EnumChildWindows(window, CountChild, parameter);
  return TRUE;
}

long WindowsOf(DWORD processId) {
  WindowCount count{processId, 0};
  EnumWindows(CountTopLevel, reinterpret_cast<LPARAM>(&count));
  return count.windows;
}

}  // namespace

std::string NameOf(CountSource source) {
  switch (source) {
    case CountSource::GuiResources:
      return "GetGuiResources";
    case CountSource::OwnCount:
      return "own count";
  }
  return "?";
}

bool GuiResourcesAnswer(DWORD kind) {
  // A count of 0 can be genuine, so only the error code tells a stub apart. It is cleared first
  // because a stale ERROR_CALL_NOT_IMPLEMENTED would make a working call look like one.
  SetLastError(ERROR_SUCCESS);
  const DWORD count = GetGuiResources(GetCurrentProcess(), kind);
  return count != 0 || GetLastError() != ERROR_CALL_NOT_IMPLEMENTED;
}

// The probes ask about the current process, as they test the system and not the target. The handle
// is kept but never closed here, so the caller must keep it open while this object is in use.
ProcessObjects::ProcessObjects(HANDLE process, DWORD processId)
    : process_(process),
      processId_(processId),
      userSource_(GuiResourcesAnswer(GR_USEROBJECTS) ? CountSource::GuiResources
                                                     : CountSource::OwnCount),
      gdiSource_(GuiResourcesAnswer(GR_GDIOBJECTS) ? CountSource::GuiResources
                                                   : CountSource::OwnCount) {}

std::optional<long> ProcessObjects::UserObjects() const {
  if (userSource_ == CountSource::GuiResources) {
    return static_cast<long>(GetGuiResources(process_, GR_USEROBJECTS));
  }
  return WindowsOf(processId_);
}

std::optional<long> ProcessObjects::GdiObjects() const {
  if (gdiSource_ == CountSource::GuiResources) {
    return static_cast<long>(GetGuiResources(process_, GR_GDIOBJECTS));
  }
  return GdiTableEntriesInUse(process_);
}

std::optional<std::size_t> ProcessObjects::CommittedBytes() const {
  PROCESS_MEMORY_COUNTERS_EX counters{};
  // The size tells GetProcessMemoryInfo that the extended structure, the one with PrivateUsage, is
  // behind the base-type pointer.
  counters.cb = sizeof counters;
  if (!GetProcessMemoryInfo(process_, reinterpret_cast<PROCESS_MEMORY_COUNTERS*>(&counters),
                            sizeof counters)) {
    return std::nullopt;
  }
  return counters.PrivateUsage != 0 ? counters.PrivateUsage : counters.PagefileUsage;
}

}  // namespace vantrel::soak
