/*
 * Reads a mesh file strictly front to back and turns it into the data of a CMesh8. The reader goes
 * from head to frames to faces, and each part relies on counts stored by an earlier one: frames
 * need the vertex and frame counts, faces need the vertex count and the subset list. Load drives
 * these calls and picks the animation between head and frames, because the pose names come from
 * the head and the choice of frames from the animation. It then fills an index buffer and hands
 * everything to Build.
 */
#include "dx/dx8_3d/vornMeshFile.h"

#include <d3dx8.h>

#include <cstring>

#include "Common/vornException.h"
#include "Common/vornLog.h"
#include "Common/vornString.h"
#include "dx/dx8_3d/vornD3D8.h"
#include "dx/dx8_3d/vornMesh8.h"
#include "dx/dx8_3d/vornMeshSubset.h"

using namespace vornSDK::Common;

namespace vornSDK::DX8 {
namespace {

// The values are compared with the reader's int member step, whose initial 0 is Start, so Start
// must stay first.
enum Step { Start, HeadRead, FramesRead, FacesRead };

unsigned long UL(uint64_t value) { return static_cast<unsigned long>(value); }

}  // namespace

CMeshFileReader::CMeshFileReader(IByteStream& source, bool withoutHeader) : stream(source), noHeader(withoutHeader) {}

// The step has to match exactly, so no part can be read twice or skipped. It advances only at the
// end of a part, so after a part that threw none of the later ones will run.
void CMeshFileReader::RequireStep(int wanted, const char* operation) const {
  if (step != wanted) VORN_THROW(CRuntimeException, MakeString("CMeshFileReader::%s: called out of order", operation));
}

void CMeshFileReader::ReadExact(void* buffer, uint32_t size, const char* field) {
  if (!stream.Read(buffer, size)) {
    VORN_THROW(CRuntimeException, MakeString("CMeshFileReader: %s: the file ends early", field));
  }
}

std::string CMeshFileReader::ReadString(const char* field) {
  std::string text;
  bool read = false;
  // ReadString32 reports a length of 0 by CNullPointerException; it is turned into the
  // CRuntimeException that the other format errors here raise, so callers handle a single type.
  try {
    read = stream.ReadString32(text, MeshFileStringLimit);
  } catch (const CNullPointerException&) {
    VORN_THROW(CRuntimeException, MakeString("CMeshFileReader: %s: a string of length 0", field));
  }
  // A length over the limit or past the end leaves the stream after the
  // length field; nothing after it could be trusted.
  if (!read) {
    VORN_THROW(CRuntimeException,
               MakeString("CMeshFileReader: %s: the string is longer than %lu bytes or ends early", field,
                          UL(MeshFileStringLimit)));
  }
  return text;
}

void CMeshFileReader::ReadHead() {
  RequireStep(Start, "ReadHead");
  if (!noHeader) {
    char magic[4];
    ReadExact(magic, sizeof magic, "magic");
    // A different magic is not an error: all four bytes, the NUL included, must match for a plain
    // mesh. Without a header animated stays false and vertexFormat keeps its default.
    animated = std::memcmp(magic, PlainMeshMagic, sizeof magic) != 0;
    uint32_t format = 0;
    ReadExact(&format, sizeof format, "vertex format");
    // Drawing and the geometry operations take every vertex as the 24-byte
    // layout; another layout would be read past its vertices.
    if (format != MeshVertexFormat) {
      VORN_THROW(CRuntimeException,
                 MakeString("CMeshFileReader: vertex format 0x%lX is not 0x%lX", UL(format), UL(MeshVertexFormat)));
    }
    vertexFormat = format;
  }
  name = ReadString("mesh name");
  uint32_t subsetCount = 0;
  ReadExact(&subsetCount, sizeof subsetCount, "subset count");
  // Grown record by record: a damaged count ends at the end of the file.
  for (uint32_t i = 0; i < subsetCount; ++i) {
    MeshFileSubset subset;
    subset.name = ReadString("subset name");
    subset.textureName = ReadString("texture name");
    // The material is read straight into the struct, so its size must equal the 68 bytes stored in
    // each record, or the fields after it would shift.
    static_assert(sizeof(D3DMATERIAL8) == 68);
    ReadExact(&subset.material, sizeof subset.material, "material");
    subsets.push_back(std::move(subset));
  }
  ReadExact(&vertexCount, sizeof vertexCount, "vertex count");
  frameCount = 1;
  if (animated) {
    ReadExact(&frameCount, sizeof frameCount, "frame count");
    if (frameCount == 0) VORN_THROW(CRuntimeException, "CMeshFileReader: an animated mesh without frames");
    frameNames.reset(new PoseNameTable);
    // Names a, b, a give a = 2 and b = 1: the number counts frames in the file, not distinct
    // names, so it still addresses the right pose.
    for (uint32_t frame = 0; frame < frameCount; ++frame) (*frameNames)[ReadString("frame name")] = frame;
  }
  step = HeadRead;
}

VTL::smart_ptr<CMeshPoseBuffer> CMeshFileReader::ReadAllFrames() {
  RequireStep(HeadRead, "ReadAllFrames");
  VTL::smart_ptr<CMeshPoseBuffer> frames(new CMeshPoseBuffer(vertexFormat, vertexCount, frameCount));
  frames->LoadAll(stream);
  step = FramesRead;
  return frames;
}

VTL::smart_ptr<CMeshPoseBuffer> CMeshFileReader::ReadUsedFrames(const std::set<uint32_t>& usedFrames) {
  RequireStep(HeadRead, "ReadUsedFrames");
  // The set is ascending, so everything before the first number at or past frameCount is in the
  // file. Used {0, 3, 7} with 5 frames counts 2, which sizes the buffer.
  const auto inFile = usedFrames.lower_bound(frameCount);
  const auto used = static_cast<uint32_t>(std::distance(usedFrames.begin(), inFile));
  if (used == 0) VORN_THROW(CRuntimeException, "CMeshFileReader: the animation uses none of the file's frames");
  VTL::smart_ptr<CMeshPoseBuffer> frames(new CMeshPoseBuffer(vertexFormat, vertexCount, used));
  if (vertexCount != 0) {
    frames->LoadSelected(stream, frameCount, usedFrames);
  }
  step = FramesRead;
  return frames;
}

void CMeshFileReader::ReadFaces() {
  RequireStep(FramesRead, "ReadFaces");
  ReadExact(&faceCount, sizeof faceCount, "face count");
  if (faceCount == 0) VORN_THROW(CRuntimeException, "CMeshFileReader: the mesh has no faces");
  const uint32_t indexBytes = faceCount * 3u * sizeof(uint16_t);
  // Checked before the arrays are allocated. Each face takes 6 bytes of indices and 4 of subset
  // number, so 10 faces need 100 bytes; with a 16-bit count the sum cannot overflow.
  if (stream.GetRemaining() < indexBytes + faceCount * uint32_t{sizeof(uint32_t)}) {
    VORN_THROW(CRuntimeException, MakeString("CMeshFileReader: %lu faces, %lu bytes left in the file", UL(faceCount),
                                             UL(stream.GetRemaining())));
  }
  indices.assign(static_cast<size_t>(faceCount) * 3, 0);
  ReadExact(indices.data(), indexBytes, "indices");
  for (size_t i = 0; i < indices.size(); ++i) {
    // In a file without vertices every index fails this test, so such a mesh ends here.
    if (indices[i] >= vertexCount) {
      VORN_THROW(CRuntimeException, MakeString("CMeshFileReader: face %lu: index %lu is not below the %lu vertices",
                                               UL(i / 3), UL(indices[i]), UL(vertexCount)));
    }
  }
  faceSubsets.reset(new uint32_t[faceCount], true, faceCount, true);
  ReadExact(faceSubsets.get(), faceCount * uint32_t{sizeof(uint32_t)}, "face subsets");
  for (uint32_t face = 0; face < faceCount; ++face) {
    if (faceSubsets[face] >= subsets.size()) {
      VORN_THROW(CRuntimeException, MakeString("CMeshFileReader: face %lu: subset %lu is not below the %lu subsets",
                                               UL(face), UL(faceSubsets[face]), UL(subsets.size())));
    }
  }
  step = FacesRead;
}

// ---- CMesh8 from a mesh file ---------------------------------------------

CMesh8::CMesh8(const std::string& resourceName, const std::string& animationName, bool build, bool noHeader)
    : meshData(new CMeshData) {
  // A constructor that throws runs no destructor, so the new CMeshData is given up here before the
  // exception goes on.
  try {
    VTL::smart_ptr<IByteStream> stream = CD3D8::GetInstance().OpenFile(resourceName);
    if (!stream) RaiseNotFound(resourceName, "dx/dx8_3d/vornMesh8", __LINE__);
    Load(*stream, animationName, VTL::smart_ptr<CMeshAnimation>(), build, noHeader);
  } catch (...) {
    DropMeshData();
    throw;
  }
}

CMesh8::CMesh8(IByteStream& stream, const std::string& animationName, bool build, bool noHeader)
    : meshData(new CMeshData) {
  try {
    Load(stream, animationName, VTL::smart_ptr<CMeshAnimation>(), build, noHeader);
  } catch (...) {
    DropMeshData();
    throw;
  }
}

void CMesh8::Load(IByteStream& stream, const std::string& animationName, const VTL::smart_ptr<CMeshAnimation>& given,
                  bool build, bool noHeader) {
  // Everything is read and checked before the mesh changes: a failed load
  // leaves the mesh as it was.
  CMeshFileReader reader(stream, noHeader);
  reader.ReadHead();

  std::vector<CMeshSubset> fileSubsets;
  fileSubsets.reserve(reader.GetSubsets().size());
  for (const MeshFileSubset& record : reader.GetSubsets()) {
    CMeshSubset subset;
    subset.name = record.name;
    subset.material = record.material;
    subset.ResolveNames(record.textureName);
    fileSubsets.push_back(std::move(subset));
  }

  // A given animation wins over the name. The name is used only for an animated mesh, since a
  // plain one has no frame names to resolve.
  VTL::smart_ptr<CMeshAnimation> animation = given;
  VTL::smart_ptr<CMeshPoseBuffer> poses;
  if (reader.IsAnimated()) {
    if (!animation && !animationName.empty()) {
      animation = CMeshAnimation::Create(CD3D8::GetInstance().OpenFile(animationName), animationName,
                                         *reader.GetFrameNames());
    }
    if (build) {
      // Only the frames the motions name are kept.
      if (!animation) VORN_THROW(CNullPointerException, "null");
      poses = reader.ReadUsedFrames(animation->GetUsedPoses());
    }
  }
  // Plain meshes arrive here without poses, and so do animated ones loaded with build off, which
  // keep every frame.
  if (!poses) poses = reader.ReadAllFrames();
  reader.ReadFaces();

  const uint16_t faceCount = reader.GetFaceCount();
  VTL::smart_ptr<IDirect3DIndexBuffer8> indexBuffer = VTL::make_released_ptr(
      CD3D8::GetInstance().CreateIndexBuffer(faceCount, D3DFMT_INDEX16, BuilderBufferPool, 0));
  if (!indexBuffer) {
    VORN_THROW(CRuntimeException, MakeString("CMesh8::Load: no index buffer for %lu faces", UL(faceCount)));
  }
  const auto indexBytes = static_cast<UINT>(reader.GetIndices().size() * sizeof(uint16_t));
  BYTE* locked = nullptr;
  if (FAILED(indexBuffer->Lock(0, indexBytes, &locked, 0)) || locked == nullptr) {
    VORN_THROW(CRuntimeException, "CMesh8::Load: the index buffer cannot be locked");
  }
  std::memcpy(locked, reader.GetIndices().data(), indexBytes);
  indexBuffer->Unlock();

  VTL::smart_ptr<CSubsetIndices> lists(new CSubsetIndices(indexBuffer.get(), faceCount, reader.GetFaceSubsets(),
                                                         static_cast<uint32_t>(fileSubsets.size())));
  // Other meshes still use the data: this mesh leaves it to them and starts on an empty one, so
  // Build does not change theirs.
  if (meshData->shareCount > 1) {
    DropMeshData();
    meshData = new CMeshData;
  }
  Build(reader.GetName(), poses, faceCount, indexBuffer, lists, fileSubsets, animation, reader.GetFrameNames());
}

}  // namespace vornSDK::DX8
