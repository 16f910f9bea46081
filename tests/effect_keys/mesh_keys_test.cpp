// Keys that act on an effect's model: renderer and animation keys, texture
// animation, and the smash keys with the polygon keys of the pieces, over
// meshes of the recording Direct3D backend.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <typeinfo>

#include "dx/dx8_3d/vornDrawPass.h"
#include "effect/vornPolyEffect.h"
#include "effect/vornSmashKeys.h"
#include "effect_fixture.h"
#include "formats/effect_key_rows_model.h"
#include "formats/effect_key_rows_transform.h"
#include "mesh_fixture.h"

using namespace effects_test;
using namespace vorn_tools;
using vornEffect::CEffect;
using vornSDK::DX8::CMesh8;
using vornSDK::DX8::MeshVertex;

namespace {

// An effect of a "null" definition that shows the test's model, with the
// vertex copy that texture animation starts from.
class MeshEffect : public CEffect {
 public:
  // The effect keeps a reference to the model, not a copy, so the model has to be alive when Start
  // runs.
  MeshEffect(uint32_t id, CFrame* root, const D3DXMATRIX& placement, const CMesh8& model)
      : CEffect(id, root, nullptr, nullptr, nullptr, &placement, 1.0f), model(model) {}
  // Start first lets CEffect set up the frame object, because AddMesh hangs the model on that
  // object. Afterwards m_mesh points at what AddMesh returned, so keys work on the effect's mesh
  // and not on the test's model.
  void Start() override {
    CEffect::Start();
    m_mesh = &GetFrameObject()->AddMesh(model);
    const uint16_t n = m_mesh->GetVertexCount();
    m_vertices.reset(new vornEffect::EffectVertex[n], true, n, true);
    // The copy is byte for byte, so an EffectVertex must be at least as large as a MeshVertex and
    // begin with the same layout. Texture paging measures its offsets from these starting
    // coordinates.
    std::memcpy(m_vertices.get(), m_mesh->GetVertices(0), n * sizeof(MeshVertex));
  }
  const CMesh8& model;
};

// Four triangles in the plane z = 0, every vertex its own.
meshes_test::MeshParts FourTriangles() {
  // Triangle t owns vertices 3t to 3t + 2 with corners (2t, 0), (2t + 1, 0) and (2t, 1); triangle
  // 1 therefore starts at vertex 3 and spans x = 2 to 3. The tests index vertices by this rule,
  // and corner 1 of triangle 0, with texture coordinates (0.3, 0.4), is the base of the texture
  // checks.
  meshes_test::MeshParts parts;
  std::vector<MeshVertex> pose;
  for (int t = 0; t < 4; ++t) {
    const float x = 2.0f * t;
    pose.push_back(meshes_test::Vertex(x, 0, 0, 0xFFFFFFFF, 0.1f, 0.2f));
    pose.push_back(meshes_test::Vertex(x + 1, 0, 0, 0xFFFFFFFF, 0.3f, 0.4f));
    pose.push_back(meshes_test::Vertex(x, 1, 0, 0xFFFFFFFF, 0.0f, 0.0f));
  }
  parts.poses.push_back(pose);
  for (uint16_t i = 0; i < 12; ++i) parts.indices.push_back(i);
  parts.faceSubsets = {0, 0, 0, 0};
  parts.subsets = {meshes_test::Subset("body")};
  return parts;
}

// FourTriangles with a second pose lifted to z = 1 and one motion of five
// frames from pose 0 (frame 0) to pose 1 (frame 4).
meshes_test::MeshParts AnimatedTriangles() {
  meshes_test::MeshParts parts = FourTriangles();
  std::vector<MeshVertex> lifted = parts.poses[0];
  for (MeshVertex& v : lifted) v.z = 1.0f;
  parts.poses.push_back(lifted);
  parts.motions = {{{0, "P0"}, {4, "P1"}}};
  return parts;
}

class MeshKeysTest : public meshes_test::MeshTest {
 protected:
  CEffect::EffectPtr PlayMesh(uint32_t id, const CMesh8& model) { return PlayMesh(world, id, model); }
  // The id picks the definition whose keys will run, so that definition has to be in the given
  // world's manager before the effect is played.
  CEffect::EffectPtr PlayMesh(EffectWorld& in, uint32_t id, const CMesh8& model) {
    return in.manager.AddEffect(CEffect::EffectPtr(new MeshEffect(id, in.root.get(), identity, model)));
  }
  const MeshVertex* Vertices(CEffect& fx) {
    return reinterpret_cast<const MeshVertex*>(CEffect::MeshOf(fx)->GetVertices(0));
  }
  EffectWorld world;
};

TEST_F(MeshKeysTest, RendererKeysChangeTheModelAndTheClock) {
  const CMesh8 model = meshes_test::BuildMesh(FourTriangles());
  // The emissive curve runs from 0 at frame 0 to 1 at frame 10, so frame 3 gives 0.3. At frame 2 a
  // Renderer entry and a SetRenderingOrder entry meet, and the order 7 stands; the Renderer
  // entries of frame 3 put the order back to 65535.
  world.Load({NullTable(1, 12,
                        {MakeU32Row("Renderer", {{1, 50}, {2, 55}, {3, 20}, {3, 90}}),
                         MakeU16Row("SetRenderingOrder", {{2, 7}}),
                         MakeVector4Row("Emissive", {{0, {0, 0, 0, 1}}, {10, {1, 1, 1, 1}}}),
                         MakeU16Row("SetVertexShader", {{4, 3}}), MakeU16Row("SetAnimationTime", {{6, 4}})})});
  auto fx = PlayMesh(1, model);
  const auto& subset = CEffect::MeshOf(*fx)->subsets[0];
  // One step per frame, from frame 0 to 4. A zero mode or order means that the value is not
  // checked, which is so at frame 0, before the first Renderer entry.
  struct Step {
    uint16_t mode, order;
    float emissive;
  } expected[] = {{0, 0, 0.0f}, {2100, 65535, 0.1f}, {2100, 7, 0.2f}, {1200, 65535, 0.3f}, {1200, 65535, 0.4f}};
  for (const Step& step : expected) {
    world.manager.Update();
    if (step.mode != 0) {
      EXPECT_EQ(subset.renderMode, step.mode);
    }
    if (step.order != 0) {
      EXPECT_EQ(subset.drawOrder, step.order);
    }
    EXPECT_NEAR(subset.material.Emissive.r, step.emissive, 1e-5f);
  }
  // The fifth update was frame 4, the one that carries shading code 3, so the emissive pass must
  // be in place by now.
  EXPECT_NE(dynamic_cast<vornSDK::DX8::CEmissivePass*>(CEffect::MeshOf(*fx)->drawPass.get()), nullptr);
  world.manager.Update();  // frame 5
  world.manager.Update();  // frame 6 jumps back to 4, then counts on
  // Seven updates without the jump would have left the count at 7.
  EXPECT_EQ(fx->GetFrame(), 5);
}

TEST_F(MeshKeysTest, ShadingCodeOutsideItsRangeFailsTheLoad) {
  // No effect is played here: the code is rejected while the row is read, not when its frame comes
  // up.
  EXPECT_THROW(world.Load({NullTable(1, 4, {MakeU16Row("SetVertexShader", {{0, 9}})})}), std::exception);
}

TEST_F(MeshKeysTest, DrawPassFollowsThePoseCountOfTheModel) {
  using namespace vornSDK::DX8;
  const CMesh8 still = meshes_test::BuildMesh(FourTriangles());
  const CMesh8 animated = meshes_test::BuildMesh(AnimatedTriangles());
  constexpr uint32_t kPositions = CMeshPartPass::PositionsOnly;
  constexpr uint32_t kAll = CMeshPartPass::PositionsOnly | CMeshPartPass::BlendColours | CMeshPartPass::BlendTexture;
  // Each row holds one key and the exact pass class it must install, once for a model with one
  // pose and once for a model with several. The mode is compared for the several-pose classes
  // alone. References to type_info may be stored because those objects last as long as the
  // program.
  const struct Case {
    const char* name;
    MtaRow row;
    const std::type_info& onePose;
    const std::type_info& severalPoses;
    uint32_t mode;
  } cases[] = {
      {"shader 1", MakeU16Row("SetVertexShader", {{0, 1}}), typeid(CCopyPass), typeid(CCopyMorphPass), kPositions},
      {"shader 2", MakeU16Row("SetVertexShader", {{0, 2}}), typeid(CEmissivePass), typeid(CEmissiveMorphPass),
       kPositions},
      {"shader 4", MakeU16Row("SetVertexShader", {{0, 4}}), typeid(CEmissivePass), typeid(CEmissiveMorphPass),
       kPositions},
      {"shader 5", MakeU16Row("SetVertexShader", {{0, 5}}), typeid(CModulatePass), typeid(CModulateMorphPass), kAll},
      {"shader 7", MakeU16Row("SetVertexShader", {{0, 7}}), typeid(CModulatePass), typeid(CModulateMorphPass), kAll},
      {"smash", MakeSmashRow({{0, 2, 1}}), typeid(CEmissivePass), typeid(CEmissiveMorphPass), kPositions},
  };
  for (const Case& c : cases) {
    for (const CMesh8* model : {&still, &animated}) {
      const bool several = model == &animated;
      SCOPED_TRACE(std::string(c.name) + (several ? ", several poses" : ", one pose"));
      EffectWorld fresh;  // one per case
      // The smash row names definition 2 for its pieces, so an empty definition 2 is loaded along
      // with the key under test.
      fresh.Load({NullTable(1, 4, {c.row}), NullTable(2, 4, {})});
      auto fx = PlayMesh(fresh, 1, *model);
      CMesh8& mesh = *CEffect::MeshOf(*fx);
      mesh.drawPass = vornSDK::VTL::smart_ptr<CDrawPass>();  // whatever comes is the key's
      fresh.manager.Update();
      CDrawPass* pass = CEffect::MeshOf(*fx)->drawPass.get();
      ASSERT_NE(pass, nullptr);
      // typeid on the object gives its exact class, where a dynamic_cast would also accept a
      // derived one. The null check has to come first, since typeid of a dereferenced null pointer
      // throws.
      EXPECT_EQ(typeid(*pass), several ? c.severalPoses : c.onePose);
      if (several) {
        auto* morph = dynamic_cast<CMeshPartPass*>(pass);
        ASSERT_NE(morph, nullptr);
        EXPECT_EQ(morph->GetMode(), c.mode);
      }
    }
  }
}

TEST_F(MeshKeysTest, NewShadingRefillsTheModelOnTheNextDraw) {
  meshes_test::MeshParts parts = FourTriangles();
  parts.subsets = {meshes_test::Subset("body", {1.0f, 0.0f, 0.0f, 1.0f})};
  const CMesh8 model = meshes_test::BuildMesh(parts);
  world.Load({NullTable(1, 4, {MakeU16Row("SetVertexShader", {{1, 3}})})});
  auto fx = PlayMesh(1, model);
  CMesh8& mesh = *CEffect::MeshOf(*fx);
  world.manager.Update();  // frame 0: the pass the model was built with
  // Preparing once with the original pass fills the vertices with their own white. The red found
  // later must then come from a second fill, not from a first one that was merely late.
  mesh.drawPass->Prepare(0, mesh);
  EXPECT_EQ(meshes_test::ReadVertices(mesh)[0].diffuse, 0xFFFFFFFFu);
  world.manager.Update();  // frame 1: vertex colours give way to the emissive red
  mesh.drawPass->Prepare(0, mesh);
  // The subset's colour (1, 0, 0, 1) packs to alpha FF, red FF, green 00 and blue 00.
  for (const MeshVertex& v : meshes_test::ReadVertices(mesh)) EXPECT_EQ(v.diffuse, 0xFFFF0000u);
}

TEST_F(MeshKeysTest, StepAnimationLoopsOrStopsAtTheLastFrame) {
  // Five frames 0..4: a looping motion shows 0..3 and wraps, a stopping one
  // stays on 4.
  const CMesh8 model = meshes_test::BuildMesh(AnimatedTriangles());
  // Flag 0 stops at the last frame and a nonzero flag loops, with 7 acting just like 1. The frame
  // is read after the update, so the first value is 1; a looping motion goes from 3 to 0 because
  // frame 4 closes the circle.
  const struct {
    uint8_t loop;
    std::vector<uint32_t> frames;  // the model's frame after each update
  } cases[] = {{0, {1, 2, 3, 4, 4, 4}}, {1, {1, 2, 3, 0, 1, 2}}, {7, {1, 2, 3, 0, 1, 2}}};
  for (const auto& c : cases) {
    EffectWorld fresh;  // one per case
    fresh.Load({NullTable(1, 10, {MakeByteRow("StepAnimation", {{0, c.loop}})})});
    auto fx = PlayMesh(fresh, 1, model);
    std::vector<uint32_t> frames;
    for (size_t i = 0; i < c.frames.size(); ++i) {
      fresh.manager.Update();
      frames.push_back(CEffect::MeshOf(*fx)->frame);
    }
    EXPECT_EQ(frames, c.frames) << "loop flag " << int(c.loop);
    EXPECT_EQ(model.frame, 0u) << "the definition's model keeps its frame";
  }
}

TEST_F(MeshKeysTest, TexturePagesStepOnQuarterLayouts) {
  const CMesh8 model = meshes_test::BuildMesh(FourTriangles());
  world.Load({NullTable(1, 8, {MakeTexturePageRow(3)})});
  auto fx = PlayMesh(1, model);
  *CEffect::CellValueOf(*fx) = 4;
  *CEffect::CellCountOf(*fx) = 4;
  *CEffect::CellOf(*fx) = 2;
  // The page field is read after the update and already names the page to show next. With a 2 by 2
  // layout, page 2 sits at (0, 0.5), page 3 at (0.5, 0.5) and page 0 at (0, 0). Starting from page
  // 2 with a period of 3, page 2 shows for three updates while the field says 3, then page 3 shows
  // while the field has wrapped to 0.
  struct Step {
    float du, dv;
    uint16_t page;
  } expected[] = {{0, 0.5f, 3}, {0, 0.5f, 3}, {0, 0.5f, 3}, {0.5f, 0.5f, 0}, {0.5f, 0.5f, 0}, {0.5f, 0.5f, 0},
                  {0, 0, 1}};
  for (const Step& step : expected) {
    world.manager.Update();
    // Offsets count from the starting coordinates and do not add up: page 3 gives u = 0.3 + 0.5 =
    // 0.8 on each of its three updates.
    EXPECT_FLOAT_EQ(Vertices(*fx)[1].u, 0.3f + step.du);
    EXPECT_FLOAT_EQ(Vertices(*fx)[1].v, 0.4f + step.dv);
    EXPECT_EQ(*CEffect::CellOf(*fx), step.page);
  }
}

TEST_F(MeshKeysTest, TextureScrollAccumulatesAndStaysBounded) {
  const CMesh8 model = meshes_test::BuildMesh(FourTriangles());
  world.Load({NullTable(1, 8, {MakeTextureScrollRow({{0, {0.1f, 0}}, {4, {0.5f, 0}}})})});
  auto fx = PlayMesh(1, model);
  float u = 0.3f;
  // The scroll speed is read from the curve, 0.1 at frame 0 up to 0.5 at frame 4, and added to the
  // coordinates. Past the last entry the speed is 0, so u stops at 0.3 + 1.5 = 1.8, which also
  // shows that values just above 1 are not wrapped.
  const float steps[] = {0.1f, 0.2f, 0.3f, 0.4f, 0.5f, 0, 0};
  for (float step : steps) {
    world.manager.Update();
    u += step;
    EXPECT_NEAR(Vertices(*fx)[1].u, u, 1e-5f);
  }
  auto bounded = PlayMesh(1, model);
  // Scrolling adds to the coordinates in the mesh itself, so a large value written there is picked
  // up by the next update.
  reinterpret_cast<MeshVertex*>(CEffect::MeshOf(*bounded)->GetVertices(0))[0].u = 10000.5f;
  world.manager.Update();
  // 10000.5 + 0.1 loses its whole part and leaves 0.6. Floats near 10000 lie about 0.001 apart,
  // hence the wider tolerance.
  EXPECT_NEAR(Vertices(*bounded)[0].u, 0.6f, 1e-3f);
}

TEST_F(MeshKeysTest, TexturePeriodOfZeroFailsTheLoad) {
  // A period of zero is refused while loading, before an effect could step its pages by it.
  EXPECT_THROW(world.Load({NullTable(1, 4, {MakeTexturePageRow(0)})}), std::exception);
}

TEST_F(MeshKeysTest, SmashedModelFliesApartAndLands) {
  const CMesh8 model = meshes_test::BuildMesh(FourTriangles());
  std::vector<std::pair<uint16_t, uint8_t>> flying;
  for (uint16_t f = 0; f < 10; ++f) flying.push_back({f, 1});
  // A smash entry gives the frame, the definition the pieces play and how many pieces to break
  // off. A count of 0 takes what is left, here one triangle at frame 3, and the entry at frame 5
  // finds none. PolyMove has an entry for each of the frames 0 to 9, so a piece moves ten times
  // although its definition lasts 12 frames.
  world.Load({NullTable(1, 30, {MakeSmashRow({{1, 2, 3}, {3, 2, 0}, {5, 2, 0}})}),
              NullTable(2, 12,
                        {MakeVectorRow("AddWorldPolyMoveVector", {{0, {0, -1, 0}}}), MakeByteRow("PolyMove", flying),
                         MakeVector4Row("SetPolyDiffuse", {{0, {1.5f, 0.5f, -0.2f, 1.0f}}})})});
  auto fx = PlayMesh(1, model);
  auto other = PlayMesh(1, model);
  world.manager.Update();  // frame 0
  world.manager.Update();  // frame 1: three pieces
  EXPECT_EQ(CEffect::ChildrenOf(*fx)->size(), 3u);
  world.manager.Update();  // frame 2
  world.manager.Update();  // frame 3: the last one
  EXPECT_EQ(CEffect::ChildrenOf(*fx)->size(), 4u);
  EXPECT_FALSE(fx->IsPoolable());
  // Twenty updates in all: the last piece starts at frame 3 and needs 12 frames, so it is done,
  // while the model's own definition of 30 frames still runs.
  for (int i = 0; i < 16; ++i) world.manager.Update();
  // Every piece moved along its normal (0, 0, 1) plus the world push for ten
  // frames, then lay still; colours set on all corners.
  const MeshVertex* v = Vertices(*fx);
  // The world push of -1 is entered once and applied by ten moves, so corner 0 goes from y = 0 to
  // -10 and corner 2 from 1 to -9. The normal adds 1 in z per move, giving 10, and x stays as
  // built.
  for (int t = 0; t < 4; ++t) {
    EXPECT_NEAR(v[3 * t].x, 2.0f * t, 1e-4f) << t;
    EXPECT_NEAR(v[3 * t].y, -10.0f, 1e-4f) << t;
    EXPECT_NEAR(v[3 * t].z, 10.0f, 1e-4f) << t;
    EXPECT_NEAR(v[3 * t + 2].y, -9.0f, 1e-4f) << t;
    // Channels are clamped to 0..1 before packing: red 1.5 becomes FF, green 0.5 becomes 80 and
    // blue -0.2 becomes 00.
    EXPECT_EQ(v[3 * t + 1].diffuse, 0xFFFF8000u) << t;
  }
  // Pieces finished and left the manager; the model and the other effect's
  // mesh, which broke its own copy, are apart.
  EXPECT_EQ(world.manager.GetRunningEffects().size(), 2u);
  const CMesh8& definitionModel = model;
  EXPECT_EQ(reinterpret_cast<const MeshVertex*>(const_cast<CMesh8&>(definitionModel).GetVertices(0))[0].y, 0.0f);
  // Both effects were played from one model, so different pose buffers prove that breaking one
  // cannot move the vertices of the other.
  EXPECT_NE(CEffect::MeshOf(*other)->GetMeshData().poses.get(), CEffect::MeshOf(*fx)->GetMeshData().poses.get());
}

TEST_F(MeshKeysTest, PolygonKeysTurnPointMoveAndAimAPiece) {
  const CMesh8 model = meshes_test::BuildMesh(FourTriangles());
  // Both spellings of each keyword build the same key.
  const struct {
    const char* pointMove;
    const char* axisFromNormal;
    const char* rotation;
  } spellings[] = {{"PoryPointMove", "SetPolyRotationAxisFromNormal", "PolyRotation"},
                   {"PolyPointMove", "SetPoryRotationAxisFromNormal", "PoryRotation"}};
  for (const auto& names : spellings) {
    SCOPED_TRACE(names.pointMove);
    EffectWorld fresh;  // one per spelling
    // Two PointMove entries share frame 0 and the first one counts: corner 1 rises and corner 2
    // stays down. That tilts the triangle before the axis key of frame 1 reads its normal, and the
    // turns follow at frames 2 and 3.
    fresh.Load({NullTable(1, 10, {MakeSmashRow({{0, 2, 1}})}),
                NullTable(2, 4,
                          {MakeByteRow(names.pointMove, {{0, 1}, {0, 2}, {1, 5}}),
                           MakeByteRow(names.axisFromNormal, {{1, 1}}),
                           MakeByteRow(names.rotation, {{2, 1}, {3, 1}})})});
    auto fx = PlayMesh(fresh, 1, model);
    fresh.manager.Update();  // breaks triangle 0; its piece runs in this update
    // This pointer is read again after later updates, so it relies on the mesh keeping the same
    // vertex buffer once it has been broken.
    const MeshVertex* v = Vertices(*fx);
    EXPECT_NEAR(v[1].z, 1.0f, 1e-5f);  // corner 1 moved by the normal
    EXPECT_NEAR(v[0].z, 0.0f, 1e-5f);
    EXPECT_NEAR(v[2].z, 0.0f, 1e-5f);
    // Holding the pointer keeps the piece at hand for the check after its fourth and last frame.
    auto piece = CEffect::ChildrenOf(*fx)->front();
    *CEffect::RotationAngleOf(*piece) = 0.1f;
    fresh.manager.Update();  // axis from the tilted triangle's normal
    const D3DXVECTOR3 axis = *CEffect::RotationAxisOf(*piece);
    // The snapshot is taken after the axis is set and before the first turn; later positions are
    // measured against it.
    const D3DXVECTOR3 before[3] = {{v[0].x, v[0].y, v[0].z}, {v[1].x, v[1].y, v[1].z}, {v[2].x, v[2].y, v[2].z}};
    fresh.manager.Update();
    fresh.manager.Update();  // two turns of 0.1 about the centre
    // Both values are sums of three corners, not averages. A turn about the centre leaves the sum
    // unchanged, so the sums can be compared directly.
    D3DXVECTOR3 centre(0, 0, 0), centreBefore(0, 0, 0);
    for (int c = 0; c < 3; ++c) {
      centre += D3DXVECTOR3(v[c].x, v[c].y, v[c].z);
      centreBefore += before[c];
    }
    EXPECT_NEAR(centre.x, centreBefore.x, 1e-4f);
    EXPECT_NEAR(centre.y, centreBefore.y, 1e-4f);
    EXPECT_NEAR(centre.z, centreBefore.z, 1e-4f);
    const D3DXVECTOR3 p0(v[0].x, v[0].y, v[0].z);
    const D3DXVECTOR3 c = centreBefore * (1.0f / 3.0f);
    // Corner 0 as seen from the centre, before and after. The axis is the triangle's normal and so
    // stands at right angles to these arms, which makes the angle between them the full turn of 2
    // times 0.1.
    const D3DXVECTOR3 a = before[0] - c, b = p0 - c;
    const float cosine = D3DXVec3Dot(&a, &b) / (D3DXVec3Length(&a) * D3DXVec3Length(&b));
    // Rounding can push the cosine slightly above 1, where acos would return NaN, so it is capped
    // first.
    EXPECT_NEAR(std::acos(std::min(1.0f, cosine)), 0.2f, 1e-3f);
    EXPECT_NEAR(D3DXVec3Length(&axis), 1.0f, 1e-5f);
    EXPECT_TRUE(piece->IsFinished());
  }
}

}  // namespace

