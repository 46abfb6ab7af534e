// Moving the program's own windows into and out of the topmost band.
#pragma once

#include "toolkit/form.h"
#include "window_system/window_system.h"

namespace vantrel::ModGen {

// Keep the form above all non-topmost windows, without moving or sizing it.
void SetTopmost(window_system::WindowSystem& windows, const toolkit::Form& form);
// Return the form to the ordinary band, without moving or sizing it.
void ClearTopmost(window_system::WindowSystem& windows, const toolkit::Form& form);

}  // namespace vantrel::ModGen
