/*
 * Plays the staff roll as a game loop. The constructor settles the game state, fills the sprite
 * and item maps and queues the whole timeline as moves; from then on Update steps the moves and
 * changes the phase, and Draw shows the items whose alpha is above zero. Items point into the
 * sprite map and moves point into the item map, so sprites must be added first, then items, then
 * moves.
 */
#include "Screen/TEndingLoop.h"

#include <vector>

#include "AppFrame/vornGameLoopStack.h"
#include "AppFrame/vornGameWnd.h"
#include "AppFrame/vornLoopHolder.h"
#include "Common/vornString.h"
#include "Event/TEventManager.h"
#include "GameData/NewGameReset.h"
#include "GameData/SaveFile.h"
#include "Global/GameState.h"
#include "Global/SharedServices.h"
#include "Screen/ScreenFrame.h"
#include "Screen/ScreenParts.h"
#include "Screen/TLogoLoop.h"
#include "Sound/TSoundManager.h"

using namespace vornSDK::AppFrame;
using vornSDK::DX8::CSprite;

uint16_t endingFrames = 0;
uint16_t endingPhase = 0;

namespace {

// StepMoves compares ids for equality to tell items apart, so their values do not matter as long
// as they differ.
uint32_t itemCounter = 0;
constexpr uint32_t FinalWait = 280;

struct TMovePoint {
  float x, y, alpha;
  uint16_t frames;
};

// The patterns of the timeline as (end x, end y, end alpha, frames).
const std::vector<TMovePoint> Heading = {{352, 260, 1, 200}, {352, 230, 1, 60}, {640, 230, 0, 100}};
// Rises run at half a pixel a frame (360 to 260 in 200 frames), and a repeated point is a hold.
// The three line patterns each total 620 frames, which the cue delays below rely on.
const std::vector<TMovePoint> Line = {
    {352, 260, 1, 200}, {352, 230, 1, 60}, {352, 230, 1, 100}, {352, 200, 1, 60}, {352, 100, 0, 200}};
const std::vector<TMovePoint> SecondOfThree = {
    {352, 260, 1, 200}, {352, 200, 1, 120}, {352, 200, 1, 100}, {352, 100, 0, 200}};
// Cued at 1560, this line reaches 240 at 1800, just when the second line, cued at 1480, reaches
// 200. Both then hold for the same 100 frames, 40 pixels apart.
const std::vector<TMovePoint> ThirdOfThree = {
    {352, 260, 1, 200}, {352, 240, 1, 40}, {352, 240, 1, 100}, {352, 200, 1, 80}, {352, 100, 0, 200}};
const std::vector<TMovePoint> Logo = {{0, 0, 1, 200}, {0, 0, 1, 200}, {0, 0, 0, 200}};
// There is no fade-out here: Update adds it when the confirm button is pressed.
const std::vector<TMovePoint> End = {{64, 176, 1, 200}, {64, 176, 1, 200}};

// The first point keeps the picture invisible for the wait. With a wait of 88 the whole takes 88 +
// 10 + 710 + 10 = 818 frames, so it ends within the 830 frames between two pictures.
std::vector<TMovePoint> Picture(uint16_t wait) {
  return {{64, 112, 0, wait}, {64, 112, 1, 10}, {64, 112, 1, 710}, {64, 112, 0, 10}};
}

struct TCreditLine {
  const char* name;
  int32_t top;
};
// The top is the first pixel row of a 20 pixel high strip in the credits image.
constexpr TCreditLine CreditLines[] = {
    {"01_00", 0},   {"01_01", 20},  {"02_00", 40},  {"02_01", 60},  {"02_02", 80},  {"03_00", 100}, {"03_01", 120},
    {"04_00", 140}, {"04_01", 160}, {"05_00", 180}, {"05_01", 200}, {"05_02", 220}, {"06_00", 240}, {"06_01", 260},
    {"07_00", 280}, {"07_01", 300}, {"08_00", 320}, {"08_01", 340}, {"08_02", 360}, {"00_00", 380},
};

struct TCreditCue {
  const char* name;
  const std::vector<TMovePoint>* pattern;
  uint16_t delay;
};
// Delays count from the start of the roll, since every item has its own chain of moves. A block
// starts as the last line before it ends: 740 + 620 = 1360 for 02_00, 1560 + 620 = 2180 for 03_00.
// The entry "end" must stay the last to finish, because Update takes a single remaining move as
// its hold.
const TCreditCue CreditCues[] = {
    {"00_00", &Line, 0},           {"01_00", &Heading, 620},       {"01_01", &Line, 740},
    {"02_00", &Heading, 1360},     {"02_01", &SecondOfThree, 1480}, {"02_02", &ThirdOfThree, 1560},
    {"03_00", &Heading, 2180},     {"03_01", &Line, 2300},         {"04_00", &Heading, 2920},
    {"04_01", &Line, 3040},        {"05_00", &Heading, 3660},      {"05_01", &SecondOfThree, 3780},
    {"05_02", &ThirdOfThree, 3860}, {"06_00", &Heading, 4480},     {"06_01", &Line, 4600},
    {"07_00", &Heading, 5220},     {"07_01", &Line, 5340},         {"08_00", &Heading, 5960},
    {"08_01", &SecondOfThree, 6080}, {"08_02", &ThirdOfThree, 6160}, {"09_00", &Logo, 6860},
    {"end", &End, 7560},
};

}  // namespace

