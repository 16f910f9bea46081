// The event core in tk00 on the sample game: the start registers every event
// name, the pause menu runs through the manager as the loops drive it, and
// the message window is built from the sample's textures and sounds.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "Event/TEventManager.h"
#include "Event/TMessageCommand.h"
#include "Event/TMessageWindow.h"
#include "Event/TMessageWindowCommands.h"
#include "Event/TScriptManager.h"
#include "GameData/SaveFile.h"
#include "Global/GameState.h"
#include "Global/SharedServices.h"
#include "Interface/TInterfaceManager.h"
#include "Screen/TEnemyBookLoop.h"
#include "formats/event_block_writer.h"
#include "formats/save_file_writer.h"
#include "support/game/headless_game.h"

namespace {

using vorn_test::HeadlessGame;

TEST(SampleEvents, TheStartRegistersTheNamesAndTheWindowUsesTheSampleData) {
  HeadlessGame game;
  ASSERT_TRUE(game.Start()) << game.Log();
  EXPECT_EQ(TScriptManager::GetScriptCount(), 137u);

  // What the menu button and F2 start in a field: the pause menu in the main
  // queue, closed by cancel pressed every other frame, driven as the field
  // loops drive the manager; the ordinary form darkens the screen around it.
  TEventManager& events = *GetEventManager();
  for (int i = 0; i < 2; ++i) {
    FieldStopFlag = 1;
    events.StartEvent("PauseMenu", i == 0 ? "" : "Skip");
    EXPECT_TRUE(events.IsBusy());
    for (int frame = 0; frame < 200 && events.IsBusy(); ++frame) {
      SharedInput->buttonHistory[0] = frame % 2 == 0 ? 0 : 0x20;
      if (FieldStopFlag != 0) {
        events.RunQueues();
      } else {
        events.Update();
      }
    }
    SharedInput->buttonHistory[0] = 0;
    EXPECT_FALSE(events.IsBusy());
    EXPECT_EQ(FieldStopFlag, 0);
    EXPECT_EQ(GetInterfaceManager()->fadeLevel, 0.0f);
  }
  TMessageWindow& window = *GetMessageWindow();
  EXPECT_EQ(window.windowFrame.texture.GetWidth(), 480u);
  EXPECT_EQ(window.namePlate.texture.GetHeight(), 64u);
  EXPECT_EQ(window.pageMark.texture.GetWidth(), 64u) << "two marks side by side";
  window.AddCommand(vornSDK::VTL::smart_ptr<TEventCommand>(new TMessageWindowFadeCommand(0, 1)));
  window.AddCommand(vornSDK::VTL::smart_ptr<TEventCommand>(new TMessageCommand("ようこそ", 1)));
  for (int frame = 0; frame < 20; ++frame) window.RunCommands();
  EXPECT_EQ(window.windowOpacity, 1.0f);
  EXPECT_EQ(window.lines[0], "ようこそ");
  EXPECT_EQ(game.Close(), 0);
}

TEST(SampleEvents, TheMonsterBookScriptPutsTheBookInFrontOfTheRunningLoopInTheDark) {
  HeadlessGame game;
  ASSERT_TRUE(game.Start()) << game.Log();
  game.Step();
  TEventManager& events = *GetEventManager();
  events.StartEvent("EnemyBook", "");
  for (int frame = 0; frame < 100 && game.FrontLoop<TEnemyBookLoop>() == nullptr; ++frame) events.Update();
  ASSERT_NE(game.FrontLoop<TEnemyBookLoop>(), nullptr) << game.Log();
  EXPECT_EQ(GetInterfaceManager()->fadeLevel, 1.0f) << "the screen is dark behind the book";
  EXPECT_TRUE(events.IsBusy()) << "what follows waits for the field to run again";
  // The book closes (the book's own suite plays it through over the town).
  game.LoopStack().PopLoop(1);
  EXPECT_EQ(game.FrontLoop<TEnemyBookLoop>(), nullptr);
  for (int frame = 0; frame < 100 && events.IsBusy(); ++frame) events.Update();
  EXPECT_FALSE(events.IsBusy());
  EXPECT_EQ(GetInterfaceManager()->fadeLevel, 0.0f);
  EXPECT_EQ(GetInterfaceManager()->statusPanel.y, 0.0f);
  EXPECT_EQ(game.Close(), 0);
}

TEST(SampleEvents, ALoadTakesTheGlobalFlagsOfTheSavesEventBlock) {
  HeadlessGame::Options options;
  options.prepare = [](const std::filesystem::path& folder) {
    vorn_tools::SaveGameContents contents;
    contents.eventBlock = vorn_tools::EventBlock({{3, 1}, {4005, 2}, {12000, 7}});
    const vorn_tools::Bytes file = vorn_tools::SaveFileBytes(vorn_tools::SaveGamePayload(contents));
    std::filesystem::create_directories(folder / "save");
    std::ofstream(folder / "save" / "save00.dat", std::ios::binary)
        .write(reinterpret_cast<const char*>(file.data()), static_cast<std::streamsize>(file.size()));
  };
  HeadlessGame game(options);
  ASSERT_TRUE(game.Start()) << game.Log();
  GetEventManager()->SetLocalFlag(1, 1);
  ASSERT_TRUE(LoadGame()) << game.Log();
  EXPECT_EQ(GetEventManager()->GetGlobalFlag(3), 1);
  EXPECT_EQ(GetEventManager()->GetGlobalFlag(4005), 2);
  EXPECT_TRUE(GetEventManager()->GetLocalFlags().empty());
  EXPECT_EQ(game.Close(), 0);
}

}  // namespace
