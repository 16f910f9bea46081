// The geometry operations on small meshes: in-place edits and their sharing,
// scaling, moving, transforming and mirroring, own copies, frozen frames,
// unwelded faces, merging, grid parts and meshes from D3DX meshes. Faces
// inside one subset may come in any order after an optimisation, so parts
// are compared as sets of triangles.
#include <gtest/gtest.h>
#include <platform/d3d8_testing.h>

#include <platform/paths.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "Common/vornException.h"
#include "dx/dx8_3d/vornD3D8.h"
#include "dx/dx8_3d/vornDrawPass.h"
#include "dx/dx8_3d/vornMeshGeometry.h"
#include "formats/ptx_writer.h"
#include "mesh_fixture.h"

using namespace vornSDK;
using namespace vornSDK::DX8;
using meshes_test::BuildMesh;
using meshes_test::MeshParts;
using meshes_test::ReadVertices;
using meshes_test::Subset;
using meshes_test::Vertex;

namespace {

constexpr D3DCOLOR White = 0xFFFFFFFF;

// Reads the vertices from the mesh's pose buffer, not from the Direct3D vertex buffer that
// ReadVertices is used for. Tests compare both, because an edit may reach one and miss the other.
// The result is a copy, so values taken before an edit stay as they were.
std::vector<MeshVertex> Pose(const CMesh8& mesh, uint32_t pose = 0) {
  const CMeshPoseBuffer& poses = *mesh.GetMeshData().poses;
  std::vector<MeshVertex> vertices(poses.GetVertexCount());
  std::memcpy(vertices.data(), poses.GetPose(pose), vertices.size() * sizeof(MeshVertex));
  return vertices;
}

// Reads the indices back from the Direct3D index buffer, three for each face, so face f owns
// entries 3f to 3f + 2. The per-subset lists in subsetIndices are separate data and need their own
// check.
std::vector<uint16_t> Indices(const CMesh8& mesh) {
  IDirect3DIndexBuffer8* buffer = mesh.GetMeshData().indexBuffer.get();
  std::vector<uint16_t> indices(mesh.GetFaceCount() * 3u);
  BYTE* locked = nullptr;
  // An offset and size of 0 lock the whole buffer.
  EXPECT_EQ(buffer->Lock(0, 0, &locked, D3DLOCK_READONLY), D3D_OK);
  std::memcpy(indices.data(), locked, indices.size() * sizeof(uint16_t));
  buffer->Unlock();
  return indices;
}

// Entry f is the subset number of face f, in the same face order as Indices.
std::vector<uint32_t> FaceSubsets(const CMesh8& mesh) {
  const uint32_t* table = mesh.GetMeshData().subsetIndices->faceSubsets.get();
  return std::vector<uint32_t>(table, table + mesh.GetFaceCount());
}

// A triangle as its three corner positions, rotated so that the smallest
// corner comes first (the winding is kept).
using Corner = std::array<float, 3>;
using Triangle = std::array<Corner, 3>;

Triangle MakeTriangle(Corner a, Corner b, Corner c) {
  // Corners compare by x, then y, then z, and at most two turns bring the smallest to the front.
  // Faces (0 1 2) and (1 2 0) thus become equal, while the reversed (0 2 1) stays different, so a
  // lost winding still shows up.
  Triangle t{a, b, c};
  while (t[0] > t[1] || t[0] > t[2]) std::rotate(t.begin(), t.begin() + 1, t.end());
  return t;
}

// Per subset name, the triangles it draws.
std::multiset<std::pair<std::string, Triangle>> Triangles(const CMesh8& mesh) {
  // A multiset keeps duplicates, so a face that was copied twice fails the comparison and the size
  // equals the face count.
  std::multiset<std::pair<std::string, Triangle>> triangles;
  // Grid cells that received no face have no geometry. They count as zero triangles here, so rows
  // of cells can be summed without a special case.
  if (!mesh.HasGeometry()) return triangles;
  const std::vector<MeshVertex> vertices = Pose(mesh);
  const std::vector<uint16_t> indices = Indices(mesh);
  const std::vector<uint32_t> subsets = FaceSubsets(mesh);
  for (size_t f = 0; f < subsets.size(); ++f) {
    auto corner = [&](size_t k) {
      // The checked access makes an index beyond the vertices throw instead of reading foreign
      // memory.
      const MeshVertex& v = vertices.at(indices[f * 3 + k]);
      return Corner{v.x, v.y, v.z};
    };
    // Keyed by the subset's name and not its number, because cutting a mesh into parts may
    // renumber the subsets.
    triangles.insert({mesh.subsets.at(subsets[f]).name, MakeTriangle(corner(0), corner(1), corner(2))});
  }
  return triangles;
}

// A unit quad at (x, z) in the y = 0 plane: vertices 0-3, faces (0 1 2) (0 2 3).
MeshParts Quad(float x, float z, const std::string& subset = "quad", D3DCOLORVALUE emissive = {1, 1, 1, 1}) {
  MeshParts parts;
  // The texture coordinates equal each corner's offset from (x, z), so the four vertices differ in
  // u and v as well as in position.
  parts.poses = {{Vertex(x, 0, z, White, 0, 0), Vertex(x, 0, z + 1, White, 0, 1), Vertex(x + 1, 0, z + 1, White, 1, 1),
                  Vertex(x + 1, 0, z, White, 1, 0)}};
  parts.indices = {0, 1, 2, 0, 2, 3};
  parts.faceSubsets = {0, 0};
  parts.subsets = {Subset(subset, emissive)};
  return parts;
}

class GeometryTest : public meshes_test::MeshTest {};

// A copied mesh shares its data with the source until one of them is edited. Both ways of editing,
// through the vertex pointer and through locked indices, must leave the source as it was.
TEST_F(GeometryTest, EditedVerticesAndIndicesStayWithTheEditedCopy) {
  CMesh8 source = BuildMesh(meshes_test::TwoSubsetParts({White}));
  CMesh8 copy(source);
  ASSERT_EQ(source.GetMeshData().shareCount, 2u);

  // Asking for writable vertices is what ends the sharing: the count of 2 checked above falls to 1
  // on either side, and the write lands in the copy's own data.
  reinterpret_cast<MeshVertex*>(copy.GetVertices(0))[0].x = 42;
  EXPECT_EQ(Pose(copy)[0].x, 42.0f);
  EXPECT_EQ(Pose(source)[0].x, 0.0f);
  EXPECT_EQ(source.GetMeshData().shareCount, 1u);
  EXPECT_EQ(copy.GetMeshData().shareCount, 1u);

  // Both faces moved to subset 0 by rewriting the indices: (3 4 5) becomes (5 4 3).
  WORD* indices = copy.LockIndices();
  // Only the second face changes. Its first and last index trade places, which reverses its
  // winding, and it stays in subset 1.
  std::swap(indices[3], indices[5]);
  copy.UnlockIndices(true);
  EXPECT_EQ(Indices(copy), (std::vector<uint16_t>{0, 1, 2, 5, 4, 3}));
  EXPECT_EQ(Indices(source), (std::vector<uint16_t>{0, 1, 2, 3, 4, 5}));
  // The per-subset index lists are derived from the index buffer, so they have to follow the edit
  // too. Subset 1 owns one face, hence three indices.
  const uint16_t* rebuilt = copy.GetMeshData().subsetIndices->indices[1].get();
  EXPECT_EQ(std::vector<uint16_t>(rebuilt, rebuilt + 3), (std::vector<uint16_t>{5, 4, 3}));
}

// Runs each edit on a fresh mesh. Edits that amount to nothing must leave the vertex buffer
// unlocked and the bounding sphere alone; the others must update poses, vertex buffer and sphere
// together.
TEST_F(GeometryTest, ScaleMoveAndTransform) {
  D3DXMATRIX identity;
  D3DXMatrixIdentity(&identity);
  struct Case {
    const char* what;
    // A plain function pointer is enough because the lambdas capture nothing. The identity matrix
    // is therefore handed in as an argument.
    void (*apply)(CMesh8&, const D3DXMATRIX&);
    bool changes;
    float x0;  // new x of vertex 0 (x 0) and vertex 5 (x 5)
    float x5;
  };
  // In the second case 1 + 1e-7f rounds to the next float above 1, about 1.00000012, so a test for
  // exactly one would wrongly count it as a change. The half turn maps x 5 to -5 only nearly,
  // since D3DX_PI is itself rounded, which is why positions are compared with a tolerance.
  const Case cases[] = {
      {"scale by one", [](CMesh8& m, const D3DXMATRIX&) { m.ScaleVertices(D3DXVECTOR3(1, 1, 1)); }, false, 0, 5},
      {"scale within epsilon", [](CMesh8& m, const D3DXMATRIX&) { m.ScaleVertices(D3DXVECTOR3(1 + 1e-7f, 1, 1)); },
       false, 0, 5},
      {"scale x by two", [](CMesh8& m, const D3DXMATRIX&) { m.ScaleVertices(D3DXVECTOR3(2, 1, 1)); }, true, 0, 10},
      {"move by zero", [](CMesh8& m, const D3DXMATRIX&) { m.TranslateVertices(D3DXVECTOR3(0, 0, 0)); }, false, 0, 5},
      {"move x by three", [](CMesh8& m, const D3DXMATRIX&) { m.TranslateVertices(D3DXVECTOR3(3, 0, 0)); }, true, 3,
       8},
      {"identity", [](CMesh8& m, const D3DXMATRIX& i) { m.TransformVertices(i); }, false, 0, 5},
      {"half turn about y", [](CMesh8& m, const D3DXMATRIX&) {
         D3DXMATRIX t;
         D3DXMatrixRotationY(&t, D3DX_PI);
         m.TransformVertices(t);
       }, true, 0, -5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CMesh8 mesh = BuildMesh(meshes_test::TwoSubsetParts({White}));
    // Radius and centre are taken before the edit, to tell below whether the sphere was touched.
    const float radius = mesh.GetMeshData().sphereRadius;
    const D3DXVECTOR3 centre = mesh.GetMeshData().sphereCentre;
    // Building the mesh fills the vertex buffer as well, so the call log is emptied here to count
    // only the locks made by the edit.
    platform::ClearD3DCalls();
    c.apply(mesh, identity);
    // Reading the pose buffer adds no vertex buffer lock, so the count of 0 expected below still
    // speaks for the edit alone.
    const std::vector<MeshVertex> pose = Pose(mesh);
    EXPECT_NEAR(pose[0].x, c.x0, 1e-5f);
    EXPECT_NEAR(pose[5].x, c.x5, 1e-5f);
    if (!c.changes) {
      EXPECT_EQ(platform::CountD3DCalls("IDirect3DVertexBuffer8::Lock"), 0u) << "nothing uploaded";
      EXPECT_EQ(mesh.GetMeshData().sphereRadius, radius);
      continue;
    }
    // Uploaded at once, and the bounding sphere follows the vertices.
    EXPECT_NEAR(ReadVertices(mesh)[5].x, c.x5, 1e-5f);
    D3DXVECTOR3 wantCentre;
    float wantRadius;
    // The expected sphere is computed afresh from the edited pose, whose six vertices are all the
    // fixture has. The const_cast is needed because the D3DX function takes a non-const pointer,
    // though it only reads the points.
    ASSERT_EQ(D3DXComputeBoundingSphere(const_cast<MeshVertex*>(pose.data()), 6, MeshVertexFormat,
                                        &wantCentre, &wantRadius),
              D3D_OK);
    EXPECT_NEAR(mesh.GetMeshData().sphereCentre.x, wantCentre.x, 1e-4f);
    EXPECT_NEAR(mesh.GetMeshData().sphereRadius, wantRadius, 1e-4f);
    // Either value may stay the same by itself: a move keeps the radius and shifts the centre,
    // while the half turn keeps the radius and flips the sign of the centre's x.
    EXPECT_TRUE(mesh.GetMeshData().sphereRadius != radius || mesh.GetMeshData().sphereCentre.x != centre.x);
  }
}

// Sharing can break in two places, the poses and the vertex buffer, so both are read for both
// meshes. Vertex 5 starts at x 5 and doubles to 10 in the copy only.
TEST_F(GeometryTest, EditsOfASharedMeshLeaveItsCopiesAlone) {
  CMesh8 source = BuildMesh(meshes_test::TwoSubsetParts({White}));
  CMesh8 copy(source);
  copy.ScaleVertices(D3DXVECTOR3(2, 2, 2));
  EXPECT_EQ(Pose(source)[5].x, 5.0f);
  EXPECT_EQ(ReadVertices(source)[5].x, 5.0f) << "the shared vertex buffer was not overwritten";
  EXPECT_EQ(Pose(copy)[5].x, 10.0f);
  EXPECT_EQ(ReadVertices(copy)[5].x, 10.0f);
}

// Negating one axis turns every triangle inside out. Swapping the second and third index of each
// face, (0 1 2) to (0 2 1), turns it back, so the same sides face outwards afterwards.
TEST_F(GeometryTest, MirrorNegatesTheAxisAndReversesTheWinding) {
  struct Case {
    uint32_t axis;
    // Vertex 0 of the fixture lies at (0, 1, 2), so each row negates at most one of these numbers.
    MeshVertex vertex0;
    std::vector<uint16_t> indices;
  };
  const Case cases[] = {
      {MirrorNone, {0, 1, 2, White, 0, 0}, {0, 1, 2, 3, 4, 5}},
      {MirrorX, {-0.0f, 1, 2, White, 0, 0}, {0, 2, 1, 3, 5, 4}},
      {MirrorY, {0, -1, 2, White, 0, 0}, {0, 2, 1, 3, 5, 4}},
      {MirrorZ, {0, 1, -2, White, 0, 0}, {0, 2, 1, 3, 5, 4}},
      {7, {0, 1, 2, White, 0, 0}, {0, 1, 2, 3, 4, 5}},  // no such axis: unchanged
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.axis);
    CMesh8 mesh = BuildMesh(meshes_test::TwoSubsetParts({White}));
    mesh.Mirror(c.axis);
    const MeshVertex v = Pose(mesh)[0];
    EXPECT_EQ(v.x, c.vertex0.x);
    EXPECT_EQ(v.y, c.vertex0.y);
    EXPECT_EQ(v.z, c.vertex0.z);
    EXPECT_EQ(Indices(mesh), c.indices);
    // The vertex buffer must carry the mirrored positions too, not just the pose buffer.
    EXPECT_EQ(ReadVertices(mesh)[0].z, c.vertex0.z);
  }
  // Vertex 0 cannot prove the mirroring in x, because -0.0f compares equal to 0.0f. Vertex 5 has x
  // 5 and shows the change of sign.
  const MeshVertex fifth = Pose([] {
    CMesh8 m = BuildMesh(meshes_test::TwoSubsetParts({White}));
    m.Mirror(MirrorX);
    return m;
  }())[5];
  EXPECT_EQ(fifth.x, -5.0f);
}

// A detached mesh starts with data and buffers of its own, unlike a copy, which shares them until
// an edit.
TEST_F(GeometryTest, DetachGeometryGivesAnOwnCopy) {
  CMesh8 source = BuildMesh(meshes_test::TwoSubsetParts({White}));
  CMesh8 other(source);
  CMesh8 own = source.DetachGeometry(MirrorNone);
  // The count stays at 2 because the detached mesh never joins the sharing.
  EXPECT_EQ(source.GetMeshData().shareCount, 2u) << "source and its copy";
  EXPECT_EQ(own.GetMeshData().shareCount, 1u);
  EXPECT_NE(&own.GetMeshData(), &source.GetMeshData());
  // The Direct3D buffers have to be separate as well, or an upload by one mesh would show up in
  // the other.
  EXPECT_NE(own.vertexBuffer.get(), source.vertexBuffer.get());
  EXPECT_NE(own.GetMeshData().indexBuffer.get(), source.GetMeshData().indexBuffer.get());
  // Vertex 0 has y 1, so it moves to y 6 in the detached mesh and stays at 1 in the source.
  own.TranslateVertices(D3DXVECTOR3(0, 5, 0));
  EXPECT_EQ(Pose(source)[0].y, 1.0f);
  EXPECT_EQ(ReadVertices(source)[0].y, 1.0f);
  EXPECT_EQ(Pose(own)[0].y, 6.0f);

  // The mirroring is applied to the new mesh alone. The source keeps both its positions and its
  // winding.
  CMesh8 mirrored = source.DetachGeometry(MirrorZ);
  EXPECT_EQ(Pose(mirrored)[0].z, -2.0f);
  EXPECT_EQ(Indices(mirrored), (std::vector<uint16_t>{0, 2, 1, 3, 5, 4}));
  EXPECT_EQ(Pose(source)[0].z, 2.0f);
  EXPECT_EQ(Indices(source), (std::vector<uint16_t>{0, 1, 2, 3, 4, 5}));

  EXPECT_FALSE(CMesh8().DetachGeometry(MirrorX).HasGeometry());
}

// Turns every frame of a two-key motion into a still mesh, once with the nearest pose and once
// blended, and compares both with the motion's own record of poseA, poseB and t.
TEST_F(GeometryTest, SnapshotFreezesOneFrameOfTheAnimation) {
  // Two poses, black and white. Pose 1 lies 10 further along x than pose 0, so a position tells
  // which pose, or which mixture, was taken.
  MeshParts parts = meshes_test::TwoSubsetParts({0xFF000000, 0xFFFFFFFF});
  parts.motions = {{{0, "P0"}, {4, "P1"}}};
  CMesh8 mesh = BuildMesh(parts);
  const CMeshAnimation::Motion& motion = mesh.GetMeshData().animation->GetMotion(0);
  for (uint32_t frame = 0; frame < motion.GetFrameCount(); ++frame) {
    const CMeshAnimation::MotionFrame& key = motion.GetFrame(frame);
    SCOPED_TRACE(testing::Message() << "frame " << frame << " t " << key.t);
    // Nearest pose: pose A below one half.
    CMesh8 nearest = mesh.SnapshotFrame(false, false, 0, frame, false);
    // At t exactly 0.5 the second pose wins. Frames 0 and 1 (t 0 and 0.25) show pose A, frame 2
    // shows pose B.
    const uint32_t shown = key.t < 0.5f ? key.poseA : key.poseB;
    // Vertex 3 has x 3 in pose 0 and 13 in pose 1.
    EXPECT_EQ(Pose(nearest)[3].x, 10.0f * shown + 3);
    EXPECT_EQ(nearest.GetMeshData().poses->GetPoseCount(), 1u);
    EXPECT_FALSE(nearest.GetMeshData().animation);
    EXPECT_NE(dynamic_cast<CCopyPass*>(nearest.drawPass.get()), nullptr) << "drawn with the static pass";
    // The per-subset index lists are still shared with the animated mesh, since freezing a frame
    // changes no face. The index buffer is a separate one with equal contents.
    EXPECT_EQ(nearest.GetMeshData().subsetIndices.get(), mesh.GetMeshData().subsetIndices.get());
    EXPECT_NE(nearest.GetMeshData().indexBuffer.get(), mesh.GetMeshData().indexBuffer.get());
    EXPECT_EQ(Indices(nearest), Indices(mesh));
    // Blended: positions between the poses by the key's share of pose B;
    // colours too with the colour flag.
    CMesh8 blended = mesh.SnapshotFrame(true, false, 0, frame, true);
    const float a = 10.0f * key.poseA;
    const float b = 10.0f * key.poseB;
    // At t 0.25 between poses 0 and 1 this gives 3 + 0 + 10 x 0.25 = 5.5. Where both poses are the
    // same, t has no influence.
    EXPECT_NEAR(Pose(blended)[3].x, 3 + (key.poseA == key.poseB ? a : a + (b - a) * key.t), 1e-4f);
    // At t 0 the blend is still pure pose A and may be black, so the colour is checked only for
    // frames that truly mix two poses.
    if (key.poseA != key.poseB && key.t > 0.0f) {
      EXPECT_NE(Pose(blended)[3].diffuse, 0xFF000000u);
    }
    // The vertex buffer of the new mesh is filled already, without a draw or a call to its pass.
    EXPECT_EQ(ReadVertices(blended)[3].x, Pose(blended)[3].x);
  }
  // Frame 2 of 0..4 lies half-way: the nearest pose is B.
  ASSERT_GE(motion.GetFrameCount(), 3u);
  EXPECT_EQ(motion.GetFrame(2).t, 0.5f);
  EXPECT_EQ(Pose(mesh.SnapshotFrame(false, false, 0, 2, false))[0].x, 10.0f);
  EXPECT_EQ(motion.GetFrame(1).t, 0.25f);
  EXPECT_EQ(Pose(mesh.SnapshotFrame(false, false, 0, 1, false))[0].x, 0.0f);
  // The current motion and frame.
  mesh.SetFrame(1);
  // The motion number 0xFFFFFFFF selects the current motion and frame, and the frame argument 0 is
  // ignored. Frame 1 has t 0.25, so x is 2.5; frame 0 would have given 0.
  EXPECT_NEAR(Pose(mesh.SnapshotFrame(false, false, 0xFFFFFFFF, 0, true))[0].x, 2.5f, 1e-4f);
}

// Each face gets three vertices of its own, so the quad's 4 vertices become 2 x 3 = 6 and the
// indices simply count upwards.
TEST_F(GeometryTest, UnweldedFacesShareNoVertex) {
  MeshParts parts = Quad(0, 0);
  parts.subsets.push_back(Subset("second"));
  // The first face belongs to subset 1 and the second to subset 0, so a change of face order or a
  // reset of the subset numbers would be noticed.
  parts.faceSubsets = {1, 0};
  CMesh8 quad = BuildMesh(parts);
  CMesh8 pieces = quad.UnweldFaces();
  EXPECT_EQ(pieces.GetVertexCount(), 6);
  EXPECT_EQ(Indices(pieces), (std::vector<uint16_t>{0, 1, 2, 3, 4, 5}));
  const std::vector<MeshVertex> old = Pose(quad);
  const std::vector<MeshVertex> now = Pose(pieces);
  // For each new vertex, the old one it was copied from. This is the quad's own index list:
  // corners 0 and 2 are used by both faces and so appear twice.
  const uint16_t from[] = {0, 1, 2, 0, 2, 3};
  for (size_t i = 0; i < 6; ++i) {
    EXPECT_EQ(now[i].x, old[from[i]].x) << i;
    EXPECT_EQ(now[i].z, old[from[i]].z) << i;
    EXPECT_EQ(now[i].u, old[from[i]].u) << i;
  }
  EXPECT_EQ(FaceSubsets(pieces), (std::vector<uint32_t>{1, 0}));
  // The new numbering must not alter what is drawn: same positions, same winding, same subset
  // names.
  EXPECT_EQ(Triangles(pieces), Triangles(quad));
  EXPECT_FALSE(CMesh8().UnweldFaces().HasGeometry());
}

// Joins three quads into one mesh. Vertices are laid end to end, indices shifted to match, and
// subsets that would be drawn alike become one.
TEST_F(GeometryTest, CombineMergesMatchingSubsetsAndMovesIndices) {
  std::vector<CMesh8> meshes = {BuildMesh(Quad(0, 0, "a")), BuildMesh(Quad(5, 0, "b")),
                                BuildMesh(Quad(9, 0, "c", {1, 0, 0, 1}))};
  CMesh8 combined = CMesh8::Combine("Map", meshes, 0);
  EXPECT_EQ(combined.name, "Map");
  // Three quads with 4 vertices each; no vertices are merged.
  EXPECT_EQ(combined.GetVertexCount(), 12);
  // "a" and "b" have the same render mode, texture and emissive colour; "c" is red.
  ASSERT_EQ(combined.GetSubsetCount(), 2u);
  // A merged subset keeps the name of the first one met, so "b" disappears.
  EXPECT_EQ(combined.subsets[0].name, "a");
  EXPECT_EQ(combined.subsets[1].name, "c");
  // Each mesh's indices grow by the number of vertices before it: 0 for "a", 4 for "b" and 8 for
  // "c". Face (0 2 3) of "c" becomes (8 10 11).
  EXPECT_EQ(Indices(combined), (std::vector<uint16_t>{0, 1, 2, 0, 2, 3, 4, 5, 6, 4, 6, 7, 8, 9, 10, 8, 10, 11}));
  // Every quad calls its only subset 0. The faces of "b" stay at 0 as they join "a", while those
  // of "c" move to 1.
  EXPECT_EQ(FaceSubsets(combined), (std::vector<uint32_t>{0, 0, 0, 0, 1, 1}));
  EXPECT_EQ(Pose(combined)[4].x, 5.0f);

  EXPECT_FALSE(CMesh8::Combine("none", {}, 0).HasGeometry());
  // An empty list gives an empty mesh, but a mesh without geometry inside the list is an error and
  // throws.
  std::vector<CMesh8> withEmpty = {BuildMesh(Quad(0, 0)), CMesh8()};
  EXPECT_THROW(CMesh8::Combine("x", withEmpty, 0), Common::CNullPointerException);
}

// Converts one D3DX mesh twice, untouched and optimised. The optimised mesh may renumber vertices
// and reorder faces, but must draw the same triangles.
TEST_F(GeometryTest, OptimisedD3DXMeshIsCompactedAndSortedBySubset) {
  // Five vertices, vertex 4 unused; faces of subsets 1, 0, 1.
  ID3DXMesh* raw = nullptr;
  // Without the 32-bit option a D3DX mesh has 16-bit indices, which is why WORDs are copied in
  // below.
  ASSERT_EQ(D3DXCreateMeshFVF(3, 5, D3DXMESH_SYSTEMMEM, MeshVertexFormat, D3D().device.get(), &raw), D3D_OK);
  BYTE* v = nullptr;
  BYTE* i = nullptr;
  DWORD* a = nullptr;
  ASSERT_EQ(raw->LockVertexBuffer(0, &v), D3D_OK);
  const MeshVertex vertices[] = {Vertex(0, 0, 0, White), Vertex(1, 0, 0, White), Vertex(1, 0, 1, White),
                                 Vertex(0, 0, 1, White), Vertex(9, 9, 9, White)};
  std::memcpy(v, vertices, sizeof(vertices));
  raw->UnlockVertexBuffer();
  ASSERT_EQ(raw->LockIndexBuffer(0, &i), D3D_OK);
  const WORD indices[] = {0, 1, 2, 0, 2, 3, 1, 2, 3};
  std::memcpy(i, indices, sizeof(indices));
  raw->UnlockIndexBuffer();
  ASSERT_EQ(raw->LockAttributeBuffer(0, &a), D3D_OK);
  // The attribute buffer holds one number for each face, which becomes the subset number. The
  // order 1, 0, 1 splits subset 1, so sorting has something to do.
  a[0] = 1;
  a[1] = 0;
  a[2] = 1;
  raw->UnlockAttributeBuffer();
  const std::vector<CMeshSubset> subsets = {Subset("zero"), Subset("one")};

  // With no optimisation flags, the unused vertex and the face order are kept as they are.
  CMesh8 plain = CMesh8::CreateFromD3DXMesh("plain", raw, subsets, 0);
  EXPECT_EQ(plain.GetVertexCount(), 5);
  EXPECT_EQ(FaceSubsets(plain), (std::vector<uint32_t>{1, 0, 1}));

  // Compacting drops vertices that no face uses, 5 to 4. The attribute sort orders the faces by
  // subset, 1 0 1 to 0 1 1.
  CMesh8 optimised = CMesh8::CreateFromD3DXMesh("opt", raw, subsets, D3DXMESHOPT_COMPACT | D3DXMESHOPT_ATTRSORT);
  EXPECT_EQ(optimised.GetVertexCount(), 4) << "the unused vertex is dropped";
  EXPECT_EQ(FaceSubsets(optimised), (std::vector<uint32_t>{0, 1, 1}));
  EXPECT_EQ(optimised.GetMeshData().subsetIndices->runs[1].size(), 1u) << "one run per subset";
  EXPECT_EQ(Triangles(optimised), Triangles(plain));
  // Creating a mesh does not use up the caller's reference, so the same D3DX mesh served twice
  // above and is released here.
  raw->Release();

  EXPECT_FALSE(CMesh8::CreateFromD3DXMesh("none", nullptr, subsets, 0).HasGeometry());
}

// Faces with their first vertex at x 0, 5.5 and 10 (spanning x 0 to 10, z 0
// to 4) cut into cells of 5 x 5.
MeshParts GridFixture() {
  MeshParts parts;
  // Three vertices for each face. The first ones lie at (x, z) = (0, 0), (5.5, 1), (10, 2) and
  // (5.5, 3). The third face reaches from x 10 back to 0.5, so the rule of the first vertex can be
  // told from a rule of overlap.
  parts.poses = {{Vertex(0, 0, 0, White), Vertex(1, 0, 4, White), Vertex(1, 0, 0, White),  //
                  Vertex(5.5f, 0, 1, White), Vertex(10, 0, 4, White), Vertex(6, 0, 1, White),
                  Vertex(10, 0, 2, White), Vertex(0.5f, 0, 3, White), Vertex(9, 0, 2, White),
                  Vertex(5.5f, 0, 3, White), Vertex(6, 0, 4, White), Vertex(6, 0, 3, White)}};
  parts.indices = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11};
  // The second face is a wall and the last one ground. Both start in the same cell, so that cell
  // meets the subsets in the opposite order to the map.
  parts.faceSubsets = {0, 1, 1, 0};
  parts.subsets = {Subset("ground"), Subset("wall")};
  return parts;
}

