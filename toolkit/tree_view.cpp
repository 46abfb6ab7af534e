#include <algorithm>
#include <unordered_set>
#include <utility>

#include "toolkit/control.h"

namespace vantrel::toolkit {
namespace {

const TreeItem* FindIn(const std::vector<TreeItem>& items, std::int64_t key) {
  for (const TreeItem& item : items) {
    if (item.key == key) return &item;
    if (const TreeItem* found = FindIn(item.children, key)) return found;
  }
  return nullptr;
}

void CollectKeys(const std::vector<TreeItem>& items, std::unordered_set<std::int64_t>& keys) {
  for (const TreeItem& item : items) {
    keys.insert(item.key);
    CollectKeys(item.children, keys);
  }
}

bool PathIn(const std::vector<TreeItem>& items, std::int64_t key, std::vector<std::int64_t>& path) {
  for (const TreeItem& item : items) {
    path.push_back(item.key);
    if (item.key == key || PathIn(item.children, key, path)) return true;
    path.pop_back();
  }
  return false;
}

}  // namespace

void TreeView::SetItems(std::vector<TreeItem> items) {
  items_ = std::move(items);
  std::unordered_set<std::int64_t> keys;
  CollectKeys(items_, keys);
  const auto gone = [&keys](std::int64_t key) { return !keys.contains(key); };
  if (selected_ && gone(*selected_)) selected_.reset();
  if (top_ && gone(*top_)) top_.reset();
  std::erase_if(expanded_, gone);
  Notify(Property::Items);
}

bool TreeView::Select(std::int64_t key) {
  const std::vector<std::int64_t> path = PathTo(key);
  if (path.empty()) return false;
  expanded_.insert(path.begin(), path.end() - 1);
  selected_ = key;
  Notify(Property::Selection);
  return true;
}

const TreeItem* TreeView::Find(std::int64_t key) const {
  return FindIn(items_, key);
}

std::vector<std::int64_t> TreeView::PathTo(std::int64_t key) const {
  std::vector<std::int64_t> path;
  PathIn(items_, key, path);
  return path;
}

void TreeView::UserExpanded(std::int64_t key, bool expanded) {
  if (expanded) {
    expanded_.insert(key);
  } else {
    expanded_.erase(key);
  }
}

}  // namespace vantrel::toolkit
