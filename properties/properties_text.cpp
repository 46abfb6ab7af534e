#include "properties/properties_text.h"

#include <cstdint>

#include "common/decimal_text.h"

namespace vantrel::properties {

std::vector<std::string> PropertiesLines(window_system::WindowSystem& system, WindowHandle window) {
  const std::string handle = DecimalText(static_cast<std::int64_t>(window.value));
  if (!window) return {"Window Handle: 0 (no window)"};
  if (!system.IsWindow(window))
    return {"Window Handle: " + handle + ": this window no longer exists"};
  return {"Window Handle: " + handle};
}

}  // namespace vantrel::properties
