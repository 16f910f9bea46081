/*
 * Runs the game's main object on a temporary copy of the sample game, one frame at a time, under a
 * headless window backend. The constructor settles the process-wide backends and copies the files;
 * Start then installs the clock and the draw recorder and begins the run. Step feeds scripted
 * buttons and keys and pumps messages until the game idles, after which the frame's sprites and
 * texts are kept. Much of this state belongs to the process, so the destructor undoes the per-game
 * part in a set order, while the device choice stays for later games.
 */
#include "support/game/headless_game.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <platform/codepage.h>
#include <platform/d3d8_testing.h>
#include <platform/dsound_testing.h>
#include <platform/paths.h>
#include <platform/user_testing.h>

#include <algorithm>
#include <map>
#include <stdexcept>

#include "AppFrame/vornTickTimer.h"
#include "Global/SharedServices.h"
#include "ManagerRelease.h"
#include "TMainClass.h"
#include "Window/vornWndBase.h"
#include "dx/dx8_3d/vornSprite8.h"
#include "dx/dx8_3d/vornText8.h"
#include "dx/dx8_3d/vornTextureDevice.h"
#include "Utility/vornCRFileSystem.h"
#include "formats/crfs_writer.h"
#include "support/log_in_temp_dir.h"

using vornSDK::AppFrame::CInput;
using vornSDK::DX8::CSprite;
using vornSDK::DX8::CText8;
using vornSDK::Window::CWndBase;

namespace vorn_test {

// Frame pacing sleeps move it; nothing else does.
class HeadlessGame::ManualClock : public vornSDK::AppFrame::IClockSource {
 public:
  // SetClockSource returns the source it replaces, which the destructor puts back, so clocks must
  // be destroyed in the reverse order of their making.
  ManualClock() : previous(vornSDK::AppFrame::SetClockSource(this)) {}
  ~ManualClock() override { vornSDK::AppFrame::SetClockSource(previous); }
  DWORD Now() override { return now; }
  // Returns at once with the time moved on: a sleep of 16 takes now from 1000000 to 1000016.
  // Timing in a test therefore does not depend on the speed of the machine.
  void Sleep(DWORD milliseconds) override { now += milliseconds; }
  DWORD now = 1000000;

 private:
  IClockSource* previous;
};

// Keeps what the frames drew in 2D.
class HeadlessGame::Recorder : public vornSDK::DX8::ISpriteFlushObserver {
 public:
  Recorder() { vornSDK::DX8::SetSpriteFlushObserver(this); }
  // The observer is cleared and not restored to an earlier one, so only one recorder can be in use
  // at a time.
  ~Recorder() override { vornSDK::DX8::SetSpriteFlushObserver(nullptr); }

  void OnSpriteFlushed(const CSprite& sprite) override {
    SpriteDraw draw;
    draw.texture = sprite.texture.GetName();
    const auto& topLeft = sprite.corners[vornSDK::DX8::SpriteTopLeft];
    const auto& bottomRight = sprite.corners[vornSDK::DX8::SpriteBottomRight];
    // Corner positions are held half a pixel less than the pixel they name, so a stored 9.5 is
    // reported as 10. Width and height are differences and need no correction.
    draw.x = topLeft.x + 0.5f;
    draw.y = topLeft.y + 0.5f;
    draw.width = bottomRight.x - topLeft.x;
    draw.height = bottomRight.y - topLeft.y;
    draw.u0 = topLeft.u;
    draw.v0 = topLeft.v;
    draw.u1 = bottomRight.u;
    draw.v1 = bottomRight.v;
    draw.color = topLeft.diffuse;
    // The top byte of the ARGB colour; 0x80FFFFFF gives 0x80. Only the top left corner is looked
    // at, for the colour as well.
    draw.alpha = static_cast<uint8_t>(topLeft.diffuse >> 24);
    draw.mode = sprite.modeValue;
    draw.batchKey = sprite.batchKey;
    // The rectangle above is taken from two corners and describes only an upright sprite; the full
    // set of corners also covers turned or skewed ones.
    for (size_t i = 0; i < draw.corners.size(); ++i) {
      const auto& corner = sprite.corners[i];
      draw.corners[i] = {corner.x + 0.5f, corner.y + 0.5f, corner.u, corner.v};
    }
    sprites.push_back(draw);
  }
  void OnTextDrawn(const CText8& text, int32_t x, int32_t y) override {
    texts.push_back({text.GetText(), x, y, static_cast<uint8_t>(text.corners[0].diffuse >> 24)});
  }
  // RunOneFrame uses this to tell a frame that drew from one that did not.
  void OnFlushEnd() override { flushed = true; }

