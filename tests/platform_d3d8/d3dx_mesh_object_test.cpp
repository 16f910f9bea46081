// The library's mesh on the recording device: creation, locks, adjacency,
// optimisation with its remaps and attribute table, cloning and drawing by
// subset.
#include <gtest/gtest.h>

#include <d3d8.h>
#include <d3dx8.h>
#include <platform/d3d8_testing.h>

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <set>
#include <vector>

#include "mesh_fixture.h"

namespace {

using vorn_test::kFvf;
using vorn_test::kNone;
using vorn_test::MeshTest;
using vorn_test::Vertex;

// Two triangles sharing the edge 0-2 of a unit quad.
const std::vector<std::array<float, 3>> kQuad = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}};
// Every three entries make one face. The shared edge is the third edge of face 0 (2 to 0) and the
// first edge of face 1 (0 to 2), and the adjacency expected further down rests on that.
const std::vector<DWORD> kQuadFaces = {0, 1, 2, 0, 2, 3};

// Runs each set of arguments through creation, then reads the buffer descriptions back to see
// which index size and pool the options led to.
TEST_F(MeshTest, CreationChoosesIndexSizeAndPool) {
  struct Case {
    DWORD faces, vertices, options;
    HRESULT result;
    D3DFORMAT indexFormat;
    D3DPOOL pool;
  };
  // 16-bit indices reach only 65536 vertices, so 70000 are accepted with D3DXMESH_32BIT and
  // refused without it. The format and pool of a refused row are fillers, since the loop goes on
  // before it reads them.
  const Case cases[] = {
      {2, 4, D3DXMESH_SYSTEMMEM, D3D_OK, D3DFMT_INDEX16, D3DPOOL_SYSTEMMEM},
      {2, 4, D3DXMESH_MANAGED | D3DXMESH_32BIT, D3D_OK, D3DFMT_INDEX32, D3DPOOL_MANAGED},
      {1, 70000, D3DXMESH_SYSTEMMEM | D3DXMESH_32BIT, D3D_OK, D3DFMT_INDEX32, D3DPOOL_SYSTEMMEM},
      {1, 70000, D3DXMESH_SYSTEMMEM, D3DERR_INVALIDCALL, D3DFMT_UNKNOWN, D3DPOOL_DEFAULT},
      {0, 4, D3DXMESH_SYSTEMMEM, D3DERR_INVALIDCALL, D3DFMT_UNKNOWN, D3DPOOL_DEFAULT},
      {2, 0, D3DXMESH_SYSTEMMEM, D3DERR_INVALIDCALL, D3DFMT_UNKNOWN, D3DPOOL_DEFAULT},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.faces << " faces, " << c.vertices << " vertices, options " << c.options);
    ID3DXMesh* mesh = nullptr;
    ASSERT_EQ(D3DXCreateMeshFVF(c.faces, c.vertices, c.options, kFvf, device_, &mesh), c.result);
    if (c.result != D3D_OK) {
      EXPECT_EQ(mesh, nullptr);
      continue;
    }
    Keep(mesh);
    EXPECT_EQ(mesh->GetNumFaces(), c.faces);
    EXPECT_EQ(mesh->GetNumVertices(), c.vertices);
    EXPECT_EQ(mesh->GetFVF(), kFvf);
    // Both getters hand out a reference of their own, so the two buffers are released again at the
    // end of the round.
    IDirect3DIndexBuffer8* ib = nullptr;
    IDirect3DVertexBuffer8* vb = nullptr;
    ASSERT_EQ(mesh->GetIndexBuffer(&ib), D3D_OK);
    ASSERT_EQ(mesh->GetVertexBuffer(&vb), D3D_OK);
    D3DINDEXBUFFER_DESC id{};
    D3DVERTEXBUFFER_DESC vd{};
    ib->GetDesc(&id);
    vb->GetDesc(&vd);
    EXPECT_EQ(id.Format, c.indexFormat);
    EXPECT_EQ(id.Pool, c.pool);
    EXPECT_EQ(vd.Pool, c.pool);
    EXPECT_EQ(vd.Size, c.vertices * 24);
    // Three indices per face: the first row gives 2 * 3 * 2 = 12 bytes, the second 2 * 3 * 4 = 24.
    EXPECT_EQ(id.Size, c.faces * 3 * (c.indexFormat == D3DFMT_INDEX32 ? 4u : 2u));
    ib->Release();
    vb->Release();
    // A new mesh puts every face in attribute 0 before anyone has locked the attribute buffer.
    EXPECT_EQ(AttributesOf(mesh), std::vector<DWORD>(c.faces, 0));
  }
  // The call below repeats the first row's arguments, which succeeded, so the error can only come
  // from the injected failure. The output pointer has to stay null here too.
  platform::InjectD3DFailure("D3DXCreateMeshFVF", E_OUTOFMEMORY);
  ID3DXMesh* mesh = nullptr;
  EXPECT_EQ(D3DXCreateMeshFVF(2, 4, D3DXMESH_SYSTEMMEM, kFvf, device_, &mesh), E_OUTOFMEMORY);
  EXPECT_EQ(mesh, nullptr);
}

