// The controls of the forms toolkit. A control holds its own state; a platform binding,
// when one is attached, is told of every change so it can reflect it onto a real window.
// Without a binding (headless use) the state is all there is, and tests raise events.
// Every control is made with the form it belongs to and registers with it there, so a
// form's member declarations are its list of controls, in order.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <initializer_list>
#include <optional>
#include <set>
#include <span>
#include <string>
#include <utility>
#include <vector>

namespace vantrel::toolkit {

// Places and sizes are in twips: 1440 to the inch, 15 to the pixel at 96 dpi.
struct TwipsRect {
  int left = 0;
  int top = 0;
  int width = 0;
  int height = 0;
  friend constexpr bool operator==(const TwipsRect&, const TwipsRect&) = default;
};

enum class Property { Caption, Enabled, Text, Checked, ClientHeight, Items, Selection };

enum class ControlKind {
  Form,
  Label,
  Line,
  CheckBox,
  Timer,
  TextBox,
  CommandButton,
  Menu,
  MenuEntry,
  TreeView
};

class Form;

class Binding {
 public:
  virtual ~Binding() = default;
  virtual void Changed(Property property) = 0;
};

class Control {
 public:
  Control(const Control&) = delete;
  Control& operator=(const Control&) = delete;
  virtual ~Control() = default;

  ControlKind Kind() const { return kind_; }
  const std::string& Name() const { return name_; }
  // Position in its control array; -1 for a control that stands alone.
  int Index() const { return index_; }

  // The ID automation and tests find the control's window by; 0 for none.
  int ControlId() const { return controlId_; }

  void Bind(Binding* binding) { binding_ = binding; }

 protected:
  // Registers the control with its form, after those made before it.
  Control(Form& form, ControlKind kind, std::string name, int index = -1, int controlId = 0);
  // A form itself.
  Control(ControlKind kind, std::string name)
      : kind_(kind), name_(std::move(name)), index_(-1), controlId_(0) {}
  void Notify(Property property) const {
    if (binding_ != nullptr) binding_->Changed(property);
  }
  // Sets a property; setting the value it already has leaves the window untouched.
  template <typename T, typename Value>
  void Change(T& field, Value&& value, Property property) {
    if (value == field) return;
    field = std::forward<Value>(value);
    Notify(property);
  }

 private:
  ControlKind kind_;
  std::string name_;
  int index_;
  int controlId_;
  Binding* binding_ = nullptr;
};

enum MouseButton : std::int16_t { kLeftButton = 1, kRightButton = 2, kMiddleButton = 4 };

// The Shift argument of mouse and key events: which of these keys are held.
enum ShiftMask : std::int16_t { kShiftMask = 1, kCtrlMask = 2, kAltMask = 4 };

// Key codes of key events, by the key's place rather than the character it types.
enum KeyCode : std::int16_t {
  kKeyTab = 0x09,
  kKeyReturn = 0x0D,
  kKeyPause = 0x13,
  kKeyEscape = 0x1B,
  kKeySpace = 0x20,
  kKeyInsert = 0x2D,
  kKeyC = 0x43,
  kKeyL = 0x4C,
  kKeyP = 0x50,
  kKeyApps = 0x5D,  // the Menu key
  kKeyF5 = 0x74,
  kKeyF8 = 0x77,
  kKeyF10 = 0x79,
};

struct MouseEvent {
  std::int16_t button = 0;
  std::int16_t shift = 0;
  float x = 0;
  float y = 0;
};

enum class Alignment { Left, Right, Center };

struct LabelArgs {
  TwipsRect box{};
  std::string caption{};
  Alignment alignment = Alignment::Left;
  bool opaque = false;
  // A wrapping label breaks a text too wide for its box at word boundaries; one that does
  // not keeps the text on one line and clips it at the box.
  bool wordWrap = true;
  // On one line: a text too wide for the box ends in an ellipsis where it is cut, so a cut
  // never passes for a shorter text.
  bool endEllipsis = false;
  // The widest text the label must show whole: the form's font is made small enough for
  // it to fit the box, within a limit (empty: no such text).
  std::string widest{};
};

class Label : public Control {
 public:
  Label(Form& form, std::string name, int controlId, const LabelArgs& args)
      : Label(form, std::move(name), -1, controlId, args) {}
  // A member of a control array.
  Label(Form& form, std::string name, int index, int controlId, const LabelArgs& args)
      : Control(form, ControlKind::Label, std::move(name), index, controlId), args_(args) {}

