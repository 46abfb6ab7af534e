#include "common/module1.h"

namespace vantrel::Module1 {

std::int16_t OnTop = kFalse;
std::int16_t Paused = kFalse;

}  // namespace vantrel::Module1
