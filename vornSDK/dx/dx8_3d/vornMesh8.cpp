/*
 * Builds a drawable mesh from its parts, lets copies share its geometry until one of them changes
 * it, and queues its subsets for drawing. CSubsetIndices sorts the faces by subset, and Build
 * stores the shared data, makes the draw pass and then the vertex buffer object. Edits mark
 * subsets on that object; TestAndClearDirty and CheckFrame later report what needs filling, and
 * detach the mesh from a shared object first. Geometry is shared by the count in CMeshData, the
 * vertex buffer object by its smart pointer's count.
 */
#include "dx/dx8_3d/vornMesh8.h"

#include <algorithm>
#include <cstring>

#include "Common/vornException.h"
#include "dx/dx8_3d/vornD3D8.h"
#include "dx/dx8_3d/vornRenderMode.h"

namespace vornSDK::DX8 {

using Common::CIndexOutOfBoundsException;
using Common::CNullPointerException;
using Common::CRuntimeException;
using VTL::smart_ptr;

// ---- CSubsetIndices -------------------------------------------------------------

CSubsetIndices::CSubsetIndices(IDirect3DIndexBuffer8* indexBuffer, uint16_t faceCount,
                               const smart_ptr<uint32_t>& table, uint32_t subsetCount)
    : runs(subsetCount), faceCounts(subsetCount, 0), faceSubsets(table) {
  if (!table) VORN_THROW(CNullPointerException, "null");
  if (table.size() < faceCount) VORN_THROW(CIndexOutOfBoundsException, "out of Index");
  // A face naming a subset that does not exist would be filed out of bounds.
  for (uint32_t f = 0; f < faceCount; ++f) {
    if (table.get()[f] >= subsetCount) VORN_THROW(CIndexOutOfBoundsException, "out of Index");
  }
  // A run is filed when the subset changes, and the last one after the loop. The table 0, 0, 1, 0
  // gives subset 0 the runs {0, 2} and {3, 1} and subset 1 the run {2, 1}.
  if (faceCount > 0) {
    uint32_t current = table.get()[0];
    uint32_t start = 0;
    uint32_t length = 1;
    for (uint32_t f = 1; f < faceCount; ++f) {
      const uint32_t s = table.get()[f];
      if (s == current) {
        ++length;
        continue;
      }
      runs[current].push_back({start, length});
      faceCounts[current] += length;
      current = s;
      start = f;
      length = 1;
    }
    runs[current].push_back({start, length});
    faceCounts[current] += length;
  }

  if (indexBuffer == nullptr) VORN_THROW(CNullPointerException, "null");
  D3DINDEXBUFFER_DESC desc{};
  // A face takes three 16-bit indices, so 10 faces need 60 bytes. This keeps the copies below
  // inside the locked buffer.
  if (FAILED(indexBuffer->GetDesc(&desc)) || desc.Size < static_cast<UINT>(faceCount) * 6) {
    VORN_THROW(CRuntimeException, "CSubsetIndices index buffer too small");
  }
  BYTE* locked = nullptr;
  if (FAILED(indexBuffer->Lock(0, 0, &locked, 0))) VORN_THROW(CRuntimeException, "CSubsetIndices Lock");
  const auto* source = reinterpret_cast<const uint16_t*>(locked);
  indices.resize(subsetCount);
  for (uint32_t s = 0; s < subsetCount; ++s) {
    if (faceCounts[s] == 0) continue;
    smart_ptr<uint16_t> copy;
    copy.reset(new uint16_t[faceCounts[s] * 3], true, faceCounts[s] * 3, true);
    uint16_t* out = copy.get();
    for (const Run& run : runs[s]) {
      std::memcpy(out, source + run.firstFace * 3, run.faceCount * 3 * sizeof(uint16_t));
      out += run.faceCount * 3;
    }
    indices[s] = copy;
  }
  indexBuffer->Unlock();
  // Each subset's distinct vertices in ascending order: marked over the span
  // its indices cover and read back in order, in time linear in the faces
  // (a map's parts hold tens of thousands).
  vertices.resize(subsetCount);
  std::vector<uint8_t> named;
  for (uint32_t s = 0; s < subsetCount; ++s) {
    if (faceCounts[s] == 0) continue;
    const uint16_t* first = indices[s].get();
    const uint16_t* last = first + faceCounts[s] * 3;
    const auto [low, high] = std::minmax_element(first, last);
    // With the indices 5, 7, 9, 7, 9, 12 the span is 5 to 12: eight flags, of which 0, 2, 4 and 7
    // are set, giving the vertices 5, 7, 9 and 12. assign also wipes the previous subset's flags.
    named.assign(static_cast<size_t>(*high - *low) + 1, 0);
    for (const uint16_t* i = first; i != last; ++i) named[*i - *low] = 1;
    std::vector<uint16_t>& distinct = vertices[s];
    distinct.clear();
    for (size_t v = 0; v < named.size(); ++v)
      if (named[v]) distinct.push_back(static_cast<uint16_t>(*low + v));
  }
}

// ---- CMeshData --------------------------------------------------------------------

CMeshData* CMeshData::DeepCopy() const {
  // The subset lists can stay shared because UnlockIndices replaces the pointer instead of
  // altering the lists. Without poses the index buffer is not carried over.
  auto* copy = new CMeshData;
  copy->faceCount = faceCount;
  copy->sphereCentre = sphereCentre;
  copy->sphereRadius = sphereRadius;
  copy->poseNames = poseNames;
  copy->animation = animation;
  copy->subsetIndices = subsetIndices;
  if (poses) {
    copy->poses = smart_ptr<CMeshPoseBuffer>(new CMeshPoseBuffer(*poses));
    if (indexBuffer) copy->indexBuffer = VTL::make_released_ptr(CD3D8::GetInstance().CloneIndexBuffer(indexBuffer.get()));
  }
  return copy;
}

// Zeroed first for a mesh without poses. GetVertices does not lead here, so the sphere stays as it
// was after vertices are edited through its pointer.
void CMeshData::UpdateBoundingSphere() {
  sphereCentre = D3DXVECTOR3(0.0f, 0.0f, 0.0f);
  sphereRadius = 0.0f;
  if (poses) poses->ComputeBoundingSphere(sphereCentre, sphereRadius);
}

// ---- vertex buffer objects ----------------------------------------------------------

CMeshVertexBuffer::CMeshVertexBuffer(IDirect3DVertexBuffer8* buffer, uint32_t subsets)
    : subsetCount(subsets), vertexBuffer(VTL::make_released_ptr(buffer)) {
  if (subsetCount > 0) {
    dirty.reset(new uint8_t[subsetCount], true, subsetCount, true);
    std::fill(dirty.get(), dirty.get() + subsetCount, uint8_t{1});
  }
}

// The marks and the uploaded pair go along with the buffer, because they say which of its vertices
// are out of date; without them a pending change would be lost.
smart_ptr<IMeshVertexBuffer> CMeshVertexBuffer::Clone() const {
  auto* copy = new CMeshVertexBuffer;
  copy->motionUploaded = motionUploaded;
  copy->frameUploaded = frameUploaded;
  copy->subsetCount = subsetCount;
  if (subsetCount > 0) {
    copy->dirty.reset(new uint8_t[subsetCount], true, subsetCount, true);
    std::copy(dirty.get(), dirty.get() + subsetCount, copy->dirty.get());
  }
  if (vertexBuffer) copy->vertexBuffer = VTL::make_released_ptr(CD3D8::GetInstance().CloneVertexBuffer(vertexBuffer.get()));
  return smart_ptr<IMeshVertexBuffer>(copy);
}

// Marks the object without detaching it, so the mark counts for the meshes sharing it. An index
// past the end raises here, while IsDirty answers false.
void CMeshVertexBuffer::SetDirty(uint32_t subset) {
  if (subset == AllSubsets) {
    if (subsetCount > 0) std::fill(dirty.get(), dirty.get() + subsetCount, uint8_t{1});
    return;
  }
  if (subset >= subsetCount) VORN_THROW(CIndexOutOfBoundsException, "out of Index");
  dirty.get()[subset] = 1;
}

bool CMeshVertexBuffer::IsDirty(uint32_t subset) const { return subset < subsetCount && dirty.get()[subset] != 0; }

// Expects the mesh to hold this object. Detach may put a clone in its place, so the flag is
// reached through mesh.vertexBuffer; the cast holds because Clone returns the same class. On true
// the caller must fill the subset, as its mark is gone.
bool CMeshVertexBuffer::TestAndClearDirty(CMesh8& mesh, uint32_t subset) {
  if (!IsDirty(subset)) return false;
  // The mark is cleared on the object the mesh uploads into: a copy left with
  // this object keeps its mark, so a change it still has to show is not lost.
  mesh.Detach(CMesh8::DetachVertexBuffer);
  auto* own = static_cast<CMeshVertexBuffer*>(mesh.vertexBuffer.get());
  own->dirty.get()[subset] = 0;
  return true;
}

// The pair is recorded before the upload, so a change is reported once and the caller must act on
// it. With motion 0, frame 4 uploaded and the mesh at frame 5, the first call stores 0 and 5 and
// returns true, the next returns false.
bool CMeshVertexBuffer::CheckFrame(CMesh8& mesh) {
  const CMeshAnimation* animation = mesh.GetMeshData().animation.get();
  const bool changed = animation != nullptr && animation->GetMotionCount() > 0 &&
                       (motionUploaded != mesh.motion || frameUploaded != mesh.frame);
  // Without a change the stored pair is already equal or there are no motions, so no detaching is
  // needed.
  CMeshVertexBuffer* target = this;
  if (changed) {
    // As above: the pair that was uploaded is remembered only where it was.
    mesh.Detach(CMesh8::DetachVertexBuffer);
    target = static_cast<CMeshVertexBuffer*>(mesh.vertexBuffer.get());
  }
  target->motionUploaded = mesh.motion;
  target->frameUploaded = mesh.frame;
  return changed;
}

// Needs the draw pass and this object already in place in the mesh. The count is held in a local
// because a Prepare that detaches replaces mesh.vertexBuffer during the loop.
void CMeshVertexBuffer::Attach(CMesh8& mesh) {
  mesh.vertexBuffer->SetDirty(AllSubsets);
  const uint32_t count = subsetCount;
  for (uint32_t i = 0; i < count; ++i) mesh.drawPass->Prepare(i, mesh);
}

smart_ptr<IMeshVertexBuffer> CNullMeshVertexBuffer::Clone() const {
  return smart_ptr<IMeshVertexBuffer>(new CNullMeshVertexBuffer);
}

// The flags are counted from the subset lists, not from the mesh's own subsets; without lists
// there are none to mark.
smart_ptr<IMeshVertexBuffer> CreateMeshVertexBuffer(const CMesh8& mesh) {
  const CMeshData& data = mesh.GetMeshData();
  if (!data.poses) return smart_ptr<IMeshVertexBuffer>(new CNullMeshVertexBuffer);
  IDirect3DVertexBuffer8* buffer = CD3D8::GetInstance().CreateVertexBuffer(
      data.poses->GetVertexCount(), data.poses->GetVertexFormat(), BuilderBufferPool, 0);
  const uint32_t subsets = data.subsetIndices ? data.subsetIndices->GetSubsetCount() : 0;
  return smart_ptr<IMeshVertexBuffer>(new CMeshVertexBuffer(buffer, subsets));
}

// ---- CMesh8: construction and sharing -------------------------------------------------

CMesh8::CMesh8() : meshData(new CMeshData) {}

CMesh8::CMesh8(const std::string& meshName, const smart_ptr<CMeshPoseBuffer>& poses,
               const smart_ptr<IDirect3DIndexBuffer8>& indexBuffer, const smart_ptr<uint32_t>& faceSubsets,
               const std::vector<CMeshSubset>& meshSubsets, const smart_ptr<CMeshAnimation>& animation,
               const smart_ptr<PoseNameTable>& poseNames)
    : meshData(new CMeshData) {
  try {
    if (!indexBuffer) VORN_THROW(CNullPointerException, "null");
    D3DINDEXBUFFER_DESC desc{};
    if (FAILED(indexBuffer->GetDesc(&desc))) VORN_THROW(CRuntimeException, "CMesh8 index buffer");
    // The face count is kept in 16 bits: 393210 bytes hold 65535 faces, the most accepted.
    if (desc.Size / 6 > 0xFFFF) VORN_THROW(CRuntimeException, "CMesh8 more than 65535 faces");
    const auto faceCount = static_cast<uint16_t>(desc.Size / 6);
    smart_ptr<CSubsetIndices> lists(new CSubsetIndices(indexBuffer.get(), faceCount, faceSubsets,
                                                       static_cast<uint32_t>(meshSubsets.size())));
    Build(meshName, poses, faceCount, indexBuffer, lists, meshSubsets, animation, poseNames);
  } catch (...) {
    // The destructor does not run when a constructor throws, so the raw meshData pointer is
    // dropped by hand.
    DropMeshData();
    throw;
  }
}

CMesh8::CMesh8(const std::string& meshName, const smart_ptr<CMeshPoseBuffer>& poses, uint16_t faceCount,
               const smart_ptr<IDirect3DIndexBuffer8>& indexBuffer, const smart_ptr<CSubsetIndices>& subsetIndices,
               const std::vector<CMeshSubset>& meshSubsets, const smart_ptr<CMeshAnimation>& animation,
               const smart_ptr<PoseNameTable>& poseNames)
    : meshData(new CMeshData) {
  try {
    Build(meshName, poses, faceCount, indexBuffer, subsetIndices, meshSubsets, animation, poseNames);
  } catch (...) {
    DropMeshData();
    throw;
  }
}

// The order matters: the draw pass is made from the filled mesh, the vertex buffer is sized from
// the poses and subset lists, and Attach needs both. Motion and frame are set earlier, so the
// first fill starts from 0 and 0.
void CMesh8::Build(const std::string& meshName, const smart_ptr<CMeshPoseBuffer>& poses, uint16_t faceCount,
                   const smart_ptr<IDirect3DIndexBuffer8>& indexBuffer, const smart_ptr<CSubsetIndices>& subsetIndices,
                   const std::vector<CMeshSubset>& meshSubsets, const smart_ptr<CMeshAnimation>& animation,
                   const smart_ptr<PoseNameTable>& poseNames) {
  name = meshName;
  subsets = meshSubsets;
  motion = 0;
  frame = 0;
  meshData->faceCount = faceCount;
  meshData->poses = poses;
  meshData->poseNames = poseNames;
  meshData->animation = animation;
  meshData->indexBuffer = indexBuffer;
  meshData->subsetIndices = subsetIndices;
  meshData->UpdateBoundingSphere();
  drawPass = smart_ptr<CDrawPass>(CreateDefaultDrawPass(*this));
  vertexBuffer = CreateMeshVertexBuffer(*this);
  vertexBuffer->Attach(*this);
}

CMesh8::CMesh8(const CMesh8& other)
    : name(other.name),
      subsets(other.subsets),
      motion(other.motion),
      frame(other.frame),
      drawPass(other.drawPass),
      vertexBuffer(other.vertexBuffer),
      meshData(other.meshData) {
  ++meshData->shareCount;
}

CMesh8& CMesh8::operator=(const CMesh8& other) {
  // Counted first: dropping ours may be dropping the same object.
  CMeshData* incoming = other.meshData;
  // On self-assignment a count of 1 goes to 2 and back to 1. DropMeshData then clears
  // other.meshData too, so the pointer is kept in a local.
  ++incoming->shareCount;
  DropMeshData();
  name = other.name;
  subsets = other.subsets;
  motion = other.motion;
  frame = other.frame;
  drawPass = other.drawPass;
  vertexBuffer = other.vertexBuffer;
  meshData = incoming;
  return *this;
}

CMesh8::~CMesh8() { DropMeshData(); }

// The last sharer deletes, and a second drop does nothing. The count is a plain integer, so
// sharing meshes must not be copied or dropped on several threads at once.
void CMesh8::DropMeshData() {
  if (meshData != nullptr && --meshData->shareCount == 0) delete meshData;
  meshData = nullptr;
}

void CMesh8::Detach(uint32_t flags) {
  if (flags & DetachVertexBuffer) {
    if (!vertexBuffer) VORN_THROW(CNullPointerException, "null");
    if (vertexBuffer.use_count() != 1) vertexBuffer = vertexBuffer->Clone();
  }
  if ((flags & DetachData) && meshData->shareCount > 1) {
    // Copied before the count goes down, so a failed copy leaves the mesh as it was. With three
    // sharers the old count becomes 2 and the copy has 1.
    CMeshData* copy = meshData->DeepCopy();
    --meshData->shareCount;
    meshData = copy;
  }
}

// ---- drawing ------------------------------------------------------------------------------

void CMesh8::Draw(const CCamera& camera, const D3DXMATRIX& world) {
  if (!meshData->poses || !meshData->subsetIndices) return;
  const CSubsetIndices& lists = *meshData->subsetIndices;
  // The two counts are kept separately and may differ; the smaller one keeps both subsets[i] and
  // faceCounts[i] in range.
  const uint32_t count = std::min(GetSubsetCount(), lists.GetSubsetCount());
  for (uint32_t i = 0; i < count; ++i) {
    if (lists.faceCounts[i] == 0) continue;
    CRenderModeBase* mode = FindRenderMode(subsets[i].renderMode);
    if (mode != nullptr) mode->AddRecord(&camera, &world, i, this);
  }
}

void CMesh8::SetDrawPass(const smart_ptr<CDrawPass>& pass) {
  drawPass = pass;
  if (meshData->poses) vertexBuffer->SetDirty(AllSubsets);
}

// ---- frames ----------------------------------------------------------------------------

namespace {

// The last frame key of a motion, K - 1 for its u16 count K (0xFFFFFFFF for none).
uint32_t LastFrame(const CMeshAnimation& animation, uint32_t motion) {
  const auto keys = static_cast<uint16_t>(animation.GetMotion(motion).GetFrameCount());
  return static_cast<uint32_t>(keys) - 1;
}

bool HasMotions(const CMeshData& data) { return data.animation && data.animation->GetMotionCount() > 0; }

}  // namespace

// Restarts at frame 0 because the old frame may lie past the end of the new motion.
void CMesh8::SetMotion(uint32_t newMotion) {
  if (!HasMotions(*meshData)) return;
  motion = newMotion;
  SetFrame(0);
}

void CMesh8::SetFrame(uint32_t newFrame) {
  if (!HasMotions(*meshData)) return;
  frame = std::min(newFrame, LastFrame(*meshData->animation, motion));
}

// With 4 frames the last is 3: from 0, two calls give 1 and 2 with true, and the third returns
// false at frame 3, or at frame 0 with loop. So a loop driven from here does not stop on its last
// frame.
bool CMesh8::NextFrame(bool loop) {
  if (!HasMotions(*meshData)) return false;
  const uint32_t last = LastFrame(*meshData->animation, motion);
  ++frame;
  if (frame < last) return true;
  frame = loop ? 0 : last;
  return false;
}

bool CMesh8::IsLastFrame() const { return frame >= LastFrame(*meshData->animation, motion); }

// ---- subset setters --------------------------------------------------------------------------

template <class Change>
void CMesh8::ForSubsets(uint32_t subset, Change change) {
  // An index out of range raises before a subset is changed, and the setters mark only afterwards,
  // so no stray mark is left.
  if (subset == AllSubsets) {
    for (CMeshSubset& s : subsets) change(s);
    return;
  }
  if (subset >= subsets.size()) VORN_THROW(CIndexOutOfBoundsException, "out of Index");
  change(subsets[subset]);
}

void CMesh8::MarkDirty(uint32_t subset) {
  if (meshData->poses) vertexBuffer->SetDirty(subset);
}

void CMesh8::SetEmissive(float red, float green, float blue, float alpha, uint32_t subset) {
  ForSubsets(subset, [&](CMeshSubset& s) { s.material.Emissive = {red, green, blue, alpha}; });
  MarkDirty(subset);
}

void CMesh8::SetEmissiveColor(float red, float green, float blue, uint32_t subset) {
  ForSubsets(subset, [&](CMeshSubset& s) {
    s.material.Emissive.r = red;
    s.material.Emissive.g = green;
    s.material.Emissive.b = blue;
  });
  MarkDirty(subset);
}

void CMesh8::SetEmissiveAlpha(float alpha, uint32_t subset) {
  ForSubsets(subset, [&](CMeshSubset& s) { s.material.Emissive.a = alpha; });
  MarkDirty(subset);
}

// Needs no mark: Draw looks the mode up for each record, and the vertices stay as they are.
void CMesh8::SetRenderMode(uint16_t renderMode, uint32_t subset) {
  ForSubsets(subset, [&](CMeshSubset& s) { s.renderMode = renderMode; });
}

void CMesh8::ResetRenderMode(uint32_t subset) {
  ForSubsets(subset, [&](CMeshSubset& s) { s.renderMode = FindRenderModeInName(s); });
}

void CMesh8::SetSubsetTag(uint16_t drawOrder, uint32_t subset) {
  ForSubsets(subset, [&](CMeshSubset& s) { s.drawOrder = drawOrder; });
}

DWORD CMesh8::GetFVF() const { return meshData->poses ? meshData->poses->GetVertexFormat() : 0; }

uint16_t CMesh8::GetVertexCount() const { return meshData->poses ? meshData->poses->GetVertexCount() : 0; }

// ---- vertex and index access -------------------------------------------------------------------

BYTE* CMesh8::GetVertices(uint32_t pose) {
  // Detached first, so the pointer leads into poses no copy shares. The next fill uses up the
  // marks, so writing through the same pointer after that needs new ones. The mesh must have
  // poses.
  DetachMeshData();
  vertexBuffer->SetDirty(AllSubsets);
  return meshData->poses->GetPose(pose);
}

// Must be paired with UnlockIndices. Changed indices reach the subset lists only through its
// rebuild, as those lists are copies of the buffer.
WORD* CMesh8::LockIndices() {
  DetachMeshData();
  vertexBuffer->SetDirty(AllSubsets);
  BYTE* locked = nullptr;
  if (FAILED(meshData->indexBuffer->Lock(0, 0, &locked, 0))) VORN_THROW(CRuntimeException, "CMesh8::LockIndices");
  return reinterpret_cast<WORD*>(locked);
}

void CMesh8::UnlockIndices(bool rebuild) {
  // Unlocked before the rebuild, because the CSubsetIndices constructor locks the same buffer
  // itself.
  meshData->indexBuffer->Unlock();
  if (!rebuild) return;
  // The face table is reused, so an edit may change the vertices a face names, but not the number
  // of faces or their subsets.
  meshData->subsetIndices = smart_ptr<CSubsetIndices>(new CSubsetIndices(
      meshData->indexBuffer.get(), meshData->faceCount, meshData->subsetIndices->faceSubsets, GetSubsetCount()));
  vertexBuffer->SetDirty(AllSubsets);
}

}  // namespace vornSDK::DX8
