#include "Event/TScriptManager.h"

#include "Global/PartialNotice.h"

namespace {
std::map<std::string, TScriptManager::Script>& Scripts() {
  static std::map<std::string, TScriptManager::Script> scripts;
  return scripts;
}
}  // namespace

void TScriptManager::RegisterScripts() { LogPartialOnce("TScriptManager", "no event script is registered yet"); }

TScriptManager::Script TScriptManager::GetScript(const std::string& name) {
  const auto found = Scripts().find(name);
  return found == Scripts().end() ? nullptr : found->second;
}

size_t TScriptManager::GetScriptCount() { return Scripts().size(); }
