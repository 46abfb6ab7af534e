// Readable test output for the value types.
#pragma once

#include <ostream>

#include "common/types.h"

namespace vantrel {

inline void PrintTo(WindowHandle h, std::ostream* os) {
  *os << "hwnd " << h.value;
}
inline void PrintTo(const Rect& r, std::ostream* os) {
  *os << "{" << r.Left << ", " << r.Top << ", " << r.Right << ", " << r.Bottom << "}";
}

}  // namespace vantrel
