/*
 * Turns the answer of an accessibility lookup into the lines the Properties window adds below the
 * window's own. The outcome is decided first: a pending lookup gives no lines, a missing element
 * or a silent target gives one, and a found element gives eight in a fixed order. A value the
 * element lacks still gets its line, so the set of lines does not change from one element to the
 * next.
 */
#include "properties/element_text.h"

#include <cstdint>
#include <optional>

#include "common/decimal_text.h"
#include "properties/properties_text.h"
#include "properties/property_names.h"

namespace vantrel::properties {
namespace {

using accessibility::Element;
using accessibility::Outcome;

std::string Line(std::string_view name, std::string_view value) {
  std::string line(name);
  line += kNameSeparator;
  line += value;
  return line;
}

std::string TextOrNone(const std::optional<std::string>& text) {
  // An empty text reads like an absent one, so a line never ends bare after its separator.
  return text && !text->empty() ? OneLine(*text) : std::string(kNone);
}

std::string RoleText(const Element& e) {
  if (!e.role) return std::string(kNone);
  return OneLine(e.role->text) + " (" + DecimalText(std::int64_t{e.role->number}) + ")";
}

std::string StateText(const Element& e) {
  if (!e.state) return std::string(kNone);
  std::string words;
  for (const std::string& word : e.state->words) {
    if (!words.empty()) words += ", ";
    words += OneLine(word);
  }
  return words + " (" + Hex8(e.state->bits) + ")";
}

std::string ChildIdText(const Element& e) {
  std::string text = DecimalText(std::int64_t{e.childId});
  if (e.childId == 0) (text += ' ') += kObjectItself;
  return text;
}

}  // namespace

std::vector<std::string> ElementLines(const accessibility::Answer& answer) {
  switch (answer.outcome) {
    case Outcome::Pending:
      return {};
    case Outcome::None:
      return {Line(kElement, kNone)};
    case Outcome::NotResponding:
      return {Line(kElement, kNotResponding)};
    case Outcome::Found:
      // Found alone leaves the switch, so the element below is read just when the lookup has one.
      break;
  }
  const Element& e = answer.element;
  return {
      Line(kElementName, TextOrNone(e.name)),
      Line(kElementRole, RoleText(e)),
      Line(kElementState, StateText(e)),
      Line(kElementValue, TextOrNone(e.value)),
      Line(kElementDescription, TextOrNone(e.description)),
      Line(kElementDefaultAction, TextOrNone(e.defaultAction)),
      Line(kElementRectangle, e.rectangle ? RectText(*e.rectangle) : std::string(kNone)),
      Line(kElementChildId, ChildIdText(e)),
  };
}

}  // namespace vantrel::properties
