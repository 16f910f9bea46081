// The training ground and the motion hold.
#include <cstdlib>

#include "Common/TokenFunctions.h"
#include "Event/TEventObject.h"
#include "Event/niseScript/Facility/FacilityScripts.h"
#include "Event/niseScript/Talk/ScriptKit.h"
#include "EventCommand/TCharacterCommands.h"
#include "Global/GameState.h"
#include "Status/THeroStatus.h"
#include "Status/TStatusManager.h"

namespace niseScript {

namespace {

constexpr uint32_t TrainingMonster = 11000;
constexpr uint32_t TrainingPoint = 101;

// A decimal number as a string-to-long reads it: blanks skipped, a sign,
// digits up to the first other character; no digits read as 0.
int32_t NumberOf(const std::string& text) { return static_cast<int32_t>(std::strtol(text.c_str(), nullptr, 10)); }

}  // namespace

// The monster that cannot die, at the hero's level of now; no map and no
// return item until the next map load puts the field flags back.
void Training(uint32_t, std::string) {
  ScriptRun run("Training");
  TrainingFlag = 1;
  MapAllowedFlag = 0;
  ReturnItemFlag = 0;
  SetMotion(FindObject(0), 0, 1);
  const uint32_t level = GetStatusManager()->GetHeroStatus()->GetLevel();
  story::SpawnEnemy(TrainingMonster, level, TrainingPoint);
  story::ReleaseField();
  story::FadeIn();
}

// "motion:frame": the object's character stands on that frame whenever no
// event drives it, for as long as the map is loaded. The hold goes on the
// object's own background queue, outside the event's waits.
void StopAnimationNo(uint32_t eventNumber, std::string argument) {
  ScriptRun run("StopAnimationNo");
  std::string rest = argument;
  std::string token;
  const int32_t motion = NumberOf(PopToken(token, rest, ":"));
  const int32_t frame = NumberOf(rest);
  TEventObject* object = FindObject(eventNumber);
  if (object == nullptr || !HasMotion(object, static_cast<uint32_t>(motion))) return;
  object->AddCommand(vornSDK::VTL::smart_ptr<TEventCommand>(
                         new TStopAnimationCommand(object, static_cast<uint32_t>(motion), static_cast<uint32_t>(frame))),
                     true);
}

}  // namespace niseScript
