// The gates of the dungeons and buildings: a guard stops the hero, and
// where the gate has a place the hero is walked back to it. Two gates let a
// hero holding their pass (bag or storage) through without a word, by
// switching off the trigger that started them.
#include "Event/TEventObject.h"
#include "Event/niseScript/Talk/ScriptRun.h"
#include "Event/niseScript/Town/GateScripts.h"
#include "Event/niseScript/Town/GateTalk.h"
#include "Global/ItemServices.h"

namespace niseScript {

namespace {

using town::Gate;

constexpr uint32_t TowerPass = 9409;
constexpr uint32_t CatacombPass = 9412;
constexpr const char* ShowThePass = "通行証を見せる。";

const Gate& TowerGate() {
  static const Gate gate{50008,
                         "切れ者のジウバ",
                         false,
                         {{";20ここはイヴァリーの塔だ。"},
                          {";20ギルドの人間以外は、;15通行証がなきゃ入れねェ。;20",
                           ";20通行証が欲しけりゃ、酒場のジュオに頼みな。"}},
                         10};
  return gate;
}

const Gate& CatacombGate() {
  static const Gate gate{52013,
                         "ゼメア教国番兵　アルロ",
                         true,
                         {{";20ここはタンドリッジ地下墓地の入口だ。;20",
                           ";20ここはゼメア教国の管轄、;15通行証の無い者は通せん。"}},
                         11};
  return gate;
}

// Switches off the trigger that started the gate when the pass is held;
// true then.
bool PassLetsThrough(uint32_t eventNumber, uint32_t pass) {
  if (!HoldsItem(pass)) return false;
  if (TEventObject* object = FindPlainObject(eventNumber)) object->DisableTrigger();
  return true;
}

}  // namespace

void Before_Dun03(uint32_t eventNumber, std::string) {
  ScriptRun run("Before_Dun03");
  if (!PassLetsThrough(eventNumber, TowerPass)) town::GateTalk(TowerGate());
}

void Before_Dun00(uint32_t eventNumber, std::string) {
  ScriptRun run("Before_Dun00");
  if (!PassLetsThrough(eventNumber, CatacombPass)) town::GateTalk(CatacombGate());
}

void Before_Dun02(uint32_t, std::string) {
  ScriptRun run("Before_Dun02");
  town::GateTalk({51010, "リアンツ帝国番兵 ノイヴィ", true, {{";20通行証の無い者を、ここから先へ通すわけにはいかん。"}}});
}

void Before_Dun09(uint32_t, std::string) {
  ScriptRun run("Before_Dun09");
  town::GateTalk({50026,
                  "迷宮案内のマクス",
                  true,
                  {{";20ここはリーボ地下宮殿だ。;20", ";20悪いが、;15この先は今誰も通れないことになってる。"}},
                  17});
}

void Before_Hus00_12_01(uint32_t, std::string) {
  ScriptRun run("Before_Hus00_12_01");
  town::GateTalk({50018, "気楽なレック", false, {{";20あの;5、;5、;5、;15勝手に入られるとちょっと困るんだよね。"}}, 1});
}

void Before_Dun02_00_06(uint32_t, std::string) {
  ScriptRun run("Before_Dun02_00_06");
  town::GateTalk({51012, "城内門番２", true, {{ShowThePass}}, 1});
}

void Before_Dun02_01_06(uint32_t, std::string) {
  ScriptRun run("Before_Dun02_01_06");
  town::GateTalk({51011, "城内門番１", true, {{ShowThePass}}, 2});
}

}  // namespace niseScript
