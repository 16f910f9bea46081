/*
 * Assembles a town conversation from filed steps, in the order Prologue, Opening, pages and
 * gestures, Epilogue. The Conversation made by Prologue carries the two people and their figures
 * to the later blocks. Positions and facings are read while the body builds, but the turns and
 * slides that use them play afterwards.
 */
#include "Event/niseScript/Talk/ConversationFrame.h"

#include "Char/TCharacter.h"
#include "Event/TChoiceCommand.h"
#include "Event/TEventCommand.h"
#include "Event/TEventObject.h"

namespace niseScript::frame {

namespace {
constexpr uint32_t SecondTalkPoints = 60000;
constexpr uint32_t SecondTalkPointShift = 10000;
constexpr uint16_t PlateChangeWait = 20;
}  // namespace

uint32_t PartnerNumber(uint32_t number) {
  // 60001 becomes 50001, while 59999 stays as it is.
  return number >= SecondTalkPoints ? number - SecondTalkPointShift : number;
}

Conversation Prologue(uint32_t partnerNumber) {
  Conversation talk;
  talk.hero = FindObject(0);
  talk.partner = FindObject(partnerNumber);
  HoldInIdle(talk.hero);
  HoldInIdle(talk.partner);
  talk.heroActor = MakeActor(talk.hero, 1);
  talk.partnerActor = MakeActor(talk.partner, 0);
  SetMotion(talk.hero, 0, 1);
  Barrier();
  // The hero may be missing as well; only the partner is tested, because its position is read
  // here.
  if (talk.partner != nullptr) TurnToward(talk.hero, PositionOf(talk.partner));
  ActorSlide(talk.heroActor, true);
  ActorSlide(talk.partnerActor, true);
  return talk;
}

void Opening(std::string_view plate) {
  Speaker(plate);
  WindowOpen();
  Barrier();
}

void LastPage(std::initializer_list<std::string_view> lines) {
  Lines(lines);
  WaitButton();
}

void PlateChange(std::string_view plate) {
  // Only the plate fades, and the wait gives it 20 frames to leave before the name under it
  // changes.
  WindowFade(PlateAlone, false);
  WindowWait(PlateChangeWait);
  Speaker(plate);
  WindowFade(WindowAndPlate, true);
}

void FaceTheHero(Conversation& talk) {
  if (talk.partner == nullptr) return;
  if (talk.hero != nullptr) TurnToward(talk.partner, PositionOf(talk.hero));
  // Still the facing from before the turn, although read after it: the turn above is only filed
  // and has not played yet.
  talk.savedFacing = talk.partner->GetCharacter()->GetDirection();
}

void TurnBack(const Conversation& talk) {
  if (talk.partner == nullptr) return;
  // A turn needs a point to look at, so the kept direction is added to the position: from (5, 0,
  // 3) with facing (0, 0, 1) the partner looks at (5, 0, 4).
  TurnToward(talk.partner, PositionOf(talk.partner) + talk.savedFacing);
}

void Pose(TEventActor* actor, uint32_t motion) {
  Barrier();
  ActorMotion(actor, motion, 1, 0);
  Barrier();
}

void Unpose(TEventActor* actor, uint32_t motion) {
  Barrier();
  ActorMotion(actor, motion, 1, 0);
  // Without this the figure would not go back to its looping rest after the motion.
  ActorSetMotion(actor, 0, 1);
  Barrier();
}

void Gesture(TEventActor* actor, uint32_t motion, uint16_t times) {
  Barrier();
  ActorMotion(actor, motion, times, 1);
  ActorSetMotion(actor, 0, 1);
}

TChoiceCommand& ChoiceFrame(const std::string& question, const std::string& option0, const std::string& option1,
                            const std::string& option2) {
  auto* choice = new TChoiceCommand(question, option0, option1, option2);
  // Filing hands the choice to the event manager, so the caller must not delete it; the reference
  // is for filling the answers while the script builds.
  WaitFor(EventChannelDispatch, File(choice));
  return *choice;
}

void Epilogue(const Conversation& talk) {
  ClearWindow();
  Barrier();
  ActorSlide(talk.heroActor, false);
  ActorSlide(talk.partnerActor, false);
  Barrier();
  WindowClose();
}

}  // namespace niseScript::frame
