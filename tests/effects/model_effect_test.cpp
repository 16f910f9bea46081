// Definitions with models ("tob", "msh", "msh_ani") loaded by name from a
// mounted archive on the recording device, and the model copies of their
// running effects.
#include <gtest/gtest.h>

#include <cstring>

#include "device_fixture.h"
#include "dx/dx8_3d/vornDrawPass.h"
#include "dx/dx8_3d/vornMesh8.h"
#include "dx/dx8_3d/vornRenderMode.h"
#include "dx/dx8_3d/vornTexture8.h"
#include "effect_fixture.h"
#include "formats/ani_writer.h"
#include "formats/msh_writer.h"
#include "formats/ptx_writer.h"
#include "support/mounted_archive.h"

namespace effects_test {
namespace {

using namespace vornSDK;
using namespace vornSDK::DX8;
using namespace vorn_tools;
using vornEffect::CEffect;
using vornEffect::CEffectDefinition;

// The last two values repeat x and y, so the quad's corner (1, 1) also carries v = 1, which the
// msh_ani test reads back.
MshVertex Vertex(float x, float y, float z) { return {x, y, z, 0xFF808080u, x, y}; }

// A still mesh of one frame, with two faces over two subsets; the face count of 2 expected from
// the running effect comes from here.
MshMesh Quad() {
  MshMesh mesh;
  mesh.name = "quad";
  mesh.subsets = {MshSubset{"faceALPHA", "", {}}, MshSubset{"back", "", {}}};
  mesh.frames.push_back({Vertex(0, 0, 0), Vertex(1, 0, 0), Vertex(0, 1, 0), Vertex(1, 1, 0)});
  mesh.faces = {{0, 1, 2, 0}, {1, 3, 2, 1}};
  return mesh;
}

// Two frames holding the same triangle, the second moved by 1 in z. The motion in walk.ani refers
// to the frames by the names f0 and f1, so renaming one here needs the same change there.
MshMesh Walker() {
  MshMesh mesh;
  mesh.animated = true;
  mesh.name = "walker";
  mesh.subsets = {MshSubset{"body", "", {}}};
  mesh.frameNames = {"f0", "f1"};
  mesh.frames = {{Vertex(0, 0, 0), Vertex(1, 0, 0), Vertex(0, 1, 0)}, {Vertex(0, 0, 1), Vertex(1, 0, 1), Vertex(0, 1, 1)}};
  mesh.faces = {{0, 1, 2, 0}};
  return mesh;
}

class ModelEffects : public device_test::DeviceTest {
 protected:
  // The order matters: the services and the device come before the world, and the archive is
  // mounted before a test loads definitions, which look up their files by name. A failed ASSERT
  // leaves world null, which the reset in TearDown accepts.
  void SetUp() override {
    DeviceTest::SetUp();
    InstallRenderModeService();
    InstallDrawPassService();
    ASSERT_TRUE(StartDevice(NewBuilder()));
    ASSERT_TRUE(vorn_test::MountArchive(
        dir, {{"quad.msh", WriteMsh(Quad())},
              {"walker.msh", WriteMsh(Walker())},
              {"walk.ani", WriteAni({AniMotion{0, "walk", {{0, "f0"}, {3, "f1"}}, {}}})},
              {"fx.ptx", MakePtxPack({MakeSolidPtxImage("spark", 0, 4, 4, 0x00FFFF00)})}}));
    world = std::make_unique<EffectWorld>();
  }
  void TearDown() override {
    // The world goes first because its definitions and effects still hold models and textures. The
    // archive, the textures and the device are given up only after that.
    world.reset();
    vorn_test::UnmountArchive();
    CTexture8::ReleaseTextures(0);
    DeviceTest::TearDown();
  }

  // The number in each pair is the parameter's position: 0 is the kind and 1 the model file. Later
  // positions depend on the kind; 2 is a texture for "msh" but a motion file for "tob".
  static EffectTable ModelTable(uint32_t id, std::vector<std::pair<uint16_t, std::string>> parameters) {
    return EffectTable{id, "model", 3, {MakeObjectNameRow(parameters)}};
  }

