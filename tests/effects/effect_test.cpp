// Running effects: frames and finishing, spawned independent, child and
// brother effects, following an attach frame, the pool of 100, and the
// manager's finish-all and clear.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "effect_fixture.h"
#include "test_keys.h"

namespace effects_test {
namespace {

using namespace vorn_tools;
using namespace vornEffect;

class Effects : public ::testing::Test {
 protected:
  void SetUp() override { ResetTestKeys(); }
  // Runs before the fixture object, and world with it, is destroyed.
  void TearDown() override { ResetTestKeys(); }
  // Passing false leaves the built-in "Move" in force, which the tests with a move row depend on.
  void Load(const std::vector<EffectTable>& tables) { world.Load(tables, new CTestKeyFactory(false)); }

  EffectWorld world;
};

// Length of one axis, that is of the first three elements of a matrix row.
float AxisLength(const D3DXMATRIX& m, int row) {
  return std::sqrt(m.m[row][0] * m.m[row][0] + m.m[row][1] * m.m[row][1] + m.m[row][2] * m.m[row][2]);
}

TEST_F(Effects, AppliesOncePerFrameAndFinishesWithinTheLastUpdate) {
  Load({NullTable(1, 3, {MakeCountRow()})});
  auto effect = world.Play(1);
  EXPECT_TRUE(effect->IsStarted());
  EXPECT_EQ(effect->GetFrameObject()->GetParent(), world.root.get());
  world.manager.Update();
  world.manager.Update();
  EXPECT_FALSE(effect->IsFinished());
  // A table of 3 frames finishes inside the third Update, not in a fourth, and the same call
  // detaches its frame and takes it off the running list.
  world.manager.Update();
  EXPECT_TRUE(effect->IsFinished());
  EXPECT_EQ(CTestCountKey::AppliedFrames(), (std::vector<uint16_t>{0, 1, 2}));
  EXPECT_EQ(effect->GetFrameObject()->GetParent(), nullptr);
  EXPECT_TRUE(world.manager.GetRunningEffects().empty());
  // The effect enters the pool as it finishes, even though this test still holds a pointer to it.
  EXPECT_EQ(GetEffectPoolCount(), 1u);
}

TEST_F(Effects, PlacementAxesAreNormalisedThenScaled) {
  Load({NullTable(1, 5, {}, "1.5")});
  // The axes have the lengths 3, 2 and 4. Each is brought to length 1 and multiplied by 3, the
  // table's 1.5 times the 2 given to Play, so the lengths passed in have no influence. The second
  // axis points along +z and the third along -y, hence _23 = 3 and _32 = -3. The translation isn't
  // scaled.
  const D3DXMATRIX placement(3, 0, 0, 0, 0, 0, 2, 0, 0, -4, 0, 0, 7, 8, 9, 1);
  auto effect = world.Play(1, placement, 2.0f);
  const D3DXMATRIX& local = effect->GetFrameObject()->localMatrix;
  EXPECT_FLOAT_EQ(*CEffect::ScaleOf(*effect), 3.0f);
  EXPECT_FLOAT_EQ(local._11, 3.0f);
  EXPECT_FLOAT_EQ(local._23, 3.0f);
  EXPECT_FLOAT_EQ(local._32, -3.0f);
  EXPECT_FLOAT_EQ(local._41, 7.0f);
  EXPECT_FLOAT_EQ(local._43, 9.0f);
  EXPECT_FLOAT_EQ(local._44, 1.0f);
  EXPECT_EQ(*CEffect::OriginOf(*effect), D3DXVECTOR3(7, 8, 9));
}

TEST_F(Effects, ChildHangsUnderItsParentIsUpdatedInTheSameWalkAndFinishesWithIt) {
  // Spawn records are pairs of frame and effect id, so effect 1 spawns effect 2 on frame 0, and
  // that one spawns effect 3 on its own frame 0.
  Load({NullTable(1, 10, {MakeSpawnRow("TestAddChild", {{0, 2}})}),
        NullTable(2, 100, {MakeSpawnRow("TestAddChild", {{0, 3}})}), NullTable(3, 100, {})});
  auto parent = world.Play(1);
  world.manager.Update();
  ASSERT_EQ(CTestSpawnKey::Spawned().size(), 2u);  // the child's own child too, same walk
  auto child = CTestSpawnKey::Spawned()[0];
  auto grandchild = CTestSpawnKey::Spawned()[1];
  EXPECT_EQ(child->GetFrameObject()->GetParent(), parent->GetFrameObject());
  EXPECT_EQ(grandchild->GetFrameObject()->GetParent(), child->GetFrameObject());
  // The child has already played a frame in the Update that created it, because the walk over the
  // running effects reaches those added during it.
  EXPECT_EQ(child->GetFrame(), 1);
  EXPECT_EQ(CEffect::ParentOf(*child), parent.get());
  EXPECT_EQ(CEffect::ManagerOf(*child), &world.manager);
  EXPECT_EQ(CEffect::ChildrenOf(*parent)->size(), 1u);
  EXPECT_EQ(world.manager.GetRunningEffects().size(), 3u);

  // Finishing runs down the tree: the grandchild finishes too and both child lists are emptied at
  // once. The running list is checked after another Update.
  parent->Finish();
  EXPECT_TRUE(child->IsFinished());
  EXPECT_TRUE(grandchild->IsFinished());
  EXPECT_TRUE(CEffect::ChildrenOf(*parent)->empty());
  EXPECT_TRUE(CEffect::ChildrenOf(*child)->empty());
  EXPECT_EQ(parent->GetFrameObject()->GetParent(), nullptr);
  world.manager.Update();
  EXPECT_TRUE(world.manager.GetRunningEffects().empty());
}

TEST_F(Effects, ChildThatFinishesByItselfIsPrunedAtTheParentsNextUpdate) {
  Load({NullTable(1, 10, {MakeSpawnRow("TestAddChild", {{0, 2}})}), NullTable(2, 1, {})});
  auto parent = world.Play(1);
  world.manager.Update();
  auto child = CTestSpawnKey::Spawned().at(0);
  // The child has a single frame, so it was spawned and finished within the same Update. The
  // parent still lists it until its own next Update drops finished children.
  EXPECT_TRUE(child->IsFinished());
  EXPECT_EQ(CEffect::ChildrenOf(*parent)->size(), 1u);
  world.manager.Update();
  EXPECT_TRUE(CEffect::ChildrenOf(*parent)->empty());
}

TEST_F(Effects, BrotherOfAChildSharesTheParentAndThePlacement) {
  // The child starts on the parent's frame 0 and reaches y = 1 in the first Update and y = 2 in
  // the second. Its spawn row stands after its move row and keys apply in row order, so the
  // brother takes the place after the move.
  Load({NullTable(1, 10, {MakeSpawnRow("TestAddChild", {{0, 2}})}),
        NullTable(2, 10, {MakeVectorRow("MoveVector", {{0, {0, 1, 0}}}), MakeMoveRow(),
                          MakeSpawnRow("TestAddBrother", {{1, 3}})}),
        NullTable(3, 10, {})});
  auto parent = world.Play(1);
  world.manager.Update();
  world.manager.Update();
  ASSERT_EQ(CTestSpawnKey::Spawned().size(), 2u);
  auto child = CTestSpawnKey::Spawned()[0];
  auto brother = CTestSpawnKey::Spawned()[1];
  EXPECT_EQ(CEffect::ParentOf(*brother), parent.get());
  EXPECT_EQ(brother->GetFrameObject()->GetParent(), parent->GetFrameObject());
  EXPECT_EQ(CEffect::ChildrenOf(*parent)->size(), 2u);
  // Placed where the child was when it spawned it (after its move on frame 1).
  EXPECT_FLOAT_EQ(PositionOf(*brother).y, 2.0f);
  EXPECT_FLOAT_EQ(PositionOf(*child).y, 2.0f);
}

TEST_F(Effects, BrotherWithoutParentFollowsTheSameAttachFrame) {
  D3DXMATRIX at = IdentityMatrix();
  at._41 = 5.0f;
  auto attach = vornSDK::DX8::CreateFrame("hand", at);
  world.root->AddChild(attach);
  Load({NullTable(1, 10, {MakeSpawnRow("TestAddBrother", {{0, 2}})}), NullTable(2, 10, {})});
  D3DXMATRIX placement = IdentityMatrix();
  placement._42 = 1.0f;
  auto effect = world.Play(1, placement, 1.0f, attach.get());
  // The placement is applied on top of the attach frame: 5 in x from the frame and 1 in y from the
  // placement.
  EXPECT_EQ(PositionOf(*effect), D3DXVECTOR3(5, 1, 0));
  world.manager.Update();
  auto brother = CTestSpawnKey::Spawned().at(0);
  EXPECT_EQ(PositionOf(*brother), D3DXVECTOR3(5, 1, 0));
  attach->localMatrix._41 = 6.0f;
  attach->SetDirty();
  world.manager.Update();
  // The attach frame went from x = 5 to 6, and both effects move by that 1. The origin moves along
  // with them, while the offset of 1 in y stays.
  EXPECT_EQ(PositionOf(*effect), D3DXVECTOR3(6, 1, 0));
  EXPECT_EQ(PositionOf(*brother), D3DXVECTOR3(6, 1, 0));
  EXPECT_EQ(*CEffect::OriginOf(*brother), D3DXVECTOR3(6, 1, 0));
}

TEST_F(Effects, IndependentEffectFromAGrandchildTakesTheScalesAndTheWorldPlacement) {
  Load({NullTable(1, 10, {MakeSpawnRow("TestAddChild", {{0, 2}})}),
        NullTable(2, 10, {MakeSpawnRow("TestAddChild", {{0, 3}})}, "3"),
        NullTable(3, 10, {MakeSpawnRow("TestAddEffect", {{0, 4}})}), NullTable(4, 10, {})});
  D3DXMATRIX placement = IdentityMatrix();
  placement._41 = 1.0f;
  auto top = world.Play(1, placement, 2.0f);
  world.manager.Update();
  // One Update runs the whole chain, and the effects are recorded in the order they were spawned:
  // child, grandchild, independent.
  ASSERT_EQ(CTestSpawnKey::Spawned().size(), 3u);
  auto independent = CTestSpawnKey::Spawned()[2];
  EXPECT_EQ(CEffect::ParentOf(*independent), nullptr);
  EXPECT_EQ(independent->GetFrameObject()->GetParent(), world.root.get());
  // 1 (grandchild) x 3 (child) x 2 (top); the placement's axes carry 2 x 3 too,
  // but they are normalised at the start.
  EXPECT_FLOAT_EQ(*CEffect::ScaleOf(*independent), 6.0f);
  EXPECT_FLOAT_EQ(AxisLength(independent->GetFrameObject()->localMatrix, 0), 6.0f);
  EXPECT_EQ(PositionOf(*independent), D3DXVECTOR3(1, 0, 0));
  // The independent effect has no parent, so finishing the top of the chain that spawned it
  // doesn't reach it.
  top->Finish();
  EXPECT_FALSE(independent->IsFinished());
}

TEST_F(Effects, FollowsTheAttachFramesDisplacementOnTopOfTheKeys) {
  auto attach = vornSDK::DX8::CreateFrame("hand", IdentityMatrix());
  world.root->AddChild(attach);
  Load({NullTable(1, 10, {MakeVectorRow("MoveVector", {{0, {0, 0, 1}}}), MakeMoveRow()})});
  auto effect = world.Play(1, IdentityMatrix(), 1.0f, attach.get());
  world.manager.Update();
  EXPECT_EQ(PositionOf(*effect), D3DXVECTOR3(0, 0, 1));
  attach->localMatrix._41 = 1.0f;
  attach->SetDirty();
  world.manager.Update();
  // z = 2 comes from two moves of 1 by the keys and x = 1 from the attach frame. The origin below
  // takes the frame's displacement but not the movement by the keys.
  EXPECT_EQ(PositionOf(*effect), D3DXVECTOR3(1, 0, 2));
  EXPECT_EQ(*CEffect::OriginOf(*effect), D3DXVECTOR3(1, 0, 0));
}

TEST_F(Effects, PoolKeepsTheNewestHundredAndHandsOutTheNewestOfAnId) {
  Load({NullTable(1, 1, {}), NullTable(2, 1, {})});
  // These pointers serve for comparing addresses and are not followed, since the effect that drops
  // out of the full pool may be gone.
  std::vector<CEffect*> played;
  // One more than the pool holds. Each effect has one frame, so a single Update finishes them all
  // and returns them in the order they were played.
  for (int i = 0; i < 101; ++i) played.push_back(world.Play(1).get());
  world.manager.Update();
  EXPECT_EQ(GetEffectPoolCount(), CEffect::kPoolLimit);
  // The first one returned was dropped as the oldest; the last is the newest.
  CEffect::EffectPtr taken;
  ASSERT_TRUE(CEffect::TakeFromPool(taken, 1));
  EXPECT_EQ(taken.get(), played.back());
  EXPECT_EQ(GetEffectPoolCount(), 99u);
  CEffect::EffectPtr none;
  // No effect of id 2 was played, so nothing is found and the pointer stays empty, although the
  // pool holds 99 of id 1.
  EXPECT_FALSE(CEffect::TakeFromPool(none, 2));
  EXPECT_FALSE(none);
  CEffect prototype;
  const D3DXMATRIX identity = IdentityMatrix();
  auto fresh = prototype.Create(2, world.root.get(), nullptr, nullptr, nullptr, &identity, 1.0f);
  // Create alone doesn't start an effect; that happens when it is added to a manager.
  EXPECT_FALSE(fresh->IsStarted());
  auto again = prototype.Create(1, world.root.get(), nullptr, nullptr, nullptr, &identity, 1.0f);
  // The newest one was taken out above, so the next newest, the hundredth played, is handed out.
  EXPECT_EQ(again.get(), played[played.size() - 2]);
  ClearEffectPool();
  EXPECT_EQ(GetEffectPoolCount(), 0u);
}

TEST_F(Effects, RecycledEffectKeepsItsKeysAndTheirStateButResetsItsOwn) {
  Load({NullTable(1, 2, {MakeCountRow(), MakeVectorRow("MoveVector", {{0, {1, 0, 0}}})}, "2")});
  auto first = world.Play(1, IdentityMatrix(), 1.5f);
  CEffect* object = first.get();
  world.Run(first, 2);
  // The pool keeps the finished effect alive, so the address in object can still be compared after
  // this.
  first.reset();
  ASSERT_EQ(CTestCountKey::Clones().size(), 1u);
  auto second = world.Play(1, IdentityMatrix(), 1.5f);
  EXPECT_EQ(second.get(), object);
  EXPECT_EQ(second->GetFrame(), 0);
  // The first run left the vector at (1, 0, 0); starting again must clear it before any key has
  // run.
  EXPECT_EQ(*CEffect::MoveVectorOf(*second), D3DXVECTOR3(0, 0, 0));
  // 2 from the table times 1.5 from Play, as on the first run.
  EXPECT_FLOAT_EQ(*CEffect::ScaleOf(*second), 3.0f);  // not compounded
  world.Run(second, 2);
  EXPECT_EQ(CTestCountKey::Clones().size(), 1u);  // no new clones
  // Two plays of two frames each: the key's own counter carries on from 2 instead of starting
  // again at 0.
  EXPECT_EQ(CTestCountKey::Clones()[0]->count, 4u);
}

TEST_F(Effects, TwoEffectsOfOneDefinitionHaveTheirOwnKeysOverSharedRows) {
  Load({NullTable(1, 3, {MakeCountRow()})});
  auto a = world.Play(1);
  auto b = world.Play(1);
  world.manager.Update();
  ASSERT_EQ(CTestCountKey::Clones().size(), 2u);
  EXPECT_EQ(CTestCountKey::Clones()[0]->count, 1u);
  EXPECT_EQ(CTestCountKey::Clones()[1]->count, 1u);
  a->Finish();
  world.manager.Update();
  // With the first effect finished, the second key counts on alone, which shows that the counters
  // aren't shared.
  EXPECT_EQ(CTestCountKey::Clones()[1]->count, 2u);
  EXPECT_EQ(CTestCountKey::Clones()[0]->count, 1u);
}

TEST_F(Effects, DisabledPoolingDeletesTheEffect) {
  Load({NullTable(1, 1, {})});
  auto effect = world.Play(1);
  effect->DisablePooling();
  world.manager.Update();
  // A finished effect would otherwise be in the pool, giving a count of 1.
  EXPECT_EQ(GetEffectPoolCount(), 0u);
}

TEST_F(Effects, FinishAllFinishesWithoutPoolingAndClearFinishesNothing) {
  Load({NullTable(1, 10, {MakeSpawnRow("TestAddChild", {{0, 2}})}),
        NullTable(2, 10, {MakeSpawnRow("TestAddChild", {{0, 3}})}), NullTable(3, 10, {})});
  auto a = world.Play(1);
  auto b = world.Play(1);
  world.manager.Update();  // each spawns a child, which spawns its own in the same walk
  const size_t running = world.manager.GetRunningEffects().size();
  // Two top effects, each with a child and a grandchild.
  EXPECT_EQ(running, 6u);
  world.manager.FinishAll();
  EXPECT_TRUE(world.manager.GetRunningEffects().empty());
  EXPECT_TRUE(a->IsFinished());
  for (auto& spawned : CTestSpawnKey::Spawned()) EXPECT_TRUE(spawned->IsFinished());
  // Finish on a single effect would pool it; FinishAll leaves the pool empty.
  EXPECT_EQ(GetEffectPoolCount(), 0u);

  auto c = world.Play(1);
  // Clear empties the list and leaves the effect as it was: unfinished and still hanging under the
  // root.
  world.manager.Clear();
  EXPECT_TRUE(world.manager.GetRunningEffects().empty());
  EXPECT_FALSE(c->IsFinished());
  EXPECT_EQ(c->GetFrameObject()->GetParent(), world.root.get());
  EXPECT_EQ(GetEffectPoolCount(), 0u);
}

TEST_F(Effects, AddingAStartedEffectOnlyFilesIt) {
  Load({NullTable(1, 10, {})});
  auto effect = world.Play(1);
  CEffectManager other;
  other.AddEffect(effect);
  // The second manager lists the effect, but the effect still refers to the one that started it.
  EXPECT_EQ(CEffect::ManagerOf(*effect), &world.manager);
  EXPECT_EQ(other.GetRunningEffects().size(), 1u);
  other.Clear();
  EXPECT_THROW(world.manager.AddEffect(CEffect::EffectPtr()), vornSDK::Common::CNullPointerException);
}

}  // namespace
}  // namespace effects_test
