// The hit effect: pooled reuse, children that inherit, the carried hit with its
// scale and extra value, the finish, and moves against the hit world with
// their contacts and follow-ups, and the event objects a sweep strikes.
#include <gtest/gtest.h>

#include <cmath>

#include "Event/TEventManager.h"
#include "Field/TBodyRegistry.h"
#include "Field/TFieldManager.h"
#include "Global/GameState.h"
#include "Hit/TEventHit.h"
#include "Hit/THitManager.h"
#include "HitEffect/TCollisionEffectTable.h"
#include "Map/TCollisionModel.h"
#include "Map/TMapCollision.h"
#include "Status/TStatusManager.h"
#include "collision/collision_fixtures.h"
#include "dx/dx8_3d/vornMesh8.h"
#include "formats/collision_effect_table_writer.h"
#include "formats/effect_key_rows_model.h"
#include "formats/msh_writer.h"
#include "hit_effect_fixture.h"
#include "support/d3dx_matrices.h"
#include "support/fixed_status.h"
#include "support/memory_stream.h"

namespace hit_effect_test {
namespace {

using namespace vorn_tools;
using vornEffect::CEffect;

// Tests start with two spawning definitions, 156 and 200, and a plain one, 7, that lasts 5 frames.
// The two spawners have the same rows, so a difference between their children can come only from
// the parent's id.
class HitEffectBehaviourTest : public HitEffectTest {
 protected:
  void SetUp() override {
    HitEffectTest::SetUp();
    if (HasFatalFailure()) return;
    Load({Definition(156, 30, {MakeSpawnRow("AddChildEffect", {{0, {Sliding}}})}),
          Definition(200, 30, {MakeSpawnRow("AddChildEffect", {{0, {Sliding}}})}), Definition(7, 5)});
    for (const uint32_t id : {Sliding, Stopping, ClassSkill, 156u, 200u}) FileEffectRow(id);
  }
  // Runs the manager until the effect goes to the pool.
  void FinishAndPool(const smart_ptr<THitEffect>& effect) {
    // Finish ends the effect, and the update after it is what lets the manager pass the object on
    // to the pool.
    effect->Finish();
    manager.Update();
  }
};

TEST_F(HitEffectBehaviourTest, APooledIdComesBackAsTheSameObjectSetUpAsNew) {
  smart_ptr<THitEffect> first = Play(Stopping, {0, 1, 0}, hero.get());
  // The first run is given an owner, hit information and a move direction, so that each of them
  // would show up below if the reuse did not reset it.
  first->SetHitInfo(9, 1, D3DXVECTOR3(1, 2, 3));
  first->Move(D3DXVECTOR3(0.5f, 0, 0), true);
  ASSERT_NE(first->GetMoveDirection(), D3DXVECTOR3(0, 0, 0));
  // The raw address is kept just for comparison. The test's own smart pointer is let go, so it
  // does not hold on to the pooled object.
  THitEffect* object = first.get();
  FinishAndPool(first);
  first.reset();
  EXPECT_TRUE(hero->GetAttachedEffects().empty()) << "a finish leaves the owner";

  const D3DXMATRIX at = vorn_test::Translation(0, 1, 0);
  smart_ptr<THitEffect> again = THitEffect::Create(Stopping, root.get(), nullptr, nullptr, nullptr, &at, 1.0f, nullptr);
  EXPECT_EQ(again.get(), object);
  EXPECT_EQ(again->GetOwner(), nullptr);
  EXPECT_FALSE(again->IsFinishRequested());
  EXPECT_FALSE(again->IsFinished());
  EXPECT_EQ(again->GetMoveDirection(), D3DXVECTOR3(0, 0, 0));
  EXPECT_FALSE(again->HasHitInfo()) << "the hit information of the last run is gone";
  // Kind and follow-up come from the collision row of id 155 again, so the reused object is clear
  // of its last run but fully set up for the new one.
  EXPECT_EQ(again->GetCollisionKind(), THitEffect::StopOnContact);
  EXPECT_EQ(again->GetSpawnEffectId(), 160u);
}

TEST_F(HitEffectBehaviourTest, OnlyPooledHitEffectsAreReused) {
  const D3DXMATRIX at = vorn_test::Identity();
  // A plain library effect of the same id 7 is put into the pool. The ids match, so only the type
  // of the object can keep it from being handed out as a hit effect.
  CEffect::EffectPtr plain = manager.AddEffect(CEffect().Create(7, root.get(), nullptr, nullptr, nullptr, &at, 1.0f));
  plain->Finish();
  manager.Update();
  ASSERT_EQ(vornEffect::GetEffectPoolCount(), 1u);
  smart_ptr<THitEffect> made = THitEffect::Create(7, root.get(), nullptr, nullptr, nullptr, &at, 1.0f, nullptr);
  // Both sides are compared as pointers to the base class, since the two objects have different
  // types.
  EXPECT_NE(static_cast<CEffect*>(made.get()), plain.get());
  EXPECT_EQ(vornEffect::GetEffectPoolCount(), 1u) << "the library's effect stays pooled";
}

TEST_F(HitEffectBehaviourTest, ChildrenInheritCollisionAndHitInformationOnlyFromThePassingIds) {
  // 156 passes on (its own kind, none, and level 12); 200 does not, so its
  // child keeps the sliding row of its own id.
  for (const uint32_t parentId : {156u, 200u}) {
    // Play is not used here because it starts the effect at once. The hit information must be set
    // before the first update, which runs frame 0 and spawns the child.
    smart_ptr<THitEffect> parent = THitEffect::Create(parentId, root.get(), nullptr, nullptr, nullptr, nullptr, 1.0f,
                                                      hero.get());
    parent->SetHitInfo(12, 1, D3DXVECTOR3(4, 5, 6));
    manager.AddEffect(parent);
    manager.Update();
    ASSERT_EQ(CEffect::ChildrenOf(*parent)->size(), 1u) << parentId;
    auto* child = dynamic_cast<THitEffect*>(CEffect::ChildrenOf(*parent)->front().get());
    ASSERT_NE(child, nullptr) << "children of hit effects are hit effects";
    EXPECT_EQ(child->GetOwner(), hero.get());
    const bool passes = parentId == 156;
    EXPECT_EQ(child->GetHitValue(), passes ? 12u : 0u) << parentId;
    EXPECT_EQ(child->GetHitPoint(), passes ? D3DXVECTOR3(4, 5, 6) : D3DXVECTOR3(0, 0, 0)) << parentId;
    // Neither 156 nor 200 has a collision row. The child of 156 takes over that lack of collision,
    // although its own id 157 would slide, while the child of 200 keeps its own sliding row.
    EXPECT_EQ(child->GetCollisionKind(), passes ? THitEffect::NoCollision : THitEffect::Slide) << parentId;
    manager.FinishAll();
  }
}

TEST_F(HitEffectBehaviourTest, AddHitStartsEndsAndStartsAgainAndNeverInTown) {
  smart_ptr<THitEffect> effect = Play(Sliding, {0, 1, 0}, hero.get());
  effect->AddHit();
  ASSERT_NE(effect->GetHit(), nullptr);
  THit* firstHit = effect->GetHit();
  // AddHit works as a switch: the first call starts a hit, the second ends it and clears the
  // effect's pointer, and the third starts a new one.
  effect->AddHit();
  EXPECT_EQ(effect->GetHit(), nullptr);
  EXPECT_TRUE(firstHit->IsFinished()) << "the second key ends the first hit";
  effect->AddHit();
  EXPECT_NE(effect->GetHit(), nullptr);
  // The ended hit is still listed beside the new one, since the hit manager has not been updated
  // in between. That is also why the first hit could still be asked whether it was finished.
  EXPECT_EQ(GetHitManager()->GetLiveHits().size(), 2u);

  FieldKind = 1;
  smart_ptr<THitEffect> inTown = Play(Sliding, {0, 1, 0}, hero.get());
  inTown->AddHit();
  EXPECT_EQ(inTown->GetHit(), nullptr);
  // The field kind is a global, so it is put back before the test ends.
  FieldKind = 0;
}

TEST_F(HitEffectBehaviourTest, TheHerosHitsAreWeakWithABrokenRing) {
  for (const uint32_t durability : {0u, 1u}) {
    Ring().durability = durability;
    smart_ptr<THitEffect> effect = Play(Sliding, {0, 1, 0}, hero.get());
    effect->AddHit();
    EXPECT_FLOAT_EQ(effect->GetHit()->damageScale, durability == 0 ? 0.2f : 1.0f) << durability;
  }
  // The ring stays broken for the second half. The monster's full force then shows that the
  // effect's owner decides the weakening, not the state of the ring alone.
  Ring().durability = 0;
  smart_ptr<TCharacter> monster = PlaceEnemy(D3DXVECTOR3(0, 0, 4));
  vorn_test::TFixedStatus monsterStatus;
  auto* method = new character_test::TSphereBattleMethod(monster.get(), {0.5f}, 0.5f);
  method->status = &monsterStatus;
  monster->SetBattleMethod(smart_ptr<TBattleMethod>(method));
  smart_ptr<THitEffect> enemys = Play(Sliding, {0, 1, 0}, monster.get());
  enemys->AddHit();
  EXPECT_FLOAT_EQ(enemys->GetHit()->damageScale, 1.0f) << "another owner keeps full force";
}

TEST_F(HitEffectBehaviourTest, TheClassSkillHitCarriesItsStrength) {
  THeroStatus& status = *GetStatusManager()->GetHeroStatus();
  status.SetClassSkillCountdown(3);
  status.GetCurrentClass().skillGrowth = 10.0f;
  status.GetCurrentClass().skillDuration = 60;
  smart_ptr<THitEffect> effect = Play(ClassSkill, {0, 1, 0}, hero.get());
  effect->AddHit();
  // The expected 90 is the duration of 60 plus 30, the countdown of 3 times the growth of 10.
  EXPECT_EQ(effect->GetHit()->GetExtraValue(), 90u);
}

TEST_F(HitEffectBehaviourTest, AClassSkillStrengthBeyondItsRangeIsHeldAtItsEnds) {
  THeroStatus& status = *GetStatusManager()->GetHeroStatus();
  status.SetClassSkillCountdown(3);
  status.GetCurrentClass().skillDuration = 60;
  const struct {
    float growth;
    uint32_t extra;
  } cases[] = {{1e10f, 65535u + 60u}, {-5.0f, 60u}, {std::nanf(""), 60u}};
  for (const auto& c : cases) {
    status.GetCurrentClass().skillGrowth = c.growth;
    smart_ptr<THitEffect> effect = Play(ClassSkill, {0, 1, 0}, hero.get());
    effect->AddHit();
    EXPECT_EQ(effect->GetHit()->GetExtraValue(), c.extra) << c.growth;
  }
}

TEST_F(HitEffectBehaviourTest, AnOwnerlessEffectStrikesWithItsHitInformation) {
  smart_ptr<THitEffect> effect = Play(Sliding);
  effect->SetHitInfo(14, 1, D3DXVECTOR3(1, 2, 3));
  effect->AddHit();
  THit& hit = *effect->GetHit();
  // With no owner to take a side and a level from, the hit gets the effect side, and its level and
  // origin come from SetHitInfo.
  EXPECT_EQ(hit.GetSide(), THit::EffectSide);
  EXPECT_EQ(hit.GetLevel(), 14u);
  EXPECT_EQ(hit.originSet, 1);
  EXPECT_EQ(hit.origin, D3DXVECTOR3(1, 2, 3));
  EXPECT_EQ(hit.effect, effect.get());
}

TEST_F(HitEffectBehaviourTest, AFinishedHitEndsItsEffectAndAFinishEndsTheHit) {
  smart_ptr<THitEffect> effect = Play(Sliding, {0, 1, 0}, hero.get());
  effect->AddHit();
  effect->GetHit()->Finish();
  // Finishing the hit does not end the effect on the spot; the effect notices it in its next
  // update and then also leaves the owner's list.
  manager.Update();
  EXPECT_TRUE(effect->IsFinished());
  EXPECT_TRUE(hero->GetAttachedEffects().empty());

  smart_ptr<THitEffect> other = Play(Sliding, {0, 1, 0}, hero.get());
  EXPECT_EQ(hero->GetAttachedEffects().count(other.get()), 1u) << "a start files it with its owner";
  other->AddHit();
  // The newest hit is at the back of the list. This reference keeps it alive so that it can still
  // be examined after the effect has let go of it.
  smart_ptr<THit> hit(GetHitManager()->GetLiveHits().back());
  // Ending the owner finishes the effects attached to it directly, with no manager update in
  // between, and they end their hits in turn.
  hero->Terminate();
  EXPECT_TRUE(other->IsFinished());
  EXPECT_TRUE(hit->IsFinished());
  EXPECT_EQ(other->GetHit(), nullptr);
}

TEST_F(HitEffectBehaviourTest, AnEffectOutlivingItsOwnerLetsGoOfIt) {
  smart_ptr<TCharacter> monster = PlaceEnemy(D3DXVECTOR3(0, 0, 4));
  smart_ptr<THitEffect> effect = Play(Sliding, {0, 1, 0}, monster.get());
  // The fixture's list, the field's character list and the local pointer are all cleared, so that
  // the monster is really destroyed while its effect lives on. The effect's owner must then read
  // as null rather than point at freed memory.
  enemies.clear();
  GetFieldManager()->GetObjectManager()->GetCharacters().clear();
  monster.reset();
  EXPECT_EQ(effect->GetOwner(), nullptr);
  EXPECT_NO_THROW(effect->Finish());
}

// ---- moves ---------------------------------------------------------------------

TEST_F(HitEffectBehaviourTest, AZeroMoveRunsNoSweepAndKeepsTheDirection) {
  // At x 2.9 with radius 0.2 the sphere reaches 3.1 and so already overlaps the wall at x 3. A
  // sweep would report a contact; a zero move must return before it gets that far.
  smart_ptr<THitEffect> effect = Play(Stopping, {2.9f, 1, 0});
  effect->Move(D3DXVECTOR3(0, 0, 0), true);
  EXPECT_FALSE(effect->IsFinishRequested()) << "touching the wall needs a sweep";
  EXPECT_EQ(effect->GetMoveDirection(), D3DXVECTOR3(0, 0, 0));
}

TEST_F(HitEffectBehaviourTest, AnEffectWithoutARowMovesFreelyInItsParentsSpace) {
  Load({Definition(7, 5)});
  smart_ptr<THitEffect> effect = Play(7, {2, 1, 0});
  // Id 7 has no collision row, so the move is simply added: 2 + 5 = 7, well past the wall at x 3.
  // The stored direction is the normalised move, hence 1 and not 5.
  effect->Move(D3DXVECTOR3(5, 0, 0), true);
  EXPECT_NEAR(WorldOf(*effect).x, 7.0f, 1e-5f) << "straight through the wall";
  EXPECT_NEAR(effect->GetMoveDirection().x, 1.0f, 1e-5f);
}

TEST_F(HitEffectBehaviourTest, CollisionKindsDecideWhatAContactDoes) {
  struct Case {
    uint32_t id;
    bool hitEvents;
    bool finishes;
  };
  // All three sweeps aim at (4, 1, 0.5) and are stopped by the wall at x 3. The hit events flag
  // does not change the blocking: without it the stopping effect is still held back, but the
  // contact does not request a finish.
  for (const Case c : {Case{Sliding, true, false}, Case{Stopping, true, true}, Case{Stopping, false, false}}) {
    smart_ptr<THitEffect> effect = Play(c.id, {2, 1, 0});
    effect->Move(D3DXVECTOR3(2, 0, 0.5f), c.hitEvents);
    EXPECT_LT(WorldOf(*effect).x, 3.0f) << c.id << " stays before the wall";
    EXPECT_EQ(effect->IsFinishRequested(), c.finishes) << c.id << " hit events " << c.hitEvents;
    if (c.id == Sliding) EXPECT_GT(WorldOf(*effect).z, 0.4f) << "slides along the wall";
  }
  GetEventManager()->ClearPlayedEffects();
  smart_ptr<THitEffect> stopped = Play(Stopping, {2, 1, 0});
  // Move only sets the finish request. The effect is finished by the manager's next update, so
  // code that runs right after a Move still has a live effect.
  stopped->Move(D3DXVECTOR3(2, 0, 0), true);
  manager.Update();
  EXPECT_TRUE(stopped->IsFinished()) << "the next update finishes it";
}

TEST_F(HitEffectBehaviourTest, TheBouncingSparkFliesOnOffWallsAndStopsOnAFloor) {
  smart_ptr<THitEffect> spark = Play(Bouncing, {2, 1, 0});
  spark->Move(D3DXVECTOR3(2, 0, 0), true);
  EXPECT_FALSE(spark->IsFinishRequested()) << "a wall alone";
  // The centre is 0.5 from the wall and 0.5 above the floor. With radius 0.3 a gap of 0.2 remains
  // on either side, so the diagonal move touches both surfaces in one sweep.
  smart_ptr<THitEffect> falling = Play(Bouncing, {2.5f, 0.5f, 0});
  // Cleared just before the move, so the single entry checked below can only come from this
  // contact.
  GetEventManager()->ClearPlayedEffects();
  falling->Move(D3DXVECTOR3(1, -1, 0), true);
  ASSERT_TRUE(falling->IsFinishRequested()) << "a wall and the floor";
  const auto& played = GetEventManager()->GetPlayedEffects();
  ASSERT_EQ(played.size(), 1u);
  EXPECT_EQ(played[0].effectNo, 31u);
  EXPECT_EQ(played[0].positionFrame, falling->GetFrameObject());
  EXPECT_EQ(played[0].baseFrame, nullptr) << "placed without turning";
}

TEST_F(HitEffectBehaviourTest, TheMarkLiesOnTheSurfaceItTouched) {
  GetEventManager()->ClearCreatedEffects();
  smart_ptr<THitEffect> mark = Play(Stopping, {0, 1, 2.5f});
  // This uses the wall facing -z. The sphere of radius 0.2 is stopped with its centre near z 2.8
  // on the way to 3.5.
  mark->Move(D3DXVECTOR3(0, 0, 1), true);
  ASSERT_TRUE(mark->IsFinishRequested());
  const auto& created = GetEventManager()->GetCreatedEffects();
  ASSERT_EQ(created.size(), 1u);
  smart_ptr<THitEffect> left = created[0];
  EXPECT_EQ(left->GetEffectNo(), 160u);
  // The follow-up was created but is not yet running; adding it to the manager starts it before
  // its placement is read.
  manager.AddEffect(left);
  const D3DXMATRIX& placed = left->GetFrameObject()->localMatrix;
  // The wall's normal is (0, 0, -1): the first axis comes from (0, 1, 0).
  EXPECT_NEAR(placed._11, 1.0f, 1e-5f);
  // Rows of the matrix are the mark's axes. The second row is the wall's normal (0, 0, -1) and the
  // third is (0, 1, 0), so the mark's own y axis points out of the wall.
  EXPECT_NEAR(placed._23, -1.0f, 1e-5f);
  EXPECT_NEAR(placed._32, 1.0f, 1e-5f);
  // The offset runs against the normal, here towards +z. A centre stopped near 2.8 puts the mark
  // near 3.1, slightly behind the wall's surface at 3.
  EXPECT_NEAR(placed._43, WorldOf(*mark).z + 0.3f, 1e-4f) << "sunk 0.3 into the surface";
}

// ---- event objects in the hit world -----------------------------------------

class HitEffectStrikeTest : public HitEffectBehaviourTest {
 protected:
  void SetUp() override {
    HitEffectBehaviourTest::SetUp();
    if (HasFatalFailure()) return;
    GetEventManager()->SetScene(root);
    // The created list is emptied so that TakeCreated reports just the effects of the test's own
    // sweeps.
    GetEventManager()->ClearCreatedEffects();
  }
  // A hit world of a floor at y 0 and a door-like collision model: a floor quad from the mesh
  // writer stood up as a wall facing -x at x 1.5 (y 0 to 2, z -1 to 1),
  // carrying the body given (none: a plain model).
  void PlaceWall(const smart_ptr<TEventHit>& body) {
    const Bytes file = WriteMsh(MakeFloorMsh("door", "OPAQUE", "", -1, -1, 1, 1, 0));
    vornSDK::Common::CMemoryStream stream = vorn_test::MemoryStreamOf(file);
    vornSDK::DX8::CMesh8 mesh(stream, "", false);
    D3DXMATRIX turn, at, placed;
    // A quarter turn about z takes x to y and y to -x, so the floor's upward normal becomes -x and
    // its extent from -1 to 1 along x becomes its height.
    D3DXMatrixRotationZ(&turn, D3DX_PI / 2);
    D3DXMatrixTranslation(&at, 1.5f, 1, 0);
    // With row vectors the left matrix acts first: turn, then move. In the other order the
    // position (1.5, 1, 0) would be turned too and end at (-1, 1.5, 0).
    D3DXMatrixMultiply(&placed, &turn, &at);
    smart_ptr<TCollisionModel> model(
        new TCollisionModel(mesh, vornSDK::DX8::CreateFrame("door", placed), enabled, 0));
    if (body) model->SetObject(body);
    smart_ptr<vornSDK::DX8::CCollisionMesh> ground(new vornSDK::DX8::CCollisionMesh);
    collision_test::Collect(*ground, collision_test::FloorQuad(-10, -10, 10, 10));
    smart_ptr<TMapCollision> world(new TMapCollision(ground, 2.5f, 2.5f));
    // The model is added before Build so that the built world includes it. This world replaces the
    // fixture's, so the walls at 3 are gone and the door is the only wall.
    world->AddModel(model);
    world->Build();
    SetCurrentCollisions(world, world, world);
  }
  // A body of another side that takes attribute 0, shows effect 7 and has
  // the blows given.
  static smart_ptr<TEventHit> Body(uint16_t blows = 2) {
    smart_ptr<TEventHit> body(new TEventHit(3, 7, blows, TEventHit::ModeElement, 1));
    body->SetSphere(vornSDK::DX8::CreateFrame("body", vorn_test::Translation(1.5f, 1, 0)), 0.5f);
    return body;
  }
  // The numbers of the effects made since the last call.
  std::vector<uint32_t> TakeCreated() {
    std::vector<uint32_t> numbers;
    for (const auto& effect : GetEventManager()->GetCreatedEffects()) numbers.push_back(effect->GetEffectNo());
    GetEventManager()->ClearCreatedEffects();
    return numbers;
  }
  // The stopping effect, carrying the hero's hit, swept 2 along x into the wall.
  smart_ptr<THitEffect> SweepIntoWall(bool withHit = true, bool hitEvents = true) {
    smart_ptr<THitEffect> effect = Play(Stopping, {0, 1, 0}, hero.get());
    // The hit has to exist before the move, because it is during the sweep that a carried hit
    // strikes the event object.
    if (withHit) effect->AddHit();
    // The path from x 0 to 2 crosses the wall at 1.5, so every call meets it.
    effect->Move(D3DXVECTOR3(2, 0, 0), hitEvents);
    return effect;
  }