  std::vector<SpriteDraw> sprites;
  std::vector<TextDraw> texts;
  bool flushed = false;
};

namespace {

void WriteText(const std::filesystem::path& file, const std::string& text) {
  std::filesystem::create_directories(file.parent_path());
  // Binary mode, since WriteArchive sends archive images through here too and their bytes must not
  // be translated.
  FILE* out = fopen(file.c_str(), "wb");
  if (out == nullptr) throw std::runtime_error("cannot write " + file.string());
  fwrite(text.data(), 1, text.size(), out);
  fclose(out);
}

}  // namespace

namespace {

// Every entry of an archive by its file name; none when it does not exist.
std::map<std::string, vorn_tools::Bytes> ReadArchive(const std::filesystem::path& archive) {
  std::map<std::string, vorn_tools::Bytes> files;
  // A missing archive counts as an empty one, which lets AddToArchive create it.
  if (!std::filesystem::exists(archive)) return files;
  vornSDK::Utility::CRFileSystem reader;
  if (!reader.Open(platform::WindowsPath(archive.string()))) throw std::runtime_error("not an archive: " + archive.string());
  // The index is grouped by extension, with the names stored without it, so the two are joined
  // again to get the file name.
  for (const auto& [extension, group] : reader.GetIndex()) {
    for (const auto& [name, entry] : group) {
      const std::string file = name + extension;
      auto stream = reader.OpenFile(file);
      vorn_tools::Bytes bytes(stream->GetSize());
      stream->Read(bytes.data(), static_cast<uint32_t>(bytes.size()));
      files[file] = bytes;
    }
  }
  return files;
}

// Rebuilds the archive as a whole and overwrites the old one. The entries go in by name order,
// since the map is sorted, and are stored in one form whatever form they had before.
void WriteArchive(const std::filesystem::path& archive, const std::map<std::string, vorn_tools::Bytes>& files) {
  vorn_tools::CrfsWriter writer;
  for (const auto& [name, bytes] : files) writer.AddFile(name, bytes, vorn_tools::kCrfsStored);
  const vorn_tools::Bytes image = writer.Build();
  WriteText(archive, std::string(image.begin(), image.end()));
}

}  // namespace

void AddToArchive(const std::filesystem::path& archive,
                  const std::vector<std::pair<std::string, std::string>>& entries) {
  std::map<std::string, vorn_tools::Bytes> files = ReadArchive(archive);
  // An entry of the same name is replaced; the others are carried over with their contents
  // unchanged.
  for (const auto& [name, text] : entries) files[name] = vorn_tools::ToBytes(text);
  WriteArchive(archive, files);
}

void RemoveFromArchive(const std::filesystem::path& archive, const std::vector<std::string>& names) {
  std::map<std::string, vorn_tools::Bytes> files = ReadArchive(archive);
  // A name that is not in the archive is passed over without an error.
  for (const std::string& name : names) files.erase(name);
  WriteArchive(archive, files);
}

HeadlessGame::HeadlessGame() : HeadlessGame(Options()) {}

HeadlessGame::HeadlessGame(Options chosen) : options(std::move(chosen)) {
  PrepareProcess();
  // The recording device keeps every call and draw of the process until it
  // is cleared: an earlier game's are not this one's, and kept over a whole
  // test program they ran to gigabytes.
  platform::ClearD3DCalls();
  // The log may already hold text from earlier games in this process. Its present length marks
  // where this game's part begins, and Log returns only what follows.
  logStart = ReadLog().size();
  boxes = std::make_shared<platform::ScriptedMessageBoxBackend>();
  previousBoxes = platform::SetMessageBoxBackend(boxes);
  const std::filesystem::path sample = VORN_SAMPLE_GAME_DIR;
  if (!std::filesystem::exists(sample / "main" / "cr")) {
    throw std::runtime_error("the sample game is not built: " + sample.string() + " (target sample_game)");
  }
  // The game runs on a copy, so whatever it or the prepare hook writes stays out of the sample
  // that other tests use.
  std::filesystem::copy(sample, temp.Path(), std::filesystem::copy_options::recursive);
  gameFolder = temp.Path() / "main";
  // What an earlier run of the sample left there is not this game's.
  std::filesystem::remove_all(gameFolder / "save");
  std::filesystem::remove_all(gameFolder / "log");
  // Runs last, after the old save and log folders are gone, so save files that a test puts there
  // survive.
  if (options.prepare) options.prepare(gameFolder);
}

HeadlessGame::~HeadlessGame() {
  if (running) {
    Close();
    // The game may ignore the close button or need more turns than Close allows. Destroying its
    // window is the second attempt, and Close then pumps the messages that follow from it.
    if (running && Window() != nullptr) {
      DestroyWindow(Window());
      Close();
    }
  }
  // The game goes first, then the state it shares with the process, and only then the recorder and
  // the clock, which either of them may still call while shutting down.
  game.reset();
  ReleaseProcessGameState();
  recorder.reset();
  clock.reset();
  platform::testing::ResetKeyboard();
  platform::SetMessageBoxBackend(previousBoxes);
  // Empty when Start was never called; the current directory was not changed then.
  if (!previousDirectory.empty()) SetCurrentDirectoryA(previousDirectory.c_str());
  RestoreModuleDirectory();
}

namespace {

platform::D3DBackend& ProcessDevice() {
  // Returned by reference, so that UseGlDevice can change the choice before the first game hands
  // it to the platform.
  static platform::D3DBackend backend = platform::D3DBackend::Recording;
  return backend;
}

// Set once the process's first game has chosen the device.
bool& ProcessDeviceChosen() {
  static bool chosen = false;
  return chosen;
}

}  // namespace

void HeadlessGame::UseGlDevice() {
  // Asked for after the first game, the device would stay the recording one,
  // and a picture read back would be a blank frame of the clear colour.
  if (ProcessDeviceChosen() && ProcessDevice() != platform::D3DBackend::Gl) {
    throw std::logic_error("HeadlessGame::UseGlDevice: the games of this process use the recording device already");
  }
  // Only notes the wish; PrepareProcess applies it when the first game is constructed.
  ProcessDevice() = platform::D3DBackend::Gl;
}

std::vector<D3DCOLOR> HeadlessGame::ReadBackBuffer(UINT* width, UINT* height) const {
  vornSDK::DX8::ITextureDevice* device = vornSDK::DX8::GetTextureDevice();
  // Before the game has made its device there is nothing to read, and the result is an empty
  // vector.
  if (device == nullptr || device->GetDevice() == nullptr) return {};
  return platform::ReadD3DRenderTarget(device->GetDevice(), width, height);
}

Picture HeadlessGame::ReadBackPicture() const {
  Picture picture;
  picture.pixels = ReadBackBuffer(&picture.width, &picture.height);
  return picture;
}

void HeadlessGame::PrepareProcess() {
  // Chosen before the first window and the first devices of the process.
  static const bool prepared = [] {
    // A refused selection is accepted when the headless backend is already the one in use.
    if (!platform::testing::SelectWindowBackend("headless") && platform::testing::WindowBackendName() != "headless") {
      throw std::runtime_error("the headless window backend cannot be chosen: a window exists already");
    }
    platform::SetD3DBackend(ProcessDevice());
    ProcessDeviceChosen() = true;
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    platform::SetSoundDriver(platform::SoundDriver::Sdl);
    return true;
  }();
  (void)prepared;
}

bool HeadlessGame::Start() {
  // The game object stays after the run has ended, so an instance can be started once only;
  // another run needs a new HeadlessGame.
  if (game) throw std::logic_error("HeadlessGame::Start: the game was started already");
  char current[MAX_PATH] = {};
  GetCurrentDirectoryA(MAX_PATH, current);
  previousDirectory = current;
  const std::string folder = platform::WindowsPath(gameFolder.string());
  SetCurrentDirectoryA(folder.c_str());
  SetModuleDirectoryForTests(gameFolder);
  // The clock and the recorder are in place before the game object is built, so its construction
  // already sees them.
  clock = std::make_unique<ManualClock>();
  recorder = std::make_unique<Recorder>();
  game = std::make_unique<TMainClass>();
  running = game->BeginRun(CWndBase::GamePump);
  if (!running) {
    // A run that failed to begin is still ended, which yields the exit code. The instance then
    // counts as ended, and Step does nothing.
    exitCode = game->EndRun();
    ended = true;
  }
  return running;
}

HWND HeadlessGame::Window() const { return game ? game->GetHandle() : nullptr; }

// Needs a successful or failed Start before it: until then there is no game object to ask.
vornSDK::AppFrame::CGameLoopStack& HeadlessGame::LoopStack() const { return game->GetLoopStack(); }

DWORD HeadlessGame::Clock() const { return clock ? clock->now : 0; }

std::string HeadlessGame::Log() const {
  const std::string log = ReadLog();
  // A log no longer than at construction means that this game has written nothing yet.
  return log.size() > logStart ? log.substr(logStart) : std::string();
}

// Holding and scripting exclude each other. This drops a script still under way, and ScriptButtons
// clears the held word, so the buttons are up once its words run out.
void HeadlessGame::HoldButtons(uint32_t word) {
  scriptedWords.clear();
  heldWord = word;
}

void HeadlessGame::ScriptButtons(std::vector<uint32_t> words) {
  scriptedWords.assign(words.begin(), words.end());
  heldWord = 0;
}

void HeadlessGame::ScriptKeys(std::vector<std::vector<int>> frames) {
  scriptedKeys.assign(frames.begin(), frames.end());
  // Collects each key of the script once. ApplyScriptedKeys needs the full set to release the keys
  // that a frame does not name.
  scriptedKeyNames.clear();
  for (const std::vector<int>& keys : scriptedKeys) {
    for (int key : keys) {
      if (std::find(scriptedKeyNames.begin(), scriptedKeyNames.end(), key) == scriptedKeyNames.end()) {
        scriptedKeyNames.push_back(key);
      }
    }
  }
}

// Takes one frame off the script and sets each of its keys down or up. With {{65}, {65, 66}}, the
// first frame holds 65, the second both, and the third releases both.
void HeadlessGame::ApplyScriptedKeys() {
  if (scriptedKeyNames.empty()) return;
  std::vector<int> down;
  if (!scriptedKeys.empty()) {
    down = std::move(scriptedKeys.front());
    scriptedKeys.pop_front();
  }
  for (int key : scriptedKeyNames) {
    platform::testing::SetKeyState(key, std::find(down.begin(), down.end(), key) != down.end());
  }
  // The names are dropped only after a frame in which the keys were all released. Clearing them
  // together with the last script entry would leave its keys held down.
  if (down.empty() && scriptedKeys.empty()) scriptedKeyNames.clear();
}

void HeadlessGame::PressKey(int virtualKey) { platform::testing::SimulateKey(Window(), virtualKey, true); }

void HeadlessGame::ReleaseKey(int virtualKey) { platform::testing::SimulateKey(Window(), virtualKey, false); }

// The keys assigned to the word's buttons go down, the others' up.
void HeadlessGame::ApplyButtons(uint32_t word) {
  // The input object is made by the game; before that there are no bindings to look up.
  if (!SharedInput) return;
  for (int i = 0; i < CInput::ButtonCount; ++i) {
    const CInput::Binding& binding = SharedInput->GetKeyBinding(i);
    // Bit i stands for button i, so the word 5 presses buttons 0 and 2.
    const bool down = (word >> i) & 1;
    // Only for this kind of binding is the parameter a key. Another kind is a test failure only
    // when the button is wanted down.
    if (binding.test != &CInput::BindingTestKey) {
      if (down) ADD_FAILURE() << "button " << i << " has no key in the game's input.ini";
      continue;
    }
    platform::testing::SetKeyState(binding.parameter, down);
  }
}

// Uses up one scripted word and one set of keys per call, even when no frame comes of it. Returns
// true only if the game reached its idle turn.
bool HeadlessGame::RunOneFrame() {
  uint32_t word = heldWord;
  if (!scriptedWords.empty()) {
    word = scriptedWords.front();
    scriptedWords.pop_front();
  }
  ApplyButtons(word);
  // Comes after the buttons, so a scripted key wins over a button assigned to the same key.
  ApplyScriptedKeys();
  recorder->sprites.clear();
  recorder->texts.clear();
  recorder->flushed = false;
  // Messages first; a long run of them means the game never gets to idle.
  for (int turn = 0; turn < 100000; ++turn) {
    switch (game->PumpTurn(CWndBase::GamePump, false)) {
      case CWndBase::PumpTurnResult::Dispatched:
        continue;
      case CWndBase::PumpTurnResult::Idled:
        ++frames;
        // A frame without a finished flush leaves the last picture in place, so lastSprites and
        // lastTexts describe the latest frame that drew.
        if (recorder->flushed) {
          lastSprites.swap(recorder->sprites);
          lastTexts.swap(recorder->texts);
        }
        return true;
      case CWndBase::PumpTurnResult::Inactive:
        // The run is not over here: running stays true, which is how Close tells an inactive
        // window from an ended game.
        return false;
      case CWndBase::PumpTurnResult::Ended:
        exitCode = game->EndRun();
        running = false;
        ended = true;
        return false;
    }
  }
  ADD_FAILURE() << "the game handled 100000 messages without reaching a frame";
  return false;
}

int HeadlessGame::Step(int count) {
  int ran = 0;
  while (running && ran < count && RunOneFrame()) ++ran;
  // Less than count when the game ended or went inactive on the way, so callers should compare the
  // two.
  return ran;
}

int HeadlessGame::Close(int maxTurns) {
  if (running) {
    platform::testing::SimulateCloseButton(Window());
    for (int turn = 0; running && turn < maxTurns; ++turn) {
      // False while still running usually means an inactive window. RunOneFrame gives up there, so
      // one turn is pumped directly to let the close message through.
      if (!RunOneFrame() && running) {
        // An inactive window still handles what is posted to it.
        if (game->PumpTurn(CWndBase::GamePump, false) == CWndBase::PumpTurnResult::Ended) {
          exitCode = game->EndRun();
          running = false;
          ended = true;
        }
      }
    }
  }
  // If the turns ran out first, the game is still running and this is not yet its exit code.
  return exitCode;
}

}  // namespace vorn_test
