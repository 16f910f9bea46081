// The storage screen's first step: the top menu slides aside leaving "倉　庫"
// as a title, and the four categories come in below it.
#include "Input/TButtonTracker.h"
#include "Storage/TBarnMenu.h"

namespace {

struct Category {
  const char* window;
  const char* text;
  uint32_t mask;
};
// In screen order from the top; each mask travels as the tag of its text line, where
// SelectCategory reads it back.
constexpr Category Categories[] = {
    {"loot1", "武　器", TBarnMenu::WeaponCategory},
    {"loot2", "指　輪", TBarnMenu::RingCategory},
    {"loot3", "防　具", TBarnMenu::ArmourCategory},
    {"loot4", "アイテム", TBarnMenu::ItemCategory},
};
constexpr uint16_t LastCategory = 3;

}  // namespace

// Runs over several frames: the idle frame queues the slides and returns, the following ones step
// them until none is left, and only then does the state change, so the slides are not queued
// twice.
void TBarnMenu::OpenStorage() {
  TWindowList& windows = Windows("lootbarn");
  TTextList& texts = Texts("lootbarn");
  // Both lists are tested before the loop, as the first element added would make them look filled
  // for the other three.
  const bool makeWindows = windows.empty(), makeTexts = texts.empty();
  for (size_t i = 0; i <= LastCategory; ++i) {
    // Rows stand at y 96, 128, 160 and 192, made transparent at x 64, 32 pixels right of where
    // they come to rest.
    const float y = 96.0f + 32.0f * static_cast<float>(i);
    if (makeWindows) windows.emplace_back(Categories[i].window, "128x32", 64.0f, y, 0.0f, 0, SpriteMode);
    if (makeTexts) texts.emplace_back(Categories[i].text, 64.0f, y, 0.0f, 128.0f, 32.0f, Categories[i].mask);
  }
  if (IsIdleFrame()) {
    // The offset is worked out from the present place, so the title lands on (0, 32): from (32,
    // 96) it moves by (-32, -64).
    if (TMenuWindow* title = WindowAt("loot", 0)) SlideBy(*title, -title->x, 32.0f - title->y, 1.0f, 10, 0);
    if (TMenuText* title = TextAt("loot", 0)) SlideBy(*title, -title->x, 32.0f - title->y, 1.0f, 10, 0);
    SlideEntryBy("loot", 1, -32.0f, 0.0f, 0.0f, 10, 5);
    SlideEntryBy("loot", 2, -32.0f, 0.0f, 0.0f, 10, 8);
    for (size_t i = 0; i <= LastCategory; ++i) {
      // Delays of 13, 16, 19 and 22 bring the categories in one after another, behind the options
      // leaving at 5 and 8.
      SlideEntryBy("lootbarn", i, -32.0f, 0.0f, i == 0 ? 1.0f : 0.5f, 10, static_cast<uint16_t>(13 + 3 * i));
    }
    categoryKind = WeaponCategory;
    interfaceManager->menuCursor.MoveTo(32, 96);
    return;
  }
  if (StepSlides()) {
    cursor = 0;
    state = &TBarnMenu::SelectCategory;
  }
}

void TBarnMenu::SelectCategory() {
  // The cursor stops at both ends without wrapping, and makes no sound there.
  if (cursor < LastCategory && VerticalPasses(ButtonDown)) {
    PlaySe(4);
    ++cursor;
  } else if (cursor > 0 && VerticalPasses(ButtonUp)) {
    PlaySe(4);
    --cursor;
  }
  size_t i = 0;
  auto text = Texts("lootbarn").begin();
  for (TMenuWindow& window : Windows("lootbarn")) {
    const bool lit = i++ == cursor;
    StepHighlight(window.alpha, lit);
    if (text == Texts("lootbarn").end()) continue;
    StepHighlight(text->alpha, lit);
    if (lit) {
      interfaceManager->menuCursor.MoveTo(static_cast<int32_t>(window.x), static_cast<int32_t>(window.y));
      // Taken from the lit line each frame, so the mask already matches the cursor when decide is
      // tested below.
      categoryKind = text->tag;
    }
    ++text;
  }
  if (CancelPasses()) {
    PlaySe(3);
    state = &TBarnMenu::CloseCategories;
  } else if (DecidePasses()) {
    PlaySe(2);
    state = &TBarnMenu::OpenLists;
  }
}

void TBarnMenu::CloseCategories() {
  if (IsIdleFrame()) {
    for (size_t i = 0; i <= LastCategory; ++i) {
      // Goes back to x 64 with alpha 0, the state OpenStorage makes new rows in; the list is not
      // emptied, so a later opening can slide the same rows in again.
      SlideEntryBy("lootbarn", i, 32.0f, 0.0f, 0.0f, 10, static_cast<uint16_t>(3 * i));
    }
    // Absolute resting places, turned into offsets below: the title at (0, 32) moves by (32, 64)
    // to reach (32, 96).
    const struct {
      float y, alpha;
      uint16_t delay;
    } rests[] = {{96.0f, 1.0f, 12}, {128.0f, 0.5f, 17}, {160.0f, 0.5f, 20}};
    for (size_t n = 0; n < 3; ++n) {
      TMenuWindow* window = WindowAt("loot", n);
      TMenuText* text = TextAt("loot", n);
      if (window == nullptr || text == nullptr) continue;
      SlideBy(*window, 32.0f - window->x, rests[n].y - window->y, rests[n].alpha, 10, rests[n].delay);
      SlideBy(*text, 32.0f - text->x, rests[n].y - text->y, rests[n].alpha, 10, rests[n].delay);
    }
    interfaceManager->menuCursor.MoveTo(32, 96);
    return;
  }
  if (StepSlides()) {
    cursor = 0;
    state = &TBarnMenu::SelectTopMenu;
  }
}
