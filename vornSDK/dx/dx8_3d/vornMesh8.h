// The SDK's drawable mesh: a name, subsets (material, render mode, draw order,
// texture) and geometry shared between copies: a pose store in system memory
// and a Direct3D index buffer. Each mesh instance has a vertex buffer of its
// own to draw from, shared between copies until one of them has to upload
// different vertices. Drawing queues one record per subset into the subset's
// render mode; the render mode later calls the mesh's draw pass.
//
// Where the members are defined: vornMesh8.cpp (construction from parts,
// sharing, drawing, frames, subset setters, vertex and index access),
// vornMeshFile.cpp (mesh files: Load and the constructors by name and from a
// stream), vornMeshGeometry.cpp (the geometry operations).
#pragma once

#include <d3d8.h>
#include <d3dx8.h>

#include <cstdint>
#include <string>
#include <vector>

#include "Common/vornByteStream.h"
#include "VTL/smart_ptr.h"
#include "dx/dx8_3d/vornDrawPass.h"
#include "dx/dx8_3d/vornMeshAnimation.h"
#include "dx/dx8_3d/vornMeshPoseBuffer.h"
#include "dx/dx8_3d/vornMeshSubset.h"

namespace vornSDK::DX8 {

class CMesh8;
class CCamera;

// The subset index meaning every subset.
inline constexpr uint32_t AllSubsets = 0xFFFFFFFF;

// Which faces and vertices belong to which subset.
class CSubsetIndices {
 public:
  struct Run {
    uint32_t firstFace;
    uint32_t faceCount;
  };

  // Splits the faces into maximal runs per subset and copies each subset's
  // indices out of the index buffer. `faceSubsets` holds one subset index per
  // face (faceCount faces). Raises CNullPointerException for an empty table,
  // CIndexOutOfBoundsException for a subset index at or past `subsetCount`
  // or a table shorter than the faces, CRuntimeException when the index
  // buffer cannot be locked or is too small.
  CSubsetIndices(IDirect3DIndexBuffer8* indexBuffer, uint16_t faceCount, const VTL::smart_ptr<uint32_t>& faceSubsets,
                 uint32_t subsetCount);

  uint32_t GetSubsetCount() const { return static_cast<uint32_t>(faceCounts.size()); }

  std::vector<std::vector<Run>> runs;              // per subset, in face order
  std::vector<VTL::smart_ptr<uint16_t>> indices;   // per subset: 3 per face; empty without faces
  std::vector<uint32_t> faceCounts;                // per subset
  VTL::smart_ptr<uint32_t> faceSubsets;            // per face
  // Per subset: each vertex its faces name, once, in ascending order, so that
  // a per-frame fill touches a shared vertex once, not once per face.
  std::vector<std::vector<uint16_t>> vertices;
};

// The geometry that copies of a mesh share.
class CMeshData {
 public:
  CMeshData() = default;
  CMeshData(const CMeshData&) = delete;
  CMeshData& operator=(const CMeshData&) = delete;

  // A copy with its own poses and index buffer (when there are poses); the
  // tables, the animation and the subset index lists stay shared. Share
  // count 1.
  CMeshData* DeepCopy() const;
  // Of the first kept pose; all zero without poses.
  void UpdateBoundingSphere();

  uint16_t faceCount = 0;
  VTL::smart_ptr<CMeshPoseBuffer> poses;           // empty for a mesh without geometry
  VTL::smart_ptr<PoseNameTable> poseNames;         // pose names of an animated mesh file
  VTL::smart_ptr<CMeshAnimation> animation;        // empty without animation
  VTL::smart_ptr<IDirect3DIndexBuffer8> indexBuffer;
  D3DXVECTOR3 sphereCentre{0.0f, 0.0f, 0.0f};
  float sphereRadius = 0.0f;
  VTL::smart_ptr<CSubsetIndices> subsetIndices;
  uint32_t shareCount = 1;
};

// The per-instance vertex buffer of a mesh.
class IMeshVertexBuffer {
 public:
  virtual ~IMeshVertexBuffer() = default;
  // A new object of the same class.
  virtual VTL::smart_ptr<IMeshVertexBuffer> Clone() const = 0;
  // Null without a buffer.
  virtual IDirect3DVertexBuffer8* GetVertexBuffer() const = 0;
  // Marks the subset, or every subset for AllSubsets, for refilling.
  virtual void SetDirty(uint32_t subset) = 0;
  // True when the subset was marked; the mesh then owns its vertex buffer
  // object and that object's mark is cleared.
  virtual bool TestAndClearDirty(CMesh8& mesh, uint32_t subset) = 0;
  // True when the mesh plays an animation and its motion or frame differs
  // from the one last uploaded; the mesh then owns its object, which
  // remembers the new pair.
  virtual bool CheckFrame(CMesh8& mesh) = 0;
  // Marks everything and lets the mesh's draw pass fill every subset.
  virtual void Attach(CMesh8& mesh) = 0;
};

class CMeshVertexBuffer : public IMeshVertexBuffer {
 public:
  // Motion and frame uploaded 0xFFFFFFFF, every subset marked. A null buffer
  // (failed creation) draws without a stream.
  CMeshVertexBuffer(IDirect3DVertexBuffer8* vertexBuffer, uint32_t subsetCount);