// Cuts the fixture twice with different cell sizes, checking the grid's extent, the cell each face
// lands in, and that no face is lost or doubled.
TEST_F(GeometryTest, CutIntoGridParts) {
  CMesh8 map = BuildMesh(GridFixture());
  map.name = "Map";
  float xRange[2], zRange[2];
  // Starting values that a grid cannot have, so the checks fail if the call leaves them unset.
  int32_t columns = -1, rows = -1;
  VTL::smart_ptr<std::vector<CMesh8>> parts;
  map.Subdivide(5, 5, xRange, zRange, columns, rows, parts, MapPartOptimiseFlags);
  // The grid begins half a unit before the smallest coordinate and grows to whole cells. In x,
  // -0.5 to 10.5 needs 3 cells of 5 and ends at -0.5 + 15 = 14.5; in z, -0.5 to 4.5 fits one cell
  // exactly.
  EXPECT_EQ(xRange[0], -0.5f);
  EXPECT_EQ(xRange[1], 14.5f);
  EXPECT_EQ(zRange[0], -0.5f);
  EXPECT_EQ(zRange[1], 4.5f);
  ASSERT_EQ(columns, 3);
  ASSERT_EQ(rows, 1);
  ASSERT_EQ(parts.size(), 1u);
  ASSERT_EQ(parts[0].size(), 3u);
  // Parts are held as rows of columns, and the name gives the row first, then the column.
  EXPECT_EQ(parts[0][0].name, "Map_div:0_0");
  EXPECT_EQ(parts[0][1].name, "Map_div:0_1");
  EXPECT_EQ(parts[0][2].name, "Map_div:0_2");

  // Each face goes to the cell of its first vertex, however far it reaches.
  const std::vector<Triangle> faces = [&] {
    // The expected triangles come from the uncut map. Its indices count straight up from 0, so
    // corner k of face f is vertex 3f + k.
    std::vector<Triangle> all;
    const std::vector<MeshVertex> v = Pose(map);
    for (size_t f = 0; f < 4; ++f) {
      auto c = [&](size_t k) { return Corner{v[f * 3 + k].x, v[f * 3 + k].y, v[f * 3 + k].z}; };
      all.push_back(MakeTriangle(c(0), c(1), c(2)));
    }
    return all;
  }();
  using Set = std::multiset<std::pair<std::string, Triangle>>;
  // Measured from the grid's start at -0.5, a first vertex at x 5.5 lies 6 units in and falls in
  // column 1; x 10 lies 10.5 in and falls in column 2.
  EXPECT_EQ(Triangles(parts[0][0]), (Set{{"ground", faces[0]}}));
  EXPECT_EQ(Triangles(parts[0][1]), (Set{{"wall", faces[1]}, {"ground", faces[3]}}));
  EXPECT_EQ(Triangles(parts[0][2]), (Set{{"wall", faces[2]}}));
  // Subsets numbered in the order the cell first uses them; the attribute
  // sort groups each subset's faces into one run.
  ASSERT_EQ(parts[0][1].GetSubsetCount(), 2u);
  // The cell receives its wall face before its ground face, so the wall becomes subset 0 here
  // although it is subset 1 in the map.
  EXPECT_EQ(parts[0][1].subsets[0].name, "wall");
  EXPECT_EQ(parts[0][1].subsets[1].name, "ground");
  for (uint32_t s = 0; s < 2; ++s) EXPECT_EQ(parts[0][1].GetMeshData().subsetIndices->runs[s].size(), 1u);

  // A cell size below one makes that axis a single cell.
  map.Subdivide(0.5f, 2, xRange, zRange, columns, rows, parts, 0);
  EXPECT_EQ(columns, 1);
  EXPECT_EQ(rows, 3);  // z -0.5 .. 4.5 in cells of 2
  // The 5 units need 3 cells of 2, and the grid ends at -0.5 + 6 = 5.5.
  EXPECT_EQ(zRange[1], 5.5f);
  // The second cut replaces the parts of the first, which had a single row.
  ASSERT_EQ(parts.size(), 3u);
  EXPECT_EQ(parts[1][0].name, "Map_div:1_0");
  // The last row begins at z 3.5, while the first vertices lie at z 0, 1, 2 and 3.
  EXPECT_FALSE(parts[2][0].HasGeometry()) << "no face starts in the last row";
  // Summed over the rows, the four faces must each turn up once.
  size_t total = 0;
  for (size_t row = 0; row < 3; ++row) total += Triangles(parts[row][0]).size();
  EXPECT_EQ(total, 4u);
}

