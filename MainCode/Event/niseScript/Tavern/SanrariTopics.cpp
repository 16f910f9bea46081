// The scholar of the ruins answers one question; his two menus take turns
// from one talk to the next, whatever is chosen.
#include "Event/TChoiceCommand.h"
#include "Event/niseScript/Talk/OptionList.h"
#include "Event/niseScript/Tavern/TavernTalks.h"

namespace niseScript::tavern {

namespace {

// Builds a talk around one question that comes with one of two menus, three topics in each.
// SanrariTopics files the greeting and the introduction, asks TakeMenuTurn which menu is due, and
// lets RuinsMenu or PowersMenu file the question and fill its option lists. Both menus leave the
// last lines of a topic standing, and SanrariTopics ends them with one button wait and the parting
// motion. The turn is kept in a global flag, the only state that passes from one talk to the next.
constexpr const char* SanrariPlate = "物知りなサンラーリ";
// The number must stay this speaker's own: another talk that took turns on the same global flag
// would shift the order of the menus here.
constexpr uint32_t MenuFlag = 9010;  // 0: the first menu next
constexpr uint32_t GreetingMotion = 29, PartingMotion = 30, SittingMotion = 28;
constexpr const char* Question = "私になにか御用ですか？";

constexpr const char* Research = ";20私はこの遺跡の研究をしている者です。;20";

constexpr const char* Found1 = ";20アビスターナと呼ばれるこの遺跡が見つかったのは、";
// Pauses at the end of one line and the start of the next add up: Found2 ends with 20 frames and
// Found3 opens with 20, so 40 lie between the two sentences.
constexpr const char* Found2 = "ほんの数か月前のことです。;20";
constexpr const char* Found3 = ";20どうやって見つかったのかは、;15様々な噂があります。";
constexpr const char* Found4 = ";20深く黒い霧に覆われた場所ですから、;15無理もありません。";
constexpr const char* Mist1 = ";20あの闇が侵入者を拒んでいるのか、;15何かの呪いなのか";
// The marks still belong to the question in Mist1 and only stand on a line of their own, so the
// two cannot be parted. They take four pauses of 5 frames, then 20 more at the end.
constexpr const char* Mist2 = "、;5、;5、;5、;5。;20";
constexpr const char* Mist3 = ";20真実はまだ、;15霧の中です。";

constexpr const char* Ruins1 = ";20アビスターナの研究は盛んに行われていますが、";
constexpr const char* Ruins2 = "今のところ何もわかっていません。;20";
constexpr const char* Ruins3 = ";20有力な手がかりはいくつかありますが、;15どれも確かではないのです。";
constexpr const char* Capital1 = ";20最も有力なのは、;15ここが伝説の王国オルドラドの";
constexpr const char* Capital2 = "都だったという説ですが、;15まだ決め手に欠けますね。";

constexpr const char* Town1 = ";20この街は、;15遺跡の中でも傷みの少ない一角に造られました。";
constexpr const char* Town2 = ";20壊れた所を直しただけで、;15ほとんどが昔の建物です。";
constexpr const char* Town3 = ";20住むには十分でしょう。;20";
constexpr const char* Old1 = ";20この様子を見ると、;15これらの建物が数百年も前の";
constexpr const char* Old2 = "ものだとは、;15とても信じられませんね。";
constexpr const char* Monsters1 = ";20アビスターナには、;15誰も知らない魔物が数多く棲んでいて、";
constexpr const char* Monsters2 = "研究の大きな妨げになっているのです。;20";
constexpr const char* Suits1 = ";20魔物を狩って生きる人達には、;15好都合でしょうが。";
constexpr const char* Suits2 = ";20今ではリアンツもゼメアも、;15魔物退治の依頼を数多く出しています。";

constexpr const char* Knights1 = ";20リアンツ帝国は、;15多くの騎士団を抱える騎士の国です。";
constexpr const char* Knights2 = ";20先の戦争では、;15サンベルナ王国をわずか三日で滅ぼしたといいます。";
constexpr const char* Ought1 = ";20平和を訴えていたサンベルナを滅ぼすことが、";
constexpr const char* Ought2 = "騎士のすべきことだったのでしょうか;5、;5、;5、;5。";

constexpr const char* Faith1 = ";20ゼメア教国は、;15強大な魔術師団を持つ宗教国家です。";
constexpr const char* Faith2 = ";20信仰によって国はひとつにまとまり、;15魔術も急速に進んでいます。";
constexpr const char* Faith3 = ";20リアンツ帝国でさえ、;15手を焼いているほどです。";
constexpr const char* Blasphemy1 = ";20ですが、;15最近研究されている蘇生や闇の魔術は、";
constexpr const char* Blasphemy2 = "神への冒涜ではないのでしょうか;5、;5、;5、;5。";

constexpr const char* Free1 = ";20最初にアビスターナへやって来たのは、";
constexpr const char* Free2 = "ハンターと呼ばれる大勢の冒険者達でした。;20";
constexpr const char* Free3 = ";20彼らは互いに干渉することなく、;15自由に探索していたのです。";
constexpr const char* Strife1 = ";20ところが、;15リアンツ帝国とゼメア教国が来てから、";
constexpr const char* Strife2 = "すべてが変わりました。;20";
constexpr const char* Strife3 = ";20両国はこの地を手に入れ、;15研究を独り占めしようと争い、";
constexpr const char* Strife4 = "その争いは日に日に激しくなっていったのです。";
constexpr const char* Truce1 = ";20やがて両国は、;15これ以上の争いは互いのためにならないと考え、";
constexpr const char* Truce2 = "休戦を結びました。;20";
constexpr const char* Truce3 = ";20そして遺跡を二つに分け、;15それぞれが";
constexpr const char* Truce4 = "治めることにしたのです。";
constexpr const char* Guild1 = ";20そのため、;15ハンター達は自由に探索できなくなりました。";
constexpr const char* Guild2 = ";20そこで、;15多くのハンターに慕われていたジュオが、";
constexpr const char* Guild3 = "彼らをまとめ上げ、;15両国にも劣らない";
constexpr const char* Guild4 = "組織を作ったのです。";
constexpr const char* Three1 = ";20両国もハンター達を認めざるを得なくなり、";
constexpr const char* Three2 = "三つの勢力の間に公平な線が引かれました。;20";
constexpr const char* Three3 = ";20これがハンターギルドの始まりです。";

// Files the question, then fills options 0 to 2 in the order of the labels. It files no button
// wait after a topic's last lines; the caller does that for either menu.
void RuinsMenu() {
  TChoiceCommand& choice = frame::ChoiceFrame(Question, "遺跡発見について", "アビスターナについて", "この街について");
  OptionList found(choice, 0);
  found.Page({Found1, Found2, Found3, Found4});
  found.Lines({Mist1, Mist2, Mist3});
  OptionList ruins(choice, 1);
  ruins.Page({Ruins1, Ruins2, Ruins3});
  ruins.Lines({Capital1, Capital2});
  OptionList town(choice, 2);
  town.Page({Town1, Town2, Town3});
  town.Page({Old1, Old2});
  town.Page({Monsters1, Monsters2});
  town.Lines({Suits1, Suits2});
}

// The counterpart of RuinsMenu, built to the same pattern so that the caller can close both alike.
void PowersMenu() {
  TChoiceCommand& choice =
      frame::ChoiceFrame(Question, "リアンツ帝国について", "ゼメア教国について", "ハンターギルドについて");
  OptionList empire(choice, 0);
  empire.Page({Knights1, Knights2});
  empire.Lines({Ought1, Ought2});
  OptionList church(choice, 1);
  church.Page({Faith1, Faith2, Faith3});
  church.Lines({Blasphemy1, Blasphemy2});
  OptionList guild(choice, 2);
  guild.Page({Free1, Free2, Free3});
  guild.Page({Strife1, Strife2, Strife3, Strife4});
  // No page here holds more than four lines; a longer account, like this one of the guild, is
  // spread over several pages.
  guild.Page({Truce1, Truce2, Truce3, Truce4});
  guild.Page({Guild1, Guild2, Guild3, Guild4});
  guild.Lines({Three1, Three2, Three3});
}

}  // namespace

void SanrariTopics(const frame::Conversation& talk) {
  PlayMotion(talk.partner, GreetingMotion, 1, 0);
  frame::Opening(SanrariPlate);
  frame::Page({Research});
  // Ask only once per talk: the call flips the flag as it answers, so a second one would undo the
  // turn. At 0 it returns true and stores 1; at 1 it returns false and stores 0. This happens
  // while the talk builds, before the player can choose, so the choice has no influence on it.
  if (TakeMenuTurn(MenuFlag)) RuinsMenu();
  else PowersMenu();
  WaitButton();
  // Files its own barrier first, so the partner's parting motion stays behind the button wait
  // above.
  LeaveInMotion(talk, PartingMotion, SittingMotion);
}

}  // namespace niseScript::tavern
