// The legend scholar tells one of three topics on the vanished kingdom; the
// button wait comes 20 frames after the topic's last line.
#include "Event/TChoiceCommand.h"
#include "Event/niseScript/Talk/OptionList.h"
#include "Event/niseScript/Tavern/TavernTalks.h"

namespace niseScript::tavern {

namespace {

// Builds one talk from greeting to leave-taking: an introduction, a question with three topics,
// and a closing that all three share. The texts are constants, and OrlanLegends files them in the
// order of the scene. Each topic goes into its own list of one choice command, so all three are
// filled before the player has picked. This code reads and writes no flag, so the same menu comes
// up in each talk.
constexpr const char* OrlanPlate = "読心のオルラン";
constexpr uint32_t GreetingMotion = 31, PartingMotion = 32, SittingMotion = 28;
constexpr const char* Question = "伝説について何か知りたいことはありますか？";
// A line of nothing but the pause before the page mark.
constexpr const char* LastBreath = ";20";

constexpr const char* WhoIAm = ";20私はオルドラド王国の伝説を研究している者です。";

constexpr const char* Wars1 = ";20人の歴史は、;15戦いの歴史です。";
constexpr const char* Wars2 = ";20人と人との戦い、;15人と魔物との戦い。";
constexpr const char* Wars3 = ";20そして、;15つかの間の平和。";
constexpr const char* Wars4 = ";20その繰り返しです。";
constexpr const char* Whole = ";20それが歴史のすべてと言ってもいいでしょう。";
constexpr const char* Untainted1 = ";20ですが、;15ただ一つ汚れのない歴史を紡いだ国があります。";
// A text without a leading pause carries on the sentence of the line before it: Untainted2 waits
// 20 frames and begins the sentence, Untainted3 finishes it. Such pairs must stay together and in
// this order.
constexpr const char* Untainted2 = ";20それが聖王イルウェンの建国した";
constexpr const char* Untainted3 = "オルドラド王国だと伝えられています。";
constexpr const char* Peace1 = ";20イルウェンは魔王を倒し、;15平和な世界を築きました。";
constexpr const char* Peace2 = ";20その後、;15王国は魔物も戦争もないまま";
constexpr const char* Peace3 = "何百年も栄えたといいます。";
constexpr const char* Site1 = ";20よくある英雄伝説の一つですが、;15王国の跡地は";
constexpr const char* Site2 = "この地にあるという説が有力なため、;15伝説が注目され";
constexpr const char* Site3 = "今も研究が続けられているのです。";
// Four pauses of 5 frames between the marks draw the silence out over 20 frames.
constexpr const char* HardToBelieve1 = ";20魔物も戦争もない王国の伝説;5、;5、;5、;5。";
constexpr const char* HardToBelieve2 = ";20戦乱の世に生まれた者には、;15信じがたい話ですね。";

constexpr const char* Heroes1 = ";20魔王を倒した英雄の話は、;15数えきれないほどあります。";
constexpr const char* Heroes2 = ";20どの国にも、;15そうした伝説の一つや二つはあるものです。";
constexpr const char* Heroes3 = ";20ですが、;15イルウェンだけが聖王と呼ばれるのには、";
constexpr const char* Heroes4 = "それなりの理由があるのです。";
constexpr const char* NeverAgain1 = ";20イルウェンが魔王を倒してから、;15魔王と呼ばれる";
constexpr const char* NeverAgain2 = "存在は一度も現れていないのです。";
constexpr const char* Vanished1 = ";20なぜ魔王が消えたのかは、;15今もわかっていません。";
constexpr const char* Vanished2 = ";20いえ、;15そもそも魔王が本当にいたのかどうかさえ、";
constexpr const char* Vanished3 = "今となっては誰にもわからないのです。";

constexpr const char* OneNight1 = ";20王国の末路は謎に包まれています。";
constexpr const char* OneNight2 = ";20ただ、;15一夜にして滅んだと伝えられているだけです。";
constexpr const char* Theories1 = ";20魔王に滅ぼされたという説。";
constexpr const char* Theories2 = ";20内乱によって滅んだという説。";
constexpr const char* Theories3 = ";20戦争に敗れたという説。;15様々な説が唱えられました。";
constexpr const char* Unexplained1 = ";20ですが、;15どの説もすべてを説明できてはいません。";
constexpr const char* Unexplained2 = ";20魔王に滅ぼされたのなら、;15なぜ今魔王がいないのか。";
constexpr const char* Unexplained3 = ";20内乱や戦争で滅んだのなら、;15なぜその歴史が";
constexpr const char* Unexplained4 = "伝わっていないのか。";
constexpr const char* Certain1 = ";20確かなのは、;15王国は滅び、";
constexpr const char* Certain2 = "魔物だけが残ったということです。";
constexpr const char* Certain3 = ";20そして、;15それこそが王国の末路を解き明かす";
constexpr const char* Certain4 = "唯一の手がかりなのです。";
constexpr const char* Soon1 = ";20ですが、;15このアビスターナが王国の跡地なら、";
constexpr const char* Soon2 = "真実が明らかになる日も近いかもしれません。";

}  // namespace

void OrlanLegends(const frame::Conversation& talk) {
  PlayMotion(talk.partner, GreetingMotion, 1, 0);
  frame::Opening(OrlanPlate);
  frame::Page({WhoIAm});
  // The order of the labels fixes the option numbers below: 0, 1 and 2. If a label moves, the
  // number of its list must move with it, or a topic opens with another topic's pages.
  TChoiceCommand& choice =
      frame::ChoiceFrame(Question, "オルドラド王国の伝説について", "聖王イルウェンについて", "王国の末路について");
  OptionList kingdom(choice, 0);
  kingdom.Page({Wars1, Wars2, Wars3, Wars4});
  kingdom.Page({Whole});
  kingdom.Page({Untainted1, Untainted2, Untainted3});
  kingdom.Page({Peace1, Peace2, Peace3});
  kingdom.Page({Site1, Site2, Site3});
  // Each topic ends with Lines instead of Page, because the button wait after its last line is the
  // shared one behind the menu.
  kingdom.Lines({HardToBelieve1, HardToBelieve2});
  OptionList king(choice, 1);
  king.Page({Heroes1, Heroes2, Heroes3, Heroes4});
  king.Page({NeverAgain1, NeverAgain2});
  king.Lines({Vanished1, Vanished2, Vanished3});
  OptionList end(choice, 2);
  end.Page({OneNight1, OneNight2});
  end.Page({Theories1, Theories2, Theories3});
  end.Page({Unexplained1, Unexplained2, Unexplained3, Unexplained4});
  end.Page({Certain1, Certain2, Certain3, Certain4});
  end.Lines({Soon1, Soon2});
  // Filed once behind the choice, so it follows whichever topic was told; none of the three
  // closing lines ends in a pause of its own.
  Line(LastBreath);
  WaitButton();
  // Must come after the button wait: it files a barrier, the parting motion once and the sitting
  // motion as a loop. BarBody files the common epilogue after that.
  LeaveInMotion(talk, PartingMotion, SittingMotion);
}

}  // namespace niseScript::tavern
