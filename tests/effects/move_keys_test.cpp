// Move keys read from written effect rows and applied over frames: the frame's
// position and the move vector after every update.
#include <gtest/gtest.h>

#include <d3dx8.h>

#include <string>
#include <vector>

#include "Common/vornException.h"
#include "Common/vornRandom.h"
#include "effect_fixture.h"

namespace effects_test {
namespace {

using namespace vorn_tools;
using vornEffect::CEffect;

D3DXVECTOR3 V(float x, float y = 0.0f, float z = 0.0f) { return D3DXVECTOR3(x, y, z); }

// +90 degrees about y: rows (0, 0, -1), (0, 1, 0), (1, 0, 0).
D3DXMATRIX TurnedY(float tx = 0.0f) {
  // Vectors are multiplied from the left, so a local (0, 0, 1) picks the third row and becomes (1,
  // 0, 0) in the parent's space. The fourth row holds the translation, here only along x.
  return D3DXMATRIX(0, 0, -1, 0, 0, 1, 0, 0, 1, 0, 0, 0, tx, 0, 0, 1);
}

// One effect, run for frameCount updates from the given placement and scale. Entry f of a list is
// the value expected after update f, and a list shorter than the run leaves the later frames
// unchecked.
struct MoveCase {
  std::string name;
  // Frames run from 0 to frameCount - 1, so a record keyed at frameCount is not reached.
  uint16_t frameCount;
  std::vector<MtaRow> rows;
  std::vector<D3DXVECTOR3> positions;  // after each update; empty: not checked
  std::vector<D3DXVECTOR3> vectors;    // move vector after each update; empty: not checked
  float scale = 1.0f;
  D3DXMATRIX placement = IdentityMatrix();
};

// The keys of a frame act in row order. Vector rows change the move vector, and the Move row adds
// that vector, times the effect's scale, to the position. A vector row before Move is therefore
// felt in the same frame, and one after it only in the next.
std::vector<MoveCase> MoveCases() {
  // AddMoveVector adds up: keys 0 and 2 at frames 0 and 2 give 0, 1, 2, so the vector runs 0, 1, 3
  // and stays at 3 past the last key, while the position runs 0, 1, 4, 7. A speed of 10 on (3, 4,
  // 0), whose length is 5, gives (6, 8, 0). Translation sets the position from the origin instead
  // of adding to it: with origin 1 and scale 2, the values 0, 1, 2 give 1, 3, 5.
  return {
      {"MoveAloneStaysPut", 3, {MakeMoveRow()}, {V(0), V(0), V(0)}, {V(0), V(0), V(0)}},
      {"VectorBeforeMoveActsAtOnce",
       3,
       {MakeVectorRow("MoveVector", {{0, {1, 0, 0}}}), MakeMoveRow()},
       {V(1), V(2), V(3)},
       {}},
      {"VectorAfterMoveActsNextFrame",
       3,
       {MakeMoveRow(), MakeVectorRow("MoveVector", {{0, {1, 0, 0}}})},
       {V(0), V(1), V(2)},
       {}},
      {"MoveIsScaled", 3, {MakeVectorRow("MoveVector", {{0, {1, 0, 0}}}), MakeMoveRow()}, {V(2), V(4), V(6)}, {},
       2.0f},
      {"MoveIsInParentSpaceWhateverTheTurn",
       2,
       {MakeVectorRow("MoveVector", {{0, {1, 0, 0}}}), MakeMoveRow()},
       {V(1), V(2)},
       {},
       1.0f,
       TurnedY()},
      {"LocalVectorInTheFramesAxes",
       2,
       {MakeVectorRow("SetLocalMoveVector", {{0, {0, 0, 1}}}), MakeMoveRow()},
       {V(1), V(2)},
       {V(1), V(1)},
       1.0f,
       TurnedY()},
      {"MovePointHeadsForTheTargetAndKeepsDriftingThere",
       4,
       {MakeVector4Row("MovePoint", {{0, {2, 0, 0, 1}}, {2, {2, 0, 0, 5}}}), MakeMoveRow()},
       {V(1), V(2), V(3), V(4)},
       {V(1), V(1), V(1), V(1)}},
      {"MovePointTargetsAreRelativeToTheOrigin",
       1,
       {MakeVector4Row("MovePoint", {{0, {0, 3, 0, 2}}})},
       {},
       {V(0, 2)},
       1.0f,
       TurnedY(5.0f)},
      {"FixedSpeedKeepsTheDirection",
       2,
       {MakeVectorRow("MoveVector", {{0, {3, 4, 0}}}), MakeMoveSpeedRow({{0, {10}}, {1, {5}}})},
       {},
       {V(6, 8), V(3, 4)}},
      {"SpeedOfAZeroVectorStaysZero", 1, {MakeMoveSpeedRow({{0, {10}}})}, {}, {V(0)}},
      {"RandomSpeedWithEqualEnds",
       1,
       {MakeVectorRow("MoveVector", {{0, {0, 2, 0}}}), MakeRandomMoveSpeedRow({{0, {3, 3, 1}}})},
       {},
       {V(0, 3)}},
      {"SpeedScaleMultipliesAndZeroStops",
       3,
       {MakeVectorRow("MoveVector", {{0, {2, -4, 0}}}), MakeScalarRow("SetMoveSpeedScale", {{1, {0.5f}}, {2, {0}}})},
       {},
       {V(2, -4), V(1, -2), V(0, 0)}},
      {"FirstRecordOfAFrameStays", 1, {MakeVectorRow("MoveVector", {{0, {1, 0, 0}}, {0, {5, 0, 0}}})}, {}, {V(1)}},
      {"RecordAtTheFrameCountNeverActs",
       2,
       {MakeVectorRow("MoveVector", {{0, {1, 0, 0}}, {2, {9, 9, 9}}})},
       {},
       {V(1), V(1)}},
      // Timeline keys: values interpolated between key frames.
      {"AddVectorInterpolated",
       4,
       {MakeVectorRow("AddMoveVector", {{0, {0, 0, 0}}, {2, {2, 0, 0}}}), MakeMoveRow()},
       {V(0), V(1), V(4), V(7)},
       {V(0), V(1), V(3), V(3)}},
      {"AddLocalVectorInTheFramesAxes",
       3,
       {MakeVectorRow("AddLocalMoveVector", {{0, {0, 0, 1}}, {2, {0, 0, 3}}})},
       {},
       {V(1), V(3), V(6)},
       1.0f,
       TurnedY()},
      {"AddMovePointPullsWithInterpolatedStrength",
       3,
       {MakeVector4Row("AddMovePoint", {{0, {10, 0, 0, 1}}, {1, {10, 0, 0, 3}}}), MakeMoveRow()},
       {V(1), V(5), V(9)},
       {V(1), V(4), V(4)}},
      {"AddMovePointAtThePositionAddsNothing", 1, {MakeVector4Row("AddMovePoint", {{0, {0, 0, 0, 1}}})}, {}, {V(0)}},
      {"TranslationScaledFromTheOrigin",
       4,
       {MakeVectorRow("Translation", {{0, {0, 0, 0}}, {2, {2, 0, 0}}})},
       {V(1), V(3), V(5), V(5)},
       {},
       2.0f,
       D3DXMATRIX(1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 1, 0, 0, 1)},
      {"TranslationAfterMoveOverridesIt",
       3,
       {MakeVectorRow("MoveVector", {{0, {5, 0, 0}}}), MakeMoveRow(), MakeVectorRow("Translation", {{1, {1, 0, 0}}})},
       {V(5), V(1), V(6)},
       {}},
  };
}

// Turning, normalising and scaling all round in float, so the components are compared with a
// tolerance and not exactly.
void ExpectNear(const D3DXVECTOR3& actual, const D3DXVECTOR3& expected) {
  EXPECT_NEAR(actual.x, expected.x, 1e-5f);
  EXPECT_NEAR(actual.y, expected.y, 1e-5f);
  EXPECT_NEAR(actual.z, expected.z, 1e-5f);
}

TEST(MoveKeys, RowsAppliedOverFrames) {
  for (MoveCase& c : MoveCases()) {
    SCOPED_TRACE(c.name);
    // A new world for each case keeps the definition with id 1 and the running effects of one case
    // out of the next.
    EffectWorld world;
    world.Load({NullTable(1, c.frameCount, c.rows)});
    CEffect::EffectPtr effect = world.Play(1, c.placement, c.scale);
    const std::vector<Observation> seen = world.Run(effect, c.frameCount);
    EXPECT_TRUE(effect->IsFinished());
    for (size_t f = 0; f < seen.size(); ++f) {
      SCOPED_TRACE("after update " + std::to_string(f));
      // An empty list fails this bound at once, which is how a case opts out of one of the two
      // checks.
      if (f < c.positions.size()) ExpectNear(seen[f].position, c.positions[f]);
      if (f < c.vectors.size()) ExpectNear(seen[f].moveVector, c.vectors[f]);
    }
  }
}

TEST(MoveKeys, RandomSpeedIsDrawnOnTheStepGridFromTheSharedGenerator) {
  EffectWorld world;
  world.Load({NullTable(1, 3,
                        {MakeVectorRow("MoveVector", {{0, {0, 0, 1}}}),
                         MakeRandomMoveSpeedRow({{0, {4, 1, 0.5f}}, {2, {4, 1, 0.5f}}})})});
  // The key draws from the shared generator, so giving it and a private one the same seed lets the
  // test predict each draw. Seeding comes after the load, right before the effect is played;
  // another draw in between would shift the sequence.
  vornSDK::Common::GetRandom().Seed(99);
  vornSDK::Common::CRandom expected(99);
  CEffect::EffectPtr effect = world.Play(1);
  const std::vector<Observation> seen = world.Run(effect, 3);
  // n = (4 - 1) / 0.5 = 6 steps above the lower end.
  const float first = 1.0f + static_cast<float>(expected.Next() % 7) * 0.5f;
  EXPECT_FLOAT_EQ(seen[0].moveVector.z, first);
  EXPECT_FLOAT_EQ(seen[1].moveVector.z, first);  // nothing drawn on frame 1
  // The private generator must advance once for each draw of the key, so its second number belongs
  // to frame 2, where the next record stands.
  const float second = 1.0f + static_cast<float>(expected.Next() % 7) * 0.5f;
  EXPECT_FLOAT_EQ(seen[2].moveVector.z, second);
}

}  // namespace
}  // namespace effects_test