  const std::string& Caption() const { return args_.caption; }
  void SetCaption(std::string caption) {
    Change(args_.caption, std::move(caption), Property::Caption);
  }
  const TwipsRect& Box() const { return args_.box; }
  Alignment GetAlignment() const { return args_.alignment; }
  bool Opaque() const { return args_.opaque; }
  bool WordWrap() const { return args_.wordWrap; }
  bool EndEllipsis() const { return args_.endEllipsis; }
  const std::string& Widest() const { return args_.widest; }

  std::function<void(const MouseEvent&)> onMouseUp;
  void RaiseMouseUp(const MouseEvent& e) {
    if (onMouseUp) onMouseUp(e);
  }

 private:
  LabelArgs args_;
};

// Members of a control array are built in place once, in order, and never move, so
// bindings and handlers may keep references to them.
template <typename T, typename Args>
class ControlArray {
 public:
  ControlArray(Form& form, const std::string& name, std::span<const Args> design) {
    int index = 0;
    for (const Args& args : design) items_.emplace_back(form, name, index++, args);
  }
  // Member i gets the control ID firstId + i.
  ControlArray(Form& form, const std::string& name, int firstId, std::span<const Args> design) {
    int index = 0;
    for (const Args& args : design) {
      items_.emplace_back(form, name, index, firstId + index, args);
      ++index;
    }
  }
  ~ControlArray() = default;
  ControlArray(const ControlArray&) = delete;
  ControlArray& operator=(const ControlArray&) = delete;

  T& operator[](int index) { return items_.at(static_cast<std::size_t>(index)); }
  const T& operator[](int index) const { return items_.at(static_cast<std::size_t>(index)); }
  int Count() const { return static_cast<int>(items_.size()); }
  auto begin() { return items_.begin(); }
  auto end() { return items_.end(); }
  auto begin() const { return items_.begin(); }
  auto end() const { return items_.end(); }

 private:
  std::deque<T> items_;
};

// One MouseUp handler serves every label of the array and is given the label's index.
class LabelArray : public ControlArray<Label, LabelArgs> {
 public:
  LabelArray(Form& form, const std::string& name, int firstId, std::span<const LabelArgs> design)
      : ControlArray(form, name, firstId, design) {
    for (Label& label : *this) {
      label.onMouseUp = [this, index = label.Index()](const MouseEvent& e) {
        if (onMouseUp) onMouseUp(index, e);
      };
    }
  }
  std::function<void(int index, const MouseEvent&)> onMouseUp;
};

struct LineArgs {
  int x1 = 0;
  int y1 = 0;
  int x2 = 0;
  int y2 = 0;
};

// A one-pixel solid rule in the window-text colour; it takes no input.
class Line : public Control {
 public:
  Line(Form& form, std::string name, const LineArgs& args)
      : Line(form, std::move(name), -1, args) {}
  // A member of a control array.
  Line(Form& form, std::string name, int index, const LineArgs& args)
      : Control(form, ControlKind::Line, std::move(name), index), args_(args) {}
  const LineArgs& Ends() const { return args_; }

 private:
  LineArgs args_;
};

using LineArray = ControlArray<Line, LineArgs>;

struct CheckBoxArgs {
  TwipsRect box{};
  int tabIndex = 0;
};

// A caption-less two-state check box. Only the user changes its value.
class CheckBox : public Control {
 public:
  CheckBox(Form& form, std::string name, int controlId, const CheckBoxArgs& args)
      : Control(form, ControlKind::CheckBox, std::move(name), -1, controlId), args_(args) {}

