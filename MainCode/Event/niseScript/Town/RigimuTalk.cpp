// ルシーノ, the scholar of every odd fact: before the Guardian falls he sends
// the hero to the tavern; after it he wonders what lies beyond it.
#include "Event/TEventManager.h"
#include "Event/niseScript/Talk/ScriptKit.h"
#include "Event/niseScript/Town/ScholarScripts.h"

namespace niseScript {

namespace {

constexpr uint32_t Scholar = 50001;
constexpr const char* Plate = "【雑識者】ルシーノ";

constexpr const char* Slain = ";20ガーディアンを倒したそうだな。;20";
constexpr const char* Beyond = ";20あの先に何があるのか;5…;5…;5…;5…;20";
constexpr const char* TowerLeft = ";20残るは塔の調査だけだ。";
constexpr const char* LeftToYou = ";20それは君に任せるとしよう。";
constexpr const char* Tavern = ";20君は酒場にはもう行ってみたかね？";
constexpr const char* Gathering = ";40名の知れたハンターや、;15色々な者が集まる場所だ。";

}  // namespace

void RigimuBody(uint32_t, std::string) {
  using namespace talk;
  Talk t = TalkOpening(
      Scholar, Plate, {.actorStance = true, .heroTurn = true, .speakerMotion = 29, .endsWithWaitFor = true});
  if (GetEventManager()->GetGlobalFlag(4) != 0) {
    Line(Slain);
    Gesture(t, 6);
    Line(Beyond);
    GestureAndBack(t, 8);
    WaitButton();
    ClearWindow();
    Lines({TowerLeft, LeftToYou});
  } else {
    Gesture(t, 11);
    Line(Tavern);
    GestureAndBack(t, 13);
    Line(Gathering);
  }
  WaitButton();
  ClearWindow();
  TalkClosing(t, {.finalBarrier = true});
  PlayMotion(t.speaker, 30, 1, 0);
  SetMotion(t.speaker, 28, 1);
}

}  // namespace niseScript
