// The event manager: for now its global flags and the start of events by
// script name, which it records (the scripts come with the event core).
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

class TEventManager {
 public:
  using FlagMap = std::map<uint32_t, uint16_t>;
  using StartedEvent = std::pair<std::string, std::string>;  // script name, argument

  TEventManager();
  virtual ~TEventManager() = default;

  uint16_t GetGlobalFlag(uint32_t id) const;
  void SetGlobalFlag(uint32_t id, uint32_t value) { globalFlags[id] = static_cast<uint16_t>(value); }
  const FlagMap& GetGlobalFlags() const { return globalFlags; }

  // Starts the script as an event; recorded in order until scripts exist.
  void StartEvent(const std::string& scriptName, const std::string& argument);
  const std::vector<StartedEvent>& GetStartedEvents() const { return startedEvents; }

 private:
  FlagMap globalFlags;
  std::vector<StartedEvent> startedEvents;
};

// The singleton, made on first use.
TEventManager* GetEventManager();
void ReleaseEventManager();
