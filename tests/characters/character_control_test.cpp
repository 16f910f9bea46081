// The motion controller: switching and stepping motions with gravity, the
// smooth turn toward a direction and the direction set at once.
#include <gtest/gtest.h>

#include <cmath>

#include "Char/TCharacterControl.h"
#include "character_fixture.h"

namespace character_test {
namespace {

using namespace vornSDK::DX8;

// Angle 0 faces +z and 90 faces -x, so a growing angle turns from +z toward -x. The factor
// converts degrees to radians.
D3DXVECTOR3 FacingAt(float degrees) {
  const float a = degrees * 0.01745329238474369f;
  return D3DXVECTOR3(-std::sin(a), 0.0f, std::cos(a));
}

::testing::AssertionResult Near(const D3DXVECTOR3& a, const D3DXVECTOR3& b) {
  // Components are compared with a tolerance, since the directions come out of sine and cosine.
  // The result type lets a failure print both vectors.
  if (std::fabs(a.x - b.x) < 1e-5f && std::fabs(a.y - b.y) < 1e-5f && std::fabs(a.z - b.z) < 1e-5f) {
    return ::testing::AssertionSuccess();
  }
  return ::testing::AssertionFailure() << "(" << a.x << ", " << a.y << ", " << a.z << ") != (" << b.x << ", " << b.y
                                       << ", " << b.z << ")";
}

class CharacterControlTest : public CharacterTest {
 protected:
  void SetUp() override {
    CharacterTest::SetUp();
    // Three motions of 10, 10 and 4 frames, so that the tests can tell a switch of motion from a
    // change of frame.
    mesh = MotionMesh({10, 10, 4});
    character = MakeCharacter(scene, {0, 0, 0}, 0.5f, 2, &mesh);
  }
  CMesh8& Main() { return *character->GetMainMesh(); }
  TCharacterControl& Control() { return character->GetControl(); }

