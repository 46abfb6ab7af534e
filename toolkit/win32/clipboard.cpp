#include "toolkit/win32/clipboard.h"

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <mutex>
#include <thread>
#include <utility>

namespace vantrel::toolkit::win32 {
namespace {

// The clipboard opened for the scope's lifetime; closed again on every way out.
class OpenedClipboard {
 public:
  explicit OpenedClipboard(HWND owner) : open_(OpenClipboard(owner) != FALSE) {}
  ~OpenedClipboard() {
    if (open_) CloseClipboard();
  }
  OpenedClipboard(const OpenedClipboard&) = delete;
  OpenedClipboard& operator=(const OpenedClipboard&) = delete;
  bool IsOpen() const { return open_; }

 private:
  bool open_;
};

// Movable global memory, freed unless handed over to the clipboard.
class GlobalMemory {
 public:
  explicit GlobalMemory(SIZE_T bytes) : memory_(GlobalAlloc(GMEM_MOVEABLE, bytes)) {}
  ~GlobalMemory() {
    if (memory_ != nullptr) GlobalFree(memory_);
  }
  GlobalMemory(const GlobalMemory&) = delete;
  GlobalMemory& operator=(const GlobalMemory&) = delete;
  HGLOBAL Get() const { return memory_; }
  // The system owns it from now on.
  void Release() { memory_ = nullptr; }

 private:
  HGLOBAL memory_;
};

// A global memory block locked for the scope's lifetime.
class LockedMemory {
 public:
  explicit LockedMemory(HGLOBAL memory) : memory_(memory), data_(GlobalLock(memory)) {}
  ~LockedMemory() {
    if (data_ != nullptr) GlobalUnlock(memory_);
  }
  LockedMemory(const LockedMemory&) = delete;
  LockedMemory& operator=(const LockedMemory&) = delete;
  void* Data() const { return data_; }

 private:
  HGLOBAL memory_;
  void* data_;
};

// Writes the text and its terminating NUL into memory the clipboard can take.
bool Fill(const GlobalMemory& memory, std::wstring_view text) {
  const LockedMemory locked(memory.Get());
  if (locked.Data() == nullptr) return false;
  auto* const units = static_cast<wchar_t*>(locked.Data());
  std::memcpy(units, text.data(), text.size() * sizeof(wchar_t));
  units[text.size()] = L'\0';
  return true;
}

// Whether OpenClipboard will not wait on another program. Under Wine it waits while a window
// of another program has the clipboard open, and for the clipboard's owner to answer:
// seconds, when that program has stopped pumping messages. (Held open without a window, the
// clipboard makes it fail at once, which the retry takes care of.) Waits at most answerMs,
// for the owner.
bool OpensAtOnce(DWORD answerMs) {
  if (GetOpenClipboardWindow() != nullptr) return false;
  const HWND owner = GetClipboardOwner();
  DWORD ownerProcess = 0;
  // The program's own windows answer on its own thread, which never waits for this one.
  if (owner == nullptr || (GetWindowThreadProcessId(owner, &ownerProcess) != 0 &&
                           ownerProcess == GetCurrentProcessId())) {
    return true;
  }
  DWORD_PTR result = 0;
  // SMTO_BLOCK: no message sent to this thread's windows is handled meanwhile.
  return SendMessageTimeoutW(owner, WM_NULL, 0, 0, SMTO_BLOCK | SMTO_ABORTIFHUNG, answerMs,
                             &result) != 0;
}

}  // namespace

bool PutClipboardText(HWND owner, std::wstring_view text, ClipboardRetry retry, ULONGLONG askedAt) {
  // Prepared before the clipboard is opened, so it is held no longer than the swap takes.
  GlobalMemory memory((text.size() + 1) * sizeof(wchar_t));
  if (memory.Get() == nullptr || !Fill(memory, text)) return false;

  const ULONGLONG started = askedAt != 0 ? askedAt : GetTickCount64();
  const ULONGLONG giveUp = started + retry.giveUpMs;
  for (bool first = true; first || GetTickCount64() < giveUp; first = false) {
    if (!first) Sleep(retry.pauseMs);
    // An owner busy with other work may take a while to answer: it has the time left.
    const ULONGLONG now = GetTickCount64();
    if (!OpensAtOnce(now < giveUp ? static_cast<DWORD>(giveUp - now) : 1)) continue;
    const OpenedClipboard clipboard(owner);
    if (!clipboard.IsOpen()) continue;
    if (EmptyClipboard() == FALSE) return false;
    // The last owner may have kept the system waiting in its WM_DESTROYCLIPBOARD for so
    // long that nobody expects this text any more.
    if (GetTickCount64() - started > retry.abandonMs) return false;
    if (SetClipboardData(CF_UNICODETEXT, memory.Get()) == nullptr) return false;
    memory.Release();
    return true;
  }
  return false;
}

struct ClipboardWriter::Shared {
  struct Job {
    HWND owner = nullptr;
    std::wstring text;
    ULONGLONG asked = 0;  // when the keys asked for it
  };

