/*
 * Keeps the vertex poses of a mesh as one block of system memory, cut into slots of poseStride
 * bytes, and derives new buffers from it. The constructor sizes the block without filling it, so a
 * load or a copy from a vertex buffer has to come before poses are read. Pose numbers go through
 * GetPose, which turns them into slots with the pose map, while the position edits and Unindex
 * walk the slots directly. Extracting, blending and unindexing build new buffers and leave this
 * one as it was.
 */
#include "dx/dx8_3d/vornMeshPoseBuffer.h"

#include <windows.h>

#include <cmath>
#include <cstring>

#include "Common/vornException.h"
#include "Common/vornString.h"

using namespace vornSDK::Common;

namespace vornSDK::DX8 {
namespace {

// Works on the four 8-bit channels in place, with w8 as the weight in 256ths. A channel going from
// 100 to 200 with w8 128 gives 100 + (12800 >> 8) = 150, and w8 256 gives b exactly. The shift
// rounds down, so a channel falling from 1 to 0 is already 0 at w8 128.
D3DCOLOR BlendColour(D3DCOLOR a, D3DCOLOR b, int w8) {
  D3DCOLOR out = 0;
  for (int shift = 0; shift < 32; shift += 8) {
    const int ca = static_cast<int>((a >> shift) & 0xFF);
    const int cb = static_cast<int>((b >> shift) & 0xFF);
    const int c = ca + (((cb - ca) * w8) >> 8);
    // A weight outside 0 to 1 can push c out of the byte range; the mask keeps it from spilling
    // into the next channel, so 300 becomes 44.
    out |= static_cast<D3DCOLOR>(c & 0xFF) << shift;
  }
  return out;
}

}  // namespace

CMeshPoseBuffer::CMeshPoseBuffer(DWORD format, uint16_t count, uint32_t poses)
    : vertexFormat(format), vertexCount(count), vertexSize(D3DXGetFVFVertexSize(format)), poseStride(0),
      poseCount(poses) {
  poseStride = vertexSize * vertexCount;
  // The product is formed in 64 bits so that an oversized request is seen here; past this check
  // ByteSize() can multiply in 32 bits without wrapping. With 65535 vertices of 24 bytes a pose
  // takes 1572840 bytes, so 1365 poses pass and 1366 are refused.
  const uint64_t bytes = static_cast<uint64_t>(poseStride) * poseCount;
  if (bytes > 0x7FFFFFFFu) {
    VORN_THROW(CRuntimeException, MakeString("CMeshPoseBuffer: %lu poses of %lu bytes are too large",
                                             static_cast<unsigned long>(poseCount),
                                             static_cast<unsigned long>(poseStride)));
  }
  // Zero vertices or zero poses leave the pointer null, a state the other methods test for or
  // raise on.
  if (bytes >= 1) vertices.reset(new BYTE[bytes], true, static_cast<size_t>(bytes), true);
}

CMeshPoseBuffer::CMeshPoseBuffer(const CMeshPoseBuffer& other)
    : vertexFormat(other.vertexFormat), vertexCount(other.vertexCount), vertexSize(other.vertexSize),
      poseStride(other.poseStride), poseCount(other.poseCount), poseMap(other.poseMap) {
  if (other.vertices) {
    vertices.reset(new BYTE[other.ByteSize()], true, other.ByteSize(), true);
    std::memcpy(vertices.get(), other.vertices.get(), other.ByteSize());
  }
}

BYTE* CMeshPoseBuffer::Bytes() const {
  if (!vertices) VORN_THROW(CNullPointerException, "null");
  return vertices.get();
}

void CMeshPoseBuffer::RequireMeshLayout(const char* operation) const {
  if (vertexSize != sizeof(MeshVertex)) {
    VORN_THROW(CRuntimeException, MakeString("CMeshPoseBuffer::%s: vertices of %lu bytes are not mesh vertices",
                                             operation, static_cast<unsigned long>(vertexSize)));
  }
}

void CMeshPoseBuffer::LoadAll(IByteStream& stream) {
  // Without an array there are no pose bytes to expect, so this returns quietly where LoadSelected
  // raises.
  if (!vertices) return;
  if (stream.GetRemaining() < ByteSize()) {
    VORN_THROW(CRuntimeException, MakeString("CMeshPoseBuffer::LoadAll: %lu pose bytes, %lu left in the stream",
                                             static_cast<unsigned long>(ByteSize()),
                                             static_cast<unsigned long>(stream.GetRemaining())));
  }
  if (!stream.Read(vertices.get(), ByteSize())) VORN_THROW(CRuntimeException, "CMeshPoseBuffer::LoadAll: read failed");
}

// Packs the used poses in ascending order. With 6 poses in the file and {1, 4, 9} used, pose 1
// goes to slot 0 and pose 4 to slot 1; pose 9 is not in the file and gets no map entry, so
// GetPose(9) raises later.
void CMeshPoseBuffer::LoadSelected(IByteStream& stream, uint32_t filePoseCount, const std::set<uint32_t>& usedPoses) {
  BYTE* bytes = Bytes();
  const uint64_t fileBytes = static_cast<uint64_t>(filePoseCount) * poseStride;
  if (stream.GetRemaining() < fileBytes) {
    VORN_THROW(CRuntimeException, MakeString("CMeshPoseBuffer::LoadSelected: %lu poses, %lu bytes left in the stream",
                                             static_cast<unsigned long>(filePoseCount),
                                             static_cast<unsigned long>(stream.GetRemaining())));
  }
  // Counts just the used poses below filePoseCount, 2 in the example above. Checking them against
  // the slots before the loop keeps every write below inside the array.
  const auto inFile = usedPoses.lower_bound(filePoseCount);
  if (static_cast<uint64_t>(std::distance(usedPoses.begin(), inFile)) > poseCount) {
    VORN_THROW(CIndexOutOfBoundsException, "out of Index");
  }
  VTL::smart_ptr<PoseMap> map(new PoseMap);
  uint32_t slot = 0;
  for (uint32_t pose = 0; pose < filePoseCount; ++pose) {
    // Unused poses are stepped over one by one, so the stream ends just past the whole pose block
    // whichever poses were kept. The stride fits the signed seek offset because an existing array
    // holds at most 0x7FFFFFFF bytes.
    if (usedPoses.count(pose) != 0) {
      (*map)[pose] = slot;
      if (!stream.Read(bytes + static_cast<size_t>(slot) * poseStride, poseStride)) {
        VORN_THROW(CRuntimeException, "CMeshPoseBuffer::LoadSelected: read failed");
      }
      ++slot;
    } else if (!stream.Seek(static_cast<int32_t>(poseStride), FILE_CURRENT)) {
      VORN_THROW(CRuntimeException, "CMeshPoseBuffer::LoadSelected: seek failed");
    }
  }
  // Set last, so a failed read leaves the former map in place. The pointer is replaced and the old
  // map not edited, because copies and unindexed buffers may share it.
  poseMap = map;
}

BYTE* CMeshPoseBuffer::GetPose(uint32_t pose) const {
  BYTE* bytes = Bytes();
  // Without a map the pose number is the slot itself; the range check below covers both cases.
  uint32_t slot = pose;
  if (poseMap) {
    const auto found = poseMap->find(pose);
    if (found == poseMap->end()) VORN_THROW(CIndexOutOfBoundsException, "out of Index");
    slot = found->second;
  }
  if (slot >= poseCount) VORN_THROW(CIndexOutOfBoundsException, "out of Index");
  return bytes + static_cast<size_t>(slot) * poseStride;
}

HRESULT CMeshPoseBuffer::CopyFromVertexBuffer(IDirect3DVertexBuffer8* vertexBuffer) {
  BYTE* bytes = Bytes();
  D3DVERTEXBUFFER_DESC desc{};
  // A vertex buffer smaller than one pose is refused, since the copy below reads a full
  // poseStride. When the description cannot be had, the lock alone decides.
  if (SUCCEEDED(vertexBuffer->GetDesc(&desc)) && desc.Size < poseStride) return D3DERR_INVALIDCALL;
  BYTE* data = nullptr;
  const HRESULT locked = vertexBuffer->Lock(0, poseStride, &data, D3DLOCK_READONLY);
  if (FAILED(locked)) return locked;
  std::memcpy(bytes, data, poseStride);
  return vertexBuffer->Unlock();
}

void CMeshPoseBuffer::ComputeBoundingSphere(D3DXVECTOR3& centre, float& radius) const {
  centre = D3DXVECTOR3(0.0f, 0.0f, 0.0f);
  radius = 0.0f;
  if (!vertices || vertexCount == 0) return;
  // The results are cleared again on failure, so a caller sees a zero sphere and not whatever the
  // failed call left behind.
  if (FAILED(D3DXComputeBoundingSphere(GetPose(FirstKeptPose()), vertexCount, vertexFormat, &centre, &radius))) {
    centre = D3DXVECTOR3(0.0f, 0.0f, 0.0f);
    radius = 0.0f;
  }
}

template <class Edit>
void CMeshPoseBuffer::ForEachPosition(Edit edit) {
  // Relies on the position being the first three floats of a vertex, hence the 12-byte minimum.
  // The loop covers the whole block, so mapped and unmapped buffers are edited alike, and the
  // bytes after the position stay unchanged.
  if (!vertices || vertexSize < 12) return;
  BYTE* bytes = vertices.get();
  for (uint64_t at = 0; at + vertexSize <= ByteSize(); at += vertexSize) {
    D3DXVECTOR3 position;
    std::memcpy(&position, bytes + at, sizeof position);
    edit(position);
    std::memcpy(bytes + at, &position, sizeof position);
  }
}

void CMeshPoseBuffer::Mirror(int axis) {
  // MirrorNone (0) is refused as well, so callers have to leave out the call when there is no
  // axis. Negating one axis also reverses the winding of the triangles, and the index list that
  // sets it is not touched here.
  if (axis < 1 || axis > 3) VORN_THROW(CIndexOutOfBoundsException, "out of Index");
  ForEachPosition([axis](D3DXVECTOR3& p) {
    float& component = axis == 1 ? p.x : axis == 2 ? p.y : p.z;
    component = -component;
  });
}

void CMeshPoseBuffer::Scale(const D3DXVECTOR3& f) {
  ForEachPosition([&f](D3DXVECTOR3& p) {
    p.x *= f.x;
    p.y *= f.y;
    p.z *= f.z;
  });
}

void CMeshPoseBuffer::Translate(const D3DXVECTOR3& offset) {
  ForEachPosition([&offset](D3DXVECTOR3& p) {
    p.x += offset.x;
    p.y += offset.y;
    p.z += offset.z;
  });
}

void CMeshPoseBuffer::Transform(const D3DXMATRIX& matrix) {
  ForEachPosition([&matrix](D3DXVECTOR3& p) {
    // The source is copied first so that input and output do not overlap. The call treats the
    // point as having w = 1 and divides by the resulting w, so translation and projection both
    // take effect.
    const D3DXVECTOR3 in = p;
    D3DXVec3TransformCoord(&p, &in, &matrix);
  });
}

VTL::smart_ptr<CMeshPoseBuffer> CMeshPoseBuffer::ExtractPose(uint32_t pose) const {
  const BYTE* source = GetPose(pose);
  // The result has no map, so the pose is number 0 there, whatever its number was here.
  VTL::smart_ptr<CMeshPoseBuffer> result(new CMeshPoseBuffer(vertexFormat, vertexCount, 1));
  if (result->vertices) std::memcpy(result->vertices.get(), source, poseStride);
  return result;
}

VTL::smart_ptr<CMeshPoseBuffer> CMeshPoseBuffer::Blend(uint32_t poseA, uint32_t poseB, bool blendColour,
                                                      bool blendTexture, float weight) const {
  RequireMeshLayout("Blend");
  const BYTE* a = GetPose(poseA);
  const BYTE* b = GetPose(poseB);
  VTL::smart_ptr<CMeshPoseBuffer> result(new CMeshPoseBuffer(vertexFormat, vertexCount, 1));
  if (!result->vertices) return result;
  BYTE* out = result->vertices.get();
  // Colours use the weight cut to 256ths, while positions and texture coordinates use it in full:
  // 0.3 becomes 76, that is 76/256 or about 0.297.
  const int w8 = static_cast<int>(std::trunc(weight * 256.0f));
  for (uint32_t i = 0; i < vertexCount; ++i) {
    MeshVertex va, vb;
    std::memcpy(&va, a + i * sizeof va, sizeof va);
    std::memcpy(&vb, b + i * sizeof vb, sizeof vb);
    // Starting from A's vertex gives the result A's colour and texture coordinates wherever the
    // flags leave them out.
    MeshVertex v = va;
    v.x = va.x + (vb.x - va.x) * weight;
    v.y = va.y + (vb.y - va.y) * weight;
    v.z = va.z + (vb.z - va.z) * weight;
    if (blendTexture) {
      v.u = va.u + (vb.u - va.u) * weight;
      v.v = va.v + (vb.v - va.v) * weight;
    }
    if (blendColour) v.diffuse = BlendColour(va.diffuse, vb.diffuse, w8);
    std::memcpy(out + i * sizeof v, &v, sizeof v);
  }
  return result;
}

VTL::smart_ptr<CMeshPoseBuffer> CMeshPoseBuffer::Unindex(IDirect3DIndexBuffer8* indexBuffer,
                                                        uint16_t triangleCount) const {
  const uint32_t indexCount = 3u * triangleCount;
  // The vertex count of a buffer is 16 bits wide: 21845 triangles give 65535 vertices and fit,
  // 21846 give 65538 and do not.
  if (indexCount > 0xFFFF) {
    VORN_THROW(CRuntimeException, MakeString("CMeshPoseBuffer::Unindex: %lu vertices do not fit a mesh",
                                             static_cast<unsigned long>(indexCount)));
  }
  const UINT indexBytes = indexCount * sizeof(uint16_t);
  D3DINDEXBUFFER_DESC desc{};
  // An index buffer too short for the triangles gives the same empty result as a failed lock.
  if (SUCCEEDED(indexBuffer->GetDesc(&desc)) && desc.Size < indexBytes) return {};
  BYTE* data = nullptr;
  if (FAILED(indexBuffer->Lock(0, indexBytes, &data, D3DLOCK_READONLY))) return {};

  VTL::smart_ptr<CMeshPoseBuffer> result;
  try {
    result.reset(new CMeshPoseBuffer(vertexFormat, static_cast<uint16_t>(indexCount), poseCount));
    // The slots are copied in the same order, so the shared map stays right for the new buffer.
    result->poseMap = poseMap;
    if (vertices && result->vertices) {
      // All indices are checked once before copying, so the loop over the slots can use them
      // unchecked.
      for (uint32_t k = 0; k < indexCount; ++k) {
        uint16_t index;
        std::memcpy(&index, data + 2 * k, 2);
        if (index >= vertexCount) VORN_THROW(CIndexOutOfBoundsException, "out of Index");
      }
      // Slot by slot: the kept poses of a mapped buffer are not numbered 0 to count - 1.
      for (uint32_t slot = 0; slot < poseCount; ++slot) {
        // The strides differ: 4 vertices of 24 bytes with indices 0 1 2 2 1 3 become 6 vertices,
        // so slot 1 starts at byte 96 in the source and at byte 144 in the target.
        const BYTE* source = vertices.get() + static_cast<size_t>(slot) * poseStride;
        BYTE* target = result->vertices.get() + static_cast<size_t>(slot) * result->poseStride;
        for (uint32_t k = 0; k < indexCount; ++k) {
          uint16_t index;
          std::memcpy(&index, data + 2 * k, 2);
          std::memcpy(target + static_cast<size_t>(k) * vertexSize, source + static_cast<size_t>(index) * vertexSize,
                      vertexSize);
        }
      }
    }
  } catch (...) {
    // The allocation or an index out of range can raise while the buffer is locked; it is unlocked
    // before the exception goes on to the caller.
    indexBuffer->Unlock();
    throw;
  }
  indexBuffer->Unlock();
  return result;
}

}  // namespace vornSDK::DX8
