// Keys of the turning, random-move, scale, look-at, spawning and ground-collision
// families, read from written effect files and applied over frames.
#include <gtest/gtest.h>

#include <cmath>
#include <iterator>
#include <set>
#include <vector>

#include "Common/vornRandom.h"
#include "dx/dx8_3d/vornD3D8Step.h"
#include "effect_fixture.h"
#include "effect/vornEffectDefinition.h"
#include "effect/vornGroundCollisionKey.h"
#include "effect/vornKeyRunnerEffect.h"
#include "effect/vornRandomHelpers.h"
#include "formats/effect_key_rows_model.h"
#include "formats/effect_key_rows_transform.h"

using namespace effects_test;
using namespace vorn_tools;
using vornEffect::CEffect;
using vornSDK::Common::GetRandom;

namespace {

constexpr float kRad = 0.017453292f;
constexpr float kTol = 1e-5f;

D3DXMATRIX At(float x, float y, float z) {
  D3DXMATRIX m;
  D3DXMatrixTranslation(&m, x, y, z);
  return m;
}

// Rows 0 to 2 of the local matrix are the frame's x, y and z axes as its parent sees them; their
// lengths carry the scale.
D3DXVECTOR3 Row(CEffect& e, int row) {
  const D3DXMATRIX& m = e.GetFrameObject()->localMatrix;
  return D3DXVECTOR3(m.m[row][0], m.m[row][1], m.m[row][2]);
}

float Length(const D3DXVECTOR3& v) { return std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z); }

void ExpectNear(const D3DXVECTOR3& v, float x, float y, float z, const std::string& what) {
  EXPECT_NEAR(v.x, x, kTol) << what;
  EXPECT_NEAR(v.y, y, kTol) << what;
  EXPECT_NEAR(v.z, z, kTol) << what;
}

// ---- rotation keys --------------------------------------------------------------------------

struct TurnCase {
  const char* keyword;
  D3DXVECTOR3 position;  // after one frame
  D3DXVECTOR3 xAxis;
};

// A quarter turn about y takes (1, 0, 0) to (0, 0, -1). "Rotation" swings the position at x = 1
// around the pivot as well, while "RotationDirection" turns the axes and leaves the position at
// (1, 0, 0).
TEST(RotationKeys, TurnAboutTheOriginOrOnTheSpot) {
  const TurnCase cases[] = {
      {"Rotation", {0, 0, -1}, {0, 0, -1}},
      {"RotationDirection", {1, 0, 0}, {0, 0, -1}},
  };
  for (const TurnCase& c : cases) {
    EffectWorld world;
    world.Load({NullTable(1, 4,
                          {MakeVectorRow("SetRotationAxis", {{0, {0, 1, 0}}}), MakeSetRotationAngleRow({{0, {90}}}),
                           MakeTurnRow(c.keyword)})});
    // The origin stays at 0 for the pivot; the frame starts at x = 1.
    auto fx = world.Play(1);
    fx->GetFrameObject()->localMatrix._41 = 1.0f;
    world.Run(fx, 1);
    ExpectNear(PositionOf(*fx), c.position.x, c.position.y, c.position.z, c.keyword);
    ExpectNear(Row(*fx, 0), c.xAxis.x, c.xAxis.y, c.xAxis.z, c.keyword);
  }
}

// With no key that sets an angle the angle stays 0, so the turn changes neither position nor axes.
TEST(RotationKeys, AloneTheyDoNotMove) {
  EffectWorld world;
  world.Load({NullTable(1, 3, {MakeTurnRow("Rotation")})});
  auto fx = world.Play(1, At(2, 3, 4));
  const auto seen = world.Run(fx, 3);
  ExpectNear(seen.back().position, 2, 3, 4, "Rotation");
  ExpectNear(Row(*fx, 0), 1, 0, 0, "x axis");
}

