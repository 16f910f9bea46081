// デルファ, the masked man, on the folly of men: asked, he tells how the
// empire wiped out the kingdom that wanted peace.
#include "Event/TChoiceCommand.h"
#include "Event/TMessageCommand.h"
#include "Event/TMessageWindowCommands.h"
#include "Event/niseScript/Talk/ScriptKit.h"
#include "Event/niseScript/Town/StreetTalk.h"

namespace niseScript::town {

namespace {

// These three lines serve twice, as the opening page and as the last page of the history, so a
// change to one shows in both places.
constexpr const char* Folly1 = ";20人間とは愚かな生き物だ;5、;5、;5、;5。";
constexpr const char* Folly2 = ";20互いに傷つけ合い、;15殺し合う;5、;5、;5、;5。";
constexpr const char* Folly3 = ";20救いを求める声も平和への願いも届かぬ;5、;5、;5、;5。";
constexpr const char* Question = "リアンツ帝国によるサンベルナ王国侵略がその最たる例だろう;5、;5、;5、;5。";
constexpr const char* GoOn = "続きを聞こう";
constexpr const char* NotThat = "その話は聞きたくない";

using PageLines = std::initializer_list<const char*>;

// Eleven pages, then the line the end closes.
const std::initializer_list<PageLines> History = {
    {";20かつて、;15この地は終わりなき戦乱の世にあった。"},
    {";20リアンツ帝国とゼメア教国の覇権争いは、", "周りの小国をも次々と巻き込んでいった。"},
    {";20その中に、;15サンベルナという小さな王国があった。"},
    {";20サンベルナは平和を願う国だった。", ";20国王ラウレスは両国に争いをやめるよう説き、;15その呼びかけに",
     "応える声は少しずつ大きくなっていった。", ";20人々は、;15いつか戦乱が終わる日を夢見ていたのだ。"},
    {";20だが、;15その希望はあまりにも脆かった。", ";20世界の支配をもくろむ帝国は、;15サンベルナを疎んだのだ。"},
    {";20帝国はサンベルナへと軍を進めた。", ";20サンベルナの民は何倍もの敵を相手に、;15一歩も退くことなく",
     "最後まで戦い続けた。", ";20それでも、;15国を守り抜けると信じてな。"},
    {";20だが、;15サンベルナの友であったはずのゼメアは、", "最後まで一人の援軍も送らなかった。",
     ";20サンベルナはただ一国、;15帝国に立ち向かった。", ";20その結末は誰の目にも明らかだった。"},
    {";20そして、;15城は落ちた。"},
    {";20騎士たちは最後の一人まで戦い、;15そして倒れた。", ";20国王ラウレスもまた、;15城と運命を共にした。",
     ";20帝国が兵を引いた時、;15サンベルナの地に生きている者は", "誰一人として残っていなかったという。"},
    {";20サンベルナが上げた平和を願う声は、;15誰にも届くことなく", "戦乱の渦の中へと消えていったのだ。"},
    {Folly1, Folly2, Folly3},
};
constexpr const char* Judgement = ";20そのような人間など;5、;5、;5、;40";
constexpr const char* Accepts = ";20、;5、;5、;15そうか。";
constexpr const char* NotWorthIt = ";20聞いて楽しい話でもないからな。";

void Answer(TChoiceCommand& choice, uint16_t option, const char* text) {
  AddAnswer(choice, option, new TMessageCommand(text, 1));
}

}  // namespace

// Files the whole tale under the question before the hero has answered: each option gets its own
// run of commands, in the order they are added here. Neither run ends with a wait and a clear,
// because the end shared by the square's talks closes the last page.
void MaskedMan(StreetTalk&) {
  Page({Folly1, Folly2, Folly3});
  TChoiceCommand& choice = frame::ChoiceFrame(Question, GoOn, NotThat, "");
  AddAnswer(choice, Yes, new TClearMessageCommand());
  for (const PageLines& page : History) {
    // Each text becomes a command of its own, and the page then gets one wait and one clear. The
    // second page, with two lines, thus adds four commands.
    for (const char* line : page) Answer(choice, Yes, line);
    AddAnswer(choice, Yes, new TWaitButtonCommand());
    AddAnswer(choice, Yes, new TClearMessageCommand());
  }
  // Added after the loop, so that this line stays in the window for the shared end to close.
  Answer(choice, Yes, Judgement);
  AddAnswer(choice, No, new TClearMessageCommand());
  Answer(choice, No, Accepts);
  Answer(choice, No, NotWorthIt);
}

}  // namespace niseScript::town
