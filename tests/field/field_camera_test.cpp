// The field camera over a small camera world: a floor and the walls each test
// puts up. The hero stands at the origin; its target matrix is the loops'.
#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <random>
#include <vector>

#include "Field/TCamera.h"
#include "Map/TMapCollision.h"
#include "collision/collision_fixtures.h"
#include "support/d3dx_matrices.h"

namespace {

using collision_test::Triangle;
using vornSDK::DX8::CCamera;
using vornSDK::DX8::CCollisionMesh;
using vornSDK::DX8::CFrame;
using vornSDK::DX8::CreateFrame;
using vornSDK::VTL::smart_ptr;

// Drives TCamera over a floor and walls and compares its yaw, distance, elevation, eye, target
// node and view node with values worked out by hand. Some tests call single steps such as
// MoveTarget, PlaceEye or AvoidWalls; others run a frame as Update, which moves the target and the
// eye, and then Follow, which sets the view node behind the eye and advances the shake. Angles are
// in degrees. Build makes new frames, world and camera, so a test may call it once per case.
constexpr float Pi = 3.14159265f;
constexpr float Rad = Pi / 180.0f;

// The hero's transform with its z row negated, raised by 1.2.
D3DXMATRIX TargetMatrix(const D3DXVECTOR3& hero, const D3DXVECTOR3& facing) {
  // Row three is the facing and row one the horizontal vector at right angles to it: a facing of
  // (-1, 0, 0) gives (0, 0, 1) in row one and (-1, 0, 0) in row three.
  D3DXMATRIX m = vorn_test::Identity();
  m._11 = facing.z;
  m._13 = -facing.x;
  m._31 = facing.x;
  m._33 = facing.z;
  m._41 = hero.x;
  m._42 = hero.y + 1.2f;
  m._43 = hero.z;
  return m;
}

// The angle runs from +x toward +z, so 0 gives (1, 0, 0) and 90 gives (0, 0, 1), the same sense as
// the camera's yaw.
D3DXVECTOR3 Facing(float degrees) { return D3DXVECTOR3(std::cos(degrees * Rad), 0.0f, std::sin(degrees * Rad)); }

// Leaves out the height before normalizing, to match the camera's view direction, which is
// horizontal.
D3DXVECTOR3 Flat(const D3DXVECTOR3& v) {
  D3DXVECTOR3 flat(v.x, 0.0f, v.z);
  D3DXVec3Normalize(&flat, &flat);
  return flat;
}

bool Finite(const D3DXVECTOR3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

void ExpectNear(const D3DXVECTOR3& actual, const D3DXVECTOR3& expected, float tolerance, const std::string& what) {
  EXPECT_NEAR(actual.x, expected.x, tolerance) << what;
  EXPECT_NEAR(actual.y, expected.y, tolerance) << what;
  EXPECT_NEAR(actual.z, expected.z, tolerance) << what;
}

// Holds one camera with the frames it moves. The hero has no object here: it exists only as the
// matrix a test passes in, so a test turns or moves it by building another one.
class FieldCameraTest : public ::testing::Test {
 protected:
  // The loop's frames under its scene root, the camera world and the camera.
  void Build(const std::vector<Triangle>& walls = {}, const D3DXVECTOR3& facing = {-1, 0, 0}) {
    scene = CreateFrame("Scene", vorn_test::Identity());
    view = CreateFrame("Camera", vorn_test::Identity());
    target = CreateFrame("Target", TargetMatrix({0, 0, 0}, facing));
    scene->AddChild(view);
    scene->AddChild(target);
    smart_ptr<CCollisionMesh> mesh(new CCollisionMesh);
    std::vector<Triangle> geometry = collision_test::FloorQuad(-50, -50, 50, 50);
    collision_test::Append(geometry, walls);
    collision_test::Collect(*mesh, geometry);
    world = smart_ptr<TMapCollision>(new TMapCollision(mesh, 2.5f, 2.5f));
    world->Build();
    // The constructor already places the eye behind the target, so tests may read it before any
    // Update. The camera keeps a pointer to sdkCamera.
    camera = smart_ptr<TCamera>(new TCamera(view, target, &sdkCamera, TCamera::NearDistance, TCamera::FarDistance,
                                            TCamera::NearElevation, TCamera::FarElevation, world));
  }
  D3DXVECTOR3 T() const { return target->GetPosition(); }
  D3DXVECTOR3 E() const {
    D3DXVECTOR3 eye;
    camera->GetEyePosition(&eye);
    return eye;
  }
  D3DXVECTOR3 V() const { return view->GetPosition(); }
  // The point the view node was turned to, at the target's x: the target
  // lifted or lowered by the shake. Needs the eye off the target along x.
  float LookedAtLift() const {
    // The eye is 0.4 ahead of the view node, so this is the unit direction of view. The next line
    // extends it from the eye to the target's x and takes the height there: with the eye 6 away in
    // x, level with the target, and a slope of -0.1, the result is -0.1 * (0 - 6) = 0.6.
    const D3DXVECTOR3 along = (E() - V()) / 0.4f;
    return E().y + along.y * (T().x - E().x) / along.x - T().y;
  }
  // The ASSERTs leave only this helper. The calling test goes on, so a loop may report later
  // frames too.
  void ExpectFinite(const std::string& what) const {
    D3DXVECTOR3 direction;
    camera->GetViewDirection(&direction);
    ASSERT_TRUE(Finite(T()) && Finite(E()) && Finite(V()) && Finite(direction)) << what;
    ASSERT_TRUE(std::isfinite(camera->GetDistance()) && std::isfinite(camera->GetElevation()) &&
                std::isfinite(camera->GetYaw()) && std::isfinite(camera->GetPendingTurn()))
        << what;
  }

  smart_ptr<CFrame> scene, view, target;
  smart_ptr<TMapCollision> world;
  CCamera sdkCamera;
  // Declared after sdkCamera, so it is destroyed before the object it points to.
  smart_ptr<TCamera> camera;
};

TEST_F(FieldCameraTest, DegreesWrapIntoOneTurnAndATinyPendingTurnIsNone) {
  // 179 + 3 = 182 becomes -178, and 170 + 400 = 570 becomes -150 although it is more than one
  // turn. Both 180 and -180 are left as they are, so the range includes both ends.
  const struct {
    float a, b, wrapped;
  } cases[] = {{179, 3, -178}, {-179, -3, 178}, {180, 0, 180}, {-180, 0, -180}, {170, 400, -150}, {10, -5, 5}};
  for (const auto& c : cases) EXPECT_FLOAT_EQ(TCamera::WrapDegrees(c.a, c.b), c.wrapped) << c.a << " + " << c.b;

  Build();
  // Keeps the first camera with its own frames while Build makes a second one in the same state,
  // to compare a tiny turn with no turn at all.
  smart_ptr<TCamera> twin = camera;
  Build();
  const D3DXMATRIX m = TargetMatrix({0, 0, 0}, {-1, 0, 0});
  twin->Turn(FLT_EPSILON);
  twin->Update(m);
  camera->Update(m);
  EXPECT_EQ(twin->GetYaw(), camera->GetYaw());
  EXPECT_EQ(twin->GetDistance(), camera->GetDistance());
  EXPECT_EQ(twin->GetPendingTurn(), FLT_EPSILON) << "not applied, so not consumed";
  // Turns add up until an update applies them: 3 - 1.5 = 1.5.
  camera->Turn(3);
  camera->Turn(-1.5f);
  EXPECT_FLOAT_EQ(camera->GetPendingTurn(), 1.5f);
}

TEST_F(FieldCameraTest, ItStartsBehindTheHeroAtTheNearDistanceAndElevation) {
  const struct {
    D3DXVECTOR3 facing;
    float yaw;
  } cases[] = {{{-1, 0, 0}, 0}, {{0, 0, 1}, -90}, {{1, 0, 0}, 180}, {Facing(-45), 135}};
  // The yaw is the angle at which the eye stands around the target, so it points opposite to the
  // facing: a hero facing +z has the eye on the -z side, at -90, and one facing -45 has it at 135.
  for (const auto& c : cases) {
    Build({}, c.facing);
    EXPECT_NEAR(camera->GetYaw(), c.yaw, 1e-4f);
    EXPECT_FLOAT_EQ(camera->GetDistance(), 6.0f);
    EXPECT_FLOAT_EQ(camera->GetElevation(), 5.0f);
    // At distance 6 and elevation 5 the eye is 6 * cos 5 = 5.98 behind and 6 * sin 5 = 0.52 above
    // the target.
    const D3DXVECTOR3 behind = -c.facing * (6.0f * std::cos(5 * Rad));
    ExpectNear(E() - T(), D3DXVECTOR3(behind.x, 6.0f * std::sin(5 * Rad), behind.z), 1e-4f, "eye behind");
  }
}

TEST_F(FieldCameraTest, TheEyeIsPlacedByDistanceElevationAndYaw) {
  const struct {
    float d, e, w;
  } cases[] = {{6, 5, 0}, {7, 15, 90}, {2, 30, -135}, {4, 0, 180}};
  Build();
  for (const auto& c : cases) {
    // The reset is what takes a yaw; distance and elevation are then set on their own, and
    // PlaceEye computes the eye from all three. For 7, 15 and 90 that is 6.76 along +z and 1.81
    // up.
    camera->ResetBehind(TargetMatrix({0, 0, 0}, {-1, 0, 0}), c.w);
    camera->SetDistance(c.d);
    camera->SetElevation(c.e);
    camera->PlaceEye();
    const float e = c.e * Rad, w = c.w * Rad;
    ExpectNear(E(), T() + c.d * D3DXVECTOR3(std::cos(e) * std::cos(w), std::sin(e), std::cos(e) * std::sin(w)),
               1e-4f, "placed");
  }
}

TEST_F(FieldCameraTest, TheLookAtPointRisesWhileTheEyeIsClose) {
  const struct {
    float distance, rise;
  } cases[] = {{0.5f, 0.5f}, {6.0f, 0.0f}, {7.0f, 0.0f}, {3.25f, 0.25f}, {0.3f, 0.45454545f}};
  Build();
  const D3DXMATRIX m = TargetMatrix({0, 0, 0}, {-1, 0, 0});
  // Between distance 0.5 and 6 the expected rises lie on a straight line from 0.5 down to 0: 3.25
  // is halfway and gives 0.25. From 6 on there is none. At 0.3 the rise is 0.4545, the value the
  // free look test expects at distance 1, and not more than 0.5.
  for (const auto& c : cases) {
    camera->SetDistance(c.distance);
    camera->MoveTarget(m, false, 0.55f);
    // Not smooth: at once, 0.7 behind the hero's point.
    ExpectNear(T(), D3DXVECTOR3(0.7f, 1.2f + c.rise, 0), 1e-5f, "distance " + std::to_string(c.distance));
  }
  // Smooth: 0.15 of the way from where it was toward 0.5 ahead.
  target->localMatrix = m;
  // At distance 6 there is no rise, so only the horizontal move is left to be seen.
  camera->SetDistance(6.0f);
  camera->MoveTarget(m, true, 0.55f);
  ExpectNear(T(), D3DXVECTOR3(-0.5f * 0.15f, 1.2f, 0), 1e-5f, "smooth");
}

TEST_F(FieldCameraTest, GoalsFollowHowFarTheHeroFacesAwayAndAreReachedByAThirtiethAFrame) {
  Build();
  // With false the values jump to their goals; with true they go a thirtieth of what is left. The
  // goals run from 6 and 5, with the eye behind the hero, to 7 and 15, with the hero facing the
  // eye.
  camera->AdaptToFacing(false);
  EXPECT_FLOAT_EQ(camera->GetDistance(), 6.0f) << "the eye straight behind the hero";
  EXPECT_FLOAT_EQ(camera->GetElevation(), 5.0f);
  target->localMatrix = TargetMatrix({0, 0, 0}, {1, 0, 0});  // the hero turns to the camera
  camera->AdaptToFacing(true);
  EXPECT_NEAR(camera->GetDistance(), 6.0f + 1.0f / 30, 1e-5f);
  EXPECT_NEAR(camera->GetElevation(), 5.0f + 10.0f / 30, 1e-5f);
  camera->AdaptToFacing(true);
  // The second step is a thirtieth of the rest and so a little smaller: 6.0333 plus 0.9667 / 30
  // gives 6.0656.
  EXPECT_NEAR(camera->GetDistance(), 6.0f + (1.0f / 30) + (1.0f - 1.0f / 30) / 30, 1e-5f);
  camera->AdaptToFacing(false);
  EXPECT_FLOAT_EQ(camera->GetDistance(), 7.0f);
  EXPECT_FLOAT_EQ(camera->GetElevation(), 15.0f);
  target->localMatrix = TargetMatrix({0, 0, 0}, {0, 0, 1});  // sideways
  // A sideways facing is halfway between the extremes, which gives 10 for the elevation and 6.5
  // for the distance. Each of the two calls must leave the other value alone.
  camera->AdaptElevation(false);
  EXPECT_FLOAT_EQ(camera->GetElevation(), 10.0f);
  EXPECT_FLOAT_EQ(camera->GetDistance(), 7.0f) << "the elevation alone";
  camera->AdaptDistance(false);
  EXPECT_FLOAT_EQ(camera->GetDistance(), 6.5f);
}

TEST_F(FieldCameraTest, AWallBetweenTargetAndEyePullsTheEyeAlongTheLine) {
  Build(collision_test::WallFacingMinusX(3, -5, 5, -1, 6));
  // Taken before the walls are considered: the eye starts about 5.98 along x, beyond the wall at
  // 3.
  const D3DXVECTOR3 offset = E() - T();
  EXPECT_TRUE(camera->AvoidWalls());
  const D3DXVECTOR3 pulled = E() - T();
  const float share = D3DXVec3Length(&pulled) / D3DXVec3Length(&offset);
  // The sphere's centre can get no nearer than 3 - 0.5 = 2.5 in x, so the share is about 2.5 /
  // 5.98 = 0.42. The height shrinks by the same share, which keeps the eye on its line.
  EXPECT_NEAR(share, 2.5f / offset.x, 0.02f) << "the sphere of 0.5 stops at the wall";
  ExpectNear(pulled, offset * share, 1e-3f, "on the line from the target to the old eye");

  Build();
  const D3DXVECTOR3 clear = E();
  EXPECT_FALSE(camera->AvoidWalls());
  ExpectNear(E(), clear, 1e-5f, "nothing in the way");
}

TEST_F(FieldCameraTest, AWallAtTheTargetPutsTheEyeOnTheTargetWhereTheCameraStaysSound) {
  Build(collision_test::WallFacingMinusX(0.5f, -5, 5, -1, 6));
  const float yaw = camera->GetYaw();
  // A Follow before the collapse gives the camera a view direction to remember; the later checks
  // compare against it.
  camera->Follow(scene.get());
  D3DXVECTOR3 looking;
  camera->GetViewDirection(&looking);
  // The wall stands 0.5 from the target, which is the sphere's radius, so it is touched at the
  // very start and nothing of the distance is left.
  camera->AvoidWalls();
  ExpectNear(E(), T(), 1e-3f, "share 0");
  // Collapsed: the yaw, the eye and the view direction are kept.
  const D3DXVECTOR3 eye = E();
  // With the eye on the target there is no line to test, so the call reports no wall and must not
  // move the eye.
  EXPECT_FALSE(camera->AvoidWalls());
  EXPECT_EQ(E(), eye);
  camera->MeasureYaw();
  EXPECT_EQ(camera->GetYaw(), yaw);
  // Brings the eye onto the target by distance as well, without a wall's help, before Follow has
  // to find a direction.
  camera->SetDistance(0.0f);
  camera->PlaceEye();
  camera->Follow(scene.get());
  D3DXVECTOR3 still;
  camera->GetViewDirection(&still);
  ExpectNear(still, looking, 1e-6f, "the view direction kept");
  ExpectFinite("collapsed");
  // Frames with the hero facing the wall keep the eye by the target; turns
  // slide it along the wall, and everything stays sound.
  const D3DXMATRIX m = TargetMatrix({0, 0, 0}, {1, 0, 0});
  for (int frame = 0; frame < 20; ++frame) {
    camera->Update(m);
    camera->Follow(scene.get());
    ExpectFinite("frame " + std::to_string(frame));
    EXPECT_LT(camera->GetDistance(), 0.1f) << "frame " << frame;
  }
  for (int frame = 0; frame < 40; ++frame) {
    // Turns come every fourth frame and alternate, +3 at frames 1, 9, 17 and -3 at 5, 13, 21, so
    // the eye swings to and fro instead of going round.
    if (frame % 4 == 1) camera->Turn(frame % 8 == 1 ? 3.0f : -3.0f);
    camera->Update(m);
    camera->Follow(scene.get());
    ExpectFinite("turning frame " + std::to_string(frame));
  }
}

TEST_F(FieldCameraTest, AnEyeOnTheTargetKeepsTheLastViewDirectionThatCouldBeMeasured) {
  Build();
  camera->Follow(scene.get());
  // The second Follow measures a direction different from the first one, -z instead of -x. The
  // check after the collapse can then tell the latest direction from an older one.
  camera->ResetBehind(TargetMatrix({0, 0, 0}, {0, 0, -1}), 90);
  camera->Follow(scene.get());
  camera->SetDistance(0.0f);
  camera->PlaceEye();
  ExpectNear(E(), T(), 1e-6f, "collapsed");
  camera->Follow(scene.get());
  D3DXVECTOR3 direction;
  camera->GetViewDirection(&direction);
  ExpectNear(direction, D3DXVECTOR3(0, 0, -1), 1e-5f, "the direction after the reset");
  // Even with the eye on the target the view node keeps its 0.4, so the two never coincide.
  ExpectNear(V(), T() - 0.4f * D3DXVECTOR3(0, 0, -1), 1e-5f, "the view node behind along it");
}

TEST_F(FieldCameraTest, ATurnTowardAWallIsTriedAFifteenthCloserFirst) {
  // Hero facing -x with the eye along +x; a turn of 90 swings the eye to +z.
  const struct {
    const char* what;
    std::vector<Triangle> walls;
    float eyeZ;  // where the eye ends; 0 for the full distance, adapted
  } cases[] = {
      {"the closer try already meets the wall: the shorter distance stays", collision_test::WallFacingMinusZ(4, -10, 10, -1, 6),
       3.5f},
      {"only the full try meets it", collision_test::WallFacingMinusZ(6.3f, -10, 10, -1, 6), 5.8f},
      {"no wall", {}, 0.0f},
  };
  for (const auto& c : cases) {
    Build(c.walls);
    const D3DXMATRIX m = TargetMatrix({0, 0, 0}, {-1, 0, 0});
    // A fifteenth closer than 6 is 5.6. With the wall at 4 the sphere stops at 3.5, which the
    // closer try meets already. With the wall at 6.3 the limit is 5.8: the closer try at about
    // 5.58 is clear and only the full one at 5.98 is stopped.
    camera->Turn(90);
    camera->Update(m);
    EXPECT_EQ(camera->GetPendingTurn(), 0.0f) << c.what;
    EXPECT_NEAR(camera->GetYaw(), 90.0f, 0.5f) << c.what;
    const D3DXVECTOR3 offset = E() - T();
    if (c.eyeZ != 0.0f) {
      EXPECT_NEAR(offset.z, c.eyeZ, 0.05f) << c.what;
      // After meeting a wall the stored distance is the eye's real distance from the target, with
      // no step toward the facing's goal on top.
      EXPECT_FLOAT_EQ(camera->GetDistance(), D3DXVec3Length(&offset)) << c.what << ": not adapted";
    } else {
      // The facing is sideways to the eye: the distance goal is 6.5.
      EXPECT_NEAR(camera->GetDistance(), 6.0f + 0.5f / 30, 1e-3f) << c.what;
    }
  }
}

TEST_F(FieldCameraTest, AShakeOfKindOneLiftsAndLowersTheLookAtPointAsItFades) {
  Build();
  // A strength of 1.0 is stored as 1.3, and the expected lifts below are worked out from the
  // stored value.
  camera->Shake(1, 20, 1.0f, 99);
  EXPECT_EQ(camera->GetShakeKind(), 1);
  EXPECT_FLOAT_EQ(camera->GetShakeStrength(), 1.3f);
  for (int frame = 0; frame < 20; ++frame) {
    const float left = static_cast<float>(20 - frame);
    // The lift fades with the square of the frames left and goes through none, up and down in
    // turn: frame 1 gives 1.3 * 361 / 400 = 1.173 up, frame 2 gives 1.3 * 324 / 400 = 1.053 down,
    // frame 3 none.
    const float a = 1.3f * left * left / 400.0f;
    const float expected = frame % 3 == 1 ? a : frame % 3 == 2 ? -a : 0.0f;
    EXPECT_EQ(camera->GetShakeKind(), 1) << frame;
    camera->Follow(scene.get());
    EXPECT_NEAR(LookedAtLift(), expected, 1e-4f) << "frame " << frame;
  }
  EXPECT_EQ(camera->GetShakeKind(), 0) << "after the 20th Follow";
  camera->Follow(scene.get());
  EXPECT_NEAR(LookedAtLift(), 0.0f, 1e-4f);

  // Closer than the near distance the lift shrinks with the distance.
  camera->Shake(1, 20, 1.0f);
  // Only the stored distance changes, not the eye, so the lift can still be measured along x. 3 is
  // half the near distance of 6 and halves the lift.
  camera->SetDistance(3.0f);
  // The first Follow is frame 0, which has no lift; the second is frame 1, with 1.173 * 0.5 =
  // 0.587.
  camera->Follow(scene.get());
  camera->Follow(scene.get());
  EXPECT_NEAR(LookedAtLift(), 1.3f * 361 / 400 * 0.5f, 1e-4f);
}

TEST_F(FieldCameraTest, OtherShakeKindsOnlyCountAndALengthOfZeroIsIgnored) {
  Build();
  camera->Shake(2, 5, 1.0f);
  for (int frame = 1; frame <= 5; ++frame) {
    camera->Follow(scene.get());
    EXPECT_NEAR(LookedAtLift(), 0.0f, 1e-4f);
    EXPECT_EQ(camera->GetShakeFrame(), frame);
  }
  EXPECT_EQ(camera->GetShakeKind(), 0);

  camera->Shake(2, 5, 1.0f);
  // A length of 0 leaves the running shake wholly untouched: kind, length and strength are still
  // those of the call before.
  camera->Shake(1, 0, 3.0f);
  EXPECT_EQ(camera->GetShakeKind(), 2);
  EXPECT_EQ(camera->GetShakeLength(), 5);
  EXPECT_FLOAT_EQ(camera->GetShakeStrength(), 1.3f);
  // Six frames for a length of five, so one Follow runs after the shake has ended.
  for (int frame = 0; frame < 6; ++frame) camera->Follow(scene.get());
  ExpectFinite("after an empty shake");
}

TEST_F(FieldCameraTest, TheViewNodeStandsBehindTheEyeAndTheViewDirectionIsMeasuredFromIt) {
  Build();
  camera->Follow(scene.get());
  D3DXVECTOR3 toTarget = T() - E();
  D3DXVec3Normalize(&toTarget, &toTarget);
  ExpectNear(V(), E() - 0.4f * toTarget, 1e-5f, "0.4 behind the eye");
  // The view node looks at the target: its z axis points there.
  const D3DXMATRIX* viewWorld = view->GetWorldMatrix();
  ExpectNear(D3DXVECTOR3(viewWorld->_31, viewWorld->_32, viewWorld->_33), toTarget, 1e-4f, "turned to the target");

  // Moving the target sideways after Follow makes the directions from the eye and from the view
  // node differ, since the node stands 0.4 further back. While all three were on one line the test
  // could not tell them apart. The local matrix is written directly, so the frame is marked as
  // changed.
  target->localMatrix._43 += 1.0f;
  target->SetDirty();
  D3DXVECTOR3 direction;
  EXPECT_EQ(camera->GetViewDirection(&direction), &direction);
  ExpectNear(direction, Flat(T() - V()), 1e-6f, "from the view node");
  const D3DXVECTOR3 fromEye = Flat(T() - E());
  EXPECT_GT(std::fabs(direction.z - fromEye.z), 1e-3f) << "not from the eye";
}

TEST_F(FieldCameraTest, FreeLookIsCloseBehindTheHeroAtOnceAndResetPutsTheCameraBehindIt) {
  Build();
  camera->Turn(30);
  // The pending 30 degrees are applied and used up in this one call, and distance and elevation
  // take their free look values at once, not by thirtieths.
  camera->UpdateFreeLook(TargetMatrix({0, 0, 0}, {-1, 0, 0}));
  EXPECT_FLOAT_EQ(camera->GetDistance(), 1.0f);
  EXPECT_FLOAT_EQ(camera->GetElevation(), 12.0f);
  EXPECT_FLOAT_EQ(camera->GetYaw(), 30.0f);
  EXPECT_EQ(camera->GetPendingTurn(), 0.0f);
  ExpectNear(T(), D3DXVECTOR3(0.7f, 1.2f + 0.45454545f, 0), 1e-5f, "0.7 behind, raised for distance 1");
  const D3DXVECTOR3 offset = E() - T();
  EXPECT_NEAR(D3DXVec3Length(&offset), 1.0f, 1e-5f);

  // Unlike the free look, the reset puts the target exactly on the hero's point, without the 0.7
  // behind it or the rise.
  camera->ResetBehind(TargetMatrix({2, 0, 3}, {0, 0, 1}), -90);
  EXPECT_FLOAT_EQ(camera->GetYaw(), -90.0f);
  ExpectNear(T(), D3DXVECTOR3(2, 1.2f, 3), 1e-5f, "the target at the hero's point");
  const D3DXVECTOR3 behind = E() - T();
  EXPECT_LT(behind.z, -0.9f) << "behind the hero";
  EXPECT_NEAR(behind.x, 0.0f, 1e-4f);
}

TEST_F(FieldCameraTest, RandomWallsTurnsShakesAndFacingsKeepEveryValueFinite) {
  // The seed is fixed, so a failing frame number can be met again by running the test once more.
  std::mt19937 random(26);
  std::uniform_real_distribution<float> unit(0.0f, 1.0f);
  auto between = [&](float low, float high) { return low + (high - low) * unit(random); };
  std::vector<Triangle> walls;
  for (int i = 0; i < 12; ++i) {
    const float at = between(-6, 6), from = between(-8, 4), span = between(0.5f, 6);
    // Walls alternate between the two directions and lie within 6 of the origin, where the hero
    // walks, so the eye is often cut short or collapsed.
    collision_test::Append(walls, i % 2 == 0 ? collision_test::WallFacingMinusX(at, from, from + span, -1, between(1, 6))
                                             : collision_test::WallFacingMinusZ(at, from, from + span, -1, between(1, 6)));
  }
  Build(walls);
  D3DXVECTOR3 hero(0, 0, 0);
  float heading = 0;
  for (int frame = 0; frame < 3000; ++frame) {
    heading += between(-20, 20);
    hero += 0.15f * Facing(heading);
    // Holds the hero to 7 either way, well inside the floor. Nothing stops it at walls, so it also
    // passes through them.
    hero.x = std::fmax(-7.0f, std::fmin(7.0f, hero.x));
    hero.z = std::fmax(-7.0f, std::fmin(7.0f, hero.z));
    const D3DXMATRIX m = TargetMatrix(hero, Facing(heading));
    // One roll decides the whole frame, so the cases overlap: a free look, below 0.08, always has
    // a fresh turn pending, and a reset, above 0.985, always comes right after a call to Shake.
    const float roll = unit(random);
    if (roll < 0.3f) camera->Turn(unit(random) < 0.5f ? 3.0f : -1.5f);
    // The kinds run from 0 to 2 and the lengths from 0 to 39, so empty shakes and kinds that lift
    // nothing are among them.
    if (roll > 0.97f) camera->Shake(static_cast<uint8_t>(random() % 3), static_cast<uint16_t>(random() % 40),
                                    between(0, 3));
    if (roll > 0.985f) {
      camera->ResetBehind(m, between(-180, 180));
    } else if (roll < 0.08f) {
      camera->UpdateFreeLook(m);
    } else {
      camera->Update(m);
    }
    // Follow comes after every one of the three ways to move the camera, so the view node and the
    // shake are kept up in each frame before the values are checked.
    camera->Follow(scene.get());
    ExpectFinite("frame " + std::to_string(frame));
  }
}

}  // namespace
