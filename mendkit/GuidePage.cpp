/*
 * Reads the environment at each call, so a changed variable takes effect.
 */
#include "GuidePage.h"

#include <cstdlib>

namespace mendkit {

std::string GetGuidePageAddress() {
  const char* address = std::getenv(GuidePageVariable);
  return address != nullptr && *address != '\0' ? std::string(address) : std::string(DefaultGuidePageAddress);
}

}  // namespace mendkit
