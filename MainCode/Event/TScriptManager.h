// The registry from event name to compiled-in script function.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <string>

class TScriptManager {
 public:
  using Script = void (*)(uint32_t eventNumber, std::string argument);

  // Enters the game's scripts; run once by the start-up settings load.
  static void RegisterScripts();
  // Null for a name never entered.
  static Script GetScript(const std::string& name);
  static size_t GetScriptCount();
};