TEST_F(MeshTest, LocksKeepWhatWasWritten) {
  // The two option sets cover both index widths. The same DWORD list is expected back from each,
  // so the comparison does not depend on how the indices are stored.
  for (DWORD options : {DWORD{D3DXMESH_SYSTEMMEM}, DWORD{D3DXMESH_MANAGED | D3DXMESH_32BIT}}) {
    ID3DXMesh* mesh = Make(kQuad, kQuadFaces, {3, 5}, options);
    ASSERT_NE(mesh, nullptr);
    EXPECT_EQ(IndicesOf(mesh), kQuadFaces);
    EXPECT_EQ(AttributesOf(mesh), (std::vector<DWORD>{3, 5}));
    EXPECT_EQ(VerticesOf(mesh)[2].x, 1.0f);
    // The low byte of a vertex's colour is its number. Later tests use this to tell which source
    // vertex a reordered one came from.
    EXPECT_EQ(VerticesOf(mesh)[2].color, 0xFF000002u);
  }
  // The loop's own pointer is out of scope, so the mesh made last is taken from the fixture's
  // list.
  ID3DXMesh* mesh = meshes_.back();
  DWORD* a = nullptr;
  ASSERT_EQ(mesh->LockAttributeBuffer(0, &a), D3D_OK);
  // Locks do not nest: the second one is refused and adds nothing, so one unlock balances the pair
  // and a further unlock fails.
  EXPECT_EQ(mesh->LockAttributeBuffer(0, &a), D3DERR_INVALIDCALL);
  EXPECT_EQ(mesh->UnlockAttributeBuffer(), D3D_OK);
  EXPECT_EQ(mesh->UnlockAttributeBuffer(), D3DERR_INVALIDCALL);
  EXPECT_EQ(mesh->UnlockVertexBuffer(), D3DERR_INVALIDCALL);
}

