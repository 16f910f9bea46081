// The geometry operations of CMesh8: in-place edits of positions and winding,
// own copies, frozen frames, unwelded faces, merging, grid cutting and
// building from D3DX meshes. A mesh about to change its geometry first takes
// its own copy of the shared data; every new mesh ends its construction by
// attaching (uploading) its vertex buffer object.
#include "dx/dx8_3d/vornMeshGeometry.h"

#include <cfloat>
#include <cmath>
#include <cstring>
#include <vector>

#include "Common/vornException.h"
#include "Common/vornString.h"
#include "dx/dx8_3d/vornD3D8.h"
#include "dx/dx8_3d/vornD3D8Step.h"
#include "dx/dx8_3d/vornMesh8.h"

namespace vornSDK::DX8 {

using Common::CIndexOutOfBoundsException;
using Common::CNullPointerException;
using Common::CRuntimeException;
using VTL::smart_ptr;

namespace {

constexpr uint32_t MeshVertexSize = sizeof(MeshVertex);
// Meshes made by these operations address their vertices with 16-bit indices.
constexpr uint32_t MaxVertices = 0xFFFF;

template <class T>
T& Require(const smart_ptr<T>& holder) {
  if (!holder) VORN_THROW(CNullPointerException, "null");
  return *holder;
}

// Runs `unlock` when the scope ends, so that an exception leaves nothing locked.
template <class Unlock>
class Unlocker {
 public:
  // Create it only after the lock has succeeded, and in a block of its own where the lock must end
  // before later steps; the destructor makes the call with no way to cancel it.
  explicit Unlocker(Unlock unlock) : unlock(unlock) {}
  Unlocker(const Unlocker&) = delete;
  Unlocker& operator=(const Unlocker&) = delete;
  ~Unlocker() { unlock(); }

 private:
  Unlock unlock;
};

// The mesh's indices locked read-only; the read ends with UnlockIndices
// without rebuild.
class IndexRead {
 public:
  // If the lock fails the constructor throws and the destructor does not run, so UnlockIndices is
  // called only for a lock that was obtained. Offset and size 0 lock the whole buffer.
  explicit IndexRead(CMesh8& mesh) : mesh(mesh) {
    BYTE* bytes = nullptr;
    IDirect3DIndexBuffer8& buffer = Require(mesh.GetMeshData().indexBuffer);
    if (FAILED(buffer.Lock(0, 0, &bytes, D3DLOCK_READONLY))) VORN_THROW(CRuntimeException, "CMesh8 index read");
    indices = reinterpret_cast<const WORD*>(bytes);
  }
  IndexRead(const IndexRead&) = delete;
  IndexRead& operator=(const IndexRead&) = delete;
  ~IndexRead() { mesh.UnlockIndices(false); }

  // Index `corner` (0-2) of `face`, checked against the vertex count.
  WORD At(uint32_t face, uint32_t corner) const {
    const WORD index = indices[face * 3 + corner];
    if (index >= mesh.GetVertexCount()) VORN_THROW(CIndexOutOfBoundsException, "out of Index");
    return index;
  }

