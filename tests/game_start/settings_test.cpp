// The game's keys of setting.ini as the start reads them, the game font, the
// input device and the start values.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "Global/GameState.h"
#include "Global/Settings.h"
#include "Global/SharedServices.h"
#include "AppFrame/vornGameLoop.h"
#include "Input/TButtonTracker.h"
#include "StartupSettings.h"
#include "support/game/headless_game.h"

namespace {

using vorn_test::HeadlessGame;

// A minimal game whose setting.ini holds `current` in its CurrentSetting
// section and `more` after it.
HeadlessGame::Options WithSettings(const std::string& current, const std::string& more = "") {
  HeadlessGame::Options options;
  // The strings are captured by value because the hook outlives this call. Since `current` is
  // written before the next section header, its keys belong to CurrentSetting. Keys in `more` need
  // a header of their own, and each line passed in must bring its own line end.
  options.prepare = [current, more](const std::filesystem::path& folder) {
    std::ofstream(folder / "setting.ini", std::ios::binary)
        << "[CurrentSetting]\r\nScreenWidth=640\r\nScreenHeight=480\r\nBitDepth=32\r\nWindowed=1\r\n"
        << current << "[DepthStencilFormat]\r\nFormat00=D3DFMT_D16\r\n" << more;
  };
  return options;
}

TEST(StartupSettings, RealShadowIsTrueForTheTrueWordsOnly) {
  struct Case {
    const char* line;
    uint8_t expected;
  };
  // The last two cases differ in kind, an empty value and a key that is not there at all, but both
  // must give 0.
  const Case cases[] = {{"RealShadow=ON", 1}, {"RealShadow=1", 1},    {"RealShadow=Enable", 1},
                        {"RealShadow=yes", 1}, {"RealShadow=0", 0},   {"RealShadow=off", 0},
                        {"RealShadow=", 0},    {"SomethingElse=1", 0}};
  for (const Case& c : cases) {
    // The settings are read at the start, so every case needs a game of its own. It is gone at the
    // end of the pass, before the next one is made.
    HeadlessGame game(WithSettings("", std::string("[GameSetting]\r\n") + c.line + "\r\n"));
    ASSERT_TRUE(game.Start()) << c.line;
    EXPECT_EQ(RealShadow, c.expected) << c.line;
  }
}

TEST(StartupSettings, NumbersAreDecimalOrHexadecimalUpTo65535) {
  struct Case {
    const char* value;
    uint16_t expected;
  };
  // A number that is too large gives 0. It is neither held at 65535 nor wrapped, which would turn
  // 70000 into 4464.
  const Case cases[] = {{"0x64", 100}, {"70", 70}, {"70000", 0}, {"loud", 0}, {"65535", 65535}, {"", 0}};
  for (const Case& c : cases) {
    const std::string v = c.value;
    // One value goes to all four keys, so a single start checks that they are read by the same
    // rule.
    HeadlessGame game(WithSettings("BgmVolume=" + v + "\r\nSeVolume=" + v + "\r\nVoiceVolume=" + v + "\r\nView=" +
                                   v + "\r\n"));
    ASSERT_TRUE(game.Start()) << v;
    EXPECT_EQ(BgmVolume, c.expected) << v;
    EXPECT_EQ(SeVolume, c.expected) << v;
    EXPECT_EQ(VoiceVolume, c.expected) << v;
    EXPECT_EQ(View, c.expected) << v;
  }
  // No volume keys: the game starts silent.
  HeadlessGame silent(WithSettings(""));
  ASSERT_TRUE(silent.Start());
  EXPECT_EQ(BgmVolume, 0);
  EXPECT_EQ(SeVolume, 0);
}

TEST(StartupSettings, VolumesAboveFullAreFullForTheSoundLayer) {
  EXPECT_EQ(VolumeToAttenuation(0), -10000);
  // Below full volume the result is (volume - 100) * 100, so 37 gives -63 * 100 = -6300. From 100
  // upwards it stays at 0, which is why the large values the settings let through do no harm here.
  EXPECT_EQ(VolumeToAttenuation(37), -6300);
  EXPECT_EQ(VolumeToAttenuation(100), 0);
  EXPECT_EQ(VolumeToAttenuation(101), 0);
  EXPECT_EQ(VolumeToAttenuation(65535), 0);
}

TEST(StartupSettings, TheFontFaceComesFromTheFileOrIsTheDefault) {
  {
    // The inner block ends this game before the next one is made with another font.
    HeadlessGame game(WithSettings(""));
    ASSERT_TRUE(game.Start());
    ASSERT_TRUE(GameFont);
    EXPECT_EQ(std::string(GameFont->GetDescription().lfFaceName), DefaultFontFace);
    EXPECT_EQ(GameFont->GetDescription().lfWidth, 6);
    EXPECT_EQ(GameFont->GetDescription().lfHeight, 12);
    EXPECT_NE(GameFontId, 0u);
  }
  HeadlessGame game(WithSettings("Font=No Such Face\r\n"));
  ASSERT_TRUE(game.Start());
  EXPECT_EQ(std::string(GameFont->GetDescription().lfFaceName), "No Such Face") << "taken unchanged";
}

TEST(StartupSettings, StartValuesAndTheInputDevice) {
  // An input.ini without assignments: the device takes the defaults.
  HeadlessGame::Options options = WithSettings("");
  // The first hook is copied before it is replaced, so the new one can write setting.ini through
  // it and then add input.ini.
  const auto writeSettings = options.prepare;
  options.prepare = [writeSettings](const std::filesystem::path& folder) {
    writeSettings(folder);
    std::ofstream(folder / "input.ini", std::ios::binary) << "[DeviceType]\r\nType=Single\r\nDeviceID=Keyboard\r\n";
  };
  HeadlessGame game(options);
  ASSERT_TRUE(game.Start());
  EXPECT_EQ(HelpFlag, 1);
  EXPECT_EQ(FieldControlFlag, 1);
  EXPECT_EQ(MapAllowedFlag, 1);
  EXPECT_EQ(GameOverFlag, 0);
  EXPECT_EQ(MoveUnit, 0.007f);
  EXPECT_EQ(FallAcceleration, 0.0002f);
  EXPECT_EQ(MotionFrameMargin, 10);
  // No frame has been stepped yet, so the clock still shows the time at which the settings were
  // loaded.
  EXPECT_EQ(PlayTimeStart, game.Clock()) << "the play clock starts at the settings load";
  ASSERT_TRUE(SharedInput);
  EXPECT_EQ(SharedInput->GetHistoryLength(), 10u);
  EXPECT_EQ(SharedButtonTracker->input, SharedInput.get());
  // The default keys: the arrows, then Z X C V B A S Q W E R T.
  const int keys[16] = {0x26, 0x28, 0x25, 0x27, 0x5A, 0x58, 0x43, 0x56, 0x42, 0x41, 0x53, 0x51, 0x57, 0x45, 0x52, 0x54};
  // The index is the button number, so the order of the table matters as much as its content: up,
  // down, left and right come first.
  for (int i = 0; i < 16; ++i) EXPECT_EQ(SharedInput->GetKeyBinding(i).parameter, keys[i]) << i;
  // The fixture plays the pad through them, for a loop that reads it.
  struct InputLoop : vornSDK::AppFrame::CGameLoop {
    InputLoop() : CGameLoop(40, true) {
      SetUpdater(vornSDK::VTL::make_member_result_callback(this, &InputLoop::Update));
    }
    // The input is read before the tracker, which works from that same input object. The other way
    // round the tracker would be a frame behind.
    uint32_t Update() {
      SharedInput->Update();
      SharedButtonTracker->Update();
      words.push_back(SharedInput->GetButtons());
      return vornSDK::AppFrame::FrameEndPass;
    }
    std::vector<uint32_t> words;
  };
  // The raw pointer is kept to read the words afterwards. The loop is still on the stack at that
  // point, and the test does not delete it.
  auto* loop = new InputLoop;
  game.LoopStack().PushLoop(vornSDK::AppFrame::LoopPointer(loop));
  game.ScriptButtons({0x10, 0x11, 0, 0x8000});
  // Five frames for four scripted words: the fifth frame shows that the buttons read 0 once the
  // script has run out.
  game.Step(5);
  EXPECT_EQ(loop->words, (std::vector<uint32_t>{0x10, 0x11, 0, 0x8000, 0}));
  EXPECT_EQ(SharedButtonTracker->frame, 5u);
}

}  // namespace