TEST(RotationKeys, AngleCurveFiresFromFirstToLastKeyedFrame) {
  EffectWorld world;
  world.Load({NullTable(1, 9, {MakeSetRotationAngleRow({{2, {0}}, {6, {40}}})})});
  const auto& definition = world.manager.GetDefinition(1);
  auto fx = world.Play(1);
  // The curve is linear between its entries: frame 3 is a quarter of the way from 0 to 40 and
  // gives 10. Before frame 2 the angle is still the initial 0; after frame 6 the key is silent and
  // the last value remains.
  const float expected[] = {0, 0, 0, 10, 20, 30, 40, 40, 40};
  for (int f = 0; f < 9; ++f) {
    // Asked before the update because f is the frame which that update is about to apply.
    EXPECT_EQ(definition->GetKeys()[0]->IsActiveAt(f), f >= 2 && f <= 6) << f;
    world.manager.Update();
    EXPECT_NEAR(*CEffect::RotationAngleOf(*fx), expected[f] * kRad, 1e-6f) << f;
  }
}

struct AxisCase {
  const char* name;
  MtaRow row;
  D3DXMATRIX placement;
  D3DXVECTOR3 axis;
  const char* scale = "";
};

TEST(RotationKeys, AxisKeysSetTheAxis) {
  // This quarter turn makes the local x axis (0, 0, -1) and the local z axis (1, 0, 0), which are
  // the results the local and from-axis cases expect.
  D3DXMATRIX turned;
  D3DXMatrixRotationY(&turned, 90 * kRad);
  // The definition's scale 2 gives the frame axes of length 2.
  const D3DXMATRIX scaled = At(0, 0, 0);
  // Lengths are treated differently per key. SetRotationAxis stores its vector as given, the local
  // form brings (0, 0, 2) to length 1, and RandRotationAxis normalises too, falling back to (0, 1,
  // 0) for a zero vector. RandLocalRotationAxis keeps the frame's scale, so (1, 0, 0) comes out as
  // (2, 0, 0).
  const AxisCase cases[] = {
      {"given, not normalised", MakeVectorRow("SetRotationAxis", {{0, {0, 0, 3}}}), At(5, 0, 0), {0, 0, 3}},
      {"local on identity", MakeVectorRow("SetLocalRotationAxis", {{0, {0, 0, 1}}}), At(5, 0, 0), {0, 0, 1}},
      {"local on turned", MakeVectorRow("SetLocalRotationAxis", {{0, {0, 0, 2}}}), turned, {1, 0, 0}},
      {"from x", MakeByteRow("SetRotationAxisFromX", {{0, 1}}), turned, {0, 0, -1}},
      {"from y", MakeByteRow("SetRotationAxisFromY", {{0, 1}}), turned, {0, 1, 0}},
      {"from z", MakeByteRow("SetRotationAxisFromZ", {{0, 1}}), turned, {1, 0, 0}},
      {"flag 0 enters nothing", MakeByteRow("SetRotationAxisFromZ", {{0, 0}}), turned, {0, 1, 0}},
      {"range, equal bounds", MakeVectorRangeRow("RandRotationAxis", {{0, {0, 0, 5, 0, 0, 5, 1}}}), At(0, 0, 0),
       {0, 0, 1}},
      {"range, all zero", MakeVectorRangeRow("RandRotationAxis", {{0, {0, 0, 0, 0, 0, 0, 1}}}), At(0, 0, 0),
       {0, 1, 0}},
      {"local range keeps scale", MakeVectorRangeRow("RandLocalRotationAxis", {{0, {1, 0, 0, 1, 0, 0, 1}}}), scaled,
       {2, 0, 0}, "2.0"},
  };
  for (const AxisCase& c : cases) {
    EffectWorld world;
    world.Load({NullTable(1, 2, {c.row}, c.scale)});
    auto fx = world.Play(1, c.placement);
    world.Run(fx, 1);
    ExpectNear(*CEffect::RotationAxisOf(*fx), c.axis.x, c.axis.y, c.axis.z, c.name);
  }
}

