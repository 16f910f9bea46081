// The top screen: the four commands at the lower left and the play time.
#include <iterator>

#include "Interface/TInterfaceManager.h"
#include "MapManager/TMapWindow.h"
#include "Menu/MenuColumn.h"
#include "Input/MenuInput.h"
#include "Menu/TPauseMenu.h"

namespace {

// One line of the screen: its window and its text are created at the same x and y. The text's box
// is boxWidth wide.
struct Row {
  const char* name;
  const char* frame;
  float x, y;
  const char* text;
  float boxWidth;
};
// "loot0" names two rows, as the interface's lists have always held them.
constexpr Row Rows[] = {
    {"loot0", "m96x32", -96.0f, 352.0f, "ステータス", 68.0f}, {"loot0", "m96x32", -96.0f, 384.0f, "地図", 68.0f},
    {"loot1", "m96x32", -96.0f, 416.0f, "オプション", 68.0f}, {"loot2", "m96x32", -96.0f, 448.0f, "タイトルへ", 68.0f},
    {"time", "256x32", 192.0f, 224.0f, "", 256.0f}};
// The commands are the first four of Rows, ahead of the play time, and their order is that of the
// cursor values in TopLoop's switch.
constexpr uint16_t CommandRows = 4;
constexpr float RowHeight = 32.0f;

}  // namespace

void TPauseMenu::TopOpen() {
  TWindowList& windows = *ui->GetWindowList("loot");
  TTextList& texts = *ui->GetTextList("loot");
  // Later frames of the opening pass here too; without the test each would add another set of
  // rows.
  if (windows.empty() && texts.empty()) {
    for (const Row& row : Rows) windows.emplace_back(row.name, row.frame, row.x, row.y, 0.0f, 0, SpriteMode);
    for (const Row& row : Rows) texts.emplace_back(row.text, row.x, row.y, 0.0f, row.boxWidth, RowHeight, 0);
  }
  if (MovesRunning()) {
    if (StepMoves()) {
      cursor = 0;
      state = &TPauseMenu::TopLoop;
    }
    return;
  }
  // The rows start at x -96, left of the screen, and 96 brings them to 0. They arrive equally dim,
  // and TopLoop applies the highlight afterwards.
  MoveCommandRows(96.0f, {0.5f, 0.5f, 0.5f, 0.5f}, StaggeredDelays);
  FadePlayTimeBox(1.0f, 0);
  ui->menuCursor.MoveTo(0, static_cast<int32_t>(Rows[0].y));
}

void TPauseMenu::TopLoop() {
  if (MovesRunning()) {
    StepMoves();
    return;
  }
  // The cursor stops at both ends instead of wrapping: down does nothing on row 3, up nothing on
  // row 0.
  if (cursor < CommandRows - 1 && DirectionRepeats(tracker, ButtonDown, 10, 2)) {
    ++cursor;
  } else if (cursor > 0 && DirectionRepeats(tracker, ButtonUp, 10, 2)) {
    --cursor;
  } else if (ConfirmPressed(tracker)) {
    switch (cursor) {
      case 0:
        state = &TPauseMenu::StatusOpen;
        break;
      case 1:
        // The map screen takes the frames until it closes; a field without
        // a map only shows the refusal.
        GetMapWindow()->Open();
        break;
      case 2:
        state = &TPauseMenu::OptionOpen;
        break;
      // The cursor stays within 0 to 3, so this is the return to the title.
      default:
        state = &TPauseMenu::ReturnTitleOpen;
        break;
    }
  } else if (CancelPressed(tracker)) {
    state = &TPauseMenu::TopClose;
  }
  HighlightColumn(*ui, *ui->GetWindowList("loot"), *ui->GetTextList("loot"), CommandRows, cursor);
}

void TPauseMenu::TopClose() {
  if (MovesRunning()) {
    // The menu finishes after the rows have slid out, not when cancel is pressed.
    if (StepMoves()) Finish(true);
    return;
  }
  MoveCommandRows(-96.0f, {0.0f, 0.0f, 0.0f, 0.0f}, StaggeredDelays);
  FadePlayTimeBox(0.0f, 0);
}