 private:
  CMesh8& mesh;
  const WORD* indices = nullptr;
};

// Frame 0 of the stored poses: the first kept pose when only some are kept.
const BYTE* FirstPose(const CMeshPoseBuffer& poses) { return poses.GetPose(poses.FirstKeptPose()); }

// No bounds check: callers pass numbers that IndexRead::At has accepted. The pose must be of the
// 24-byte layout, or the stride lands inside other vertices.
const MeshVertex& VertexAt(const BYTE* pose, uint32_t index) {
  return *reinterpret_cast<const MeshVertex*>(pose + static_cast<size_t>(index) * MeshVertexSize);
}

// The operations copy whole vertices of the 24-byte layout.
void RequireMeshLayout(const CMeshPoseBuffer& poses, const char* operation) {
  if (poses.GetVertexSize() != MeshVertexSize) {
    VORN_THROW(CRuntimeException, Common::MakeString("%s: vertices of %u bytes, not %u", operation,
                                                     poses.GetVertexSize(), MeshVertexSize));
  }
}

bool NearlyEqual(float a, float b) { return std::fabs(a - b) <= FLT_EPSILON; }

bool WithinOne(float v) { return v >= 1.0f - FLT_EPSILON && v <= 1.0f + FLT_EPSILON; }
bool WithinZero(float v) { return v >= -FLT_EPSILON && v <= FLT_EPSILON; }

// Holds one reference to a D3DX mesh.
class D3DXMeshHolder {
 public:
  D3DXMeshHolder() = default;
  // Takes over the caller's reference without AddRef, as D3DX hands out new meshes already counted
  // once; the destructor gives that one back.
  explicit D3DXMeshHolder(ID3DXMesh* mesh) : mesh(mesh) {}
  D3DXMeshHolder(const D3DXMeshHolder&) = delete;
  D3DXMeshHolder& operator=(const D3DXMeshHolder&) = delete;
  ~D3DXMeshHolder() {
    if (mesh != nullptr) mesh->Release();
  }
  void reset(ID3DXMesh* other) {
    if (mesh != nullptr) mesh->Release();
    mesh = other;
  }
  ID3DXMesh* get() const { return mesh; }
  ID3DXMesh* operator->() const { return mesh; }
  explicit operator bool() const { return mesh != nullptr; }

 private:
  ID3DXMesh* mesh = nullptr;
};

// A new D3DX mesh in system memory of the mesh vertex layout, its three
// buffers locked until the end of the scope.
class LockedD3DXMesh {
 public:
  // The options do not include D3DXMESH_32BIT, so the indices are 16-bit and can be written as
  // WORD; CreateFromD3DXMesh insists on the same.
  LockedD3DXMesh(DWORD faceCount, DWORD vertexCount)
      : mesh(CreateD3DXMesh(faceCount, vertexCount, D3DXMESH_SYSTEMMEM, MeshVertexFormat)) {
    if (!mesh) VORN_THROW(CNullPointerException, "null");
    ID3DXMesh& m = *mesh.get();
    BYTE* v = nullptr;
    BYTE* i = nullptr;
    DWORD* a = nullptr;
    if (FAILED(m.LockVertexBuffer(0, &v))) VORN_THROW(CRuntimeException, "ID3DXMesh::LockVertexBuffer");
    vertexLocked = true;
    if (FAILED(m.LockIndexBuffer(0, &i))) VORN_THROW(CRuntimeException, "ID3DXMesh::LockIndexBuffer");
    indexLocked = true;
    if (FAILED(m.LockAttributeBuffer(0, &a))) VORN_THROW(CRuntimeException, "ID3DXMesh::LockAttributeBuffer");
    attributeLocked = true;
    vertices = v;
    indices = reinterpret_cast<WORD*>(i);
    attributes = a;
  }
  LockedD3DXMesh(const LockedD3DXMesh&) = delete;
  LockedD3DXMesh& operator=(const LockedD3DXMesh&) = delete;
  ~LockedD3DXMesh() { Unlock(); }

  // Called before the mesh is passed on to CreateFromD3DXMesh, which reads the same buffers.
  // Clearing the flags lets the destructor call it a second time without effect.
  void Unlock() {
    if (!mesh) return;
    if (vertexLocked) mesh->UnlockVertexBuffer();
    if (indexLocked) mesh->UnlockIndexBuffer();
    if (attributeLocked) mesh->UnlockAttributeBuffer();
    vertexLocked = indexLocked = attributeLocked = false;
  }

  D3DXMeshHolder mesh;
  BYTE* vertices = nullptr;
  WORD* indices = nullptr;
  DWORD* attributes = nullptr;