TEndingLoop::TEndingLoop(CGameWnd* mainObject) : CGameLoop(40, true), main(mainObject) {
  FieldStopFlag = 0;
  SetUpScreenCamera(camera);
  SetUpdater(vornSDK::VTL::make_member_result_callback(this, &TEndingLoop::Update));
  SetRenderer(vornSDK::VTL::make_member_callback(this, &TEndingLoop::Draw));
  GetEventManager()->SetGlobalFlag(6, 0);
  GetEventManager()->SetGlobalFlag(107, 0);
  // The save is taken after the two flags are cleared and before the reset; the other way round it
  // would be made from a new game's state.
  SaveGame();
  ResetGameData();

  auto addSprite = [this](const std::string& name, const std::string& texture) {
    sprites.emplace(name, ScreenSprite(texture));
  };
  addSprite("text03", "image00.ptx/text03");
  addSprite("logo", "image00.ptx/logo01");
  for (int k = 1; k <= 8; ++k) {
    addSprite(vornSDK::Common::MakeString("pic%02d", k), vornSDK::Common::MakeString("screenS1.ptx/scrn%02d", k - 1));
  }
  addSprite("end", "image00.ptx/toBeContinue00");

  auto addItem = [this](const std::string& name, const std::string& sprite, float x, float y, float width,
                        float height, int32_t sourceX, int32_t sourceY, int32_t sourceWidth, int32_t sourceHeight) {
    TEndingItem item;
    // A std::map keeps its elements in place when others are inserted, so this pointer stays good
    // as long as the sprite map lives. A name without a sprite throws here.
    item.sprite = &sprites.at(sprite);
    item.x = x;
    item.y = y;
    item.width = width;
    item.height = height;
    item.sourceX = sourceX;
    item.sourceY = sourceY;
    item.sourceWidth = sourceWidth;
    item.sourceHeight = sourceHeight;
    item.id = ++itemCounter;
    items.emplace(name, item);
  };
  for (int k = 1; k <= 8; ++k) {
    const std::string name = vornSDK::Common::MakeString("pic%02d", k);
    addItem(name, name, 64, 112, 256, 256, 0, 0, 256, 256);
  }
  addItem("end", "end", 64, 176, 512, 128, 0, 0, 512, 128);
  for (const TCreditLine& line : CreditLines) addItem(line.name, "text03", 352, 360, 256, 20, 0, line.top, 256, 20);
  addItem("09_00", "logo", 0, 0, 640, 480, 0, 0, 512, 512);

  auto addPattern = [this](const char* name, const std::vector<TMovePoint>& pattern, uint16_t delay) {
    for (const TMovePoint& point : pattern) {
      AddMove(name, point.x, point.y, point.alpha, point.frames, delay);
      // Only the first move of a pattern waits. The later ones start when the move before them is
      // gone, so a repeated delay would be added on top.
      delay = 0;
    }
  };
  addPattern("pic01", Picture(40), 0);
  for (int k = 2; k <= 8; ++k) {
    addPattern(vornSDK::Common::MakeString("pic%02d", k).c_str(), Picture(88), static_cast<uint16_t>(830 * (k - 1)));
  }
  for (const TCreditCue& cue : CreditCues) addPattern(cue.name, *cue.pattern, cue.delay);
}

