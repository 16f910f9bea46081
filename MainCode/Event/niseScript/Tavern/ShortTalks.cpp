// Three people with one page each: carefree Ruby, who turns to the hero and
// back; Lisel, who looks for a girl; silent Sherad.
#include "Event/niseScript/Tavern/TavernTalks.h"

namespace niseScript::tavern {

namespace {
constexpr const char* RubyPlate = "能天気なルビ";
constexpr const char* LiselPlate = "【紅吹雪】リセル";
constexpr const char* SheradPlate = "【漆黒の隻影】シェラド";

constexpr const char* RubyHello = "やっほ～、いらっしゃ～い。のんびりしていってね～。";
constexpr const char* Looking1 = ";20、;5、;5、;15人を探しているの。";
constexpr const char* Looking2 = ";20エミンという名前の女の子よ。";
constexpr const char* Looking3 = ";20何か知っていたら教えて。;15お礼ははずむわ。";
constexpr const char* SheradSilence = "、;5、;5、;5。";
}  // namespace

// Her own ending, then her turn back to the facing she had when the talk
// began.
void RubyTalk(frame::Conversation& talk) {
  frame::FaceTheHero(talk);
  frame::Opening(RubyPlate);
  frame::LastPage({RubyHello});
  frame::Epilogue(talk);
  frame::TurnBack(talk);
}

void LiselTalk() {
  frame::Opening(LiselPlate);
  frame::LastPage({Looking1, Looking2, Looking3});
}

void SheradTalk() {
  frame::Opening(SheradPlate);
  frame::LastPage({SheradSilence});
}

}  // namespace niseScript::tavern
