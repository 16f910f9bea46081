// Character popups: digits, plate and streak by age, the view test, and a
// popup whose character leaves the scene.
#include <cmath>

#include "Interface/TCharacterPopup.h"
#include "Interface/TInterfaceManager.h"
#include "Global/GameState.h"
#include "Global/Settings.h"
#include "Global/SharedServices.h"
#include "interface_fixture.h"

using interface_test::InterfaceTest;
using interface_test::QueuedQuads;
using interface_test::QueuedQuadsOf;
using vornSDK::DX8::CFrame;
using vornSDK::VTL::smart_ptr;

namespace {

D3DXMATRIX Translation(float x, float y, float z) {
  D3DXMATRIX m;
  D3DXMatrixTranslation(&m, x, y, z);
  return m;
}

// The camera sits at the origin and looks along +z on a 640 by 480 screen, so a popup at (0, 0,
// 10) lands on the centre, 320, 240. The expected positions in the drawing tests start from that
// point.
class PopupTest : public InterfaceTest {
 protected:
  void SetUp() override {
    InterfaceTest::SetUp();
    camera.SetPerspective(0.1f, 100.0f, 60.0f, 640, 480);
    ASSERT_TRUE(camera.Update(*vornSDK::DX8::CreateFrame("eye", Translation(0, 0, 0))));
  }
  // IsFinished is not a plain query: each call ages the popup by one. The manager is not involved
  // here, so the tests can stop at an exact age.
  static void AgeTo(TCharacterPopup& popup, uint16_t age) {
    while (popup.GetAge() < age) popup.IsFinished();
  }
  vornSDK::DX8::CCamera camera;
};

// The right edge of the last digit touches x 320, so a 16 wide digit starts at 304 and each one
// before it 16 further left. Values above 9999 are shown as 9999.
TEST_F(PopupTest, DigitsStandRightAlignedOnTheScreenPoint) {
  struct Case {
    uint32_t value;
    std::vector<std::pair<int, float>> digits;  // digit, x of its upper band
  };
  const Case cases[] = {
      {0, {{0, 304}}},
      {7, {{7, 304}}},
      {42, {{4, 288}, {2, 304}}},
      {10000, {{9, 256}, {9, 272}, {9, 288}, {9, 304}}},
  };
  TDigitSet& digits = GetInterfaceManager()->GetHitDigits();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value);
    ClearQueue();
    TCharacterPopup popup(c.value, &digits, D3DXVECTOR3(0, 0, 10));
    popup.Draw(camera);
    EXPECT_EQ(popup.GetValue(), std::min(c.value, 9999u));
    // Two bands a digit, two for the plate, one streak.
    EXPECT_EQ(QueuedQuads().size(), 2 * c.digits.size() + 3);
    for (size_t i = 0; i < c.digits.size(); ++i) {
      const auto bands = QueuedQuadsOf("image00.ptx/string00_" + std::to_string(c.digits[i].first));
      ASSERT_GE(bands.size(), 2u);
      bool found = false;
      // The bands of a digit are queued as a pair, upper then lower. A repeated digit such as the
      // 9 shares one sprite, so the pairs are searched for the one at the expected x.
      for (size_t b = 0; b + 1 < bands.size(); b += 2) {
        found = found || (bands[b].x == c.digits[i].second && bands[b].y == 240.0f && bands[b + 1].y == 256.0f);
      }
      EXPECT_TRUE(found) << "digit " << c.digits[i].first << " at " << c.digits[i].second;
    }
  }
}

TEST_F(PopupTest, AtTwentyAStreakCrossesItAndTheHalvesSlideApart) {
  TDigitSet& digits = GetInterfaceManager()->GetHitDigits();
  // Indexed by age - 20. The streak first shrinks by 128 an age, then from age 25 grows again as
  // 14 * (age - 20), which is exactly the gap between the two halves.
  const float widths[] = {640, 512, 384, 256, 128, 70, 84, 98, 112, 126};
  for (uint16_t age = 19; age <= 29; ++age) {
    SCOPED_TRACE(age);
    ClearQueue();
    TCharacterPopup popup(5, &digits, D3DXVECTOR3(0, 0, 10));
    AgeTo(popup, age);
    popup.Draw(camera);
    const auto streak = QueuedQuadsOf("image00.ptx/hash00");
    ASSERT_EQ(streak.size(), 1u);
    EXPECT_EQ(streak[0].mode, vornSDK::DX8::SpriteModeAdd);
    const float width = age < 20 ? 0.0f : widths[age - 20];
    // The sign is dropped because only the size matters here; the centre check below holds for a
    // mirrored quad too.
    EXPECT_FLOAT_EQ(std::fabs(streak[0].width), width);
    if (width != 0.0f) {
      EXPECT_FLOAT_EQ(streak[0].x + streak[0].width / 2, 320.0f);
    }
    // Each half moves 7 pixels an age, the upper to the left and the lower to the right: at age 25
    // they stand at 269 and 339.
    const float split = age < 20 ? 0.0f : (age - 20) * 7.0f;
    const auto bands = QueuedQuadsOf("image00.ptx/string00_5");
    ASSERT_EQ(bands.size(), 2u);
    EXPECT_EQ(bands[0].x, 304.0f - split);
    EXPECT_EQ(bands[1].x, 304.0f + split);
    // The lower band starts halfway down the digit's picture.
    EXPECT_EQ(bands[1].v0, 0.5f);
  }
}