  explicit Shared(ClipboardRetry r) : retry(r) {}

  // The worker: writes the newest job, and again, until told to stop.
  void Work() {
    std::unique_lock lock(mutex);
    for (;;) {
      changed.wait(lock, [this] { return stop || pending.has_value(); });
      if (!pending) return;
      const Job job = std::move(*pending);
      pending.reset();
      writing = true;
      lock.unlock();
      // The short retry counts from the keys, however late this thread gets to run on a
      // busy machine; a text that waited behind another write has its own from that one's end.
      const bool put =
          PutClipboardText(job.owner, job.text, retry, std::max(job.asked, lastFinished));
      lastFinished = GetTickCount64();
      lock.lock();
      writing = false;
      last = put;
      changed.notify_all();
    }
  }

  bool Done() const { return !pending && !writing; }

  const ClipboardRetry retry;
  mutable std::mutex mutex;
  mutable std::condition_variable changed;
  std::optional<Job> pending;
  bool writing = false;
  bool stop = false;
  bool last = false;
  ULONGLONG lastFinished = 0;  // the worker's own
};

ClipboardWriter::ClipboardWriter(ClipboardRetry retry) : shared_(std::make_shared<Shared>(retry)) {}

ClipboardWriter::~ClipboardWriter() {
  bool writing = false;
  {
    const std::lock_guard lock(shared_->mutex);
    shared_->stop = true;
    shared_->pending.reset();
    writing = shared_->writing;
    shared_->changed.notify_all();
  }
  // An idle worker ends at once and is waited for, so no thread of ours is still ending
  // while the program does. One that is writing may be held up by another program for
  // as long as that one likes: it is left to end by itself.
  if (!worker_.joinable()) return;
  if (writing) {
    worker_.detach();
  } else {
    worker_.join();
  }
}

void ClipboardWriter::Put(HWND owner, std::wstring text) {
  {
    const std::lock_guard lock(shared_->mutex);
    shared_->pending = Shared::Job{owner, std::move(text), GetTickCount64()};
    shared_->changed.notify_all();
  }
  // Started with the first text, not with the program: the start has no thread to make,
  // and a run that copies nothing never has one. The thread shares the state, so it may
  // outlive this object when a write hangs.
  if (!worker_.joinable()) worker_ = std::thread([shared = shared_] { shared->Work(); });
}

std::optional<bool> ClipboardWriter::WaitUntilDone(DWORD timeoutMs) const {
  std::unique_lock lock(shared_->mutex);
  if (!shared_->changed.wait_for(lock, std::chrono::milliseconds(timeoutMs),
                                 [this] { return shared_->Done(); })) {
    return std::nullopt;
  }
  return shared_->last;
}

}  // namespace vantrel::toolkit::win32
