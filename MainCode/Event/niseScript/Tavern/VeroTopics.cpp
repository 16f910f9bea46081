// The veteran thief hunter knows the tavern's hunters; his two topic menus
// take turns from one talk to the next, whatever is chosen.
#include "Event/TChoiceCommand.h"
#include "Event/niseScript/Talk/OptionList.h"
#include "Event/niseScript/Tavern/TavernTalks.h"

namespace niseScript::tavern {

namespace {

// Builds a talk about the hunters, with a menu of three topics in one talk and of two in the next.
// VeroTopics files the greeting and an opening page, and TakeMenuTurn then picks HuntersMenu or
// RivalsMenu, which files the shared question and the pages of its topics. Control comes back to
// VeroTopics for the one button wait and the parting motion that end either menu. What is offered
// depends on a single global flag and not on the story's progress.
constexpr const char* VeroPlate = "【赤鬼】ヴェーロ";
// Kept apart from the flags of the other speakers with two menus, so a talk with one of them does
// not use up a turn here.
constexpr uint32_t MenuFlag = 9001;  // 0: the first menu next
constexpr uint32_t GreetingMotion = 29, PartingMotion = 30, SittingMotion = 28;

constexpr const char* Question = ";20何か聞きてぇことでもあるのか？";
constexpr const char* LongInTrade = ";20俺達はこの稼業が長ぇからな、;15ハンターのことならたいてい知ってるぜ。";

constexpr const char* Delga1 = ";20【盗賊狩り】のデルガ。";
constexpr const char* Delga2 = ";20俺達のボスだ。";
constexpr const char* Epithet1 = ";20ボスは盗賊しか狩らねぇ。";
constexpr const char* Epithet2 = ";20狙った盗賊は一人残らず狩り尽くす。";
constexpr const char* Epithet3 = ";20それでついた名が【盗賊狩り】ってわけだ。";
constexpr const char* Waiting1 = ";20ある盗賊を追ってここまで来たんだが、;15奴らの";
// Finishes the sentence that Waiting1 breaks off, so it has no pause in front and must follow
// directly.
constexpr const char* Waiting2 = "隠れ家がどうにもつかめねぇ。";
constexpr const char* Waiting3 = ";20だからこうして情報を待ってるのさ。";

constexpr const char* Juo1 = ";20【ゴールドトレジャー】ジュオ;5、;5、;5、;5。";
constexpr const char* Juo2 = ";20世界でも指折りのハンターだ。";
constexpr const char* United1 = ";20腕っぷしはもちろん、;15人としても尊敬できる男だ。";
constexpr const char* United2 = ";20ハンターってのは本来まとまりのねぇ連中だ。";
constexpr const char* United3 = ";20そいつらをまとめ上げて、;15ハンターギルドを";
constexpr const char* United4 = "作っちまったのがジュオなのさ。";
constexpr const char* NoOtherHead = ";20俺達も、;15あいつ以外を頭と認める気はねぇよ。";

constexpr const char* Lisel1 = ";20リセルか;5、;5、;5、;5。";
constexpr const char* Lisel2 = ";20女だと思って甘く見た奴は痛い目を見るぜ。";
constexpr const char* Blizzard1 = ";20ついた名が【紅吹雪】。";
constexpr const char* Blizzard2 = ";20あいつが剣を振るった後には、;15血が吹雪みてぇに舞うって話だ。";
constexpr const char* Blizzard3 = ";20怒らせたら最後、;15命はねぇと思いな。";
constexpr const char* Blizzard4 = ";20まあ、;15普段はおとなしいもんだがな。";

constexpr const char* Pair1 = ";20【鉄腕】のジッタと、;15その相棒の【疾風】カジェロ。";
constexpr const char* Pair2 = ";20名の知れた魔物専門のハンターだ。";
constexpr const char* Rivals1 = ";20あいつらとは昔から、;15獲物を巡って";
constexpr const char* Rivals2 = "何度もやり合った仲でな。";
constexpr const char* Rivals3 = ";20今でも顔を合わせりゃ喧嘩になる。";
constexpr const char* Treasure1 = ";20ここは魔物の宝庫だからな。";
constexpr const char* Treasure2 = ";20奴らもそこらの魔物には飽き飽きしてたんだろうよ。";

constexpr const char* Sherad1 = ";20【漆黒の隻影】シェラド;5、;5、;5、;5。";
constexpr const char* Sherad2 = ";20気味の悪い男だ。";
constexpr const char* Blade1 = ";20誰とも口をきかねぇし、;15素性も一切わからねぇ。";
constexpr const char* Blade2 = ";20だが剣の腕は本物だ。";
// Here the pause inside the sentence stands at the end of the line: 15 frames pass, then Blade4
// goes on without one of its own.
constexpr const char* Blade3 = ";20あいつに斬られた魔物は、;15斬られたことにすら;15";
constexpr const char* Blade4 = "気づかねぇって噂だぜ。";

// The first menu, offered while the flag is 0. Each OptionList number is the place of its label in
// the ChoiceFrame call, counted from 0.
void HuntersMenu() {
  TChoiceCommand& choice = frame::ChoiceFrame(Question, "デルガについて", "ジュオについて", "リセルについて");
  OptionList delga(choice, 0);
  delga.Page({Delga1, Delga2});
  delga.Page({Epithet1, Epithet2, Epithet3});
  delga.Lines({Waiting1, Waiting2, Waiting3});
  OptionList juo(choice, 1);
  juo.Page({Juo1, Juo2});
  juo.Page({United1, United2, United3, United4});
  // Even a single closing line goes in with Lines, so that VeroTopics can file the last button
  // wait for all topics.
  juo.Lines({NoOtherHead});
  OptionList lisel(choice, 2);
  lisel.Page({Lisel1, Lisel2});
  lisel.Lines({Blizzard1, Blizzard2, Blizzard3, Blizzard4});
}

// Only two topics, so only options 0 and 1 get a list. A third would need its label in the last
// place and a list with number 2.
void RivalsMenu() {
  TChoiceCommand& choice = frame::ChoiceFrame(Question, "ジッタとカジェロについて", "シェラドについて", "");
  OptionList pair(choice, 0);
  pair.Page({Pair1, Pair2});
  pair.Page({Rivals1, Rivals2, Rivals3});
  pair.Lines({Treasure1, Treasure2});
  OptionList sherad(choice, 1);
  sherad.Page({Sherad1, Sherad2});
  sherad.Lines({Blade1, Blade2, Blade3, Blade4});
}

}  // namespace

void VeroTopics(const frame::Conversation& talk) {
  PlayMotion(talk.partner, GreetingMotion, 1, 0);
  frame::Opening(VeroPlate);
  frame::Page({LongInTrade});
  // The flag is already turned when the question appears: a talk that finds 0 shows HuntersMenu
  // and leaves 1, so the next one shows RivalsMenu and leaves 0.
  if (TakeMenuTurn(MenuFlag)) HuntersMenu();
  else RivalsMenu();
  // Serves the last lines of all five topics, since neither menu files a wait behind them.
  WaitButton();
  LeaveInMotion(talk, PartingMotion, SittingMotion);
}

}  // namespace niseScript::tavern