TEST_F(GeometryTest, EmptyCellsGiveEmptyParts) {
  MeshParts two = Quad(0, 0);
  // A second triangle far from the quad, starting at x 20, leaves a gap in the middle of the grid.
  two.poses[0].push_back(Vertex(20, 0, 0, White));
  two.poses[0].push_back(Vertex(20, 0, 1, White));
  two.poses[0].push_back(Vertex(21, 0, 0, White));
  two.indices.insert(two.indices.end(), {4, 5, 6});
  two.faceSubsets.push_back(0);
  CMesh8 mesh = BuildMesh(two);
  float xRange[2], zRange[2];
  int32_t columns = 0, rows = 0;
  VTL::smart_ptr<std::vector<CMesh8>> parts;
  mesh.Subdivide(10, 10, xRange, zRange, columns, rows, parts, 0);
  // The range -0.5 to 21.5 needs 3 columns of 10. The middle one covers 9.5 to 19.5, where no face
  // starts.
  ASSERT_EQ(columns, 3);
  ASSERT_EQ(rows, 1);
  EXPECT_TRUE(parts[0][0].HasGeometry());
  EXPECT_FALSE(parts[0][1].HasGeometry());
  EXPECT_TRUE(parts[0][2].HasGeometry());

  CMesh8 none;
  // The counts and parts still hold the first call's results here, so an empty mesh has to reset
  // them and not merely return early.
  none.Subdivide(10, 10, xRange, zRange, columns, rows, parts, 0);
  EXPECT_EQ(columns, 0);
  EXPECT_EQ(rows, 0);
  EXPECT_FALSE(parts);
}

