// After-images: a frozen copy of a model at its pose of the moment, tinted,
// fading out over 15 frames in the event scene.
#include <gtest/gtest.h>

#include "Char/CharacterCreation.h"
#include "Common/vornException.h"
#include "Event/TEventManager.h"
#include "Field/TFieldManager.h"
#include "Field/TFieldModel.h"
#include "model_fixture.h"

namespace character_test {
namespace {

using namespace vornSDK;
using namespace vornSDK::DX8;

// Makes the fixture's scene the event scene too, so an after-image lands under the same node as
// its source and their places can be compared.
class FieldModelTest : public ModelTest {
 protected:
  void SetUp() override {
    ModelTest::SetUp();
    // Comes after ModelTest::SetUp, which resets the character world and only then creates the
    // scene.
    GetEventManager()->SetScene(scene);
  }
  // The hero dressed, playing motion 2 at frame 3.
  smart_ptr<TCharacter> DressedHero() {
    auto hero = CreateHero(true, {2, 0, 1}, {1, 0, 0}, scene);
    TCharacterModel& model = hero->GetModel();
    model.SetTob(0, "cloth10.tob", "bt00.ani", "");
    model.SetTob(1, "glove00.tob", "bt00.ani", "");
    model.SetPart(6, "face00.tob", "face00.ani", "");
    model.SetWeapon(0, "sword.msh", "");
    hero->GetMainMesh()->SetMotion(2);
    hero->GetMainMesh()->SetFrame(3);
    hero->UpdateModel();
    return hero;
  }
  const TFieldModel& Only() {
    const auto& models = GetFieldManager()->GetFieldModels();
    EXPECT_EQ(models.size(), 1u);
    return *models.front();
  }
};

TEST_F(FieldModelTest, TheCopyStandsInTheEventSceneAtTheSourcesPlaceAndStaysAtItsFrame) {
  auto hero = DressedHero();
  hero->PutAfterImage();
  const TFieldModel& image = Only();
  EXPECT_EQ(image.GetBodyNode()->GetParent(), scene.get());
  EXPECT_EQ(image.GetBodyNode()->localMatrix, hero->GetBodyNode()->localMatrix);
  EXPECT_EQ(image.GetVisualNode()->GetParent(), image.GetBodyNode().get());
  EXPECT_EQ(image.GetCountdown(), 15);
  ASSERT_EQ(image.GetCopiedMeshes().size(), 1u);
  // The source goes on; the copy keeps the moment's motion and frame.
  hero->GetMainMesh()->SetMotion(0);
  // Had the copies shared their animation state with the hero, motion 0 would now show in them.
  hero->UpdateModel();
  for (const CMesh8* mesh : {image.GetMainMesh(), image.GetCopiedMeshes().front()}) {
    EXPECT_EQ(mesh->motion, 2u);
    EXPECT_EQ(mesh->frame, 3u);
    // A vertex buffer of its own keeps the copy's pose when the hero's mesh is posed again.
    EXPECT_NE(mesh->vertexBuffer.get(), hero->GetMainMesh()->vertexBuffer.get());
    EXPECT_EQ(mesh->subsets[0].renderMode, 2100);
    EXPECT_EQ(mesh->subsets[0].drawOrder, 39999);
    EXPECT_FLOAT_EQ(mesh->subsets[0].material.Emissive.r, 0.5f);
    EXPECT_FLOAT_EQ(mesh->subsets[0].material.Emissive.g, 1.0f);
  }
  // The cloth clone is posed at that frame and carries the attachments.
  const CExtensionFrame& cloth = *image.GetExtensionFrame();
  EXPECT_NE(&cloth, hero->GetExtensionFrame().get());
  // Motion 2 has six frames, 0 to 5, so frame 3 is three fifths of the way: 0.4 * 3 / 5 = 0.24.
  EXPECT_NEAR(cloth.GetFrame(3)->localMatrix._42, 0.4f * 3.0f / 5.0f, 1e-4f);
  // The face was put on part 6 and the sword hangs on node 0; one mesh on each shows that the
  // clone took them along.
  EXPECT_EQ(cloth.GetFrame(6)->GetMeshes().size(), 1u);
  EXPECT_EQ(cloth.GetFrame(0)->GetMeshes().size(), 1u);
  EXPECT_EQ(cloth.GetFrame(0)->GetMeshes().front().subsets[0].renderMode, 2100);
  EXPECT_EQ(cloth.GetFrame(3)->GetParent(), image.GetVisualNode().get());
}

TEST_F(FieldModelTest, ItFadesByFifteenthsAndIsGoneAtTheFifteenthUpdate) {
  auto hero = DressedHero();
  hero->PutAfterImage();
  // Held by smart pointer, so the image and the sword reference below stay valid whatever the
  // manager does with its list.
  const smart_ptr<TFieldModel> image = GetFieldManager()->GetFieldModels().front();
  const CMesh8& sword = image->GetExtensionFrame()->GetFrame(0)->GetMeshes().front();
  // The countdown starts at 15 and drops before the alpha is set: the first update gives 14 / 15,
  // the fourteenth 1 / 15.
  for (int left = 14; left >= 1; --left) {
    EXPECT_FALSE(image->Update()) << left;
    EXPECT_NEAR(image->GetMainMesh()->subsets[0].material.Emissive.a, left / 15.0f, 1e-6f) << left;
    EXPECT_NEAR(sword.subsets[0].material.Emissive.a, left / 15.0f, 1e-6f) << left;
  }
  EXPECT_TRUE(image->Update());
  EXPECT_EQ(image->GetBodyNode()->GetParent(), nullptr);
}

TEST_F(FieldModelTest, AScaledMonstersCopyKeepsItsScale) {
  auto monster = CreateMonster(*MonsterModel(), {0, 0, 0}, {0, 0, 1}, scene, 1.5f);
  monster->PutAfterImage();
  // An unscaled model has its visual node directly under the body node; a scale puts one more node
  // between them.
  const CFrame* scale = Only().GetVisualNode()->GetParent();
  ASSERT_NE(scale, nullptr);
  EXPECT_EQ(scale->GetName(), "scale");
  EXPECT_EQ(scale->GetParent(), Only().GetBodyNode().get());
  EXPECT_FLOAT_EQ(scale->localMatrix._11, 1.5f);
}

TEST_F(FieldModelTest, WithoutAnEventSceneNothingIsFiled) {
  auto hero = DressedHero();
  // Only the manager's event scene goes; the hero still stands in his own. The exception must
  // leave no entry behind in the list.
  GetEventManager()->SetScene({});
  EXPECT_THROW(hero->PutAfterImage(), vornSDK::Common::CNullPointerException);
  EXPECT_TRUE(GetFieldManager()->GetFieldModels().empty());
}

TEST_F(FieldModelTest, AModelOutOfTheSceneLeavesNoAfterImage) {
  auto hero = DressedHero();
  // Unlike a missing event scene this is no error: the call returns without filing anything.
  hero->GetModel().RemoveFromScene();
  hero->PutAfterImage();
  EXPECT_TRUE(GetFieldManager()->GetFieldModels().empty());
}

}  // namespace
}  // namespace character_test
