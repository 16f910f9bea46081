// The fighting teacher gives the next of his five lessons at each talk; the
// lesson counts as given as soon as the talk starts. After the fifth the
// talk is his offer to join the hero for pay.
#include "Event/niseScript/Tavern/TavernTalks.h"

namespace niseScript::tavern {

namespace {

constexpr uint32_t LessonFlag = 9002;  // lessons given, 0 to 5
constexpr uint16_t AllLessons = 5;
constexpr uint32_t GreetingMotion = 29, PartingMotion = 30, SittingMotion = 28;

constexpr const char* Basics1 = ";20よし、;15戦いの基本ってやつを教えてやろう。";
constexpr const char* Basics2 = ";20一度しか言わないから、;15よく聞いておけよ。";
constexpr const char* NextTime = ";20続きはまた今度だ。";

constexpr const char* Level1 = ";20まずはレベルだ。";
constexpr const char* Level2 = ";20自分のレベルに見合った相手と戦うこと。";
constexpr const char* Level3 = ";20強すぎる相手に挑んでも、;15命を落とすだけだ。";
constexpr const char* Level4 = ";20弱い相手ばかりでは、;15いつまでも強くなれんぞ。";

constexpr const char* Traits1 = ";20次は魔物のことだ。";
constexpr const char* Traits2 = ";20魔物にはそれぞれ特徴がある。";
constexpr const char* Traits3 = ";20どんな攻撃をしてくるのか、;15何に弱いのか。";
constexpr const char* Traits4 = ";20それを知っておくだけで、;15戦いはずっと楽になる。";

constexpr const char* Gear1 = ";20今日は装備の話だ。";
constexpr const char* Gear2 = ";20武器や防具は店で揃えられる。";
constexpr const char* Gear3 = ";20指輪も大事だ。;15身につけるだけで戦い方が変わる。";
constexpr const char* Smith1 = ";20そして鍛冶屋だ。";
constexpr const char* Smith2 = ";20鍛冶屋は武器の耐久度を元に戻してくれるうえに、";
constexpr const char* Smith3 = "スキルや魔法を装備にはめ込むことも";
constexpr const char* Smith4 = "できるから、;15うまく使うといい。";

constexpr const char* Money1 = ";20今日は金の話だ。";
constexpr const char* Money2 = ";20魔物を倒すと、;15素材が手に入ることがある。";
constexpr const char* Money3 = ";20それを店で売れば、;15いい稼ぎになるぞ。";
constexpr const char* Requests1 = ";20それから、;15ここの主人が扱っている依頼もある。";
constexpr const char* Requests2 = ";20依頼をこなせば、;15報酬がもらえるってわけだ。";

constexpr const char* Company1 = ";20魔物と戦うなら、;15一人より二人、;15二人より";
constexpr const char* Company2 = "三人の方がいいに決まっている。";
constexpr const char* Company3 = ";20仲間を見つけるのは大事なことだ。";
constexpr const char* Company4 = ";20仲間を大事にするなら、;15その強さにも気を配れよ。";

// The lesson after the given ones; the flag counts it at once.
void Lesson(uint16_t given) {
  switch (given) {
    case 0:
      frame::Page({Level1, Level2, Level3, Level4});
      Lines({NextTime});
      break;
    case 1:
      frame::Page({Traits1, Traits2, Traits3, Traits4});
      Lines({NextTime});
      break;
    case 2:
      frame::Page({Gear1, Gear2, Gear3});
      frame::Page({Smith1, Smith2, Smith3, Smith4});
      Lines({NextTime});
      break;
    case 3:
      frame::Page({Money1, Money2, Money3});
      frame::Page({Requests1, Requests2});
      Lines({NextTime});
      break;
    case 4: Lines({Company1, Company2, Company3, Company4}); break;
    default: return;  // a stage this talk never writes: the opening page alone
  }
  SetFlag(LessonFlag, given + 1);
}

}  // namespace

void GanzeTalk(const frame::Conversation& talk) {
  PlayMotion(talk.partner, GreetingMotion, 1, 0);
  frame::Opening("教えたがりのガンツェ");
  const uint16_t given = FlagValue(LessonFlag);
  if (given == AllLessons) {
    GanzeHire();
  } else {
    frame::Page({Basics1, Basics2});
    Lesson(given);
  }
  WaitButton();
  LeaveInMotion(talk, PartingMotion, SittingMotion);
}

}  // namespace niseScript::tavern