// Adjacency holds three entries per face: entry f * 3 + k names the face across the edge from
// corner k to the next corner, or kNone at an open edge.
TEST_F(MeshTest, AdjacencyOfSmallMeshes) {
  // Corner i of the unit cube at (i & 1, i >> 1 & 1, i >> 2 & 1), two faces per side.
  std::vector<std::array<float, 3>> cube;
  // The bits of i are the coordinates: corner 5 is binary 101 and lies at (1, 0, 1).
  for (int i = 0; i < 8; ++i) cube.push_back({float(i & 1), float(i >> 1 & 1), float(i >> 2 & 1)});
  std::vector<DWORD> cubeFaces;
  for (auto q : std::vector<std::array<DWORD, 4>>{
           {0, 2, 3, 1}, {4, 5, 7, 6}, {0, 4, 6, 2}, {1, 3, 7, 5}, {0, 1, 5, 4}, {2, 6, 7, 3}})
    cubeFaces.insert(cubeFaces.end(), {q[0], q[1], q[2], q[0], q[2], q[3]});
  // The quad with its own vertices per face; the second face nudged by 0.001.
  std::vector<std::array<float, 3>> split = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 0, 0}, {1, 1, 0}, {0, 1, 0}};
  std::vector<std::array<float, 3>> nudged = split;
  // Vertices 3 and 4 are the second face's copies of the shared edge's ends. Moving both by 0.001
  // parts the faces at epsilon 0 but leaves them within 0.01; vertex 5 is not on that edge and can
  // stay.
  nudged[3][0] += 0.001f;
  nudged[4][0] += 0.001f;
  const std::vector<DWORD> splitFaces = {0, 1, 2, 3, 4, 5};
  // Entry 2 is the third edge of face 0 and leads to face 1; entry 3 is the first edge of face 1
  // and leads back to face 0. The other four edges are open.
  const std::vector<DWORD> quadAdjacency = {kNone, kNone, 1, 0, kNone, kNone};
  const std::vector<DWORD> lone(6, kNone);

  struct Case {
    const char* name;
    std::vector<std::array<float, 3>> positions;
    std::vector<DWORD> faces;
    float epsilon;
    std::vector<DWORD> expected;  // empty: only the cube's properties are checked
  };
  const Case cases[] = {
      {"shared edge", kQuad, kQuadFaces, 0.0f, quadAdjacency},
      {"equal positions count as one vertex", split, splitFaces, 0.0f, quadAdjacency},
      {"positions apart by more than epsilon", nudged, splitFaces, 0.0f, lone},
      {"positions apart by less than epsilon", nudged, splitFaces, 0.01f, quadAdjacency},
      {"cube", cube, cubeFaces, 0.0f, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ID3DXMesh* mesh = Make(c.positions, c.faces);
    ASSERT_NE(mesh, nullptr);
    // The filler is no face number of these meshes, so an entry that the call leaves unwritten
    // shows up in the comparison.
    std::vector<DWORD> adjacency(c.faces.size(), 0xDEADu);
    ASSERT_EQ(mesh->GenerateAdjacency(c.epsilon, adjacency.data()), D3D_OK);
    if (!c.expected.empty()) {
      EXPECT_EQ(adjacency, c.expected);
      continue;
    }
    // Every edge of the closed cube has exactly one neighbour, and it points back.
    for (DWORD f = 0; f < 12; ++f) {
      std::set<DWORD> neighbours;
      for (int k = 0; k < 3; ++k) {
        DWORD g = adjacency[f * 3 + k];
        // This has to stop the test, because g is used as an offset just below and a kNone would
        // point far past the end of the array.
        ASSERT_LT(g, 12u);
        EXPECT_NE(g, f);
        neighbours.insert(g);
        // The three entries of face g start at g * 3, and f must stand there exactly once. A
        // neighbour listed in one direction only, or twice, fails here.
        EXPECT_EQ(std::count(adjacency.begin() + g * 3, adjacency.begin() + g * 3 + 3, f), 1);
      }
      // Three different neighbours, so no two edges of a face lead to the same one.
      EXPECT_EQ(neighbours.size(), 3u);
    }
  }
  EXPECT_EQ(meshes_[0]->GenerateAdjacency(0.0f, nullptr), D3DERR_INVALIDCALL);
}

