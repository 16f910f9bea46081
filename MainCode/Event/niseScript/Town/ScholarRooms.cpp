// The scholars' rooms' registered scripts. Once the talks are off, the
// preparing scripts keep out of sight whoever is away at the story's stage.
#include "Event/TEventManager.h"
#include "Event/TEventObject.h"
#include "Event/niseScript/Talk/GatedScript.h"
#include "Event/niseScript/Talk/ScriptRun.h"
#include "Event/niseScript/Town/ScholarScripts.h"

namespace niseScript {

namespace {

constexpr uint32_t Scholar = 50001;
constexpr uint32_t Assistant = 50002;       // in エルオ's room
constexpr uint32_t RigimuTalkPoint = 51001;  // in ルシーノ's room

bool FlagSet(uint32_t id) { return GetEventManager()->GetGlobalFlag(id) != 0; }

void Hide(uint32_t number) {
  if (TEventObject* object = FindPlainObject(number)) object->Hide();
}

// ルシーノ is away while the story has taken him out: his figure hidden and
// his talk point off.
void RigimuAway() {
  Hide(Scholar);
  if (TEventObject* point = FindPlainObject(RigimuTalkPoint)) point->DisableTrigger();
}

}  // namespace

void Befor_Rigimu(uint32_t eventNumber, std::string argument) {
  ScriptRun run("Befor_Rigimu");
  if (TalksOn()) {
    EmptyScript(eventNumber, argument);
    return;
  }
  if (FlagSet(21) && !FlagSet(27)) RigimuAway();
  if (FlagSet(29) && !(FlagSet(34) && FlagSet(36) && FlagSet(38) && FlagSet(40))) RigimuAway();
}

void Rigimu(uint32_t eventNumber, std::string argument) { RunGated("Rigimu", eventNumber, argument, RigimuBody); }

// Exactly one of the two people of エルオ's room is there.
void Befor_Kaumu(uint32_t eventNumber, std::string argument) {
  ScriptRun run("Befor_Kaumu");
  if (TalksOn()) {
    EmptyScript(eventNumber, argument);
    return;
  }
  Hide(FlagSet(13) && !FlagSet(19) ? Scholar : Assistant);
}

void Kaumu(uint32_t eventNumber, std::string argument) { RunGated("Kaumu", eventNumber, argument, KaumuBody); }

}  // namespace niseScript
