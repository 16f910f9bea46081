// The mesh file reader: the parts of plain, header-less and animated files,
// and the failure of every way a file can be damaged.
#include <gtest/gtest.h>

#include <functional>

#include "Common/vornException.h"
#include "Common/vornMemoryStream.h"
#include "dx/dx8_3d/vornMeshFile.h"
#include "formats/msh_writer.h"
#include "formats/prefixed_string.h"
#include "support/memory_stream.h"

using namespace vornSDK::Common;
using namespace vornSDK::DX8;
using namespace vorn_tools;

namespace {

using vorn_test::MemoryStreamOf;

// Builds one vertex and reuses x and y as its texture coordinates, so a test needs to give just
// the position. The colour defaults to opaque white.
MshVertex Vertex(float x, float y, float z, uint32_t colour = 0xFFFFFFFF) { return {x, y, z, colour, x, y}; }

// The smallest valid plain mesh: one subset, one frame of three vertices and one face. The damaged
// cases start from it or from Animated and change one thing, so the exception that follows can be
// traced to that change.
MshMesh Triangle() {
  MshMesh mesh;
  mesh.name = "tri";
  MshSubset subset{"body", "", {}};
  // The channels differ from one another, so a material read from a shifted offset would not give
  // the expected green of 0.5.
  subset.material.emissive = {0.25f, 0.5f, 0.75f, 1.0f};
  subset.material.power = 8.0f;
  mesh.subsets.push_back(subset);
  mesh.frames.push_back({Vertex(0, 0, 0), Vertex(1, 0, 0), Vertex(0, 1, 0)});
  // A face is three vertex indices followed by its subset number, here vertices 0, 1 and 2 in
  // subset 0.
  mesh.faces = {{0, 1, 2, 0}};
  return mesh;
}

// Four frames named f0..f3, each of three vertices whose x is the frame number.
MshMesh Animated() {
  MshMesh mesh = Triangle();
  mesh.animated = true;
  mesh.frameNames = {"f0", "f1", "f2", "f3"};
  // The frame taken over from Triangle has to go first, or the mesh would hold five frames against
  // four names.
  mesh.frames.clear();
  for (int f = 0; f < 4; ++f) {
    mesh.frames.push_back({Vertex(float(f), 0, 0), Vertex(float(f), 1, 0), Vertex(float(f), 0, 1)});
  }
  return mesh;
}

// GetPose gives the start of a pose's raw vertex data, which is viewed here as an array of
// MeshVertex. The pose is the frame's number in the file, and one that was not stored throws. The
// vertex number is not checked, so it must lie below the mesh's vertex count.
float PoseX(const CMeshPoseBuffer& frames, uint32_t pose, uint32_t vertex = 0) {
  return reinterpret_cast<const MeshVertex*>(frames.GetPose(pose))[vertex].x;
}

TEST(MeshFileReader, PlainMeshPartsAndNextFieldAfterTheFaces) {
  Bytes bytes = WriteMsh(Triangle());
  // Four bytes that do not belong to the mesh follow it. The reader must stop right after the
  // faces, which the remaining count of 4 at the end of the test shows.
  PutU32(bytes, 0xA5A5A5A5);
  CMemoryStream stream = MemoryStreamOf(bytes);
  CMeshFileReader reader(stream, false);
  reader.ReadHead();
  EXPECT_FALSE(reader.IsAnimated());
  // 0x142 is position (0x002, 12 bytes), diffuse colour (0x040, 4 bytes) and one texture
  // coordinate pair (0x100, 8 bytes), so a vertex takes 24 bytes and a frame of three takes 72.
  EXPECT_EQ(reader.GetVertexFormat(), 0x142u);
  EXPECT_EQ(reader.GetName(), "tri");
  ASSERT_EQ(reader.GetSubsets().size(), 1u);
  EXPECT_EQ(reader.GetSubsets()[0].name, "body");
  EXPECT_EQ(reader.GetSubsets()[0].textureName, "");
  EXPECT_FLOAT_EQ(reader.GetSubsets()[0].material.Emissive.g, 0.5f);
  EXPECT_FLOAT_EQ(reader.GetSubsets()[0].material.Power, 8.0f);
  EXPECT_EQ(reader.GetVertexCount(), 3u);
  EXPECT_EQ(reader.GetFrameCount(), 1u);
  // A plain mesh has no name table at all, rather than an empty one, so callers must test it
  // before use.
  EXPECT_FALSE(reader.GetFrameNames());
  auto frames = reader.ReadAllFrames();
  EXPECT_EQ(frames->GetPoseCount(), 1u);
  EXPECT_FLOAT_EQ(PoseX(*frames, 0, 1), 1.0f);
  reader.ReadFaces();
  EXPECT_EQ(reader.GetFaceCount(), 1u);
  EXPECT_EQ(reader.GetIndices(), (std::vector<uint16_t>{0, 1, 2}));
  EXPECT_EQ(reader.GetFaceSubsets()[0], 0u);
  EXPECT_EQ(stream.GetRemaining(), 4u);
}

TEST(MeshFileReader, WithoutHeaderTheNameIsTheFirstField) {
  MshMesh mesh = Triangle();
  mesh.header = false;
  CMemoryStream stream = MemoryStreamOf(WriteMsh(mesh));
  // The second argument tells the reader that the magic and the vertex format are absent. It then
  // reports the 0x142 format and a plain mesh without having read either from the stream.
  CMeshFileReader reader(stream, true);
  reader.ReadHead();
  EXPECT_EQ(reader.GetName(), "tri");
  EXPECT_EQ(reader.GetVertexFormat(), 0x142u);
  EXPECT_FALSE(reader.IsAnimated());
  reader.ReadAllFrames();
  reader.ReadFaces();
  EXPECT_EQ(stream.GetRemaining(), 0u);
}

TEST(MeshFileReader, AnimatedUsedFramesAreStoredAndTheOthersSkipped) {
  CMemoryStream stream = MemoryStreamOf(WriteMsh(Animated()));
  CMeshFileReader reader(stream, false);
  reader.ReadHead();
  EXPECT_TRUE(reader.IsAnimated());
  EXPECT_EQ(reader.GetFrameCount(), 4u);
  ASSERT_TRUE(reader.GetFrameNames());
  EXPECT_EQ(reader.GetFrameNames()->at("f3"), 3u);
  // A frame number the file lacks is not counted.
  auto frames = reader.ReadUsedFrames({0, 3, 9});
  // Stored poses keep their frame numbers from the file: frame 3 is asked for as pose 3, not as
  // pose 1 of two, and the skipped frame 1 throws.
  EXPECT_EQ(frames->GetPoseCount(), 2u);
  EXPECT_FLOAT_EQ(PoseX(*frames, 0), 0.0f);
  EXPECT_FLOAT_EQ(PoseX(*frames, 3), 3.0f);
  EXPECT_THROW(frames->GetPose(1), CIndexOutOfBoundsException);
  reader.ReadFaces();
  // Correct indices also show that skipping frames 1 and 2 moved the stream past their vertices.
  // Otherwise the faces would be read out of vertex data.
  EXPECT_EQ(reader.GetIndices(), (std::vector<uint16_t>{0, 1, 2}));
}

TEST(MeshFileReader, AnimatedAllFramesAndRepeatedNameKeepsTheLater) {
  MshMesh mesh = Animated();
  mesh.frameNames = {"a", "b", "a", "c"};
  CMemoryStream stream = MemoryStreamOf(WriteMsh(mesh));
  CMeshFileReader reader(stream, false);
  reader.ReadHead();
  // Four names with "a" given twice leave three entries, and "a" leads to frame 2 instead of 0.
  // The table alone shrinks: all four frames are still stored, and frame 0 can be reached by
  // number.
  EXPECT_EQ(reader.GetFrameNames()->size(), 3u);
  EXPECT_EQ(reader.GetFrameNames()->at("a"), 2u);
  auto frames = reader.ReadAllFrames();
  EXPECT_EQ(frames->GetPoseCount(), 4u);
  EXPECT_FLOAT_EQ(PoseX(*frames, 2), 2.0f);
  reader.ReadFaces();
}

TEST(MeshFileReader, AnyMagicButThePlainOneIsAnimated) {
  MshMesh mesh = Animated();
  // Just the magic differs from a normal animated file. The reader does not reject a value it does
  // not know but takes the animated path.
  mesh.animatedMagic = {'M', 'S', 'H', 0};
  CMemoryStream stream = MemoryStreamOf(WriteMsh(mesh));
  CMeshFileReader reader(stream, false);
  reader.ReadHead();
  EXPECT_TRUE(reader.IsAnimated());
}

// Damaged files: each must end in the named exception, never in a read past
// the data.
struct DamagedCase {
  // Names the case in failure messages and, with other characters turned into underscores, in the
  // test's own name, so it must stay unique after that change.
  const char* what;
  // Builds the file when the test runs. It is called again for each way of reading, because a
  // stream is used up by one pass.
  std::function<Bytes()> make;
  // Makes the test read the file a second time through ReadUsedFrames, which goes through the
  // frames differently from ReadAllFrames.
  bool animated;
  const char* text;  // in the exception's report
};

// Writes the mesh, then lets the patch overwrite bytes at the offsets the writer recorded in the
// layout. This yields counts that disagree with the data, which the writer would not produce from
// a consistent mesh.
Bytes Patched(MshMesh mesh, const std::function<void(Bytes&, const MshLayout&)>& patch) {
  MshLayout layout;
  Bytes bytes = WriteMsh(mesh, layout);
  patch(bytes, layout);
  return bytes;
}

// Overwrites two bytes in place, low byte first as the file stores them. The vector does not grow,
// so both bytes must already exist.
void PutU16At(Bytes& bytes, size_t at, uint16_t v) {
  bytes[at] = uint8_t(v);
  bytes[at + 1] = uint8_t(v >> 8);
}
void PutU32At(Bytes& bytes, size_t at, uint32_t v) {
  for (int i = 0; i < 4; ++i) bytes[at + i] = uint8_t(v >> (8 * i));
}

// Keeps the first size bytes. The size must not exceed the file's length, since resize would then
// pad with zeros instead of cutting.
Bytes Cut(Bytes bytes, size_t size) {
  bytes.resize(size);
  return bytes;
}

const DamagedCase kDamaged[] = {
    {"empty file", [] { return Bytes{}; }, false, "magic"},
    {"cut in the vertex format", [] { return Cut(WriteMsh(Triangle()), 6); }, false, "vertex format"},
    {"other vertex format",
     [] {
       MshMesh m = Triangle();
       m.vertexFormat = 0x002;
       return WriteMsh(m);
     },
     false, "vertex format 0x2"},
    {"name over 255 bytes",
     [] {
       MshMesh m = Triangle();
       // The stored length counts the terminating zero, so 255 characters make a length of 256,
       // the first one over the limit.
       m.name = std::string(255, 'n');
       return WriteMsh(m);
     },
     false, "mesh name"},
    {"name of length 0",
     [] {
       Bytes b = WriteMsh(Triangle());
       // Offset 8 is the name's length, after four bytes of magic and four of vertex format. Even
       // an empty string is stored with length 1 for its terminator, so 0 cannot be valid.
       PutU32At(b, 8, 0);
       return b;
     },
     false, "length 0"},
    {"name length past the end",
     [] {
       Bytes b = WriteMsh(Triangle());
       // A length of 200 passes the 255 limit, but the file ends at byte 20 and just 8 bytes
       // follow the length field. The check against the end of the data must catch it.
       PutU32At(b, 8, 200);
       return Cut(b, 20);
     },
     false, "mesh name"},
    {"texture name over 255 bytes",
     [] {
       MshMesh m = Triangle();
       m.subsets[0].texture = std::string(300, 't');
       return WriteMsh(m);
     },
     false, "texture name"},
    {"subset count past the records",
     [] {
       Bytes b = WriteMsh(Triangle());
       // The subset count sits at offset 16: 8 bytes of header, 4 of name length and 4 for "tri"
       // with its terminator.
       PutU32At(b, 8 + 4 + 4, 0x7FFFFFFF);
       return b;
     },
     false, "CMeshFileReader"},
    {"cut in the material", [] { return Cut(WriteMsh(Triangle()), 8 + 8 + 4 + 9 + 5 + 20); }, false,
     "material"},
    {"vertex count past the vertices",
     [] { return Patched(Triangle(), [](Bytes& b, const MshLayout& l) { PutU16At(b, l.vertexCount, 0xFFFF); }); },
     false, "left in the stream"},
    {"cut in the vertices",
     [] {
       MshLayout l;
       Bytes b = WriteMsh(Triangle(), l);
       // At 24 bytes a vertex, 30 bytes leave one whole vertex and 6 bytes of the second.
       return Cut(b, l.vertices + 30);
     },
     false, "left in the stream"},
    {"face count 0",
     [] {
       MshMesh m = Triangle();
       m.faces.clear();
       return WriteMsh(m);
     },
     false, "no faces"},
    {"face count past the faces",
     [] { return Patched(Triangle(), [](Bytes& b, const MshLayout& l) { PutU16At(b, l.faceCount, 2); }); }, false,
     "bytes left in the file"},
    {"index at the vertex count",
     [] {
       MshMesh m = Triangle();
       // Three vertices allow indices 0 to 2, so 3 is the first bad one and tests the exact edge
       // of the check.
       m.faces[0].c = 3;
       return WriteMsh(m);
     },
     false, "index 3 is not below the 3 vertices"},
    {"index far past the vertices",
     [] {
       MshMesh m = Triangle();
       m.faces[0].a = 0xFFFF;
       return WriteMsh(m);
     },
     false, "index 65535"},
    {"faces with no vertices",
     [] {
       MshMesh m = Triangle();
       // The frame itself stays but is empty, so the vertex count is 0 while the face still points
       // at vertices.
       m.frames[0].clear();
       return WriteMsh(m);
     },
     false, "not below the 0 vertices"},
    {"face subset at the subset count",
     [] {
       MshMesh m = Triangle();
       m.faces[0].subset = 1;
       return WriteMsh(m);
     },
     false, "subset 1 is not below the 1 subsets"},
    {"face subset far past the subsets",
     [] {
       MshMesh m = Triangle();
       m.faces[0].subset = 0xFFFFFFFF;
       return WriteMsh(m);
     },
     false, "subset 4294967295"},
    {"faces without subsets",
     [] {
       MshMesh m = Triangle();
       m.subsets.clear();
       return WriteMsh(m);
     },
     false, "not below the 0 subsets"},
    {"cut in the face subsets", [] { return Cut(WriteMsh(Triangle()), WriteMsh(Triangle()).size() - 1); }, false,
     "bytes left in the file"},
    {"animated without frames",
     [] {
       MshMesh m = Animated();
       // Names and frames are both cleared, so the two agree and the frame count of 0 is the only
       // fault.
       m.frameNames.clear();
       m.frames.clear();
       return WriteMsh(m);
     },
     true, "without frames"},
    {"frame count past the names",
     [] { return Patched(Animated(), [](Bytes& b, const MshLayout& l) { PutU32At(b, l.frameCount, 0xFFFFFFFF); }); },
     true, "frame name"},
    {"frame name over 255 bytes",
     [] {
       MshMesh m = Animated();
       m.frameNames[2] = std::string(256, 'f');
       return WriteMsh(m);
     },
     true, "frame name"},
    {"animated frames cut short",
     [] {
       MshLayout l;
       Bytes b = WriteMsh(Animated(), l);
       // Three whole frames of 72 bytes remain and frame 3 is gone. Both ways of reading need that
       // frame, as ReadUsedFrames is asked for 0 and 3.
       return Cut(b, l.vertices + 3 * 72);
     },
     true, "left in the stream"},
};

class DamagedMeshFile : public ::testing::TestWithParam<DamagedCase> {};

// Runs the reader's three steps in the order in which the parts lie in the stream. Each step
// starts where the last one stopped, so none can be left out or moved.
void ReadWhole(CMeshFileReader& reader, bool animated, bool usedFramesOnly) {
  reader.ReadHead();
  if (animated && usedFramesOnly) {
    reader.ReadUsedFrames({0, 3});
  } else {
    reader.ReadAllFrames();
  }
  reader.ReadFaces();
}

TEST_P(DamagedMeshFile, FailsWithANamedException) {
  const DamagedCase& c = GetParam();
  for (bool usedOnly : {false, true}) {
    if (usedOnly && !c.animated) continue;
    CMemoryStream stream = MemoryStreamOf(c.make());
    CMeshFileReader reader(stream, false);
    try {
      ReadWhole(reader, c.animated, usedOnly);
      // Reached if no step threw, which means that a damaged file was accepted.
      ADD_FAILURE() << c.what << ": loaded";
    } catch (const CRuntimeException& e) {
      EXPECT_NE(std::string(e.what()).find(c.text), std::string::npos) << c.what << ": " << e.what();
      // The report must also name the source file that raised it. The prefix fits both the mesh
      // file reader and the memory stream, as either may notice the damage.
      EXPECT_NE(std::string(e.what()).find("vornM"), std::string::npos) << "file of the raise: " << e.what();
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, DamagedMeshFile, ::testing::ValuesIn(kDamaged),
                         [](const ::testing::TestParamInfo<DamagedCase>& info) {
                           std::string name;
                           // Test names may not hold spaces, so "empty file" becomes "empty_file".
                           for (const char* p = info.param.what; *p; ++p) name += std::isalnum(*p) ? *p : '_';
                           return name;
                         });

}  // namespace
