// The report in view as text, for the clipboard.
#include "inspector/report_text.h"

#include <algorithm>
#include <array>
#include <span>
#include <vector>

#include "inspector/frm_main.h"
#include "inspector/frm_main_layout.h"
#include "inspector/report_fields.h"

namespace vantrel {

namespace inspector {
namespace {

// Each section's header (a Label2 index, -1 for none) and its labels, as the report writes
// them.
struct Section {
  int header;
  std::span<const FieldLabel> labels;
};

constexpr std::array<Section, 4> kSections{{
    {-1, kMainSection},
    {0, kParentLevels[0]},
    {1, kParentLevels[1]},
    {2, kParentLevels[2]},
}};

static_assert(kMainSection.size() + kParentLevels.size() * kParentLevels[0].size() ==
                  static_cast<std::size_t>(kLabel1Count),
              "every label in a section");

constexpr std::string_view kLineEnd = "\r\n";

int BottomOf(const toolkit::Label& label) {
  return label.Box().top + label.Box().height;
}

// A section is in view when the client area reaches below all of its labels.
bool InView(const frmMain& form, const Section& section) {
  int bottom = 0;
  for (const FieldLabel& shown : section.labels) {
    bottom = std::max(bottom, BottomOf(form.Label1[shown.label]));
  }
  return bottom <= form.ClientHeight();
}

// The section's labels as they stand on screen: by row (same top), then left to right.
std::vector<const toolkit::Label*> InReadingOrder(const frmMain& form, const Section& section) {
  std::vector<const toolkit::Label*> labels;
  for (const FieldLabel& shown : section.labels) labels.push_back(&form.Label1[shown.label]);
  std::sort(labels.begin(), labels.end(), [](const toolkit::Label* a, const toolkit::Label* b) {
    if (a->Box().top != b->Box().top) return a->Box().top < b->Box().top;
    return a->Box().left < b->Box().left;
  });
  return labels;
}

void AppendSection(const frmMain& form, const Section& section, std::string& text) {
  if (section.header >= 0) {
    text += CopiedCaption(form.Label2[section.header].Caption());
    text += kLineEnd;
  }
  const toolkit::Label* previous = nullptr;
  for (const toolkit::Label* label : InReadingOrder(form, section)) {
    if (previous != nullptr) {
      text += previous->Box().top == label->Box().top ? std::string_view("\t") : kLineEnd;
    }
    text += CopiedCaption(label->Caption());
    previous = label;
  }
  text += kLineEnd;
}

}  // namespace

std::string CopiedCaption(std::string_view caption) {
  std::string text;
  text.reserve(caption.size());
  for (std::size_t i = 0; i < caption.size(); ++i) {
    const char c = caption[i];
    if (c == '\r' && i + 1 < caption.size() && caption[i + 1] == '\n') ++i;
    text += c == '\t' || c == '\r' || c == '\n' ? ' ' : c;
  }
  const std::size_t first = text.find_first_not_of(' ');
  if (first == std::string::npos) return {};
  return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

std::string ReportText(const frmMain& form) {
  std::string text;
  for (const Section& section : kSections) {
    if (InView(form, section)) AppendSection(form, section, text);
  }
  return text;
}

}  // namespace inspector

}  // namespace vantrel
