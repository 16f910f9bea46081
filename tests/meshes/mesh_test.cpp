/*
 * Exercises CMesh8 from sharing to drawing. Copies share mesh data and vertex buffer until one of
 * them detaches or uploads something of its own. Setters and SetFrame change a mesh's state,
 * drawPass->Prepare brings that state into the vertex buffer, and ReadVertices shows the outcome,
 * so a change is checked after a Prepare. Draw merely queues records in the render modes;
 * RenderAllModes turns them into device calls and empties the queues.
 */
#include <gtest/gtest.h>
#include <platform/d3d8_testing.h>

#include <string>
#include <vector>

#include "Common/vornException.h"
#include "dx/dx8_3d/vornRenderMode.h"
#include "mesh_fixture.h"

using namespace vornSDK;
using namespace vornSDK::DX8;

namespace meshes_test {
namespace {

constexpr D3DCOLOR Black = 0xFF000000;
constexpr D3DCOLOR White = 0xFFFFFFFF;

using MeshSharingTest = MeshTest;
using MeshFramesTest = MeshTest;
using MeshDrawTest = MeshTest;

// Gives access to the dirty marks and the frame check. The mesh must have a vertex buffer, as the
// pointer is dereferenced; a buffer of another type throws std::bad_cast.
CMeshVertexBuffer& Buffer(const CMesh8& mesh) { return dynamic_cast<CMeshVertexBuffer&>(*mesh.vertexBuffer); }

// Two keys, P0 at frame 0 and P1 at lastKey, with the frames between them blended. With lastKey 4,
// vertex 0 moves 2.5 along x per frame, from 0 to 10.
MeshParts AnimatedParts(uint16_t lastKey) {
  MeshParts parts = TwoSubsetParts({Black, White});
  parts.motions = {{{0, "P0"}, {lastKey, "P1"}}};
  return parts;
}

TEST_F(MeshSharingTest, CopiesShareUntilOneIsDestroyed) {
  // Created on the heap so that it can be destroyed while the copy lives on.
  auto* first = new CMesh8(BuildMesh(TwoSubsetParts({Black})));
  CMesh8 copy(*first);
  EXPECT_EQ(copy.meshData, first->meshData);
  EXPECT_EQ(copy.meshData->shareCount, 2u);
  EXPECT_EQ(copy.vertexBuffer.use_count(), 2);
  EXPECT_EQ(copy.drawPass.get(), first->drawPass.get());
  // The destructor gives back one share of the data and one of the buffer; both counts fall from 2
  // to 1 and the copy can still read its vertices.
  delete first;
  EXPECT_EQ(copy.meshData->shareCount, 1u);
  EXPECT_EQ(copy.vertexBuffer.use_count(), 1);
  EXPECT_EQ(ReadVertices(copy)[0].diffuse, Black);

  // The copy is the sole holder here, so an assignment that released its old share before taking
  // the new one would free the data it is about to keep.
  copy = copy;  // NOLINT: self-assignment on purpose
  EXPECT_EQ(copy.meshData->shareCount, 1u);

  CMesh8 other = BuildMesh(TwoSubsetParts({White}));
  // Kept for comparing addresses only; the assignment gives up the share behind it, so it must not
  // be dereferenced afterwards.
  CMeshData* before = other.meshData;
  other = copy;
  EXPECT_EQ(other.meshData, copy.meshData);
  EXPECT_NE(other.meshData, before);
  EXPECT_EQ(copy.meshData->shareCount, 2u);
}

TEST_F(MeshSharingTest, DetachTakesOwnCopiesOnlyOfWhatIsShared) {
  CMesh8 mesh = BuildMesh(TwoSubsetParts({Black}));
  IMeshVertexBuffer* ownBuffer = mesh.vertexBuffer.get();
  CMeshData* ownData = mesh.meshData;
  // With no other holder there is nothing to split, so both pointers stay as they are even though
  // both flags are given.
  mesh.Detach(CMesh8::DetachVertexBuffer | CMesh8::DetachData);
  EXPECT_EQ(mesh.vertexBuffer.get(), ownBuffer);
  EXPECT_EQ(mesh.meshData, ownData);

  CMesh8 copy(mesh);
  // The flag limits the split to the vertex buffer; the mesh data stays shared until
  // DetachMeshData below.
  copy.Detach(CMesh8::DetachVertexBuffer);
  EXPECT_NE(copy.vertexBuffer.get(), ownBuffer);
  EXPECT_NE(copy.vertexBuffer->GetVertexBuffer(), mesh.vertexBuffer->GetVertexBuffer());
  EXPECT_EQ(ReadVertices(copy)[5].x, 5.0f) << "the clone holds a copy of the vertices";
  EXPECT_EQ(copy.meshData, mesh.meshData);

  // Poses and index buffer are cloned, as they can be edited per mesh, while the subset index
  // lists stay shared. The data's share count drops from 2 to 1 and the new data starts at 1.
  copy.DetachMeshData();
  EXPECT_NE(copy.meshData, mesh.meshData);
  EXPECT_EQ(mesh.meshData->shareCount, 1u);
  EXPECT_EQ(copy.meshData->shareCount, 1u);
  EXPECT_NE(copy.GetMeshData().poses.get(), mesh.GetMeshData().poses.get());
  EXPECT_NE(copy.GetMeshData().indexBuffer.get(), mesh.GetMeshData().indexBuffer.get());
  EXPECT_EQ(copy.GetMeshData().subsetIndices.get(), mesh.GetMeshData().subsetIndices.get());
  EXPECT_EQ(copy.GetMeshData().faceCount, 2u);

  // Editing the copy's vertices leaves the original's alone.
  reinterpret_cast<MeshVertex*>(copy.GetVertices(0))[0].x = 99.0f;
  EXPECT_EQ(reinterpret_cast<MeshVertex*>(mesh.GetMeshData().poses->GetPose(0))[0].x, 0.0f);
  // Brings the edited vertex into the copy's vertex buffer before it is read back. The original
  // has its own poses and buffer by now, so it keeps 0.
  copy.drawPass->Prepare(0, copy);
  EXPECT_EQ(ReadVertices(copy)[0].x, 99.0f);
  EXPECT_EQ(ReadVertices(mesh)[0].x, 0.0f);
}

TEST_F(MeshSharingTest, EmissiveSettersChangeAndMarkTheirSubsets) {
  CMesh8 mesh = BuildMesh(TwoSubsetParts({Black}));
  EXPECT_FALSE(Buffer(mesh).IsDirty(0));
  EXPECT_FALSE(Buffer(mesh).IsDirty(1));
  // The last argument picks the subset. Only that one changes and is marked, which lets Prepare
  // renew the colours of subset 1 without subset 0.
  mesh.SetEmissive(0.1f, 0.2f, 0.3f, 0.4f, 1);
  EXPECT_FALSE(Buffer(mesh).IsDirty(0));
  EXPECT_TRUE(Buffer(mesh).IsDirty(1));
  EXPECT_EQ(mesh.subsets[0].material.Emissive.r, 1.0f);
  EXPECT_EQ(mesh.subsets[1].material.Emissive.r, 0.1f);

  // Colour and alpha are set by separate calls that leave each other's part alone: after both, red
  // is still 0.5 and alpha is 0.8.
  mesh.SetEmissiveColor(0.5f, 0.6f, 0.7f, AllSubsets);
  mesh.SetEmissiveAlpha(0.8f, AllSubsets);
  for (const CMeshSubset& subset : mesh.subsets) {
    EXPECT_EQ(subset.material.Emissive.r, 0.5f);
    EXPECT_EQ(subset.material.Emissive.b, 0.7f);
    EXPECT_EQ(subset.material.Emissive.a, 0.8f);
  }
  EXPECT_TRUE(Buffer(mesh).IsDirty(0));

  // Two subsets have the indices 0 and 1, so 2 is the first one out of range. AllSubsets is
  // accepted as a special value, as the calls above show.
  EXPECT_THROW(mesh.SetEmissive(1, 1, 1, 1, 2), Common::CIndexOutOfBoundsException);
  EXPECT_THROW(mesh.SetRenderMode(2000, 2), Common::CIndexOutOfBoundsException);
}

TEST_F(MeshSharingTest, TwoCopiesAtDifferentFramesEachDrawTheirOwn) {
  CMesh8 first = BuildMesh(AnimatedParts(4));
  CMesh8 second(first);
  first.SetFrame(2);   // t 0.5
  second.SetFrame(4);  // pose 1
  first.drawPass->Prepare(0, first);
  EXPECT_NE(first.vertexBuffer.get(), second.vertexBuffer.get()) << "the first to upload takes its own buffer";
  // The second mesh is left alone with the old buffer and uploads pose 1 there. The first has a
  // buffer of its own, so its 5, halfway between 0 and 10, is not overwritten.
  second.drawPass->Prepare(0, second);
  EXPECT_EQ(ReadVertices(first)[0].x, 5.0f);
  EXPECT_EQ(ReadVertices(second)[0].x, 10.0f);
}

TEST_F(MeshSharingTest, ACopyLeftWithTheOldBufferStillUploadsItsOwnChanges) {
  // Both copies move to the same frame: the second one must not take the
  // first one's upload for its own.
  CMesh8 first = BuildMesh(AnimatedParts(4));
  CMesh8 second(first);
  first.SetFrame(4);
  second.SetFrame(4);
  first.drawPass->Prepare(0, first);
  second.drawPass->Prepare(0, second);
  EXPECT_EQ(ReadVertices(first)[0].x, 10.0f);
  EXPECT_EQ(ReadVertices(second)[0].x, 10.0f);

  // A colour change of the second is not lost when the first draws first.
  CMesh8 plain = BuildMesh(TwoSubsetParts({Black}));
  // This pass takes the vertex colour from the subset's emissive colour. The default of four ones
  // turns the black vertices into 0xFFFFFFFF, and (1, 0, 0, 1) gives 0xFFFF0000.
  plain.SetDrawPass(VTL::smart_ptr<CDrawPass>(new CEmissivePass));
  // Prepared before the copy is made, so the white colours are already in the shared buffer and
  // the red one is the only change still to come.
  plain.drawPass->Prepare(0, plain);
  CMesh8 tinted(plain);
  tinted.SetEmissive(1.0f, 0.0f, 0.0f, 1.0f, 0);
  plain.drawPass->Prepare(0, plain);
  tinted.drawPass->Prepare(0, tinted);
  EXPECT_EQ(ReadVertices(plain)[0].diffuse, White);
  EXPECT_EQ(ReadVertices(tinted)[0].diffuse, 0xFFFF0000u);
}

// The answer tells whether the motion goes on. It is false on arriving at the last frame and also
// when a loop wraps: from 3 with loop the mesh goes straight to 0, so frame 4 is not stopped at.
TEST_F(MeshFramesTest, StepsThroughAMotionOfFiveFrameKeys) {
  const struct {
    const char* what;
    uint32_t from;
    bool loop;
    bool answer;
    uint32_t to;
  } steps[] = {
      {"to the last without loop", 3, false, false, 4},
      {"inside the motion", 2, false, true, 3},
      {"looping back", 3, true, false, 0},
      {"at the last without loop", 4, false, false, 4},
      {"from the start", 0, true, true, 1},
  };
  CMesh8 mesh = BuildMesh(AnimatedParts(4));
  for (const auto& s : steps) {
    // Puts the mesh at the row's start, so no row depends on where the one before it ended.
    mesh.SetFrame(s.from);
    ASSERT_EQ(mesh.frame, s.from) << s.what;
    EXPECT_EQ(mesh.NextFrame(s.loop), s.answer) << s.what;
    EXPECT_EQ(mesh.frame, s.to) << s.what;
  }
  // A frame past the end is cut to the last key, 9 to 4, and does not throw.
  mesh.SetFrame(9);
  EXPECT_EQ(mesh.frame, 4u);
  EXPECT_TRUE(mesh.IsLastFrame());
  mesh.SetFrame(3);
  EXPECT_FALSE(mesh.IsLastFrame());
  // Choosing a motion starts it from frame 0, even when it is the one already set.
  mesh.SetMotion(0);
  EXPECT_EQ(mesh.frame, 0u);
}

// Setters are ignored and NextFrame answers false even with loop, so a playing loop ends at once.
// IsLastFrame is the exception: it needs an animation and throws without one.
TEST_F(MeshFramesTest, WithoutAnimationFramesDoNothing) {
  CMesh8 mesh = BuildMesh(TwoSubsetParts({Black}));
  mesh.SetMotion(2);
  mesh.SetFrame(3);
  EXPECT_FALSE(mesh.NextFrame(true));
  EXPECT_EQ(mesh.motion, 0u);
  EXPECT_EQ(mesh.frame, 0u);
  EXPECT_THROW(mesh.IsLastFrame(), Common::CNullPointerException);
  EXPECT_FALSE(Buffer(mesh).CheckFrame(mesh));
}

TEST_F(MeshFramesTest, PlayingAMotionUploadsEachFrame) {
  CMesh8 mesh = BuildMesh(AnimatedParts(4));
  std::vector<float> shown;
  do {
    // Subset 1 uses vertices 3 to 5, yet vertex 0 is read below: a new frame is uploaded beyond
    // the subset being prepared.
    mesh.drawPass->Prepare(1, mesh);
    shown.push_back(ReadVertices(mesh)[0].x);
  } while (mesh.NextFrame(false));
  // NextFrame(false) already answers false on reaching frame 4, so the loop ends before that frame
  // is shown. This last Prepare uploads it and adds the 10.
  mesh.drawPass->Prepare(1, mesh);
  shown.push_back(ReadVertices(mesh)[0].x);
  EXPECT_EQ(shown, (std::vector<float>{0.0f, 2.5f, 5.0f, 7.5f, 10.0f}));
}

TEST_F(MeshDrawTest, QueuesEverySubsetWithFacesIntoItsRenderMode) {
  MeshParts parts = TwoSubsetParts({Black});
  // The faces belong to subsets 0 and 1 alone, which leaves the third subset without any.
  parts.subsets = {Subset("aALPHAORDER3"), Subset("bOPAQUE"), Subset("emptyADD")};
  CMesh8 mesh = BuildMesh(parts);
  auto* alpha = dynamic_cast<CRenderMode*>(FindRenderMode(2000));
  auto* opaque = dynamic_cast<CRenderMode*>(FindRenderMode(1200));
  auto* add = dynamic_cast<CRenderMode*>(FindRenderMode(4000));
  ASSERT_TRUE(alpha && opaque && add);
  D3DXMATRIX world;
  D3DXMatrixTranslation(&world, 0.0f, 0.0f, 10.0f);
  mesh.Draw(camera, world);
  ASSERT_EQ(alpha->GetRecords().size(), 1u);
  EXPECT_EQ(alpha->GetRecords()[0].subset, 0u);
  EXPECT_EQ(alpha->GetRecords()[0].drawOrder, 3u);
  // A record keeps the addresses of mesh and camera, so both must outlive the queue until it is
  // rendered or cleared.
  EXPECT_EQ(alpha->GetRecords()[0].mesh, &mesh);
  EXPECT_EQ(alpha->GetRecords()[0].camera, &camera);
  // The vertices lie at z 2 and the world matrix adds 10.
  EXPECT_FLOAT_EQ(alpha->GetRecords()[0].depth, 12.0f);
  ASSERT_EQ(opaque->GetRecords().size(), 1u);
  EXPECT_EQ(opaque->GetRecords()[0].subset, 1u);
  EXPECT_TRUE(add->GetRecords().empty()) << "a subset without faces is not queued";

  // Forgets the calls made while building the mesh, so the count covers the rendering: one draw
  // for each of the two queued subsets.
  platform::ClearD3DCalls();
  D3D().device->BeginScene();
  RenderAllModes();
  D3D().device->EndScene();
  EXPECT_EQ(platform::CountD3DCalls("IDirect3DDevice8::DrawIndexedPrimitive"), 2u);
  EXPECT_TRUE(alpha->GetRecords().empty());
}

TEST_F(MeshDrawTest, RenderModeSettersMoveSubsetsWithoutMarkingThem) {
  MeshParts parts = TwoSubsetParts({Black});
  parts.subsets = {Subset("aOPAQUE"), Subset("bADDORDER5")};
  CMesh8 mesh = BuildMesh(parts);
  mesh.SetRenderMode(2000, AllSubsets);
  // The value ends up as the draw order of the record and replaces the 5 read from the name.
  mesh.SetSubsetTag(7, 1);
  EXPECT_FALSE(Buffer(mesh).IsDirty(0));
  EXPECT_FALSE(Buffer(mesh).IsDirty(1));
  mesh.Draw(camera, identity);
  auto* alpha = dynamic_cast<CRenderMode*>(FindRenderMode(2000));
  ASSERT_EQ(alpha->GetRecords().size(), 2u);
  EXPECT_EQ(alpha->GetRecords()[1].drawOrder, 7u);
  // Nothing is rendered in this test, so the queue has to be emptied by hand or the check for
  // empty queues below would find these records.
  alpha->ClearRecords();

  // Goes back to the modes the names give, OPAQUE 1200 and ADD 4000, whatever was set in between.
  mesh.ResetRenderMode(AllSubsets);
  EXPECT_EQ(mesh.subsets[0].renderMode, 1200);
  EXPECT_EQ(mesh.subsets[1].renderMode, 4000);
  mesh.SetRenderMode(4321, AllSubsets);  // no such mode
  mesh.Draw(camera, identity);
  for (uint16_t id : GetRenderModeIds()) {
    // Modes of another class have no record list to look at and are passed over.
    if (auto* mode = dynamic_cast<CRenderMode*>(FindRenderMode(id))) {
      EXPECT_TRUE(mode->GetRecords().empty()) << id;
    }
  }
}

// A default mesh already has mesh data with one share, so copying it works and raises the count to
// 2. It has no vertex buffer: Draw queues nothing, but asking to detach the buffer throws.
TEST_F(MeshDrawTest, AnEmptyMeshDrawsNothing) {
  CMesh8 mesh;
  EXPECT_EQ(mesh.GetFVF(), 0u);
  EXPECT_EQ(mesh.meshData->shareCount, 1u);
  mesh.Draw(camera, identity);
  for (uint16_t id : GetRenderModeIds()) {
    if (auto* mode = dynamic_cast<CRenderMode*>(FindRenderMode(id))) {
      EXPECT_TRUE(mode->GetRecords().empty()) << id;
    }
  }
  CMesh8 copy(mesh);
  EXPECT_EQ(mesh.meshData->shareCount, 2u);
  EXPECT_THROW(mesh.Detach(CMesh8::DetachVertexBuffer), Common::CNullPointerException);
}

TEST_F(MeshDrawTest, WithoutAVertexBufferTheMeshBuildsAndDrawsNothing) {
  // The failure must be in place before BuildMesh, which creates the vertex buffer. The buffer
  // object still exists afterwards and holds a null Direct3D buffer.
  platform::InjectD3DFailure("IDirect3DDevice8::CreateVertexBuffer", D3DERR_OUTOFVIDEOMEMORY);
  CMesh8 mesh = BuildMesh(TwoSubsetParts({Black}));
  EXPECT_EQ(mesh.vertexBuffer->GetVertexBuffer(), nullptr);
  platform::ClearD3DCalls();
  D3D().device->BeginScene();
  // Calls the pass directly, without the queue, so the pass itself has to notice the null buffer
  // and leave no stream source set.
  mesh.drawPass->Draw(0, mesh, camera, identity);
  D3D().device->EndScene();
  EXPECT_EQ(platform::CountD3DCalls("IDirect3DDevice8::DrawIndexedPrimitive"), 0u);
  EXPECT_TRUE(platform::D3DCurrentState(D3D().device.get()).streamSource == "null");
}

TEST_F(MeshDrawTest, SubsetIndexListsHoldRunsCountsAndIndexCopies) {
  MeshParts parts = TwoSubsetParts({Black});
  parts.indices = {0, 1, 2, 3, 4, 5, 2, 1, 0, 5, 4, 3};
  // Faces 0, 1 and 3 belong to subset 1 and face 2 to subset 0. Subset 1 thus gets two runs, faces
  // 0 to 1 and face 3, and 3 x 3 = 9 indices in face order. Subset 2 has no faces and gets no
  // index array.
  parts.faceSubsets = {1, 1, 0, 1};
  parts.subsets.push_back(Subset("unused"));
  CMesh8 mesh = BuildMesh(parts);
  const CSubsetIndices& lists = *mesh.GetMeshData().subsetIndices;
  ASSERT_EQ(lists.GetSubsetCount(), 3u);
  EXPECT_EQ(lists.faceCounts, (std::vector<uint32_t>{1, 3, 0}));
  ASSERT_EQ(lists.runs[1].size(), 2u);
  EXPECT_EQ(lists.runs[1][0].firstFace, 0u);
  EXPECT_EQ(lists.runs[1][0].faceCount, 2u);
  EXPECT_EQ(lists.runs[1][1].firstFace, 3u);
  EXPECT_EQ(std::vector<uint16_t>(lists.indices[1].get(), lists.indices[1].get() + 9),
            (std::vector<uint16_t>{0, 1, 2, 3, 4, 5, 5, 4, 3}));
  EXPECT_EQ(std::vector<uint16_t>(lists.indices[0].get(), lists.indices[0].get() + 3),
            (std::vector<uint16_t>{2, 1, 0}));
  EXPECT_FALSE(lists.indices[2]);
  // Each vertex a subset's faces name, once and ascending.
  EXPECT_EQ(lists.vertices[1], (std::vector<uint16_t>{0, 1, 2, 3, 4, 5}));
  EXPECT_EQ(lists.vertices[0], (std::vector<uint16_t>{0, 1, 2}));
  EXPECT_TRUE(lists.vertices[2].empty());

  // Subsets 0 to 2 exist, so 3 is the first invalid number; building the mesh fails instead of
  // dropping the face.
  parts.faceSubsets = {0, 3, 0, 0};
  EXPECT_THROW(BuildMesh(parts), Common::CIndexOutOfBoundsException) << "a face of a subset that does not exist";
}

}  // namespace
}  // namespace meshes_test