// Checks the optimised mesh against its source through the two remaps instead of against a fixed
// order, because the library may choose the order of the vertices and of faces with equal
// attributes.
TEST_F(MeshTest, OptimizeCompactsSortsAndRemaps) {
  // Vertex 4 is used by no face; the faces' attributes are 1, 0, 1.
  const std::vector<std::array<float, 3>> positions = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}, {9, 9, 9}};
  // Face 2 shares edge 1-2 with face 0 and edge 2-3 with face 1, so there are real neighbours to
  // renumber.
  const std::vector<DWORD> faces = {0, 1, 2, 0, 2, 3, 1, 2, 3};
  for (DWORD options : {DWORD{D3DXMESH_SYSTEMMEM}, DWORD{D3DXMESH_SYSTEMMEM | D3DXMESH_32BIT}}) {
    SCOPED_TRACE(options);
    ID3DXMesh* mesh = Make(positions, faces, {1, 0, 1}, options);
    ASSERT_NE(mesh, nullptr);
    // The caller provides room for the new adjacency (three entries per face) and the face remap
    // (one per face). The vertex remap is allocated by the call and released by the test.
    std::vector<DWORD> adjacency(9), adjacencyOut(9), faceRemap(3);
    ASSERT_EQ(mesh->GenerateAdjacency(0.0f, adjacency.data()), D3D_OK);
    ID3DXBuffer* vertexRemap = nullptr;
    ID3DXMesh* opt = nullptr;
    ASSERT_EQ(mesh->Optimize(D3DXMESHOPT_COMPACT | D3DXMESHOPT_ATTRSORT | D3DXMESHOPT_STRIPREORDER, adjacency.data(),
                             adjacencyOut.data(), faceRemap.data(), &vertexRemap, &opt),
              D3D_OK);
    Keep(opt);
    ASSERT_NE(vertexRemap, nullptr);

    EXPECT_EQ(opt->GetNumVertices(), 4u);
    EXPECT_EQ(opt->GetNumFaces(), 3u);
    // The optimise flags do not name an index size, so the result has to keep the source's.
    EXPECT_EQ(opt->GetOptions() & D3DXMESH_32BIT, options & D3DXMESH_32BIT);
    EXPECT_EQ(AttributesOf(opt), (std::vector<DWORD>{0, 1, 1}));
    // Old face 1 is the only one with attribute 0, so sorting must put it first. Old faces 0 and 2
    // tie on attribute 1 and may come in either order, hence the comparison as sets.
    EXPECT_EQ(faceRemap[0], 1u);
    EXPECT_EQ((std::set<DWORD>{faceRemap[1], faceRemap[2]}), (std::set<DWORD>{0, 2}));

    // Each new face is the old face it came from, through the vertex remap.
    ASSERT_EQ(vertexRemap->GetBufferSize(), 4 * sizeof(DWORD));
    // The remap runs from new to old: oldOf[v] is the source vertex now stored at v. The pointer
    // leads into the buffer object, so that must live until the last use.
    const DWORD* oldOf = static_cast<const DWORD*>(vertexRemap->GetBufferPointer());
    std::vector<Vertex> newVertices = VerticesOf(opt);
    std::vector<DWORD> newIndices = IndicesOf(opt);
    for (DWORD v = 0; v < 4; ++v) {
      ASSERT_LT(oldOf[v], 4u);
      EXPECT_EQ(newVertices[v].color, 0xFF000000u | oldOf[v]);
    }
    // Corners are compared one by one, so a face with its corners rotated would fail as well. New
    // face 0 is old face 1 and must read 0, 2, 3 through the remap.
    for (DWORD n = 0; n < 3; ++n)
      for (int k = 0; k < 3; ++k) EXPECT_EQ(oldOf[newIndices[n * 3 + k]], faces[faceRemap[n] * 3 + k]);

    // Neighbours follow their faces to their new numbers.
    std::vector<DWORD> newOf(3);
    // Inverts the face remap, since the old adjacency names faces by old number. A remap of {1, 2,
    // 0} gives newOf {2, 0, 1}.
    for (DWORD n = 0; n < 3; ++n) newOf[faceRemap[n]] = n;
    for (DWORD n = 0; n < 3; ++n)
      for (int k = 0; k < 3; ++k) {
        DWORD old = adjacency[faceRemap[n] * 3 + k];
        // Edge k of a new face is edge k of its old face, as the corners kept their order; only
        // the face number in the entry changes, and kNone stays kNone.
        EXPECT_EQ(adjacencyOut[n * 3 + k], old == kNone ? kNone : newOf[old]);
      }

    std::vector<D3DXATTRIBUTERANGE> table = TableOf(opt);
    ASSERT_EQ(table.size(), 2u);
    for (DWORD i = 0; i < 2; ++i) {
      EXPECT_EQ(table[i].AttribId, i);
      EXPECT_EQ(table[i].FaceStart, i == 0 ? 0u : 1u);
      EXPECT_EQ(table[i].FaceCount, i == 0 ? 1u : 2u);
      // Every index of a range must fall inside its vertex span, because DrawSubset passes that
      // span on as the vertices the draw may read.
      for (DWORD f = table[i].FaceStart; f < table[i].FaceStart + table[i].FaceCount; ++f)
        for (int k = 0; k < 3; ++k) {
          EXPECT_GE(newIndices[f * 3 + k], table[i].VertexStart);
          EXPECT_LT(newIndices[f * 3 + k], table[i].VertexStart + table[i].VertexCount);
        }
    }
    vertexRemap->Release();

    // The source is left as it was, without a table.
    EXPECT_EQ(mesh->GetNumVertices(), 5u);
    EXPECT_EQ(IndicesOf(mesh), faces);
    EXPECT_TRUE(TableOf(mesh).empty());

    // Writing attributes drops the table that they may break.
    DWORD* a = nullptr;
    // Nothing is written between the two calls: the lock and unlock alone are enough to lose the
    // table.
    opt->LockAttributeBuffer(0, &a);
    opt->UnlockAttributeBuffer();
    EXPECT_TRUE(TableOf(opt).empty());
  }
}

