/*
 * Writes a mesh subset's vertices into the mesh's vertex buffer and draws them through Direct3D 8.
 * Draw calls the virtual Prepare first; each pass class forwards it to the static or the animated
 * fill with its own colour treatment, and Draw then binds the buffer. The subsets share that
 * buffer, so the fills use its dirty marks and frame check to skip work already done, and reach
 * its memory only through a scoped lock. Separately, a registry of pass objects is filled,
 * notified and emptied by a device service.
 */
#include "dx/dx8_3d/vornDrawPass.h"

#include <algorithm>
#include <cmath>

#include "dx/dx8_3d/vornCamera.h"
#include "dx/dx8_3d/vornD3D8.h"
#include "dx/dx8_3d/vornMesh8.h"

namespace vornSDK::DX8 {

using VTL::smart_ptr;

namespace {

constexpr UINT VertexStride = sizeof(MeshVertex);
static_assert(sizeof(MeshVertex) == 24, "mesh vertices are 24 bytes");

// trunc(value) as an integer; NaN and values beyond 32 bits give 0 instead of
// undefined behaviour.
int64_t Trunc(float value) {
  // Negated so that NaN, which fails the comparison, also takes the zero path and does not reach
  // the cast.
  if (!(std::fabs(value) < 2147483648.0f)) return 0;
  return static_cast<int64_t>(value);
}

uint32_t Channel(D3DCOLOR colour, int shift) { return (colour >> shift) & 0xFF; }

// The vertices a fill writes: from the lowest to the highest one its subsets name.
struct VertexSpan {
  uint32_t first = 0;
  uint32_t count = 0;
};

// Holds the span of a mesh's vertex buffer locked for writing while it lives,
// so that only the span is uploaded.
class LockedVertices {
 public:
  LockedVertices(CMesh8& mesh, VertexSpan span, DWORD flags)
      : buffer(mesh.vertexBuffer->GetVertexBuffer()), first(span.first) {
    BYTE* bytes = nullptr;
    // A count of 0 must not reach Lock, where Direct3D takes a size of 0 as the whole buffer. A
    // missing buffer or a failed lock leaves vertices null, which Locked reports.
    if (buffer != nullptr && span.count > 0 &&
        SUCCEEDED(buffer->Lock(span.first * VertexStride, span.count * VertexStride, &bytes, flags)))
      vertices = reinterpret_cast<MeshVertex*>(bytes);
  }
  ~LockedVertices() {
    if (vertices != nullptr) buffer->Unlock();
  }
  // A copy would unlock the same buffer a second time.
  LockedVertices(const LockedVertices&) = delete;
  LockedVertices& operator=(const LockedVertices&) = delete;

  bool Locked() const { return vertices != nullptr; }
  // Vertex `i` of the mesh, inside the span.
  MeshVertex& operator[](uint32_t i) const { return vertices[i - first]; }

