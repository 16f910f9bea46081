// The error of a resource that nothing yields, naming where it was looked for.
#pragma once

#include <string>

namespace vornSDK::Common {

// Where a name opened through the mounted resource file systems was looked for.
inline constexpr const char* MountedArchives = "the mounted resource archives";

// Logs "NotFound <name> (looked for in <place>)" and raises it as a CException
// of the given source file and line.
[[noreturn]] void RaiseNotFound(const std::string& name, const std::string& place, const char* file, int line);

}  // namespace vornSDK::Common
