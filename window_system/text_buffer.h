// The buffer rule both window systems share for text queries.
#pragma once

#include <string>
#include <string_view>

namespace vantrel::window_system {

// What a caller reads back from a text query's buffer: the UTF-16 content up to its
// first NUL, as UTF-8. A query copies at most count - 1 units, so a text may end in the
// first half of a surrogate pair; that half becomes U+FFFD.
std::string ReadTextBuffer(std::u16string_view buffer);

}  // namespace vantrel::window_system
