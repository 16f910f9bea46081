// The square's gatekeepers and soldiers, and the people who talk about
// passes. The cathedral's two guards step aside, once a map load, for a
// hero holding its pass; the catacombs' guard only lets him by in words.
#include "Event/TEventManager.h"
#include "Event/TEventObject.h"
#include "Event/niseScript/Talk/ScriptRun.h"
#include "Event/niseScript/Talk/TalkSteps.h"
#include "Event/niseScript/Town/StreetTalk.h"
#include "Global/ItemServices.h"

namespace niseScript::town {

namespace {

constexpr uint32_t CathedralPass = 9413;
constexpr uint32_t CatacombPass = 9412;
constexpr uint32_t GuardsStoodAsideFlag = 0;  // local: until the next map load
constexpr uint32_t FirstGuard = 52010, SecondGuard = 52011;
constexpr uint32_t FirstGuardPlace = 2000, SecondGuardPlace = 2001;

// Both walk to their places and take the places' facings.
void GuardsStepAside() {
  TEventObject* first = FindObject(FirstGuard);
  TEventObject* second = FindObject(SecondGuard);
  WalkTo(first, FirstGuardPlace);
  TurnToFacing(first, FirstGuardPlace);
  WalkTo(second, SecondGuardPlace);
  TurnToFacing(second, SecondGuardPlace);
}

}  // namespace

bool GatekeepersSay(uint32_t number) {
  switch (number) {
    case 50014:  // キリサス, arguing for a pass
      Say({{";20バスティン将軍が兵舎にいないのなら、", "代わりにあんたが通行証を出してくれないか。",
            ";20少し調べたいことがあるだけなんだ。", ";20誰の邪魔もしないと約束する。"}});
      return true;
    case 50022:  // ゼンデ at the underground passage
      Say({{";20ここはバーサ地下通路だ。", ";20今は先へは進めねえことになってる。", ";20また今度来な。"}});
      return true;
    case 50026:  // マクス at the underground palace
      Say({{";20ここはリーボ地下宮殿だ。", ";20悪いが、;15この先は閉ざされている。"}});
      return true;
    case 51007:  // ミヒャル, no help with the castle's pass
      Say({{";20城への通行証はバスティン将軍が出すものでね。", ";20俺には出す権限なんてないのさ。"},
           {";20ま、;15いい女でも紹介してくれるなら話は別だけどな。"}});
      return true;
    case 51009:  // ディトマン at the empire's barracks
      Say({{";20ここはリアンツ帝国の兵舎だ。", ";20貴様の来るような所ではない、;15立ち去れ。"}});
      return true;
    case 51010:  // ノイヴィ
      Say({{";20通行証の無い者を通すわけにはいかん。"}});
      return true;
    case 52007:  // テオラーリ, who disapproves of the hunters
      Say({{";20ゼメアの地のセジェンム聖堂とタンドリッジ地下墓地を", "調べたいなら、;15兵舎のシェスティから通行証をもらうことだ。",
            ";20ハンターどもに荒らされるのは気に入らんが、", "魔物だらけでは誰も研究などできんからな。"}});
      return true;
    case 52009:  // デフィオ at the theocracy's barracks
      Say({{";20ここはゼメア教国の兵舎だ。", ";20用が無いなら立ち去れ。"}});
      return true;
    case 52013:  // アンジーニ at the great cavern
      Say({{";20ここはエンロード大空洞の入口だ。", ";20命令により、;15誰も通すわけにはいかない。",
            ";20、;5、;5、;15すまないが、;15引き返してくれ。"}});
      return true;
    default:
      return false;
  }
}

void CathedralGuard(StreetTalk& talk) {
  const bool first = talk.frame.partner != nullptr && talk.frame.partner->GetNumber() == FirstGuard;
  if (!HoldsItem(CathedralPass)) {
    if (first) {
      Lines({";20通行証の無い者は通せん。", ";20立ち去れ。"});
    } else {
      Lines({";20ここはセジェンム聖堂です。", ";20ゼメア教国の管轄ゆえ、;15通行証の無い方は通せません。",
             ";20通行証ならシェスティ様にお尋ねください。"});
    }
    return;
  }
  if (first) {
    Lines({";20通行証を確認した。;20", ";20聖堂への立ち入りを許可する。"});
  } else {
    Lines({";20通行証を確認しました。;20", ";20どうかご無事で。"});
  }
  TEventManager& events = *GetEventManager();
  if (events.GetLocalFlag(GuardsStoodAsideFlag) != 0) return;
  // Set now: a second talk before the walk is over does not walk them again.
  events.SetLocalFlag(GuardsStoodAsideFlag, 1);
  talk.afterEnd = GuardsStepAside;
}

void CatacombGuard(StreetTalk&) {
  if (!HoldsItem(CatacombPass)) {
    Lines({";20ここはタンドリッジ地下墓地の入口だ。", ";20今はゼメア教国の管轄にあるため、;20",
           ";20通行証の無い者を通すことはできん。"});
    return;
  }
  Lines({";20通行証を確認しました。;20", ";20どうぞお通りください。"});
}

}  // namespace niseScript::town
