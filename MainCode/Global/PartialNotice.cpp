#include "Global/PartialNotice.h"

#include <set>
#include <string>
#include <string_view>

#include "Common/vornLog.h"

void LogPartialOnce(const char* name, const char* missing) {
  // Stand-ins are asked every frame: a name already logged is found without
  // building a string.
  static std::set<std::string, std::less<>> logged;
  if (logged.find(std::string_view(name)) != logged.end()) return;
  logged.emplace(name);
  vornSDK::Common::WriteLogLine(std::string(name) + ": partial, " + missing);
}
