// The program's two global flags. They hold -1 for true and 0 for false, never anything else.
#pragma once

#include <cstdint>

namespace vantrel::Module1 {

inline constexpr std::int16_t kTrue = -1;
inline constexpr std::int16_t kFalse = 0;

// The only mutable globals, as the program is designed: frmMain sets them, and every form
// reads them (frmLoad and frmProperties join the topmost band while OnTop holds).
// True while the program keeps its windows in the topmost band.
// NOLINTNEXTLINE(cppcoreguidelines-avoid-non-const-global-variables)
extern std::int16_t OnTop;
// True while hover tracking is stopped.
// NOLINTNEXTLINE(cppcoreguidelines-avoid-non-const-global-variables)
extern std::int16_t Paused;

}  // namespace vantrel::Module1
