// The door scripts: which door they move, when they refuse, and how many
// frames the queued motion takes.
#include <gtest/gtest.h>

#include <cmath>

#include "Event/TEventTrigger.h"
#include "Event/TScriptManager.h"
#include "script_fixture.h"

namespace script_test {
namespace {

// Fixture that runs a door script by name on a placed object, steps the object until its queue is
// empty, and reads the resulting turn or lift from its visual node's matrix.
class DoorScriptTest : public ScriptTest {
 protected:
  // A hinged or vertical door object with a trigger.
  TEventObject& Door(uint32_t number) {
    TEventObject& door = Place(number, "Door:1");
    door.CreateTrigger();
    return door;
  }
  static void Run(const char* script, uint32_t number, const std::string& argument) {
    // The lookup returns null for an unknown name and the result is called at once, so the script
    // name must be registered exactly as written.
    TScriptManager::GetScript(script)(number, argument);
  }
  // Updates until the door's queue is empty; the frames it took.
  static int Frames(TEventObject& door) {
    int frames = 0;
    // The limit keeps a door that never finishes from hanging the test; it then returns 1000,
    // which no test here expects.
    while (door.HasBackgroundCommands() && frames < 1000) {
      door.Update();
      ++frames;
    }
    return frames;
  }
  // The door's turn in degrees (about y) and its lift.
  static float Angle(const TEventObject& door) {
    const D3DXMATRIX& m = door.GetVisualNode()->localMatrix;
    // In a row-vector turn about y, _11 is the cosine and _13 the negative sine, hence the sign.
    // The result lies between -180 and 180 degrees.
    return std::atan2(-m._13, m._11) * 180.0f / D3DX_PI;
  }
  static float Lift(const TEventObject& door) { return door.GetVisualNode()->localMatrix._42; }
};

TEST_F(DoorScriptTest, OpenTurnsTheLinkedDoorAndRefusesWhileBusyOrOpen) {
  TEventObject& door = Door(3);
  Place(4);  // a switch built after the door belongs to it
  Run("DoorOpen", 4, "90:20");
  // Refused because the first motion is still queued: the door takes 20 frames, not 25, and ends
  // at 90 degrees.
  Run("DoorOpen", 4, "45:5");
  EXPECT_EQ(Frames(door), 20);
  EXPECT_NEAR(Angle(door), 90.0f, 1e-3f);
  EXPECT_TRUE(door.IsDoorOpen());
  Run("DoorOpen", 3, "90:20");
  EXPECT_FALSE(door.HasBackgroundCommands());
  Run("DoorClose", 3, "90:20");
  EXPECT_EQ(Frames(door), 20);
  EXPECT_FALSE(door.IsDoorOpen());
  Run("DoorClose", 3, "90:20");
  EXPECT_FALSE(door.HasBackgroundCommands());
}

TEST_F(DoorScriptTest, TheFrameCountIsTheRestReadAsANumber) {
  // A missing frame count gives 30, "12.8" stops at the point and gives 12, "15:99" gives 15, and
  // 0 still takes one frame.
  struct Case {
    const char* script;
    const char* argument;
    int frames;
  } cases[] = {{"DoorOpenClose", "90", 30},          {"DoorOpenClose", "90:12.8", 12},
               {"DoorOpenClose", "", 30},            {"DoorUpDown", "2:8", 10},
               {"IdDoorOpenClose", "3:90:15:99", 15}, {"DoorOpenClose", "90:0", 1}};
  // One door goes through all the cases, each of which toggles it, so their order matters. Three
  // toggles leave it open before DoorUpDown, which therefore lowers it in ten frames whatever its
  // argument says.
  TEventObject& door = Door(3);
  for (const Case& c : cases) {
    const bool wasOpen = door.IsDoorOpen();
    Run(c.script, 3, c.argument);
    EXPECT_EQ(Frames(door), c.frames) << c.script << " " << c.argument;
    EXPECT_NE(door.IsDoorOpen(), wasOpen) << c.script << " " << c.argument;
  }
}

TEST_F(DoorScriptTest, AutoOpensWaitsAndClosesCountingOpenAtOnce) {
  TEventObject& door = Door(3);
  Run("DoorOpenCloseAuto", 3, "90:40:20");
  EXPECT_TRUE(door.IsDoorOpen());
  Run("DoorOpenClose", 3, "90:20");
  // The fields are angle, wait and motion frames. A wait of 40 takes 41 updates, so the total is
  // 81; the DoorOpenClose called meanwhile adds nothing.
  EXPECT_EQ(Frames(door), 20 + 41 + 20);
  EXPECT_FALSE(door.IsDoorOpen());
  EXPECT_TRUE(door.GetTrigger()->IsEnabled());
  // The wait repeats the amount.
  Run("DoorUpDownAuto", 3, "90");
  // No frame count is given, so the rise takes 30; the wait of 90 takes 91 and the descent its
  // fixed 10, 131 in all.
  EXPECT_EQ(Frames(door), 30 + 91 + 10);
}

TEST_F(DoorScriptTest, DownAlwaysTakesTenFrames) {
  TEventObject& door = Door(3);
  Run("DoorUp", 3, "3:50");
  EXPECT_EQ(Frames(door), 50);
  EXPECT_NEAR(Lift(door), 3.0f, 1e-4f);
  Run("DoorDown", 3, "3:50");
  EXPECT_EQ(Frames(door), 10);
  EXPECT_NEAR(Lift(door), 0.0f, 1e-4f);
}

TEST_F(DoorScriptTest, IdScriptsMoveTheNumberedDoorWhateverTheCaller) {
  TEventObject& door = Door(7);
  Run("IdDoorOpen", 1, "7:90:15");
  EXPECT_EQ(Frames(door), 15);
  EXPECT_NEAR(Angle(door), 90.0f, 1e-3f);
  Run("IdDoorClose", 1, "7");
  EXPECT_EQ(Frames(door), 30);
  // The amount repeats the id.
  Run("IdDoorOpen", 1, "7");
  EXPECT_EQ(Frames(door), 30);
  EXPECT_NEAR(Angle(door), 7.0f, 1e-3f);
}

TEST_F(DoorScriptTest, BeforeScriptsStandTheDoorOpenOnReturn) {
  TEventObject& door = Door(3);
  Run("BeforeDoorOpen", 3, "90:5");
  EXPECT_FALSE(door.HasBackgroundCommands());
  EXPECT_TRUE(door.IsDoorOpen());
  EXPECT_NEAR(Angle(door), 90.0f, 1e-3f);
  EXPECT_FALSE(door.GetTrigger()->IsEnabled());

  TEventObject& shutter = Door(5);
  Run("DoorUpDown", 5, "2:8");
  Run("BeforeDoorOpen", 5, "90");
  // The refused script changes nothing, and the rise queued before it has not run yet, so the door
  // still counts as closed.
  EXPECT_FALSE(shutter.IsDoorOpen());
  // The raising form does not ask whether the door is busy.
  Run("BeforeDoorUp", 5, "4");
  EXPECT_TRUE(shutter.IsDoorOpen());
  EXPECT_NEAR(Lift(shutter), 4.0f, 1e-4f);
}

TEST_F(DoorScriptTest, ObjectsThatAreNoDoorAndUnknownNumbersAreLeftAlone) {
  TEventObject& box = Place(3);
  // The argument suits both kinds of script: the Id form takes 3 as the object's number, the
  // others as the angle.
  for (const char* script : {"BeforeDoorOpen", "IdDoorOpen", "DoorOpen"}) Run(script, 3, "3:90");
  Run("DoorOpen", 42, "90");
  EXPECT_FALSE(box.HasBackgroundCommands());
  EXPECT_FALSE(box.IsDoorOpen());
}

}  // namespace
}  // namespace script_test
