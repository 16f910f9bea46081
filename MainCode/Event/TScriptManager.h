// The registry from event name to compiled-in script function. Map events
// (their statements) and the game's code start events by name only; the
// names are entered once at start by the settings load and only read
// afterwards. Names are compared byte for byte.
#pragma once

#include <cstdint>
#include <string>

// An event script: the number of the event object it runs for (0 when started
// by name through the event manager) and its argument text (fields joined by
// ":"). A script only reads state and files event commands.
using ScriptFunc = void (*)(uint32_t eventNumber, std::string argument);

class TScriptManager {
 public:
  // Enters the game's 137 event names in their fixed order.
  static void RegisterScripts();
  // Binds the name, replacing an earlier binding of it.
  static void Register(const std::string& name, ScriptFunc script);
  // Null, with "Error TScriptManager::GetScript" and the name in the log,
  // for a name never entered: the caller runs nothing.
  static ScriptFunc GetScript(const std::string& name);
  static size_t GetScriptCount();
};
