// The note a stand-in function leaves for a use it does not support.
#pragma once

#include <string>

namespace platform {

// "platform: <function>: not supported: <what>" on stderr, once per text.
void LogNotSupported(const char* function, const std::string& what);

}  // namespace platform
