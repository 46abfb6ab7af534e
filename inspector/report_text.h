// The report as plain text, for the clipboard.
#pragma once

#include <string>
#include <string_view>

namespace vantrel {
class frmMain;
}

namespace vantrel::inspector {

// The sections in view at the form's client height, top down: a parent section's header
// on a line of its own, then its rows as they stand on screen, each row one line with its
// labels from left to right separated by tabs. CRLF ends every line, the last one too.
std::string ReportText(const frmMain& form);

// A label's whole caption as the text gives it: blanks around it removed, and each tab
// and line break (CR LF, CR or LF) in it made one blank, so a window text full of them
// still keeps to its row and column. Ampersands stay as the caption has them.
std::string CopiedCaption(std::string_view caption);

}  // namespace vantrel::inspector