TEST(RotationKeys, RandomAngleAndDirectionWithAFixedSeed) {
  EffectWorld world;
  // The angle is drawn at frame 0 and the axis at frame 1, which fixes the order of the draws. The
  // range 0 to 90 by 45 has the three values 0, 45 and 90, so the angle uses one draw modulo 3.
  world.Load({NullTable(1, 3,
                        {MakeRandRotationAngleRow({{0, {0, 90, 45}}}), MakeByteRow("RandRotationAxis", {{1, 1}})})});
  auto fx = world.Play(1);
  GetRandom().Seed(21);
  vornSDK::Common::CRandom reference(21);
  world.manager.Update();
  EXPECT_FLOAT_EQ(*CEffect::RotationAngleOf(*fx), (reference.Next() % 3) * 45.0f * kRad);
  world.manager.Update();
  // RandomDirection draws from the shared generator, so that one is seeded again and moved past
  // the angle's single draw to stand where the axis key found it.
  GetRandom().Seed(21);
  GetRandom().Next();
  D3DXVECTOR3 direction;
  vornSDK::DX8::RandomDirection(&direction);
  ExpectNear(*CEffect::RotationAxisOf(*fx), direction.x, direction.y, direction.z, "random direction");
}

// ---- random move keys -----------------------------------------------------------------------

TEST(RandMoveKeys, FixedRangesAndSpeeds) {
  // A range entry holds the lower corner, the upper corner and the step; with equal corners the
  // result is fixed and needs no seed. Where two entries share a frame, the first is kept.
  struct Case {
    const char* name;
    MtaRow row;
    D3DXVECTOR3 move;
  } cases[] = {
      {"range, equal bounds", MakeVectorRangeRow("RandMoveVector", {{0, {1, 2, 3, 1, 2, 3, 1}}}), {1, 2, 3}},
      {"first entry of a frame stays",
       MakeVectorRangeRow("RandMoveVector", {{0, {1, 1, 1, 1, 1, 1, 1}}, {0, {5, 5, 5, 5, 5, 5, 1}}}),
       {1, 1, 1}},
      {"speed 0", MakeSpeedRow("RandMoveVector", {{0, {0}}}), {0, 0, 0}},
      {"local, turned frame", MakeVectorRangeRow("RandLocalMoveVector", {{0, {0, 0, 1, 0, 0, 1, 1}}}), {1, 0, 0}},
  };
  D3DXMATRIX turned;
  D3DXMatrixRotationY(&turned, 90 * kRad);
  // An offset in the placement shows whether a local vector is turned as a direction: were the
  // position added, the last case would give 8 and not 1.
  turned._41 = 7;
  for (const Case& c : cases) {
    EffectWorld world;
    world.Load({NullTable(1, 2, {c.row})});
    auto fx = world.Play(1, turned);
    world.Run(fx, 1);
    ExpectNear(*CEffect::MoveVectorOf(*fx), c.move.x, c.move.y, c.move.z, c.name);
  }
}

TEST(RandMoveKeys, SpeedFormIsARandomDirectionTimesTheSpeed) {
  EffectWorld world;
  world.Load({NullTable(1, 2, {MakeSpeedRow("RandMoveVector", {{0, {3}}})})});
  auto fx = world.Play(1);
  GetRandom().Seed(8);
  world.manager.Update();
  // Seeding again replays the direction that the key drew, so the expected vector is that
  // direction times 3.
  GetRandom().Seed(8);
  D3DXVECTOR3 d;
  vornSDK::DX8::RandomDirection(&d);
  ExpectNear(*CEffect::MoveVectorOf(*fx), d.x * 3, d.y * 3, d.z * 3, "speed form");
}

