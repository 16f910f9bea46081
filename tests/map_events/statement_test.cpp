// The statement interpreter: the flat if/else, flag conditions and
// assignments of every kind, the random draw, doors, barrels and scripts.
#include "Common/vornRandom.h"
#include "Event/TEventStatement.h"
#include "Item/TItemManager.h"
#include "map_event_fixture.h"

namespace map_event_test {
namespace {

using List = TEventStatementList;

// Feeds lists of name and text pairs to RunEventStatements and checks what comes out: the scripts
// started, read with TakeStarts, or the flags left in the manager. A name that is no keyword is
// looked up as a script, and a start records that name, the event number and the text. TakeStarts
// also empties the record, so a check sees just the starts since the last one. Flags stay in the
// manager between runs, so the rows of a table can affect each other.
class StatementTest : public MapEventTest {};

std::vector<std::string> Names(const std::vector<Start>& starts) {
  std::vector<std::string> names;
  for (const Start& start : starts) names.push_back(start.name);
  return names;
}

// A false condition skips forward to the next else or else-if, and a goend that is reached jumps
// over the else part. In the second case flag 3 is 0, so A and goend are skipped, B runs from the
// else, and C runs after the end.
TEST_F(StatementTest, BranchesRunOnlyTheTakenSide) {
  struct Case {
    List list;
    std::vector<std::string> started;
  };
  const Case cases[] = {
      {{{"SetLocalFlg(3=1)", ""}, {"ifLocal(3==1)", ""}, {"A", ""}, {"goend", ""}, {"else", ""}, {"B", ""}, {"end", ""}},
       {"A"}},
      {{{"ifLocal(3==1)", ""}, {"A", ""}, {"goend", ""}, {"else", ""}, {"B", ""}, {"end", ""}, {"C", ""}}, {"B", "C"}},
      // "end" does not end a skip to else: without one the rest is passed over.
      {{{"ifLocal(3==1)", ""}, {"A", ""}, {"end", ""}, {"C", ""}}, {}},
      {{{"ifLocal(3==0)", ""}, {"elseifLocal(3==0)", ""}, {"A", ""}}, {"A"}},
      {{{"ifLocal(3==1)", ""}, {"elseifLocal(3==1)", ""}, {"A", ""}, {"else", ""}, {"B", ""}}, {"B"}},
      // The other kinds of else-if test their own flags: dungeon 8 is 2, global 9 is 4.
      {{{"ifLocal(3==1)", ""}, {"elseifDungeon(8==2)", ""}, {"A", ""}, {"goend", ""}, {"else", ""}, {"B", ""}, {"end", ""}},
       {"A"}},
      {{{"ifLocal(3==1)", ""}, {"elseifDungeon(9==4)", ""}, {"A", ""}, {"goend", ""}, {"else", ""}, {"B", ""}, {"end", ""}},
       {"B"}},
      {{{"ifLocal(3==1)", ""}, {"elseifGlobal(9==4)", ""}, {"A", ""}, {"goend", ""}, {"else", ""}, {"B", ""}, {"end", ""}},
       {"A"}},
      {{{"ifLocal(3==1)", ""}, {"elseifGlobal(8==2)", ""}, {"A", ""}, {"goend", ""}, {"else", ""}, {"B", ""}, {"end", ""}},
       {"B"}},
      {{{"ifLocal", ""}, {"A", ""}}, {}},
      // An unknown "if" word tests a flag of the kind used last (local first).
      {{{"iflocal(3==0)", ""}, {"A", ""}}, {"A"}},
      {{}, {}},
  };
  Manager().SetDungeonFlag(8, 2);
  Manager().SetGlobalFlag(9, 4);
  for (const Case& c : cases) {
    // The first case sets flag 3 to 1 itself; without this reset the second case would take its if
    // side.
    Manager().SetLocalFlag(3, 0);
    RunEventStatements(7, c.list);
    EXPECT_EQ(Names(TakeStarts()), c.started) << c.list.size() << " statements";
  }
}

// The text reaches the script uncut, colon included. A name without a script starts nothing and
// does not stop the list: A still runs after Missing.
TEST_F(StatementTest, ScriptsGetTheNumberAndTheArgumentText) {
  RunEventStatements(12, {{"TrapOn", "1"}, {"Missing", "x"}, {"A", "m.bmap:3"}});
  EXPECT_EQ(TakeStarts(), (std::vector<Start>{{"TrapOn", 12, "1"}, {"A", 12, "m.bmap:3"}}));
}

// Alternatives joined by || pass when one of them does, and an empty one does no harm. A flag
// never set reads 0, and 0 >= -1 holds, so -1 is not taken as a large unsigned number. A bare flag
// number without an operator is false. Global 5 is 1 while dungeon 5 reads 0: each kind has its
// own numbering.
TEST_F(StatementTest, FlagConditions) {
  Manager().SetGlobalFlag(5, 1);
  Manager().SetGlobalFlag(7, 1);
  const struct {
    uint32_t kind;
    const char* text;
    bool expected;
  } cases[] = {
      {FlagKindGlobal, "5>=2||7==1", true}, {FlagKindGlobal, "5>=2||7==2", false}, {FlagKindGlobal, "||5==1", true},
      {FlagKindGlobal, "5 != 1", false},    {FlagKindLocal, "4<0", false},         {FlagKindLocal, "4>=-1", true},
      {FlagKindLocal, "4", false},          {FlagKindGlobal, "5<=1", true},        {FlagKindGlobal, "5>0", true},
      {FlagKindDungeon, "5==0", true},      {FlagKindField, "5==0", true},
  };
  for (const auto& c : cases) EXPECT_EQ(EvaluateFlagCondition(c.kind, c.text), c.expected) << c.text;
}

// The rows build on each other, so their order matters: 0 - 1 wraps to 65535, + 1 returns to 0,
// then 3, 6 and 2. 70000 is stored as 70000 - 65536 = 4464, and the last row, having no operator,
// leaves that value alone.
TEST_F(StatementTest, FlagAssignmentsWrapAtSixteenBits) {
  const struct {
    const char* statement;
    uint16_t expected;
  } cases[] = {{"SetDungeonFlg(9--)", 65535}, {"SetDungeonFlg(9++)", 0},     {"SetDungeonFlg(9=3)", 3},
               {"SetDungeonFlg(9+=3)", 6},    {"SetDungeonFlg(9-=4)", 2},    {"SetDungeonFlg(9=70000)", 4464},
               {"SetDungeonFlg(9)", 4464}};
  for (const auto& c : cases) {
    RunEventStatements(1, {{c.statement, ""}});
    EXPECT_EQ(Manager().GetDungeonFlag(9), c.expected) << c.statement;
  }
  RunEventStatements(1, {{"SetGlobalFlg(2=4)", ""}, {"SetLocalFlg(2=5)", ""}, {"SetFieldFlg(2=6)", ""}});
  EXPECT_EQ(Manager().GetGlobalFlag(2), 4);
  EXPECT_EQ(Manager().GetLocalFlag(2), 5);
  EXPECT_EQ(TEventManager::GetFieldFlag(2), 0) << "no field object manager: not kept";
}

TEST_F(StatementTest, RandomPercentage) {
  const List list = {{"ifRand(0)", ""}, {"A", ""}, {"goend", ""}, {"else", ""}, {"B", ""}, {"end", ""},
                     {"ifRand(100)", ""}, {"C", ""}, {"ifRand(65636)", ""}, {"A", ""}};
  vornSDK::Common::CRandomScript script;
  // One draw for each ifRand: the lowest for 0 percent, which still fails, then the highest for
  // 100 and for 65636, which both pass.
  script.Queue({0u, 0xFFFFFFFFu, 0xFFFFFFFFu});
  RunEventStatements(1, list);
  EXPECT_EQ(Names(TakeStarts()), (std::vector<std::string>{"B", "C", "A"}));
  // The 0 and 100 percent conditions draw too, so they shift the sequence for whatever draws next.
  EXPECT_EQ(script.DrawCount(), 3u);
  // 50 against draws just below and at 50.
  script.Queue({static_cast<uint32_t>(49.9 / 99.9 * 4294967296.0), static_cast<uint32_t>(50.0 / 99.9 * 4294967296.0)});
  // A draw is scaled to the range 0 to 99.9. The first gives 49.9 and passes; the second gives 50
  // and fails, so the value must be strictly below the percentage.
  RunEventStatements(1, {{"ifRand(50)", ""}, {"A", ""}, {"ifRand(50)", ""}, {"B", ""}});
  EXPECT_EQ(Names(TakeStarts()), (std::vector<std::string>{"A"}));
}

TEST_F(StatementTest, ItemsDoorsStrategyAndBarrels) {
  TItemManager& items = *InstallEmptyItemManager();
  TItemRecord key;
  key.itemId = 120;
  key.kind = TItem::KindImportant;
  items.FileRecord(key);
  items.PutInBag(items.CreateItem(120));
  TEventObject& door = Place(4, TriggerRecord(0), "Door\r\nKey:120");
  TEventObject& self = Place(9, TriggerRecord(0));
  // The door conditions run for event 9 and find door 4 through this link.
  self.SetLinks(4, 0);
  const List list = {{"ifItem(120)", ""},     {"A", ""}, {"ifDoorKey", ""}, {"B", ""}, {"ifIsDoorKeyItem", ""},
                     {"C", ""},               {"ifDoorOpen", ""}, {"A", ""}, {"goend", ""}, {"else", ""},
                     {"ifIsNotStrategy", ""}, {"B", ""},          {"ifIsStrategy", ""}, {"C", ""}};
  // The key is in the bag, so A, B and C start. The door is shut, so the skip goes over A and
  // goend to the else, where the not-strategy test passes and starts B; the last condition fails
  // and nothing follows.
  RunEventStatements(9, list);
  EXPECT_EQ(Names(TakeStarts()), (std::vector<std::string>{"A", "B", "C", "B"}));
  door.SetDoorOpen(true);
  RunEventStatements(9, {{"ifDoorOpen", ""}, {"A", ""}});
  EXPECT_EQ(Names(TakeStarts()), (std::vector<std::string>{"A"}));
  // A link to a missing or non-door object, a missing mesh: false.
  self.SetLinks(30, 0);
  // No object 30 was placed, so the first condition skips to the first else; ifAnima then fails
  // and skips B to the second else, which starts C.
  RunEventStatements(9, {{"ifDoorKey", ""}, {"A", ""}, {"else", ""}, {"ifAnima(0)", ""}, {"B", ""}, {"else", ""},
                         {"C", ""}});
  EXPECT_EQ(Names(TakeStarts()), (std::vector<std::string>{"C"}));
  // No object manager (a town): the barrel reads 0, nothing is kept, the
  // list goes on.
  RunEventStatements(9, {{"SetBarrel", ""}, {"ifBarrel", ""}, {"A", ""}});
  EXPECT_EQ(Names(TakeStarts()), (std::vector<std::string>{"A"}));
  ReleaseItemManager();
}

}  // namespace
}  // namespace map_event_test
