// The record settings: lines and their fields, what they set on the object
// and its trigger, and the load statements that the other lines become.
#include "Common/vornException.h"
#include "Hit/TEventHit.h"
#include "map_event_fixture.h"

namespace map_event_test {
namespace {

class RecordSettingsTest : public MapEventTest {};

TEST_F(RecordSettingsTest, OtherLinesBecomeLoadStatementsInOrder) {
  TEventObject& object = Place(1, TriggerRecord(1, 1), "  VisualOff:me\r\n\r\n\tTriggerOff  \r\nTYPE0\r\nEnemy :1\r\n"
                                                         "ShakeCamera:10:0.5\nX:1  ");
  // TYPE0 is taken as a setting and leaves no statement. Unlike in event texts, the blank line in
  // the middle becomes an empty statement. The lone \n does not end its line, so X:1 stays in the
  // camera's argument, without the spaces at the end of the text.
  const TEventStatementList expected = {
      {"VisualOff", "me"}, {"", ""}, {"TriggerOff", ""}, {"Enemy ", "1"}, {"ShakeCamera", "10:0.5\nX:1"}};
  ASSERT_EQ(object.GetLoadStatements().size(), expected.size());
  for (size_t i = 0; i < expected.size(); ++i) {
    EXPECT_EQ(object.GetLoadStatements()[i].scriptName, expected[i].scriptName) << i;
    EXPECT_EQ(object.GetLoadStatements()[i].argument, expected[i].argument) << i;
  }
  EXPECT_EQ(object.GetTrigger()->everyPass, 1);
  EXPECT_EQ(object.GetTrigger()->anyCharacter, 0) << "\"Enemy \" is no setting";
  EXPECT_TRUE(Place(2, TriggerRecord(1, 1), "").GetLoadStatements().empty());
  // Blanks alone still count as one line, while an empty text has none.
  EXPECT_TRUE(Place(3, TriggerRecord(1, 1), " \t ").GetLoadStatements().size() == 1);
}

TEST_F(RecordSettingsTest, TriggerSettingsRepeatMissingFields) {
  TEventObject& object = Place(5, TriggerRecord(1, 1),
                               "TYPE1:40\r\nTriggerCount:2\r\nTriggerLocalFlg:12\r\nTriggerLocalFlg:13:>=:3\r\n"
                               "TriggerGlobalFlg:5:=>:1\r\nTriggerDungeonFlg:6:<:9\r\nIsPopPointEnemy:9:256\r\n"
                               "IsPopPointEnemy:10:1\r\nHit_Atrribute:1");
  const TEventTrigger& trigger = *object.GetTrigger();
  EXPECT_EQ(trigger.cooldownFlag, 1);
  EXPECT_EQ(trigger.cooldownLength, 40);
  EXPECT_EQ(trigger.countFlag, 1);
  EXPECT_EQ(trigger.countLeft, 2);
  const auto& local = trigger.GetFlagConditions(0);
  // The line for flag 12 has no operator or value, so "12" stands in for both: as an operator it
  // gives 1, as a value 12. The reversed "=>" for flag 5 also gives 1, while ">=" gives 6.
  EXPECT_EQ(local.at(12).op, 1);
  EXPECT_EQ(local.at(12).value, 12);
  EXPECT_EQ(local.at(13).op, 6);
  EXPECT_EQ(local.at(13).value, 3);
  // The index selects the kind of flag: 0 local, 1 dungeon, 2 global.
  EXPECT_EQ(trigger.GetFlagConditions(2).at(5).op, 1);
  EXPECT_EQ(trigger.GetFlagConditions(1).at(6).op, 3);
  // The value is kept in eight bits, so 256 becomes 0.
  EXPECT_EQ(trigger.GetPopPointConditions(), (std::map<uint32_t, uint8_t>{{9, 0}, {10, 1}}));
  const TEventHit& hit = *trigger.GetHitBody();
  // The single 1 is repeated through all the fields: seven mask bits give 127, and the effect and
  // the hit count are 1 as well.
  EXPECT_EQ(hit.GetFilterValue(), 127u);
  EXPECT_EQ(hit.GetFilterMode(), 2);
  EXPECT_EQ(hit.GetEffectId(), 1u);
  EXPECT_EQ(hit.GetHitsLeft(), 1);

  const TEventHit& masked = *Place(6, TriggerRecord(4), "Hit_Atrribute:0:1:0:0:0:0:1:5:2").GetTrigger()->GetHitBody();
  // The first seven fields are bits from the lowest up: the second and the seventh are set, 2 + 64
  // = 66. The last two are the effect and the hits.
  EXPECT_EQ(masked.GetFilterValue(), 66u);
  EXPECT_EQ(masked.GetEffectId(), 5u);
  EXPECT_EQ(masked.GetHitsLeft(), 2);
  // This line sets mode 1, where the first field is stored as the value itself and not built from
  // bits.
  const TEventHit& byRow = *Place(7, TriggerRecord(4), "Hit_EffectId:8:3:4").GetTrigger()->GetHitBody();
  EXPECT_EQ(byRow.GetFilterMode(), 1);
  EXPECT_EQ(byRow.GetFilterValue(), 8u);
  EXPECT_EQ(byRow.GetEffectId(), 3u);
  EXPECT_EQ(byRow.GetHitsLeft(), 4);

  // The repeated 3 is stored once.
  EXPECT_EQ(Place(8, TriggerRecord(1), "CheckPopPoint:3:4:3").GetTrigger()->GetWatchedPopPoints(),
            (TEventTrigger::PopPointSet{3, 4}));
  EXPECT_TRUE(Place(9, TriggerRecord(1), "CheckPopPoint:").GetTrigger()->GetWatchedPopPoints().empty());
}

TEST_F(RecordSettingsTest, DoorsTrapsAndTheLinksLaterObjectsTake) {
  TEventObject& door = Place(20, TriggerRecord(0), "Door:2\r\nKey:77\r\nTrap:7");
  EXPECT_TRUE(door.IsDoor());
  EXPECT_EQ(door.GetDoorValue(), 2);
  EXPECT_EQ(door.GetKey(), 77u);
  const TEventObject::TrapValues& trap = door.GetTrapValues();
  // One field fills all five trap values.
  EXPECT_EQ((std::vector<uint32_t>{trap.first, trap.second, trap.on, trap.fourth, trap.fifth}),
            (std::vector<uint32_t>{7, 7, 7, 7, 7}));
  // Unlike the trap's fields, a missing door value becomes 0. The object still counts as the
  // latest door.
  EXPECT_EQ(Place(21, TriggerRecord(0), "Door").GetDoorValue(), 0);
  EXPECT_EQ(TEventObject::LastDoorNumber(), 21u);
  EXPECT_EQ(TEventObject::LastTrapNumber(), 20u);
  Manager().Reset();
  // This object has no Door line, so it leaves the latest door as it was, and the reset before it
  // did not clear it.
  Place(3, TriggerRecord(0), "A");
  EXPECT_EQ(TEventObject::LastDoorNumber(), 21u) << "kept across maps";
}

TEST_F(RecordSettingsTest, TriggerSettingsNeedATriggerAndDamageFloorsABoxOrSphere) {
  TEventObject empty(30);
  // Lines are applied one by one, so a throw does not undo the ones before it.
  EXPECT_THROW(empty.ParseRecord("Key:4\r\nTYPE0"), vornSDK::Common::CNullPointerException);
  EXPECT_EQ(empty.GetKey(), 4u) << "the lines before it were applied";
  TEventObject sphere(31);
  sphere.CreateTrigger(TriggerRecord(2, 1));
  EXPECT_THROW(sphere.ParseRecord("DamageFloor:3"), vornSDK::Common::CException);
  // The value is stored before the trigger's kind is refused, so it remains after the throw.
  EXPECT_EQ(sphere.GetTrigger()->GetDamageFloor(), 3);
  TEventObject floor(32);
  // Kind 4 with a box is accepted, where kind 2 above was refused.
  floor.CreateTrigger(TriggerRecord(4, 0, {2, 2, 2}));
  floor.ParseRecord("DamageFloor:5");
  EXPECT_EQ(floor.GetTrigger()->GetDamageFloor(), 5);
  EXPECT_THROW(TEventObject(33).CreateTrigger(TriggerRecord(8)), vornSDK::Common::CException);
}

}  // namespace
}  // namespace map_event_test
