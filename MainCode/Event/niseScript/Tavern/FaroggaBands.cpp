// The thief hunters' leader tells what his band knows of one of three thief
// bands; the same every talk.
#include "Event/TChoiceCommand.h"
#include "Event/niseScript/Talk/OptionList.h"
#include "Event/niseScript/Tavern/TavernTalks.h"

namespace niseScript::tavern {

namespace {

constexpr const char* FaroggaPlate = "【青鬼】ファロガ";
constexpr const char* Question = ";20盗賊のことなら俺達に聞きな。";
constexpr const char* WhoWeAre = ";20俺達は盗賊狩りを生業にしている一団だ。";

// Hideout2, SmallFry3, Named2 and Few2 lack the leading ;20 because each finishes the sentence of
// the text before it; keep such pairs together and in order on one page.
constexpr const char* Skull1 = ";20骸団は、;15今俺達が追っている獲物だ。";
constexpr const char* Skull2 = ";20お前も名前くらいは聞いたことがあるだろう。";
constexpr const char* Skull3 = ";20盗賊団の中でも最強と言われる連中だ。";
// These four texts fill the window's four lines, so a further line needs a page of its own.
constexpr const char* Head1 = ";20特に頭のヴェベドは手強い。";
constexpr const char* Head2 = ";20【死神】の名で呼ばれる男だ。";
constexpr const char* Head3 = ";20その強さは、;15うちのボスとも互角だろう。";
constexpr const char* Head4 = ";20まともにやり合えば、;15こっちもただでは済まん。";
constexpr const char* Hideout1 = ";20奴らは前触れもなく現れては消えるが、;15今は";
constexpr const char* Hideout2 = "アビスターナに来ているという噂だ。";
constexpr const char* Hideout3 = ";20だが隠れ家がわからん。;15だからここで情報を集めている。";
constexpr const char* TellUs = ";20もし骸団に出会ったら、;15俺達に知らせてくれ。";

constexpr const char* SmallFry1 = ";20風雲一派など、;15俺達にとっては雑魚だ。";
constexpr const char* SmallFry2 = ";20頭のラーショは【雷鳴剣】などと大層な名を";
constexpr const char* SmallFry3 = "名乗っているが、;15大した腕じゃない。";
constexpr const char* LowBounty1 = ";20暇つぶしに狩ってもいいんだが、;15賞金が安すぎる。";
constexpr const char* LowBounty2 = ";20いい賞金がかかるまで、;15ここで飲んで待つさ。";

constexpr const char* Phantom1 = ";20幻魔団は謎の多い連中だ。";
constexpr const char* Phantom2 = ";20盗賊かどうかすらわかっていない。";
constexpr const char* Named1 = ";20幻魔団という名も、;15奴らが名乗ったものではなく";
constexpr const char* Named2 = "周りが勝手にそう呼んでいるだけだ。";
constexpr const char* Named3 = ";20腕は立つらしいが、;15何しろ情報が少なすぎる。";
constexpr const char* Few1 = ";20俺達の情報では、;15五、;15六人ほどの";
constexpr const char* Few2 = "小さな集団らしいが、;15どうも怪しいな。";
constexpr const char* Few3 = ";20情報が少ないこと自体、;15腕のいい盗賊の証だ。";

}  // namespace

// All three answer lists are filled while the script builds; the player's pick only decides which
// of them plays.
void FaroggaBands() {
  frame::Opening(FaroggaPlate);
  frame::Page({WhoWeAre});
  // The order of these labels fixes the numbers given to the lists below: 0, 1 and 2 from the
  // first label to the last. Reordering the labels means renumbering the lists.
  TChoiceCommand& choice = frame::ChoiceFrame(Question, "骸団について", "風雲一派について", "幻魔団について");
  OptionList skull(choice, 0);
  skull.Page({Skull1, Skull2, Skull3});
  skull.Page({Head1, Head2, Head3, Head4});
  skull.Page({Hideout1, Hideout2, Hideout3});
  // The closing lines of each list go in with Lines, not Page, since the button wait after the
  // choice serves them.
  skull.Lines({TellUs});
  OptionList wind(choice, 1);
  wind.Page({SmallFry1, SmallFry2, SmallFry3});
  wind.Lines({LowBounty1, LowBounty2});
  OptionList phantom(choice, 2);
  phantom.Page({Phantom1, Phantom2});
  phantom.Page({Named1, Named2, Named3});
  phantom.Lines({Few1, Few2, Few3});
  // Filed outside the lists, so this one wait ends the talk whichever answer was picked.
  WaitButton();
}

}  // namespace niseScript::tavern
