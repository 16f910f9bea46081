// The tavern's owner keeps the hunters' requests. A fulfilled request is
// paid and the talk ends there; otherwise he introduces himself (once per
// cycle of flag 9004, which the guild's gossip also moves) or makes small
// talk by the story's progress, then opens the request board. Both paths
// close the talk in their own way.
#include "Event/FacilityMenuFactory.h"
#include "Event/TEventManager.h"
#include "Event/niseScript/Tavern/TavernTalks.h"
#include "EventCommand/TScreenCommands.h"
#include "Quest/TQuestManager.h"

namespace niseScript::tavern {

namespace {

constexpr const char* OwnerPlate = "紳士的なロアール";
constexpr uint32_t IntroducedFlag = 9004;

constexpr const char* Reward1 = ";20依頼の報酬をお渡しします。;20";
constexpr const char* Reward2 = ";20本当にありがとうございました。";
constexpr const char* Welcome1 = ";20いらっしゃいませ。;20";
constexpr const char* Welcome2 = ";20私はこの酒場の主人、;15ロアールと申します。";
constexpr const char* Requests1 = ";20リアンツ帝国、;15ゼメア教国、;15学者の方々から、";
constexpr const char* Requests2 = "ハンターの皆様への依頼を預かっております。;20";
constexpr const char* Invite1 = ";20腕に覚えがおありでしたら、;15ぜひ";
constexpr const char* Invite2 = "依頼を引き受けてみてください。";
constexpr const char* Drink1 = ";20男達が集まる所に、;15酒は欠かせません。;20";
constexpr const char* Drink2 = ";20急いでここに店を開いたのは正解でした。";
constexpr const char* Quake1 = ";20大きな地震がありましたね;5、;5、;5、;5。;20";
constexpr const char* Quake2 = ";20ここは大丈夫なのでしょうか;5、;5、;5、;5。";

// The two figures out, then the plate, a barrier after each.
void FiguresAndPlateOut(const frame::Conversation& talk) {
  WaitButton();
  ClearWindow();
  frame::Barrier();
  ActorSlide(talk.heroActor, false);
  ActorSlide(talk.partnerActor, false);
  frame::Barrier();
  WindowFade(PlateAlone, false);
  frame::Barrier();
}

void PayReward(const frame::Conversation& talk) {
  Lines({Reward1, Reward2});
  frame::Barrier();
  // Pays at once; its notice and sound stand here in the scene.
  GetQuestManager()->GiveReward();
  FiguresAndPlateOut(talk);
  WindowFade(WindowAlone, false);
}

void SmallTalk() {
  if (FlagValue(IntroducedFlag) == 0) {
    SetFlag(IntroducedFlag, 1);
    frame::Page({Welcome1, Welcome2});
    Lines({Requests1, Requests2, Invite1, Invite2});
  } else if (FlagSet(BandWipedOutFlag)) {
    Lines({Drink1, Drink2});
  } else if (FlagSet(AfterQuakeFlag)) {
    Lines({Quake1, Quake2});
  } else {
    Lines({Invite1, Invite2});
  }
}

// The board writes into the open window and fades window and plate out when
// it is left; the window's own fade then finds it transparent.
void OpenBoard(const frame::Conversation& talk, vornSDK::VTL::smart_ptr<TEventCommand> board) {
  SmallTalk();
  FiguresAndPlateOut(talk);
  File(new TStatusPanelSlideCommand(0));
  GetEventManager()->AddCommand(board, true);
  frame::Barrier();
  File(new TStatusPanelSlideCommand(1));
  WindowFade(WindowAlone, false);
}

}  // namespace

void OwnerTalk() {
  TQuestManager& quests = *GetQuestManager();
  const bool rewardDue = quests.GetAcceptedQuest() != 0 && quests.IsCleared();
  vornSDK::VTL::smart_ptr<TEventCommand> board;
  if (!rewardDue) board = MakeQuestMenu();
  const frame::Conversation talk = frame::Prologue(frame::PartnerNumber(OwnerPoint));
  frame::Opening(OwnerPlate);
  if (rewardDue) PayReward(talk);
  else OpenBoard(talk, board);
}

}  // namespace niseScript::tavern
