// The vertex poses of a mesh in system memory: every pose a complete vertex
// array in the mesh's vertex order, all sharing the mesh's index list. A mesh
// with an animation keeps only the poses its motions name; the pose map then
// says in which slot each kept pose lies.
#pragma once

#include <d3d8.h>
#include <d3dx8.h>

#include <cstdint>
#include <map>
#include <set>

#include "Common/vornByteStream.h"
#include "VTL/smart_ptr.h"

namespace vornSDK::DX8 {

// The mesh vertex (flexible vertex format 0x142, 24 bytes).
struct MeshVertex {
  float x, y, z;
  D3DCOLOR diffuse;
  float u, v;
};
inline constexpr DWORD MeshVertexFormat = D3DFVF_XYZ | D3DFVF_DIFFUSE | D3DFVF_TEX1;

class CMeshPoseBuffer {
 public:
  using PoseMap = std::map<uint32_t, uint32_t>;  // pose number -> slot

  // Sizes the buffer (bytes not cleared); no array when it would be empty.
  // Raises CRuntimeException when the size does not fit 32 bits.
  CMeshPoseBuffer(DWORD vertexFormat, uint16_t vertexCount, uint32_t poseCount);
  // Shares the pose map, copies the vertex bytes.
  CMeshPoseBuffer(const CMeshPoseBuffer& other);
  CMeshPoseBuffer& operator=(const CMeshPoseBuffer&) = delete;

  // All poses in file order. Raises CRuntimeException (nothing read) when the
  // stream holds fewer bytes than the poses.
  void LoadAll(Common::IByteStream& stream);
  // The used poses among the file's `filePoseCount`, each into the next free
  // slot; the others are skipped. Raises CNullPointerException without an
  // array, CIndexOutOfBoundsException when more poses are used than there are
  // slots, CRuntimeException (nothing read) when the stream is too short.
  void LoadSelected(Common::IByteStream& stream, uint32_t filePoseCount, const std::set<uint32_t>& usedPoses);

  // The address of a pose's vertices. Raises CNullPointerException without an
  // array, CIndexOutOfBoundsException for a pose that is not held.
  BYTE* GetPose(uint32_t pose) const;
  // The first kept pose: pose 0, or the smallest pose a selective load kept.
  uint32_t FirstKeptPose() const { return (poseMap && !poseMap->empty()) ? poseMap->begin()->first : 0; }

  // Copies one pose's bytes from the device buffer into slot 0; the device's
  // result (the lock's when it failed, else the unlock's).
  HRESULT CopyFromVertexBuffer(IDirect3DVertexBuffer8* vertexBuffer);
  // Of the first kept pose; all zero without vertices.
  void ComputeBoundingSphere(D3DXVECTOR3& centre, float& radius) const;

  // Every vertex of every pose. Axis 1, 2, 3 negates x, y, z.
  void Mirror(int axis);
  void Scale(const D3DXVECTOR3& factors);
  void Translate(const D3DXVECTOR3& offset);
  void Transform(const D3DXMATRIX& matrix);

  // New one-pose buffers (no map) of the mesh vertex layout.
  VTL::smart_ptr<CMeshPoseBuffer> ExtractPose(uint32_t pose) const;
  // Positions A + (B - A) w; texture coordinates likewise with `blendTexture`,
  // else A's; colours per channel a + (((b - a) trunc(w 256)) >> 8) with
  // `blendColour`, else A's.
  VTL::smart_ptr<CMeshPoseBuffer> Blend(uint32_t poseA, uint32_t poseB, bool blendColour, bool blendTexture,
                                        float weight) const;
  // Three vertices per triangle in index order, every slot (the pose map is
  // shared); empty when the lock fails. Raises CIndexOutOfBoundsException for
  // an index at or past the vertex count.
  VTL::smart_ptr<CMeshPoseBuffer> Unindex(IDirect3DIndexBuffer8* indexBuffer, uint16_t triangleCount) const;

  DWORD GetVertexFormat() const { return vertexFormat; }
  uint16_t GetVertexCount() const { return vertexCount; }
  uint32_t GetVertexSize() const { return vertexSize; }
  uint32_t GetPoseStride() const { return poseStride; }
  uint32_t GetPoseCount() const { return poseCount; }
  const VTL::smart_ptr<PoseMap>& GetPoseMap() const { return poseMap; }

 private:
  uint32_t ByteSize() const { return poseStride * poseCount; }
  BYTE* Bytes() const;
  void RequireMeshLayout(const char* operation) const;
  template <class Edit>
  void ForEachPosition(Edit edit);

  DWORD vertexFormat;
  uint16_t vertexCount;
  uint32_t vertexSize;
  uint32_t poseStride;
  uint32_t poseCount;
  VTL::smart_ptr<PoseMap> poseMap;
  VTL::smart_ptr<BYTE> vertices;
};

}  // namespace vornSDK::DX8