TEST(RandMoveKeys, LocalRangeIsDrawnXFirstInTheNodeAxesOnItsFramesOnly) {
  // Entries at frames 1 and 4; the node is turned 90 degrees about y, its axes
  // of length 2 from the definition's scale, and carried along by "Move" (by
  // twice the move vector), so its position must not leak in.
  const FloatRecords<7> records{{1, {0, -4, 100, 10, -1, 200, 1}}, {4, {20, 5, -30, 30, 6, -20, 0.5f}}};
  EffectWorld world;
  world.Load({NullTable(1, 8, {MakeVectorRangeRow("RandLocalMoveVector", records), MakeMoveRow()}, "2.0")});
  D3DXMATRIX node;
  D3DXMatrixRotationY(&node, 90 * kRad);
  node._41 = 7;
  auto fx = world.Play(1, node);
  // Seeded after Play, so that the first draw counted is the one the key makes at frame 1.
  GetRandom().Seed(31);
  const auto seen = world.Run(fx, 7);
  // The same draws, x then y then z, turned by hand: local x is the parent's
  // -z, local z the parent's x, each of length 2.
  GetRandom().Seed(31);
  std::vector<D3DXVECTOR3> drawn;
  // Draws are made one statement at a time because C++ leaves the order of evaluating constructor
  // arguments open. As an example, x = 3, y = -2 and z = 150 give (300, -4, -6).
  for (const auto& [frame, r] : records) {
    const float x = vornEffect::RandomInRange(r[0], r[3], r[6]);
    const float y = vornEffect::RandomInRange(r[1], r[4], r[6]);
    const float z = vornEffect::RandomInRange(r[2], r[5], r[6]);
    drawn.push_back(D3DXVECTOR3(2 * z, 2 * y, -2 * x));
  }
  const D3DXVECTOR3 zero(0, 0, 0);
  // Nothing is set at frame 0, and the vector drawn at frame 1 holds until frame 4. A key that
  // drew again on the frames between would fail here.
  const D3DXVECTOR3 expected[] = {zero, drawn[0], drawn[0], drawn[0], drawn[1], drawn[1], drawn[1]};
  D3DXVECTOR3 position(7, 0, 0);
  for (int f = 0; f < 7; ++f) {
    const std::string what = "frame " + std::to_string(f);
    ExpectNear(seen[f].moveVector, expected[f].x, expected[f].y, expected[f].z, what);
    position += expected[f] * 2.0f;
    // Positions grow into the thousands, where a float is too coarse for kTol, hence the wider
    // tolerance.
    EXPECT_NEAR(seen[f].position.x, position.x, 1e-3f) << what;
    EXPECT_NEAR(seen[f].position.z, position.z, 1e-3f) << what;
  }
  // Two equal draws would let a key that ignored its second entry pass.
  EXPECT_NE(drawn[0], drawn[1]);
}

TEST(RandMoveKeys, PlaneVectorIsPerpendicularToTheAxis) {
  EffectWorld world;
  // No key sets the axis, so it is the initial (0, 1, 0) and a vector in its plane must have y =
  // 0. Definition 1 has a fixed speed of 2 and definition 2 a range from 1 to 3, which gives the
  // limits on the length.
  world.Load({NullTable(1, 40, {MakeSpeedRow("RandMoveVectorPlane", {{0, {2}}})}),
              NullTable(2, 40, {MakeSpeedRangeRow({{0, {1, 3, 1}}})})});
  GetRandom().Seed(4);
  for (uint32_t id : {1u, 2u}) {
    for (int i = 0; i < 20; ++i) {
      auto fx = world.Play(id);
      world.manager.Update();
      const D3DXVECTOR3 move = *CEffect::MoveVectorOf(*fx);
      EXPECT_FLOAT_EQ(move.y, 0.0f);
      EXPECT_LE(Length(move), (id == 1 ? 2.0f : 3.0f) + kTol);
      // Finishing the effect keeps the following updates from running the earlier ones again.
      fx->Finish();
    }
  }
}