namespace {

TEST_F(MeshKeysTest, GroundSmashBreaksBelowTheHeightWithWorldMovesAndAliases) {
  const CMesh8 model = meshes_test::BuildMesh(FourTriangles());
  // Of the two smash entries at frame 0 the later one rules: definition 2, two pieces, height 1.
  // Under the first entry's height of 0 nothing would break at y = 0.5. The model has no motions,
  // so StepAnimation runs with nothing to step.
  world.Load({NullTable(1, 10,
                        {MakeVectorRow("MoveVector", {{0, {0, -1, 0}}}), MakeMoveRow(),
                         MakeGroundCollisionSmashRow({{0, 9, 9, 0.0f}, {0, 2, 2, 1.0f}}), MakeByteRow("StepAnimation", {{0, 1}})}),
              NullTable(2, 3,
                        {MakeByteRow("PolyWorldMove", {{0, 1}}), MakeByteRow("PoryMove", {{1, 1}}),
                         MakeVector4Row("SetPoryDiffuse", {{0, {0, 0, 0, 0}}})})});
  // The matrix from the lambda is a temporary that lives until the end of this statement, long
  // enough for the constructor and AddEffect to read it.
  auto fx = world.manager.AddEffect(CEffect::EffectPtr(new MeshEffect(1, world.root.get(), [] {
    D3DXMATRIX m;
    D3DXMatrixTranslation(&m, 0, 2.5f, 0);
    return m;
  }(), model)));
  std::vector<size_t> pieces;
  for (int f = 0; f < 4; ++f) {
    world.manager.Update();
    pieces.push_back(CEffect::ChildrenOf(*fx)->size());
  }
  // y: 1.5, 0.5 (below 1: two pieces), -0.5 (two more), then none are left.
  EXPECT_EQ(pieces, (std::vector<size_t>{0, 2, 4, 4}));
  EXPECT_FALSE(fx->IsPoolable());
  EXPECT_EQ(Vertices(*fx)[0].diffuse, 0u);
}

TEST_F(MeshKeysTest, TruncatedKeyRowFailsTheLoad) {
  MtaRow row = MakeVectorRow("Scale", {{0, {1, 1, 1}}, {1, {2, 2, 2}}});
  EffectTable table = NullTable(1, 4, {row});
  // The image is written whole and shortened afterwards, so the missing bytes are its one defect.
  MtaImage image = WriteEffectMta({table});
  // Cut the file inside the last key of the row.
  image.bytes.resize(image.bytes.size() - 6);
  vornSDK::Common::CMemoryStream stream = vorn_test::MemoryStreamOf(image.bytes);
  EXPECT_THROW(world.manager.Load(stream), std::exception);
}

}  // namespace
