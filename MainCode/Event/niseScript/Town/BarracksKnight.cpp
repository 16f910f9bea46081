// The new knight of the other chapter: while that chapter's save has been
// carried over as cleared and its items not yet handed over, he offers to
// hand them over and "はい" takes the hero to the map where he does;
// otherwise he speaks of the empire's knights.
#include "Event/TChoiceCommand.h"
#include "Event/TEventManager.h"
#include "Event/TMessageCommand.h"
#include "Event/TMessageWindowCommands.h"
#include "Event/TWaitCommands.h"
#include "Event/niseScript/Talk/ScriptKit.h"
#include "Event/niseScript/Town/Barracks.h"
#include "EventCommand/TCharacterCommands.h"
#include "EventCommand/TGameStateCommands.h"

namespace niseScript::barracks {

namespace {

constexpr uint32_t CarriedOverClearedFlag = 10000;
constexpr uint32_t HandedOverFlag = 62;
constexpr const char* HandOverMap = "id_62.bmap";

constexpr const char* KnightPlate = "新米騎士ケルダンテ";
constexpr const char* Offer = "アイテムを全て受け取りますか？";
constexpr const char* FollowMe = ";20では、;15私についてきてください。";
constexpr const char* AnotherTime = ";20わかりました。;15では、;15また今度。";
constexpr const char* Knights1 = ";20リアンツ帝国の騎士は、;15騎士道と礼節を重んじ、";
constexpr const char* Knights2 = "来たるべき世を担う者たちです。";
constexpr const char* Knights3 = ";20その一員であることを、;15私は誇りに思います。";

void AddMotion(TChoiceCommand& choice, uint16_t option, TEventObject* knight, uint32_t motion, bool loop) {
  if (!HasMotion(knight, motion)) return;
  if (loop) {
    AddToOption(choice, option, new TSetMotionCommand(knight, motion, 1));
  } else {
    AddToOption(choice, option, new TPlayMotionCommand(knight, motion, 1, 0));
  }
}

// The answer's line, his bow (motions 30 and 28) and the talk closed.
void Answer(TChoiceCommand& choice, uint16_t option, const frame::Conversation& talk, const char* line) {
  AddToOption(choice, option, new TClearMessageCommand());
  AddToOption(choice, option, new TMessageCommand(line, 1));
  AddToOption(choice, option, new TWaitButtonCommand());
  AddToOption(choice, option, new TWaitCommand(EventChannelBarrier, 0));
  AddMotion(choice, option, talk.partner, 30, false);
  AddMotion(choice, option, talk.partner, 28, true);
  AddToOption(choice, option, new TClearMessageCommand());
  OptionClosing(choice, option, talk);
}

}  // namespace

bool KnightTalk(const frame::Conversation& talk) {
  PlayMotion(talk.partner, 29, 1, 0);
  frame::Opening(KnightPlate);
  const TEventManager& events = *GetEventManager();
  if (events.GetGlobalFlag(CarriedOverClearedFlag) != 0 && events.GetGlobalFlag(HandedOverFlag) == 0) {
    TChoiceCommand& choice = QueueYesNoChoice(Offer);
    Answer(choice, Yes, talk, FollowMe);
    AddToOption(choice, Yes, new TWaitCommand(EventChannelBarrier, 0));
    AddToOption(choice, Yes, new TScreenFadeCommand(0, 1.0f, 0.05f, 1));
    AddToOption(choice, Yes, new TChangeSceneCommand(SceneLeaveField, "", 0));
    AddToOption(choice, Yes, new TChangeSceneCommand(SceneTown, HandOverMap, 0));
    Answer(choice, No, talk, AnotherTime);
    return true;
  }
  Lines({Knights1, Knights2, Knights3});
  WaitButton();
  Barrier();
  PlayMotion(talk.partner, 30, 1, 0);
  SetMotion(talk.partner, 28, 1);
  return false;
}

}  // namespace niseScript::barracks
