// The gate guards: the shared talk with and without the guard's turns, the
// hero walked to the gate's place, and the two gates a held pass opens.
#include <gtest/gtest.h>

#include "Char/TCharacter.h"
#include "Event/TEventObject.h"
#include "Event/TEventTrigger.h"
#include "dx/dx8_3d/vornFrame.h"
#include "town_world.h"

namespace {

using Gates = town_test::TownWorldTest;
using script_kit::FilingLog;
using town_test::Held;

// Hold, both in, [the guard's turn,] plate, window; pages; out; [turn back;] [the walk].
std::string GateTranscript(uint32_t guard, const std::string& plate, bool turns, const std::string& pages,
                           int place) {
  // The turn commands name the guard by number, not by the label of an actor.
  const std::string g = std::to_string(guard);
  std::string t = "set motion 0 0 1; barrier; TTurnToPointCommand(0,*,*,*); actor in H; actor in T\n";
  if (turns) t += "TTurnToPointCommand(" + g + ",*,*,*)\n";
  // The pages are inserted as given, so a caller can pass page references or a literal line.
  t += "speaker \"" + plate + "\"; window in; barrier\n" + pages + "\n";
  t += "barrier; actor out H; actor out T; barrier; window out\n";
  if (turns) t += "TTurnToPointCommand(" + g + ",*,*,*)\n";
  // A negative place means that the hero stays where he is. Otherwise he turns to the point first
  // and then walks to the same point.
  if (place >= 0) t += "turn 0 to point " + std::to_string(place) + "; walk 0 " + std::to_string(place) + "\n";
  return t;
}

// One gate script with the guard who speaks, whether that guard turns, the pages shown and the
// hero's place, where -1 means no walk.
struct GateCase {
  const char* script;
  uint32_t guard;
  const char* plate;
  bool turns;
  const char* pages;
  int place;
};

TEST_F(Gates, EachGateHoldsItsGuardOrNotShowsItsPagesAndWalksTheHeroToItsPlace) {
  // Before_Dun09, for example, has guard 50026 turn, show page 2 and turn back, after which the
  // hero turns and walks to point 17. Before_Dun02 shows page 1 and ends without a walk.
  const GateCase cases[] = {
      {"Before_Dun02", 51010, "リアンツ帝国番兵 ノイヴィ", true, "page 1", -1},
      {"Before_Dun09", 50026, "迷宮案内のマクス", true, "page 2", 17},
      {"Before_Hus00_12_01", 50018, "気楽なレック", false, "page 1", 1},
      {"Before_Dun03", 50008, "切れ者のジウバ", false, "page 1; page 2", 10},
      {"Before_Dun00", 52013, "ゼメア教国番兵　アルロ", true, "page 2", 11},
      {"Before_Dun02_00_06", 51012, "城内門番２", true, "line \"通行証を見せる。\"; page end", 1},
      {"Before_Dun02_01_06", 51011, "城内門番１", true, "line \"通行証を見せる。\"; page end", 2},
  };
  for (const GateCase& c : cases) {
    FilingLog log;
    log.NameActors({"H", "T"});
    // Every script is started for object 50100. The guard is a different object, which the script
    // finds by itself.
    log.Call(c.script, 50100);
    EXPECT_TRUE(script_kit::Matches(log.Pending(), script_kit::Vocabulary::Talk,
                                    GateTranscript(c.guard, c.plate, c.turns, c.pages, c.place)))
        << c.script;
    // The guard held only when it turns; the hero always.
    size_t guardHeld = 0;
    // The comparison yields 0 or 1, so the sum is the number of idle entries that belong to this
    // guard.
    for (const script_kit::LogEntry& e : log.Idle()) guardHeld += e.where == script_kit::Where::ObjectIdle && e.owner == c.guard;
    EXPECT_EQ(guardHeld, c.turns ? 1u : 0u) << c.script;
    // Both actors take part even when the guard object is not held.
    EXPECT_EQ(log.Actors().size(), 2u) << c.script;
    EXPECT_EQ(log.Changes(), "") << c.script;
    EXPECT_EQ(script_kit::CheckDialogue(log, c.script), "") << c.script;
  }
}

TEST_F(Gates, ThePassInBagOrStorageSwitchesOffTheStartingTriggerAndNothingIsFiled) {
  struct Row {
    const char* script;
    uint32_t pass;
    Held held;
  };
  // For these two gates storage is as good as the bag, so each pass is tried in both places.
  for (const Row& row : {Row{"Before_Dun03", 9409, Held::Storage}, Row{"Before_Dun03", 9409, Held::Bag},
                         Row{"Before_Dun00", 9412, Held::Storage}, Row{"Before_Dun00", 9412, Held::Bag}}) {
    Hold(row.pass, row.held);
    TEventTrigger& trigger = *GetEventManager()->GetEventObject(50100)->GetTrigger();
    // The row before may have left the trigger off. Without this, finding it disabled below would
    // prove nothing.
    trigger.Enable();
    FilingLog log;
    log.Call(row.script, 50100);
    // With the pass held the script files no talk, turn or walk at all.
    EXPECT_TRUE(log.Entries().empty()) << row.script << "\n" << FilingLog::Text(log.Entries());
    EXPECT_TRUE(log.Actors().empty());
    EXPECT_FALSE(trigger.IsEnabled()) << row.script;
    // The guard belongs to the script: 50008 for Before_Dun03, 52013 for Before_Dun00. The
    // std::string makes this a comparison of contents, not of addresses.
    EXPECT_TRUE(GetEventManager()->GetEventObject(row.script == std::string("Before_Dun03") ? 50008 : 52013)
                    ->GetTrigger()
                    ->IsEnabled())
        << "the guard's own trigger stays";
    Hold(row.pass, Held::None);
  }
  // Only its own pass opens a gate.
  Hold(9412, Held::Bag);
  // The loop ended with this trigger disabled, so it is switched on again before checking that it
  // stays on.
  GetEventManager()->GetEventObject(50100)->GetTrigger()->Enable();
  FilingLog log;
  log.Call("Before_Dun03", 50100);
  // Before_Dun03 wants pass 9409. With 9412 in the bag the guard's talk is filed as if no pass
  // were held.
  EXPECT_GT(log.Pending().size(), 0u);
  EXPECT_TRUE(GetEventManager()->GetEventObject(50100)->GetTrigger()->IsEnabled());
}

}  // namespace
