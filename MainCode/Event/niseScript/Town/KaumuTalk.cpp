// エルオ, the far-seeing scholar: the first time he tells the hero how to get
// into the tower and gives him the return feather he has no use for; later
// he speaks of the Guardian's victim, or of the great earthquake.
#include "Event/TEventManager.h"
#include "Event/niseScript/Talk/ScriptKit.h"
#include "Event/niseScript/Town/ScholarScripts.h"
#include "EventCommand/TItemCommands.h"

namespace niseScript {

namespace {

constexpr uint32_t Scholar = 50001;
constexpr const char* Plate = "【百里眼】のエルオ";
constexpr uint32_t GiftGivenFlag = 9005;
constexpr uint32_t ReturnFeather = 999;

constexpr const char* TowerPass = ";40イヴァリーの塔はハンター街にあるから、;15ギルドの通行証が要るよ。";
constexpr const char* AskJuo = ";20酒場にいるギルドマスターのジュオに話してごらん。";
constexpr const char* OneMore = ";20そうそう、;15もう一つあったんだ。";
constexpr const char* Gift = ";20私は使わないから、;15君にあげよう。";
constexpr const char* Quake = ";40大きな地震があったけど、;15何が起きたんだろう;5…;5…;5…;5…";
constexpr const char* Victim = ";40この前、;15ハンターがガーディアンにやられたそうだよ。";
constexpr const char* TakeCare = ";20君も気をつけて;5…;5…;5…;5…";

}  // namespace

void KaumuBody(uint32_t, std::string) {
  using namespace talk;
  TEventManager& events = *GetEventManager();
  TEventObject* hero = FindObject(0);
  TEventObject* scholar = FindObject(Scholar);
  HoldInIdle(hero);
  HoldInIdle(scholar);
  SetMotion(hero, 0, 1);
  Talk t{hero, scholar, MakeActor(hero, 1), MakeActor(scholar, 0)};
  Barrier();
  Speaker(Plate);
  ActorSlide(t.H, true);
  t.slideInSerial = ActorSlide(t.T, true);
  WindowFade(WindowAndPlate, true);
  Barrier();
  if (events.GetGlobalFlag(GiftGivenFlag) == 0) {
    // Set at once: a talk cut short never gives the feather twice.
    events.SetGlobalFlag(GiftGivenFlag, 1);
    Page({TowerPass, AskJuo});
    Lines({OneMore, Gift});
    Barrier();
    File(new TGiveItemCommand(ReturnFeather, 0));
  } else if (events.GetGlobalFlag(4) != 0) {
    Line(Quake);
  } else {
    Lines({Victim, TakeCare});
  }
  WaitButton();
  ClearWindow();
  TalkClosing(t, {.finalBarrier = true});
}

}  // namespace niseScript
