// ダニル, the information dealer of マナン, who knows the hero's name and
// takes his silence for an answer.
#include "Event/niseScript/Talk/ScriptKit.h"
#include "Event/niseScript/Town/StreetTalk.h"

namespace niseScript::town {

namespace {

constexpr const char* DealerPlate = "調子者のダニル";
constexpr const char* HeroPlate = "ミルドーレ";
constexpr const char* Silence = ";20、;5、;5、;5。";

void HeroSilent() {
  frame::PlateChange(HeroPlate);
  Page({Silence});
  frame::PlateChange(DealerPlate);
}

}  // namespace

void InformationDealer(StreetTalk& talk) {
  Lines({";20よう、;15ミルドーレ。", ";20なんで名前を知ってるのかって？"});
  TEventActor* dealer = talk.frame.partnerActor;
  frame::Pose(dealer, 11);
  Line(";20俺はマナンの情報屋なんでね。");
  frame::Unpose(dealer, 13);
  WaitButton();
  ClearWindow();
  HeroSilent();
  Page({";20ところで、;15リアンツの秘密を何か知らないかい？"});
  HeroSilent();
  Barrier();
  ActorMotion(dealer, 9, 1, 1);
  ActorSetMotion(dealer, 0, 1);
  Line(";20さて、;15どこから探ったもんかな;5、;5、;5、;5。;20");
  Barrier();
  Hold(40);
  frame::Pose(dealer, 15);
  Line(";20このままじゃエルオ師匠に怒られちまう;5、;5、;5、;5。");
  frame::Unpose(dealer, 17);
}

}  // namespace niseScript::town