// A texture's name is its pack, a '/', and the entry. The two subsets use different packs, so
// there is no single pack to replace and both names must survive.
TEST_F(GeometryTest, TexturePackOfMixedPacksIsNotReplaced) {
  MeshParts parts = meshes_test::TwoSubsetParts({White});
  auto texture = [&](const char* name) {
    return CTexture8::Register(name, D3D().CreateTexture(4, 4, D3DFMT_A8R8G8B8, 1, D3DPOOL_MANAGED, 0));
  };
  parts.subsets[0].texture = texture("one.ptx/a");
  parts.subsets[1].texture = texture("two.ptx/b");
  CMesh8 mesh = BuildMesh(parts);
  EXPECT_EQ(mesh.ReplaceTexturePack("new.ptx", ""), "");
  EXPECT_EQ(mesh.subsets[0].texture.GetName(), "one.ptx/a");
  EXPECT_EQ(mesh.subsets[1].texture.GetName(), "two.ptx/b");
  // A named old pack that no subset uses: nothing is loaded.
  EXPECT_EQ(mesh.ReplaceTexturePack("new.ptx", "three.ptx"), "three.ptx");
  EXPECT_EQ(mesh.subsets[0].texture.GetName(), "one.ptx/a");
  EXPECT_EQ(CMesh8().ReplaceTexturePack("new.ptx", "one.ptx"), "");
}