TEST(RandMoveKeys, PushesLastUntilTheNextEntryAndDifferPerEffect) {
  // The ten numbers are the corners and step of the direction, then the lowest speed, the highest
  // speed and their step. The second entry therefore pushes by (1, 0, 0) times 2, and the stop
  // entry, with both steps 0, pushes by nothing.
  const FloatRecords<10> start{{2, {-1, -1, -1, 1, 1, 1, 0.5f, 1, 2, 0.5f}}};
  FloatRecords<10> second = start;
  second.push_back({6, {1, 0, 0, 1, 0, 0, 1, 2, 2, 1}});
  FloatRecords<10> stop = start;
  stop.push_back({6, {1, 0, 0, 1, 0, 0, 0, 2, 2, 0}});
  for (const auto& records : {second, stop}) {
    EffectWorld world;
    world.Load({NullTable(1, 10, {MakeAddRandMoveVectorRow(records)})});
    GetRandom().Seed(13);
    auto a = world.Play(1);
    auto b = world.Play(1);
    std::vector<D3DXVECTOR3> added;
    D3DXVECTOR3 last(0, 0, 0);
    for (int f = 0; f < 10; ++f) {
      world.manager.Update();
      const D3DXVECTOR3 now = *CEffect::MoveVectorOf(*a);
      // The key adds to the move vector on each frame, so the difference from the frame before is
      // the push itself. The second push makes x grow by 2 per frame from frame 6 on.
      added.push_back(now - last);
      last = now;
    }
    ExpectNear(added[0], 0, 0, 0, "frame 0");
    ExpectNear(added[1], 0, 0, 0, "frame 1");
    EXPECT_GT(Length(added[2]), 0.5f);
    // Frames 3 to 5 repeat the push of frame 2 exactly, so it was drawn once at its entry and not
    // anew per frame.
    for (int f = 3; f < 6; ++f) ExpectNear(added[f], added[2].x, added[2].y, added[2].z, "first push");
    // Index 6 is the direction's step, which is 0 in the stop entry and 1 in the other.
    const bool stops = records.back().second[6] == 0;
    for (int f = 6; f < 10; ++f) {
      if (stops) {
        ExpectNear(added[f], 0, 0, 0, "stopped");
      } else {
        ExpectNear(added[f], 2, 0, 0, "second push");
      }
    }
    // The two effects share a definition but draw for themselves, so the drawn push cannot be kept
    // in the key.
    EXPECT_NE(*CEffect::MoveVectorOf(*a), *CEffect::MoveVectorOf(*b));
  }
}

TEST(RandMoveKeys, GroundTurnKeepsHeightAndLength) {
  EffectWorld world;
  // The pair is a spread and a step in degrees: 90 by 45 turns the vector by -45, 0 or 45, half
  // the spread to either side. Turning about the vertical keeps y = 2 and the length at the root
  // of 5.
  world.Load({NullTable(1, 2,
                        {MakeVectorRow("MoveVector", {{0, {1, 2, 0}}}),
                         MakeRandGroundCollisionMoveVectorRow("RandGCMoveVector", {{0, {90, 45}}})}),
              NullTable(2, 2,
                        {MakeVectorRow("MoveVector", {{0, {1, 2, 0}}}),
                         MakeRandGroundCollisionMoveVectorRow("RandGroundCollisionMoveVector", {{0, {0, 45}}})})});
  GetRandom().Seed(17);
  std::set<int> angles;
  for (int i = 0; i < 40; ++i) {
    auto fx = world.Play(1);
    world.manager.Update();
    const D3DXVECTOR3 move = *CEffect::MoveVectorOf(*fx);
    EXPECT_NEAR(move.y, 2.0f, kTol);
    EXPECT_NEAR(Length(move), std::sqrt(5.0f), kTol);
    // A positive turn about y carries x towards -z, so z is negated to read the angle with its
    // sign. The untouched vector points along x and reads as 0.
    angles.insert(static_cast<int>(std::lround(std::atan2(-move.z, move.x) / kRad)));
  }
  EXPECT_EQ(angles, (std::set<int>{-45, 0, 45}));
  auto fixed = world.Play(2);
  world.manager.Update();
  ExpectNear(*CEffect::MoveVectorOf(*fixed), 1, 2, 0, "spread 0");
}

// ---- scale, matrix and orientation keys -------------------------------------------------------

