#include "Event/TEventManager.h"
#include "Event/niseScript/Tavern/TavernScripts.h"
#include "Event/niseScript/Tavern/TavernTalks.h"

namespace niseScript {

namespace tavern {

bool FlagSet(uint32_t id) { return FlagValue(id) != 0; }
uint16_t FlagValue(uint32_t id) { return GetEventManager()->GetGlobalFlag(id); }
void SetFlag(uint32_t id, uint16_t value) { GetEventManager()->SetGlobalFlag(id, value); }

bool TakeMenuTurn(uint32_t flag) {
  const bool first = !FlagSet(flag);
  SetFlag(flag, first ? 1 : 0);
  return first;
}

void LeaveInMotion(const frame::Conversation& talk, uint32_t once, uint32_t looping) {
  frame::Barrier();
  PlayMotion(talk.partner, once, 1, 0);
  SetMotion(talk.partner, looping, 1);
}

}  // namespace tavern

// Everyone talks between one prologue and the closing at the end, whether or
// not the number has words of its own; Ruby and the owner close their talks
// themselves.
void BarBody(uint32_t eventNumber, std::string) {
  using namespace tavern;
  if (eventNumber == OwnerPoint) {
    OwnerTalk();
    return;
  }
  frame::Conversation talk = frame::Prologue(frame::PartnerNumber(eventNumber));
  switch (eventNumber) {
    case Ruby: RubyTalk(talk); return;
    case Juo: JuoTalk(talk); break;
    case Lisel: LiselTalk(); break;
    case Sherad: SheradTalk(); break;
    case DelgaPoint: DelgaTalk(talk); break;
    case VeroPoint: VeroTopics(talk); break;
    case FaroggaPoint: FaroggaBands(); break;
    case GanzePoint: GanzeTalk(talk); break;
    case OrlanPoint: OrlanLegends(talk); break;
    case SanrariPoint: SanrariTopics(talk); break;
    case Belf: BelfDrink(); break;
    case HorusPoint: HorusMap(talk); break;
    default: break;
  }
  frame::Epilogue(talk);
}

}  // namespace niseScript
