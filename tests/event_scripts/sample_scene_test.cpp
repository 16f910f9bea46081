// The scene-change scripts in tk00 on the sample game: the towns' stages and
// the sample's field rows choose the map and its music.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "Char/CharacterCreation.h"
#include "Common/vornException.h"
#include "Char/TCharacterModel.h"
#include "Event/TEventManager.h"
#include "Event/TEventObject.h"
#include "Event/TScriptManager.h"
#include "Global/GameState.h"
#include "EventCommand/TScreenCommands.h"
#include "Field/TFieldManager.h"
#include "Interface/TInterfaceManager.h"
#include "Item/TItemManager.h"
#include "Status/THeroStatus.h"
#include "Status/TStatusManager.h"
#include "formats/event_block_writer.h"
#include "formats/save_file_writer.h"
#include "Loop/ScreenSmash.h"
#include "Loop/TBattleLoop.h"
#include "Loop/TTownLoop.h"
#include "field_steps.h"
#include "support/game/headless_game.h"

namespace {

using vorn_test::HeadlessGame;

// Starts the script as an event and runs the queues as the loading loop
// does; the scene requests in the order they came.
std::vector<SceneRequest> RunChange(const std::string& script, const std::string& argument) {
  TEventManager& events = *GetEventManager();
  events.StartEvent(script, argument);
  std::vector<SceneRequest> requests;
  // The limit of 100 frames ends the loop even if the queues do not drain. The request is taken
  // after each pass, so the leave request and the target that follows it are recorded separately.
  // The loop stops early only when the queues report empty and no event is pending.
  for (int frame = 0; frame < 100; ++frame) {
    const bool empty = events.RunQueues();
    const SceneRequest request = events.TakeSceneRequest();
    if (request.code != SceneNone) requests.push_back(request);
    if (empty && events.GetPendingCount() == 0) break;
  }
  return requests;
}

TEST(SampleScenes, TheTownsExitsLeadToTheTownOfTheStoryStage) {
  HeadlessGame game;
  ASSERT_TRUE(game.Start()) << game.Log();
  std::vector<SceneRequest> requests = RunChange("TownChange", "hus00f_03_00.bmap:1");
  ASSERT_EQ(requests.size(), 2u);
  EXPECT_EQ(requests[0].code, SceneLeaveField);
  EXPECT_EQ(requests[1].code, SceneTown);
  // With no story flag set by the test, the name gains the letter "a" before its extension:
  // "hus00f_03_00.bmap" becomes "hus00f_03_00a.bmap".
  EXPECT_EQ(requests[1].mapName, "hus00f_03_00a.bmap");
  EXPECT_EQ(requests[1].entry, 1u);
  EXPECT_EQ(FieldStopFlag, 0);
  EXPECT_EQ(GetInterfaceManager()->fadeLevel, 0.0f);

  // Flag 41 moves the town on to a later stage. The same kind of lookup now turns
  // "twn00f_00_00.bmap" into "twn00f_00_00f.bmap".
  GetEventManager()->SetGlobalFlag(41, 1);
  requests = RunChange("DropDungeon", "twn00f_00_00.bmap:0");
  ASSERT_EQ(requests.size(), 2u);
  EXPECT_EQ(requests[1].code, SceneTownFromDungeon);
  EXPECT_EQ(requests[1].mapName, "twn00f_00_00f.bmap");
  // Every map a change names has its row; none fell back to "null.bmap".
  EXPECT_EQ(game.Log().find("Field.tbl holds neither"), std::string::npos) << game.Log();
  EXPECT_EQ(game.Close(), 0);
}

TEST(SampleScenes, ObjectScriptsDressTheirCharacterFromTheSampleFiles) {
  HeadlessGame game;
  ASSERT_TRUE(game.Start()) << game.Log();
  vornSDK::VTL::smart_ptr<vornSDK::DX8::CFrame> scene;
  {
    D3DXMATRIX identity;
    D3DXMatrixIdentity(&identity);
    scene = vornSDK::DX8::CreateFrame("Scene", identity);
  }
  const vornSDK::VTL::smart_ptr<TCharacter> figure = CreateHero(false, {0, 0, 0}, {0, 0, 1}, scene);
  // The scripts find their character through an event object, so the figure is filed under 40, the
  // number passed to the calls below.
  GetEventManager()->AddEventObject(vornSDK::VTL::smart_ptr<TEventObject>(new TEventObject(40, figure)));
  TCharacterModel& model = figure->GetModel();
  TScriptManager::GetScript("SetTob")(40, "0:cloth10.tob:cloth.ptx/cloth00");
  ASSERT_NE(model.GetPart(0), nullptr);
  // The part is named after the script and its whole argument, which shows exactly which call
  // dressed the slot. The leading 0 of the argument is the part's index.
  EXPECT_EQ(model.GetPart(0)->name, "SetTob:0:cloth10.tob:cloth.ptx/cloth00");
  ASSERT_TRUE(model.GetPart(0)->GetMeshData().animation) << "the character's own motions";
  // The argument names no animation file, so the part must carry as many motions as the main mesh.
  // SetExtensionTob below differs in naming a file of its own, "face00.ani".
  EXPECT_EQ(model.GetPart(0)->GetMeshData().animation->GetMotionCount(),
            figure->GetMainMesh()->GetMeshData().animation->GetMotionCount());
  // The leading number is the key the piece is filed under: 6 among the animated attachments here,
  // and 3 among the fixed ones for SetMesh.
  TScriptManager::GetScript("SetExtensionTob")(40, "6:face00.tob:face.ptx/face00:face00.ani");
  EXPECT_EQ(model.GetAnimatedAttachments().count(6), 1u);
  TScriptManager::GetScript("SetMesh")(40, "3:sword01.msh:wep.ptx/sword01");
  EXPECT_EQ(model.GetFixedAttachments().count(3), 1u);
  // A number naming no object does nothing.
  TScriptManager::GetScript("SetTob")(41, "0:shoes01.tob:cloth.ptx/shoes00");
  // The call for 41 named another file and texture, so an unchanged name shows that the figure
  // under 40 was not touched.
  EXPECT_EQ(model.GetPart(0)->name, "SetTob:0:cloth10.tob:cloth.ptx/cloth00");
  GetEventManager()->RemoveEventObject(40);
  EXPECT_EQ(game.Close(), 0);
}

TEST(SampleScenes, LoadChangeEntersTheSavedGameOrRaisesWhenTheLoadFails) {
  HeadlessGame::Options options;
  options.prepare = [](const std::filesystem::path& folder) {
    vorn_tools::SaveGameContents contents;
    // The save carries flag 4005 with the value 2. Reading that value back after the change shows
    // that the save's contents reached the event manager, which the scene requests alone would not
    // prove.
    contents.eventBlock = vorn_tools::EventBlock({{4005, 2}});
    const vorn_tools::Bytes file = vorn_tools::SaveFileBytes(vorn_tools::SaveGamePayload(contents));
    std::filesystem::create_directories(folder / "save");
    std::ofstream(folder / "save" / "save00.dat", std::ios::binary)
        .write(reinterpret_cast<const char*>(file.data()), static_cast<std::streamsize>(file.size()));
  };
  {
    // This game is given the prepared save and ends with its block, before the second game is
    // built. The second one gets no options and so no such save file, which makes the same script
    // call fail to load.
    HeadlessGame game(options);
    ASSERT_TRUE(game.Start()) << game.Log();
    const std::vector<SceneRequest> requests = RunChange("LoadChange", "hus00f_07_00.bmap:2");
    ASSERT_EQ(requests.size(), 2u) << game.Log();
    EXPECT_EQ(requests[0].code, SceneLeaveField);
    EXPECT_EQ(requests[1].code, SceneTown);
    EXPECT_EQ(requests[1].mapName, "hus00f_07_00.bmap");
    EXPECT_EQ(requests[1].entry, 2u);
    EXPECT_EQ(GetEventManager()->GetGlobalFlag(4005), 2) << "the save's flags";
    EXPECT_EQ(GetInterfaceManager()->fadeLevel, 0.0f) << "the fade-in ran after the load";
    EXPECT_EQ(FieldStopFlag, 0);
    EXPECT_EQ(game.Close(), 0);
  }
  HeadlessGame game;
  ASSERT_TRUE(game.Start()) << game.Log();
  try {
    RunChange("LoadChange", "hus00f_07_00.bmap:2");
    // Reached only if RunChange returns normally, so a failed load that passed silently fails the
    // test here.
    ADD_FAILURE() << "no save, no raise";
  } catch (const vornSDK::Common::CException& e) {
    EXPECT_NE(std::string(e.what()).find("Loadに失敗しました"), std::string::npos) << e.what();
  }
  EXPECT_EQ(game.Close(), 0);
}

TEST(SampleScenes, TheScreenShattersOverTheFieldLoopsScene) {
  HeadlessGame game;
  ASSERT_TRUE(game.Start()) << game.Log();
  {
    // The command counts as done at once even when it cannot capture a picture, so a script
    // waiting on it would not hang. What remains is a line in the log and no screen smash.
    TScreenSmashCommand smash;
    EXPECT_TRUE(smash.IsDone());
  }
  EXPECT_EQ(GetScreenSmash(), nullptr) << "the front loop is no field loop";
  EXPECT_NE(game.Log().find("StartFrontLoopScreenSmash: the front loop is no field loop"), std::string::npos)
      << game.Log();
  game.Step(1);
  ResetGameData();
  field_steps::WearWeaponAndRing();
  field_steps::Request(game, SceneTown, field_steps::TownMap);
  game.Step(2);
  ASSERT_NE(game.FrontLoop<TTownLoop>(), nullptr) << game.Log();
  TScreenSmashCommand smash;
  EXPECT_TRUE(smash.IsDone());
  EXPECT_NE(GetScreenSmash(), nullptr) << "the town's picture captured, waiting for a dungeon loop";
  // Dropping the town's picture matters for the next part: a screen smash found in the dungeon can
  // then only come from the command run there.
  ReleaseScreenSmash();

  field_steps::Request(game, SceneDungeon, field_steps::DungeonMap);
  game.Step(2);
  ASSERT_NE(game.FrontLoop<TBattleLoop>(), nullptr) << game.Log();
  TScreenSmashCommand fight;
  EXPECT_TRUE(fight.IsDone());
  ASSERT_NE(GetScreenSmash(), nullptr) << "the dungeon's picture captured";
  // In the town the picture was captured but had to wait. In the dungeon it is attached to the
  // scene straight away.
  EXPECT_TRUE(GetScreenSmash()->IsAttached()) << "over the running dungeon loop's scene";
  EXPECT_EQ(game.Close(), 0);
}

TEST(SampleScenes, TheExtraDungeonRunsOnTheSampleMapsAndItems) {
  HeadlessGame game;
  ASSERT_TRUE(game.Start()) << game.Log();
  TItemManager& items = *GetItemManager();
  THeroStatus& hero = *GetStatusManager()->GetHeroStatus();
  // Each item is created, put in the bag and then equipped under its own kind, so both are worn
  // before the extra dungeon is entered.
  for (const uint32_t id : {3200u, 4103u}) {
    const auto worn = items.CreateItem(id);
    items.PutInBag(worn);
    items.SetEquipped(worn->kind, 0, worn);
  }
  std::vector<SceneRequest> requests = RunChange("ExtraDungeon", "");
  ASSERT_EQ(requests.size(), 2u);
  EXPECT_EQ(requests[1].code, SceneTown);
  EXPECT_EQ(requests[1].mapName, "dun05_ext00.bmap");
  EXPECT_TRUE(hero.IsExtraClass());

  // A plain item of the outside (the starting bag holds none) may not come along.
  const auto herb = items.CreateItem(1001);
  items.PutInBag(herb);
  // With item 1001 in the bag the script asks for no scene at all, not even for leaving the field.
  // The item is deleted next so that the second try can go through.
  EXPECT_TRUE(RunChange("ExtraBarnOut", "").empty());
  items.DeleteItem(herb);
  const auto ex = items.CreateItem(5);
  // Asking for item 5 yields item 105. The later check that it is gone therefore goes by the
  // serial of the item handed out, not by the id asked for.
  EXPECT_EQ(ex->itemId, 105u) << "the sample's twin of item 5";
  items.PutInBag(ex);
  requests = RunChange("ExtraBarnOut", "");
  ASSERT_EQ(requests.size(), 2u);
  EXPECT_EQ(requests[1].code, SceneDungeon);
  // The exact map is left open: any name starting with "dun05_" passes except "dun05_49_00.bmap".
  // The floor, however, must be 1.
  EXPECT_EQ(requests[1].mapName.substr(0, 6), "dun05_");
  EXPECT_NE(requests[1].mapName, "dun05_49_00.bmap");
  EXPECT_EQ(*GetFieldManager()->GetFloor(), 1u);

  requests = RunChange("ExtraDropDungeon", "");
  ASSERT_EQ(requests.size(), 2u);
  EXPECT_EQ(requests[1].code, SceneTownFromDungeon);
  EXPECT_EQ(requests[1].mapName, "hus00f_09_00.bmap");
  // Dropping out undoes the entry: the extra class set by ExtraDungeon is off again, and the item
  // made inside is no longer known to the item manager.
  EXPECT_FALSE(hero.IsExtraClass());
  EXPECT_FALSE(items.GetItem(ex->serial)) << "the Ex item stays behind";
  EXPECT_EQ(FieldStopFlag, 0);
  EXPECT_EQ(GetInterfaceManager()->fadeLevel, 0.0f);
  EXPECT_EQ(game.Log().find("Field.tbl holds neither"), std::string::npos) << game.Log();
  EXPECT_EQ(game.Close(), 0);
}

}  // namespace
