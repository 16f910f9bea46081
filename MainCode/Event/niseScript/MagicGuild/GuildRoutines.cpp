#include <initializer_list>

#include "Event/TEventObject.h"
#include "Event/niseScript/MagicGuild/GuildTalks.h"
#include "Event/niseScript/MagicGuild/MagicGuildScripts.h"
#include "Event/niseScript/Talk/ScriptRun.h"
#include "EventCommand/TCharacterCommands.h"

namespace niseScript {

namespace {

using vornSDK::VTL::smart_ptr;

// Every command here puts a fresh copy of itself at the back of the queue
// when it ends, so a routine repeats while the map stays loaded.
void Background(TEventObject& object, TEventCommand* command) {
  object.AddCommand(smart_ptr<TEventCommand>(command), true);
}

struct PatrolLeg {
  uint32_t turnTo;     // the point whose facing she turns to first, for 20 frames
  uint32_t walkTo;     // the point she walks to, then stands turning to its facing
};

// Between the points 3000 and 3002 by way of their facings; 3001 and 3003
// only give the direction she sets out in.
void Patrol(TEventObject& firin) {
  for (const PatrolLeg leg : {PatrolLeg{3001, 3002}, PatrolLeg{3003, 3000}}) {
    if (!HasPoint(leg.turnTo) || !HasPoint(leg.walkTo)) continue;
    Background(firin, new TTurnToDirectionCommand(&firin, leg.turnTo, 20));
    Background(firin, new TWalkToPointCommand(&firin, leg.walkTo, 1));
    Background(firin, new TTurnToDirectionCommand(&firin, leg.walkTo, 100));
  }
}

// The motion for its loops, then standing for as many.
void Sway(TEventObject& woman, uint32_t motion, uint16_t loops) {
  if (!HasMotion(&woman, motion)) return;
  Background(woman, new TLoopMotionCommand(&woman, motion, loops, 1));
  Background(woman, new TLoopMotionCommand(&woman, 0, loops, 1));
}

}  // namespace

void BeforDainBody(uint32_t eventNumber, std::string) {
  if (eventNumber != guild::Firin && eventNumber != guild::Ratsi && eventNumber != guild::Risti) return;
  TEventObject* object = FindObject(eventNumber);
  if (object == nullptr) return;
  if (eventNumber == guild::Firin) Patrol(*object);
  else if (eventNumber == guild::Ratsi) Sway(*object, 5, 2);
  else Sway(*object, 10, 1);
}

}  // namespace niseScript