  vorn_test::TempDir dir;
  std::unique_ptr<EffectWorld> world;
};

TEST_F(ModelEffects, MshDrawsItsCopyWithTheEmissivePassInTheEffectMode) {
  world->Load({ModelTable(1, {{0, "msh"}, {1, "quad.msh"}, {2, "fx.ptx/spark"}, {3, "2.5"}})});
  auto definition = world->manager.GetDefinition(1);
  EXPECT_EQ(definition->GetKind(), CEffectDefinition::KindMsh);
  EXPECT_FLOAT_EQ(definition->GetScale(), 2.5f);
  ASSERT_NE(definition->GetModel(), nullptr);
  EXPECT_NE(dynamic_cast<CEmissivePass*>(definition->GetModel()->drawPass.get()), nullptr);
  EXPECT_EQ(definition->GetModel()->subsets[0].texture.GetName(), "fx.ptx/spark");

  auto effect = world->Play(1);
  CMesh8* mesh = CEffect::MeshOf(*effect);
  ASSERT_NE(mesh, nullptr);
  // The running effect gets its own copy, renamed and put in its own render mode. Sharing the
  // definition's mesh would let one effect change what others started from the same definition
  // draw.
  EXPECT_NE(mesh, definition->GetModel());
  EXPECT_EQ(mesh->name, "Effect");
  EXPECT_EQ(mesh->subsets[0].renderMode, RenderModeAlphaNotCull);
  EXPECT_EQ(mesh->subsets[1].renderMode, RenderModeAlphaNotCull);
  EXPECT_NE(definition->GetModel()->subsets[1].renderMode, RenderModeAlphaNotCull);  // the template keeps its own
  EXPECT_EQ(effect->GetFaceCount(), 2u);
  EXPECT_EQ(effect->GetFrameObject()->GetMeshes().size(), 1u);
  EXPECT_FLOAT_EQ(*CEffect::ScaleOf(*effect), 2.5f);

  // Restarted from the pool with a fresh copy in place of the old one.
  world->Run(effect, 3);
  auto again = world->Play(1);
  EXPECT_EQ(again.get(), effect.get());
  // A count of 2 would mean that the restart had added a mesh without dropping the earlier one.
  EXPECT_EQ(again->GetFrameObject()->GetMeshes().size(), 1u);
  EXPECT_EQ(CEffect::MeshOf(*again)->name, "Effect");
  EXPECT_FLOAT_EQ(*CEffect::ScaleOf(*again), 2.5f);
}

TEST_F(ModelEffects, AnimatedMshBlendsPositionsOnly) {
  world->Load({ModelTable(1, {{0, "msh"}, {1, "walker.msh"}})});
  // The walker has two frames and gets the morphing pass, where the still quad gets the plain
  // emissive one. The cast gives null for another pass type, hence the ASSERT before GetMode.
  auto* pass = dynamic_cast<CEmissiveMorphPass*>(world->manager.GetDefinition(1)->GetModel()->drawPass.get());
  ASSERT_NE(pass, nullptr);
  EXPECT_EQ(pass->GetMode(), CMeshPartPass::PositionsOnly);
}

TEST_F(ModelEffects, MshAniCopiesTheStartVerticesAndPicksItsCell) {
  world->Load({ModelTable(1, {{0, "msh_ani"}, {1, "quad.msh"}, {2, "4"}, {3, "4"}, {4, "-1"}, {6, "0.5"}}),
               ModelTable(2, {{0, "msh_ani"}, {1, "quad.msh"}, {2, "2"}, {3, "3"}, {4, "2"}})});
  auto definition = world->manager.GetDefinition(1);
  EXPECT_EQ(definition->GetCellValue(), 4);
  EXPECT_EQ(definition->GetCellCount(), 4);
  // The text "-1" is held as an unsigned value and so reads back as 0xFFFFFFFF.
  EXPECT_EQ(definition->GetStartCell(), 0xFFFFFFFFu);
  EXPECT_FLOAT_EQ(definition->GetScale(), 0.5f);
  // Definition 2 leaves out parameter 6, and its scale falls back to 1.
  EXPECT_FLOAT_EQ(world->manager.GetDefinition(2)->GetScale(), 1.0f);

  auto effect = world->Play(1);
  // A start cell of -1 names no fixed cell, so only the range can be checked, below the count of
  // 4. Definition 2 names cell 2 and must start there.
  EXPECT_LT(*CEffect::CellOf(*effect), 4);
  EXPECT_EQ(*CEffect::CellCountOf(*effect), 4);
  EXPECT_EQ(*CEffect::CellValueOf(*effect), 4);
  const vornEffect::EffectVertex* vertices = CEffect::VerticesOf(*effect);
  ASSERT_NE(vertices, nullptr);
  // Vertex 3 is the quad's corner (1, 1, 0), so x and v are both 1.
  EXPECT_FLOAT_EQ(vertices[3].x, 1.0f);
  EXPECT_FLOAT_EQ(vertices[3].v, 1.0f);
  auto fixed = world->Play(2);
  EXPECT_EQ(*CEffect::CellOf(*fixed), 2);
}

TEST_F(ModelEffects, TobStartsOnMotionZeroFrameZero) {
  // walk.ani holds one motion, number 0, from f0 at 0 to f1 at 3. The copy must stand at its
  // beginning before any update has run.
  world->Load({ModelTable(1, {{0, "tob"}, {1, "walker.msh"}, {2, "walk.ani"}})});
  auto definition = world->manager.GetDefinition(1);
  EXPECT_EQ(definition->GetKind(), CEffectDefinition::KindTob);
  auto effect = world->Play(1);
  CMesh8* mesh = CEffect::MeshOf(*effect);
  ASSERT_NE(mesh, nullptr);
  EXPECT_EQ(mesh->motion, 0u);
  EXPECT_EQ(mesh->frame, 0u);
}

TEST_F(ModelEffects, MissingModelFailsTheLoad) {
  // The mounted archive has no none.msh. Besides throwing, the load must not leave the definition
  // registered, or it could be played without its model.
  EXPECT_THROW(world->Load({ModelTable(1, {{0, "msh"}, {1, "none.msh"}})}), Common::CException);
  EXPECT_FALSE(world->manager.HasDefinition(1));
}

}  // namespace
}  // namespace effects_test
