// The event camera's commands: switched on by the main queue with its
// placements taking effect in that frame, shakes that fall off and restore,
// moves in equal steps.
#include "Event/TEventCamera.h"
#include "Event/TEventCameraCommands.h"
#include "command_fixture.h"

namespace command_test {
namespace {

class EventCameraTest : public CommandTest {
 protected:
  // Wraps a new command and files it with the manager, which shares its ownership from then on.
  // The result is the command's serial number.
  static uint32_t File(TEventCommand* command) {
    return GetEventManager()->AddCommand(smart_ptr<TEventCommand>(command));
  }
};

// The first frame only hands the commands out. In the second the main queue switches the camera
// on, and both placements, though filed after that command, apply before the frame ends.
TEST_F(EventCameraTest, PlacementsFiledAfterTheOnCommandShowInItsFrame) {
  TEventManager& manager = *GetEventManager();
  manager.CreateEventCamera();
  manager.BeginEvent();
  File(new TEventCameraOnCommand);
  File(new TSetCameraEyeCommand(D3DXVECTOR3(0, 2, -4)));
  File(new TSetCameraTargetCommand(D3DXVECTOR3(3, 2, -4)));
  event_test::RunFrame(trace);
  EXPECT_FALSE(manager.IsEventCameraActive()) << "dispatched; the camera waits for the main queue";
  EXPECT_EQ(eye->GetPosition(), D3DXVECTOR3(0, 0, 0));
  event_test::RunFrame(trace);
  EXPECT_TRUE(manager.IsEventCameraActive());
  EXPECT_EQ(eye->GetPosition(), D3DXVECTOR3(0, 2, -4));
  EXPECT_EQ(target->GetPosition(), D3DXVECTOR3(3, 2, -4));
  // From (0, 2, -4) to (3, 2, -4) the direction is (3, 0, 0), which has the unit length form (1,
  // 0, 0).
  const D3DXVECTOR3 look = eye->GetAxis(2);
  EXPECT_NEAR(look.x, 1.0f, 1e-5f) << "the eye looks at the new point in that frame";
  event_test::RunUntilIdle(trace);
  EXPECT_TRUE(manager.IsEventCameraActive()) << "it stays on after the event";
  TEventCameraOffCommand off;
  EXPECT_TRUE(off.Execute());
  EXPECT_FALSE(manager.IsEventCameraActive());
}

// A placement waiting for a camera that is off must not keep the event busy, or the event would
// not end. The second half shows that the placement is not applied later either.
TEST_F(EventCameraTest, AnInactiveCameraIsIdleWithCommandsWaiting) {
  TEventManager& manager = *GetEventManager();
  manager.CreateEventCamera();
  manager.BeginEvent();
  File(new TSetCameraEyeCommand(D3DXVECTOR3(1, 1, 1)));
  EXPECT_LT(event_test::RunUntilIdle(trace), 5u);
  EXPECT_EQ(eye->GetPosition(), D3DXVECTOR3(0, 0, 0));
  // Replaces the camera while the placement still waits. Had the command been carried over,
  // switching the new camera on would move the eye to (1, 1, 1).
  manager.CreateEventCamera();
  manager.EventCameraOn();
  manager.BeginEvent();
  event_test::RunUntilIdle(trace);
  EXPECT_EQ(eye->GetPosition(), D3DXVECTOR3(0, 0, 0)) << "a new camera drops what waited";
}

TEST_F(EventCameraTest, ShakeRisesFallsRestsAndRestores) {
  TEventManager& manager = *GetEventManager();
  manager.EventCameraOn();
  manager.SetEventCameraEye(D3DXVECTOR3(1, 2, 3));
  manager.SetEventCameraTarget(D3DXVECTOR3(1, 0, 8));
  const float a = 0.4f;
  TShakeCameraCommand shake(a, 3, 32);
  // Clears the sounds heard so far after the command is built, so sound 32 has to come from its
  // executions.
  Hush();
  // With a = 0.4 the offsets are 0.4, about -0.178 (4/9 is two thirds squared) and 0. They are
  // measured from the starting height and not added up, so the eye's y goes 2.4, 1.822, 2.
  const float rises[] = {a, -4 * a / 9, 0};
  for (float rise : rises) {
    EXPECT_FALSE(shake.Execute());
    EXPECT_NEAR(manager.GetEventCameraEye().y, 2 + rise, 1e-6f);
    EXPECT_NEAR(manager.GetEventCameraTarget().y, rise, 1e-6f);
    EXPECT_EQ(manager.GetEventCameraEye().x, 1.0f);
  }
  EXPECT_TRUE(Sounded(32));
  // A shake of three frames needs a fourth execution, which puts both points back exactly and
  // reports done.
  EXPECT_TRUE(shake.Execute());
  EXPECT_EQ(manager.GetEventCameraEye(), D3DXVECTOR3(1, 2, 3));
  EXPECT_EQ(manager.GetEventCameraTarget(), D3DXVECTOR3(1, 0, 8));
  TShakeCameraCommand none(0.2f, 0, 0);
  EXPECT_TRUE(none.Execute()) << "frame count 0 ends on its first frame";
  EXPECT_EQ(manager.GetEventCameraEye(), D3DXVECTOR3(1, 2, 3));
}

TEST_F(EventCameraTest, MovesReachTheirDestinationsInEqualSteps) {
  TEventManager& manager = *GetEventManager();
  manager.EventCameraOn();
  for (uint16_t frames : {0, 1, 4}) {
    // Each round begins from the same placement, since the previous move left the camera at its
    // destination.
    manager.SetEventCameraEye(D3DXVECTOR3(0, 0, 0));
    manager.SetEventCameraTarget(D3DXVECTOR3(0, 0, 4));
    TMoveCameraCommand move(D3DXVECTOR3(8, 4, 0), D3DXVECTOR3(4, 0, 4), frames);
    // A move of 0 frames arrives in one step, just like a move of 1. With 4 frames the eye's x
    // goes 2, 4, 6, 8 while the target's goes 1, 2, 3, 4.
    const int steps = frames < 1 ? 1 : frames;
    for (int k = 1; k <= steps; ++k) {
      EXPECT_EQ(move.Execute(), k == steps) << frames;
      EXPECT_NEAR(manager.GetEventCameraEye().x, 8.0f * k / steps, 1e-5f);
      EXPECT_NEAR(manager.GetEventCameraTarget().x, 4.0f * k / steps, 1e-5f);
    }
    EXPECT_NEAR(manager.GetEventCameraEye().y, 4.0f, 1e-5f);
  }
}

}  // namespace
}  // namespace command_test
