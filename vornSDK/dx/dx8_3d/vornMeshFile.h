// Mesh files (.msh), read field by field into plain parts: the head (vertex
// format, name, subset records, vertex count and, for animated meshes, the
// frame names), the vertex frames (all of them, or only those an animation
// uses) and the faces. Every count and index is checked against what it
// refers to and against what the stream still holds, so a damaged file ends
// in a CRuntimeException naming the field instead of a read out of bounds.
// CMesh8::Load and the CMesh8 constructors by name and from a stream are
// defined in vornMeshFile.cpp on top of this reader.
#pragma once

#include <d3d8.h>

#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "Common/vornByteStream.h"
#include "VTL/smart_ptr.h"
#include "dx/dx8_3d/vornMeshAnimation.h"
#include "dx/dx8_3d/vornMeshPoseBuffer.h"

namespace vornSDK::DX8 {

// The magic of a plain mesh; any other value marks an animated one.
inline constexpr char PlainMeshMagic[4] = {'m', 's', 'h', '\0'};
// Longest stored string (its NUL included).
inline constexpr uint32_t MeshFileStringLimit = 255;

// One subset record as stored: the texture is still a name.
struct MeshFileSubset {
  std::string name;
  std::string textureName;
  D3DMATERIAL8 material{};
};

class CMeshFileReader {
 public:
  // Reads from the stream's current position. Without a header the stream
  // starts at the mesh name and is a plain mesh of the 24-byte vertex format.
  CMeshFileReader(Common::IByteStream& stream, bool noHeader);
  CMeshFileReader(const CMeshFileReader&) = delete;
  CMeshFileReader& operator=(const CMeshFileReader&) = delete;

  // Magic and format, name, subsets, vertex count, frame names. Raises
  // CRuntimeException for a short stream, a string of length 0 or over its
  // limit, or a vertex format other than the mesh vertex's.
  void ReadHead();

  // The next part: every frame of the file (one for a plain mesh) ...
  VTL::smart_ptr<CMeshPoseBuffer> ReadAllFrames();
  // ... or only the used ones among the file's frames, the others skipped.
  // Frames the file does not have are not counted.
  VTL::smart_ptr<CMeshPoseBuffer> ReadUsedFrames(const std::set<uint32_t>& usedFrames);

  // The faces, after the frames. Raises CRuntimeException for no faces, an
  // index at or past the vertex count, a face subset at or past the subset
  // count, or a short stream.
  void ReadFaces();

  DWORD GetVertexFormat() const { return vertexFormat; }
  bool IsAnimated() const { return animated; }
  const std::string& GetName() const { return name; }
  const std::vector<MeshFileSubset>& GetSubsets() const { return subsets; }
  uint16_t GetVertexCount() const { return vertexCount; }
  // The file's vertex frames: 1 for a plain mesh.
  uint32_t GetFrameCount() const { return frameCount; }
  // Frame name -> frame number (a repeated name keeps the later number); empty
  // for a plain mesh.
  const VTL::smart_ptr<PoseNameTable>& GetFrameNames() const { return frameNames; }
  uint16_t GetFaceCount() const { return faceCount; }
  // Three per face, in face order.
  const std::vector<uint16_t>& GetIndices() const { return indices; }
  // One subset index per face.
  const VTL::smart_ptr<uint32_t>& GetFaceSubsets() const { return faceSubsets; }

 private:
  void ReadExact(void* buffer, uint32_t size, const char* field);
  std::string ReadString(const char* field);
  void RequireStep(int step, const char* operation) const;

  Common::IByteStream& stream;
  bool noHeader;
  int step = 0;
  DWORD vertexFormat = MeshVertexFormat;
  bool animated = false;
  std::string name;
  std::vector<MeshFileSubset> subsets;
  uint16_t vertexCount = 0;
  uint32_t frameCount = 1;
  VTL::smart_ptr<PoseNameTable> frameNames;
  uint16_t faceCount = 0;
  std::vector<uint16_t> indices;
  VTL::smart_ptr<uint32_t> faceSubsets;
};

}  // namespace vornSDK::DX8