 private:
  IDirect3DVertexBuffer8* buffer;
  // Lock returns the address of the span's first vertex, so mesh vertex numbers are shifted by
  // this: with first 10, vertex 12 is vertices[2].
  uint32_t first;
  MeshVertex* vertices = nullptr;
};

D3DCOLOR ApplyColour(D3DCOLOR colour, PassColour kind, const D3DCOLORVALUE& emissive) {
  switch (kind) {
    case PassColour::Copy: return colour;
    case PassColour::Emissive: return EmissiveColour(emissive);
    case PassColour::Modulate: return ModulateColour(colour, emissive);
  }
  // Reached only by a value outside the enumeration.
  return colour;
}

// The vertices a subset's faces name, each once and ascending, or none.
struct SubsetVertices {
  const uint16_t* indices = nullptr;
  uint32_t count = 0;
};

// The result points into the mesh's own lists, so it holds only while they stay unchanged. A count
// above 0 also tells the caller that both the subset lists and the pose store exist.
SubsetVertices VerticesOf(const CMesh8& mesh, uint32_t subset) {
  const CMeshData& data = mesh.GetMeshData();
  if (!data.subsetIndices || !data.poses) return {};
  const CSubsetIndices& lists = *data.subsetIndices;
  if (subset >= lists.GetSubsetCount() || lists.faceCounts[subset] == 0) return {};
  const std::vector<uint16_t>& vertices = lists.vertices[subset];
  return {vertices.data(), static_cast<uint32_t>(vertices.size())};
}

// The vertices of `used` that lie inside a pose of `vertexCount`: a prefix, as
// they ascend.
SubsetVertices InsidePose(SubsetVertices used, uint16_t vertexCount) {
  // The binary search depends on the ascending order: for vertices 2, 5, 9 and a vertexCount of 6
  // it stops at 9, so the count becomes 2.
  used.count = static_cast<uint32_t>(std::lower_bound(used.indices, used.indices + used.count, vertexCount) -
                                     used.indices);
  return used;
}

// Widens `span` by the vertices of `used` that lie inside the pose.
VertexSpan Widen(VertexSpan span, SubsetVertices used, uint16_t vertexCount) {
  used = InsidePose(used, vertexCount);
  if (used.count == 0) return span;
  // high is one past the last vertex. A span covering 4 to 6, widened by vertices 2 and 5, gives
  // low 2 and high 7, so first 2 and count 5. Unused vertices between the ends are inside the span
  // too.
  uint32_t low = used.indices[0], high = used.indices[used.count - 1] + 1u;
  if (span.count) {
    low = std::min(low, span.first);
    high = std::max(high, span.first + span.count);
  }
  return {low, high - low};
}

const D3DCOLORVALUE& EmissiveOf(const CMesh8& mesh, uint32_t subset) {
  // Static because a reference to it is returned. All ones leave a modulated colour unchanged.
  static const D3DCOLORVALUE none{1.0f, 1.0f, 1.0f, 1.0f};
  return subset < mesh.subsets.size() ? mesh.subsets[subset].material.Emissive : none;
}

// `used` holds only vertices inside the pose: one past it would read and
// write outside both arrays.
void CopyPose(const LockedVertices& out, const MeshVertex* pose, const SubsetVertices& used, PassColour colour,
              const D3DCOLORVALUE& emissive) {
  for (uint32_t k = 0; k < used.count; ++k) {
    const uint16_t i = used.indices[k];
    out[i] = pose[i];
    // Computed from the pose and not from the copy just written, so the locked memory is not read
    // back.
    out[i].diffuse = ApplyColour(pose[i].diffuse, colour, emissive);
  }
}

}  // namespace

// ---- colours --------------------------------------------------------------------------

D3DCOLOR EmissiveColour(const D3DCOLORVALUE& emissive) {
  // A component of 0.5 gives trunc(127.5) = 127. The mask keeps a negative or oversized value out
  // of the neighbouring channels.
  auto byte = [](float c) { return static_cast<uint32_t>(Trunc(c * 255.0f)) & 0xFF; };
  return (byte(emissive.a) << 24) | (byte(emissive.r) << 16) | (byte(emissive.g) << 8) | byte(emissive.b);
}

D3DCOLOR ModulateColour(D3DCOLOR colour, const D3DCOLORVALUE& emissive) {
  // At exactly 1 the arithmetic below would give the same colour, since c x 256 >> 8 is c. Above 1
  // it could pass 255 and lose its high bits, which this exit avoids.
  if (emissive.a >= 1.0f && emissive.r >= 1.0f && emissive.g >= 1.0f && emissive.b >= 1.0f) return colour;
  auto channel = [&](int shift, float k) {
    // With a channel of 200 and k = 0.5 the product is 200 x 128 = 25600, and the shift gives 100.
    const int64_t product = static_cast<int64_t>(Channel(colour, shift)) * Trunc(k * 256.0f);
    return (static_cast<uint32_t>(product >> 8) & 0xFF) << shift;
  };
  return channel(24, emissive.a) | channel(16, emissive.r) | channel(8, emissive.g) | channel(0, emissive.b);
}

D3DCOLOR BlendColour(D3DCOLOR a, D3DCOLOR b, float t) {
  const int64_t w = Trunc(t * 256.0f);
  D3DCOLOR result = 0;
  for (int shift = 0; shift < 32; shift += 8) {
    const int64_t ca = Channel(a, shift);
    const int64_t cb = Channel(b, shift);
    // Signed, because cb may be below ca. From 100 to 50 at t = 0.5, -50 x 128 >> 8 is -25, giving
    // 75. The shift rounds down, so 10 to 7 gives 10 - 2 = 8. At t = 1 the weight is 256 and the
    // result is exactly cb.
    const int64_t c = ca + (((cb - ca) * w) >> 8);
    result |= (static_cast<uint32_t>(c) & 0xFF) << shift;
  }
  return result;
}

// ---- fills ------------------------------------------------------------------------------

void FillStaticSubset(uint32_t subset, uint32_t pose, CMesh8& mesh, bool force, PassColour colour) {
  const SubsetVertices used = VerticesOf(mesh, subset);
  if (used.count == 0) return;
  // A forced fill does not reach the test, so it leaves the dirty mark as it was.
  if (!force && !mesh.vertexBuffer->TestAndClearDirty(mesh, subset)) return;
  const CMeshPoseBuffer& poses = *mesh.GetMeshData().poses;
  // The other subsets' vertices stay: a plain lock, after the draws made before.
  LockedVertices out(mesh, Widen({}, used, poses.GetVertexCount()), 0);
  if (!out.Locked()) return;
  const auto* source = reinterpret_cast<const MeshVertex*>(poses.GetPose(pose));
  // The span was built from the vertices inside the pose, so the copy has to be limited to the
  // same prefix.
  CopyPose(out, source, InsidePose(used, poses.GetVertexCount()), colour, EmissiveOf(mesh, subset));
}

void FillAnimatedSubset(uint32_t subset, CMesh8& mesh, uint32_t mode, PassColour colour) {
  // Past this line the subset lists and the pose store are known to exist, so both are used below
  // without a check. It also returns before CheckFrame, so an empty subset does not take part in
  // the frame check.
  if (VerticesOf(mesh, subset).count == 0) return;
  const CMeshData& data = mesh.GetMeshData();
  // Without a motion there are no keys to blend; pose 0 is used and mode has no effect.
  if (!data.animation || data.animation->GetMotionCount() == 0) {
    FillStaticSubset(subset, 0, mesh, false, colour);
    return;
  }
  uint32_t first = subset;
  uint32_t end = subset + 1;
  // The subsets share one buffer and one animation frame, so a positive check widens the fill from
  // this subset to all of them, with this call's mode and colour treatment.
  if (mesh.vertexBuffer->CheckFrame(mesh)) {
    first = 0;
    end = data.subsetIndices->GetSubsetCount();
    // Every subset is filled now: none needs it again for an older mark.
    for (uint32_t s = first; s < end; ++s) mesh.vertexBuffer->TestAndClearDirty(mesh, s);
  } else if (!mesh.vertexBuffer->TestAndClearDirty(mesh, subset)) {
    return;
  }
  const CMeshAnimation::MotionFrame& entry = data.animation->GetMotion(mesh.motion).GetFrame(mesh.frame);
  const CMeshPoseBuffer& poses = *data.poses;
  const auto* a = reinterpret_cast<const MeshVertex*>(poses.GetPose(entry.poseA));
  const auto* b = reinterpret_cast<const MeshVertex*>(poses.GetPose(entry.poseB));
  const uint16_t vertexCount = poses.GetVertexCount();
  const float t = entry.t;
  // One lock for all the subsets: every unlock uploads what it locked. When
  // every subset is filled, the buffer's other vertices are never drawn, so
  // the fill takes fresh storage and the draws made before keep the old.
  VertexSpan span;
  for (uint32_t s = first; s < end; ++s) span = Widen(span, VerticesOf(mesh, s), vertexCount);
  // Also true for a mesh with a single subset whose dirty mark led here. A partial fill must not
  // discard, as that would lose the vertices of the subsets it does not write.
  const bool everySubset = first == 0 && end == data.subsetIndices->GetSubsetCount();
  LockedVertices out(mesh, span, everySubset ? D3DLOCK_DISCARD : 0);
  if (!out.Locked()) return;
  for (uint32_t s = first; s < end; ++s) {
    const SubsetVertices used = InsidePose(VerticesOf(mesh, s), vertexCount);
    const D3DCOLORVALUE& emissive = EmissiveOf(mesh, s);
    // Both ends are the same pose, so blending would only reproduce it.
    if (entry.poseA == entry.poseB) {
      CopyPose(out, a, used, colour, emissive);
      continue;
    }
    for (uint32_t k = 0; k < used.count; ++k) {
      const uint16_t i = used.indices[k];
      MeshVertex& v = out[i];
      // From x = 2 to x = 4 with t = 0.25 this gives 2.5. Positions are blended whatever the mode.
      v.x = a[i].x + (b[i].x - a[i].x) * t;
      v.y = a[i].y + (b[i].y - a[i].y) * t;
      v.z = a[i].z + (b[i].z - a[i].z) * t;
      if (mode & CMeshPartPass::BlendTexture) {
        v.u = a[i].u + (b[i].u - a[i].u) * t;
        v.v = a[i].v + (b[i].v - a[i].v) * t;
      } else {
        v.u = a[i].u;
        v.v = a[i].v;
      }
      // Colours are blended before the emissive colour is applied, so Modulate scales the blended
      // value, while Emissive replaces it.
      const D3DCOLOR blended =
          (mode & CMeshPartPass::BlendColours) ? BlendColour(a[i].diffuse, b[i].diffuse, t) : a[i].diffuse;
      v.diffuse = ApplyColour(blended, colour, emissive);
    }
  }
}

// ---- passes -------------------------------------------------------------------------------

void CDrawPass::Draw(uint32_t subset, CMesh8& mesh, const CCamera& camera, const D3DXMATRIX& world) {
  IDirect3DDevice8* device = CD3D8::GetInstance().device.get();
  // Must come before the drawing: the fill's lock ends inside Prepare, and Direct3D needs the
  // buffer unlocked when it draws.
  Prepare(subset, mesh);
  // In Direct3D 8 a vertex format code passed here selects the fixed-function pipeline, which uses
  // the transforms set below.
  device->SetVertexShader(MeshVertexFormat);
  device->SetTransform(D3DTS_WORLD, &world);
  device->SetTransform(D3DTS_PROJECTION, &camera.GetProjectionMatrix());
  device->SetTransform(D3DTS_VIEW, &camera.GetViewMatrix());
  const CMeshData& data = mesh.GetMeshData();
  // A subset without an entry here is still drawn, with whatever texture state the stage already
  // has.
  if (subset < mesh.subsets.size()) mesh.subsets[subset].texture.SetStage(0);
  device->SetIndices(data.indexBuffer.get(), 0);
  IDirect3DVertexBuffer8* vertices = mesh.vertexBuffer->GetVertexBuffer();
  device->SetStreamSource(0, vertices, VertexStride);
  // Without a vertex buffer (its creation failed) there is nothing to draw from.
  if (vertices == nullptr || !data.subsetIndices || subset >= data.subsetIndices->GetSubsetCount()) return;
  const UINT vertexCount = data.poses ? data.poses->GetVertexCount() : 0;
  for (const CSubsetIndices::Run& run : data.subsetIndices->runs[subset]) {
    // Runs count faces and the device counts indices, three to a triangle: a run starting at face
    // 4 starts at index 12.
    device->DrawIndexedPrimitive(D3DPT_TRIANGLELIST, 0, vertexCount, run.firstFace * 3, run.faceCount);
  }
}

void CCopyPass::Prepare(uint32_t subset, CMesh8& mesh) { FillStaticSubset(subset, 0, mesh, false, PassColour::Copy); }

void CEmissivePass::Prepare(uint32_t subset, CMesh8& mesh) {
  FillStaticSubset(subset, 0, mesh, false, PassColour::Emissive);
}

void CModulatePass::Prepare(uint32_t subset, CMesh8& mesh) {
  FillStaticSubset(subset, 0, mesh, false, PassColour::Modulate);
}

void CCopyMorphPass::Prepare(uint32_t subset, CMesh8& mesh) {
  FillAnimatedSubset(subset, mesh, mode, PassColour::Copy);
}

void CEmissiveMorphPass::Prepare(uint32_t subset, CMesh8& mesh) {
  FillAnimatedSubset(subset, mesh, mode, PassColour::Emissive);
}

void CModulateMorphPass::Prepare(uint32_t subset, CMesh8& mesh) {
  FillAnimatedSubset(subset, mesh, mode, PassColour::Modulate);
}

CDrawPass* CreateDefaultDrawPass(const CMesh8& mesh) {
  const CMeshData& data = mesh.GetMeshData();
  // A mesh without a pose store gets the morph pass as well; its fill finds no vertices and
  // returns.
  if (data.poses && data.poses->GetPoseCount() == 1) return new CCopyPass;
  return new CCopyMorphPass(CMeshPartPass::PositionsOnly);
}

// ---- registry -------------------------------------------------------------------------------

namespace {

std::vector<smart_ptr<CDrawPass>>& Registry() {
  // Built on first use, so passes can be registered during static initialisation of other sources.
  static std::vector<smart_ptr<CDrawPass>> passes;
  return passes;
}

class DrawPassService : public IDeviceService {
 public:
  void Initialize() override { InitializeDrawPasses(); }
  void Release() override { TerminateDrawPasses(); }
  void OnLostDevice() override { NotifyDrawPassesLost(); }
  void OnResetDevice() override { NotifyDrawPassesReset(); }
};

// The device has the draw passes from the start of the program.
[[maybe_unused]] const bool serviceInstalled = (InstallDrawPassService(), true);

}  // namespace

void RegisterDrawPass(CDrawPass* pass) {
  // Held before anything else, so the pass has an owner while OnResetDevice runs. A null pass is
  // ignored.
  smart_ptr<CDrawPass> held(pass);
  if (!held) return;
  held->OnResetDevice();
  Registry().push_back(held);
}

void InitializeDrawPasses() {
  // Makes a repeated call start over instead of appending a second set.
  TerminateDrawPasses();
  // In order: colours and texture coordinates, colours only, texture coordinates only, positions
  // only. Three static passes and three groups of four make entries 0 to 2, 3 to 6, 7 to 10 and 11
  // to 14.
  constexpr uint32_t Modes[] = {0x80000003, 0x80000001, 0x80000002, 0x80000000};
  RegisterDrawPass(new CCopyPass);
  RegisterDrawPass(new CEmissivePass);
  RegisterDrawPass(new CModulatePass);
  for (uint32_t mode : Modes) RegisterDrawPass(new CCopyMorphPass(mode));
  for (uint32_t mode : Modes) RegisterDrawPass(new CEmissiveMorphPass(mode));
  for (uint32_t mode : Modes) RegisterDrawPass(new CModulateMorphPass(mode));
}

void TerminateDrawPasses() {
  // The passes have to be told while the registry still holds them.
  NotifyDrawPassesLost();
  Registry().clear();
}

void NotifyDrawPassesLost() {
  // A callback must not register or remove passes, as that could invalidate this iteration.
  for (const smart_ptr<CDrawPass>& pass : Registry()) pass->OnLostDevice();
}

void NotifyDrawPassesReset() {
  for (const smart_ptr<CDrawPass>& pass : Registry()) pass->OnResetDevice();
}

// This is the live list, so a reference to it sees later registrations and clearing.
const std::vector<smart_ptr<CDrawPass>>& GetDrawPasses() { return Registry(); }

void InstallDrawPassService() {
  // The service object holds no passes itself, so installing a new one leaves the registry as it
  // is.
  SetDeviceService(DeviceService::DrawPasses, smart_ptr<IDeviceService>(new DrawPassService));
}

}  // namespace vornSDK::DX8
