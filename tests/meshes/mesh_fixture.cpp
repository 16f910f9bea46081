/*
 * Turns hand-written vertex, index and subset arrays into a live CMesh8 and reads its vertex
 * buffer back. TwoSubsetParts fills the arrays, BuildMesh copies them into the buffers and tables
 * the mesh is made from, and ReadVertices shows what reached the Direct3D buffer. SetUp has to run
 * first: Subset looks up its mode among the installed render modes, and BuildMesh creates its
 * index buffer on the started device.
 */
#include "mesh_fixture.h"

#include <cstring>

#include "Common/vornByteBuffer.h"
#include "Common/vornMemoryStream.h"
#include "dx/dx8_3d/vornDrawPass.h"
#include "dx/dx8_3d/vornRenderMode.h"
#include "formats/ani_writer.h"

using namespace vornSDK;
using namespace vornSDK::DX8;

namespace meshes_test {

CMeshSubset Subset(const std::string& name, D3DCOLORVALUE emissive) {
  CMeshSubset subset;
  subset.name = name;
  subset.material.Emissive = emissive;
  subset.renderMode = FindRenderModeInName(subset);
  subset.drawOrder = ReadDrawOrder(subset);
  return subset;
}

MeshVertex Vertex(float x, float y, float z, D3DCOLOR colour, float u, float v) { return {x, y, z, colour, u, v}; }

CMesh8 BuildMesh(const MeshParts& parts) {
  const auto vertexCount = static_cast<uint16_t>(parts.poses.empty() ? 0 : parts.poses[0].size());
  VTL::smart_ptr<CMeshPoseBuffer> poses(
      new CMeshPoseBuffer(MeshVertexFormat, vertexCount, static_cast<uint32_t>(parts.poses.size())));
  for (uint32_t p = 0; p < parts.poses.size(); ++p) {
    // The slots are sized from pose 0 but the copy takes this pose's own length, so a longer pose
    // would write past its slot.
    std::memcpy(poses->GetPose(p), parts.poses[p].data(), parts.poses[p].size() * sizeof(MeshVertex));
  }

  // Six indices make two faces. The copy below takes the whole index list, so its length must be a
  // multiple of three.
  const auto faceCount = static_cast<uint32_t>(parts.indices.size() / 3);
  auto indexBuffer = VTL::make_released_ptr(
      CD3D8::GetInstance().CreateIndexBuffer(faceCount, D3DFMT_INDEX16, BuilderBufferPool, 0));
  BYTE* locked = nullptr;
  indexBuffer->Lock(0, 0, &locked, 0);
  std::memcpy(locked, parts.indices.data(), parts.indices.size() * sizeof(uint16_t));
  indexBuffer->Unlock();

  VTL::smart_ptr<uint32_t> table;
  table.reset(new uint32_t[faceCount], true, faceCount, true);
  std::memcpy(table.get(), parts.faceSubsets.data(), faceCount * sizeof(uint32_t));

  VTL::smart_ptr<CMeshAnimation> animation;
  VTL::smart_ptr<PoseNameTable> names;
  if (!parts.motions.empty()) {
    names = VTL::smart_ptr<PoseNameTable>(new PoseNameTable);
    // The names must be in the table before the animation is built, since its constructor resolves
    // the motions' keys with it.
    for (uint32_t p = 0; p < parts.poses.size(); ++p) (*names)["P" + std::to_string(p)] = p;
    std::vector<vorn_tools::AniMotion> motions;
    for (size_t m = 0; m < parts.motions.size(); ++m) {
      motions.push_back({static_cast<uint16_t>(m), "M" + std::to_string(m), parts.motions[m], {}});
    }
    const vorn_tools::Bytes bytes = vorn_tools::WriteAni(motions);
    auto buffer = Common::NewByteBuffer(static_cast<uint32_t>(bytes.size()));
    std::memcpy(buffer.get(), bytes.data(), bytes.size());
    Common::CMemoryStream stream(buffer, GENERIC_READ, 0);
    animation = VTL::smart_ptr<CMeshAnimation>(new CMeshAnimation(stream, *names));
  }
  return CMesh8("test", poses, indexBuffer, table, parts.subsets, animation, names);
}

MeshParts TwoSubsetParts(const std::vector<D3DCOLOR>& colours) {
  MeshParts parts;
  for (size_t p = 0; p < colours.size(); ++p) {
    std::vector<MeshVertex> pose;
    for (int i = 0; i < 6; ++i) {
      // Pose 1 lies 10 further along x than pose 0, so a blend can be read off vertex 0: halfway
      // gives 5.
      pose.push_back(Vertex(10.0f * p + i, 1.0f, 2.0f, colours[p], static_cast<float>(p), static_cast<float>(i)));
    }
    parts.poses.push_back(pose);
  }
  parts.indices = {0, 1, 2, 3, 4, 5};
  parts.faceSubsets = {0, 1};
  parts.subsets = {Subset("first"), Subset("second")};
  return parts;
}

std::vector<MeshVertex> ReadVertices(const CMesh8& mesh) {
  IDirect3DVertexBuffer8* buffer = mesh.vertexBuffer->GetVertexBuffer();
  std::vector<MeshVertex> vertices(mesh.GetVertexCount());
  BYTE* locked = nullptr;
  // Without a buffer or a lock the result is empty, so a caller that indexes it needs a mesh whose
  // buffer was created.
  if (buffer == nullptr || FAILED(buffer->Lock(0, 0, &locked, D3DLOCK_READONLY))) return {};
  std::memcpy(vertices.data(), locked, vertices.size() * sizeof(MeshVertex));
  buffer->Unlock();
  return vertices;
}

void MeshTest::SetUp() {
  DeviceTest::SetUp();
  InstallRenderModeService();
  InstallDrawPassService();
  // A failure here ends SetUp, and gtest then skips the test body, so no test sees the matrix
  // unset.
  ASSERT_TRUE(StartDevice(NewBuilder()));
  D3DXMatrixIdentity(&identity);
}

}  // namespace meshes_test