  VTL::smart_ptr<IMeshVertexBuffer> Clone() const override;
  IDirect3DVertexBuffer8* GetVertexBuffer() const override { return vertexBuffer.get(); }
  void SetDirty(uint32_t subset) override;
  bool TestAndClearDirty(CMesh8& mesh, uint32_t subset) override;
  bool CheckFrame(CMesh8& mesh) override;
  void Attach(CMesh8& mesh) override;

  bool IsDirty(uint32_t subset) const;
  uint32_t GetSubsetCount() const { return subsetCount; }

  uint32_t motionUploaded = 0xFFFFFFFF;
  uint32_t frameUploaded = 0xFFFFFFFF;

 private:
  CMeshVertexBuffer() = default;

  VTL::smart_ptr<uint8_t> dirty;  // one flag per subset
  uint32_t subsetCount = 0;
  VTL::smart_ptr<IDirect3DVertexBuffer8> vertexBuffer;
};

// The object of a mesh without geometry.
class CNullMeshVertexBuffer : public IMeshVertexBuffer {
 public:
  VTL::smart_ptr<IMeshVertexBuffer> Clone() const override;
  IDirect3DVertexBuffer8* GetVertexBuffer() const override { return nullptr; }
  void SetDirty(uint32_t) override {}
  bool TestAndClearDirty(CMesh8&, uint32_t) override { return false; }
  bool CheckFrame(CMesh8&) override { return false; }
  void Attach(CMesh8&) override {}
};

// The mesh's new vertex buffer object (a null object without poses).
VTL::smart_ptr<IMeshVertexBuffer> CreateMeshVertexBuffer(const CMesh8& mesh);

class CMesh8 {
 public:
  static constexpr uint32_t DetachVertexBuffer = 1;
  static constexpr uint32_t DetachData = 2;

  // No geometry: drawing does nothing.
  CMesh8();
  // A mesh file opened through the device's file access. Raises CException
  // "NotFound <name>" (also logged) when it is missing.
  CMesh8(const std::string& resourceName, const std::string& animationName, bool build, bool noHeader = false);
  // A mesh file from the stream's current position.
  CMesh8(Common::IByteStream& stream, const std::string& animationName, bool build, bool noHeader = false);
  // From parts: builds the subset index lists from the index buffer and the
  // face-to-subset table (one entry per face: the buffer's size / 6 faces).
  CMesh8(const std::string& name, const VTL::smart_ptr<CMeshPoseBuffer>& poses,
         const VTL::smart_ptr<IDirect3DIndexBuffer8>& indexBuffer, const VTL::smart_ptr<uint32_t>& faceSubsets,
         const std::vector<CMeshSubset>& subsets, const VTL::smart_ptr<CMeshAnimation>& animation,
         const VTL::smart_ptr<PoseNameTable>& poseNames);
  // From ready parts: the subset index lists are given.
  CMesh8(const std::string& name, const VTL::smart_ptr<CMeshPoseBuffer>& poses, uint16_t faceCount,
         const VTL::smart_ptr<IDirect3DIndexBuffer8>& indexBuffer,
         const VTL::smart_ptr<CSubsetIndices>& subsetIndices, const std::vector<CMeshSubset>& subsets,
         const VTL::smart_ptr<CMeshAnimation>& animation, const VTL::smart_ptr<PoseNameTable>& poseNames);
  // Copies share the draw pass, the vertex buffer object and the geometry.
  CMesh8(const CMesh8& other);
  CMesh8& operator=(const CMesh8& other);
  ~CMesh8();

  // Reads a mesh file into this mesh (vornMeshFile.cpp).
  void Load(Common::IByteStream& stream, const std::string& animationName,
            const VTL::smart_ptr<CMeshAnimation>& animation, bool build, bool noHeader);

  // Makes the vertex buffer object (DetachVertexBuffer) and the geometry
  // (DetachData) this mesh's own when they are shared.
  void Detach(uint32_t flags);
  void DetachMeshData() { Detach(DetachData); }