TEST_F(MeshTest, OptimizeTakesMeshOptionsFromItsFlags) {
  ID3DXMesh* mesh = Make(kQuad, kQuadFaces, {}, D3DXMESH_SYSTEMMEM | D3DXMESH_32BIT);
  ASSERT_NE(mesh, nullptr);
  struct Case {
    DWORD flags;
    D3DPOOL pool;
  };
  // The source is in system memory with 32-bit indices. The second case shows a pool flag
  // overriding the source's pool, while the index size carries over although neither case names
  // it.
  for (Case c : {Case{D3DXMESHOPT_ATTRSORT, D3DPOOL_SYSTEMMEM}, Case{D3DXMESHOPT_ATTRSORT | D3DXMESH_MANAGED,
                                                                       D3DPOOL_MANAGED}}) {
    ID3DXMesh* opt = nullptr;
    // The adjacency and all three remap outputs are optional and may be null.
    ASSERT_EQ(mesh->Optimize(c.flags, nullptr, nullptr, nullptr, nullptr, &opt), D3D_OK);
    Keep(opt);
    IDirect3DIndexBuffer8* ib = nullptr;
    opt->GetIndexBuffer(&ib);
    D3DINDEXBUFFER_DESC d{};
    ib->GetDesc(&d);
    ib->Release();
    EXPECT_EQ(d.Pool, c.pool);
    EXPECT_EQ(d.Format, D3DFMT_INDEX32);
  }
  BYTE* v = nullptr;
  // With the vertices locked, both the copying and the in-place optimisation must refuse to run.
  // The lock is given back afterwards.
  mesh->LockVertexBuffer(0, &v);
  ID3DXMesh* opt = nullptr;
  EXPECT_EQ(mesh->Optimize(D3DXMESHOPT_ATTRSORT, nullptr, nullptr, nullptr, nullptr, &opt), D3DERR_INVALIDCALL);
  EXPECT_EQ(mesh->OptimizeInplace(D3DXMESHOPT_ATTRSORT, nullptr, nullptr, nullptr, nullptr), D3DERR_INVALIDCALL);
  mesh->UnlockVertexBuffer();
}

