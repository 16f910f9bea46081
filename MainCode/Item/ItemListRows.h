// What the menus' item lists show of one item: its row (the icon window and
// the name line) and its detail panel. The item menu and the storage keeper's
// lists build theirs here, so both show an item alike.
#pragma once

#include <cstdint>
#include <list>
#include <string>

#include "Interface/TInterfaceManager.h"
#include "Item/TItemManager.h"
#include "MenuKit/TSpriteMove.h"

// The icon of the item's row: "equ" while it is worn, else its kind's picture
// ("wepon%d" and "guard%d" by its icon number; a number the sprite table lacks
// shows the family's first picture, logged once per item id with the
// interface manager's notes).
std::string ItemRowIcon(TInterfaceManager& ui, const TItemManager& items, const TItem& item);
// The name as a row shows it: "  %- 16s" (two spaces, then the name padded to
// 16 bytes, never cut).
std::string ItemRowText(const TItem& item);
// Appends the row: the icon window (id the item's serial, the sprite mode
// given) to the window list and the white name line (tag the serial) to the
// text list, both at (0, 0) with alpha 0.
void AddItemRow(TInterfaceManager& ui, const TItemManager& items, const std::string& windowList,
                const std::string& textList, const TItem& item, uint32_t spriteMode);

// How the detail panel's new lines come: at once at full alpha (every line of
// the list then shows), or faded in or out over 3 decelerating frames after a
// delay, from or to `offset` pixels beside their place.
struct TDetailMotion {
  bool animate = false;
  bool fadeIn = true;
  float offset = 0.0f;
  uint16_t delay = 0;
};
// Appends the item's detail lines of the page, laid out from (x, y), to the
// text list; animated lines get their slides in `moves`.
void AddItemDetailLines(TInterfaceManager& ui, const std::string& textList, const TItem& item, int32_t x, int32_t y,
                        uint16_t page, const TDetailMotion& motion, std::list<TSpriteMove<TMenuText>>& moves);
