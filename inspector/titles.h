// The inspector window's titles.
#pragma once

#include <string>
#include <string_view>

#include "common/contact_address.h"

namespace vantrel::inspector {

inline constexpr std::string_view kTitlePrefix = "Vantrel  -  ";
inline constexpr std::string_view kPausedSuffix = "   (PAUSED)";

inline std::string StartupTitle() {
  return std::string(kTitlePrefix) + "Right Click For Menu";
}
inline std::string IdleTitle() {
  return std::string(kTitlePrefix) + std::string(ContactAddress);
}
inline std::string PausedTitle() {
  return IdleTitle() + std::string(kPausedSuffix);
}
// The title while the report shows a window whose handle the user typed.
inline std::string InfoTitle(std::string_view handle) {
  return std::string(kTitlePrefix) + "Info For Window " + std::string(handle) +
         std::string(kPausedSuffix);
}

}  // namespace vantrel::inspector
