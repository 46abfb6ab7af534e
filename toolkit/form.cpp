#include "toolkit/form.h"

namespace vantrel::toolkit {

Control::Control(Form& form, ControlKind kind, std::string name, int index, int controlId)
    : kind_(kind), name_(std::move(name)), index_(index), controlId_(controlId) {
  form.controls_.push_back(this);
}

Form::Form(std::string name, FormArgs design)
    : Control(ControlKind::Form, std::move(name)),
      design_(std::move(design)),
      caption_(design_.caption),
      clientHeight_(design_.clientHeight) {}

bool Form::MenuCommand(int commandId) {
  if (!enabled_) return false;
  for (Control* control : controls_) {
    if (control->Kind() != ControlKind::MenuEntry) continue;
    auto* entry = static_cast<MenuEntry*>(control);
    if (entry->CommandId() == commandId) {
      entry->RaiseClick();
      return true;
    }
  }
  return false;
}

bool Form::KeyDown(std::int16_t keyCode, std::int16_t shift) {
  if (!enabled_ || !onKeyDown) return false;
  onKeyDown(keyCode, shift);
  return keyCode == 0;
}

Control* Form::Find(std::string_view name, int index) const {
  for (Control* control : controls_) {
    if (control->Name() == name && control->Index() == index) return control;
  }
  return nullptr;
}

}  // namespace vantrel::toolkit
