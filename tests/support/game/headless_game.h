// The headless game fixture: the real road of tk00's application object,
// frame by frame, without a display. A test starts the game in a temporary
// copy of the sample game (built by the sample_game target), steps frames, plays
// the pad, and reads the loop stack, the game's globals, what each frame drew
// in 2D and the log.
//
//   vorn_test::HeadlessGame game;             // copies the sample game
//   ASSERT_TRUE(game.Start());                 // entry road up to the first frame
//   game.Step(30);                             // 30 frames, 25 ms of clock each
//   game.HoldButtons(0x10);                    // confirm held from the next frame
//   game.Step();
//   EXPECT_NE(game.FrontLoop<TLogoLoop>(), nullptr);
//   EXPECT_EQ(game.Sprites().size(), 1u);      // what the last drawn frame queued
//   EXPECT_NE(game.Log().find("..."), std::string::npos);
//   EXPECT_EQ(game.Close(), 0);                // the close button; the exit code
//
// What stands in for the machine:
// - the window layer is the headless backend (chosen before the first window);
// - Direct3D is the recording device (calls and draws kept, nothing drawn);
// - sound is SDL's dummy driver;
// - message boxes are scripted: answers can be queued, every box is kept;
// - the frame clock is manual: it moves only by the frame pacing's sleep, so
//   every frame of a 40-frames-a-second loop is exactly 25 ms, and the game
//   seeds its random generator from the clock's start, so every game draws the
//   same sequence whatever an earlier game drew; nothing depends on the wall
//   clock;
// - the pad is played through the keys of the input device's assignments (bit
//   i of a button word is assignment i), set before each frame;
// - the program folder (GetModuleDirectory) and the current directory are the
//   game folder for the game's life; the log stays the test executable's.
// One game at a time per process; each Start begins from the process start
// values (managers, shared services and game-state values are released when
// the fixture ends). Nothing is shared with other processes.
//
// Link the target vorn_game_fixture (it brings support/log_in_temp_dir.cpp;
// do not list that file in the test's own sources).
#pragma once

#include <windows.h>
#include <d3d8.h>

#include <array>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <platform/message_box.h>

#include "AppFrame/vornGameLoopStack.h"
#include "support/golden_picture.h"
#include "support/temp_dir.h"

class TMainClass;

namespace vorn_test {

// One sprite as the frame's FlushSprites drew it. The rectangle is in
// back-buffer pixels, which with the game's 640 x 480 back buffer are the
// virtual screen's.
struct SpriteDraw {
  std::string texture;  // "pack.ptx/entry", or the glyph cache's texture for text
  float x = 0, y = 0, width = 0, height = 0;
  float u0 = 0, v0 = 0, u1 = 0, v1 = 0;  // texture coordinates of the top left and bottom right
  uint32_t color = 0;                    // the top-left corner's diffuse colour (ARGB)
  uint8_t alpha = 0;                     // its alpha byte
  uint32_t mode = 0;                     // the sprite's blend preset
  int32_t batchKey = 0;
  // All four corners (top left, top right, bottom left, bottom right), in
  // back-buffer pixels with their texture coordinates: a turned sprite's
  // rectangle above is only its first and last corner.
  struct Corner {
    float x = 0, y = 0, u = 0, v = 0;
  };
  std::array<Corner, 4> corners{};
};

// One text sprite as a frame drew it (its glyphs are among the sprites too).
struct TextDraw {
  std::string text;  // Shift_JIS, as the game holds it
  int32_t x = 0, y = 0;
  uint8_t alpha = 0;
};

class HeadlessGame {
 public:
  struct Options {
    // Run on the game folder (the copy's "main" folder) before the start, to
    // add, change or remove files.
    std::function<void(const std::filesystem::path& gameFolder)> prepare;
  };

  HeadlessGame();
  explicit HeadlessGame(Options options);
  // Ends a running game through its close button (or by destroying its
  // window when that does not end it) and puts the process back as it was.
  ~HeadlessGame();
  HeadlessGame(const HeadlessGame&) = delete;
  HeadlessGame& operator=(const HeadlessGame&) = delete;

  // The entry's road: the application object is built and its run begun (the
  // configuration check, the window, the four start steps with Initialize).
  // True when the pump is to run; false when the start was declined or
  // failed (ExitCode, the boxes and the log tell why).
  bool Start();