TEST(ScaleKeys, AxisLengthsFollowTheCurveTimesTheScale) {
  EffectWorld world;
  // The curve sets the axis lengths and does not multiply what is there: frame 3 gives 1.3 times
  // the definition's 2, or 2.6, whatever the placement's scale of 3. After frame 10 the last value
  // stays, and the position in the matrix is left alone.
  world.Load({NullTable(1, 14, {MakeVectorRow("Scale", {{0, {1, 1, 1}}, {10, {2, 2, 2}}})}, "2.0")});
  D3DXMATRIX big;
  D3DXMatrixScaling(&big, 3, 3, 3);
  big._41 = 4;
  auto fx = world.Play(1, big);
  const float expected[] = {1.0f, 1.1f, 1.2f, 1.3f, 1.4f, 1.5f, 1.6f, 1.7f, 1.8f, 1.9f, 2.0f, 2.0f, 2.0f};
  for (float length : expected) {
    world.manager.Update();
    EXPECT_NEAR(Length(Row(*fx, 0)), length * 2.0f, 1e-4f);
    EXPECT_NEAR(Length(Row(*fx, 2)), length * 2.0f, 1e-4f);
  }
  EXPECT_NEAR(PositionOf(*fx).x, 4.0f, kTol);
}

TEST(ScaleKeys, RandomScaleWithEqualBoundsAndPerEffectDraws) {
  EffectWorld world;
  // A component of the drawn vector scales the axis of the same index, so fixed bounds of 2, 3 and
  // 4 appear as three different lengths.
  world.Load({NullTable(1, 3, {MakeVectorRangeRow("RandScale", {{0, {2, 3, 4, 2, 3, 4, 1}}})}),
              NullTable(2, 30, {MakeVectorRangeRow("RandScale", {{0, {1, 1, 1, 9, 9, 9, 1}}})})});
  auto fixed = world.Play(1);
  world.manager.Update();
  EXPECT_NEAR(Length(Row(*fixed, 0)), 2, kTol);
  EXPECT_NEAR(Length(Row(*fixed, 1)), 3, kTol);
  EXPECT_NEAR(Length(Row(*fixed, 2)), 4, kTol);
  GetRandom().Seed(2);
  std::set<float> lengths;
  for (int i = 0; i < 10; ++i) {
    auto fx = world.Play(2);
    world.manager.Update();
    lengths.insert(Length(Row(*fx, 0)));
  }
  // With whole values from 1 to 9, more than two different lengths among ten effects show that the
  // scale is drawn per effect and not per definition.
  EXPECT_GT(lengths.size(), 2u);
}

TEST(ScaleKeys, OrientationAndRandomMatrix) {
  EffectWorld world;
  // The six numbers are a forward and an up vector. Forward (1, 0, 0) becomes the z axis, up stays
  // y, and x is up cross forward, which is (0, 0, -1). A random matrix can be checked by its axis
  // lengths alone, which must equal the definition's scale of 3.
  world.Load({NullTable(1, 2, {MakeSetOrientationRow({{0, {1, 0, 0, 0, 1, 0}}})}),
              NullTable(2, 2, {MakeByteRow("RandMatrix", {{0, 1}})}, "3.0")});
  auto oriented = world.Play(1, At(1, 2, 3));
  world.manager.Update();
  ExpectNear(Row(*oriented, 0), 0, 0, -1, "x");
  ExpectNear(Row(*oriented, 1), 0, 1, 0, "y");
  ExpectNear(Row(*oriented, 2), 1, 0, 0, "z");
  ExpectNear(PositionOf(*oriented), 1, 2, 3, "position");
  auto random = world.Play(2, At(5, 6, 7));
  world.manager.Update();
  for (int r = 0; r < 3; ++r) EXPECT_NEAR(Length(Row(*random, r)), 3.0f, 1e-4f);
  ExpectNear(PositionOf(*random), 5, 6, 7, "position");
}

// ---- look-at ---------------------------------------------------------------------------------

