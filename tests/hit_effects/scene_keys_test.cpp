// The game's scene keys read from a written effect file by the game's factory
// and run on hit effects: held frames, spawned effects, moves, and the rows
// the factory reads, passes on or refuses.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <typeinfo>

#include "Animation/TSceneKeyFactory.h"
#include "Animation/TSceneKeys.h"
#include "Common/vornRandom.h"
#include "Event/TEventManager.h"
#include "effect/vornMoveKeys.h"
#include "formats/effect_key_rows_scene.h"
#include "hit_effect_fixture.h"
#include "support/exception_text.h"
#include "support/memory_stream.h"

namespace hit_effect_test {
namespace {

using namespace vorn_tools;
using ::testing::HasSubstr;

// None of these ids has a collision row, so effects made from them move without being stopped.
constexpr uint32_t Held = 50, Spawner = 51, Mover = 52, Mixed = 53;

// Each test writes its definitions as an effect file, loads them through the game's key factory
// and then counts or inspects what the running effects do.
class SceneKeysTest : public HitEffectTest {
 protected:
  // A definition of 20 frames holding frame 10 between the bounds.
  void LoadHold(uint16_t lower, uint16_t upper) {
    Load({Definition(Held, 20, {MakeSetLoopTimeRow({{10, lower, upper}})})});
  }
  // How many updates the effect spends on frame 10 within `limit` updates.
  static int Showings(THitEffect& effect, vornEffect::CEffectManager& manager, int limit = 60) {
    int shown = 0;
    // The frame is looked at before each update, so a frame counts once for every update that
    // begins on it. The limit ends the loop for a hold that never runs out.
    for (int i = 0; i < limit && !effect.IsFinished(); ++i) {
      if (effect.GetFrame() == 10) ++shown;
      manager.Update();
    }
    return shown;
  }
};

TEST_F(SceneKeysTest, SetLoopTimeHoldsAFrameForTheDrawnShowings) {
  struct Case {
    uint16_t lower, upper;
    uint32_t draw;
    int shown;
  };
  // One column (equal bounds); two columns in either order: 2 + draw % 4.
  for (const Case c : {Case{3, 3, 0, 4}, Case{5, 2, 0, 3}, Case{5, 2, 3, 6}}) {
    LoadHold(c.lower, c.upper);
    // The draw is queued before the effect starts, so it is waiting when the hold asks for a
    // number.
    random.Queue(c.draw);
    smart_ptr<THitEffect> effect = Play(Held);
    EXPECT_EQ(Showings(*effect, manager), c.shown) << c.lower << "," << c.upper << " draw " << c.draw;
    manager.FinishAll();
    // A pooled object keeps the keys of the definition it was made from.
    vornEffect::ClearEffectPool();
  }
}

TEST_F(SceneKeysTest, ZeroBoundsHoldTheFrameUntilTheEffectIsEnded) {
  LoadHold(0, 0);
  smart_ptr<THitEffect> effect = Play(Held);
  // Ten of the 100 updates are spent on frames 0 to 9, and the other 90 all begin on frame 10.
  EXPECT_EQ(Showings(*effect, manager, 100), 90);
  EXPECT_FALSE(effect->IsFinished());
  EXPECT_EQ(effect->GetFrame(), 10);
}

TEST_F(SceneKeysTest, EachEffectHoldsOnItsOwnCounter) {
  LoadHold(3, 3);
  smart_ptr<THitEffect> first = Play(Held);
  // After 12 updates the first effect has had two of its four showings. Both effects run the same
  // definition, so a counter kept in the shared key would give the second too few; each must count
  // for itself.
  for (int i = 0; i < 12; ++i) manager.Update();
  smart_ptr<THitEffect> second = Play(Held);
  int shownFirst = 0, shownSecond = 0;
  for (int i = 0; i < 30; ++i) {
    shownFirst += first->GetFrame() == 10 && !first->IsFinished();
    shownSecond += second->GetFrame() == 10 && !second->IsFinished();
    manager.Update();
  }
  EXPECT_EQ(shownFirst, 2) << "the first was two showings into its hold";
  EXPECT_EQ(shownSecond, 4);
}

TEST_F(SceneKeysTest, AddSceneEffectPlaysItsEffectsInOrderOrMakesChildrenInTheBook) {
  Load({Definition(Spawner, 10, {MakeSpawnRow("AddSceneEffect", {{0, {12, 40}}})}), Definition(12, 5),
        Definition(40, 5)});
  GetEventManager()->ClearPlayedEffects();
  smart_ptr<THitEffect> effect = Play(Spawner, {0, 1, 0}, nullptr, 0.5f);
  // The first update runs frame 0, where the row lists 12 and 40. They go to the event manager in
  // that order and do not become children.
  manager.Update();
  const auto& played = GetEventManager()->GetPlayedEffects();
  ASSERT_EQ(played.size(), 2u);
  EXPECT_EQ(played[0].effectNo, 12u);
  EXPECT_EQ(played[1].effectNo, 40u);
  EXPECT_EQ(played[0].positionFrame, effect->GetFrameObject());
  EXPECT_EQ(played[0].baseFrame, effect->GetFrameObject());
  EXPECT_FLOAT_EQ(played[0].setupValue, 0.5f) << "the effect's speed factor";

  GetEventManager()->ClearPlayedEffects();
  SetEnemyBookSceneOpen(true);
  smart_ptr<THitEffect> inBook = Play(Spawner);
  // Counted after Play, so the parent is already included and the difference of two is its
  // children alone.
  const size_t before = manager.GetRunningEffects().size();
  manager.Update();
  // The global flag is reset before the checks, because a failing ASSERT leaves the test at once
  // and would otherwise leave the book open for later tests.
  SetEnemyBookSceneOpen(false);
  EXPECT_TRUE(GetEventManager()->GetPlayedEffects().empty());
  ASSERT_EQ(vornEffect::CEffect::ChildrenOf(*inBook)->size(), 2u);
  EXPECT_EQ(vornEffect::CEffect::ChildrenOf(*inBook)->front()->GetDefinitionId(), 12u);
  EXPECT_EQ(manager.GetRunningEffects().size(), before + 2) << "started in the book's own manager";
}

TEST_F(SceneKeysTest, MoveActsOnEveryFrameWithTheSpeedFactor) {
  Load({Definition(Mover, 10, {MakeVectorRow("MoveVector", {{0, {1, 0, 0}}}), MakeMoveRow()})});
  smart_ptr<THitEffect> effect = Play(Mover, {0, 1, 0}, nullptr, 2.0f);
  manager.Update();
  // The vector (1, 0, 0) times the speed factor 2 gives a step of 2 per update. The second update
  // adds another 2, although no row names frame 1.
  EXPECT_NEAR(WorldOf(*effect).x, 2.0f, 1e-5f) << "frame 0 moves already";
  manager.Update();
  EXPECT_NEAR(WorldOf(*effect).x, 4.0f, 1e-5f);
}

TEST_F(SceneKeysTest, TheSixKeysReadTheirRowsAmongTheLibrarysKeys) {
  Load({Definition(Mixed, 10,
                   {MakeVectorRow("MoveVector", {{0, {1, 0, 0}}}), MakeAddHitRow({2, 4}), MakeMoveRow(),
                    MakeSpawnRow("AddSceneEffect", {{3, {12}}}), MakeSetLoopTimeRow({{5, 2, 4}}),
                    MakeSeRow({{1, 7}}), MakeSetAnimationNoRow({{0, 3}}), MakeVectorRow("MoveVector", {{6, {0, 1, 0}}})}),
        Definition(12, 5)});
  // The updates at the end reach frame 2, where the AddHit row acts, so the id needs its hit row.
  FileEffectRow(Mixed);
  const vornEffect::EffectKeyList& keys = manager.GetDefinition(Mixed)->GetKeys();
  const std::vector<const std::type_info*> expected = {
      &typeid(vornEffect::CMoveVectorKey), &typeid(TSceneAddHitKey),    &typeid(TSceneMoveKey),
      &typeid(TAddSceneEffectKey),         &typeid(TSetLoopTimeKey),    &typeid(TSeKey),
      &typeid(TSetAnimationNoKey),         &typeid(vornEffect::CMoveVectorKey)};
  // Eight rows give eight keys; the object name row that Definition puts in front does not become
  // a key.
  ASSERT_EQ(keys.size(), expected.size());
  // The pointers are dereferenced so that typeid gives the real class of each key. A key of a
  // derived class would not pass as its base.
  for (size_t i = 0; i < keys.size(); ++i) EXPECT_EQ(typeid(*keys[i]), *expected[i]) << i;
  EXPECT_TRUE(keys[1]->IsActiveAt(4));
  EXPECT_FALSE(keys[1]->IsActiveAt(3));
  EXPECT_TRUE(keys[7]->IsActiveAt(6)) << "the last row was read where it stands";
  smart_ptr<THitEffect> effect = Play(Mixed);
  EXPECT_NO_THROW(for (int i = 0; i < 3; ++i) manager.Update()) << "a motion on an effect without a mesh";
}

TEST_F(SceneKeysTest, ARowOfTheWrongShapeFailsItsDefinitionNamingTheRow) {
  // One row has a column too many for AddHit, and the other gives columns to Move, which takes
  // none. Both must be refused, with the row's name in quotes in the message.
  const MtaRow twoColumns = MakeKeyRow("AddHit", {MtaByte, MtaByte}, {EffectRecord{0, {uint8_t{0}, uint8_t{0}}}});
  const MtaRow moveWithKeys = MakeKeyRow("Move", {MtaFloat}, {EffectRecord{0, {1.0f}}});
  for (const MtaRow& row : {twoColumns, moveWithKeys}) {
    const std::string text = vorn_test::ExceptionText([&] { Load({Definition(Mixed, 10, {row})}); });
    EXPECT_THAT(text, HasSubstr("\"" + row.name + "\"")) << row.name;
  }
}

TEST_F(SceneKeysTest, RandomBetweenTakesItsBoundsInEitherOrder) {
  // Both bounds are included, so 10 to 13 spans four values and 7 % 4 = 3 gives 10 + 3 = 13. The
  // swapped call must give the same, counting up from the smaller bound.
  random.Queue({7, 7});
  EXPECT_EQ(RandomBetween(10, 13), 13);
  EXPECT_EQ(RandomBetween(13, 10), 13);
  random.Queue(0);
  EXPECT_EQ(RandomBetween(4, 4), 4);
}

}  // namespace
}  // namespace hit_effect_test
