// The open forms of a desktop and the order in which Show and Unload take them, as
// toolkit/desktop.h states it: both desktops keep their forms here, so neither can open or
// close them in an order of its own.
#pragma once

#include <algorithm>
#include <utility>
#include <vector>

#include "toolkit/form.h"

namespace vantrel::toolkit {

// For a desktop whose forms have no window object besides their handle.
struct NoWindow {};

template <typename Window>
class OpenForms {
 public:
  struct Entry {
    Form* form = nullptr;
    const Form* owner = nullptr;
    Window window;
    bool unloading = false;
  };

  OpenForms() = default;
  // Windows go newest first: owned ones before their owners, which would otherwise take
  // them along.
  ~OpenForms() { Clear(); }
  OpenForms(const OpenForms&) = delete;
  OpenForms& operator=(const OpenForms&) = delete;

  // Opens form unless it is open already: makeWindow() makes its window, the form's Load
  // event follows, and show(entry) shows it unless Load unloaded it again.
  // The list owns the window from the push on; the static analyser loses a unique_ptr that
  // is moved into a vector and reports it leaked.
  // NOLINTBEGIN(clang-analyzer-cplusplus.NewDeleteLeaks)
  template <typename MakeWindow, typename ShowWindow>
  void Show(Form& form, const Form* owner, MakeWindow&& makeWindow, ShowWindow&& show) {
    if (Contains(form)) return;
    open_.push_back(Entry{&form, owner, makeWindow()});
    form.RaiseLoad();
    if (Entry* entry = Find(form)) show(*entry);
  }
  // NOLINTEND(clang-analyzer-cplusplus.NewDeleteLeaks)

  // Unloads form unless it is not open or is being unloaded already: first the open forms
  // it owns, in the order they opened (what they own first), then the form's own Unload
  // event, with its window still there; then takes it out and hands its entry to
  // close(entry), which closes the window. Called for each form unloaded.
  template <typename CloseWindow>
  void Unload(Form& form, CloseWindow&& close) {
    Entry* entry = Find(form);
    if (entry == nullptr || entry->unloading) return;
    entry->unloading = true;
    std::vector<Form*> owned;
    for (const Entry& other : open_) {
      if (other.owner == &form) owned.push_back(other.form);
    }
    for (Form* child : owned) Unload(*child, close);

    form.RaiseUnload();
    // The event may have changed the list.
    entry = Find(form);
    if (entry == nullptr) return;
    Entry closed = std::move(*entry);
    open_.erase(open_.begin() + (entry - open_.data()));
    close(closed);
  }

  Entry* Find(const Form& form) { return FindIf(open_, form); }
  const Entry* Find(const Form& form) const { return FindIf(open_, form); }
  bool Contains(const Form& form) const { return Find(form) != nullptr; }
  bool Empty() const { return open_.empty(); }
  // In the order they opened.
  const std::vector<Entry>& Entries() const { return open_; }

  // Forgets every form without an Unload event, newest first.
  void Clear() {
    while (!open_.empty()) open_.pop_back();
  }

 private:
  template <typename Entries>
  static auto* FindIf(Entries& entries, const Form& form) {
    const auto it = std::find_if(entries.begin(), entries.end(),
                                 [&form](const Entry& entry) { return entry.form == &form; });
    return it != entries.end() ? &*it : nullptr;
  }

  std::vector<Entry> open_;  // in the order they opened
};

}  // namespace vantrel::toolkit