  int Value() const { return value_; }
  const TwipsRect& Box() const { return args_.box; }
  int TabIndex() const { return args_.tabIndex; }

  // The user ticked or cleared the box: the new state is stored, then Click is raised.
  void UserSetValue(int value) {
    value_ = value;
    if (onClick) onClick();
  }
  void UserClick() { UserSetValue(value_ == 0 ? 1 : 0); }

  std::function<void()> onClick;

 private:
  CheckBoxArgs args_;
  int value_ = 0;
};

struct TimerArgs {
  int interval = 0;  // milliseconds
  std::string tag{};
  bool enabled = true;
};

class Timer : public Control {
 public:
  Timer(Form& form, std::string name, TimerArgs args)
      : Control(form, ControlKind::Timer, std::move(name)), args_(std::move(args)) {}

  int Interval() const { return args_.interval; }
  bool Enabled() const { return args_.enabled; }
  void SetEnabled(bool enabled) { Change(args_.enabled, enabled, Property::Enabled); }
  // A free text the program keeps with the timer.
  const std::string& Tag() const { return args_.tag; }
  void SetTag(std::string tag) { args_.tag = std::move(tag); }

  std::function<void()> onTimer;
  void Fire() {
    if (onTimer) onTimer();
  }

 private:
  TimerArgs args_;
};

struct TextBoxArgs {
  TwipsRect box{};
  std::string text{};
  Alignment alignment = Alignment::Left;
  int maxLength = 0;  // UTF-16 units; 0 for no limit
  int tabIndex = 0;
  // The widest entry the box must show whole, not scrolled: the form's font is made small
  // enough for it, within a limit (empty: no such entry).
  std::string widest{};
  // Many lines, CR LF between them, each kept on one line however long: the box scrolls
  // both ways, with scroll bars, and never wraps.
  bool multiLine = false;
  // The user can read, select and copy the text, but not change it.
  bool locked = false;
};

// A text box, single-line unless it is made multi-line. Every typed character passes its
// KeyPress handler first, which may replace it; 0 means the box discards it, and a locked
// box discards every one.
class TextBox : public Control {
 public:
  TextBox(Form& form, std::string name, int controlId, TextBoxArgs args)
      : Control(form, ControlKind::TextBox, std::move(name), -1, controlId),
        args_(std::move(args)) {}

  const std::string& Text() const { return args_.text; }
  void SetText(std::string text) {
    if (text == args_.text) return;
    Change(args_.text, std::move(text), Property::Text);
    RaiseChange();
  }
  const TwipsRect& Box() const { return args_.box; }
  Alignment GetAlignment() const { return args_.alignment; }
  int MaxLength() const { return args_.maxLength; }
  int TabIndex() const { return args_.tabIndex; }
  const std::string& Widest() const { return args_.widest; }
  bool MultiLine() const { return args_.multiLine; }
  bool Locked() const { return args_.locked; }

  std::function<void(std::int16_t& keyAscii)> onKeyPress;
  // Returns the character the box should take, 0 to discard it.
  std::int16_t RaiseKeyPress(std::int16_t keyAscii) {
    if (onKeyPress) onKeyPress(keyAscii);
    return keyAscii;
  }
  // The platform's box changed its text under the user's hand; it already shows it.
  void UserChangedText(std::string text) {
    if (text == args_.text) return;
    args_.text = std::move(text);
    RaiseChange();
  }
  // The text changed, by the user or the program.
  std::function<void()> onChange;
  void RaiseChange() {
    if (onChange) onChange();
  }

 private:
  TextBoxArgs args_;
};

struct CommandButtonArgs {
  TwipsRect box{};
  std::string caption{};
  int tabIndex = 0;
};

class CommandButton : public Control {
 public:
  CommandButton(Form& form, std::string name, int controlId, CommandButtonArgs args)
      : Control(form, ControlKind::CommandButton, std::move(name), -1, controlId),
        args_(std::move(args)) {}