TEST_F(MeshTest, CloneConvertsTheVertexFormat) {
  ID3DXMesh* mesh = Make(kQuad, kQuadFaces, {4, 2});
  ASSERT_NE(mesh, nullptr);
  // 12 bytes of position, 12 of normal and 4 of colour.
  constexpr DWORD kWide = D3DFVF_XYZ | D3DFVF_NORMAL | D3DFVF_DIFFUSE;  // 28 bytes
  ID3DXMesh* clone = nullptr;
  ASSERT_EQ(mesh->CloneMeshFVF(D3DXMESH_MANAGED | D3DXMESH_32BIT, kWide, device_, &clone), D3D_OK);
  Keep(clone);
  EXPECT_EQ(clone->GetFVF(), kWide);
  EXPECT_EQ(IndicesOf(clone), kQuadFaces);
  EXPECT_EQ(AttributesOf(clone), (std::vector<DWORD>{4, 2}));
  BYTE* v = nullptr;
  ASSERT_EQ(clone->LockVertexBuffer(D3DLOCK_READONLY, &v), D3D_OK);
  float f[7];
  // Vertex 2 starts at byte 56. f[0] to f[2] are the position and f[3] to f[5] the normal; f[6]
  // holds the bits of the colour, which is therefore read again as a DWORD from offset 24.
  std::memcpy(f, v + 2 * 28, 28);
  DWORD color;
  std::memcpy(&color, v + 2 * 28 + 24, 4);
  clone->UnlockVertexBuffer();
  EXPECT_EQ(f[0], 1.0f);
  EXPECT_EQ(f[1], 1.0f);
  EXPECT_EQ(f[3], 0.0f);  // no normal before: 0
  EXPECT_EQ(color, 0xFF000002u);
}

// Optimising clones the mesh: a mesh built and then optimised (as map parts
// are) must keep every texture coordinate, not only the positions.
TEST_F(MeshTest, CloneAndOptimizeKeepTextureCoordinates) {
  ID3DXMesh* mesh = Make(kQuad, kQuadFaces);
  ASSERT_NE(mesh, nullptr);
  // All four pairs differ, so a coordinate that ends up on the wrong vertex is noticed. Some
  // values lie outside 0 to 1 and must come through unchanged.
  const float uvs[4][2] = {{0.0f, 2.0f}, {2.0f, 2.0f}, {2.0f, 0.0f}, {0.5f, -1.5f}};
  BYTE* v = nullptr;
  ASSERT_EQ(mesh->LockVertexBuffer(0, &v), D3D_OK);
  // Writes only the coordinate pair of each vertex and leaves the colour, which identifies the
  // vertex after reordering.
  for (int i = 0; i < 4; ++i) std::memcpy(v + i * sizeof(Vertex) + offsetof(Vertex, u), uvs[i], 8);
  mesh->UnlockVertexBuffer();

  ID3DXMesh* clone = nullptr;
  ASSERT_EQ(mesh->CloneMeshFVF(D3DXMESH_SYSTEMMEM, kFvf, device_, &clone), D3D_OK);
  Keep(clone);
  ID3DXMesh* optimised = nullptr;
  ASSERT_EQ(mesh->Optimize(D3DXMESHOPT_COMPACT | D3DXMESHOPT_ATTRSORT | D3DXMESHOPT_STRIPREORDER, nullptr, nullptr,
                           nullptr, nullptr, &optimised),
            D3D_OK);
  Keep(optimised);
  for (ID3DXMesh* made : {clone, optimised}) {
    for (const Vertex& vx : VerticesOf(made)) {
      // Each vertex keeps its own pair: the colour's low byte names the vertex.
      const DWORD i = vx.color & 0xFF;
      ASSERT_LT(i, 4u);
      EXPECT_EQ(vx.u, uvs[i][0]) << "vertex " << i;
      EXPECT_EQ(vx.v, uvs[i][1]) << "vertex " << i;
    }
  }

  // Into three coordinates: the two kept, the third 0.
  constexpr DWORD kUvw = D3DFVF_XYZ | D3DFVF_DIFFUSE | D3DFVF_TEX1 | D3DFVF_TEXCOORDSIZE3(0);  // 28 bytes
  ID3DXMesh* wide = nullptr;
  ASSERT_EQ(mesh->CloneMeshFVF(D3DXMESH_SYSTEMMEM, kUvw, device_, &wide), D3D_OK);
  Keep(wide);
  ASSERT_EQ(wide->LockVertexBuffer(D3DLOCK_READONLY, &v), D3D_OK);
  float uvw[3];
  // Vertex 3 starts at byte 84, and its coordinates follow 12 bytes of position and 4 of colour.
  // Its source pair was 0.5, -1.5.
  std::memcpy(uvw, v + 3 * 28 + 16, sizeof uvw);
  wide->UnlockVertexBuffer();
  EXPECT_EQ(uvw[0], 0.5f);
  EXPECT_EQ(uvw[1], -1.5f);
  EXPECT_EQ(uvw[2], 0.0f);
}

