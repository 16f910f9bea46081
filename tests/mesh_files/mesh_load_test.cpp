// Meshes loaded from mesh files by name through a resource archive on the
// recording device: plain and animated files, the no-header form, the
// subsets' render modes, draw orders and textures, and failed loads.
#include <gtest/gtest.h>

#include <cstring>

#include "Common/vornException.h"
#include "Common/vornMemoryStream.h"
#include "device_fixture.h"
#include "dx/dx8_3d/vornDrawPass.h"
#include "dx/dx8_3d/vornMesh8.h"
#include "dx/dx8_3d/vornRenderMode.h"
#include "dx/dx8_3d/vornTexture8.h"
#include "formats/ani_writer.h"
#include "formats/msh_writer.h"
#include "formats/ptx_writer.h"
#include "support/memory_stream.h"
#include "support/mounted_archive.h"
#include "support/temp_dir.h"

using namespace vornSDK;
using namespace vornSDK::Common;
using namespace vornSDK::DX8;
using namespace vorn_tools;

namespace {

using vorn_test::MemoryStreamOf;

// The position's x and y serve as texture coordinates too. The colour has no default here, because
// the tests use it to tell vertices or frames apart.
MshVertex Vertex(float x, float y, float z, uint32_t colour) { return {x, y, z, colour, x, y}; }

// Two subsets: "bodyALPHAxORDER12" (faces 0, 2) and "skinALPHANOTCULL"
// (face 1) textured from the pack; four vertices.
MshMesh PlainMesh() {
  MshMesh mesh;
  mesh.name = "box";
  // The subset's name carries its drawing settings: the render mode ALPHA and the draw order 12.
  // The texture name joins the pack file and the image inside it, so loading this mesh needs
  // mesh.ptx to be mounted.
  MshSubset body{"bodyALPHAxORDER12", "mesh.ptx/red", {}};
  body.material.emissive = {0.5f, 0.25f, 1.0f, 1.0f};
  // ALPHANOTCULL begins with the name of another mode, ALPHA, so the loader must settle on the
  // longer match. With no order in the name, the draw order is 0.
  mesh.subsets = {body, MshSubset{"skinALPHANOTCULL", "", {}}};
  mesh.frames.push_back({Vertex(0, 0, 0, 0xFF000001), Vertex(2, 0, 0, 0xFF000002), Vertex(0, 2, 0, 0xFF000003),
                         Vertex(2, 2, 0, 0xFF000004)});
  // Subset 0 owns faces 0 and 2 with a face of subset 1 between them, so its faces cannot form one
  // unbroken run.
  mesh.faces = {{0, 1, 2, 0}, {1, 3, 2, 1}, {2, 1, 0, 0}};
  return mesh;
}

// Frames "f0".."f3" whose vertices have x = 10 f + i.
MshMesh AnimatedMesh() {
  MshMesh mesh;
  mesh.animated = true;
  mesh.name = "walker";
  mesh.subsets = {MshSubset{"body", "", {}}};
  mesh.frameNames = {"f0", "f1", "f2", "f3"};
  for (int f = 0; f < 4; ++f) {
    std::vector<MshVertex> frame;
    // Every x is unique within the mesh, so one value identifies both frame and vertex: 32 is
    // vertex 2 of frame 3.
    for (int i = 0; i < 3; ++i) frame.push_back(Vertex(10.0f * f + i, 1, 0, 0xFF000000u + f));
    mesh.frames.push_back(frame);
  }
  mesh.faces = {{0, 1, 2, 0}};
  return mesh;
}

// One motion from f0 to f3.
Bytes WalkAnimation() { return WriteAni({AniMotion{0, "walk", {{0, "f0"}, {3, "f3"}}, {}}}); }

// Reads a vertex from the mesh's stored poses, by the frame's number in the file. A frame that was
// not kept makes GetPose throw.
float PoseX(const CMesh8& mesh, uint32_t pose, uint32_t vertex = 0) {
  return reinterpret_cast<const MeshVertex*>(mesh.GetMeshData().poses->GetPose(pose))[vertex].x;
}

// Gives each test a started device with the render mode and draw pass services installed. Tests
// that load by name must call Mount first, while those that load from streams without textures can
// do without it.
class MeshFileTest : public device_test::DeviceTest {
 protected:
  void SetUp() override {
    DeviceTest::SetUp();
    InstallRenderModeService();
    InstallDrawPassService();
    ASSERT_TRUE(StartDevice(NewBuilder()));
  }
  // The archive and the textures are released before the base fixture is torn down, in the reverse
  // of the order they came. Unmounting here also comes before the member dir is destroyed.
  void TearDown() override {
    vorn_test::UnmountArchive();
    CTexture8::ReleaseTextures(0);
    DeviceTest::TearDown();
  }

