#include "Global/PartialNotice.h"

#include <set>
#include <string>
#include <string_view>

#include "Common/vornLog.h"

namespace {

// Stand-ins are asked every frame: a name already logged is found without
// building a string.
// The set is never destroyed: a game released from an exit handler forgets
// its notices after static objects may already be gone.
std::set<std::string, std::less<>>& LoggedNames() {
  static auto* logged = new std::set<std::string, std::less<>>;
  return *logged;
}

}  // namespace

void LogPartialOnce(const char* name, const char* missing) {
  auto& logged = LoggedNames();
  if (logged.find(std::string_view(name)) != logged.end()) return;
  logged.emplace(name);
  vornSDK::Common::WriteLogLine(std::string(name) + ": partial, " + missing);
}

void ForgetPartialNotices() { LoggedNames().clear(); }
