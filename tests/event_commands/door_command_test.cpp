// The door command: hinged doors turn a step a frame and back, vertical doors
// rise and always lower in ten frames; the trigger, sounds, shakes and the
// open state change on the first and last frames.
#include <cmath>

#include "EventCommand/TDoorCommand.h"
#include "Global/GameState.h"
#include "command_fixture.h"

namespace command_test {
namespace {

class DoorCommandTest : public CommandTest {
 protected:
  // The turn of the visual node in degrees, from its matrix.
  static float Degrees(const TEventObject& door) {
    // A turn about y by an angle a stores cos a in _11 and -sin a in _13, so 45 degrees reads back
    // from 0.707 and -0.707. The result lies between -180 and 180, and a scale common to both
    // entries cancels out.
    const D3DXMATRIX& m = door.GetVisualNode()->localMatrix;
    return std::atan2(-m._13, m._11) * 180.0f / 3.14159265f;
  }
  static float Height(const TEventObject& door) { return door.GetVisualNode()->localMatrix._42; }
};

TEST_F(DoorCommandTest, HingedDoorSwingsOpenThenClosed) {
  TEventObject& door = Place(5);
  TCamera& camera = Camera();
  // 90 degrees over 30 frames is 3 a frame: 30 degrees after the tenth.
  TDoorCommand open(&door, 1, 90.0f, 30, 1);
  for (int k = 1; k <= 30; ++k) {
    // Silenced before each step, so that a sound found afterwards belongs to this frame alone.
    Hush();
    const bool finished = open.Execute();
    EXPECT_NEAR(Degrees(door), 3.0f * k, 1e-3f) << k;
    EXPECT_EQ(Sounded(TDoorCommand::SwingOpenSe), k == 1) << k;
    EXPECT_FALSE(door.GetTrigger()->IsEnabled()) << k;
    EXPECT_EQ(finished, k == 30) << k;
    EXPECT_EQ(door.IsDoorOpen(), k == 30) << k;
    if (k == 1) {
      // The opening shake lasts as long as the swing, while the one for closing, checked at the
      // end, lasts 10 frames whatever the swing took.
      EXPECT_EQ(camera.GetShakeLength(), 30);
      EXPECT_NEAR(camera.GetShakeStrength(), 0.02f * 1.3f, 1e-6f);
    }
  }
  // Takes the same arguments as the opening; that it closes comes from the door's state, so it
  // must be built after the opening has finished.
  TDoorCommand close(&door, 1, 90.0f, 30, 1);
  for (int k = 1; k <= 30; ++k) {
    Hush();
    const bool finished = close.Execute();
    EXPECT_NEAR(Degrees(door), 90.0f - 3.0f * k, 1e-3f) << k;
    EXPECT_EQ(Sounded(TDoorCommand::SwingCloseSe), k == 30) << k;
    EXPECT_EQ(door.GetTrigger()->IsEnabled(), k == 30) << k;
    EXPECT_EQ(finished, k == 30) << k;
    // A closing door still counts as open until its last frame, which is also when the trigger
    // works again.
    EXPECT_EQ(door.IsDoorOpen(), k != 30) << k;
  }
  EXPECT_EQ(camera.GetShakeLength(), 10);
  EXPECT_NEAR(camera.GetShakeStrength(), 0.03f * 1.3f, 1e-6f);
}

TEST_F(DoorCommandTest, VerticalDoorRisesAndAlwaysLowersInTenFrames) {
  TEventObject& door = Place(6);
  TCamera& camera = Camera();
  TDoorCommand raise(&door, 0, 5.0f, 20, 1);
  for (int k = 1; k <= 20; ++k) {
    Hush();
    EXPECT_EQ(raise.Execute(), k == 20) << k;
    // 5 units over 20 frames is 0.25 a frame.
    EXPECT_NEAR(Height(door), 0.25f * k, 1e-5f) << k;
    EXPECT_EQ(Sounded(TDoorCommand::RaiseSe), k == 1) << k;
  }
  EXPECT_NEAR(camera.GetShakeStrength(), 0.04f * 1.3f, 1e-6f);
  EXPECT_TRUE(door.IsDoorOpen());
  // The 40 frames asked for are ignored on the way down: 5 units in ten frames is 0.5 a frame, so
  // the height is 3 after the fourth.
  TDoorCommand lower(&door, 0, 5.0f, 40, 1);
  for (int k = 1; k <= 10; ++k) {
    Hush();
    EXPECT_EQ(lower.Execute(), k == 10) << k;
    EXPECT_NEAR(Height(door), 5.0f - 0.5f * k, 1e-5f) << k;
    EXPECT_EQ(Sounded(TDoorCommand::LowerSe), k == 10) << k;
    EXPECT_EQ(door.GetTrigger()->IsEnabled(), k == 10) << k;
  }
  EXPECT_FALSE(door.IsDoorOpen());
  EXPECT_NEAR(camera.GetShakeStrength(), 0.06f * 1.3f, 1e-6f);
}

TEST_F(DoorCommandTest, FrameCountsBelowOneActAsOne) {
  for (uint16_t frames : {uint16_t(0), uint16_t(1)}) {
    TEventObject& door = Place(7 + frames);
    // The whole quarter turn happens in one execution, which is both first and last frame: the
    // sound, the trigger and the open state all change in that call.
    TDoorCommand open(&door, 1, -90.0f, frames, 0);
    Hush();
    EXPECT_TRUE(open.Execute()) << frames;
    EXPECT_NEAR(Degrees(door), -90.0f, 1e-3f) << "a negative amount turns the other way";
    EXPECT_TRUE(Sounded(TDoorCommand::SwingOpenSe));
    EXPECT_TRUE(door.IsDoorOpen());
    EXPECT_FALSE(door.GetTrigger()->IsEnabled());
    TDoorCommand close(&door, 1, -90.0f, frames, 0);
    EXPECT_TRUE(close.Execute());
    EXPECT_NEAR(Degrees(door), 0.0f, 1e-3f);
    EXPECT_FALSE(door.IsDoorOpen());
  }
}

TEST_F(DoorCommandTest, StoppedFieldSilencesTheDoorAndNoShakeWithoutTheFlag) {
  TEventObject& door = Place(9);
  TCamera& camera = Camera();
  // A stopped field only mutes the door; it still moves and ends up open.
  FieldStopFlag = 1;
  TDoorCommand raise(&door, 0, 2.0f, 1, 0);
  Hush();
  EXPECT_TRUE(raise.Execute());
  EXPECT_FALSE(Sounded(TDoorCommand::RaiseSe));
  EXPECT_TRUE(door.IsDoorOpen());
  EXPECT_EQ(camera.GetShakeLength(), 0) << "shake flag 0";
  // The flag is global and would otherwise stay set for whatever runs next.
  FieldStopFlag = 0;
}

TEST_F(DoorCommandTest, DirectionIsChosenWhenBuiltAndTheRecordScaleIsReplaced) {
  TEventObject& door = Place(10, false);
  // Stands for a scale brought along by the map record. The first step writes a pure turn over it,
  // so the length of the first matrix row checked below is 1, not 2.
  door.GetVisualNode()->localMatrix._11 = 2.0f;
  TDoorCommand opening(&door, 1, 90.0f, 2, 0);
  // Changed after the command was built, so a direction chosen only at the first step would close
  // the door instead. One of two steps of a 90 degree opening gives 45.
  door.SetDoorOpen(true);
  opening.Execute();
  EXPECT_NEAR(Degrees(door), 45.0f, 1e-3f) << "built on a closed door, it opens";
  EXPECT_NEAR(door.GetVisualNode()->localMatrix._22, 1.0f, 1e-6f);
  EXPECT_NEAR(std::hypot(door.GetVisualNode()->localMatrix._11, door.GetVisualNode()->localMatrix._13), 1.0f, 1e-5f);
  // Built from a number alone, this object has no visual node. Building the command on it is
  // allowed; the exception comes only when it is executed.
  TEventObject hero(7u);
  TDoorCommand onHero(&hero, 1, 90.0f, 2, 0);
  EXPECT_THROW(onHero.Execute(), vornSDK::Common::CNullPointerException) << "no visual node";
}

}  // namespace
}  // namespace command_test
