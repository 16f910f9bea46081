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
  talk::Talk t{talk.hero, talk.speaker, talk.heroActor, talk.speakerActor};
  talk::Gesture(t, 11);
  Line(";20俺はマナンの情報屋なんでね。");
  talk::GestureAndBack(t, 13);
  WaitButton();
  ClearWindow();
  HeroSilent();
  Page({";20ところで、;15リアンツの秘密を何か知らないかい？"});
  HeroSilent();
  Barrier();
  ActorMotion(talk.speakerActor, 9, 1, 1);
  ActorSetMotion(talk.speakerActor, 0, 1);
  Line(";20さて、;15どこから探ったもんかな;5、;5、;5、;5。;20");
  Barrier();
  Hold(40);
  talk::Gesture(t, 15);
  Line(";20このままじゃエルオ師匠に怒られちまう;5、;5、;5、;5。");
  talk::GestureAndBack(t, 17);
}

}  // namespace niseScript::town