 private:
  bool vertexLocked = false;
  bool indexLocked = false;
  bool attributeLocked = false;
};

// One subset index per face.
const uint32_t* FaceSubsetTable(const CMeshData& data) {
  // Both the index lists and their table can be missing, and each case raises. The pointer
  // returned stays owned by the mesh data and is valid only while they keep the table.
  const smart_ptr<uint32_t>& table = Require(data.subsetIndices).faceSubsets;
  if (!table) VORN_THROW(CNullPointerException, "null");
  return table.get();
}

// The new mesh needs a buffer of its own: in-place edits such as the corner swap of Mirror write
// straight into it.
smart_ptr<IDirect3DIndexBuffer8> CopyIndexBuffer(IDirect3DIndexBuffer8* source) {
  smart_ptr<IDirect3DIndexBuffer8> copy = VTL::make_released_ptr(CD3D8::GetInstance().CloneIndexBuffer(source));
  Require(copy);
  return copy;
}

}  // namespace

std::string GridPartName(const std::string& meshName, int32_t row, int32_t column) {
  return Common::MakeString("%s_div:%d_%d", meshName.c_str(), row, column);
}

// ---- in-place edits ---------------------------------------------------------------

void CMesh8::ScaleVertices(const D3DXVECTOR3& factors) {
  // The data may be shared with copies of this mesh, so the detach comes before any edit; poses is
  // read afterwards since meshData may then point to the copy.
  DetachMeshData();
  if (!meshData->poses) return;
  if (WithinOne(factors.x) && WithinOne(factors.y) && WithinOne(factors.z)) return;
  meshData->poses->Scale(factors);
  // The vertex buffer object still holds an upload of the old positions, so it is attached again
  // after the poses change; the bounding sphere has to follow for the same reason.
  Require(vertexBuffer).Attach(*this);
  meshData->UpdateBoundingSphere();
}

void CMesh8::TranslateVertices(const D3DXVECTOR3& offset) {
  DetachMeshData();
  if (!meshData->poses) return;
  if (WithinZero(offset.x) && WithinZero(offset.y) && WithinZero(offset.z)) return;
  meshData->poses->Translate(offset);
  Require(vertexBuffer).Attach(*this);
  meshData->UpdateBoundingSphere();
}

void CMesh8::TransformVertices(const D3DXMATRIX& matrix) {
  DetachMeshData();
  if (!meshData->poses) return;
  if (D3DXMatrixIsIdentity(&matrix)) return;
  meshData->poses->Transform(matrix);
  Require(vertexBuffer).Attach(*this);
  meshData->UpdateBoundingSphere();
}

void CMesh8::Mirror(uint32_t axis) {
  DetachMeshData();
  // An unknown axis changes nothing: reversing the winding alone would turn
  // every face away.
  if (!meshData->poses || axis == MirrorNone || axis > MirrorZ) return;
  meshData->poses->Mirror(static_cast<int>(axis));
  WORD* indices = LockIndices();
  {
    Unlocker unlock([this] { UnlockIndices(false); });
    // Mirroring turns the winding round; swapping corners 1 and 2 turns it back. A face 4, 5, 6
    // becomes 4, 6, 5, the same triangle with its front restored.
    for (uint32_t face = 0; face < meshData->faceCount; ++face) std::swap(indices[face * 3 + 1], indices[face * 3 + 2]);
  }
  Require(vertexBuffer).Attach(*this);
  meshData->UpdateBoundingSphere();
}

// ---- new meshes from this one -----------------------------------------------------------

CMesh8 CMesh8::DetachGeometry(uint32_t mirrorAxis) {
  if (!meshData->poses) return CMesh8();
  CMesh8 copy(*this);
  // DeepCopy runs before the share is given back: if it throws, copy still points to the shared
  // data and the count still matches its users.
  CMeshData* own = meshData->DeepCopy();
  --meshData->shareCount;  // the share the copy took of this mesh's data
  copy.meshData = own;
  if (mirrorAxis != MirrorNone) copy.Mirror(mirrorAxis);
  copy.Detach(DetachVertexBuffer);
  return copy;
}

CMesh8 CMesh8::SnapshotFrame(bool blendColour, bool blendTexture, uint32_t snapshotMotion, uint32_t snapshotFrame,
                             bool blend) {
  if (!meshData->poses) return CMesh8();
  const CMeshPoseBuffer& poses = *meshData->poses;
  // One pose leaves nothing to choose or blend and needs no animation, so the motion and frame
  // arguments are ignored.
  if (poses.GetPoseCount() == 1) return DetachGeometry(MirrorNone);
  // This value selects the mesh's current motion; the frame argument is then dropped too and the
  // mesh's current frame taken.
  if (snapshotMotion == 0xFFFFFFFF) {
    snapshotMotion = motion;
    snapshotFrame = frame;
  }
  const CMeshAnimation::MotionFrame& key =
      Require(meshData->animation).GetMotion(snapshotMotion).GetFrame(snapshotFrame);
  // The share of pose B, as the draw passes blend it: the snapshot freezes
  // what the mesh shows at that frame.
  smart_ptr<CMeshPoseBuffer> still;
  if (blend && key.poseA != key.poseB) {
    still = poses.Blend(key.poseA, key.poseB, blendColour, blendTexture, key.t);
  } else {
    // Without blending the nearer pose wins: t = 0.3 takes pose A, 0.5 and above pose B. Equal
    // poses come this way too, where either choice is the same.
    still = poses.ExtractPose(key.t < 0.5f ? key.poseA : key.poseB);
  }
  smart_ptr<IDirect3DIndexBuffer8> indices = CopyIndexBuffer(meshData->indexBuffer.get());
  return CMesh8(name, still, meshData->faceCount, indices, meshData->subsetIndices, subsets, {}, {});
}

CMesh8 CMesh8::UnweldFaces() {
  if (!meshData->poses) return CMesh8();
  const uint32_t faces = meshData->faceCount;
  // Each corner gets a vertex of its own, so 21845 faces (65535 vertices) are the most that fit.
  if (faces * 3 > MaxVertices) {
    VORN_THROW(CRuntimeException, Common::MakeString("CMesh8::UnweldFaces: %u faces need more than %u vertices",
                                                     faces, MaxVertices));
  }
  smart_ptr<IDirect3DIndexBuffer8> indices = VTL::make_released_ptr(
      CD3D8::GetInstance().CreateIndexBuffer(faces, D3DFMT_INDEX16, BuilderBufferPool, 0));
  BYTE* bytes = nullptr;
  if (FAILED(Require(indices).Lock(0, 0, &bytes, 0))) VORN_THROW(CRuntimeException, "CMesh8::UnweldFaces lock");
  WORD* written = reinterpret_cast<WORD*>(bytes);
  // Corner i of the face list is vertex i, so face 2 uses 6, 7, 8. This relies on Unindex laying
  // the vertices out in that same corner order.
  for (uint32_t i = 0; i < faces * 3; ++i) written[i] = static_cast<WORD>(i);
  indices->Unlock();
  smart_ptr<CMeshPoseBuffer> poses = meshData->poses->Unindex(meshData->indexBuffer.get(), meshData->faceCount);
  Require(poses);
  // Unwelding keeps the face order, so the per-face table still applies, while the subset lists,
  // made for the old indices, are not passed on.
  return CMesh8(name, poses, indices, Require(meshData->subsetIndices).faceSubsets, subsets, {}, {});
}

// ---- merging and cutting --------------------------------------------------------

CMesh8 CMesh8::Combine(const std::string& combinedName, const std::vector<CMesh8>& meshes, uint32_t optimiseFlags) {
  if (meshes.empty()) return CMesh8();
  uint32_t faceTotal = 0;
  uint32_t vertexTotal = 0;
  for (const CMesh8& mesh : meshes) {
    const CMeshPoseBuffer& poses = Require(mesh.meshData->poses);
    RequireMeshLayout(poses, "CMesh8::Combine");
    faceTotal += mesh.meshData->faceCount;
    vertexTotal += poses.GetVertexCount();
  }
  if (faceTotal == 0 || vertexTotal == 0) return CMesh8();
  // The limit also makes the narrowing to WORD below exact: an index is below its mesh's vertex
  // count, so with the offset added it stays below 65535.
  if (vertexTotal > MaxVertices) {
    VORN_THROW(CRuntimeException, Common::MakeString("CMesh8::Combine: %u vertices, at most %u", vertexTotal,
                                                     MaxVertices));
  }

  LockedD3DXMesh merged(faceTotal, vertexTotal);
  std::vector<CMeshSubset> mergedSubsets;
  uint32_t vertexOffset = 0;
  uint32_t faceOffset = 0;
  for (const CMesh8& constMesh : meshes) {
    // Reading the indices locks and unlocks the shared buffer; nothing changes.
    CMesh8& mesh = const_cast<CMesh8&>(constMesh);
    // renumber maps this mesh's subset numbers to those of the merged list. If its two subsets
    // match merged ones 0 and 2, it is {0, 2}, and a face of subset 1 gets attribute 2.
    std::vector<uint32_t> renumber;
    for (const CMeshSubset& subset : mesh.subsets) {
      size_t found = 0;
      for (; found < mergedSubsets.size(); ++found) {
        const CMeshSubset& m = mergedSubsets[found];
        const D3DCOLORVALUE& a = m.material.Emissive;
        const D3DCOLORVALUE& b = subset.material.Emissive;
        // Only render mode, texture and emissive colour are compared; where they match, the record
        // added first stands for both, with its name and its other material values.
        if (m.renderMode == subset.renderMode && m.texture.GetTexture() == subset.texture.GetTexture() &&
            NearlyEqual(a.r, b.r) && NearlyEqual(a.g, b.g) && NearlyEqual(a.b, b.b) && NearlyEqual(a.a, b.a)) {
          break;
        }
      }
      if (found == mergedSubsets.size()) mergedSubsets.push_back(subset);
      renumber.push_back(static_cast<uint32_t>(found));
    }

    const CMeshPoseBuffer& poses = *mesh.meshData->poses;
    // Only the first kept pose goes in, so an animated mesh is merged as a still.
    std::memcpy(merged.vertices + static_cast<size_t>(vertexOffset) * MeshVertexSize, FirstPose(poses),
                static_cast<size_t>(poses.GetVertexCount()) * MeshVertexSize);
    const uint32_t* faceSubsets = FaceSubsetTable(*mesh.meshData);
    {
      IndexRead read(mesh);
      for (uint32_t face = 0; face < mesh.meshData->faceCount; ++face) {
        for (uint32_t corner = 0; corner < 3; ++corner) {
          // With 100 vertices already copied, index 5 of this mesh becomes 105.
          merged.indices[(faceOffset + face) * 3 + corner] = static_cast<WORD>(read.At(face, corner) + vertexOffset);
        }
        const uint32_t subset = faceSubsets[face];
        if (subset >= renumber.size()) VORN_THROW(CIndexOutOfBoundsException, "out of Index");
        merged.attributes[faceOffset + face] = renumber[subset];
      }
    }
    vertexOffset += poses.GetVertexCount();
    faceOffset += mesh.meshData->faceCount;
  }
  merged.Unlock();
  return CreateFromD3DXMesh(combinedName, merged.mesh.get(), mergedSubsets, optimiseFlags);
}

void CMesh8::GetXZRange(float xRange[2], float zRange[2]) {
  xRange[0] = xRange[1] = zRange[0] = zRange[1] = 0.0f;
  if (!meshData->poses) return;
  const BYTE* pose = FirstPose(*meshData->poses);
  float minX = FLT_MAX, maxX = -FLT_MAX, minZ = FLT_MAX, maxZ = -FLT_MAX;
  {
    IndexRead read(*this);
    for (uint32_t face = 0; face < meshData->faceCount; ++face) {
      for (uint32_t corner = 0; corner < 3; ++corner) {
        // Walking the faces instead of the vertex array leaves vertices that no face uses out of
        // the range.
        const MeshVertex& v = VertexAt(pose, read.At(face, corner));
        minX = std::min(minX, v.x);
        maxX = std::max(maxX, v.x);
        minZ = std::min(minZ, v.z);
        maxZ = std::max(maxZ, v.z);
      }
    }
  }
  // The half unit on each side puts the outermost vertices strictly inside the range: x from 0 to
  // 20 gives -0.5 to 20.5.
  xRange[0] = minX - 0.5f;
  xRange[1] = maxX + 0.5f;
  zRange[0] = minZ - 0.5f;
  zRange[1] = maxZ + 0.5f;
}

void CMesh8::PartitionFaces(float cellWidth, float cellDepth, float xRange[2], float zRange[2], int32_t& columns,
                            int32_t& rows, smart_ptr<std::vector<uint16_t>>& cells) {
  if (!meshData->poses) {
    xRange[0] = xRange[1] = zRange[0] = zRange[1] = 0.0f;
    columns = rows = 0;
    cells.reset();
    return;
  }
  RequireMeshLayout(*meshData->poses, "CMesh8::PartitionFaces");
  GetXZRange(xRange, zRange);
  columns = ComputeGridCellCount(xRange[0], xRange[1], cellWidth);
  rows = ComputeGridCellCount(zRange[0], zRange[1], cellDepth);
  const size_t count = static_cast<size_t>(columns) * static_cast<size_t>(rows);
  cells.reset();
  if (count > 0) cells.reset(new std::vector<uint16_t>[count], true, count, true);

  const BYTE* pose = FirstPose(*meshData->poses);
  IndexRead read(*this);
  for (uint32_t face = 0; face < meshData->faceCount; ++face) {
    // A face goes to the cell of its first corner alone: it lands in at most one list, so parts do
    // not repeat it, and it may reach over the cell's edge.
    const MeshVertex& p = VertexAt(pose, read.At(face, 0));
    const float column = std::trunc((p.x - xRange[0]) / cellWidth);
    const float row = std::trunc((p.z - zRange[0]) / cellDepth);
    // Compared as floats before the casts, so a value outside the grid, or a NaN, leaves the face
    // out instead of becoming a wild index.
    if (column >= 0.0f && row >= 0.0f && column < static_cast<float>(columns) && row < static_cast<float>(rows)) {
      // Cells lie row by row: with 4 columns, row 1 and column 2 give cell 6. For x = 12 in a
      // range from -0.5 with width 10, the column is trunc(1.25) = 1.
      cells[static_cast<size_t>(row) * columns + static_cast<size_t>(column)].push_back(static_cast<uint16_t>(face));
    }
  }
}

void CMesh8::Subdivide(float cellWidth, float cellDepth, float xRange[2], float zRange[2], int32_t& columns,
                       int32_t& rows, smart_ptr<std::vector<CMesh8>>& parts, uint32_t optimiseFlags) {
  smart_ptr<std::vector<uint16_t>> cells;
  PartitionFaces(cellWidth, cellDepth, xRange, zRange, columns, rows, cells);
  parts.reset();
  // This also covers a mesh without poses, for which PartitionFaces sets rows to 0 and leaves
  // cells empty.
  if (rows <= 0) return;
  parts.reset(new std::vector<CMesh8>[rows], true, static_cast<size_t>(rows), true);
  const uint32_t* faceSubsets = FaceSubsetTable(*meshData);
  for (int32_t i = 0; i < rows; ++i) {
    parts[i].resize(static_cast<size_t>(columns));
    for (int32_t j = 0; j < columns; ++j) {
      const std::string partName = GridPartName(name, i, j);
      // The index repeats the row-by-row layout of PartitionFaces. A cell without faces yields an
      // empty mesh, so parts keeps its full shape of rows by columns.
      parts[i][j] = ExtractFaces(partName, *this, faceSubsets, cells[static_cast<size_t>(i) * columns + j],
                                 optimiseFlags);
    }
  }
}

CMesh8 CMesh8::ExtractFaces(const std::string& partName, CMesh8& source, const uint32_t* faceSubsets,
                            const std::vector<uint16_t>& faces, uint32_t optimiseFlags) {
  if (faces.empty()) return CMesh8();
  if (faceSubsets == nullptr) VORN_THROW(CNullPointerException, "null");
  const CMeshPoseBuffer& poses = Require(source.meshData->poses);
  RequireMeshLayout(poses, "CMesh8::ExtractFaces");
  const uint32_t n = static_cast<uint32_t>(faces.size());
  if (n * 3 > MaxVertices) {
    VORN_THROW(CRuntimeException,
               Common::MakeString("CMesh8::ExtractFaces: %u faces need more than %u vertices", n, MaxVertices));
  }

  LockedD3DXMesh part(n, n * 3);
  // -1 marks a subset not met yet, so the part lists just the subsets its faces use, in order of
  // first use. Faces of subsets 4, 2, 4 get attributes 0, 1, 0, with the records of 4 and 2.
  std::vector<int32_t> remap(source.subsets.size(), -1);
  std::vector<CMeshSubset> partSubsets;
  const BYTE* pose = FirstPose(poses);
  MeshVertex* vertices = reinterpret_cast<MeshVertex*>(part.vertices);
  {
    IndexRead read(source);
    for (uint32_t k = 0; k < n; ++k) {
      const uint32_t face = faces[k];
      if (face >= source.meshData->faceCount) VORN_THROW(CIndexOutOfBoundsException, "out of Index");
      for (uint32_t corner = 0; corner < 3; ++corner) {
        // Vertices are copied per corner, not shared, which is why the mesh was created with n * 3
        // of them; corner 1 of the third face is vertex 7.
        vertices[k * 3 + corner] = VertexAt(pose, read.At(face, corner));
        part.indices[k * 3 + corner] = static_cast<WORD>(k * 3 + corner);
      }
      const uint32_t subset = faceSubsets[face];
      if (subset >= remap.size()) VORN_THROW(CIndexOutOfBoundsException, "out of Index");
      if (remap[subset] == -1) {
        remap[subset] = static_cast<int32_t>(partSubsets.size());
        partSubsets.push_back(source.subsets[subset]);
      }
      part.attributes[k] = static_cast<DWORD>(remap[subset]);
    }
  }
  part.Unlock();
  return CreateFromD3DXMesh(partName, part.mesh.get(), partSubsets, optimiseFlags);
}

CMesh8 CMesh8::CreateFromD3DXMesh(const std::string& meshName, ID3DXMesh* mesh,
                                  const std::vector<CMeshSubset>& meshSubsets, uint32_t optimiseFlags) {
  // Having nothing to draw gives an empty mesh, not an exception. The null test has to come first,
  // as the other calls go through the pointer.
  if (mesh == nullptr || mesh->GetNumFaces() == 0 || meshSubsets.empty()) return CMesh8();
  if (mesh->GetOptions() & D3DXMESH_32BIT) VORN_THROW(CRuntimeException, "CMesh8::CreateFromD3DXMesh: 32-bit indices");

  D3DXMeshHolder optimised;
  if (optimiseFlags != 0) {
    // The table holds three neighbours per face, and Optimize needs it as input. With epsilon 0
    // only corners at the same position count as shared.
    std::vector<DWORD> adjacency(static_cast<size_t>(mesh->GetNumFaces()) * 3);
    ID3DXMesh* result = nullptr;
    if (FAILED(mesh->GenerateAdjacency(0.0f, adjacency.data())) ||
        FAILED(mesh->Optimize(optimiseFlags, adjacency.data(), nullptr, nullptr, nullptr, &result)) ||
        result == nullptr) {
      VORN_THROW(CRuntimeException, "CMesh8::CreateFromD3DXMesh: the mesh cannot be optimised");
    }
    // Optimize makes a new mesh and leaves the caller's alone. The holder owns it until the
    // function ends, so the plain pointer mesh stays valid for the reads below.
    optimised.reset(result);
    mesh = result;
  }

  const DWORD faceCount = mesh->GetNumFaces();
  const DWORD vertexCount = mesh->GetNumVertices();
  if (faceCount > 0xFFFF || vertexCount > MaxVertices) {
    VORN_THROW(CRuntimeException, Common::MakeString("CMesh8::CreateFromD3DXMesh: %lu faces, %lu vertices",
                                                     static_cast<unsigned long>(faceCount),
                                                     static_cast<unsigned long>(vertexCount)));
  }

  smart_ptr<CMeshPoseBuffer> poses(new CMeshPoseBuffer(mesh->GetFVF(), static_cast<uint16_t>(vertexCount), 1));
  if (vertexCount > 0) {
    BYTE* source = nullptr;
    if (FAILED(mesh->LockVertexBuffer(D3DLOCK_READONLY, &source))) {
      VORN_THROW(CRuntimeException, "ID3DXMesh::LockVertexBuffer");
    }
    Unlocker unlock([mesh] { mesh->UnlockVertexBuffer(); });
    std::memcpy(poses->GetPose(0), source, static_cast<size_t>(vertexCount) * poses->GetVertexSize());
  }

  IDirect3DIndexBuffer8* meshIndices = nullptr;
  if (FAILED(mesh->GetIndexBuffer(&meshIndices))) meshIndices = nullptr;
  // GetIndexBuffer adds a reference, which heldIndices gives back; the new mesh gets a copy that
  // does not depend on the D3DX mesh.
  smart_ptr<IDirect3DIndexBuffer8> heldIndices = VTL::make_released_ptr(meshIndices);
  smart_ptr<IDirect3DIndexBuffer8> indices = CopyIndexBuffer(heldIndices.get());

  smart_ptr<uint32_t> faceSubsets;
  faceSubsets.reset(new uint32_t[faceCount], true, faceCount, true);
  {
    // Read from the optimised mesh where there is one, since optimising can reorder the faces and
    // the table has to follow the order of the copied indices.
    DWORD* attributes = nullptr;
    if (FAILED(mesh->LockAttributeBuffer(D3DLOCK_READONLY, &attributes))) {
      VORN_THROW(CRuntimeException, "ID3DXMesh::LockAttributeBuffer");
    }
    Unlocker unlock([mesh] { mesh->UnlockAttributeBuffer(); });
    for (DWORD face = 0; face < faceCount; ++face) faceSubsets[face] = attributes[face];
  }
  return CMesh8(meshName, poses, indices, faceSubsets, meshSubsets, {}, {});
}

// ---- textures -------------------------------------------------------------------

std::string CMesh8::ReplaceTexturePack(const std::string& newPack, const std::string& oldPack) {
  if (subsets.empty()) return std::string();
  std::string pack = oldPack;
  if (pack.empty()) {
    std::string first;
    // With no old pack given, one is chosen only if every subset's texture names a pack and all
    // are the same; a single texture without one leaves pack empty and nothing is replaced.
    bool same = Common::GetPackName(subsets[0].texture.GetName(), first);
    for (size_t i = 1; same && i < subsets.size(); ++i) {
      std::string other;
      same = Common::GetPackName(subsets[i].texture.GetName(), other) && other == first;
    }
    if (same) pack = first;
  }
  if (pack.empty()) return std::string();
  for (CMeshSubset& subset : subsets) {
    std::string subsetPack, entry;
    // Subsets of other packs keep their texture. With the new pack p, an entry a.dds is loaded as
    // p/a.dds.
    if (Common::GetPackName(subset.texture.GetName(), subsetPack) && subsetPack == pack &&
        Common::GetPackEntryName(subset.texture.GetName(), entry)) {
      subset.texture = CTexture8::Load(newPack + "/" + entry, 1, D3DPOOL_MANAGED, 0);
    }
  }
  // The pack that was looked for is returned whether or not some subset matched; the empty string
  // returned earlier tells that nothing was replaced.
  return pack;
}

}  // namespace vornSDK::DX8
