/*
 * Keeps the name table behind static methods, so registration and lookup share one map.
 */
#include "Event/TScriptManager.h"

#include <map>

#include "Common/vornLog.h"

namespace {
// The map is built on the first call, so it exists however early a name is registered.
std::map<std::string, ScriptFunc>& Scripts() {
  static std::map<std::string, ScriptFunc> scripts;
  return scripts;
}
}  // namespace

void TScriptManager::Register(const std::string& name, ScriptFunc script) { Scripts()[name] = script; }

ScriptFunc TScriptManager::GetScript(const std::string& name) {
  const auto found = Scripts().find(name);
  if (found != Scripts().end()) return found->second;
  vornSDK::Common::WriteLogLine("Error TScriptManager::GetScript \"" + name + "\"");
  return nullptr;
}

size_t TScriptManager::GetScriptCount() { return Scripts().size(); }
