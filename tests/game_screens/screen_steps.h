// Shared steps of the screen tests: the sprites a frame drew by texture, the
// road from the start to the title's menu, and save files put in place.
#pragma once

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "Screen/TTitleLoop.h"
#include "formats/save_file_writer.h"
#include "support/game/headless_game.h"

namespace screen_steps {

inline const vorn_test::SpriteDraw* FindSprite(const vorn_test::HeadlessGame& game, const std::string& texture) {
  const auto& sprites = game.Sprites();
  const auto found = std::find_if(sprites.begin(), sprites.end(),
                                  [&](const vorn_test::SpriteDraw& s) { return s.texture == texture; });
  return found == sprites.end() ? nullptr : &*found;
}

inline std::vector<vorn_test::SpriteDraw> SpritesOf(const vorn_test::HeadlessGame& game, const std::string& texture) {
  std::vector<vorn_test::SpriteDraw> found;
  for (const auto& s : game.Sprites())
    if (s.texture == texture) found.push_back(s);
  return found;
}

inline void WriteFile(const std::filesystem::path& file, const vorn_tools::Bytes& bytes) {
  std::filesystem::create_directories(file.parent_path());
  std::ofstream(file, std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// The logo's 200 frames and the update that builds the title.
inline TTitleLoop* PastTheLogo(vorn_test::HeadlessGame& game) {
  game.Step(201);
  return game.FrontLoop<TTitleLoop>();
}

// From the start to the title's menu: the prologue skipped by the menu
// button, its 60 fading frames, the menu's 120 frames of fade-in.
inline TTitleLoop* AtTheMenu(vorn_test::HeadlessGame& game) {
  TTitleLoop* title = PastTheLogo(game);
  if (title == nullptr) return nullptr;
  game.ScriptButtons({0x40});
  game.Step(61 + 120);
  return title->GetState() == &TTitleLoop::UpdateMenu ? title : nullptr;
}

}  // namespace screen_steps
