// The options: the minimap's drawing and the help window, each line swapped
// for one with the new value when it is confirmed.
#include "Global/GameState.h"
#include "Interface/TInterfaceManager.h"
#include "Menu/MenuColumn.h"
#include "Input/MenuInput.h"
#include "Menu/TPauseMenu.h"

namespace {

// The lines are created at x 224 with alpha 0. Opening gives them an offset of -Slide, to rest at
// 192 beside the cursor, and closing gives +Slide, which puts them back at 224 for the next
// opening.
constexpr float LineX = 224.0f;
constexpr float MinimapLineY = 208.0f;
constexpr float HelpLineY = 240.0f;
constexpr float LineWidth = 256.0f, LineHeight = 32.0f;
constexpr float Slide = 32.0f;
constexpr uint16_t OptionsRow = 2;
constexpr uint16_t Lines = 2;

// Modes from 2 up read as OFF, in step with NextMinimapMode, which takes those same modes to 0: a
// stray 7 shows OFF and the next confirm shows the fixed map.
const char* MinimapLabel(uint8_t mode) {
  switch (mode) {
    case 0:
      return "ミニマップ表示        固定式";
    case 1:
      return "ミニマップ表示        回転式";
    default:
      return "ミニマップ表示            OFF";
  }
}

// A non-zero flag counts as ON, and OptionLoop's toggle agrees: 5 reads ON and becomes 0, never 4
// or 6.
const char* HelpLabel(uint8_t help) { return help != 0 ? "ヘルプウィンドウ表示      ON" : "ヘルプウィンドウ表示      OFF"; }

// 0, 1, 2, 0 ...; a mode past 2 (from a damaged save) steps to 0 too.
uint8_t NextMinimapMode(uint8_t mode) { return mode >= 2 ? 0 : static_cast<uint8_t>(mode + 1); }

}  // namespace

void TPauseMenu::OptionOpen() {
  TWindowList& windows = *ui->GetWindowList("opt");
  TTextList& texts = *ui->GetTextList("opt");
  // This state is called again for each step of the slide, so the lines are built just once.
  // OptionClose leaves them in the lists, hidden, and a later opening moves the same elements
  // again.
  if (windows.empty() && texts.empty()) {
    windows.emplace_back("opt1", "256x32", LineX, MinimapLineY, 0.0f, 0, SpriteMode);
    windows.emplace_back("opt2", "256x32", LineX, HelpLineY, 0.0f, 0, SpriteMode);
    texts.emplace_back(MinimapLabel(MinimapMode), LineX, MinimapLineY, 0.0f, LineWidth, LineHeight, 0);
    texts.emplace_back(HelpLabel(HelpFlag), LineX, HelpLineY, 0.0f, LineWidth, LineHeight, 0);
  }
  // The first call finds no moves and falls through to queue them; later calls step them. The loop
  // takes over with cursor 0 once StepMoves reports the end.
  if (MovesRunning()) {
    if (StepMoves()) {
      cursor = 0;
      state = &TPauseMenu::OptionLoop;
    }
    return;
  }
  MoveCommandRows(-96.0f, {0.0f, 0.0f, 0.0f, 0.0f}, StaggeredDelays);
  FadePlayTimeBox(0.0f, 0);
  // The first line ends lit and the second dimmed, matching the cursor 0 that OptionLoop starts
  // with.
  const float toAlpha[Lines] = {1.0f, 0.5f};
  const uint16_t delay[Lines] = {11, 16};
  auto text = texts.begin();
  auto window = windows.begin();
  for (uint16_t line = 0; line < Lines && text != texts.end() && window != windows.end(); ++line, ++text, ++window) {
    // The move keeps the element's address, so the element must not be erased before its move has
    // ended.
    slides.textMoves.push_back(TextMove().SetOffset(&*text, -Slide, 0.0f, toAlpha[line], 15, delay[line], 1));
    slides.windowMoves.push_back(WindowMove().SetOffset(&*window, -Slide, 0.0f, toAlpha[line], 15, delay[line], 1));
  }
  ui->menuCursor.MoveTo(static_cast<int32_t>(LineX - Slide), static_cast<int32_t>(MinimapLineY));
}

