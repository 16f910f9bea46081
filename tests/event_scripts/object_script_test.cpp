// Scripts that act at once on an object, its character or the map.
#include <gtest/gtest.h>

#include "Camera/CurrentCamera.h"
#include "Char/TCharacterControl.h"
#include "Event/TEventTrigger.h"
#include "Event/TScriptManager.h"
#include "Interface/TInterfaceManager.h"
#include "character_fixture.h"
#include "script_fixture.h"

namespace script_test {
namespace {

using ObjectScriptTest = ScriptTest;

// Looks the script up by name and calls it directly, without running the event queues, so an
// effect must be there as soon as the call returns. The number is the event object the script runs
// for.
void RunScript(const char* name, uint32_t number, const std::string& argument) {
  TScriptManager::GetScript(name)(number, argument);
}

// With the single field "2" both kind and length read 2. With "1:30:0.5" each field stands for
// itself, giving kind 1 and length 30.
TEST_F(ObjectScriptTest, ShakeCameraRepeatsAMissingFieldForTheRest) {
  const smart_ptr<TCamera>& camera = GetCurrentCamera();
  ASSERT_TRUE(camera);
  RunScript("ShakeCamera", 0, "2");
  EXPECT_EQ(camera->GetShakeKind(), 2);
  EXPECT_EQ(camera->GetShakeLength(), 2);
  RunScript("ShakeCamera", 0, "1:30:0.5");
  EXPECT_EQ(camera->GetShakeKind(), 1);
  EXPECT_EQ(camera->GetShakeLength(), 30);
}

TEST_F(ObjectScriptTest, PushTypesAndMapCollisionOfTheObjectsCharacter) {
  // Rank 4 is set first so that a refused name can be told from an accepted one. "PUSH_NON " with
  // its trailing blank matches nothing and leaves 4, while the exact name gives 0.
  hero->SetBodyRank(4);
  RunScript("SetPushType", 0, "PUSH_NON ");
  EXPECT_EQ(hero->GetBodyRank(), 4);
  RunScript("SetPushType", 0, "PUSH_NON");
  EXPECT_EQ(hero->GetBodyRank(), 0);
  RunScript("SetCollisionPushType", 0, "0");
  EXPECT_EQ(hero->GetMapCollisionFlag(), 0);
  // The argument 2 comes back as 1, so the flag is not a plain copy of the number.
  RunScript("SetCollisionPushType", 0, "2");
  EXPECT_EQ(hero->GetMapCollisionFlag(), 1);
  RunScript("SetAnimationNo", 0, "118");
  EXPECT_EQ(Motion(), 118u);
  // An object without a character, and a number naming none, change nothing.
  Place(5);
  // Object 5 was placed without a character and 77 was not placed at all. Motion 3 must therefore
  // reach nobody, and the hero keeps 118.
  for (uint32_t number : {5u, 77u}) {
    RunScript("SetPushType", number, "PUSH_NON");
    RunScript("SetAnimationNo", number, "3");
  }
  EXPECT_EQ(Motion(), 118u);
}

TEST_F(ObjectScriptTest, TriggerVisualAndNotices) {
  TEventObject& object = Place(5);
  object.CreateTrigger();
  RunScript("TriggerOff", 5, "");
  EXPECT_FALSE(object.GetTrigger()->IsEnabled());
  // "me" picks the object running the script, here 5. The next call runs for number 1 but names 5
  // in its argument, so the argument decides the target.
  RunScript("VisualOff", 5, "me");
  EXPECT_FALSE(object.IsVisible());
  RunScript("VisualOn", 1, "5");
  EXPECT_TRUE(object.IsVisible());
  // Only the text before the first colon becomes the notice.
  RunScript("Comment", 0, "扉:が開いた:true");
  RunScript("Comment", 0, "宝箱:true");
  EXPECT_EQ(Notices(), (std::vector<std::string>{"扉", "宝箱"}));
}

TEST_F(ObjectScriptTest, SetExtGivesAClothModelOnlyToACharacterWithoutOne) {
  MountModels(true);
  const smart_ptr<TCharacter> figure = character_test::MakeCharacter(scene, {2, 0, 2});
  ASSERT_FALSE(figure->GetExtensionFrame());
  GetEventManager()->AddEventObject(smart_ptr<TEventObject>(new TEventObject(50, figure)));
  RunScript("SetExt", 50, "mon01.exm:ignored");
  const smart_ptr<vornSDK::DX8::CExtensionFrame> cloth = figure->GetExtensionFrame();
  ASSERT_TRUE(cloth);
  EXPECT_EQ(figure->GetModel().GetExtensionFrame(), cloth) << "the model poses its parts on it";
  RunScript("SetExt", 50, "none.exm");
  EXPECT_EQ(figure->GetExtensionFrame(), cloth) << "kept; the other file is not read";
  GetEventManager()->RemoveEventObject(50);
}

TEST_F(ObjectScriptTest, PopPointsAndBoxesNeedTheMapsObjects) {
  // A town: nothing happens, nothing is raised.
  Maps({"twn00f_00_00a.bmap"});
  RunScript("PopPointOn", 0, "3");
  RunScript("PopPointOff", 0, "3");
  RunScript("PopTreasureBox", 0, "");
}

}  // namespace
}  // namespace script_test
