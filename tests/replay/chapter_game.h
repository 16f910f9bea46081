// The chapter's game folder as the sample game installs it: beside this
// chapter's program the other chapter's program and its save, which every
// load of the road carries over (the fixture's copy starts with an empty
// save folder).
#pragma once

#include <filesystem>

#include "sample_world/sample_game_writer.h"
#include "support/game/headless_game.h"

inline vorn_test::HeadlessGame::Options ChapterGameOptions() {
  return {[](const std::filesystem::path& folder) {
    const std::filesystem::path saves = std::filesystem::path(VORN_SAMPLE_GAME_DIR) / "main" / "save";
    std::filesystem::create_directories(folder / "save");
    std::filesystem::copy_file(vorn_tools::SampleSaveCopy(saves / "save01.dat"), folder / "save" / "save01.dat");
  }};
}
