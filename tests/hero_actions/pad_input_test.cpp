// The pad direction turned into a walking direction relative to the camera.
#include <gtest/gtest.h>

#include "Char/THeroInput.h"
#include "hero_fixture.h"

namespace hero_test {
namespace {

// Feeds pad words to the shared tracker and compares the walking direction that the hero's input
// makes of them with the one expected for the camera.
TEST_F(HeroTest, EachDirectionCodeWalksRelativeToTheCamera) {
  struct Case {
    uint32_t word;
    D3DXVECTOR3 expected;
  };
  const float d = 0.70710677f;
  // Diagonals are scaled to length 1. Opposite directions held together give no walk at all, even
  // with a third one added, as in Up, Down and Left.
  const Case cases[] = {
      {Up, {0, 0, 1}},           {Down, {0, 0, -1}},      {Left, {-1, 0, 0}},          {Right, {1, 0, 0}},
      {Up | Left, {-d, 0, d}},   {Down | Left, {-d, 0, -d}}, {Up | Right, {d, 0, d}}, {Down | Right, {d, 0, -d}},
      {0, {0, 0, 0}},            {Up | Down, {0, 0, 0}},  {Up | Down | Left, {0, 0, 0}},
  };
  for (const Case& c : cases) {
    Track(c.word);
    const D3DXVECTOR3 walk = hero->GetHeroInput().GetMoveDirection();
    EXPECT_NEAR(walk.x, c.expected.x, 1e-5f) << c.word;
    EXPECT_NEAR(walk.y, c.expected.y, 1e-5f) << c.word;
    EXPECT_NEAR(walk.z, c.expected.z, 1e-5f) << c.word;
  }
}

TEST_F(HeroTest, ACameraDirectionThatIsNotUnitStillGivesUnitWalkingDirections) {
  // Length 5, so walking straight ahead must come out as (3/5, 0, 4/5).
  hero->GetHeroInput().SetCameraPosition(D3DXVECTOR3(3, 0, 4));
  for (uint32_t word : {Up, Down, Left, Right, Up | Left, Down | Right}) {
    Track(word);
    // Sideways and diagonal walks are checked too, since they are also derived from this camera
    // vector.
    const D3DXVECTOR3 walk = hero->GetHeroInput().GetMoveDirection();
    EXPECT_NEAR(D3DXVec3Length(&walk), 1.0f, 1e-5f) << word;
    EXPECT_FLOAT_EQ(walk.y, 0.0f) << word;
  }
  Track(Up);
  const D3DXVECTOR3 ahead = hero->GetHeroInput().GetMoveDirection();
  EXPECT_NEAR(ahead.x, 0.6f, 1e-5f);
  EXPECT_NEAR(ahead.z, 0.8f, 1e-5f);
}

}  // namespace
}  // namespace hero_test