  smart_ptr<uint8_t> enabled{new uint8_t(1)};
};

TEST_F(HitEffectStrikeTest, ASweepStrikesTheEventObjectItMeetsInsteadOfLeavingItsMark) {
  // The body starts with two blows. The first sweep leaves one and the second leaves none, each
  // showing effect 7; the third finds the body already struck and falls back to the ordinary mark
  // 160.
  const smart_ptr<TEventHit> body = Body();
  PlaceWall(body);
  smart_ptr<THitEffect> effect = SweepIntoWall();
  EXPECT_LT(WorldOf(*effect).x, 1.5f) << "the model stops the sweep";
  EXPECT_TRUE(effect->IsFinishRequested());
  EXPECT_EQ(body->GetHitsLeft(), 1u) << "one blow";
  EXPECT_EQ(TakeCreated(), std::vector<uint32_t>{7}) << "the object's effect, no mark 160";

  // The second blow is the last: the hit byte rises, and the next sweep
  // passes the struck object by and leaves the mark.
  SweepIntoWall();
  EXPECT_EQ(body->GetHitsLeft(), 0u);
  EXPECT_NE(body->IsHit(), 0);
  EXPECT_EQ(TakeCreated(), std::vector<uint32_t>{7});
  SweepIntoWall();
  EXPECT_EQ(TakeCreated(), std::vector<uint32_t>{160});
}

TEST_F(HitEffectStrikeTest, NothingIsStruckWithoutABodyALiveHitOrHitEvents) {
  struct Case {
    const char* what;
    bool body, withHit, hitEvents;
    std::vector<uint32_t> created;
  };
  // Each case takes away one condition for a strike. The first two still make contact and leave
  // mark 160, while the last ignores its contact and so creates nothing at all.
  const Case cases[] = {
      {"a model without a body", false, true, true, {160}},
      {"an effect without a hit", true, false, true, {160}},
      {"a move that ignores contacts", true, true, false, {}},
  };
  for (const Case& c : cases) {
    const smart_ptr<TEventHit> body = c.body ? Body() : smart_ptr<TEventHit>();
    PlaceWall(body);
    smart_ptr<THitEffect> effect = SweepIntoWall(c.withHit, c.hitEvents);
    if (body) {
      // Both blows are left, so the sweep did not touch the body's count.
      EXPECT_EQ(body->GetHitsLeft(), 2u) << c.what;
    }
    EXPECT_EQ(TakeCreated(), c.created) << c.what;
    // The effect is ended here so that it does not run on into the next case's world.
    manager.FinishAll();
  }
}

TEST(CollisionEffectTableTest, ALaterRowWinsAndADamagedRowEndsTheReading) {
  // This test has no fixture, so it has to clear the global table itself, both before and after.
  ClearCollisionEffectTable();
  Bytes file = WriteCollisionEffectTable({{30, 3, 0.3f, 31}, {30, 1, 0.5f, 0}, {40, 2, 0.25f, 41}});
  // Cutting two bytes damages only the last row, that of id 40. Reading reports failure, but the
  // rows before the cut stay filed, with the second row of id 30 having replaced the first.
  file.resize(file.size() - 2);
  vornSDK::Common::CMemoryStream stream = vorn_test::MemoryStreamOf(file);
  EXPECT_FALSE(ReadCollisionEffectTable(stream));
  ASSERT_NE(FindCollisionEffect(30), nullptr);
  EXPECT_EQ(FindCollisionEffect(30)->collisionKind, 1);
  EXPECT_FLOAT_EQ(FindCollisionEffect(30)->radius, 0.5f);
  EXPECT_EQ(FindCollisionEffect(40), nullptr) << "the cut row";
  ClearCollisionEffectTable();
}

}  // namespace
}  // namespace hit_effect_test
