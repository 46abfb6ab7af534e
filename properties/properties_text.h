// The Properties window's text: every property of one window, one "Name: value" line each.
#pragma once

#include <string>
#include <vector>

#include "common/types.h"
#include "window_system/window_system.h"

namespace vantrel::properties {

// The Properties of a window as "Name: value" lines, in the order shown, a snapshot taken now.
// A window that is gone, or handle 0, gives one line that says so.
std::vector<std::string> PropertiesLines(window_system::WindowSystem& system, WindowHandle window);

}  // namespace vantrel::properties
