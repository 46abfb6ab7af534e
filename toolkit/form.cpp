#include "toolkit/form.h"

#include <algorithm>
#include <optional>
#include <utility>

namespace vantrel::toolkit {
namespace {

// Where a control the keyboard can reach lies, and its place in the tab order.
struct TabPlace {
  TwipsRect box;
  int tabIndex;
};

// The cast is unchecked: Kind must be the class that the control's Kind() reports.
template <typename Kind>
TabPlace PlaceOf(const Control& control) {
  const auto& focusable = static_cast<const Kind&>(control);
  return {focusable.Box(), focusable.TabIndex()};
}

// Empty for a control that never takes the focus.
std::optional<TabPlace> TabPlaceOf(const Control& control) {
  switch (control.Kind()) {
    case ControlKind::CheckBox:
      return PlaceOf<CheckBox>(control);
    case ControlKind::TextBox:
      return PlaceOf<TextBox>(control);
    case ControlKind::CommandButton:
      return PlaceOf<CommandButton>(control);
    case ControlKind::TreeView:
      return PlaceOf<TreeView>(control);
    default:
      return std::nullopt;
  }
}

}  // namespace

// The form gets a bare pointer and does not own the control.
Control::Control(Form& form, ControlKind kind, std::string name, int index, int controlId)
    : kind_(kind), name_(std::move(name)), index_(index), controlId_(controlId) {
  form.controls_.push_back(this);
}

// The caption and height are read from design_, not from the parameter, which has been moved from
// by then. This needs design_ declared before both in the class.
Form::Form(std::string name, FormArgs design)
    : Control(ControlKind::Form, std::move(name)),
      design_(std::move(design)),
      caption_(design_.caption),
      clientHeight_(design_.clientHeight) {}

unsigned Form::AnchorOf(const Control& control) const {
  for (const ControlAnchor& anchor : design_.anchors) {
    if (anchor.control == control.Name()) return anchor.edges;
  }
  return 0;
}

bool Form::MenuCommand(int commandId) {
  if (!enabled_) return false;
  for (Control* control : controls_) {
    if (control->Kind() != ControlKind::MenuEntry) continue;
    auto* entry = static_cast<MenuEntry*>(control);
    if (entry->CommandId() == commandId) {
      // Nothing touches the list after the click handler has run.
      entry->RaiseClick();
      return true;
    }
  }
  return false;
}

bool Form::KeyDown(std::int16_t keyCode, std::int16_t shift) {
  if (!enabled_ || !onKeyDown) return false;
  // The handler gets this call's own copy of the code by reference, so zero afterwards means it
  // took the key.
  onKeyDown(keyCode, shift);
  return keyCode == 0;
}

// Touching an edge is not enough: with a client height of 3000, a box at top 2999 is in view and
// one at 3000 is not.
bool Form::InView(const TwipsRect& box) const {
  return box.left < ClientWidth() && box.top < clientHeight_ && box.left + box.width > 0 &&
         box.top + box.height > 0;
}

std::vector<Control*> Form::TabStops() const {
  // Each control's place looked up once, with its tab index kept for the sort.
  std::vector<std::pair<int, Control*>> inView;
  for (Control* control : controls_) {
    const std::optional<TabPlace> place = TabPlaceOf(*control);
    if (place && InView(place->box)) inView.emplace_back(place->tabIndex, control);
  }
  // Stable, so controls sharing a tab index stay in creation order.
  std::stable_sort(inView.begin(), inView.end(),
                   [](const auto& a, const auto& b) { return a.first < b.first; });
  std::vector<Control*> stops;
  stops.reserve(inView.size());
  for (const auto& entry : inView) stops.push_back(entry.second);
  return stops;
}

Control* Form::NearestTabStop(const Control& control) const {
  const std::vector<Control*> stops = TabStops();
  if (stops.empty()) return nullptr;
  const std::optional<TabPlace> from = TabPlaceOf(control);
  Control* nearest = stops.front();
  // Stops ascend, so the last smaller index wins: from index 4 among 0, 2 and 5 the result is 2;
  // from 0 it stays the first.
  for (Control* stop : stops) {
    if (from && TabPlaceOf(*stop)->tabIndex < from->tabIndex) nearest = stop;
  }
  return nearest;
}

// The index must match exactly; -1 is not a wildcard.
Control* Form::Find(std::string_view name, int index) const {
  for (Control* control : controls_) {
    if (control->Name() == name && control->Index() == index) return control;
  }
  return nullptr;
}

}  // namespace vantrel::toolkit
