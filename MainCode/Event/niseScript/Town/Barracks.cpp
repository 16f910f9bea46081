// The barracks of the empire: two generals, three soldiers and the new
// knight, each talked to at the number of their trigger (a number of 60000
// or more is a talk point in front of the person 10000 lower). バウマ
// alternates his two topic menus; the flag that does so is written while
// the talk builds.
#include "Event/niseScript/Town/Barracks.h"

#include <initializer_list>
#include <string>

#include "Event/TChoiceCommand.h"
#include "Event/TEventActorCommands.h"
#include "Event/TEventManager.h"
#include "Event/TMessageCommand.h"
#include "Event/TMessageWindowCommands.h"
#include "Event/TWaitCommands.h"
#include "Event/niseScript/Talk/ScriptKit.h"
#include "Event/niseScript/Town/TownScripts.h"

namespace niseScript {

namespace barracks {

namespace {

constexpr uint32_t BaumaTopicFlag = 9003;

constexpr const char* MilosePlate = "【天稟の剣】ミローゼ";
constexpr const char* AvensPlate = "【魔眼】アヴェンス";
constexpr const char* RivanPlate = "臆病なリヴァン";
constexpr const char* BaumaPlate = "豪胆なバウマ";
constexpr const char* IcheresPlate = "明晰なイチェレス";

constexpr const char* MiloseLines[] = {
    ";20帝国の兵舎に、;15何の用かしら？",
    ";20バスティン将軍は今、;15ワイトハーレン城の",
    "調査に出ていて留守なの。",
    ";20通行許可証の件なら、;15また日を改めてちょうだい。",
};
constexpr const char* AvensLines[] = {
    ";20、;5、;5、;15何の用だ。",
    ";20、;5、;5、;15用がないのなら、;15立ち去れ。",
    ";20、;5、;5、;15貴様に構っている暇はない。",
};
constexpr const char* RivanLines[] = {
    ";20将軍たちがいらっしゃるのに、;15よそ者が一人で",
    "兵舎をうろつくなんて、;15信じられないよ。",
    ";20僕は怖くて、;15とても見ていられない;5、;5、;5。",
};
constexpr const char* IcheresLines[] = {
    ";20ゼメアとは今のところ、;15休戦状態にある。",
    ";20このまま何事もなければよいのだが。",
};
constexpr const char* BaumaLines[] = {
    ";20おう、;15お前にリアンツ帝国の偉大な将軍たちの",
    "話を聞かせてやろう。;15それとも、;15もう知っているか？",
    ";20がっはっは！",
};

constexpr const char* TopicQuestion = "そう言うな、;15まぁ聞いていけ。";

// One option of a topic menu: its label and its pages, in order.
struct Topic {
  const char* label;
  std::initializer_list<std::initializer_list<const char*>> pages;
};

const Topic TopicsA[] = {
    {"バスティン将軍について",
     {{";20バスティン将軍は帝国軍の総大将だ。", ";20不敗の将軍と呼ばれるお方で、;15本来なら",
       "こんな辺境に来るような人じゃない。"},
      {";20サンベルナとの戦が終わった後、", "将軍は皇帝陛下を批判なさったんだ。", ";20それで、;15こんな辺境へ",
       "飛ばされちまったってわけさ。"},
      {";20しかも将軍は、;15ここでゼメアと", "戦うことすら禁じておられる。", ";20歳をとられたのかもしれんな。",
       ";20ゼメアの魔法使いなど、;15リアンツの敵ではないのに。"}}},
    {"ミローゼ将軍について",
     {{";20ミローゼ将軍は【天稟の剣】と呼ばれる、", "帝国一の剣の使い手だ。", ";20あの方の剣は、;15まさに天賦のものよ。"},
      {";20俺は傭兵だった頃、;15名を上げようと", "将軍に勝負を挑んだことがあってな。",
       ";20だが、;15剣を抜くところすら見えなかった。", ";20気づいた時には、;15この片目を失っていたのさ。"},
      {";20それ以来、;15俺は将軍に惚れ込んでな。", ";20リアンツの兵士になったってわけだ。", ";20がっはっは！"}}},
};
const Topic TopicsB[] = {
    {"アヴェンス将軍について",
     {{";20バスティン将軍もミローゼ将軍も強い。", ";20だが、;15本当に恐ろしいのは", "アヴェンス将軍だ。"},
      {";20冷たくて、;15容赦のないお方よ。", ";20この俺でさえ、;15あの【魔眼】には",
       "何もかも見透かされている気がするぜ。"}}},
    {"バウマ将軍について",
     {{";20がっはっは！;15それは誰あろう、", "この俺様のことよ！", ";20まぁ、;15まだ将軍ではないがな。",
       ";20細かいことは気にするな！"},
      {";20がっはっは！"}}},
};

template <size_t N>
void Lines(const char* const (&lines)[N]) {
  for (const char* line : lines) Line(line);
}

// After the last line: the page mark, barrier, the speaker's motion 32
// once and then 28 looping; the common end clears the page.
void TrailingMotions(TEventObject* speaker) {
  WaitButton();
  Barrier();
  PlayMotion(speaker, 32, 1, 0);
  SetMotion(speaker, 28, 1);
}

// The topic's pages into its option's list: the question cleared first,
// a page mark and clear between pages, none after the last line.
void FillTopic(TChoiceCommand& choice, uint16_t option, const Topic& topic) {
  AddToOption(choice, option, new TClearMessageCommand());
  bool first = true;
  for (const auto& page : topic.pages) {
    if (!first) {
      AddToOption(choice, option, new TWaitButtonCommand());
      AddToOption(choice, option, new TClearMessageCommand());
    }
    first = false;
    for (const char* line : page) AddToOption(choice, option, new TMessageCommand(line, 1));
  }
}

void BaumaTalk(frame::Conversation& talk) {
  frame::FaceTheHero(talk);
  frame::Opening(BaumaPlate);
  Lines(BaumaLines);
  WaitButton();
  ClearWindow();
  // Written now, so the next talk offers the other menu even if this one
  // is cut short.
  TEventManager& events = *GetEventManager();
  const bool menuA = events.GetGlobalFlag(BaumaTopicFlag) == 0;
  events.SetGlobalFlag(BaumaTopicFlag, menuA ? 1 : 0);
  const Topic* topics = menuA ? TopicsA : TopicsB;
  TChoiceCommand& choice = frame::ChoiceFrame(TopicQuestion, topics[0].label, topics[1].label, "");
  FillTopic(choice, 0, topics[0]);
  FillTopic(choice, 1, topics[1]);
  WaitButton();
  ClearWindow();
  Barrier();
  ActorSlide(talk.heroActor, false);
  ActorSlide(talk.partnerActor, false);
  Barrier();
  frame::WindowClose();
  frame::TurnBack(talk);
}

}  // namespace

void AddToOption(TChoiceCommand& choice, uint16_t option, TEventCommand* command) {
  AddAnswer(choice, option, command);
}

void OptionClosing(TChoiceCommand& choice, uint16_t option, const frame::Conversation& talk) {
  AddToOption(choice, option, new TWaitCommand(EventChannelBarrier, 0));
  for (TEventActor* actor : {talk.heroActor, talk.partnerActor}) {
    if (actor != nullptr) AddToOption(choice, option, new TActorSlideCommand(actor, 0));
  }
  AddToOption(choice, option, new TWaitCommand(EventChannelBarrier, 0));
  AddToOption(choice, option, new TMessageWindowFadeCommand(WindowAndPlate, 0));
}

}  // namespace barracks

void DomiumuBody(uint32_t number, std::string) {
  using namespace barracks;
  ScriptRun run("Domiumu");
  frame::Conversation talk = frame::Prologue(frame::PartnerNumber(number));
  TEventObject* speaker = talk.partner;
  switch (number) {
    case Milose:
      Speaker(MilosePlate);
      frame::WindowOpen();
      Lines(MiloseLines);
      WaitButton();
      ClearWindow();
      break;
    case AvensPoint:
      PlayMotion(speaker, 31, 1, 0);
      frame::Opening(AvensPlate);
      frame::Pose(talk.partnerActor, 6);
      Lines(AvensLines);
      frame::Unpose(talk.partnerActor, 8);
      TrailingMotions(speaker);
      break;
    case RivanPoint:
      PlayMotion(speaker, 31, 1, 0);
      frame::Opening(RivanPlate);
      Lines(RivanLines);
      TrailingMotions(speaker);
      break;
    case IcheresPoint:
      PlayMotion(speaker, 31, 1, 0);
      frame::Opening(IcheresPlate);
      Lines(IcheresLines);
      TrailingMotions(speaker);
      break;
    case Bauma:
      BaumaTalk(talk);
      break;
    case KnightPoint:
      if (KnightTalk(talk)) return;
      break;
    default:
      break;
  }
  frame::Epilogue(talk);
}

}  // namespace niseScript