  // Runs up to `frames` frames and answers how many ran: for each, the
  // waiting messages are handled, then one idle turn runs one pass of the
  // loop stack. Fewer run when the game ends or its window is inactive.
  int Step(int frames = 1);
  // The button word held from the next frame on (0 releases everything).
  void HoldButtons(uint32_t word);
  // One button word per frame for the next frames; then nothing is held.
  // Each frame sets the keys of all sixteen buttons, so a key that is also a
  // button's is not to be pressed with PressKey meanwhile.
  void ScriptButtons(std::vector<uint32_t> words);
  // Keyboard keys per frame for the next frames, beside the button words:
  // in each frame the keys of its list are down and every other key that
  // any list names is up; after the last frame those keys are let go. The
  // keys are not to be buttons' keys.
  void ScriptKeys(std::vector<std::vector<int>> frames);
  // A key pressed or released in the game window: its state changes and the
  // key message is posted (Escape reaches the application object this way).
  void PressKey(int virtualKey);
  void ReleaseKey(int virtualKey);
  // The window's close button, then frames until the pump ends (at most
  // `maxTurns` pump turns); answers the exit code.
  int Close(int maxTurns = 1000);

  bool IsRunning() const { return running; }
  // Run's result once the game has ended.
  int ExitCode() const { return exitCode; }
  TMainClass& Game() const { return *game; }
  HWND Window() const;
  vornSDK::AppFrame::CGameLoopStack& LoopStack() const;
  // The front loop when it is of type Loop, else null.
  template <class Loop>
  Loop* FrontLoop() const {
    auto& stack = LoopStack();
    return stack.IsEmpty() ? nullptr : dynamic_cast<Loop*>(stack.Front().get());
  }

  // The sprites and texts of the last frame that flushed its sprites (a frame
  // whose drawing was skipped leaves them as they were).
  const std::vector<SpriteDraw>& Sprites() const { return lastSprites; }
  const std::vector<TextDraw>& Texts() const { return lastTexts; }
  // The device of every game of the process is the recording device, unless
  // the test program asks for OpenGL (offscreen) before its first game: the
  // picture tests do. Asked for after a game on the recording device, it
  // throws std::logic_error.
  static void UseGlDevice();
  // What the last frame left in the back buffer, row by row, top first (the
  // OpenGL device draws it; the recording device only clears it to the
  // clear colour).
  std::vector<D3DCOLOR> ReadBackBuffer(UINT* width, UINT* height) const;
  // The same as a picture, to compare or keep.
  Picture ReadBackPicture() const;

  // The log written since this fixture was made (code page 932).
  std::string Log() const;
  // Every message box shown since the fixture was made; answers can be queued.
  platform::ScriptedMessageBoxBackend& Boxes() const { return *boxes; }

  const std::filesystem::path& GameFolder() const { return gameFolder; }
  // Milliseconds of the manual clock, and frames run since the start.
  DWORD Clock() const;
  uint64_t Frames() const { return frames; }

  class Recorder;
  class ManualClock;

 private:
  void PrepareProcess();
  void ApplyButtons(uint32_t word);
  void ApplyScriptedKeys();
  bool RunOneFrame();

  Options options;
  TempDir temp;
  std::filesystem::path gameFolder;
  std::unique_ptr<ManualClock> clock;
  std::unique_ptr<Recorder> recorder;
  std::shared_ptr<platform::ScriptedMessageBoxBackend> boxes;
  std::shared_ptr<platform::MessageBoxBackend> previousBoxes;
  std::unique_ptr<TMainClass> game;
  std::string previousDirectory;
  size_t logStart = 0;
  bool running = false;
  bool ended = false;
  int exitCode = 0;
  uint64_t frames = 0;
  uint32_t heldWord = 0;
  std::deque<uint32_t> scriptedWords;
  std::deque<std::vector<int>> scriptedKeys;
  std::vector<int> scriptedKeyNames;
  std::vector<SpriteDraw> lastSprites;
  std::vector<TextDraw> lastTexts;
};

// Rewrites an archive of the game with its entries and the given ones (an
// entry of the same name is replaced); a missing archive is made.
void AddToArchive(const std::filesystem::path& archive,
                  const std::vector<std::pair<std::string, std::string>>& entries);
// Rewrites an archive of the game without the named entries.
void RemoveFromArchive(const std::filesystem::path& archive, const std::vector<std::string>& names);

}  // namespace vorn_test
