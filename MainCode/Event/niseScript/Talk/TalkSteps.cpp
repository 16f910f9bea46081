#include "Event/niseScript/TalkSteps.h"

#include "Common/vornLog.h"
#include "Event/TChoiceCommand.h"
#include "Event/TEventManager.h"
#include "Event/TEventObject.h"
#include "Event/TWaitCommands.h"
#include "Event/niseScript/SceneSteps.h"
#include "EventCommand/TCharacterCommands.h"

namespace niseScript {

void Barrier() { Queue(new TWaitCommand(EventChannelBarrier, 0)); }

void Hold(uint16_t frames) { Queue(new TWaitCommand(EventChannelDispatch, frames)); }

void HoldHeroStanding(const char* script) {
  TEventObject* hero = GetEventManager()->GetEventObject(0);
  if (hero == nullptr || !hero->HasCharacter()) {
    vornSDK::Common::WriteLogLine(std::string(script) + ": no hero object 0; the hero is not held");
    return;
  }
  hero->SetIdleCommand(vornSDK::VTL::smart_ptr<TEventCommand>(new TWaitMotionCommand(hero)));
  Queue(new TSetMotionCommand(hero, 0, 1));
}

TChoiceCommand& QueueYesNoChoice(const std::string& question) {
  auto* choice = new TChoiceCommand(question, "はい", "いいえ", "");
  const uint32_t serial = GetEventManager()->AddCommand(vornSDK::VTL::smart_ptr<TEventCommand>(choice), true);
  Queue(new TWaitForCommand(EventChannelDispatch, serial));
  return *choice;
}

void AddAnswer(TChoiceCommand& choice, uint16_t answer, TEventCommand* command) {
  choice.AddCommand(answer, vornSDK::VTL::smart_ptr<TEventCommand>(command));
}

}  // namespace niseScript