  // Queues every subset with faces into its render mode; nothing without
  // geometry. The camera and the mesh must live until the modes are rendered.
  void Draw(const CCamera& camera, const D3DXMATRIX& world);
  // Replaces the draw pass; with geometry every subset is marked for refilling.
  void SetDrawPass(const VTL::smart_ptr<CDrawPass>& pass);

  // Only with an animation that has motions.
  void SetMotion(uint32_t motion);
  void SetFrame(uint32_t frame);
  // One frame further; false at the end (then frame 0 with loop, else the last).
  bool NextFrame(bool loop);
  bool IsLastFrame() const;

  // For one subset or AllSubsets; the emissive setters mark what they change.
  void SetEmissive(float red, float green, float blue, float alpha, uint32_t subset);
  void SetEmissiveColor(float red, float green, float blue, uint32_t subset);
  void SetEmissiveAlpha(float alpha, uint32_t subset);
  void SetRenderMode(uint16_t renderMode, uint32_t subset);
  void ResetRenderMode(uint32_t subset);
  void SetSubsetTag(uint16_t drawOrder, uint32_t subset);

  // The vertex format of the poses; 0 without geometry.
  DWORD GetFVF() const;
  uint32_t GetSubsetCount() const { return static_cast<uint32_t>(subsets.size()); }
  uint16_t GetFaceCount() const { return meshData->faceCount; }
  uint16_t GetVertexCount() const;
  bool HasGeometry() const { return static_cast<bool>(meshData->poses); }
  const CMeshData& GetMeshData() const { return *meshData; }
  CMeshData& GetMeshData() { return *meshData; }

  // Vertex and index editing. GetVertices takes this mesh's own geometry and
  // marks every subset; the caller writes the pose's vertices directly.
  BYTE* GetVertices(uint32_t pose);
  // Locked for writing; every subset marked.
  WORD* LockIndices();
  // With rebuild: new subset index lists and every subset marked.
  void UnlockIndices(bool rebuild);

  // Geometry operations (vornMeshGeometry.cpp).
  void ScaleVertices(const D3DXVECTOR3& factors);
  void TranslateVertices(const D3DXVECTOR3& offset);
  void TransformVertices(const D3DXMATRIX& matrix);
  void Mirror(uint32_t axis);
  // A copy with geometry and vertex buffer of its own, mirrored on an axis (0 none).
  CMesh8 DetachGeometry(uint32_t mirrorAxis);
  CMesh8 SnapshotFrame(bool blendColour, bool blendTexture, uint32_t motion, uint32_t frame, bool blend);
  CMesh8 UnweldFaces();
  static CMesh8 Combine(const std::string& name, const std::vector<CMesh8>& meshes, uint32_t optimiseFlags);
  void Subdivide(float cellWidth, float cellDepth, float xRange[2], float zRange[2], int32_t& columns, int32_t& rows,
                 VTL::smart_ptr<std::vector<CMesh8>>& parts, uint32_t optimiseFlags);
  void PartitionFaces(float cellWidth, float cellDepth, float xRange[2], float zRange[2], int32_t& columns,
                      int32_t& rows, VTL::smart_ptr<std::vector<uint16_t>>& cells);
  void GetXZRange(float xRange[2], float zRange[2]);
  static CMesh8 ExtractFaces(const std::string& name, CMesh8& source, const uint32_t* faceSubsets,
                             const std::vector<uint16_t>& faces, uint32_t optimiseFlags);
  static CMesh8 CreateFromD3DXMesh(const std::string& name, ID3DXMesh* mesh, const std::vector<CMeshSubset>& subsets,
                                   uint32_t optimiseFlags);
  // The pack name that was replaced, or the empty text.
  std::string ReplaceTexturePack(const std::string& newPack, const std::string& oldPack);

  std::string name;
  std::vector<CMeshSubset> subsets;
  uint32_t motion = 0;
  uint32_t frame = 0;
  VTL::smart_ptr<CDrawPass> drawPass;
  VTL::smart_ptr<IMeshVertexBuffer> vertexBuffer;
  CMeshData* meshData;

 private:
  void Build(const std::string& meshName, const VTL::smart_ptr<CMeshPoseBuffer>& poses, uint16_t faceCount,
             const VTL::smart_ptr<IDirect3DIndexBuffer8>& indexBuffer,
             const VTL::smart_ptr<CSubsetIndices>& subsetIndices, const std::vector<CMeshSubset>& meshSubsets,
             const VTL::smart_ptr<CMeshAnimation>& animation, const VTL::smart_ptr<PoseNameTable>& poseNames);
  void DropMeshData();
  template <class Change>
  void ForSubsets(uint32_t subset, Change change);
  void MarkDirty(uint32_t subset);
};

}  // namespace vornSDK::DX8
