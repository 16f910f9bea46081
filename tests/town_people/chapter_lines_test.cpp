// The street once the talks are off: every person's chapter line by the
// chapter flags, the people who talk without turning, the empty pages, and
// the gate guards who look for a pass in the bag alone.
#include <gtest/gtest.h>

#include "Event/TEventObject.h"
#include "Event/TMessageWindow.h"
#include "dx/dx8_3d/vornFrame.h"
#include "town_world.h"

namespace {

using ChapterLines = town_test::TownWorldTest;
using script_kit::FilingLog;
using town_test::Held;

// The start of each expected transcript. For a number without a conversation it is also the whole
// transcript.
constexpr const char* Setting = "set motion 0 0 1; barrier; TTurnToPointCommand(0,*,*,*); actor in H; actor in T\n";

// The set-up, the opening, one page with the text (none: an empty page), the close.
std::string Conversation(uint32_t number, const std::string& plate, const char* text, bool turns) {
  const std::string n = std::to_string(number);
  std::string t = Setting;
  // With turns set, the person's turn command appears twice, here before the plate and again after
  // the window has gone. Without it both are missing, while the hero's turn in Setting stays.
  if (turns) t += "TTurnToPointCommand(" + n + ",*,*,*)\n";
  t += "speaker \"" + plate + "\"; window in; barrier\n";
  // A null text drops only the line. The button wait and the clear stay, which is what makes the
  // page empty.
  if (text != nullptr) t += "line \"" + std::string(text) + "\"\n";
  t += "wait button; clear; barrier\nactor out H; actor out T; barrier; window out\n";
  if (turns) t += "TTurnToPointCommand(" + n + ",*,*,*)\n";
  return t;
}

// One talk: who speaks, the values of flags 27, 19 and 13, and the line expected for them. A null
// text stands for the empty page.
struct Case {
  uint32_t number;
  const char* plate;
  uint16_t f27, f19, f13;
  const char* text;
  // Defaults to true, so only the rows of people who do not turn have to name it.
  bool turns = true;
};

TEST_F(ChapterLines, EachPersonSaysTheLineOfTheLatestChapterItKnows) {
  SetFlag(7, 1);
  // Flag 27 is looked at before 19, and 19 before 13, but a person passes over a flag it has no
  // line for. 50008 with 1, 1, 0 says its chapter 5 line and with 0, 1, 0 its chapter 4 line.
  // 50010 with 1, 1, 0 has nothing for flag 27 and falls to its chapter 4 line. 51004 says its
  // chapter 3 line even with all three set.
  const Case cases[] = {
      {50008, "ハンター１", 1, 1, 0, "ハンター１第５章台詞"}, {50008, "ハンター１", 0, 1, 0, "ハンター１第４章台詞"},
      {50008, "ハンター１", 0, 0, 1, "ハンター１第２章台詞"}, {50009, "ハンター２", 0, 1, 0, "ハンター２第４章台詞"},
      {50009, "ハンター２", 1, 0, 1, nullptr},               {50010, "ハンター３", 1, 1, 0, "ハンター３第４章台詞"},
      {50010, "ハンター３", 1, 0, 1, "ハンター３第１章台詞", false},
      {50011, "ハンター４", 1, 0, 0, "ハンター４第５章台詞"}, {50011, "ハンター４", 0, 1, 1, "ハンター４第２章台詞"},
      {50012, "ハンター５", 1, 1, 1, "ハンター５第５章台詞"}, {50012, "ハンター５", 0, 1, 1, "ハンター５第２章台詞"},
      {50014, "学者２", 0, 1, 0, "学者２第４章台詞"},         {50014, "学者２", 1, 0, 1, "学者２第１章台詞"},
      {53001, "アル", 1, 1, 1, "アル第５章台詞"},             {53001, "アル", 0, 1, 0, "アル第４章台詞"},
      {53001, "アル", 0, 0, 1, "アル第２章台詞"},             {51004, "騎士１", 1, 1, 1, "騎士１第３章台詞"},
      {51005, "騎士２", 0, 0, 0, "騎士２第３章台詞"},         {51006, "騎士３", 0, 1, 1, "騎士３第４章台詞"},
      {51006, "騎士３", 1, 0, 1, "騎士３第３章台詞"},         {51006, "騎士３", 1, 0, 0, nullptr},
      {51007, "騎士４", 1, 1, 0, "騎士４第５章台詞"},         {51007, "騎士４", 0, 1, 1, "騎士４第４章台詞"},
      {51007, "騎士４", 0, 0, 1, "騎士４第１章台詞", false},  {51008, "騎士５", 1, 0, 0, "騎士５第５章台詞"},
      {51008, "騎士５", 0, 1, 1, "騎士５第１章台詞"},         {51009, "門番", 1, 1, 1, "ドミウム門番第５章台詞"},
      {51009, "門番", 0, 1, 1, "ドミウム門番第４章台詞"},     {51009, "門番", 0, 0, 1, "ドミウム門番第３章台詞"},
      {51009, "門番", 0, 0, 0, "ドミウム門番第２章台詞"},     {52004, "兵士１", 1, 0, 1, "ダイン兵士１第５章台詞"},
      {52004, "兵士１", 0, 1, 1, "ダイン兵士１第４章台詞"},   {52004, "兵士１", 0, 0, 1, "ダイン兵士１第３章台詞"},
      {52004, "兵士１", 0, 0, 0, nullptr},                   {52005, "兵士２", 1, 0, 1, "ダイン兵士２第２章台詞"},
      {52005, "兵士２", 0, 1, 0, "ダイン兵士２第４章台詞"},   {52006, "兵士３", 1, 0, 0, "ダイン兵士３第２章台詞"},
      {52006, "兵士３", 0, 1, 0, "ダイン兵士３第４章台詞"},   {52007, "兵士４", 1, 1, 0, "ダイン兵士４第１章台詞"},
      {52007, "兵士４", 0, 0, 1, "ダイン兵士４第３章台詞"},   {52008, "兵士５", 0, 1, 1, "ダイン兵士５第１章台詞"},
      {52008, "兵士５", 1, 0, 0, "ダイン兵士５第５章台詞"},   {52009, "門番", 0, 0, 0, "ダイン門番第２章台詞"},
      {52009, "門番", 0, 0, 1, "ダイン門番第３章台詞"},       {52009, "門番", 0, 1, 0, "ダイン門番第４章台詞"},
      {52009, "門番", 1, 0, 0, "ダイン門番第５章台詞"},
  };
  for (const Case& c : cases) {
    // All three are written for every row, because the values of the row before are still in
    // place.
    SetFlag(27, c.f27);
    SetFlag(19, c.f19);
    SetFlag(13, c.f13);
    // A new log for each row, so only this talk is compared.
    FilingLog log;
    log.NameActors({"H", "T"});
    log.Call("Town", c.number);
    // Names the row in a failure, for example "50008 with 27/19/13 = 110".
    const std::string where = std::to_string(c.number) + " with 27/19/13 = " + std::to_string(c.f27) +
                              std::to_string(c.f19) + std::to_string(c.f13);
    EXPECT_TRUE(script_kit::Matches(log.Pending(), script_kit::Vocabulary::Talk,
                                    Conversation(c.number, c.plate, c.text, c.turns)))
        << where;
    // Talking must have no effect beyond the dialogue itself.
    EXPECT_EQ(log.Changes(), "") << where;
    EXPECT_EQ(script_kit::CheckDialogue(log, "Town"), "") << where;
  }
  FilingLog none;
  none.NameActors({"H", "T"});
  // A number that has no conversation here: the set-up is filed, but no speaker, window or close
  // follows.
  none.Call("Town", 50020);
  EXPECT_TRUE(script_kit::Matches(none.Pending(), script_kit::Vocabulary::Talk, Setting));
}

TEST_F(ChapterLines, GateGuardsLookInTheBagAloneAndMarkTheirLocalFlagWhenShownThePass) {
  SetFlag(7, 1);
  SetFlag(13, 1);
  // Also serves as a marker. The checks below compare row.text with it by address, so rows without
  // a usable pass must use this constant and not a copy of the text.
  constexpr const char* NoPass = "通行証がないと入れることは出来ない。";
  struct Row {
    uint32_t number;
    const char* plate;
    uint32_t pass;
    Held held;
    const char* text;
    uint32_t local;   // the local flag it marks
    bool turns;
  };
  // Flag 13 is set, so a guard who accepts the pass says its chapter 3 line. Pass 9410 in storage
  // is refused by 51010, while the same pass in the bag is accepted.
  const Row rows[] = {
      {51010, "城門番", 9410, Held::Storage, NoPass, 0, true},
      {51010, "城門番", 9410, Held::Bag, "城門番第３章台詞", 0, true},
      {51011, "城内門番１", 9410, Held::Bag, "城内門番１第３章台詞", 0, true},
      {51012, "城内門番２", 9410, Held::None, NoPass, 0, true},
      {52012, "墓地門番１", 9412, Held::Storage, NoPass, 1, true},
      {52013, "墓地門番２", 9412, Held::Bag, "墓地門番２第３章台詞", 1, true},
      {52010, "聖堂門番１", 9413, Held::Storage, NoPass, 0, false},
  };
  for (const Row& row : rows) {
    Hold(row.pass, row.held);
    // Local flags outlast a talk. Both start at 0, so a 1 found afterwards was set by this row's
    // guard.
    GetEventManager()->SetLocalFlag(0, 0);
    GetEventManager()->SetLocalFlag(1, 0);
    FilingLog log;
    log.NameActors({"H", "T"});
    log.Call("Town", row.number);
    const std::string where = std::to_string(row.number) + (row.text == NoPass ? " without" : " with") + " the pass";
    EXPECT_TRUE(script_kit::Matches(log.Pending(), script_kit::Vocabulary::Talk,
                                    Conversation(row.number, row.plate, row.text, row.turns)))
        << where;
    // Marked only when the pass was shown. A refusal has to leave the flag at 0.
    EXPECT_EQ(GetEventManager()->GetLocalFlag(row.local), row.text == NoPass ? 0 : 1) << where;
    // Taken away again, so that no pass carries over into a later row.
    Hold(row.pass, Held::None);
  }
}

TEST_F(ChapterLines, TheTempleGuardsStepAsideOnTheFirstTalkWithThePassAfterAMapLoad) {
  SetFlag(7, 1);
  SetFlag(19, 1);
  Hold(9413, Held::Bag);
  // Both guards move, each to a point of its own, although only one of them is spoken to.
  const std::string aside = "walk 52010 2000; turn 52010 to point 2000; walk 52011 2001; turn 52011 to point 2001";
  FilingLog first;
  first.NameActors({"H", "T"});
  first.Call("Town", 52011);
  // The steps follow the complete conversation, so the guards move only after the window is
  // closed.
  EXPECT_TRUE(script_kit::Matches(first.Pending(), script_kit::Vocabulary::Talk,
                                  Conversation(52011, "聖堂門番２", "聖堂門番２第４章台詞", false) + aside));
  // The talk leaves this flag set, and it is not reset before the second talk.
  EXPECT_EQ(GetEventManager()->GetLocalFlag(0), 1);
  FilingLog again;
  again.NameActors({"H", "T"});
  // The second talk goes to the other guard. Its transcript ends with the conversation, so the
  // steps are done once for the pair and not once for each guard.
  again.Call("Town", 52010);
  EXPECT_TRUE(script_kit::Matches(again.Pending(), script_kit::Vocabulary::Talk,
                                  Conversation(52010, "聖堂門番１", "聖堂門番１第４章台詞", false)));
}

}  // namespace
