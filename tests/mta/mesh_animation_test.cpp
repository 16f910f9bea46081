/*
 * Builds animation documents in memory with the writer, loads them through CMeshAnimation and
 * compares the outcome: frames with a position t between two poses, the set of used poses, the log
 * and the exceptions. Load goes through the constructor, where a failure shows as missing motions
 * or frames, a damaged flag and log lines. Create is the other way in; it raises an exception that
 * names the file. A LogWatch has to be made before the load it watches, since it reports what the
 * log gained.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "Common/vornException.h"
#include "dx/dx8_3d/vornMeshAnimation.h"
#include "formats/ani_writer.h"
#include "formats/hostile_files.h"
#include "log_in_temp_dir.h"

using namespace vorn_tools;
using vornSDK::Common::CException;
using vornSDK::Common::IByteStream;
using vornSDK::DX8::CMeshAnimation;
using vornSDK::DX8::PoseNameTable;

namespace mta_test {
namespace {

// Pose names in the keys are resolved to these numbers. Q9, used by a failure case below, is not
// among them and so counts as unknown.
const PoseNameTable kPoses = {{"P0", 0}, {"P1", 1}, {"P2", 2}, {"P3", 3}, {"P4", 4}};

struct Frame {
  float t;
  uint32_t a, b;
};

// The stream is a local that dies on return, so the tests read the animation after its source is
// gone: names and frames have to be decoded by then.
CMeshAnimation Load(const Bytes& ani) {
  auto stream = ReadStream(ani);
  return CMeshAnimation(stream, kPoses);
}

// t starts at 0 on a key and grows by one over the distance to the next key; a and b are the poses
// of those two keys. Keys at 2 and 6 give frames 2 to 5 the values 0, 0.25, 0.5 and 0.75, and
// frame 6, the last key, has t 0 and its own pose twice. Frames before the first key hold that
// key's pose. Two or more keys give last key + 1 frames, but a lone key gives one frame even when
// it stands at frame 5.
TEST(MeshAnimation, MotionsToPerFramePosePairs) {
  const float tenth = 1.0f / 10.0f;
  const struct {
    const char* what;
    std::vector<std::pair<uint16_t, std::string>> keys;
    std::vector<Frame> frames;
  } cases[] = {
      {"one key at frame 0", {{0, "P3"}}, {{0, 3, 3}}},
      {"one key later on", {{5, "P2"}}, {{0, 2, 2}}},
      {"adjacent keys", {{0, "P0"}, {1, "P1"}}, {{0, 0, 1}, {0, 1, 1}}},
      {"first key late", {{3, "P0"}, {5, "P1"}}, {{0, 0, 0}, {0, 0, 0}, {0, 0, 0}, {0, 0, 1}, {0.5f, 0, 1}, {0, 1, 1}}},
      {"three keys", {{0, "P0"}, {2, "P1"}, {6, "P2"}},
       {{0, 0, 1}, {0.5f, 0, 1}, {0, 1, 2}, {0.25f, 1, 2}, {0.5f, 1, 2}, {0.75f, 1, 2}, {0, 2, 2}}},
      {"keys all at frame 0", {{0, "P0"}, {0, "P1"}}, {{0, 1, 1}}},
      {"ten frames", {{0, "P0"}, {10, "P1"}},
       [&] {
         std::vector<Frame> frames;
         float t = 0.0f;
         // t is summed and not computed as f * tenth, because the two round differently and the
         // comparison below is exact: the expected values have to be reached by the same
         // additions.
         for (int f = 0; f < 10; ++f, t += tenth) frames.push_back({t, 0, 1});
         frames.push_back({0, 1, 1});
         return frames;
       }()},
  };
  for (const auto& c : cases) {
    const CMeshAnimation animation = Load(WriteAni({AniMotion{0, "Walk", c.keys, {}}}));
    ASSERT_EQ(animation.GetMotionCount(), 1u) << c.what;
    const auto& motion = animation.GetMotion(0);
    EXPECT_EQ(motion.GetName(), "Walk") << c.what;
    ASSERT_EQ(motion.GetFrameCount(), c.frames.size()) << c.what;
    for (uint32_t f = 0; f < c.frames.size(); ++f) {
      const auto& frame = motion.GetFrame(f);
      EXPECT_EQ(frame.t, c.frames[f].t) << c.what << " frame " << f;
      EXPECT_EQ(frame.poseA, c.frames[f].a) << c.what << " frame " << f;
      EXPECT_EQ(frame.poseB, c.frames[f].b) << c.what << " frame " << f;
    }
    EXPECT_THROW(motion.GetFrame(motion.GetFrameCount()), vornSDK::Common::CIndexOutOfBoundsException);
  }
  // The ten-frame motion once more, held against 0.9 itself with a tolerance, so this check does
  // not depend on the summing above.
  EXPECT_NEAR(Load(WriteAni({AniMotion{0, "W", {{0, "P0"}, {10, "P1"}}, {}}})).GetMotion(0).GetFrame(9).t, 0.9f,
              1e-6f);
}

TEST(MeshAnimation, MotionNumbersUsedPosesAndExtraRows) {
  const CMeshAnimation animation = Load(WriteAni({
      AniMotion{0, "Idle", {{0, "P4"}}, {MakeStringRow("Sound", {{0, "step"}})}},
      AniMotion{1, "Walk", {{0, "P0"}, {4, "P2"}}, {}},
      AniMotion{3, "Jump", {{2, "P2"}}, {}},
  }));
  // The count is the highest motion number plus one: 0, 1 and 3 give 4, and the gap at 2 is filled
  // by a frameless motion named "empty". P2 occurs in two motions but once in the set of used
  // poses.
  ASSERT_EQ(animation.GetMotionCount(), 4u);
  EXPECT_EQ(animation.GetMotion(0).GetName(), "Idle");
  EXPECT_EQ(animation.GetMotion(2).GetName(), "empty");
  EXPECT_EQ(animation.GetMotion(2).GetFrameCount(), 0u);
  EXPECT_EQ(animation.GetMotion(3).GetFrameCount(), 1u);
  EXPECT_EQ(animation.GetUsedPoses(), (std::set<uint32_t>{0, 2, 4}));
  EXPECT_THROW(animation.GetMotion(4), vornSDK::Common::CIndexOutOfBoundsException);
}

TEST(MeshAnimation, FailuresAreLoggedAndKeepEarlierMotions) {
  const auto withoutTable = [] {
    MtaDocument doc = MakeAniDocument({AniMotion{0, "Idle", {{0, "P0"}}, {}}, AniMotion{1, "Lost", {{0, "P1"}}, {}},
                                       AniMotion{2, "Walk", {{0, "P2"}}, {}}});
    // Table 0 is the list and the motions' tables follow it, so index 2 is the table of Lost. The
    // list still names that motion.
    doc.tables.erase(doc.tables.begin() + 2);
    return WriteMta(doc).bytes;
  };
  const auto withoutList = [] {
    MtaDocument doc = MakeAniDocument({AniMotion{0, "Idle", {{0, "P0"}}, {}}});
    doc.tables.front().name = "Other";
    return WriteMta(doc).bytes;
  };
  // The motion count comes from the list and stands even when a motion fails. With the table of
  // Lost gone it is still 3, yet Walk gets no frames although its table is intact, because
  // building stops at the first failure. Without a readable list the count is 0.
  const struct {
    const char* what;
    Bytes ani;
    uint32_t motions;  // motion count
    uint32_t built;    // motions with frames, from the first
    std::vector<std::string> logged;
  } cases[] = {
      {"missing motion table", withoutTable(), 3, 1,
       {"Table:Lost Row:AnimationKey NotFound Table", "Lost の読み込みに失敗"}},
      {"motion without keys", WriteAni({AniMotion{0, "Idle", {{0, "P0"}}, {}}, AniMotion{1, "Walk", {}, {}}}), 2, 1,
       {"exception CatchHandler", "null"}},
      {"unknown pose", WriteAni({AniMotion{0, "Idle", {{0, "P0"}, {3, "Q9"}}, {}}}), 1, 0, {"Idle Pose:Q9 NotFound"}},
      {"not a document", ToBytes("not an animation"), 0, 0, {"MtaInfo.IsValid()", "aniファイルの読み込みに失敗"}},
      {"no list table", withoutList(), 0, 0, {"Table:AnimationList Row:AnimationName NotFound Table"}},
  };
  for (const auto& c : cases) {
    LogWatch log;
    const CMeshAnimation animation = Load(c.ani);
    EXPECT_EQ(animation.GetMotionCount(), c.motions) << c.what;
    for (uint32_t m = 0; m < animation.GetMotionCount(); ++m) {
      EXPECT_EQ(animation.GetMotion(m).GetFrameCount() > 0, m < c.built) << c.what << " motion " << m;
    }
    const std::string added = log.Added();
    for (const std::string& line : c.logged) EXPECT_NE(added.find(line), std::string::npos) << c.what << ": " << line;
  }
}

TEST(MeshAnimation, NumbersNamingOneMotionShareItsFrames) {
  const CMeshAnimation animation = Load(SharedMotionAni(4000));
  ASSERT_EQ(animation.GetMotionCount(), 4000u);
  // Separate tables would take 4000 * 65536, about 262 million frames. Comparing addresses shows
  // sharing, which equal values alone would not.
  const CMeshAnimation::MotionFrame* first = &animation.GetMotion(0).GetFrame(0);
  for (const uint32_t m : {0u, 1u, 2500u, 3999u}) {
    const auto& motion = animation.GetMotion(m);
    EXPECT_EQ(motion.GetName(), "Walk") << m;
    ASSERT_EQ(motion.GetFrameCount(), 65536u) << m;
    EXPECT_EQ(&motion.GetFrame(0), first) << m;  // one decoded table, not one per number
    EXPECT_EQ(motion.GetFrame(65535).poseA, 1u) << m;
  }
  EXPECT_EQ(animation.GetMotion(0).GetFrame(32768).t, animation.GetMotion(3999).GetFrame(32768).t);
  EXPECT_EQ(animation.GetUsedPoses(), (std::set<uint32_t>{0, 1}));
}

TEST(MeshAnimation, MotionsBeyondTheFrameLimitMakeTheFileDamaged) {
  // Distinct motions of 65,536 frames each, one more than the limit holds.
  const uint16_t count = CMeshAnimation::FrameLimit / 65536 + 1;
  const Bytes ani = LongMotionsAni(count);
  {
    LogWatch log;
    // Going over the limit drops all motions and used poses, unlike the failures above, which keep
    // the motions built before them.
    const CMeshAnimation animation = Load(ani);
    EXPECT_TRUE(animation.IsDamaged());
    EXPECT_EQ(animation.GetMotionCount(), 0u);
    EXPECT_TRUE(animation.GetUsedPoses().empty());
    EXPECT_NE(log.Added().find("damaged animation"), std::string::npos);
  }
  // Through the loaders' road the failure names the file.
  vornSDK::VTL::smart_ptr<IByteStream> opened(new vornSDK::Common::CMemoryStream(ReadStream(ani)));
  LogWatch log;
  // The message is checked as well as the type, hence the try block. FAIL returns from the test
  // and does not reach the catch.
  try {
    CMeshAnimation::Create(opened, "hero.ani", kPoses);
    FAIL() << "loaded";
  } catch (const CException& e) {
    EXPECT_NE(std::string(e.what()).find("hero.ani: damaged animation file"), std::string::npos) << e.what();
  }
  EXPECT_NE(log.Added().find("hero.ani: damaged animation file"), std::string::npos);
  // One motion fewer fits.
  const CMeshAnimation fits = Load(LongMotionsAni(count - 1));
  // The division that gives count rounds down, so count - 1 motions are the most that fit the
  // limit.
  EXPECT_FALSE(fits.IsDamaged());
  EXPECT_EQ(fits.GetMotionCount(), count - 1);
}

TEST(MeshAnimation, MissingFileIsReportedAndRaised) {
  vornSDK::Utility::CFileSystemManager none;
  LogWatch log;
  try {
    CMeshAnimation::Create(none, "walk.ani", kPoses);
    FAIL() << "no exception";
  } catch (const CException& e) {
    EXPECT_NE(std::string(e.what()).find("NotFound walk.ani"), std::string::npos);
  }
  EXPECT_NE(log.Added().find("NotFound walk.ani"), std::string::npos);

  vornSDK::VTL::smart_ptr<IByteStream> opened(
      new vornSDK::Common::CMemoryStream(ReadStream(WriteAni({AniMotion{0, "Idle", {{0, "P1"}}, {}}}))));
  // The bytes come from the open stream; the test makes no file called idle.ani.
  const auto animation = CMeshAnimation::Create(opened, "idle.ani", kPoses);
  ASSERT_TRUE(animation);
  EXPECT_EQ(animation->GetMotionCount(), 1u);
}

}  // namespace
}  // namespace mta_test