TEST_F(MeshTest, DrawSubsetDrawsOnlyItsFaces) {
  const std::vector<std::array<float, 3>> positions = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}};
  const std::vector<DWORD> faces = {0, 1, 2, 0, 2, 3, 1, 2, 3};
  ID3DXMesh* mesh = Make(positions, faces, {1, 0, 1});
  ASSERT_NE(mesh, nullptr);
  ID3DXMesh* sorted = nullptr;
  ASSERT_EQ(mesh->Optimize(D3DXMESHOPT_ATTRSORT, nullptr, nullptr, nullptr, nullptr, &sorted), D3D_OK);
  Keep(sorted);
  // The library chooses the vertex span, so the expected draw takes it from the table. A table
  // without a second range makes at() throw instead of reading past its end.
  D3DXATTRIBUTERANGE one = TableOf(sorted).at(1);

  struct Draw {
    UINT minIndex, numVertices, startIndex, count;
  };
  struct Case {
    const char* name;
    ID3DXMesh* mesh;
    DWORD attribute;
    std::vector<Draw> draws;
  };
  // With attributes 1, 0, 1 the unsorted mesh has two runs of attribute 1: face 0 at index 0 and
  // face 2 at index 6, each drawn with the full vertex range. After sorting, the two faces are
  // adjacent and go out as one draw from index 3. An attribute that no face has succeeds without
  // drawing.
  const Case cases[] = {
      {"runs of the attribute buffer", mesh, 1, {{0, 4, 0, 1}, {0, 4, 6, 1}}},
      {"the attribute table", sorted, 1, {{one.VertexStart, one.VertexCount, 3, 2}}},
      {"no such attribute", mesh, 7, {}},
  };
  ASSERT_EQ(device_->BeginScene(), D3D_OK);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Drops the calls recorded so far, so that the lists below hold this subset's alone.
    platform::ClearD3DCalls();
    ASSERT_EQ(c.mesh->DrawSubset(c.attribute), D3D_OK);
    std::vector<platform::D3DDraw> draws = platform::D3DDraws();
    std::vector<platform::D3DCall> calls = platform::D3DCalls();
    // Must stop the test on a mismatch, as the loop indexes the expected draws by the recorded
    // count.
    ASSERT_EQ(draws.size(), c.draws.size());
    IDirect3DVertexBuffer8* vb = nullptr;
    c.mesh->GetVertexBuffer(&vb);
    for (size_t i = 0; i < draws.size(); ++i) {
      const platform::D3DCall& call = calls[draws[i].callIndex];
      EXPECT_EQ(draws[i].method, "IDirect3DDevice8::DrawIndexedPrimitive");
      EXPECT_EQ(draws[i].primitiveType, D3DPT_TRIANGLELIST);
      // Argument 0 is the primitive type, checked above through the draw record; 1 to 4 are the
      // vertex span, the first index and the triangle count.
      EXPECT_EQ(call.Arg(1), c.draws[i].minIndex);
      EXPECT_EQ(call.Arg(2), c.draws[i].numVertices);
      EXPECT_EQ(call.Arg(3), c.draws[i].startIndex);
      EXPECT_EQ(call.Arg(4), c.draws[i].count);
      // The loop sets neither shader nor stream, so these checks cover the bindings that
      // DrawSubset needs for its draw.
      EXPECT_EQ(draws[i].state.vertexShader, kFvf);
      EXPECT_EQ(draws[i].state.streamStride, 24u);
      EXPECT_EQ(draws[i].state.streamSource, platform::D3DLabelOf(vb));
    }
    vb->Release();
  }
  device_->EndScene();
}

}  // namespace
