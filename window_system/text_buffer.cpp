/*
 * Turns a UTF-16 buffer into UTF-8 up to its first NUL, or whole if it has none.
 */
#include "window_system/text_buffer.h"

#include "common/utf.h"

namespace vantrel::window_system {

std::string ReadTextBuffer(std::u16string_view buffer) {
  return Utf16ToUtf8(buffer.substr(0, buffer.find(u'\0')));
}

}  // namespace vantrel::window_system
