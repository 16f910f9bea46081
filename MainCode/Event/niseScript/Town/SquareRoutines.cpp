// The square's people while the talks are on: circuits of event points,
// a doorway vanished into and another come out of, motions repeated where
// they stand, and one man present only at two stages of the story.
#include "Char/TCharacter.h"
#include "Char/TCharacterControl.h"
#include "Event/TEventManager.h"
#include "Event/TEventObject.h"
#include "Event/niseScript/Talk/ScriptRun.h"
#include "Event/niseScript/Town/RouteSteps.h"
#include "Event/niseScript/Town/SharedRoutes.h"
#include "Event/niseScript/Town/StreetScripts.h"

namespace niseScript {

namespace {

using town::Routine;

constexpr uint32_t GuardianSlainFlag = 4;
constexpr uint32_t EarlyVisitFlag = 60;
constexpr uint32_t LateVisitFlag = 61;
constexpr uint16_t VisitStage = 3;
constexpr uint32_t AllenStart = 3200;

// Allen (50024) walks at stage 3 of his flag only: before the Guardian
// falls the early one, after it the late one, which starts him at 3200.
void AllenRoute(TEventObject& allen) {
  TEventManager& events = *GetEventManager();
  Routine route(allen);
  if (events.GetGlobalFlag(GuardianSlainFlag) == 0) {
    if (events.GetGlobalFlag(EarlyVisitFlag) == VisitStage) {
      for (const uint32_t point : {3108u, 3109u, 3111u, 3110u}) {
        route.Walk(point);
        route.Face(point, 20);
      }
      return;
    }
  } else if (events.GetGlobalFlag(LateVisitFlag) == VisitStage) {
    if (HasPoint(AllenStart)) {
      const EventPoint& start = events.GetEventPoint(AllenStart);
      allen.GetCharacter()->SetPosition(start.position);
      allen.GetCharacter()->GetControl().SetDirection(start.direction);
    }
    route.Walks({3201, 3202, 3203, 3204, 3205, 3200});
    return;
  }
  // Not in town at this stage: unseen, untriggered and no obstacle.
  allen.DisableTrigger();
  allen.Hide();
  allen.GetCharacter()->SetBodyRank(TCharacter::RankNone);
}

void PutRoutine(uint32_t number, TEventObject& person) {
  Routine route(person);
  switch (number) {
    case 50011: town::SwingOnce(route); break;
    case 50012: town::SwayTwice(route); break;
    case 50014: town::StretchAndLook(route); break;
    case 50024: AllenRoute(person); break;
    case 53001:
      route.Walk(3000);
      route.Face(3000, 20);
      route.Walk(3001);
      route.Face(3001, 20);
      route.Walks({3002, 3003});
      route.Face(3003, 120);
      route.Walks({3004, 3005, 3006});
      route.Face(3006, 30);
      route.Face(3007, 60);
      break;
    case 51007: town::ShrugOnce(route); break;
    case 51008: town::PatrolRound(route); break;
    case 52007: town::DoorwayLine(route); break;
    default: break;
  }
}

bool HasRoutine(uint32_t number) {
  switch (number) {
    case 50011: case 50012: case 50014: case 50024: case 53001: case 51007: case 51008: case 52007:
      return true;
    default:
      return false;
  }
}

}  // namespace

void BeforTownBody(uint32_t eventNumber, std::string) {
  if (!HasRoutine(eventNumber)) return;
  TEventObject* person = FindObject(eventNumber);
  if (person != nullptr) PutRoutine(eventNumber, *person);
}

}  // namespace niseScript
