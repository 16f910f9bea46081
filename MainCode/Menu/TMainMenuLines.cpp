// What the item screens show of one item: its row (icon and name) and its
// detail panel.
#include "Item/ItemListRows.h"
#include "Menu/TMainMenu.h"

void TMainMenu::MakeItemLine(const std::string& windowList, const std::string& textList, const TItem* item) {
  AddItemRow(*ui, *items, windowList, textList, *item, SpriteMode);
}

void TMainMenu::MakeItemDetail(const std::string& textList, uint32_t serial, uint16_t viewMode, uint8_t slide,
                               bool fadeIn, uint16_t delay, bool animate) {
  const float offset = slide == 1 ? -6.0f : slide == 2 ? 6.0f : 0.0f;
  AddItemDetailLines(*ui, textList, Item(serial), DetailX, DetailY, viewMode, {animate, fadeIn, offset, delay},
                     slides.textMoves);
}
