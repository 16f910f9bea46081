// The guild master hands a hero without the pass his pass to the tower (the
// item notice shows as soon as his last line has typed, before the button);
// with the pass, bag or storage, he answers by the story's progress.
#include "Event/niseScript/Tavern/TavernTalks.h"
#include "EventCommand/TItemCommands.h"
#include "Global/ItemServices.h"

namespace niseScript::tavern {

namespace {

constexpr const char* JuoPlate = "【ゴールドトレジャー】ジュオ";
constexpr uint32_t TowerPass = 9409;
constexpr uint32_t GreetingMotion = 36, PartingMotion = 37, SittingMotion = 35;

constexpr const char* AreYou = ";40、;5、;5、;15お前がミルドーレか？";
constexpr const char* HeroYes = ";20、;5、;5、;15ああ、;15そうだが。";
constexpr const char* Heard1 = ";20話はルシーノから聞いている。";
constexpr const char* Heard2 = ";20イヴァリーの塔のガーディアンを倒すつもりだそうだな。";
constexpr const char* HeroAsks1 = ";20なら話は早い。";
constexpr const char* HeroAsks2 = ";20塔の通行証はどうすれば手に入る？";
constexpr const char* Free1 = ";20通行証なら、;15ただでくれてやる。";
constexpr const char* Free2 = ";20ガーディアンに挑もうという奴は大歓迎だ。";
constexpr const char* Free3 = ";20何しろギルドの名だたるハンターどもは、;15賞金が";
constexpr const char* Free4 = "出なけりゃ動こうともしないからな;5、;5、;5、;5。";
constexpr const char* CountOnYou = ";20頼りにしているぞ。";
constexpr const char* Quake1 = ";20あの地震以来、;15見たこともない魔物が現れ始めた;5、;5、;5、;5。;20";
constexpr const char* Quake2 = ";20何かの前触れでなければいいが;5、;5、;5、;5。";
constexpr const char* Beaten1 = ";20ガーディアンを倒したそうだな。";
constexpr const char* Beaten2 = ";20あいつにはハンターどもも手を焼いていたんだ。";
constexpr const char* Beaten3 = ";20礼を言うぞ、;15ミルドーレ。";

void GivePass() {
  frame::Page({AreYou});
  frame::PlateChange(HeroPlate);
  frame::Page({HeroYes});
  frame::PlateChange(JuoPlate);
  frame::Page({Heard1, Heard2});
  frame::PlateChange(HeroPlate);
  frame::Page({HeroAsks1, HeroAsks2});
  frame::PlateChange(JuoPlate);
  frame::Page({Free1, Free2, Free3, Free4});
  Line(CountOnYou);
  frame::Barrier();
  File(new TGiveItemCommand(TowerPass, 0));
}

}  // namespace

void JuoTalk(const frame::Conversation& talk) {
  PlayMotion(talk.partner, GreetingMotion, 1, 0);
  frame::Opening(JuoPlate);
  if (!BagHoldsItem(TowerPass) && !StorageHoldsItem(TowerPass)) GivePass();
  else if (FlagSet(AfterQuakeFlag)) Lines({Quake1, Quake2});
  else if (FlagSet(GuardianBeatenFlag)) Lines({Beaten1, Beaten2, Beaten3});
  else Lines({CountOnYou});
  WaitButton();
  LeaveInMotion(talk, PartingMotion, SittingMotion);
}

}  // namespace niseScript::tavern
