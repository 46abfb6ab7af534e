// The Windows tree, beside the inspector: one at a time, owned by the inspector.
#include <memory>

#include "inspector/frm_main.h"
#include "windows_tree/frm_windows.h"

namespace vantrel {

void frmMain::ShowWindowsTree() {
  // One closed earlier is released here, outside any of its own handlers; an open one is
  // left as it is.
  if (WindowsTree() == nullptr) {
    windowsTree_ = std::make_unique<frmWindows>(*this, windows_, desktop_);
  }
  desktop_.Show(*windowsTree_, this);
}

frmWindows* frmMain::WindowsTree() const {
  return windowsTree_ != nullptr && desktop_.IsOpen(*windowsTree_) ? windowsTree_.get() : nullptr;
}

}  // namespace vantrel
