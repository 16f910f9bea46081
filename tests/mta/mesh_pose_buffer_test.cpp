/*
 * Checks a buffer that holds several poses of one mesh as raw vertex bytes: loading all or
 * selected poses from a stream, editing and blending them, and exchanging data with Direct3D
 * buffers. PoseVertex defines the expected vertex for a pose and an index, PoseBytes lays such
 * vertices out as a file, and VertexAt with Same reads the result back and compares it byte for
 * byte. FakeBuffer stands in for the device's index and vertex buffers, so no device is needed and
 * lock failures can be produced at will.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <vector>

#include "Common/vornException.h"
#include "dx/dx8_3d/vornMeshPoseBuffer.h"
#include "formats/byte_buffer.h"
#include "log_in_temp_dir.h"

using vornSDK::Common::CIndexOutOfBoundsException;
using vornSDK::Common::CNullPointerException;
using vornSDK::Common::CRuntimeException;
using vornSDK::DX8::CMeshPoseBuffer;
using vornSDK::DX8::MeshVertex;
using vornSDK::DX8::MeshVertexFormat;

namespace mta_test {
namespace {

// Pose p, vertex i: position (p, i, -p), colour and texture coordinates that
// tell both apart.
MeshVertex PoseVertex(uint32_t p, uint32_t i) {
  // Pose 3, vertex 2 gives position (3, 2, -3), colour 0xFF000302 and texture coordinates (0.75,
  // 1). The index has to stay below 256, or it would spill into the colour byte that holds the
  // pose.
  return MeshVertex{float(p), float(i), -float(p), 0xFF000000u | (p << 8) | i, 0.25f * p, 0.5f * i};
}

// The poses follow each other without a header, so vertex i of pose p starts at byte (p * vertices
// + i) * sizeof(MeshVertex).
vorn_tools::Bytes PoseBytes(uint32_t poses, uint32_t vertices) {
  vorn_tools::Bytes bytes;
  for (uint32_t p = 0; p < poses; ++p) {
    for (uint32_t i = 0; i < vertices; ++i) {
      const MeshVertex v = PoseVertex(p, i);
      vorn_tools::PutBytes(bytes, &v, sizeof v);
    }
  }
  return bytes;
}

// GetPose returns a byte pointer, hence the scaling by the vertex size. It checks the pose but
// nothing here checks i, which has to be below the vertex count.
MeshVertex VertexAt(const CMeshPoseBuffer& buffer, uint32_t pose, uint32_t i) {
  MeshVertex v;
  std::memcpy(&v, buffer.GetPose(pose) + i * sizeof v, sizeof v);
  return v;
}

// Comparing bytes covers position, colour and texture coordinates at once, and is stricter than ==
// on floats: 0.0f and -0.0f count as different.
bool Same(const MeshVertex& a, const MeshVertex& b) { return std::memcmp(&a, &b, sizeof a) == 0; }

// Device buffers over plain memory; the lock answer can be made to fail.
template <class Interface, class Desc>
class FakeBuffer : public Interface {
 public:
  explicit FakeBuffer(std::vector<BYTE> data) : bytes(std::move(data)) {}
  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID, void**) override { return E_NOINTERFACE; }
  // The count is fixed and Release never deletes, because the tests keep these objects on the
  // stack.
  ULONG STDMETHODCALLTYPE AddRef() override { return 1; }
  ULONG STDMETHODCALLTYPE Release() override { return 1; }
  HRESULT STDMETHODCALLTYPE GetDevice(IDirect3DDevice8**) override { return D3DERR_INVALIDCALL; }
  HRESULT STDMETHODCALLTYPE SetPrivateData(REFGUID, const void*, DWORD, DWORD) override { return D3DERR_INVALIDCALL; }
  HRESULT STDMETHODCALLTYPE GetPrivateData(REFGUID, void*, DWORD*) override { return D3DERR_INVALIDCALL; }
  HRESULT STDMETHODCALLTYPE FreePrivateData(REFGUID) override { return D3DERR_INVALIDCALL; }
  DWORD STDMETHODCALLTYPE SetPriority(DWORD) override { return 0; }
  DWORD STDMETHODCALLTYPE GetPriority() override { return 0; }
  void STDMETHODCALLTYPE PreLoad() override {}
  D3DRESOURCETYPE STDMETHODCALLTYPE GetType() override { return D3DRTYPE_VERTEXBUFFER; }
  HRESULT STDMETHODCALLTYPE Lock(UINT offset, UINT size, BYTE** data, DWORD flags) override {
    // The flags are noted before the checks, so they tell what was asked for even when the lock is
    // refused.
    lockFlags = flags;
    if (failLock || offset + size > bytes.size()) return D3DERR_INVALIDCALL;
    *data = bytes.data() + offset;
    // Counted on success and taken back by Unlock, so a value of 0 after a call means that each
    // granted lock was released.
    ++locks;
    return D3D_OK;
  }
  HRESULT STDMETHODCALLTYPE Unlock() override {
    --locks;
    return D3D_OK;
  }
  HRESULT STDMETHODCALLTYPE GetDesc(Desc* desc) override {
    *desc = Desc{};
    // Just the size is filled in; the other members stay zero.
    desc->Size = static_cast<UINT>(bytes.size());
    return D3D_OK;
  }

  std::vector<BYTE> bytes;
  bool failLock = false;
  int locks = 0;
  DWORD lockFlags = 0;
};
using FakeIndexBuffer = FakeBuffer<IDirect3DIndexBuffer8, D3DINDEXBUFFER_DESC>;
using FakeVertexBuffer = FakeBuffer<IDirect3DVertexBuffer8, D3DVERTEXBUFFER_DESC>;

// Packs 16-bit indices as an index buffer stores them, two bytes each: six indices make 12 bytes.
std::vector<BYTE> Indices(std::initializer_list<uint16_t> list) {
  std::vector<BYTE> bytes(list.size() * 2);
  std::memcpy(bytes.data(), std::data(list), bytes.size());
  return bytes;
}

TEST(MeshPoseBuffer, SelectiveLoad) {
  // Three vertices of 24 bytes make the stride of 72. The last argument is the number of pose
  // slots, not the number of poses in the file.
  CMeshPoseBuffer buffer(MeshVertexFormat, 3, 2);
  EXPECT_EQ(buffer.GetPoseStride(), 72u);
  vorn_tools::Bytes file = PoseBytes(4, 3);
  file.push_back(0xAB);  // what follows the poses
  auto stream = ReadStream(file);
  buffer.LoadSelected(stream, 4, {1, 3});
  // The skipped poses 0 and 2 are passed over too, so the stream stands at byte 288, on the extra
  // byte, ready for whoever reads on.
  EXPECT_EQ(stream.Tell(), 4u * 72u);
  // The map leads from the file's pose number to the slot. GetPose takes the file's number, so
  // pose 3 is found in slot 1 and the unloaded poses 0 and 2 throw.
  EXPECT_EQ(*buffer.GetPoseMap(), (CMeshPoseBuffer::PoseMap{{1, 0}, {3, 1}}));
  EXPECT_EQ(buffer.GetPose(3), buffer.GetPose(1) + 72);
  EXPECT_TRUE(Same(VertexAt(buffer, 3, 2), PoseVertex(3, 2)));
  EXPECT_TRUE(Same(VertexAt(buffer, 1, 0), PoseVertex(1, 0)));
  EXPECT_THROW(buffer.GetPose(0), CIndexOutOfBoundsException);
  EXPECT_THROW(buffer.GetPose(2), CIndexOutOfBoundsException);

  // A copy shares the map and owns its bytes.
  CMeshPoseBuffer copy(buffer);
  EXPECT_EQ(copy.GetPoseMap().get(), buffer.GetPoseMap().get());
  EXPECT_NE(copy.GetPose(1), buffer.GetPose(1));
  EXPECT_TRUE(Same(VertexAt(copy, 3, 1), PoseVertex(3, 1)));

  D3DXVECTOR3 centre;
  float radius;
  // Slot 0 holds pose 1, whose vertices have y 0, 1 and 2: centre 1, radius 1. Had pose 3 been
  // included, the centre's x could not be 1.
  buffer.ComputeBoundingSphere(centre, radius);  // of pose 1: (1, 0..2, -1)
  EXPECT_FLOAT_EQ(centre.x, 1.0f);
  EXPECT_FLOAT_EQ(centre.y, 1.0f);
  EXPECT_FLOAT_EQ(radius, 1.0f);
}

TEST(MeshPoseBuffer, LoadAllAndDamagedStreams) {
  CMeshPoseBuffer all(MeshVertexFormat, 2, 3);
  auto stream = ReadStream(PoseBytes(3, 2));
  all.LoadAll(stream);
  // Without a map the pose number is itself the slot.
  EXPECT_FALSE(all.GetPoseMap());
  EXPECT_TRUE(Same(VertexAt(all, 2, 1), PoseVertex(2, 1)));
  EXPECT_THROW(all.GetPose(3), CIndexOutOfBoundsException);

  const vorn_tools::Bytes shortFile = PoseBytes(3, 2);
  // Three poses of two vertices take 144 bytes; this leaves 143. A failed load puts the stream
  // back to where it began.
  const vorn_tools::Bytes cut(shortFile.begin(), shortFile.end() - 1);
  {
    CMeshPoseBuffer buffer(MeshVertexFormat, 2, 3);
    auto s = ReadStream(cut);
    EXPECT_THROW(buffer.LoadAll(s), CRuntimeException);
    EXPECT_EQ(s.Tell(), 0u);
  }
  {
    CMeshPoseBuffer buffer(MeshVertexFormat, 2, 1);
    auto s = ReadStream(cut);
    // Pose 0 lies complete within the bytes, but the load still fails: all three poses the caller
    // announces have to be there.
    EXPECT_THROW(buffer.LoadSelected(s, 3, {0}), CRuntimeException);
    EXPECT_EQ(s.Tell(), 0u);
  }
  {
    CMeshPoseBuffer buffer(MeshVertexFormat, 2, 1);  // one slot, two used poses
    auto s = ReadStream(shortFile);
    EXPECT_THROW(buffer.LoadSelected(s, 3, {0, 2}), CIndexOutOfBoundsException);
    EXPECT_EQ(s.Tell(), 0u);
    // A used pose past the file's poses takes no slot.
    buffer.LoadSelected(s, 3, {2, 7});
    EXPECT_TRUE(Same(VertexAt(buffer, 2, 0), PoseVertex(2, 0)));
  }
}

// With no poses there is no vertex data: reading a pose or loading raises the null pointer
// exception, not the index one, while the sphere and Mirror accept the empty buffer. The nines
// show that the sphere's outputs are really written.
TEST(MeshPoseBuffer, WithoutPoses) {
  CMeshPoseBuffer empty(MeshVertexFormat, 4, 0);
  D3DXVECTOR3 centre(9, 9, 9);
  float radius = 9;
  empty.ComputeBoundingSphere(centre, radius);
  EXPECT_EQ(centre.x, 0.0f);
  EXPECT_EQ(centre.z, 0.0f);
  EXPECT_EQ(radius, 0.0f);
  auto stream = ReadStream(PoseBytes(1, 4));
  EXPECT_THROW(empty.LoadSelected(stream, 1, {}), CNullPointerException);
  EXPECT_EQ(stream.Tell(), 0u);
  EXPECT_THROW(empty.GetPose(0), CNullPointerException);
  empty.Mirror(1);  // nothing to change
}

TEST(MeshPoseBuffer, Edits) {
  D3DXMATRIX move;
  D3DXMatrixTranslation(&move, 10, 20, 30);
  const struct {
    const char* what;
    // Plain function pointers, which lambdas with captures cannot become, so the matrix is handed
    // in as a parameter.
    void (*edit)(CMeshPoseBuffer&, const D3DXMATRIX&);
    float x, y, z;  // of pose 1, vertex 2: (1, 2, -1) before
  } cases[] = {
      {"mirror x", [](CMeshPoseBuffer& b, const D3DXMATRIX&) { b.Mirror(1); }, -1, 2, -1},
      {"mirror y", [](CMeshPoseBuffer& b, const D3DXMATRIX&) { b.Mirror(2); }, 1, -2, -1},
      {"mirror z", [](CMeshPoseBuffer& b, const D3DXMATRIX&) { b.Mirror(3); }, 1, 2, 1},
      {"scale", [](CMeshPoseBuffer& b, const D3DXMATRIX&) { b.Scale(D3DXVECTOR3(2, 3, 4)); }, 2, 6, -4},
      {"translate", [](CMeshPoseBuffer& b, const D3DXMATRIX&) { b.Translate(D3DXVECTOR3(1, 1, 1)); }, 2, 3, 0},
      {"transform", [](CMeshPoseBuffer& b, const D3DXMATRIX& m) { b.Transform(m); }, 11, 22, 29},
  };
  for (const auto& c : cases) {
    CMeshPoseBuffer buffer(MeshVertexFormat, 3, 2);
    auto stream = ReadStream(PoseBytes(2, 3));
    buffer.LoadAll(stream);
    c.edit(buffer, move);
    // Pose 1 is looked at, not pose 0, to show that an edit reaches past the first pose.
    // Translation by (10, 20, 30) turns (1, 2, -1) into (11, 22, 29).
    const MeshVertex v = VertexAt(buffer, 1, 2);
    const MeshVertex before = PoseVertex(1, 2);
    EXPECT_EQ(v.x, c.x) << c.what;
    EXPECT_EQ(v.y, c.y) << c.what;
    EXPECT_EQ(v.z, c.z) << c.what;
    EXPECT_EQ(v.diffuse, before.diffuse) << c.what;
    EXPECT_EQ(v.u, before.u) << c.what;
    EXPECT_EQ(v.v, before.v) << c.what;
  }
  CMeshPoseBuffer buffer(MeshVertexFormat, 1, 1);
  // Axes are numbered from 1 to 3, for x, y and z.
  EXPECT_THROW(buffer.Mirror(4), CIndexOutOfBoundsException);
}

TEST(MeshPoseBuffer, Blends) {
  // Pose 0 opaque black at the origin, pose 1 opaque white at (2, 4, 8).
  std::vector<MeshVertex> vertices = {{0, 0, 0, 0xFF000000u, 0, 0}, {2, 4, 8, 0xFFFFFFFFu, 1, 0.5f}};
  vorn_tools::Bytes file;
  vorn_tools::PutBytes(file, vertices.data(), vertices.size() * sizeof(MeshVertex));
  CMeshPoseBuffer buffer(MeshVertexFormat, 1, 2);
  auto stream = ReadStream(file);
  buffer.LoadAll(stream);

  // Positions go from the first pose to the second by w: at 0.5, (0, 0, 0) and (2, 4, 8) give (1,
  // 2, 4). A flag that is false leaves the colour or the texture coordinates as the first pose has
  // them, even at w 1.
  const struct {
    float w;
    bool colour, texture;
    MeshVertex expected;
  } cases[] = {
      {0.0f, true, true, vertices[0]},
      {1.0f, false, false, {2, 4, 8, 0xFF000000u, 0, 0}},
      {1.0f, false, true, {2, 4, 8, 0xFF000000u, 1, 0.5f}},
      {0.5f, true, false, {1, 2, 4, 0xFF7F7F7Fu, 0, 0}},
      {0.5f, true, true, {1, 2, 4, 0xFF7F7F7Fu, 0.5f, 0.25f}},
  };
  for (const auto& c : cases) {
    const auto blended = buffer.Blend(0, 1, c.colour, c.texture, c.w);
    ASSERT_TRUE(blended);
    EXPECT_EQ(blended->GetPoseCount(), 1u);
    // The result is a new buffer of one pose, so it is read as pose 0 whatever poses went in.
    const MeshVertex v = VertexAt(*blended, 0, 0);
    EXPECT_TRUE(Same(v, c.expected)) << "w " << c.w << " colour " << c.colour << " texture " << c.texture
                                     << ": colour " << std::hex << v.diffuse << " u " << v.u;
  }
  // Falling colours shift arithmetically (rounding toward minus infinity).
  EXPECT_EQ(VertexAt(*buffer.Blend(1, 0, true, false, 0.5f), 0, 0).diffuse, 0xFF7F7F7Fu);

  const auto extracted = buffer.ExtractPose(1);
  EXPECT_TRUE(Same(VertexAt(*extracted, 0, 0), vertices[1]));
  EXPECT_THROW(buffer.Blend(0, 2, true, true, 0.5f), CIndexOutOfBoundsException);
}

TEST(MeshPoseBuffer, UnindexAndDeviceBuffers) {
  CMeshPoseBuffer buffer(MeshVertexFormat, 4, 2);
  auto stream = ReadStream(PoseBytes(2, 4));
  buffer.LoadAll(stream);

  FakeIndexBuffer indices(Indices({0, 1, 2, 2, 1, 3}));
  const auto flat = buffer.Unindex(&indices, 2);
  ASSERT_TRUE(flat);
  EXPECT_EQ(indices.locks, 0);
  EXPECT_EQ(indices.lockFlags, static_cast<DWORD>(D3DLOCK_READONLY));
  EXPECT_EQ(flat->GetVertexCount(), 6);
  const uint32_t order[] = {0, 1, 2, 2, 1, 3};
  // Each pose is flattened by the same index list, so vertex k of the result is vertex order[k] of
  // that pose.
  for (uint32_t p = 0; p < 2; ++p) {
    for (uint32_t k = 0; k < 6; ++k) EXPECT_TRUE(Same(VertexAt(*flat, p, k), PoseVertex(p, order[k]))) << p << k;
  }

  FakeIndexBuffer bad(Indices({0, 1, 4}));
  // Index 4 is one past the four vertices. The lock is already held when this is noticed, so it
  // has to be released before the exception leaves.
  EXPECT_THROW(buffer.Unindex(&bad, 1), CIndexOutOfBoundsException);
  EXPECT_EQ(bad.locks, 0);
  // Three triangles need 18 bytes of indices and the buffer has 12. A refused lock gives a null
  // result, not an exception.
  EXPECT_FALSE(buffer.Unindex(&indices, 3));  // more triangles than the buffer holds
  indices.failLock = true;
  EXPECT_FALSE(buffer.Unindex(&indices, 2));

  std::vector<BYTE> device(4 * sizeof(MeshVertex));
  // The buffer holds poses 0 and 1, so the bytes of a pose 3 are recognisable after the copy. They
  // replace pose 0 and leave pose 1 alone.
  const vorn_tools::Bytes pose3 = PoseBytes(4, 4);
  std::memcpy(device.data(), pose3.data() + 3 * device.size(), device.size());
  FakeVertexBuffer vertexBuffer(device);
  EXPECT_EQ(buffer.CopyFromVertexBuffer(&vertexBuffer), D3D_OK);
  EXPECT_EQ(vertexBuffer.lockFlags, static_cast<DWORD>(D3DLOCK_READONLY));
  EXPECT_TRUE(Same(VertexAt(buffer, 0, 1), PoseVertex(3, 1)));
  EXPECT_TRUE(Same(VertexAt(buffer, 1, 1), PoseVertex(1, 1)));
  vertexBuffer.failLock = true;
  EXPECT_EQ(buffer.CopyFromVertexBuffer(&vertexBuffer), D3DERR_INVALIDCALL);
  // Ten bytes are less than the 96 of one pose, and the error code comes back to the caller.
  FakeVertexBuffer small(std::vector<BYTE>(10));
  EXPECT_EQ(buffer.CopyFromVertexBuffer(&small), D3DERR_INVALIDCALL);
}

}  // namespace
}  // namespace mta_test
