// The blacksmith's barrel: the worker hands out, one piece a talk, the first
// piece of his list the hero owns nowhere, and once the hero owns them all
// the next gift of a ten-step rotation.
#include "Event/TEventManager.h"
#include "Event/niseScript/Facility/FacilityScripts.h"
#include "Event/niseScript/Talk/ScriptKit.h"
#include "EventCommand/TItemCommands.h"
#include "Item/TItemManager.h"

namespace niseScript {

namespace {

constexpr uint32_t Worker = 50001;
constexpr const char* WorkerPlate = "仕事人ベルロス";
constexpr uint32_t RotationFlag = 992;
constexpr uint32_t FirstMissing[] = {15050, 3250, 3050, 3550, 3750, 4100, 4101, 4102, 4103, 4104, 4105};
constexpr uint32_t Rotation[] = {3250, 3050, 3550, 3750, 4100, 4101, 4102, 4103, 4104, 4105};
constexpr uint32_t NoGift = 0;

constexpr const char* NotNeeded = ";20そいつはもう使わねえ武器だ。;20";
constexpr const char* TakeThem = ";20好きなだけ持っていきな。";

// Read (and the rotation moved on) while the script builds, so a talk cut
// short still counts.
uint32_t ChooseGift() {
  const TItemManager& items = *GetItemManager();
  for (const uint32_t id : FirstMissing) {
    if (!items.HasItem(id)) return id;
  }
  TEventManager& events = *GetEventManager();
  const uint16_t step = events.GetGlobalFlag(RotationFlag);
  constexpr uint16_t Steps = static_cast<uint16_t>(std::size(Rotation));
  if (step >= Steps) return NoGift;
  events.SetGlobalFlag(RotationFlag, step + 1 == Steps ? 0 : step + 1);
  return Rotation[step];
}

}  // namespace

// The gift comes after the window has closed.
void CopperWepon(uint32_t, std::string) {
  ScriptRun run("CopperWepon");
  const talk::Talk t = talk::TalkOpening(Worker, WorkerPlate, {.actorStance = true, .speakerMotion = {}});
  talk::Page({NotNeeded, TakeThem});
  talk::TalkClosing(t, {.finalBarrier = true});
  const uint32_t gift = ChooseGift();
  if (gift != NoGift) File(new TGiveItemCommand(gift, 0));
}

}  // namespace niseScript
