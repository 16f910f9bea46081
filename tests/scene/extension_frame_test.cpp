// Extension frames: read from written .exm files, hung under a model's frame,
// posed from a mesh animation by blending stored poses, cloned and detached.
#include <gtest/gtest.h>
#include <platform/paths.h>

#include <vector>

#include "Common/vornException.h"
#include "Common/vornMemoryStream.h"
#include "Utility/vornFileSystemManager.h"
#include "device_fixture.h"
#include "dx/dx8_3d/vornD3D8.h"
#include "dx/dx8_3d/vornExtensionFrame.h"
#include "formats/ani_writer.h"
#include "formats/exm_writer.h"
#include "scene_helpers.h"
#include "support/memory_stream.h"
#include "support/temp_dir.h"

using namespace vornSDK;
using namespace vornSDK::DX8;
using namespace scene_test;
using vorn_tools::ExmFile;
using vorn_tools::ExmFrame;
using vorn_tools::ExmPose;
using vorn_test::MemoryStreamOf;

namespace {

// Runs a description through the writer and the real stream constructor, so the tests cover the
// file format too. The stream dies on return, so the object must have taken all it needs by then.
// Exceptions from the constructor pass through to the caller, which the tests of damaged files
// rely on.
VTL::smart_ptr<CExtensionFrame> Read(const ExmFile& file, CFrame* parent = nullptr,
                                     const std::string& prefix = "exmdef") {
  Common::CMemoryStream stream = MemoryStreamOf(vorn_tools::WriteExm(file));
  return VTL::smart_ptr<CExtensionFrame>(new CExtensionFrame(stream, parent, prefix));
}

// Builds a pose from a position and a turn about y. For 90 degrees the quaternion is about (0,
// 0.7071, 0, 0.7071); for the default 0 it is the identity (0, 0, 0, 1).
ExmPose Pose(D3DXVECTOR3 position, float yDegrees = 0.0f) {
  D3DXQUATERNION q;
  const D3DXVECTOR3 axis(0.0f, 1.0f, 0.0f);
  D3DXQuaternionRotationAxis(&q, &axis, D3DXToRadian(yDegrees));
  return ExmPose{{position.x, position.y, position.z}, {q.x, q.y, q.z, q.w}};
}

// Two poses "open" and "closed"; frames 10, 20, 30 move from their rest place
// (id / 10, 0, 0) to (0, id / 10, 0) turning a quarter about y.
ExmFile ClothFile() {
  ExmFile file;
  file.firstValue = 7;
  file.poseNames = {"open", "closed"};
  file.secondValue = 0x1234;
  for (uint32_t id : {10u, 20u, 30u}) {
    const float d = static_cast<float>(id) / 10.0f;
    // Every record carries one pose per entry of poseNames, in the same order, so pose index 0 is
    // "open" and 1 is "closed".
    file.frames.push_back(ExmFrame{id, {Pose({d, 0, 0}), Pose({0, d, 0}, 90.0f)}});
  }
  return file;
}

// The expected matrix of a blended pose: the turn comes first, so the position is not rotated by
// it.
D3DXMATRIX Placed(float yDegrees, D3DXVECTOR3 at) { return RotationY(yDegrees) * Translation(at.x, at.y, at.z); }

TEST(ExtensionFrame, MakesOneIdentityFramePerRecord) {
  const auto cloth = Read(ClothFile());
  EXPECT_EQ(cloth->GetPoseCount(), 2u);
  EXPECT_EQ(cloth->GetSecondValue(), 0x1234u);
  // The number stored with a name is its position in the file. The map itself sorts by name, which
  // is why "closed" with 1 is listed before "open" with 0.
  EXPECT_EQ(cloth->GetPoseNames(), (std::map<std::string, uint32_t>{{"closed", 1}, {"open", 0}}));
  ASSERT_EQ(cloth->GetFrames().size(), 3u);
  // Frame names are the prefix plus the record's index in the file, not its id: id 10 is
  // "exmdef0".
  const char* names[] = {"exmdef0", "exmdef1", "exmdef2"};
  uint32_t i = 0;
  for (uint32_t id : {10u, 20u, 30u}) {
    const CFrame* frame = cloth->GetFrame(id);
    ASSERT_NE(frame, nullptr) << id;
    EXPECT_EQ(frame->GetName(), names[i++]);
    // Reading the file applies no pose; the frames stay at the identity until SetAnimationFrame is
    // called.
    EXPECT_TRUE(Near(frame->localMatrix, Identity(), 0.0f));
    EXPECT_EQ(frame->GetParent(), nullptr);
  }
  // An unknown id gives a null frame here, while GetPose throws for one.
  EXPECT_EQ(cloth->GetFrame(40), nullptr);
  EXPECT_TRUE(Near(cloth->GetPose(20, 1).position, D3DXVECTOR3(0.0f, 2.0f, 0.0f)));
}

TEST(ExtensionFrame, ALaterRecordOfTheSameIdReplacesTheEarlier) {
  ExmFile file = ClothFile();
  // The third record, written for id 30, now also claims id 10. The surviving frame is named after
  // record 2 and its first pose is at 30 / 10 = 3, so both the frame and the poses come from the
  // later record.
  file.frames[2].id = 10;
  const auto cloth = Read(file);
  ASSERT_EQ(cloth->GetFrames().size(), 2u);
  EXPECT_EQ(cloth->GetFrame(10)->GetName(), "exmdef2");
  EXPECT_TRUE(Near(cloth->GetPose(10, 0).position, D3DXVECTOR3(3.0f, 0.0f, 0.0f)));
}

TEST(ExtensionFrame, PoseMatricesBlendPositionsAndSlerpRotations) {
  ExmFile file;
  file.poseNames = {"a", "b", "c"};
  D3DXQUATERNION quarter;
  const D3DXVECTOR3 y(0.0f, 1.0f, 0.0f);
  D3DXQuaternionRotationAxis(&quarter, &y, D3DXToRadian(90.0f));
  // Pose c: the same turn as b, stored as the negated quaternion.
  const ExmPose negated{{2, 4, 6}, {-quarter.x, -quarter.y, -quarter.z, -quarter.w}};
  file.frames.push_back(ExmFrame{5, {Pose({0, 0, 0}), Pose({2, 4, 6}, 90.0f), negated}});
  const auto cloth = Read(file);
  const struct {
    const char* what;
    uint32_t a, b;
    float t;
    D3DXMATRIX expected;
  } cases[] = {
      {"equal poses ignore the factor", 1, 1, 0.7f, Placed(90.0f, {2, 4, 6})},
      {"start", 0, 1, 0.0f, Placed(0.0f, {0, 0, 0})},
      {"half way", 0, 1, 0.5f, Placed(45.0f, {1, 2, 3})},
      {"a quarter way", 0, 1, 0.25f, Placed(22.5f, {0.5f, 1, 1.5f})},
      {"half way to the negated quaternion: the short way", 0, 2, 0.5f, Placed(45.0f, {1, 2, 3})},
  };
  for (const auto& c : cases) EXPECT_TRUE(Near(cloth->GetPoseMatrix(5, c.a, c.b, c.t), c.expected)) << c.what;
  // Three poses give the indices 0 to 2, so 3 is the first invalid one; the next line asks for an
  // id that has no record.
  EXPECT_THROW(cloth->GetPose(5, 3), Common::CIndexOutOfBoundsException);
  EXPECT_THROW(cloth->GetPose(6, 0), Common::CIndexOutOfBoundsException);
}

// An animation whose motion 0 goes from "open" at frame 0 to "closed" at
// frame 4; motion 1 names a pose the extension file does not have.
VTL::smart_ptr<CMeshAnimation> Animation() {
  // The table lists "beyond" as pose 2, so the animation loads without complaint. The extension
  // file has only poses 0 and 1, so the mismatch can show only when motion 1 is applied to it.
  const PoseNameTable poses = {{"open", 0}, {"closed", 1}, {"beyond", 2}};
  const vorn_tools::Bytes bytes =
      vorn_tools::WriteAni({{0, "close", {{0, "open"}, {4, "closed"}}, {}}, {1, "odd", {{0, "beyond"}}, {}}});
  Common::CMemoryStream stream = MemoryStreamOf(bytes);
  return VTL::smart_ptr<CMeshAnimation>(new CMeshAnimation(stream, poses));
}

TEST(ExtensionFrame, PosedFramesHangUnderTheModelAndFollowIt) {
  auto model = CreateFrame("model", Placed(90.0f, {0, 0, 10}));
  const auto cloth = Read(ClothFile(), model.get());
  ASSERT_EQ(model->GetChildren().size(), 3u);
  // Children hang under the parent in the order of the records.
  EXPECT_EQ(model->GetChildren()[0].get(), cloth->GetFrame(10));
  EXPECT_EQ(model->GetChildren()[2].get(), cloth->GetFrame(30));

  const auto animation = Animation();
  // Frame 2 lies half way between the keys at 0 and 4, so the factor is 0.5. Frame 20 goes from
  // (2, 0, 0) to (0, 2, 0) and from 0 to 90 degrees, which gives (1, 1, 0) and 45 degrees.
  cloth->SetAnimationFrame(*animation, 0, 2);  // half way from open to closed
  const CFrame& frame = *cloth->GetFrame(20);
  EXPECT_TRUE(Near(frame.localMatrix, Placed(45.0f, {1, 1, 0})));
  // The world matrix is the local matrix times the parent's, in row-vector order.
  EXPECT_TRUE(Near(*frame.GetWorldMatrix(), Placed(45.0f, {1, 1, 0}) * model->localMatrix));

  model->localMatrix = Translation(0.0f, 5.0f, 0.0f);
  // The local matrix is written directly, so SetDirty must follow to announce the change. The
  // child then has to pick up the new parent position: (1, 1, 0) + (0, 5, 0) = (1, 6, 0).
  model->SetDirty();
  EXPECT_TRUE(Near(Row(*frame.GetWorldMatrix(), 3), D3DXVECTOR3(1.0f, 6.0f, 0.0f))) << "follows the model";

  cloth->SetAnimationFrame(*animation, 0, 4);
  // At the last key the pose is fully "closed": frame 30 sits at (0, 3, 0), and the model's shift
  // of 5 makes that 8.
  EXPECT_TRUE(Near(Row(*cloth->GetFrame(30)->GetWorldMatrix(), 3), D3DXVECTOR3(0.0f, 8.0f, 0.0f)));

  // Frame 5 is past the last key at 4, and motion 2 does not exist beside 0 and 1. Neither is
  // clamped; both throw.
  EXPECT_THROW(cloth->SetAnimationFrame(*animation, 0, 5), Common::CIndexOutOfBoundsException);
  EXPECT_THROW(cloth->SetAnimationFrame(*animation, 2, 0), Common::CIndexOutOfBoundsException);
  EXPECT_THROW(cloth->SetAnimationFrame(*animation, 1, 0), Common::CIndexOutOfBoundsException)
      << "a pose past the file's pose count";
}

TEST(ExtensionFrame, ClonesShareThePosesButNotTheFrames) {
  auto model = CreateFrame("model", Identity());
  const auto cloth = Read(ClothFile(), model.get(), "cloth");
  const auto copy = cloth->Clone();
  ASSERT_EQ(copy->GetFrames().size(), 3u);
  for (const auto& [id, frame] : copy->GetFrames()) {
    EXPECT_NE(frame.get(), cloth->GetFrame(id));
    EXPECT_EQ(frame->GetName(), cloth->GetFrame(id)->GetName());
    // The source hangs under the model, but its clone starts without a parent and must be attached
    // separately.
    EXPECT_EQ(frame->GetParent(), nullptr);
    EXPECT_TRUE(Near(frame->localMatrix, Identity(), 0.0f));
    // The addresses are compared, not the values, so this fails if the clone gets its own copy of
    // the poses.
    EXPECT_EQ(&copy->GetPose(id, 1), &cloth->GetPose(id, 1)) << "shared pose arrays";
  }
  EXPECT_EQ(copy->GetPoseNames(), cloth->GetPoseNames());
  EXPECT_EQ(copy->GetSecondValue(), cloth->GetSecondValue());

  // The animation is a temporary that ends with this statement, so posing has to be complete when
  // the call returns.
  copy->SetAnimationFrame(*Animation(), 0, 4);
  EXPECT_TRUE(Near(cloth->GetFrame(10)->localMatrix, Identity(), 0.0f)) << "the source is not posed";
  EXPECT_FALSE(Near(copy->GetFrame(10)->localMatrix, Identity()));
}

TEST(ExtensionFrame, AttachMovesEveryFrameAndDestructionDetaches) {
  auto first = CreateFrame("first", Identity());
  auto second = CreateFrame("second", Translation(0.0f, 0.0f, 3.0f));
  // A child that does not belong to the extension object, there to show that moving takes away
  // only the object's own frames.
  auto keep = CreateFrame("keep", Identity());
  first->AddChild(keep);
  VTL::smart_ptr<CExtensionFrame> cloth = Read(ClothFile(), first.get());
  EXPECT_EQ(first->GetChildren().size(), 4u);

  cloth->AttachTo(*second);
  ASSERT_EQ(first->GetChildren().size(), 1u);
  EXPECT_EQ(first->GetChildren()[0].get(), keep.get());
  EXPECT_EQ(second->GetChildren().size(), 3u);
  // The frames have not been posed, so their world position is just that of their new parent.
  EXPECT_TRUE(Near(Row(*cloth->GetFrame(10)->GetWorldMatrix(), 3), D3DXVECTOR3(0.0f, 0.0f, 3.0f)));

  cloth->Detach();
  EXPECT_TRUE(second->GetChildren().empty());
  EXPECT_EQ(cloth->GetFrame(10)->GetParent(), nullptr);

  cloth->AttachTo(*second);
  // This drops the only reference while the frames still hang under the second frame, so the
  // destructor has to take them off.
  cloth.reset();
  EXPECT_TRUE(second->GetChildren().empty()) << "destroying the object takes its frames off";
}

TEST(ExtensionFrame, EmptyAndDamagedFiles) {
  ExmFile empty;
  EXPECT_TRUE(Read(empty)->GetFrames().empty()) << "no poses, no records";

  ExmFile poseless;
  // A record without poses is refused, while a file with neither poses nor records is valid and
  // simply gives no frames.
  poseless.frames.push_back(ExmFrame{1, {}});
  EXPECT_THROW(Read(poseless), Common::CNullPointerException);

  // The cut of 60 bytes removes exactly one record: a 4-byte id and two poses of seven 4-byte
  // floats. The remaining records are whole, so only the missing one can reveal the damage.
  const vorn_tools::Bytes whole = vorn_tools::WriteExm(ClothFile());
  // Cut inside the header, inside a name, inside a pose, before the last record.
  for (size_t cut : {size_t{6}, size_t{14}, whole.size() - 1, whole.size() - 60}) {
    vorn_tools::Bytes bytes(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(cut));
    Common::CMemoryStream stream = MemoryStreamOf(bytes);
    auto model = CreateFrame("model", Identity());
    EXPECT_THROW(CExtensionFrame(stream, model.get(), "x"), Common::CRuntimeException) << "cut at " << cut;
    // Complete records may have been read before the error, yet a failed constructor must leave
    // none of their frames under the parent.
    EXPECT_TRUE(model->GetChildren().empty()) << "cut at " << cut;
  }

  // Pose counts far beyond the file's size allocate nothing.
  vorn_tools::Bytes huge = vorn_tools::WriteExm(ExmFile{});
  // The pose count follows the 4-byte first value, so its lowest byte is at offset 4. The test
  // accepts any exception type here.
  huge[4] = 0xFF;  // pose count 0xFF, the names missing
  Common::CMemoryStream stream = MemoryStreamOf(huge);
  EXPECT_ANY_THROW(CExtensionFrame(stream, nullptr, "x"));
  ExmFile shortRecord = ClothFile();
  shortRecord.frames[1].poses.pop_back();  // the record holds one pose of two
  EXPECT_THROW(Read(shortRecord), Common::CRuntimeException);
}

class ExtensionFrameFileTest : public device_test::DeviceTest {
 protected:
  void SetUp() override {
    DeviceTest::SetUp();
    // Load is given a path but no file system, so one is installed in the shared CD3D8 object
    // after the base class has set that up.
    CD3D8::GetInstance().SetFileSystem(
        VTL::smart_ptr<Utility::CFileSystemManager>(new Utility::CFileSystemManager));
  }
  vorn_test::TempDir folder;
};

TEST_F(ExtensionFrameFileTest, LoadReadsAWrittenFileAndReportsAMissingOne) {
  const vorn_tools::Bytes bytes = vorn_tools::WriteExm(ClothFile());
  // Building the string from an iterator range keeps the zero bytes of the binary data; building
  // it from a character pointer would stop at the first one.
  const auto path = folder.WriteFile("cloth00.exm", std::string(bytes.begin(), bytes.end()));
  auto model = CreateFrame("model", Identity());
  const auto cloth = CExtensionFrame::Load(platform::WindowsPath(path.string()), model.get(), "exmdef");
  EXPECT_EQ(cloth->GetFrames().size(), 3u);
  EXPECT_EQ(model->GetChildren().size(), 3u);

  // Created just before the failing call, so that Added holds only what that call logs.
  device_test::LogWatch log;
  const std::string missing = platform::WindowsPath((folder.Path() / "none.exm").string());
  // The exception is caught by hand because its text matters: it must name the missing path, and
  // the same words must appear in the log.
  try {
    CExtensionFrame::Load(missing, model.get(), "exmdef");
    FAIL() << "no exception";
  } catch (const Common::CException& e) {
    EXPECT_NE(std::string(e.what()).find("NotFound " + missing), std::string::npos) << e.what();
  }
  EXPECT_NE(log.Added().find("NotFound " + missing), std::string::npos) << log.Added();
  // The three children come from the first, successful load; the failed one must add nothing to
  // the model.
  EXPECT_EQ(model->GetChildren().size(), 3u);
}

}  // namespace
