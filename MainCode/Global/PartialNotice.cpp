#include "Global/PartialNotice.h"

#include <set>
#include <string>

#include "Common/vornLog.h"

void LogPartialOnce(const char* name, const char* missing) {
  static std::set<std::string> logged;
  if (!logged.insert(name).second) return;
  vornSDK::Common::WriteLogLine(std::string(name) + ": partial, " + missing);
}
