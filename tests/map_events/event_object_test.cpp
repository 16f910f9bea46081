// Event objects built from map records: event statements, settings, trigger
// and links, and hiding and showing.
#include "Common/vornException.h"
#include "map_event_fixture.h"

namespace map_event_test {
namespace {

class EventObjectTest : public MapEventTest {};

TEST_F(EventObjectTest, EventTextsBecomeStatements) {
  // The cases fix the split: lines end at \r\n, a name runs to the first colon, and the rest is
  // the argument, later colons included. Blank lines between statements give nothing, but a text
  // of spaces alone gives one statement. A lone \n ends no line, so "A:1\nB:2" stays one
  // statement.
  const struct {
    const char* text;
    TEventStatementList statements;
  } cases[] = {
      {"VisualOff:me\r\n\r\n\tTriggerOff  ", {{"VisualOff", "me"}, {"TriggerOff", ""}}},
      {"ShakeCamera:1:20:0.5", {{"ShakeCamera", "1:20:0.5"}}},
      {"Comment : 1", {{"Comment ", " 1"}}},
      {"   ", {{"   ", ""}}},
      {"", {}},
      {"A:1\nB:2", {{"A", "1\nB:2"}}},
  };
  for (const auto& c : cases) {
    TEventObject object(1);
    object.ParseStatements(c.text);
    // The sizes must agree before the loop indexes both lists.
    ASSERT_EQ(object.GetEventStatements().size(), c.statements.size()) << c.text;
    for (size_t i = 0; i < c.statements.size(); ++i) {
      EXPECT_EQ(object.GetEventStatements()[i].scriptName, c.statements[i].scriptName) << c.text;
      EXPECT_EQ(object.GetEventStatements()[i].argument, c.statements[i].argument) << c.text;
    }
  }
}

TEST_F(EventObjectTest, BuiltFromItsRecordWithTheLatestDoorAsItsLink) {
  TMapEventRecord door = TriggerRecord(2, 1);
  door.number = 40;
  door.name = "door";
  door.settingsText = "Door:1\r\nKey:5";
  door.eventText = "A:x";
  TEventObject built(door, nullptr);
  EXPECT_EQ(built.GetNumber(), 40u);
  EXPECT_EQ(built.GetFrame()->GetName(), "door");
  EXPECT_EQ(built.GetVisualNode()->GetParent(), built.GetFrame());
  EXPECT_TRUE(built.HasTrigger());
  EXPECT_EQ(built.GetDoorLink(), 40u);
  // This record has no trigger kind and no settings, so the link it ends up with can only come
  // from the door built before it.
  TMapEventRecord plain;
  plain.number = 41;
  TEventObject after(plain, nullptr);
  EXPECT_FALSE(after.HasTrigger());
  EXPECT_EQ(after.GetDoorLink(), 40u) << "no Door line: the latest door";
  // The start must carry the object's own number, 40, along with the argument from its event text.
  built.RunEventScript();
  EXPECT_EQ(TakeStarts(), (std::vector<Start>{{"A", 40, "x"}}));
  // Kind 8 is refused while the object is being built.
  TMapEventRecord bad = TriggerRecord(8);
  EXPECT_THROW(TEventObject(bad, nullptr), vornSDK::Common::CException);
  TMapEventRecord untriggered;
  // TYPE0 writes to the trigger, and this record creates none.
  untriggered.settingsText = "TYPE0";
  EXPECT_THROW(TEventObject(untriggered, nullptr), vornSDK::Common::CNullPointerException);
}

TEST_F(EventObjectTest, HideAndShow) {
  TMapEventRecord record = TriggerRecord(1, 1);
  record.name = "sign";
  TEventObject object(record, nullptr);
  // Hiding takes the visual node off its parent as well as clearing both flags, so showing has to
  // attach it again.
  object.Hide();
  EXPECT_FALSE(object.IsVisible());
  EXPECT_FALSE(*object.GetShownFlag());
  EXPECT_EQ(object.GetVisualNode()->GetParent(), nullptr);
  object.Show();
  EXPECT_TRUE(object.IsVisible());
  EXPECT_TRUE(*object.GetShownFlag());
  EXPECT_EQ(object.GetVisualNode()->GetParent(), object.GetFrame());
  // The hero's object has no visual node: only the flags flip.
  TEventObject hero(&Hero({0, 0, 0}));
  hero.Hide();
  EXPECT_FALSE(hero.IsVisible());
  hero.Show();
  EXPECT_TRUE(hero.IsVisible());
  // Switching the trigger off and on.
  object.DisableTrigger();
  EXPECT_FALSE(object.GetTrigger()->IsEnabled());
  object.EnableTrigger();
  EXPECT_TRUE(object.GetTrigger()->IsEnabled());
  // An object without a trigger must accept the call; a throw here would fail the test.
  TEventObject(1).EnableTrigger();
}

}  // namespace
}  // namespace map_event_test
