// Building the hero and the monsters: their node trees, blob shadows, cloth,
// first states and the way a finished character is taken off everything.
#include <gtest/gtest.h>

#include "Char/CharacterCreation.h"
#include "Char/THeroInput.h"
#include "Char/charstate/THeroNeutralState.h"
#include "Char/composite/THeroBattleMethod.h"
#include "Char/charstate/THeroTownState.h"
#include "Field/TBodyRegistry.h"
#include "Field/TFieldManager.h"
#include "Global/Settings.h"
#include "HitEffect/THitEffect.h"
#include "model_fixture.h"

namespace character_test {
namespace {

using namespace vornSDK;
using namespace vornSDK::DX8;

// Looks at direct children only and gives the first of that name, or null. The pointer is
// borrowed, so it lasts no longer than the parent keeps the child.
const CFrame* Child(const CFrame& parent, const std::string& name) {
  for (const auto& child : parent.GetChildren()) {
    if (child->GetName() == name) return child.get();
  }
  return nullptr;
}

// The x of the shadow mesh's first vertex: the quad's corner at -1 scaled.
float ShadowCornerX(const CMesh8& shadow) {
  // The scale of a blob shadow is written into the vertices themselves, so it is read from pose 0
  // and not from a node's matrix.
  return reinterpret_cast<const MeshVertex*>(shadow.GetMeshData().poses->GetPose(0))[0].x;
}

class CharacterCreationTest : public ModelTest {};

TEST_F(CharacterCreationTest, TheHeroOfADungeonAndOfATown) {
  for (bool dungeon : {true, false}) {
    auto hero = CreateHero(dungeon, {1, 2, 3}, {1, 0, 0}, scene);
    const TCharacterModel& model = hero->GetModel();
    // The body and the shadow are siblings under the scene, and what is drawn of the hero hangs
    // below the body.
    EXPECT_EQ(model.GetBodyNode()->GetParent(), scene.get());
    EXPECT_EQ(model.GetShadowNode()->GetParent(), scene.get());
    EXPECT_EQ(model.GetVisualNode()->GetParent(), model.GetBodyNode().get());
    EXPECT_EQ(hero->GetPosition(), D3DXVECTOR3(1, 2, 3));
    EXPECT_NEAR(hero->GetDirection().x, 1.0f, 1e-6f);
    EXPECT_FLOAT_EQ(hero->GetRadius(), 0.5f);
    EXPECT_EQ(hero->GetBodyRank(), 2);
    EXPECT_EQ(hero->GetAnimationList().fileName, dungeon ? "bt00.ani" : "bt01.ani");
    EXPECT_TRUE(hero->HasButtonEvent());
    EXPECT_TRUE(hero->HasHeroInput());
    EXPECT_EQ(hero->HasBattleMethod(), dungeon) << "the hero fights only in a dungeon";
    // Asked for only in a dungeon, since the hero of a town has no battle method to return.
    if (dungeon) EXPECT_NE(dynamic_cast<THeroBattleMethod*>(&hero->GetBattleMethod()), nullptr);
    // The main mesh comes with the first part set, so code that runs before that has to allow for
    // null.
    EXPECT_EQ(hero->GetMainMesh(), nullptr);
    const TCharState* state = hero->GetState().get();
    EXPECT_EQ(dynamic_cast<const THeroNeutralState*>(state) != nullptr, dungeon);
    EXPECT_EQ(dynamic_cast<const THeroTownState*>(state) != nullptr, !dungeon);
    // The cloth hangs under "visual" with its part nodes 0 to 7.
    for (uint16_t part = 0; part < 8; ++part) {
      ASSERT_TRUE(hero->HasPart(part)) << part;
      EXPECT_EQ(hero->GetPart(part)->GetParent(), model.GetVisualNode().get());
    }
    // The blob shadow: scaled by 2, raised by 0.005, green at 0.4 in mode 2000.
    const CMesh8* shadow = model.GetShadowMesh();
    ASSERT_NE(shadow, nullptr);
    EXPECT_EQ(shadow, model.GetShadowNode()->FindMesh("ShadowMesh", false));
    EXPECT_FLOAT_EQ(ShadowCornerX(*shadow), -2.0f);
    // The corner also lies at -1 in height. Scaling comes before raising: -1 * 2 + 0.005 = -1.995,
    // where the other order would give -1.99.
    EXPECT_FLOAT_EQ(reinterpret_cast<const MeshVertex*>(shadow->GetMeshData().poses->GetPose(0))[0].y, -1.995f);
    EXPECT_EQ(shadow->subsets[0].renderMode, 2000);
    EXPECT_FLOAT_EQ(shadow->subsets[0].material.Emissive.g, 1.0f);
    EXPECT_FLOAT_EQ(shadow->subsets[0].material.Emissive.a, 0.4f);
  }
}

TEST_F(CharacterCreationTest, TheHeroStandsInMotionZeroOfItsParts) {
  auto hero = CreateHero(true, {0, 0, 0}, {0, 0, 1}, scene);
  hero->GetModel().SetTob(0, "cloth10.tob", "bt00.ani", "");
  // Moves the mesh off motion 0 so that the next call has something to put back.
  hero->GetMainMesh()->SetMotion(1);
  // Changing to the state the hero is already in still enters it again, and this sets motion 0.
  hero->ChangeState(hero->GetState());
  EXPECT_EQ(hero->GetMainMesh()->motion, 0u);
  // One update takes the motion from frame 0 to 1, and without buttons the move direction stays
  // zero.
  EXPECT_FALSE(hero->Update());
  EXPECT_EQ(hero->GetMainMesh()->frame, 1u);
  EXPECT_EQ(hero->GetHeroInput().GetMoveDirection(), D3DXVECTOR3(0, 0, 0));
}

TEST_F(CharacterCreationTest, AMonsterIsScaledUnderAScaleNodeOnlyWhenItsScaleDiffers) {
  const auto record = MonsterModel();
  // At scale 1 the visual node hangs directly under the body. At 1.5 and 0.5 a "scale" node stands
  // between them, so code that walks up from the visual node cannot count on the body being its
  // parent.
  for (float scale : {1.0f, 1.5f, 0.5f}) {
    auto monster = CreateMonster(*record, {4, 0, 0}, {0, 0, -1}, scene, scale);
    const CFrame& body = *monster->GetBodyNode();
    const CFrame* scaleNode = Child(body, "scale");
    EXPECT_EQ(scaleNode != nullptr, scale != 1.0f) << scale;
    const CFrame* visualParent = monster->GetModel().GetVisualNode()->GetParent();
    EXPECT_EQ(visualParent, scale != 1.0f ? scaleNode : &body) << scale;
    if (scaleNode != nullptr) {
      EXPECT_FLOAT_EQ(scaleNode->localMatrix._22, scale);
    }
    EXPECT_FLOAT_EQ(monster->GetScale(), scale);
    // A new monster has the same rank as the hero and no state, so code that uses its state must
    // set one first.
    EXPECT_EQ(monster->GetBodyRank(), 2);
    EXPECT_FALSE(monster->GetState());
  }
}

TEST_F(CharacterCreationTest, MonstersShareTheirKindsListButDrawTheirOwnMesh) {
  const auto record = MonsterModel(0.5f);
  auto first = CreateMonster(*record, {0, 0, 0}, {0, 0, 1}, scene, 1.0f);
  auto second = CreateMonster(*record, {2, 0, 0}, {0, 0, 1}, scene, 1.0f);
  EXPECT_EQ(&first->GetAnimationList(), record->animationList.get());
  EXPECT_EQ(&second->GetAnimationList(), record->animationList.get());
  // The animation list is one object shared through the record, but there are three separate
  // vertex buffers: one for each monster and one for the record.
  EXPECT_NE(first->GetMainMesh()->vertexBuffer.get(), second->GetMainMesh()->vertexBuffer.get());
  EXPECT_NE(first->GetMainMesh()->vertexBuffer.get(), record->mesh.vertexBuffer.get());
  // Without real shadows the blob shadow is scaled by 2 x radius + 1, not moved.
  ASSERT_NE(first->GetModel().GetShadowMesh(), nullptr);
  // A radius of 0.5 gives 2 * 0.5 + 1 = 2, which takes the corner from -1 to -2.
  EXPECT_FLOAT_EQ(ShadowCornerX(*first->GetModel().GetShadowMesh()), -2.0f);
}

TEST_F(CharacterCreationTest, WithRealShadowsMonstersHaveNoBlobShadowButTheHeroKeepsIts) {
  // Set before the monster is created, because the choice is made while its shadow node is being
  // built.
  RealShadow = 1;
  auto monster = CreateMonster(*MonsterModel(), {0, 0, 0}, {0, 0, 1}, scene, 1.0f);
  EXPECT_EQ(monster->GetModel().GetShadowMesh(), nullptr);
  // The node itself is still there without a mesh, so callers may go on using it.
  EXPECT_TRUE(monster->GetModel().GetShadowNode()->GetMeshes().empty());
  auto hero = CreateHero(true, {0, 0, 0}, {0, 0, 1}, scene);
  EXPECT_NE(hero->GetModel().GetShadowMesh(), nullptr);
}

TEST_F(CharacterCreationTest, ABareCharacterIsOnlyDetachedAndUnregistered) {
  // A hero of a town has no battle method, and that decides how much Terminate does here.
  auto hero = CreateHero(false, {0, 0, 0}, {0, 0, 1}, scene);
  RegisterBody(hero.get());
  GetFieldManager()->AddCharacter(hero.get());
  hero->Terminate();
  EXPECT_EQ(hero->GetModel().GetBodyNode()->GetParent(), nullptr);
  EXPECT_EQ(hero->GetModel().GetShadowNode()->GetParent(), nullptr);
  EXPECT_FALSE(IsBodyRegistered(hero->GetId()));
  // The field manager still finds the character after Terminate, so whoever added it has to remove
  // it before it is destroyed.
  EXPECT_EQ(GetFieldManager()->FindCharacter(hero->GetId()), hero.get());
}

TEST_F(CharacterCreationTest, AFightingCharacterLeavesTheManagersAndEndsItsEffects) {
  auto monster = CreateMonster(*MonsterModel(), {0, 0, 0}, {0, 0, 1}, scene, 1.0f);
  // The battle method is what sets this character apart from the bare one above: with it,
  // Terminate also takes the character out of the field manager and ends its effects.
  monster->SetBattleMethod(smart_ptr<TBattleMethod>(new TSphereBattleMethod(monster.get(), {0.5f}, 0.5f)));
  RegisterBody(monster.get());
  GetFieldManager()->AddCharacter(monster.get());
  THitEffect first(100);
  THitEffect second(101);
  first.AttachToCharacter(monster.get());
  second.AttachToCharacter(monster.get());
  // Attaching the same effect a second time adds no second entry, so the count stays at 2.
  first.AttachToCharacter(monster.get());
  EXPECT_EQ(monster->GetAttachedEffects().size(), 2u);
  monster->Terminate();
  EXPECT_FALSE(IsBodyRegistered(monster->GetId()));
  EXPECT_EQ(GetFieldManager()->FindCharacter(monster->GetId()), nullptr);
  // Both effects live on this test's stack, so Terminate may mark them as ended and let go of them
  // but must not delete them.
  EXPECT_TRUE(first.IsEnded());
  EXPECT_TRUE(second.IsEnded());
  EXPECT_TRUE(monster->GetAttachedEffects().empty());
}

TEST_F(CharacterCreationTest, ACharacterWithoutClothTakesOneOnceAndPosesIt) {
  auto figure = MakeCharacter(scene, {0, 0, 0});
  EXPECT_FALSE(figure->HasExtensionFrame());
  figure->LoadExtensionFrame("cloth00.exm");
  ASSERT_TRUE(figure->HasExtensionFrame());
  // Kept so that the second load can be shown to leave this very object in place.
  const auto cloth = figure->GetExtensionFrame();
  EXPECT_EQ(figure->GetModel().GetExtensionFrame().get(), cloth.get());
  EXPECT_EQ(figure->GetPart(0)->GetParent(), figure->GetModel().GetVisualNode().get());
  // A character that already has its cloth ignores a further load, even of another file. Parts
  // fetched earlier therefore stay valid.
  figure->LoadExtensionFrame("mon01.exm");
  EXPECT_EQ(figure->GetExtensionFrame().get(), cloth.get());
}

}  // namespace
}  // namespace character_test
