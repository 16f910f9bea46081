// Map effects: played at once along the object's own axes, or from its
// background queue after a delay and with counted repeats.
#include <gtest/gtest.h>

#include "Common/vornRandom.h"
#include "Event/TScriptManager.h"
#include "EventCommand/TMapEffectCommand.h"
#include "Field/TFieldManager.h"
#include "HitEffect/THitEffect.h"
#include "script_fixture.h"

namespace script_test {
namespace {

using MapEffectTest = ScriptTest;

// Effect numbers in the order of their creation, so a comparison checks order and count together.
std::vector<uint32_t> CreatedIds() {
  std::vector<uint32_t> ids;
  for (const auto& effect : GetEventManager()->GetCreatedEffects()) ids.push_back(effect->GetEffectNo());
  return ids;
}

// The executes on which the object's queue played an effect, and the execute
// on which the command was done, over at most `limit` frames.
struct Plays {
  std::vector<int> played;
  // Stays 0 when the queue still has commands after the last frame allowed.
  int doneOn = 0;
};
// Executes count from 1. A play is noticed by the growth of the created effects, so two effects on
// one execute give one entry.
Plays RunQueue(TEventObject& object, int limit) {
  Plays plays;
  for (int execute = 1; execute <= limit && object.HasBackgroundCommands(); ++execute) {
    const size_t before = GetEventManager()->GetCreatedEffects().size();
    object.Update();
    if (GetEventManager()->GetCreatedEffects().size() != before) plays.played.push_back(execute);
    if (!object.HasBackgroundCommands()) plays.doneOn = execute;
  }
  return plays;
}

TEST_F(MapEffectTest, PlaysAlongTheObjectsOwnAxesWithTheFloorAsLevel) {
  Maps({"dun01_00_00.bmap"});
  GetFieldManager()->SetCurrentMap("dun01_00_00.bmap");
  TEventObject& object = Place(4);
  // A quarter turn about x carries the local y axis onto z. The offset 0, 1.5, 0 thus becomes 0,
  // 0, 1.5, and the frame's shift of 2 along x gives the expected origin 2, 0, 1.5.
  D3DXMATRIX turn;
  D3DXMatrixRotationX(&turn, D3DX_PI / 2);
  turn._41 = 2;
  object.GetFrame()->localMatrix = turn;
  // The matrix was written directly into the frame, so the frame has to be told that it changed.
  object.GetFrame()->SetDirty();
  TScriptManager::GetScript("MapEffect")(4, "120:0:1.5:0:1");
  ASSERT_EQ(CreatedIds(), std::vector<uint32_t>{120});
  THitEffect& effect = *GetEventManager()->GetCreatedEffects()[0];
  const D3DXVECTOR3 origin = *vornEffect::CEffect::OriginOf(effect);
  EXPECT_NEAR(origin.x, 2.0f, 1e-5f);
  EXPECT_NEAR(origin.y, 0.0f, 1e-5f);
  EXPECT_NEAR(origin.z, 1.5f, 1e-5f);
  EXPECT_EQ(effect.GetHitValue(), 3u);
  EXPECT_EQ(effect.GetHitFlag(), 1);
  EXPECT_FLOAT_EQ(effect.GetHitPoint().x, 2.0f);
}

TEST_F(MapEffectTest, RecordsSkipTheLevelWordAndRepeatMissingFields) {
  TEventObject& object = Place(4);
  // Behind the level word and its number, five fields make a record: the effect, three offsets and
  // a last value. The ten fields here give effects 120 and 121.
  TScriptManager::GetScript("MapEffect")(4, "Lv:3:120:0:0:0:1:121:0:0:0:2");
  EXPECT_EQ(CreatedIds(), (std::vector<uint32_t>{120, 121}));
  // Outside a field the hits take level 1.
  EXPECT_EQ(GetEventManager()->GetCreatedEffects()[0]->GetHitValue(), 1u);

  // Only two fields for a record of five: the last one read, 2.5, stands in for the other offsets
  // and the factor.
  std::string arguments = "120:2.5";
  std::string field;
  const TMapEffectList entries = ReadMapEffects(arguments, field);
  ASSERT_EQ(entries.size(), 1u);
  EXPECT_FLOAT_EQ(entries.front().offset.x, 2.5f);
  EXPECT_FLOAT_EQ(entries.front().offset.z, 2.5f);
  EXPECT_FLOAT_EQ(entries.front().factor, 2.5f);
  EXPECT_FALSE(object.HasBackgroundCommands());
}

TEST_F(MapEffectTest, QueuedEffectsPlayOnTheirCountedExecutes) {
  // For MapEffectCount two more fields follow each record, the wait and the number of plays. A
  // wait of 10 with 3 plays skips ten executes before each, giving 11, 22 and 33; the command is
  // done one execute after the last. Records count side by side: in the third case 121 waits 1 and
  // plays on 2 and 4, although 120 played on 1.
  struct Case {
    const char* script;
    const char* argument;
    std::vector<int> played;
    int doneOn;
  } cases[] = {
      {"MapEffectCount", "120:0:0:0:1:10:3", {11, 22, 33}, 34},
      {"MapEffectDelay", "+40:120:0:0:0:1", {41}, 42},
      {"MapEffectCount", "120:0:0:0:1:0:1:121:0:0:0:1:1:2", {1, 2, 4}, 5},
      {"MapEffectDelay", "+0", {}, 1},
  };
  for (const Case& c : cases) {
    TEventObject& object = Place(6);
    TScriptManager::GetScript(c.script)(6, c.argument);
    const Plays plays = RunQueue(object, 200);
    EXPECT_EQ(plays.played, c.played) << c.script << " " << c.argument;
    EXPECT_EQ(plays.doneOn, c.doneOn) << c.script << " " << c.argument;
    // Emptied so that the next case starts with no effects of this one.
    GetEventManager()->ClearCreatedEffects();
  }
}

TEST_F(MapEffectTest, EndlessPlaysNeverFinishAndRandomDelaysAreDrawnOnce) {
  TEventObject& object = Place(6);
  // The last 0 is the number of plays and means without end; with a wait of 0 there is one on each
  // of the 50 executes.
  TScriptManager::GetScript("MapEffectCount")(6, "120:0:0:0:1:0:0");
  const Plays endless = RunQueue(object, 50);
  EXPECT_EQ(endless.played.size(), 50u);
  EXPECT_TRUE(object.HasBackgroundCommands());

  vornSDK::Common::CRandomScript random;
  // The draw is reduced to the range below 40: 47 leaves 7. A range of 0 takes no draw, so both
  // commands together use just one.
  random.Queue(47);
  const TMapEffectCommand delayed(&object, true, 40, {});
  EXPECT_EQ(delayed.GetDelay(), 7);
  const TMapEffectCommand none(&object, true, 0, {});
  EXPECT_EQ(none.GetDelay(), 0);
  EXPECT_EQ(random.DrawCount(), 1u);
}

}  // namespace
}  // namespace script_test