// The popup is placed at z -10, behind the camera. In view it would queue a streak quad at every
// age, even one of width 0, so finding none shows that nothing was drawn. Update 30 removes it,
// seen or not.
TEST_F(PopupTest, OutOfViewNothingDrawsButThePopupAgesAndGoes) {
  TInterfaceManager& manager = SetUpField(&camera);
  manager.AddDamagePopup(12, 0, 0, -10);
  for (int update = 1; update <= 29; ++update) {
    manager.Update();
    ClearQueue();
    manager.Draw();
    EXPECT_TRUE(QueuedQuadsOf("image00.ptx/hash00").empty());
  }
  EXPECT_EQ(manager.GetPopups().size(), 1u);
  manager.Update();
  EXPECT_TRUE(manager.GetPopups().empty());
}

// The position is refreshed when the popup is drawn: before the first Draw it is the frame's own,
// afterwards the offset of (0, 1, 0) is added. Once the frame has left its parent, the last drawn
// position is kept.
TEST_F(PopupTest, AFollowingPopupFreezesWhenItsFrameLeavesTheScene) {
  smart_ptr<CFrame> root = vornSDK::DX8::CreateFrame("root", Translation(0, 0, 0));
  smart_ptr<CFrame> hero = vornSDK::DX8::CreateFrame("hero", Translation(1, 0, 10));
  root->AddChild(hero);
  TCharacterPopup popup(3, &GetInterfaceManager()->GetFollowDigits(), hero, D3DXVECTOR3(0, 1, 0));
  EXPECT_EQ(popup.GetPosition(), D3DXVECTOR3(1, 0, 10));
  popup.Draw(camera);
  EXPECT_EQ(popup.GetPosition(), D3DXVECTOR3(1, 1, 10));
  hero->SetWorldPosition(nullptr, D3DXVECTOR3(2, 0, 10));
  popup.Draw(camera);
  EXPECT_EQ(popup.GetPosition(), D3DXVECTOR3(2, 1, 10));
  root->RemoveChild(hero.get());
  // Moved after the removal on purpose: a popup still following would end up at x -3.
  hero->SetWorldPosition(nullptr, D3DXVECTOR3(-3, 0, 10));
  popup.IsFinished();
  popup.Draw(camera);
  EXPECT_FALSE(popup.IsFollowing());
  EXPECT_EQ(popup.GetPosition(), D3DXVECTOR3(2, 1, 10));
  EXPECT_EQ(popup.GetAge(), 1u);
  EXPECT_EQ(hero.use_count(), 1);  // the popup let its frame go
}

// The constructor throws, so a popup that is meant to follow a frame cannot exist without one.
TEST_F(PopupTest, AnEmptyFrameMakesNoPopup) {
  EXPECT_THROW(TCharacterPopup(1, &GetInterfaceManager()->GetFollowDigits(), smart_ptr<CFrame>(), D3DXVECTOR3(0, 0, 0)),
               vornSDK::Common::CNullPointerException);
}

TEST_F(PopupTest, InTheTownPopupsNeitherAgeNorDraw) {
  TInterfaceManager& manager = SetUpField(&camera);
  manager.AddPopup(8, vornSDK::DX8::CreateFrame("x", Translation(0, 0, 10)), 0, 0, 0, 0);
  FieldKind = 1;
  // Forty updates are more than the thirty that end a popup in the field, so it is still there
  // only because its age stood still.
  for (int i = 0; i < 40; ++i) manager.Update();
  manager.Draw();
  EXPECT_EQ(manager.GetPopups().size(), 1u);
  EXPECT_TRUE(QueuedQuadsOf("image00.ptx/hash00").empty());
  FieldKind = 0;
  ClearQueue();
  manager.Draw();
  // One digit in two bands: the same popup draws again as soon as FieldKind is back to 0.
  EXPECT_EQ(QueuedQuadsOf("image00.ptx/string03_8").size(), 2u);
}

}  // namespace
