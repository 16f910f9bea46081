// What the storage screen's lists are made of: the page collector, the rows,
// the detail panel, the sub-type value and the socket display.
#include <algorithm>

#include "Common/vornString.h"
#include "Item/ItemListRows.h"
#include "Item/ItemListing.h"
#include "Storage/TBarnMenu.h"

namespace {

// Compares the field that divides the given category: weapon kind, armour part or item kind. Rings
// have no division, so each one passes. The mask has to be exactly one category, as a combination
// of several matches no case and rejects the item.
bool OfSubType(const TItem& item, uint32_t mask, uint32_t value) {
  switch (mask) {
    case TBarnMenu::WeaponCategory:
      return item.weaponKind == value;
    case TBarnMenu::ArmourCategory:
      return item.armourPart == value;
    case TBarnMenu::RingCategory:
      return true;
    case TBarnMenu::ItemCategory:
      return item.kind == value;
    default:
      return false;
  }
}

}  // namespace

// Fills out with at most take items after the first skip ones. The listing is rebuilt and sorted
// on each call, so moved items show up at once. The entries are plain pointers to the manager's
// items and must not be kept beyond the items' life.
void TBarnMenu::CollectPage(Page& out, uint32_t mask, uint32_t listSide, uint32_t skip, uint16_t take, bool filter,
                            uint32_t subTypeValue) {
  out.clear();
  listing.clear();
  const auto where = static_cast<uint8_t>(listSide);
  for (const auto& [serial, held] : ListingSource(*itemManager, mask, where)) {
    TItem& item = *held;
    if ((item.kind & mask) == 0 || (filter && !OfSubType(item, mask, subTypeValue))) continue;
    listing.push_back({ListingKey(*itemManager, item, where), serial, &item});
  }
  // The item manager's order: by key, a key's items as their source holds
  // them (by serial).
  std::sort(listing.begin(), listing.end(), [](const ListingEntry& a, const ListingEntry& b) {
    // The serial breaks ties between equal keys, which keeps the order fixed from one call to the
    // next. Paging by skip relies on that, or rows could change places while scrolling.
    return a.key != b.key ? a.key < b.key : a.serial < b.serial;
  });
  // A skip at or past the end gives an empty page. With 12 items, a skip of 8 and a take of 11,
  // the page holds the last 4.
  for (size_t i = skip; i < listing.size() && out.size() < take; ++i) out.push_back(listing[i].item);
}

void TBarnMenu::AddItemRow(const std::string& windowList, const std::string& textList, const TItem* item) {
  ::AddItemRow(*interfaceManager, *itemManager, windowList, textList, *item, SpriteMode);
}

void TBarnMenu::AddItemDetail(const std::string& textList, uint32_t serial, uint16_t detail, uint8_t slide,
                              bool fadeIn, uint16_t delay, bool animate) {
  // Serial 0 stands for no item, as with an empty socket or an empty page, and adds no lines.
  // Callers can therefore pass SocketContent's result on without a test.
  if (serial == 0) return;
  const TItemManager::ItemPtr item = itemManager->GetItem(serial);
  // Slide 0 leaves the lines in place, 1 gives an offset of -6 and other values +6.
  const float offset = slide == 0 ? 0.0f : slide == 1 ? -6.0f : 6.0f;
  AddItemDetailLines(*interfaceManager, textList, *item, DetailX, DetailY, detail, {animate != 0, fadeIn, offset, delay},
                     slides.textMoves);
}

uint32_t TBarnMenu::GetSubTypeValue() const {
  if (categoryKind == RingCategory) return 0;
  const TTextList& labels = Texts("barnselect");
  // The last label is the newest. While ChangeSubType slides, the old label is still in the list
  // ahead of it, so reading the front would give the page being left.
  return labels.empty() ? 0 : labels.back().tag;
}

// Numbers below SocketCount are the upper row and the rest the lower one, so the number must stay
// below twice SocketCount. With five to a row, socket 7 is lower socket 2. The result is the
// serial of the item set there, 0 if none, and serial must name an existing item.
uint32_t TBarnMenu::SocketContent(uint32_t serial, uint16_t socket) const {
  const TItemManager::ItemPtr item = itemManager->GetItem(serial);
  return socket < TItem::SocketCount ? item->socketSerials[socket]
                                     : item->lowerSocketSerials[socket - TItem::SocketCount];
}

void TBarnMenu::AddSocketWindows(uint32_t serial, float x) {
  TWindowList& hole = Windows("hole");
  hole.emplace_back("hole", "0relief_left", x, 192.0f, 0.0f, 0, SpriteMode);
  hole.emplace_back("hole", "0relief_right", x + 208.0f, 192.0f, 0.0f, 0, SpriteMode);
  for (float y : {192.0f, 224.0f}) {
    for (int k = 0; k < TItem::SocketCount; ++k) {
      // The holes stand 32 apart from x + 56. With x = 384 the first is made at 440;
      // EnterSocketView then slides everything 32 to the left, and it comes to rest at 408.
      hole.emplace_back("hole", "hole", x + 56.0f + 32.0f * static_cast<float>(k), y, 0.0f, 0, SpriteMode);
    }
  }
  const TItemManager::ItemPtr item = itemManager->GetItem(serial);
  for (int k = 0; k < TItem::SocketCount; ++k) {
    const float socketX = x + 56.0f + 32.0f * static_cast<float>(k);
    // Each pass handles one column, the upper and the lower socket together. The numbers are the
    // ones SocketContent takes.
    const struct {
      int number;
      uint32_t content;
      uint8_t open;
      float y;
    } sockets[] = {{k, item->socketSerials[k], item->sockets[k], 192.0f},
                   {k + TItem::SocketCount, item->lowerSocketSerials[k], item->lowerSockets[k], 224.0f}};
    for (const auto& socket : sockets) {
      if (socket.content != 0) {
        const TItemManager::ItemPtr set = itemManager->GetItem(socket.content);
        // The socket number in the window's name keeps two sockets with the same icon apart, and
        // extra carries the serial of the item set in the socket.
        hole.emplace_back(vornSDK::Common::MakeString("%s%d", set->iconName.c_str(), socket.number), set->iconName,
                          socketX, socket.y, 0.0f, set->serial, SpriteMode);
      } else if (socket.open == 0) {
        // A socket with neither an item nor its open flag gets a void picture at the hole's place.
        // An open empty socket gets no further window, so the plain hole made above is what shows.
        hole.emplace_back(vornSDK::Common::MakeString("null%d", socket.number), "hole_void00", socketX, socket.y,
                          0.0f, 0, SpriteMode);
      }
    }
  }
}