TEST(LookAtKey, TurnsTowardTheTargetOnItsFramesOnly) {
  EffectWorld world;
  world.Load({NullTable(1, 12, {MakeU32Row("LookAt", {{0, 12}, {4, 12}, {4, 1}, {20, 12}})})});
  auto target = vornSDK::DX8::CreateFrame("target", At(10, 0, 0));
  CEffect prototype;
  D3DXMATRIX placement = At(0, 0, 0);
  // The effect is made through Create so that the target frame can be handed in. The target is
  // passed as a raw pointer, so the test holds on to it while the effect runs.
  auto fx = world.manager.AddEffect(
      prototype.Create(1, world.root.get(), nullptr, target.get(), nullptr, &placement, 1.0f));
  world.manager.Update();
  ExpectNear(Row(*fx, 2), 1, 0, 0, "faces the target");
  target->localMatrix._41 = 0;
  target->localMatrix._43 = 10;
  // The matrix was written directly, so the frame must be told that it changed. The target now
  // lies along z, and the next update, frame 1, must not follow it.
  target->SetDirty();
  world.manager.Update();
  ExpectNear(Row(*fx, 2), 1, 0, 0, "keeps its turn between entries");
  // These updates are frames 2, 3 and 4, and the last of them has an entry again.
  world.Run(fx, 3);
  ExpectNear(Row(*fx, 2), 0, 0, 1, "turns again at frame 4");
}

// ---- spawning keys ----------------------------------------------------------------------------

TEST(SpawnKeys, IndependentChildAndSiblingEffects) {
  EffectWorld world;
  world.Load({NullTable(1, 6,
                        {MakeSpawnRow("AddEffect", {{1, {9}}}), MakeSpawnRow("AddSceneEffect", {{1, {9}}}),
                         MakeSpawnRow("AddChildEffect", {{2, {9, 9}}}),
                         MakeSpawnRow("AddBrotherEffect", {{3, {9}}, {3, {9}}, {4, {}}})},
                        "3.0"),
              NullTable(9, 20, {})});
  auto fx = world.Play(1, At(2, 0, 0));
  world.manager.Update();  // frame 0
  EXPECT_EQ(world.manager.GetRunningEffects().size(), 1u);
  world.manager.Update();  // frame 1: one independent effect per spelling
  ASSERT_EQ(world.manager.GetRunningEffects().size(), 3u);
  // The first running effect is the spawner itself and is skipped. The pointers are copied now,
  // before children and siblings join the same list.
  const std::vector<CEffect::EffectPtr> independents(std::next(world.manager.GetRunningEffects().begin()),
                                                     world.manager.GetRunningEffects().end());
  for (const auto& independent : independents) {
    EXPECT_FLOAT_EQ(*CEffect::ScaleOf(*independent), 3.0f);
    EXPECT_NEAR(PositionOf(*independent).x, 2.0f, kTol);
  }
  EXPECT_TRUE(CEffect::ChildrenOf(*fx)->empty());
  world.manager.Update();  // frame 2: two children
  EXPECT_EQ(CEffect::ChildrenOf(*fx)->size(), 2u);
  world.manager.Update();  // frame 3: both entries' siblings (no parent: as AddEffect)
  world.manager.Update();  // frame 4: fires, starts nothing
  // The spawner, two independent effects, two children and two siblings make seven. Children count
  // among the running effects too, and the empty entry of frame 4 adds none.
  EXPECT_EQ(world.manager.GetRunningEffects().size(), 1u + 2u + 2u + 2u);
  // Copied before the sixth update ends the spawner, whose children must finish with it although
  // definition 9 lasts 20 frames. The independent effects have the same length and play on.
  const CEffect::ChildList children = *CEffect::ChildrenOf(*fx);
  world.Run(fx, 1);
  EXPECT_TRUE(fx->IsFinished());
  for (const auto& child : children) EXPECT_TRUE(child->IsFinished());
  for (const auto& independent : independents) EXPECT_FALSE(independent->IsFinished());
}

// ---- ground collision and the key runner ---------------------------------------------------

