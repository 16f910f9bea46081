/*
 * Plays a street talk in steps that must run in order: the set-up fills the frame, the opening
 * settles whether the speaker turns, and the close reads that to turn him back.
 */
#include "Event/niseScript/Town/ChapterTalk.h"

#include "Event/niseScript/Talk/TalkSteps.h"

namespace niseScript::town {

ChapterConversation ChapterSetUp(uint32_t speakerNumber) { return {frame::Prologue(speakerNumber)}; }

void ChapterOpening(ChapterConversation& talk, std::string_view plate, bool turns) {
  // Without a partner the talk is still, whatever was asked.
  talk.turns = turns && talk.frame.partner != nullptr;
  if (talk.turns) frame::FaceTheHero(talk.frame);
  frame::Opening(plate);
}

void ChapterPage(const char* text) {
  if (text != nullptr) Line(text);
  WaitButton();
  ClearWindow();
  Barrier();
}

void ChapterClose(const ChapterConversation& talk) {
  ActorSlide(talk.frame.heroActor, false);
  ActorSlide(talk.frame.partnerActor, false);
  Barrier();
  frame::WindowClose();
  if (talk.turns) frame::TurnBack(talk.frame);
}

}  // namespace niseScript::town
