// A tree view's window: a SysTreeView32 that shows the control's items, and tells it of
// the user's selection, expanding, scrolling and double-click.
#pragma once

#include <windows.h>
// After windows.h, which it needs.
#include <commctrl.h>

#include <cstdint>
#include <optional>
#include <unordered_map>
#include <vector>

#include "toolkit/win32/child_window.h"

namespace vantrel::toolkit::win32 {

class TreeViewWindow : public ChildWindow {
 public:
  TreeViewWindow(FormWindow& owner, TreeView& tree)
      : ChildWindow(owner, tree, tree.Box(), tree.TabIndex()), tree_(tree) {}

  void Changed(Property property) override;
  std::optional<LRESULT> OnNotify(const NMHDR& header) override;

 private:
  WindowDesign Design() const override;
  void Created() override;
  std::optional<LRESULT> OnMessage(UINT message, WPARAM& wParam, LPARAM lParam) override;

  // The items anew, with the control's selection, expanded items and top of the view.
  void Rebuild();
  void Insert(const std::vector<TreeItem>& items, HTREEITEM parent);
  HTREEITEM ItemOf(std::int64_t key) const;
  std::optional<std::int64_t> KeyOf(HTREEITEM item) const;
  // Tells the control which item is at the top of the view now.
  void ReportTop();

  TreeView& tree_;
  std::unordered_map<std::int64_t, HTREEITEM> items_;
  // While the items are made anew, the notifications they raise are not the user's.
  bool rebuilding_ = false;
};

}  // namespace vantrel::toolkit::win32
