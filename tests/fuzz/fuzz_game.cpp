#include "fuzz_game.h"

#include <gtest/gtest.h>

#include <platform/message_box.h>

#include <cstdio>
#include <cstdlib>
#include <memory>

#include "Common/vornByteBuffer.h"
#include "Global/SaveFileIo.h"
#include "ManagerRelease.h"
#include "fuzz_support.h"
#include "support/game/headless_game.h"

namespace vorn_fuzz {

namespace {

TEST(FuzzGame, SetsUpTheTestEnvironment) {}

// Millions of damaged inputs show millions of boxes: none is kept.
class SilentBoxes : public platform::MessageBoxBackend {
 public:
  int Show(HWND, const char*, const char*, UINT style) override { return platform::DefaultMessageBoxAnswer(style); }
};

vorn_test::HeadlessGame& Game() {
  // Never closed (a close runs frames, after the exit has ended the
  // threads' own objects): the exit releases the game's managers first, as
  // the game's shut-down does, before the exit-time destructors of what
  // they hold.
  static vorn_test::HeadlessGame* game = [] {
    // The fixture's log folder comes from its GoogleTest environment, which
    // only a run of some test sets up: a run of the empty test below.
    GTEST_FLAG_SET(filter, "FuzzGame.SetsUpTheTestEnvironment");
    GTEST_FLAG_SET(brief, true);
    int argc = 1;
    char name[] = "fuzz";
    char* argv[] = {name, nullptr};
    ::testing::InitGoogleTest(&argc, argv);
    if (RUN_ALL_TESTS() != 0) __builtin_trap();
    auto* started = new vorn_test::HeadlessGame;
    if (!started->Start()) {
      std::fprintf(stderr, "the sample game does not start:\n%s\n", started->Log().c_str());
      __builtin_trap();
    }
    platform::SetMessageBoxBackend(std::make_shared<SilentBoxes>());
    std::atexit([] {
      ReleaseGameManagers();
      ReleaseProcessGameState();
    });
    Scratch();  // silences the log
    return started;
  }();
  return *game;
}

}  // namespace

const std::filesystem::path& StartedGameFolder() { return Game().GameFolder(); }

bool WriteSaveContents(const std::filesystem::path& file, const uint8_t* data, size_t size) {
  vornSDK::Common::ByteBuffer bytes;
  std::string fault;
  if (!EncodeSavePayload(data, static_cast<uint32_t>(size), bytes, fault)) return false;
  std::filesystem::create_directories(file.parent_path());
  FILE* out = std::fopen(file.c_str(), "wb");
  if (out == nullptr) __builtin_trap();
  std::fwrite(bytes.get(), 1, vornSDK::Common::ByteCount(bytes), out);
  std::fclose(out);
  return true;
}

}  // namespace vorn_fuzz
