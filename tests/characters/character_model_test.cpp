// The character model: parts from the shared cache with instances of their
// own, parts and attachments following the main mesh, the alpha pass, the
// planar shadow and the way out of the scene and back.
#include <gtest/gtest.h>

#include "Char/CharacterCreation.h"
#include "Char/ModelCache.h"
#include "Common/vornException.h"
#include "Global/GameState.h"
#include "Global/Settings.h"
#include "model_fixture.h"

namespace character_test {
namespace {

using namespace vornSDK;
using namespace vornSDK::DX8;

class CharacterModelTest : public ModelTest {
 protected:
  // Dresses a hero with each kind of piece: three body parts, a face on cloth node 6 and a weapon
  // on cloth node 0. The shoes get no animation file, so they have no motions of their own.
  smart_ptr<TCharacter> Hero() {
    auto hero = CreateHero(true, {0, 0, 0}, {0, 0, 1}, scene);
    TCharacterModel& model = hero->GetModel();
    model.SetTob(0, "cloth10.tob", "bt00.ani", "cloth.ptx/cloth00");
    model.SetTob(1, "glove00.tob", "bt00.ani", "cloth.ptx/glove00");
    model.SetTob(2, "shoes01.tob", "", "cloth.ptx/shoes00");
    model.SetPart(6, "face00.tob", "face00.ani", "face.ptx/face00");
    model.SetWeapon(0, "sword.msh", "");
    return hero;
  }
};

TEST_F(CharacterModelTest, APartIsLoadedOnceAndEveryCharacterDrawsItsOwnCopy) {
  auto first = CreateHero(true, {0, 0, 0}, {0, 0, 1}, scene);
  auto second = CreateHero(true, {0, 0, 0}, {0, 0, 1}, scene);
  // The last argument replaces the texture, while an empty one, as for the second hero, keeps the
  // texture named by the model file.
  first->GetModel().SetTob(0, "cloth10.tob", "bt00.ani", "cloth.ptx/glove00");
  second->GetModel().SetTob(0, "cloth10.tob", "bt00.ani", "");
  EXPECT_EQ(GetCachedPartCount(), 1u);
  // The cache key is the mesh file name with the animation file name directly behind it; the
  // texture is no part of it, which is why both heroes share one entry.
  const CMesh8& cached = *FindCachedPart("cloth10.tobbt00.ani");
  const CMesh8& a = *first->GetMainMesh();
  const CMesh8& b = *second->GetMainMesh();
  // Mesh data is shared by address with the cache, but each instance has its own vertex buffer, so
  // one character can be deformed without touching another.
  EXPECT_EQ(&a.GetMeshData(), &cached.GetMeshData());
  EXPECT_EQ(&b.GetMeshData(), &cached.GetMeshData());
  EXPECT_NE(a.vertexBuffer.get(), cached.vertexBuffer.get());
  EXPECT_NE(a.vertexBuffer.get(), b.vertexBuffer.get());
  // The texture of one reaches neither the cache nor the other.
  EXPECT_EQ(a.subsets[0].texture.GetName(), "cloth.ptx/glove00");
  EXPECT_EQ(b.subsets[0].texture.GetName(), "cloth.ptx/cloth00");
  EXPECT_EQ(cached.subsets[0].texture.GetName(), "cloth.ptx/cloth00");
  EXPECT_EQ(a.name, "SetTob:0:cloth10.tob:cloth.ptx/glove00");
  // A part set again takes the place of the old one.
  first->GetModel().SetTob(0, "cloth10.tob", "bt00.ani", "");
  EXPECT_EQ(first->GetModel().GetVisualNode()->GetMeshes().size(), 1u);
  // The main mesh pointer has to move to the replacement; pointers or references taken to the old
  // mesh should not be used after slot 0 is set again.
  EXPECT_EQ(first->GetMainMesh(), &first->GetModel().GetVisualNode()->GetMeshes().front());
}

TEST_F(CharacterModelTest, PartsAndAttachmentsCarryTheirDrawOrderTags) {
  auto hero = Hero();
  const TCharacterModel& model = hero->GetModel();
  struct Case {
    const CMesh8* mesh;
    uint16_t tag;
  };
  // Body slots count down from 23000 in steps of 1000, so slot 2 has 21000. The face and the
  // weapon lie above them with 24000 and 25000.
  const Case cases[] = {{model.GetPart(0), 23000},
                        {model.GetPart(1), 22000},
                        {model.GetPart(2), 21000},
                        {model.GetAnimatedAttachments().at(6), 24000},
                        {model.GetFixedAttachments().at(0), 25000}};
  for (const Case& c : cases) EXPECT_EQ(c.mesh->subsets[0].drawOrder, c.tag) << c.tag;
  // The attachments hang on their cloth nodes.
  EXPECT_EQ(&hero->GetPart(6)->GetMeshes().front(), model.GetAnimatedAttachments().at(6));
  EXPECT_EQ(&hero->GetPart(0)->GetMeshes().front(), model.GetFixedAttachments().at(0));
}

// The weapon in slot 0 was loaded first and shares its mesh data with the cache. The second
// request for the same file finds the entry and must get separate data.
TEST_F(CharacterModelTest, AWeaponFoundInTheCacheTakesGeometryOfItsOwn) {
  auto hero = Hero();
  hero->GetModel().SetWeapon(1, "sword.msh", "");
  const CMesh8& cached = *FindCachedPart("sword.msh");
  EXPECT_EQ(&hero->GetModel().GetFixedAttachments().at(0)->GetMeshData(), &cached.GetMeshData());
  EXPECT_NE(&hero->GetModel().GetFixedAttachments().at(1)->GetMeshData(), &cached.GetMeshData());
}

TEST_F(CharacterModelTest, AnAttachmentWithoutItsClothNodeRaisesAndChangesNothing) {
  auto hero = Hero();
  EXPECT_THROW(hero->GetModel().SetPart(8, "face00.tob", "face00.ani", ""), Common::CNullPointerException);
  EXPECT_THROW(hero->GetModel().SetWeapon(9, "sword.msh", ""), Common::CNullPointerException);
  // The counts are still those of the dressed hero, so neither failed call left a half-made
  // attachment behind.
  EXPECT_EQ(hero->GetModel().GetAnimatedAttachments().size(), 1u);
  EXPECT_EQ(hero->GetModel().GetFixedAttachments().size(), 1u);
  // A file that cannot be loaded raises before the old part is given up, so the main mesh is still
  // there.
  EXPECT_THROW(hero->GetModel().SetTob(0, "missing.tob", "bt00.ani", ""), Common::CException);
  EXPECT_NE(hero->GetMainMesh(), nullptr);
}

TEST_F(CharacterModelTest, PartsFollowTheMainMeshAndTheStopFlagStopsOnlyTheFace) {
  auto hero = Hero();
  TCharacterModel& model = hero->GetModel();
  CMesh8& main = *hero->GetMainMesh();
  main.SetMotion(2);
  main.SetFrame(5);
  const CMesh8& face = *model.GetAnimatedAttachments().at(6);
  for (uint8_t stop : {0, 1}) {
    FieldStopFlag = stop;
    // Read before the update, because the face runs on its own count: it goes one frame further
    // each time, not to the main mesh's frame 5, and stands still under the stop flag.
    const uint32_t faceBefore = face.frame;
    hero->UpdateModel();
    EXPECT_EQ(model.GetPart(1)->motion, 2u) << int(stop);
    EXPECT_EQ(model.GetPart(1)->frame, 5u) << int(stop);
    EXPECT_EQ(model.GetPart(2)->frame, 5u) << int(stop);  // no motions: the frame only
    EXPECT_EQ(face.frame, stop ? faceBefore : faceBefore + 1) << int(stop);
  }
  // The cloth shows frame 5 of motion 2: halfway to pose 1 of 6 frames.
  const float lift = hero->GetPart(3)->localMatrix._42;
  EXPECT_NEAR(lift, 0.4f, 1e-4f);
  // Once frozen, the model no longer passes the main mesh's frame on, so the part stays at 5 while
  // the main mesh goes to 1.
  model.Freeze();
  main.SetFrame(1);
  hero->UpdateModel();
  EXPECT_EQ(model.GetPart(1)->frame, 5u);
}

TEST_F(CharacterModelTest, TheFirstAlphaInstallsTheAlphaPassTheNextOnlyFade) {
  auto hero = Hero();
  TCharacterModel& model = hero->GetModel();
  // Passes are compared by address alone, to tell whether one was replaced.
  const CDrawPass* partPass = model.GetPart(0)->drawPass.get();
  model.SetAlpha(0.5f);
  const CDrawPass* alphaPass = model.GetPart(0)->drawPass.get();
  EXPECT_NE(alphaPass, partPass);
  // A single alpha pass serves body parts, face and weapon alike.
  EXPECT_EQ(model.GetFixedAttachments().at(0)->drawPass.get(), alphaPass);
  EXPECT_EQ(model.GetAnimatedAttachments().at(6)->drawPass.get(), alphaPass);
  model.SetAlpha(0.25f);
  EXPECT_EQ(model.GetPart(0)->drawPass.get(), alphaPass);
  // The fade is carried by the emissive alpha of the materials, which is why a second value needs
  // no new pass.
  for (const CMesh8* mesh : {model.GetPart(0), model.GetPart(2), model.GetFixedAttachments().at(0)}) {
    EXPECT_FLOAT_EQ(mesh->subsets[0].material.Emissive.a, 0.25f);
  }
}

TEST_F(CharacterModelTest, TheShadowFallsOnTheFoundFloorAlongItsLight) {
  struct Case {
    uint8_t realShadow;
    float x;  // where the point one above the body lands
  };
  for (const Case& c : {Case{0, 0.0f}, Case{1, -0.4f}}) {
    RealShadow = c.realShadow;
    auto hero = Hero();
    TCollisionQuery& query = *hero->GetCollisionQuery();
    query.groundPlane = D3DXPLANE(0, 1, 0, 0);
    const D3DXMATRIX before = hero->GetModel().GetShadowNode()->localMatrix;
    // Found ground and the map collision flag are each cleared in turn while the other condition
    // holds or is restored. Both checks must precede the good update, since they compare against
    // the matrix the shadow node started with.
    query.groundFound = 0;
    hero->UpdateModel();
    EXPECT_EQ(hero->GetModel().GetShadowNode()->localMatrix, before);
    query.groundFound = 1;
    hero->SetMapCollisionFlag(0);
    hero->UpdateModel();
    EXPECT_EQ(hero->GetModel().GetShadowNode()->localMatrix, before);
    hero->SetMapCollisionFlag(1);
    hero->UpdateModel();
    D3DXVECTOR3 landed;
    const D3DXVECTOR3 up(0, 1, 0);
    // The point (0, 1, 0) lands straight below itself without the real shadow and 0.4 towards
    // negative x with it. The height of 0.01 keeps the shadow just above the floor plane at 0.
    D3DXVec3TransformCoord(&landed, &up, &hero->GetModel().GetShadowNode()->localMatrix);
    EXPECT_NEAR(landed.x, c.x, 1e-5f) << int(c.realShadow);
    EXPECT_NEAR(landed.y, 0.01f, 1e-5f) << int(c.realShadow);
  }
}

TEST_F(CharacterModelTest, TheModelLeavesTheSceneAndComesBackUnderItsParent) {
  auto hero = Hero();
  TCharacterModel& model = hero->GetModel();
  // Returning a model that is already in the scene must change nothing.
  model.ReturnToScene();
  EXPECT_EQ(model.GetBodyNode()->GetParent(), scene.get());
  model.RemoveFromScene();
  EXPECT_FALSE(model.IsInScene());
  EXPECT_EQ(model.GetBodyNode()->GetParent(), nullptr);
  // The shadow is not a child of the body, so it has to be detached and put back separately. The
  // model remembers the parent, as the return call is given none.
  EXPECT_EQ(model.GetShadowNode()->GetParent(), nullptr);
  model.ReturnToScene();
  EXPECT_TRUE(model.IsInScene());
  EXPECT_EQ(model.GetBodyNode()->GetParent(), scene.get());
  EXPECT_EQ(model.GetShadowNode()->GetParent(), scene.get());
}

}  // namespace
}  // namespace character_test
