// Animation lists read from .ani documents and their keys firing on a
// character's current frame; the rows the reader refuses.
#include <gtest/gtest.h>

#include <cmath>

#include "Animation/TAnimationList.h"
#include "Camera/CurrentCamera.h"
#include "Map/TMapCollision.h"
#include "support/d3dx_matrices.h"
#include "Common/vornException.h"
#include "hit_fixture.h"
#include "formats/ani_writer.h"
#include "support/exception_text.h"

namespace battle_test {
namespace {

using namespace vorn_tools;

// Puts one character into the hit test scene and fires keys on it. A test builds an .ani document,
// Read loads it through an archive, Use gives its keys to the character, and Fire picks a motion
// and frame and applies them. TTargetMethod records what the keys asked for.
class AnimationKeysTest : public HitTest {
 protected:
  void SetUp() override {
    HitTest::SetUp();
    // Six motions are more than the lists in these tests contain, so a motion past the end of a
    // list can still be selected.
    mesh = character_test::MotionMesh({20, 20, 20, 20, 20, 20});
    character = character_test::MakeCharacter(scene, {0, 0, 0}, 0.5f, TCharacter::RankCharacter, &mesh);
    // The character owns the method from the next line on. The raw pointer is for reading its
    // records, and is valid only until TearDown resets the character.
    method = new TTargetMethod(character.get(), 1);
    character->SetBattleMethod(smart_ptr<TBattleMethod>(method));
  }
  void TearDown() override {
    // The character was made in the base fixture's scene, so it goes before the base takes the
    // scene down.
    character.reset();
    HitTest::TearDown();
  }
  smart_ptr<TAnimationList> Read(const Bytes& file) {
    // The new archive is opened while the previous one is still held in fileSystems, so each gets
    // its own number in the file name.
    fileSystems = vorn_test::OpenArchiveFileSystems(dir, {{"keys.ani", file}}, "ani" + std::to_string(archives++) + ".cr");
    return smart_ptr<TAnimationList>(new TAnimationList("keys.ani", *fileSystems));
  }
  // The list's keys on the character, which then stands on the frame.
  void Use(const TAnimationList& list) { character->GetAnimationList().motions = list.motions; }
  // Each call applies the keys of that one frame, whatever frame was set before. Repeating a frame
  // fires its keys again.
  void Fire(uint32_t motion, uint32_t frame) {
    character->GetMainMesh()->motion = motion;
    character->GetMainMesh()->SetFrame(frame);
    character->ApplyAnimationKeys();
  }
  // The table gets its name from the motion number, so motion 0 is "m0", which is the name that
  // error texts quote.
  AniMotion Motion(uint16_t number, std::vector<MtaRow> rows) {
    return {number, "m" + std::to_string(number), {{0, "P0"}, {19, "P1"}}, std::move(rows)};
  }
  // Turns the character for real to get the matrix to compare with, and returns a copy because the
  // next turn changes the node. Matrices produced by keys must be saved before this is called.
  D3DXMATRIX Facing(const D3DXVECTOR3& direction) {
    character->GetModel().SetDirection(direction);
    return *character->GetModel().GetVisualNode()->GetWorldMatrix();
  }

