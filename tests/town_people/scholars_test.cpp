// The scholars' rooms: who the preparing scripts keep out of sight once
// the talks are off, ルシーノ's two talks and エルオ's gift given once.
#include <gtest/gtest.h>

#include "Event/TEventObject.h"
#include "Event/TEventTrigger.h"
#include "town_world.h"

namespace {

using Scholars = town_test::TownWorldTest;
using script_kit::FilingLog;

// Puts the three into the opposite of the hidden state, so that whatever is missing after a script
// was taken away by that script and not by an earlier row.
void ShowRoom() {
  for (const uint32_t number : {50001u, 50002u, 51001u}) {
    TEventObject& object = *GetEventManager()->GetEventObject(number);
    object.Show();
    object.EnableTrigger();
  }
}

bool Visible(uint32_t number) { return GetEventManager()->GetEventObject(number)->IsVisible(); }
bool Triggerable(uint32_t number) { return GetEventManager()->GetEventObject(number)->GetTrigger()->IsEnabled(); }

TEST_F(Scholars, OnceTheTalksAreOffThePreparingScriptsHideWhoeverIsAwayAndFileNothing) {
  // The three expectations are for 50001, 50002 and the trigger of 51001, and they describe the
  // room with the talks off. With the talks on they are overruled, and everyone has to stay.
  struct Row {
    const char* script;
    std::vector<std::pair<uint32_t, uint16_t>> flags;
    bool scholarShown, assistantShown, pointOn;
  };
  // In "Befor_Kaumu" the two trade places: flag 13 on with 19 off leaves the assistant alone, and
  // the other combinations listed leave the scholar. "Befor_Rigimu" sends the scholar away in two
  // spans, 21 on with 27 off, and 29, 34, 36 and 38 on with 40 off; outside them both are in the
  // room.
  const std::vector<Row> rows = {
      {"Befor_Kaumu", {{13, 1}, {19, 0}}, false, true, true},
      {"Befor_Kaumu", {{13, 1}, {19, 1}}, true, false, true},
      {"Befor_Kaumu", {{13, 0}, {19, 0}}, true, false, true},
      {"Befor_Rigimu", {{21, 1}, {27, 0}}, false, true, false},
      {"Befor_Rigimu", {{21, 1}, {27, 1}}, true, true, true},
      {"Befor_Rigimu", {{29, 1}, {34, 1}, {36, 1}, {38, 1}, {40, 0}}, false, true, false},
      {"Befor_Rigimu", {{29, 1}, {34, 1}, {36, 1}, {38, 1}, {40, 1}}, true, true, true},
      {"Befor_Rigimu", {{29, 0}}, true, true, true},
  };
  for (const bool talksOn : {false, true}) {
    for (const Row& row : rows) {
      // A row names only the flags it cares about, so those set by the row before must be cleared
      // first.
      ClearFlags({13, 19, 21, 27, 29, 34, 36, 38, 40});
      for (const auto& [id, value] : row.flags) SetFlag(id, value);
      SetFlag(7, talksOn ? 0 : 1);
      ShowRoom();
      FilingLog log;
      log.Call(row.script, 50001);
      // Nothing is filed and no frame is stepped, so the hiding checked below has to be done
      // directly by the script during the call.
      EXPECT_TRUE(log.Entries().empty()) << row.script;
      const std::string where = std::string(row.script) + (talksOn ? " with the talks on" : "");
      EXPECT_EQ(Visible(50001), talksOn || row.scholarShown) << where;
      EXPECT_EQ(Visible(50002), talksOn || row.assistantShown) << where;
      EXPECT_EQ(Triggerable(51001), talksOn || row.pointOn) << where;
    }
  }
  // Needed again because the loop above ends on its pass with the talks on, which leaves flag 7 at
  // 0.
  SetFlag(7, 1);
  for (const char* script : {"Rigimu", "Kaumu"}) {
    FilingLog log;
    log.Call(script, 50001);
    EXPECT_TRUE(log.Entries().empty()) << script << " with the talks off";
    EXPECT_TRUE(log.Actors().empty());
  }
}

TEST_F(Scholars, LucinoAsksAboutTheTavernBeforeTheGuardianFallsAndWondersBeyondItAfter) {
  const std::string opening = "talk opening 50001 \"【雑識者】ルシーノ\" stance turn motion 29 wait-for";
  const std::string closing = "wait button; clear; talk closing barrier; motion 50001 30 1 0; set motion 50001 28 1";
  FilingLog before;
  before.NameActors({"H", "T"});
  // Called with 777 here and with 50001 further down, yet the same opening addressed to 50001 is
  // expected: the talk must not depend on the number handed in.
  before.Call("Rigimu", 777);
  EXPECT_TRUE(script_kit::Matches(before.Pending(), script_kit::Vocabulary::Talk,
                                  opening + "\ngesture 11; line ~; gesture 13 and back; line ~\n" + closing));
  EXPECT_EQ(script_kit::CheckDialogue(before, "Rigimu"), "");
  // From here the opening and closing stay the same, and only the lines and gestures between them
  // differ.
  SetFlag(4, 1);
  FilingLog after;
  after.NameActors({"H", "T"});
  after.Call("Rigimu", 50001);
  EXPECT_TRUE(script_kit::Matches(after.Pending(), script_kit::Vocabulary::Talk,
                                  opening + "\nline ~; gesture 6; line ~; gesture 8 and back; page end\nline ~; line ~\n" +
                                      closing));
  EXPECT_EQ(script_kit::CheckDialogue(after, "Rigimu"), "");
  EXPECT_EQ(after.Changes(), "");
}

TEST_F(Scholars, ElwoGivesTheFeatherOnceEvenWhenTheFirstTalkIsNeverPlayed) {
  const std::string opening =
      "set motion 0 0 1; barrier; speaker \"【百里眼】のエルオ\"; actor in H; actor in T; window in; barrier";
  FilingLog first;
  first.NameActors({"H", "T"});
  first.Call("Kaumu", 50002);
  EXPECT_TRUE(script_kit::Matches(first.Pending(), script_kit::Vocabulary::Talk,
                                  opening + "\npage 2; line ~; line ~; barrier; TGiveItemCommand(999,0)\n"
                                            "wait button; clear; talk closing barrier"));
  // The flag changes while the script is being called, before any filed command has run. That is
  // what keeps the gift single: the first talk is never played here, and the second call must
  // still find the feather given.
  EXPECT_EQ(first.Changes(), "flag 9005 0 -> 1\n");
  EXPECT_EQ(script_kit::CheckDialogue(first, "Kaumu"), "");
  FilingLog second;
  second.NameActors({"H", "T"});
  // Called with the other number, 50001, so the gift is remembered for the room and not for the
  // person spoken to.
  second.Call("Kaumu", 50001);
  EXPECT_TRUE(script_kit::Matches(second.Pending(), script_kit::Vocabulary::Talk,
                                  opening + "\nline ~; line ~; wait button; clear; talk closing barrier"));
  EXPECT_EQ(second.Count("TGiveItemCommand"), 0u);
  // Flag 9005 is still on from the first call, so this covers the talk after the gift: one line in
  // place of two.
  SetFlag(4, 1);
  FilingLog quake;
  quake.NameActors({"H", "T"});
  quake.Call("Kaumu", 50001);
  EXPECT_TRUE(script_kit::Matches(quake.Pending(), script_kit::Vocabulary::Talk,
                                  opening + "\nline ~; wait button; clear; talk closing barrier"));
  EXPECT_EQ(script_kit::CheckDialogue(quake, "Kaumu"), "");
}

}  // namespace