void TPauseMenu::OptionLoop() {
  TWindowList& windows = *ui->GetWindowList("opt");
  TTextList& texts = *ui->GetTextList("opt");
  if (MovesRunning()) {
    if (StepMoves()) {
      // The line a swap faded out goes; the two lines stand in order again.
      auto text = texts.begin();
      // Window and text at the same position form one line, so both lists are walked together and
      // the window's alpha decides for both.
      for (auto window = windows.begin(); window != windows.end() && text != texts.end();) {
        if (window->alpha <= 0.0f) {
          window = windows.erase(window);
          text = texts.erase(text);
        } else {
          ++window;
          ++text;
        }
      }
    }
    return;
  }
  if (cursor == 0 && DirectionRepeats(tracker, ButtonDown, 10, 2)) {
    cursor = 1;
  } else if (cursor == 1 && DirectionRepeats(tracker, ButtonUp, 10, 2)) {
    cursor = 0;
  }
  HighlightColumn(*ui, windows, texts, Lines, cursor);
  if (ConfirmPressed(tracker)) {
    // Both lines must exist, because the second is reached by std::next from the front.
    if (windows.size() < Lines || texts.size() < Lines) return;
    const bool minimap = cursor == 0;
    // The outgoing pair is picked before the new one is added: after emplace_front, front() would
    // be the new line.
    TMenuWindow& oldWindow = minimap ? windows.front() : *std::next(windows.begin());
    TMenuText& oldText = minimap ? texts.front() : *std::next(texts.begin());
    slides.textMoves.push_back(TextMove().SetOffset(&oldText, -Slide, 0.0f, 0.0f, 10, 0, 1));
    slides.windowMoves.push_back(WindowMove().SetOffset(&oldWindow, -Slide, 0.0f, 0.0f, 10, 0, 1));
    TMenuWindow* newWindow;
    TMenuText* newText;
    if (minimap) {
      // The value changes before its label is built, so the new line shows the new mode: from 1 to
      // 2 gives OFF.
      MinimapMode = NextMinimapMode(MinimapMode);
      // Placed in front, the new minimap line leaves the order new, old, help; erasing the old one
      // restores minimap, help. A new help line goes to the back for the same reason.
      newWindow = &windows.emplace_front("opt1", "256x32", LineX, MinimapLineY, 0.0f, 0, SpriteMode);
      newText = &texts.emplace_front(MinimapLabel(MinimapMode), LineX, MinimapLineY, 0.0f, LineWidth, LineHeight, 0);
    } else {
      HelpFlag = HelpFlag == 0 ? 1 : 0;
      newWindow = &windows.emplace_back("opt2", "256x32", LineX, HelpLineY, 0.0f, 0, SpriteMode);
      newText = &texts.emplace_back(HelpLabel(HelpFlag), LineX, HelpLineY, 0.0f, LineWidth, LineHeight, 0);
    }
    // The delay of 10 equals the old line's fade, so the new line comes in as the old one finishes
    // leaving.
    slides.textMoves.push_back(TextMove().SetOffset(newText, -Slide, 0.0f, 1.0f, 10, 10, 1));
    slides.windowMoves.push_back(WindowMove().SetOffset(newWindow, -Slide, 0.0f, 1.0f, 10, 10, 1));
  } else if (CancelPressed(tracker)) {
    state = &TPauseMenu::OptionClose;
  }
}

void TPauseMenu::OptionClose() {
  if (MovesRunning()) {
    if (StepMoves()) {
      // TopLoop highlights by cursor, so this must name the same row that is brought back at alpha
      // 1.0 below.
      cursor = OptionsRow;
      state = &TPauseMenu::TopLoop;
    }
    return;
  }
  TWindowList& windows = *ui->GetWindowList("opt");
  TTextList& texts = *ui->GetTextList("opt");
  const uint16_t delay[Lines] = {0, 5};
  auto text = texts.begin();
  auto window = windows.begin();
  for (uint16_t line = 0; line < Lines && text != texts.end() && window != windows.end(); ++line, ++text, ++window) {
    slides.textMoves.push_back(TextMove().SetOffset(&*text, Slide, 0.0f, 0.0f, 15, delay[line], 1));
    slides.windowMoves.push_back(WindowMove().SetOffset(&*window, Slide, 0.0f, 0.0f, 15, delay[line], 1));
  }
  // The last row starts with the one before it.
  MoveCommandRows(96.0f, {0.5f, 0.5f, 1.0f, 0.5f}, {15, 16, 17, 17});
  FadePlayTimeBox(1.0f, 15);
  // 416 is the height of the options row on the top screen.
  ui->menuCursor.MoveTo(0, 416);
}
