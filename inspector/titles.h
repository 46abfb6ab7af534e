// The titles the inspector window shows besides its startup title.
#pragma once

#include <string>

#include "common/contact_address.h"

namespace vantrel::inspector {

inline std::string IdleTitle() {
  return "Vantrel  -  " + std::string(ContactAddress);
}
inline std::string PausedTitle() {
  return IdleTitle() + "   (PAUSED)";
}

}  // namespace vantrel::inspector
