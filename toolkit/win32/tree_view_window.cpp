#include "toolkit/win32/tree_view_window.h"

#include <string>

#include "common/utf.h"

namespace vantrel::toolkit::win32 {

ChildWindow::WindowDesign TreeViewWindow::Design() const {
  return {WC_TREEVIEWW,
          TVS_HASBUTTONS | TVS_HASLINES | TVS_LINESATROOT | TVS_SHOWSELALWAYS | WS_TABSTOP,
          WS_EX_CLIENTEDGE, ""};
}

void TreeViewWindow::Created() {
  // The scroll bar and the wheel move the view without a notification to the form.
  Subclass();
  Rebuild();
}

void TreeViewWindow::Changed(Property property) {
  if (property == Property::Items) {
    Rebuild();
  } else if (property == Property::Selection) {
    if (const std::optional<std::int64_t> key = tree_.Selected()) {
      // The tree view expands the items above it and scrolls it into view.
      SendMessageW(Handle(), TVM_SELECTITEM, TVGN_CARET, reinterpret_cast<LPARAM>(ItemOf(*key)));
      ReportTop();
    }
  }
}

void TreeViewWindow::Rebuild() {
  rebuilding_ = true;
  // Drawn once, when all the items are in.
  SendMessageW(Handle(), WM_SETREDRAW, FALSE, 0);
  SendMessageW(Handle(), TVM_DELETEITEM, 0, reinterpret_cast<LPARAM>(TVI_ROOT));
  items_.clear();
  Insert(tree_.Items(), TVI_ROOT);
  if (const std::optional<std::int64_t> selected = tree_.Selected()) {
    SendMessageW(Handle(), TVM_SELECTITEM, TVGN_CARET, reinterpret_cast<LPARAM>(ItemOf(*selected)));
  }
  if (const std::optional<std::int64_t> top = tree_.TopItem()) {
    SendMessageW(Handle(), TVM_SELECTITEM, TVGN_FIRSTVISIBLE,
                 reinterpret_cast<LPARAM>(ItemOf(*top)));
  }
  SendMessageW(Handle(), WM_SETREDRAW, TRUE, 0);
  InvalidateRect(Handle(), nullptr, TRUE);
  rebuilding_ = false;
}

void TreeViewWindow::Insert(const std::vector<TreeItem>& items, HTREEITEM parent) {
  for (const TreeItem& item : items) {
    std::wstring text = ToWide(item.text);
    TVINSERTSTRUCTW insert{};
    insert.hParent = parent;
    insert.hInsertAfter = TVI_LAST;
    insert.item.mask = TVIF_TEXT | TVIF_PARAM | TVIF_STATE;
    insert.item.pszText = text.data();
    insert.item.lParam = static_cast<LPARAM>(item.key);
    insert.item.stateMask = TVIS_EXPANDED;
    if (!item.children.empty() && tree_.Expanded(item.key)) insert.item.state = TVIS_EXPANDED;
    const auto made = reinterpret_cast<HTREEITEM>(
        SendMessageW(Handle(), TVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&insert)));
    if (made == nullptr) continue;
    items_.emplace(item.key, made);
    Insert(item.children, made);
  }
}

HTREEITEM TreeViewWindow::ItemOf(std::int64_t key) const {
  const auto found = items_.find(key);
  return found != items_.end() ? found->second : nullptr;
}

std::optional<std::int64_t> TreeViewWindow::KeyOf(HTREEITEM item) const {
  if (item == nullptr) return std::nullopt;
  TVITEMW query{};
  query.mask = TVIF_PARAM;
  query.hItem = item;
  if (SendMessageW(Handle(), TVM_GETITEMW, 0, reinterpret_cast<LPARAM>(&query)) == FALSE) {
    return std::nullopt;
  }
  return static_cast<std::int64_t>(query.lParam);
}

void TreeViewWindow::ReportTop() {
  const auto top =
      reinterpret_cast<HTREEITEM>(SendMessageW(Handle(), TVM_GETNEXTITEM, TVGN_FIRSTVISIBLE, 0));
  tree_.UserScrolled(KeyOf(top));
}

std::optional<LRESULT> TreeViewWindow::OnNotify(const NMHDR& header) {
  if (rebuilding_) return std::nullopt;
  switch (header.code) {
    case TVN_SELCHANGEDW: {
      const auto& change = reinterpret_cast<const NMTREEVIEWW&>(header);
      tree_.UserSelected(KeyOf(change.itemNew.hItem));
      ReportTop();
      return std::nullopt;
    }
    case TVN_ITEMEXPANDEDW: {
      const auto& change = reinterpret_cast<const NMTREEVIEWW&>(header);
      if (const std::optional<std::int64_t> key = KeyOf(change.itemNew.hItem)) {
        tree_.UserExpanded(*key, (change.itemNew.state & TVIS_EXPANDED) != 0);
      }
      ReportTop();
      return std::nullopt;
    }
    case NM_DBLCLK: {
      // On an item only; the double-click then opens it rather than expanding it.
      TVHITTESTINFO hit{};
      const DWORD position = GetMessagePos();
      hit.pt = POINT{static_cast<short>(LOWORD(position)), static_cast<short>(HIWORD(position))};
      ScreenToClient(Handle(), &hit.pt);
      const auto item = reinterpret_cast<HTREEITEM>(
          SendMessageW(Handle(), TVM_HITTEST, 0, reinterpret_cast<LPARAM>(&hit)));
      if (item == nullptr || (hit.flags & TVHT_ONITEM) == 0) return std::nullopt;
      tree_.UserSelected(KeyOf(item));
      tree_.UserDoubleClicked();
      return TRUE;
    }
    default:
      return std::nullopt;
  }
}

std::optional<LRESULT> TreeViewWindow::OnMessage(UINT message, WPARAM& wParam, LPARAM lParam) {
  switch (message) {
    case WM_VSCROLL:
    case WM_MOUSEWHEEL:
    case WM_KEYDOWN:
    case WM_SIZE: {
      const LRESULT result = CallClass(message, wParam, lParam);
      ReportTop();
      return result;
    }
    default:
      return std::nullopt;
  }
}

}  // namespace vantrel::toolkit::win32
