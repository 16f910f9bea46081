/*
 * Builds one message from a missing name and the place searched, then raises it through the
 * three-argument RaiseNotFound.
 */
#include "Common/vornNotFound.h"

#include "Common/vornException.h"
#include "Common/vornString.h"

namespace vornSDK::Common {

void RaiseNotFound(const std::string& name, const std::string& place, const char* file, int line) {
  RaiseNotFound(MakeString("%s (looked for in %s)", name.c_str(), place.c_str()), file, line);
}

}  // namespace vornSDK::Common