TEST_F(GeometryTest, TexturePackIsReplacedEntryByEntry) {
  // The new pack is a file in the program folder; entry names keep whatever
  // follows the first '/'.
  const std::filesystem::path file = device_test::ProgramFolder().Path() / "new.ptx";
  {
    // The entry "sub/b" has a '/' of its own, which shows that the name is split at the first one
    // only.
    const vorn_tools::Bytes pack = vorn_tools::MakePtxPack({vorn_tools::MakeSolidPtxImage("a", 0, 4, 4, 0x00FF0000),
                                                           vorn_tools::MakeSolidPtxImage("sub/b", 0, 4, 4, 0x0000FF00)});
    // The stream lives in an inner block, so it is closed and the file fully written before the
    // mesh loads it.
    std::ofstream out(file, std::ios::binary);
    out.write(reinterpret_cast<const char*>(pack.data()), static_cast<std::streamsize>(pack.size()));
  }
  const std::string newPack = platform::WindowsPath(file.string());
  MeshParts parts = meshes_test::TwoSubsetParts({White});
  parts.subsets.push_back(Subset("third"));
  parts.subsets[0].texture = CTexture8::Register(
      "old.ptx/a", D3D().CreateTexture(4, 4, D3DFMT_A8R8G8B8, 1, D3DPOOL_MANAGED, 0));
  parts.subsets[1].texture = CTexture8::Register(
      "old.ptx/sub/b", D3D().CreateTexture(4, 4, D3DFMT_A8R8G8B8, 1, D3DPOOL_MANAGED, 0));
  // The new pack has no entry "c". This subset is removed from the mesh before the replacement,
  // but stays in the copy.
  parts.subsets[2].texture = CTexture8::Register(
      "old.ptx/c", D3D().CreateTexture(4, 4, D3DFMT_A8R8G8B8, 1, D3DPOOL_MANAGED, 0));
  CMesh8 mesh = BuildMesh(parts);
  CMesh8 copy(mesh);
  // The list of subsets belongs to each mesh separately, even while the geometry is shared, so
  // removing one here leaves the copy with three.
  mesh.subsets.pop_back();  // only subsets whose entries the new pack has
  // Returns the name of the pack that was replaced.
  EXPECT_EQ(mesh.ReplaceTexturePack(newPack, ""), "old.ptx");
  EXPECT_EQ(mesh.subsets[0].texture.GetName(), newPack + "/a");
  EXPECT_EQ(mesh.subsets[1].texture.GetName(), newPack + "/sub/b");
  EXPECT_NE(mesh.subsets[0].texture.GetTexture(), nullptr);
  EXPECT_EQ(copy.subsets[0].texture.GetName(), "old.ptx/a") << "copies keep their own subsets";
}

}  // namespace