void TEndingLoop::AddMove(const char* item, float x, float y, float alpha, uint16_t frames, uint16_t delay) {
  TSpriteMove<TEndingItem> move;
  moves.push_back(move.SetChained(&items.at(item), x, y, alpha, frames, delay, 0));
}

void TEndingLoop::StepMoves() {
  // Each item advances by its first pending move only. The ids served this
  // frame are few (at most one per item), so a small list does.
  uint32_t served[32];
  size_t servedCount = 0;
  for (auto move = moves.begin(); move != moves.end();) {
    const uint32_t id = move->element->id;
    bool seen = false;
    for (size_t i = 0; i < servedCount; ++i) seen = seen || served[i] == id;
    if (seen) {
      ++move;
      continue;
    }
    // There are 30 items (8 pictures, 20 credit lines, the logo and the end picture), so 32 places
    // hold all their ids.
    if (servedCount < std::size(served)) served[servedCount++] = id;
    // The id stays in the served list after an erase, so the item's next move starts in the next
    // frame, not in this one.
    move = move->Step() ? moves.erase(move) : std::next(move);
  }
}

uint32_t TEndingLoop::Update() {
  SharedInput->Update();
  // The first picture waits 40 frames, so the music starts with its fade-in.
  if (++endingFrames == 41) GetSoundManager()->SetSceneBgm("ending00.ogg");
  StepMoves();
  if (endingPhase == 0) {
    // The last move left is the end picture's 200 frame hold: its fade-in is over and the other
    // items have finished. Control then falls through, so confirm is already read in this update.
    if (moves.size() != 1) return FrameEndPass;
    GetSoundManager()->HandOverBgm("");
    endingPhase = 1;
  }
  if (endingPhase == 1) {
    WORD pressed = 0;
    SharedInput->GetButtonTrigger(&pressed, true);
    if (pressed & 0x10) {
      // If the hold is still running, this fade queues behind it and starts only when the hold has
      // ended.
      AddMove("end", 64, 176, 0.0f, 200, 0);
      endingPhase = 2;
    }
    return FrameEndPass;
  }
  if (!moves.empty()) return FrameEndPass;
  // Counting includes the update in which the fade ended, so the hand-over comes in the 280th
  // update with no moves left.
  if (++frame < FinalWait) return FrameEndPass;
  // These globals outlive the loop; left at 2, the phase would make the next ending skip its music
  // hand-over and its wait for confirm.
  endingFrames = 0;
  endingPhase = 0;
  main->GetLoopStack().AddLoop(make_smart_ptr(new TLogoLoop(main)));
  return FrameSkipDraw | FrameEndPass | FrameRemoveSelf;
}

void TEndingLoop::Draw() {
  if (!BeginScreenFrame()) return;
  for (auto& [name, item] : items) {
    if (item.alpha <= 0.0f) continue;
    // The credit lines share one sprite, so the alpha has to be set again before each item is
    // drawn.
    CSprite::SetAlpha(*item.sprite, AlphaByte(item.alpha));
    item.sprite->DrawRect(item.x, item.y, item.width, item.height, static_cast<float>(item.sourceX),
                          static_cast<float>(item.sourceY), static_cast<float>(item.sourceWidth),
                          static_cast<float>(item.sourceHeight));
  }
  EndScreenFrame();
}