TEST(GroundCollisionKey, BouncesAndPlaysTheContactDefinition) {
  EffectWorld world;
  // Definition 2 runs on the effect from the contact: its axis key acts at
  // its frame 1, the ground turn at frame 0.
  world.Load({NullTable(1, 12,
                        {MakeVectorRow("MoveVector", {{0, {0, -2, 0}}}), MakeMoveRow(),
                         MakeGroundCollisionRow(2, 0.5f)}),
              NullTable(2, 3, {MakeVectorRow("SetRotationAxis", {{1, {1, 0, 0}}})})});
  auto fx = world.Play(1, At(0, 5, 0));
  std::vector<float> heights;
  // The runner started by the contact joins the effect's children, so the first growth of that
  // list marks the contact frame; -1 stands for no contact yet.
  int contactFrame = -1;
  for (int f = 0; f < 6; ++f) {
    const size_t before = CEffect::ChildrenOf(*fx)->size();
    world.manager.Update();
    heights.push_back(PositionOf(*fx).y);
    if (CEffect::ChildrenOf(*fx)->size() > before && contactFrame < 0) contactFrame = f;
  }
  // 5 -> 3 -> 1 -> -1, put back at 0.5 and turned upward in that frame.
  EXPECT_EQ(contactFrame, 2);
  EXPECT_NEAR(heights[1], 1.0f, kTol);
  EXPECT_NEAR(heights[2], 0.5f, kTol);
  // The move of -2 was reversed to 2 at the contact, so the next frame climbs from 0.5 to 2.5.
  EXPECT_NEAR(heights[3], 2.5f, kTol);
  EXPECT_NEAR(CEffect::MoveVectorOf(*fx)->y, 2.0f, kTol);
  // The runner's frame 1 came one update after the contact; the effect's own
  // frame number was left alone.
  ExpectNear(*CEffect::RotationAxisOf(*fx), 1, 0, 0, "runner's key acted");
  EXPECT_EQ(fx->GetFrame(), 6);
}

TEST(KeyRunner, PlaysASecondDefinitionAndIsNeverPooled) {
  EffectWorld world;
  world.Load({NullTable(1, 10, {}), NullTable(2, 3, {MakeSetRotationAngleRow({{0, {10}}, {2, {30}}})}),
              NullTable(3, 0, {MakeVectorRow("SetRotationAxis", {{0, {0, 0, 1}}})})});
  auto target = world.Play(1);
  // Both runners act on the same target: the first plays a definition of three frames, the second
  // one of length 0.
  for (uint32_t id : {2u, 3u}) {
    CEffect::EffectPtr runner(new vornEffect::CKeyRunnerEffect(id, target.get()));
    // The runner is built by hand here, so the test gives it the manager itself before adding it.
    CEffect::SetManager(*runner, &world.manager);
    world.manager.AddEffect(runner);
    std::vector<float> angles;
    // The limit of 4 is one more than the longer definition needs, so a runner that never ends
    // fails the count and does not hang the test.
    for (int i = 0; i < 4 && !runner->IsFinished(); ++i) {
      world.manager.Update();
      // The angle is read from the target, because the runner's keys act on that effect. Frame 1
      // lies halfway between 10 and 30 and gives 20.
      angles.push_back(*CEffect::RotationAngleOf(*target) / kRad);
    }
    if (id == 2) {
      ASSERT_EQ(angles.size(), 3u);
      EXPECT_NEAR(angles[0], 10, 1e-4);
      EXPECT_NEAR(angles[1], 20, 1e-4);
      EXPECT_NEAR(angles[2], 30, 1e-4);
    } else {
      // Length 0: every key once, at frame 0.
      EXPECT_EQ(angles.size(), 1u);
      ExpectNear(*CEffect::RotationAxisOf(*target), 0, 0, 1, "length 0");
    }
    EXPECT_TRUE(runner->IsFinished());
    EXPECT_FALSE(runner->IsPoolable());
  }
  EXPECT_EQ(vornEffect::GetEffectPoolCount(), 0u);
}

}  // namespace