  const std::string& Caption() const { return args_.caption; }
  const TwipsRect& Box() const { return args_.box; }
  int TabIndex() const { return args_.tabIndex; }

  std::function<void()> onClick;
  void RaiseClick() {
    if (onClick) onClick();
  }

 private:
  CommandButtonArgs args_;
};

struct MenuEntryArgs {
  std::string caption{};
  int commandId = 0;
  bool checked = false;
};

class MenuEntry : public Control {
 public:
  MenuEntry(Form& form, std::string name, MenuEntryArgs args)
      : Control(form, ControlKind::MenuEntry, std::move(name)), args_(std::move(args)) {}

  const std::string& Caption() const { return args_.caption; }
  void SetCaption(std::string caption) {
    Change(args_.caption, std::move(caption), Property::Caption);
  }
  bool Checked() const { return args_.checked; }
  void SetChecked(bool checked) { Change(args_.checked, checked, Property::Checked); }
  int CommandId() const { return args_.commandId; }

  std::function<void()> onClick;
  void RaiseClick() {
    if (onClick) onClick();
  }

 private:
  MenuEntryArgs args_;
};

struct TreeItem {
  std::int64_t key = 0;  // unique in the tree; it names the item across SetItems
  std::string text{};
  std::vector<TreeItem> children{};
};

struct TreeViewArgs {
  TwipsRect box{};
  int tabIndex = 0;
};

// A tree of items with expand buttons, one item selected. The items are given whole; the
// selection, the expanded items and the item at the top of the view are named by key, so
// they outlast a new set of items that still has them.
class TreeView : public Control {
 public:
  TreeView(Form& form, std::string name, int controlId, const TreeViewArgs& args)
      : Control(form, ControlKind::TreeView, std::move(name), -1, controlId), args_(args) {}

  const TwipsRect& Box() const { return args_.box; }
  int TabIndex() const { return args_.tabIndex; }

  const std::vector<TreeItem>& Items() const { return items_; }
  // Replaces the items. The selection, the expanded items and the top of the view stay
  // where their keys are still there; the others are let go.
  void SetItems(std::vector<TreeItem> items);
  std::optional<std::int64_t> Selected() const { return selected_; }
  bool Expanded(std::int64_t key) const { return expanded_.contains(key); }
  const std::set<std::int64_t>& ExpandedKeys() const { return expanded_; }
  // The first item in view, as far as the platform has said; empty: the first of all.
  std::optional<std::int64_t> TopItem() const { return top_; }
  // Selects the item, expanding the items above it and scrolling it into view; false, with
  // nothing changed, when no item has the key.
  bool Select(std::int64_t key);
  // The item's text; null when no item has the key.
  const TreeItem* Find(std::int64_t key) const;
  // The keys from the root down to the item's, that one last; empty when no item has it.
  std::vector<std::int64_t> PathTo(std::int64_t key) const;

  // The user's hand, as the platform reports it.
  void UserSelected(std::optional<std::int64_t> key) { selected_ = key; }
  void UserExpanded(std::int64_t key, bool expanded);
  void UserScrolled(std::optional<std::int64_t> top) { top_ = top; }
  void UserDoubleClicked() {
    if (onDblClick) onDblClick();
  }
  std::function<void()> onDblClick;

 private:
  TreeViewArgs args_;
  std::vector<TreeItem> items_;
  std::optional<std::int64_t> selected_;
  std::set<std::int64_t> expanded_;
  std::optional<std::int64_t> top_;
};

// A menu that gives its form no menu bar: it is shown only as a popup.
class Menu : public Control {
 public:
  Menu(Form& form, std::string name, std::initializer_list<MenuEntry*> entries)
      : Control(form, ControlKind::Menu, std::move(name)), entries_(entries) {}

  const std::vector<MenuEntry*>& Entries() const { return entries_; }

 private:
  std::vector<MenuEntry*> entries_;
};

}  // namespace vantrel::toolkit