  CMesh8 mesh;
  smart_ptr<TCharacter> character;
};

TEST_F(CharacterControlTest, ATenFrameMotionGoesOnUntilItReachesItsLastFrame) {
  Control().SetMotion(1);
  // True for the steps to frames 1 to 8, false on the one that reaches 9.
  for (uint32_t frame = 0; frame < 8; ++frame) {
    EXPECT_EQ(Main().frame, frame);
    EXPECT_TRUE(Control().StepMotion(false)) << frame;
  }
  // The first of these steps reaches frame 9 and the other two stay there, because a motion that
  // does not loop holds its last frame.
  for (int after = 0; after < 3; ++after) {
    EXPECT_FALSE(Control().StepMotion(false));
    EXPECT_EQ(Main().frame, 9u);
  }
  Control().SetMotion(0);
  Main().SetFrame(8);
  // With looping on, the step that would reach frame 9 goes to 0 instead and still returns false,
  // so a caller learns that the motion came round.
  EXPECT_FALSE(Control().StepMotion(true));
  EXPECT_EQ(Main().frame, 0u);
}

TEST_F(CharacterControlTest, SetMotionKeepsTheFrameOfTheMotionAlreadyPlaying) {
  Control().SetMotion(2);
  Main().SetFrame(2);
  // Asking for the running motion again must not restart it, or a state that sets its motion
  // repeatedly would be stuck at frame 0.
  Control().SetMotion(2);
  EXPECT_EQ(Main().frame, 2u);
  Control().SetMotion(0);
  EXPECT_EQ(Main().motion, 0u);
  EXPECT_EQ(Main().frame, 0u);
}

TEST_F(CharacterControlTest, AMeshWithoutMotionsNeverStartsOneAndAlwaysEnds) {
  const CMesh8 still;
  auto figure = MakeCharacter(scene, {0, 0, 0}, 0.5f, 2, &still);
  // Motion 3 does not exist here and is ignored, and even a looping step reports the end at once.
  figure->GetControl().SetMotion(3);
  EXPECT_EQ(figure->GetMainMesh()->motion, 0u);
  EXPECT_FALSE(figure->GetControl().StepMotion(true));
}

TEST_F(CharacterControlTest, GravityActsOnlyWithoutContact) {
  TCollisionQuery& query = *character->GetCollisionQuery();
  query.hitFloor = 0;
  // The velocity gains -0.02 a step. The displacement is set to that velocity and not added up:
  // after three steps it is -0.06, not -0.12.
  for (int step = 1; step <= 3; ++step) {
    Control().StepMotion(true);
    EXPECT_NEAR(character->GetVelocity()->y, -0.02f * step, 1e-6f);
    EXPECT_NEAR(character->GetDisplacement()->y, -0.02f * step, 1e-6f);
  }
  query.hitFloor = 1;
  Control().StepMotion(true);
  EXPECT_EQ(*character->GetVelocity(), D3DXVECTOR3(0, 0, 0));
  EXPECT_EQ(*character->GetDisplacement(), D3DXVECTOR3(0, 0, 0));
}

TEST_F(CharacterControlTest, TurnTowardClosesAnEighthOfTheAngleTheShortWay) {
  struct Case {
    float from;
    D3DXVECTOR3 toward;
    float reached;
  };
  // An eighth of 90 degrees is 11.25. From 170 to -170 the short way is 20 degrees through 180, so
  // the step is 20 / 8 = 2.5 and ends at 172.5.
  const Case cases[] = {
      {0.0f, {-1, 0, 0}, 11.25f},           // +z toward -x
      {0.0f, {3, 7, 0}, -11.25f},           // +x: the height does not count
      {170.0f, FacingAt(-170.0f), 172.5f},  // through 180, not through 0
      {-170.0f, FacingAt(170.0f), -172.5f},
  };
  for (const Case& c : cases) {
    Control().SetDirection(FacingAt(c.from));
    const D3DXVECTOR3 turned = Control().TurnToward(&c.toward, true, 1.0f);
    EXPECT_TRUE(Near(turned, FacingAt(c.reached))) << c.from;
    EXPECT_TRUE(Near(character->GetDirection(), FacingAt(c.reached))) << c.from;
  }
  Control().SetDirection(FacingAt(0.0f));
  const D3DXVECTOR3 toward(-1, 0, 0);
  // A last argument of 2 halves the step to 90 / 16 = 5.625 degrees. With false the turned
  // direction is only returned, and the character keeps facing +z.
  EXPECT_TRUE(Near(Control().TurnToward(&toward, false, 2.0f), FacingAt(90.0f / 16.0f)));
  EXPECT_TRUE(Near(character->GetDirection(), FacingAt(0.0f)));
}

TEST_F(CharacterControlTest, TurnTowardAZeroOrVerticalDirectionTurnsNothing) {
  Control().SetDirection(FacingAt(40.0f));
  for (const D3DXVECTOR3& toward : {D3DXVECTOR3(0, 0, 0), D3DXVECTOR3(0, 1, 0), D3DXVECTOR3(0, -3, 0)}) {
    // Without a horizontal part there is no angle to turn to. The fixed +z comes back rather than
    // the current facing of 40 degrees, so the return value does not tell where the character
    // looks.
    EXPECT_EQ(Control().TurnToward(&toward, true, 1.0f), D3DXVECTOR3(0, 0, 1));
    EXPECT_TRUE(Near(character->GetDirection(), FacingAt(40.0f)));
  }
}

TEST_F(CharacterControlTest, SetDirectionNormalisesAndIgnoresZeroAndVertical) {
  character->SetPosition(D3DXVECTOR3(4, 5, 6));
  // The length of (3, 0, 4) is 5, which gives (0.6, 0, 0.8).
  Control().SetDirection(D3DXVECTOR3(3, 0, 4));
  EXPECT_TRUE(Near(character->GetDirection(), D3DXVECTOR3(0.6f, 0, 0.8f)));
  EXPECT_EQ(character->GetPosition(), D3DXVECTOR3(4, 5, 6));
  // The whole matrix is compared, so the two ignored calls may not disturb the axes or anything
  // else in it.
  const D3DXMATRIX before = character->GetBodyNode()->localMatrix;
  Control().SetDirection(D3DXVECTOR3(0, 0, 0));
  Control().SetDirection(D3DXVECTOR3(0, 2, 0));
  EXPECT_EQ(character->GetBodyNode()->localMatrix, before);
  // The axes stay a right-handed rotation with y up.
  const D3DXMATRIX& m = character->GetBodyNode()->localMatrix;
  EXPECT_TRUE(Near(D3DXVECTOR3(m._21, m._22, m._23), D3DXVECTOR3(0, 1, 0)));
  // The first row is the facing crossed with up: (0.6, 0, 0.8) x (0, 1, 0) = (-0.8, 0, 0.6).
  EXPECT_TRUE(Near(D3DXVECTOR3(m._11, m._12, m._13), D3DXVECTOR3(-0.8f, 0, 0.6f)));
}

}  // namespace
}  // namespace character_test
