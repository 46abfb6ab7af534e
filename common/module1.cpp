#include "common/module1.h"

namespace vantrel::Module1 {

// The two flags are the program's global state by design (see module1.h).
std::int16_t OnTop = kFalse;   // NOLINT(cppcoreguidelines-avoid-non-const-global-variables)
std::int16_t Paused = kFalse;  // NOLINT(cppcoreguidelines-avoid-non-const-global-variables)

}  // namespace vantrel::Module1
