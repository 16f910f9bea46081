#include "Event/niseScript/Town/ChapterTalk.h"

#include "Char/TCharacter.h"
#include "Event/TEventObject.h"
#include "Event/niseScript/Talk/ScriptRun.h"
#include "Event/niseScript/Talk/TalkSteps.h"

namespace niseScript::town {

ChapterConversation ChapterSetUp(uint32_t speakerNumber) {
  ChapterConversation talk;
  talk.hero = FindObject(0);
  talk.speaker = FindObject(speakerNumber);
  HoldInIdle(talk.hero);
  HoldInIdle(talk.speaker);
  talk.heroActor = MakeActor(talk.hero, 1);
  talk.speakerActor = MakeActor(talk.speaker, 0);
  SetMotion(talk.hero, 0, 1);
  Barrier();
  if (talk.speaker != nullptr) TurnToward(talk.hero, PositionOf(talk.speaker));
  ActorSlide(talk.heroActor, true);
  ActorSlide(talk.speakerActor, true);
  return talk;
}

void ChapterOpening(ChapterConversation& talk, std::string_view plate, bool turns) {
  talk.turns = turns && talk.speaker != nullptr;
  if (talk.turns) {
    TurnToward(talk.speaker, PositionOf(talk.hero));
    talk.facing = talk.speaker->GetCharacter()->GetDirection();
  }
  Speaker(plate);
  WindowFade(WindowAndPlate, true);
  Barrier();
}

void ChapterPage(const char* text) {
  if (text != nullptr) Line(text);
  WaitButton();
  ClearWindow();
  Barrier();
}

void ChapterClose(const ChapterConversation& talk) {
  ActorSlide(talk.heroActor, false);
  ActorSlide(talk.speakerActor, false);
  Barrier();
  WindowFade(WindowAndPlate, false);
  if (talk.turns) TurnToward(talk.speaker, PositionOf(talk.speaker) + talk.facing);
}

}  // namespace niseScript::town