  // Mounts an archive of the files on the device.
  void Mount(const vorn_test::ArchiveFiles& files) { ASSERT_TRUE(vorn_test::MountArchive(dir, files)); }

  // A pack with one solid image, whose name has to match the part after the slash in PlainMesh's
  // texture name.
  static Bytes Pack() { return MakePtxPack({MakeSolidPtxImage("red", 0, 4, 4, 0x00FF0000)}); }

  vorn_test::TempDir dir;
};

TEST_F(MeshFileTest, PlainMeshByNameHasItsSubsetsGeometryAndStaticPass) {
  Mount({{"box.msh", WriteMsh(PlainMesh())}, {"mesh.ptx", Pack()}});
  CMesh8 mesh("box.msh", "", false);
  EXPECT_EQ(mesh.name, "box");
  ASSERT_EQ(mesh.subsets.size(), 2u);
  const auto& names = GetRenderModeNames();
  EXPECT_EQ(mesh.subsets[0].renderMode, names.at("ALPHA"));
  EXPECT_EQ(mesh.subsets[0].drawOrder, 12u);
  EXPECT_EQ(mesh.subsets[1].renderMode, names.at("ALPHANOTCULL"));
  EXPECT_EQ(mesh.subsets[1].drawOrder, 0u);
  EXPECT_FLOAT_EQ(mesh.subsets[0].material.Emissive.g, 0.25f);
  EXPECT_EQ(mesh.subsets[0].texture.GetName(), "mesh.ptx/red");
  EXPECT_NE(mesh.subsets[0].texture.GetTexture(), nullptr);
  EXPECT_EQ(mesh.subsets[1].texture.GetTexture(), nullptr);

  EXPECT_EQ(mesh.GetFaceCount(), 3u);
  EXPECT_EQ(mesh.GetVertexCount(), 4u);
  EXPECT_EQ(mesh.GetFVF(), 0x142u);
  EXPECT_EQ(mesh.GetMeshData().poses->GetPoseCount(), 1u);
  EXPECT_FALSE(mesh.GetMeshData().poseNames);
  EXPECT_EQ(mesh.motion, 0u);
  EXPECT_NE(dynamic_cast<CCopyPass*>(mesh.drawPass.get()), nullptr);
  const CSubsetIndices& lists = *mesh.GetMeshData().subsetIndices;
  ASSERT_EQ(lists.faceCounts, (std::vector<uint32_t>{2, 1}));
  // Faces 0 and 2 make two runs for subset 0, although it has just one entry in the face counts.
  EXPECT_EQ(lists.runs[0].size(), 2u);
  // Subset 1 holds face 1 alone, whose indices are 1, 3 and 2, so its list starts with 1.
  EXPECT_EQ(lists.indices[1][0], 1u);
  // The vertices span x from 0 to 2, which puts the centre at 1.
  EXPECT_FLOAT_EQ(mesh.GetMeshData().sphereCentre.x, 1.0f);

  // Every subset was uploaded once the mesh was made.
  IDirect3DVertexBuffer8* buffer = mesh.vertexBuffer->GetVertexBuffer();
  ASSERT_NE(buffer, nullptr);
  BYTE* locked = nullptr;
  // A size of 0 locks the whole buffer. The vertices are copied out before Unlock, since the
  // pointer may not be used after it.
  ASSERT_TRUE(SUCCEEDED(buffer->Lock(0, 0, &locked, D3DLOCK_READONLY)));
  MeshVertex uploaded[4];
  std::memcpy(uploaded, locked, sizeof uploaded);
  buffer->Unlock();
  EXPECT_FLOAT_EQ(uploaded[3].x, 2.0f);
  EXPECT_EQ(uploaded[3].diffuse, 0xFF000004u);

  // The index buffer holds the file's indices.
  BYTE* indices = nullptr;
  ASSERT_TRUE(SUCCEEDED(mesh.GetMeshData().indexBuffer->Lock(0, 0, &indices, D3DLOCK_READONLY)));
  // Three faces of three indices each, in file order and not regrouped by subset.
  uint16_t stored[9];
  std::memcpy(stored, indices, sizeof stored);
  mesh.GetMeshData().indexBuffer->Unlock();
  EXPECT_EQ(std::vector<uint16_t>(stored, stored + 9), (std::vector<uint16_t>{0, 1, 2, 1, 3, 2, 2, 1, 0}));
}

TEST_F(MeshFileTest, AnimatedMeshKeepsTheUsedFramesWithTheBuildFlag) {
  Mount({{"walker.msh", WriteMsh(AnimatedMesh())}, {"walk.ani", WalkAnimation()}});
  CMesh8 built("walker.msh", "walk.ani", true);
  const CMeshData& data = built.GetMeshData();
  ASSERT_TRUE(data.animation);
  EXPECT_EQ(data.animation->GetMotionCount(), 1u);
  // The motion's keys name f0 and f3, so the build flag drops the vertices of f1 and f2. The kept
  // poses are still addressed as 0 and 3.
  EXPECT_EQ(data.poses->GetPoseCount(), 2u);
  EXPECT_FLOAT_EQ(PoseX(built, 0), 0.0f);
  EXPECT_FLOAT_EQ(PoseX(built, 3, 2), 32.0f);
  EXPECT_THROW(data.poses->GetPose(1), CIndexOutOfBoundsException);
  ASSERT_TRUE(data.poseNames);
  // The name table covers the dropped frames too, so finding a name there does not mean that its
  // pose can be read.
  EXPECT_EQ(data.poseNames->at("f2"), 2u);
  EXPECT_NE(dynamic_cast<CCopyMorphPass*>(built.drawPass.get()), nullptr);

  // Without the build flag every frame is stored.
  CMesh8 all("walker.msh", "walk.ani", false);
  EXPECT_EQ(all.GetMeshData().poses->GetPoseCount(), 4u);
  EXPECT_FLOAT_EQ(PoseX(all, 2, 1), 21.0f);
  EXPECT_NE(dynamic_cast<CCopyMorphPass*>(all.drawPass.get()), nullptr);
  // Nor is an animation needed then.
  CMesh8 bare("walker.msh", "", false);
  EXPECT_FALSE(bare.GetMeshData().animation);
  EXPECT_EQ(bare.GetMeshData().poses->GetPoseCount(), 4u);
}

TEST_F(MeshFileTest, StreamFormsNoHeaderAndAGivenAnimation) {
  MshMesh plain = PlainMesh();
  plain.header = false;
  // No archive is mounted in this test, so the subset must not ask for a texture from the pack.
  plain.subsets[0].texture = "";
  CMemoryStream headless = MemoryStreamOf(WriteMsh(plain));
  CMesh8 mesh(headless, "", false, true);
  EXPECT_EQ(mesh.name, "box");
  EXPECT_EQ(mesh.GetFaceCount(), 3u);
  EXPECT_EQ(headless.GetRemaining(), 0u);

  // A given animation is used instead of the named one.
  PoseNameTable names{{"f0", 0}, {"f1", 1}, {"f2", 2}, {"f3", 3}};
  CMemoryStream aniStream = MemoryStreamOf(WriteAni({AniMotion{0, "hop", {{0, "f1"}, {2, "f2"}}, {}}}));
  VTL::smart_ptr<CMeshAnimation> hop(new CMeshAnimation(aniStream, names));
  CMemoryStream stream = MemoryStreamOf(WriteMsh(AnimatedMesh()));
  CMesh8 loaded;
  // There is no missing.ani to find, so a load that still looked for the named animation would
  // fail here.
  loaded.Load(stream, "missing.ani", hop, true, false);
  EXPECT_EQ(loaded.GetMeshData().animation.get(), hop.get());
  EXPECT_EQ(loaded.GetMeshData().poses->GetPoseCount(), 2u);
  // The given animation, not the name, decides which frames are kept: its keys are f1 and f2, and
  // pose 1 starts at x = 10.
  EXPECT_FLOAT_EQ(PoseX(loaded, 1), 10.0f);
}

TEST_F(MeshFileTest, MissingFilesAreLoggedAndRaised) {
  // Neither gone.msh, gone.ani nor mesh.ptx is in the archive, so the cases fail at the mesh, at
  // its animation and at a subset's texture in turn.
  Mount({{"walker.msh", WriteMsh(AnimatedMesh())}, {"nopack.msh", WriteMsh(PlainMesh())}});
  struct Case {
    const char* mesh;
    const char* animation;
    const char* text;
  } cases[] = {
      {"gone.msh", "", "NotFound gone.msh"},
      {"walker.msh", "gone.ani", "NotFound gone.ani"},
      {"nopack.msh", "", "NotFound mesh.ptx"},
  };
  for (const Case& c : cases) {
    // A new watch for each case keeps the log text of one failure from satisfying the check of the
    // next.
    device_test::LogWatch log;
    try {
      CMesh8 mesh(c.mesh, c.animation, false);
      ADD_FAILURE() << c.mesh << ": loaded";
    } catch (const CException& e) {
      EXPECT_NE(std::string(e.what()).find(c.text), std::string::npos) << e.what();
    }
    EXPECT_NE(log.Added().find(c.text), std::string::npos) << log.Added();
  }
}

TEST_F(MeshFileTest, IndexBufferTheDeviceRefusesFailsTheLoad) {
  Mount({{"box.msh", WriteMsh(PlainMesh())}, {"mesh.ptx", Pack()}});
  for (const char* method : {"IDirect3DDevice8::CreateIndexBuffer", "IDirect3DIndexBuffer8::Lock"}) {
    platform::InjectD3DFailure(method, D3DERR_OUTOFVIDEOMEMORY);
    try {
      CMesh8 mesh("box.msh", "", false);
      ADD_FAILURE() << method << ": loaded";
    } catch (const CRuntimeException& e) {
      EXPECT_NE(std::string(e.what()).find("index buffer"), std::string::npos) << e.what();
    }
    // The injected failure is removed before the next round, so that each method is tested alone
    // and the last load can succeed.
    platform::ClearD3DFailures();
  }
  // The same mesh loads once the device accepts it, so the failed attempts left nothing behind
  // that blocks a later one.
  CMesh8 mesh("box.msh", "", false);
  EXPECT_EQ(mesh.GetFaceCount(), 3u);
}

TEST_F(MeshFileTest, BuildFlagWithoutAnimationRaises) {
  Mount({{"walker.msh", WriteMsh(AnimatedMesh())}});
  // The build flag takes the frames to keep from the animation. With an empty animation name there
  // is none to ask, and the load throws instead of keeping every frame.
  EXPECT_THROW(CMesh8("walker.msh", "", true), CNullPointerException);
}

TEST_F(MeshFileTest, FailedLoadLeavesTheMeshAsItWas) {
  Mount({{"box.msh", WriteMsh(PlainMesh())}, {"mesh.ptx", Pack()}});
  CMesh8 mesh("box.msh", "", false);
  // Copying a mesh shares its data, which raises the share count to 2.
  CMesh8 copy = mesh;
  MshMesh damaged = PlainMesh();
  // The mesh has four vertices, so 4 is the first index out of range. It lies in the faces, the
  // last part of the file, so the name and vertices have been read by the time the load fails.
  damaged.faces[1].c = 4;
  CMemoryStream stream = MemoryStreamOf(WriteMsh(damaged));
  EXPECT_THROW(mesh.Load(stream, "", {}, false, false), CRuntimeException);
  EXPECT_EQ(mesh.name, "box");
  EXPECT_EQ(mesh.GetFaceCount(), 3u);
  // A count still at 2 shows that the failed load did not detach the mesh from the data it shares
  // with its copy.
  EXPECT_EQ(mesh.GetMeshData().shareCount, 2u);

  // A load into a shared mesh leaves its copies alone.
  MshMesh other = AnimatedMesh();
  CMemoryStream good = MemoryStreamOf(WriteMsh(other));
  mesh.Load(good, "", {}, false, false);
  EXPECT_EQ(mesh.name, "walker");
  // The successful load gives the mesh data of its own and lets go of the shared data, so both
  // counts end at 1 and the copy keeps its three faces.
  EXPECT_EQ(mesh.GetMeshData().shareCount, 1u);
  EXPECT_EQ(copy.GetFaceCount(), 3u);
  EXPECT_EQ(copy.GetMeshData().shareCount, 1u);
}

}  // namespace