  character_test::CMesh8 mesh;
  smart_ptr<TCharacter> character;
  TTargetMethod* method = nullptr;
  vorn_test::TempDir dir;
  int archives = 0;
  vornSDK::VTL::smart_ptr<vornSDK::Utility::CFileSystemManager> fileSystems;
};

TEST_F(AnimationKeysTest, MotionsInListOrderEachWithItsTablesKeys) {
  MtaDocument document = MakeAniDocument(
      {Motion(0, {MakeAddHitRow({{0, {1}}})}), Motion(1, {MakeAddHitRow({{2, {7, 8}}}), MakeCancelRow({{1, 3}})}),
       Motion(2, {MakeAddHitRow({})})});
  // The motion stays in the list without its table, only with no keys, so the numbers of the
  // motions do not shift.
  document.tables.back().name = "elsewhere";  // the third motion's table is missing
  const smart_ptr<TAnimationList> list = Read(WriteMta(document).bytes);
  ASSERT_EQ(list->motions.size(), 3u);
  EXPECT_EQ(list->motions[0].size(), 1u);
  EXPECT_EQ(list->motions[1].size(), 2u);
  EXPECT_TRUE(list->motions[2].empty());
  Use(*list);
  // One key may carry several hits, and 7 and 8 are both added on frame 2.
  Fire(1, 2);
  EXPECT_EQ(method->addedHits, (std::vector<uint8_t>{7, 8}));
  // Frame 0 adds hit 1 on each visit and frame 1 adds nothing, so two more entries are expected
  // after 7 and 8.
  Fire(0, 0);
  Fire(0, 1);
  Fire(0, 0);  // the loop again
  EXPECT_EQ(method->addedHits, (std::vector<uint8_t>{7, 8, 1, 1}));
  Fire(5, 0);  // a motion past the list fires nothing
  EXPECT_EQ(method->addedHits.size(), 4u);

  MtaDocument noList = MakeAniDocument({Motion(0, {})});
  // A document whose list table cannot be found by name gives an empty list and no exception.
  noList.tables.front().name = "Other";
  EXPECT_TRUE(Read(WriteMta(noList).bytes)->motions.empty());
}

TEST_F(AnimationKeysTest, MovesTurnsAndWindowsOnTheirFramesOnly) {
  const smart_ptr<TAnimationList> list = Read(WriteAni({Motion(
      0, {MakeTranslationRow({{5, {0, 0, -0.5f}}}), MakeNoHitRow({{6, {1, 70000}}}),
          MakeShowAfterImageRow({{3, 1}, {4, 1}}), MakeOrientationRow({{8, 90.0f}}), MakeMagicEffectRow({{9, {4}}}),
          MakeTranslationRow({{7, {1, 0, 0}}, {7, {0, 2, 0}}})})}));
  Use(*list);
  // Translations are multiplied by the character's scale: -0.5 becomes -1 on frame 5, and 2
  // becomes 4 on frame 7.
  character->SetScale(2.0f);
  Fire(0, 5);
  EXPECT_FLOAT_EQ(character->GetDisplacement()->z, -1.0f);
  *character->GetDisplacement() = D3DXVECTOR3(0, 0, 0);
  // Frame 6 has no translation key, so the displacement cleared above has to stay at zero.
  Fire(0, 6);
  EXPECT_FLOAT_EQ(character->GetDisplacement()->z, 0.0f);
  // 70000 - 65536 = 4464.
  EXPECT_EQ(method->noHitCountdown, 4464) << "the low 16 bits of 70000";
  EXPECT_EQ(method->afterImage, 0);
  Fire(0, 7);
  EXPECT_FLOAT_EQ(character->GetDisplacement()->y, 4.0f) << "a frame listed twice keeps the later value";
  Fire(0, 3);
  EXPECT_EQ(method->afterImage, 1);

  Fire(0, 8);
  // Copies are taken because the next Fire turns the character again. Frame 9 has no orientation
  // key, and the character is expected to face straight ahead once more.
  const D3DXMATRIX turned = *character->GetModel().GetVisualNode()->GetWorldMatrix();
  Fire(0, 9);
  const D3DXMATRIX ahead = *character->GetModel().GetVisualNode()->GetWorldMatrix();
  EXPECT_EQ(method->addedMagic, std::vector<uint8_t>{4});
  // The factor converts degrees to radians, so 90 degrees points along positive x.
  const D3DXMATRIX right = Facing({std::sin(90.0f * 0.017453292f), 0, std::cos(90.0f * 0.017453292f)});
  const D3DXMATRIX straight = Facing({0, 0, 1});
  for (int k = 0; k < 16; ++k) {
    EXPECT_NEAR(turned.m[k / 4][k % 4], right.m[k / 4][k % 4], 1e-5f);
    EXPECT_NEAR(ahead.m[k / 4][k % 4], straight.m[k / 4][k % 4], 1e-5f);
  }
  // The third row of the matrix is the facing axis. Its length stays 1 although the character's
  // scale is 2.
  EXPECT_NEAR(right._31 * right._31 + right._33 * right._33, 1.0f, 1e-5f);
  // Without this check the comparisons above would also pass if turning had no effect and all the
  // matrices were equal.
  EXPECT_GT(std::fabs(right._31 - straight._31), 0.5f) << "the turn is a real one";
}

// Codes 1 to 5 start a shake, and the values on either side, 0 and 6, start none. The strength
// that reaches the camera is 1.3 times the listed one: code 1 gives 0.03 * 1.3 = 0.039.
TEST_F(AnimationKeysTest, ShakeCodesReachTheCurrentCamera) {
  struct Case {
    uint8_t code;
    uint16_t frames;  // 0: no shake
    float strength;
  };
  const Case cases[] = {{0, 0, 0}, {1, 8, 0.03f}, {2, 10, 0.06f}, {3, 10, 0.06f},
                        {4, 10, 0.06f}, {5, 15, 0.1f}, {6, 0, 0}};
  vornSDK::DX8::CCamera sdkCamera;
  // The camera takes a collision world, and an empty mesh is enough here.
  const smart_ptr<TMapCollision> world(
      new TMapCollision(smart_ptr<vornSDK::DX8::CCollisionMesh>(new vornSDK::DX8::CCollisionMesh), 2.5f, 2.5f));
  for (const Case& c : cases) {
    // Each code gets a new camera, so a shake left by the code before cannot hide one that is
    // missing.
    const smart_ptr<TCamera> camera(new TCamera(
        vornSDK::DX8::CreateFrame("Camera", vorn_test::Identity()), vornSDK::DX8::CreateFrame("Target", vorn_test::Identity()),
        &sdkCamera, TCamera::NearDistance, TCamera::FarDistance, TCamera::NearElevation, TCamera::FarElevation, world));
    SetCurrentCamera(camera);
    Use(*Read(WriteAni({Motion(0, {MakeShakeCameraRow({{4, c.code}})})})));
    Fire(0, 4);
    EXPECT_EQ(camera->GetShakeLength(), c.frames) << int(c.code);
    if (c.frames != 0) {
      EXPECT_EQ(camera->GetShakeKind(), 1) << int(c.code);
      EXPECT_NEAR(camera->GetShakeStrength(), c.strength * 1.3f, 1e-6f) << int(c.code);
    }
  }
  // The last camera was given the address of the local sdkCamera, so the global reference is
  // dropped before that object goes out of scope.
  ReleaseCurrentCamera();
}

TEST_F(AnimationKeysTest, RowsTheReaderRefuses) {
  // A row without columns (the writer makes none: its count byte is patched).
  MtaImage noColumns = WriteMta(MakeAniDocument({Motion(0, {MakeAddHitRow({{0, {1}}})})}));
  const uint32_t row = noColumns.rowOffsets[1][1];
  // The row begins with the length of its name in two bytes, low byte first, followed by the name.
  // One more byte is skipped after it to reach the column count.
  const uint32_t nameLength = noColumns.bytes[row] | (noColumns.bytes[row + 1] << 8);
  noColumns.bytes[row + 2 + nameLength + 1] = 0;
  EXPECT_THROW(Read(noColumns.bytes), vornSDK::Common::CNullPointerException);

  // The column holds an integer, while the row maker used in the test above is given its angle as
  // a float. The reader is expected to refuse the column type with its own message.
  MtaRow badOrientation{"Orientation", false, {MtaInt32}, {{0, {{int32_t{90}}}}}};
  EXPECT_NE(vorn_test::ExceptionText([&] { Read(WriteAni({Motion(0, {badOrientation})})); })
                .find("TOrientation::CheckRowInfo .aniのOrientationキーのフォーマットが不正です。"),
            std::string::npos);

  // The error has to name the file, the table and the row, so that a bad key can be found in a
  // large document.
  MtaRow singleHits{"AddHit", false, {MtaByte}, {{0, {{uint8_t{1}}}}}};
  const std::string layout = vorn_test::ExceptionText([&] { Read(WriteAni({Motion(0, {singleHits})})); });
  EXPECT_NE(layout.find("keys.ani: table \"m0\", key row \"AddHit\""), std::string::npos) << layout;

  MtaImage image = WriteMta(MakeAniDocument({Motion(0, {MakePlaySeRow({{0, {1, 2, 3}}})})}));
  // Dropping the last two bytes cuts into the only key row, so the reader must notice the end of
  // the data and name that row.
  image.bytes.resize(image.bytes.size() - 2);
  const std::string cut = vorn_test::ExceptionText([&] { Read(image.bytes); });
  EXPECT_NE(cut.find("key row \"PlaySe\" ends early"), std::string::npos) << cut;

  // A row with an unfamiliar name is passed over without an exception, and the rows after it are
  // still read.
  MtaRow unknown{"Unknown", false, {MtaByte}, {{0, {{uint8_t{1}}}}}};
  EXPECT_TRUE(Read(WriteAni({Motion(0, {unknown, MakeAddHitRow({})})}))->motions[0].empty())
      << "unknown names and rows without keys build nothing";
}

}  // namespace
}  // namespace battle_test
