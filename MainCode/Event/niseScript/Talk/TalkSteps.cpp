/*
 * Turns each script step into a command object and hands it to File, whose serial comes back so
 * that a later WaitFor can name that command. Steps on objects and actors check their target first
 * and answer NoSerial instead of filing, so a script with a missing character still runs on. Idle
 * commands bypass this path: HoldInIdle and MakeActor set them at once, while the script builds.
 * Pages and the yes/no question are put together from the single steps.
 */
#include "Event/niseScript/Talk/TalkSteps.h"

#include "Char/TCharacter.h"
#include "Common/vornLog.h"
#include "Event/TChoiceCommand.h"
#include "Event/TEventActor.h"
#include "Event/TEventActorCommands.h"
#include "Event/TEventManager.h"
#include "Event/TEventObject.h"
#include "Event/TMessageCommand.h"
#include "Event/TMessageWindowCommands.h"
#include "Event/TWaitCommands.h"
#include "Event/niseScript/Talk/ScriptRun.h"
#include "EventCommand/TCharacterCommands.h"
#include "dx/dx8_3d/vornFrame.h"

namespace niseScript {

using vornSDK::VTL::smart_ptr;

uint32_t Barrier() { return File(new TWaitCommand(EventChannelBarrier, 0)); }

uint32_t Hold(uint16_t frames) { return File(new TWaitCommand(EventChannelDispatch, frames)); }

uint32_t WaitFor(uint32_t channel, uint32_t serial) { return File(new TWaitForCommand(channel, serial)); }

uint32_t WindowWait(uint16_t frames) { return File(new TWaitCommand(EventChannelMessage, frames)); }

// The view is copied into a string because the command outlives this call and the caller's text
// might not.
uint32_t Speaker(std::string_view plate) { return File(new TSpeakerNameCommand(std::string(plate))); }

uint32_t WindowFade(uint32_t kind, bool in) { return File(new TMessageWindowFadeCommand(kind, in ? 1 : 0)); }

uint32_t Line(std::string_view text) { return File(new TMessageCommand(std::string(text), 1)); }

uint32_t RunOn(std::string_view text) { return File(new TMessageCommand(std::string(text), 0)); }

void Lines(std::initializer_list<std::string_view> lines) {
  for (const std::string_view line : lines) Line(line);
}

// The button wait must be filed before the clear; the other way round the text would be gone
// before the player confirms.
void Page(std::initializer_list<std::string_view> lines) {
  Lines(lines);
  WaitButton();
  ClearWindow();
}

uint32_t WaitButton() { return File(new TWaitButtonCommand()); }

uint32_t ClearWindow() { return File(new TClearMessageCommand()); }

void HoldInIdle(TEventObject* object) {
  if (object == nullptr) return;
  object->SetIdleCommand(smart_ptr<TEventCommand>(new TWaitMotionCommand(object)));
}

// A null object gives a null actor, which ActorSlide in turn answers with NoSerial, so callers can
// pass the result on untested.
TEventActor* MakeActor(TEventObject* object, uint8_t side) {
  if (object == nullptr) return nullptr;
  TEventActor* actor = CreateEventActor(&object->GetCharacter()->GetModel(), side);
  actor->SetIdleCommand(smart_ptr<TEventCommand>(new TActorAnimateCommand(actor)));
  return actor;
}

uint32_t SetMotion(TEventObject* object, uint32_t motion, uint8_t loop) {
  if (!HasMotion(object, motion)) return NoSerial;
  return File(new TSetMotionCommand(object, motion, loop));
}

uint32_t PlayMotion(TEventObject* object, uint32_t motion, uint16_t count, uint8_t loop) {
  if (!HasMotion(object, motion)) return NoSerial;
  return File(new TPlayMotionCommand(object, motion, count, loop));
}

uint32_t WaitMotion(TEventObject* object) {
  if (object == nullptr) return NoSerial;
  return File(new TWaitMotionCommand(object));
}

uint32_t TurnToward(TEventObject* object, const D3DXVECTOR3& position) {
  if (object == nullptr) return NoSerial;
  return File(new TTurnToPointCommand(object, position.x, position.y, position.z));
}

uint32_t TurnToFacing(TEventObject* object, uint32_t pointId) {
  if (object == nullptr || !HasPoint(pointId)) return NoSerial;
  return File(new TTurnToPointCommand(object, pointId));
}

uint32_t WalkTo(TEventObject* object, uint32_t pointId) {
  // Both walking motions are checked before anything is filed: an object that has motion 3 but
  // lacks 4 stays where it is and the caller gets NoSerial.
  if (object == nullptr || !HasPoint(pointId) || !HasMotion(object, 3) || !HasMotion(object, 4)) return NoSerial;
  return File(new TMoveToPointCommand(object, pointId, 3, 4));
}

uint32_t ShowObject(TEventObject* object, bool show) {
  if (object == nullptr) return NoSerial;
  return File(new TShowEventObjectCommand(object, show ? 1 : 0));
}

uint32_t ObjectWaits(TEventObject* object, uint16_t frames) {
  if (object == nullptr) return NoSerial;
  return File(new TWaitCommand(object, frames));
}

// Reads the frame at the moment of the call, so moves still waiting in a queue are not reflected.
// The origin is also a valid position; a caller that must tell the cases apart tests for null
// first.
D3DXVECTOR3 PositionOf(const TEventObject* object) {
  if (object == nullptr || object->GetFrame() == nullptr) return D3DXVECTOR3(0, 0, 0);
  return object->GetFrame()->GetPosition();
}

uint32_t ActorSlide(TEventActor* actor, bool in) {
  if (actor == nullptr) return NoSerial;
  return File(new TActorSlideCommand(actor, in ? 1 : 0));
}

uint32_t ActorMotion(TEventActor* actor, uint32_t motion, uint16_t count, uint8_t loop) {
  if (!HasMotion(actor, motion)) return NoSerial;
  return File(new TActorMotionCommand(actor, motion, count, loop));
}

uint32_t ActorSetMotion(TEventActor* actor, uint32_t motion, uint8_t loop) {
  if (!HasMotion(actor, motion)) return NoSerial;
  return File(new TActorSetMotionCommand(actor, motion, loop));
}

// The idle command is set at once, while the motion change is filed and takes its turn among the
// queued commands.
void HoldHeroStanding(const char* script) {
  TEventObject* hero = GetEventManager()->GetEventObject(0);
  if (hero == nullptr || !hero->HasCharacter()) {
    vornSDK::Common::WriteLogLine(std::string(script) + ": no hero object 0; the hero is not held");
    return;
  }
  HoldInIdle(hero);
  SetMotion(hero, 0, 1);
}

TChoiceCommand& QueueYesNoChoice(const std::string& question) {
  auto* choice = new TChoiceCommand(question, "はい", "いいえ", "");
  // File(choice) is evaluated as an argument, so the question is queued before the wait that needs
  // its serial. The reference returned is to that same queued object, which is why answers added
  // later still reach it.
  WaitFor(EventChannelDispatch, File(choice));
  return *choice;
}

void AddAnswer(TChoiceCommand& choice, uint16_t answer, TEventCommand* command) {
  // The raw pointer gets its owner here, so pass a newly made command, never one already filed or
  // added to another list.
  choice.AddCommand(answer, smart_ptr<TEventCommand>(command));
}

}  // namespace niseScript
