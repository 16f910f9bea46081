/*
 * Builds what a menu list shows of an item by appending to the interface manager's named lists. A
 * row is one icon window and one text line, joined by the item's serial. A detail panel is written
 * by the item itself; the lines it added are then either shown at once or given slides, which the
 * caller receives.
 */
#include "Item/ItemListRows.h"

#include <iterator>

#include "Common/vornString.h"

namespace {

std::string FamilyPicture(TInterfaceManager& ui, const char* family, const TItem& item) {
  std::string name = vornSDK::Common::MakeString("%s%u", family, static_cast<unsigned>(item.weaponKind));
  // Family "wepon" with kind 4 asks for "wepon4"; if that is missing, a note is written and
  // "wepon1" is returned.
  if (ui.HasSprite(name)) return name;
  ui.GetNotes().Write(vornSDK::Common::MakeString("ItemRowIcon: item %u has no picture \"%s\"; %s1 shown",
                                                  static_cast<unsigned>(item.itemId), name.c_str(), family));
  return std::string(family) + "1";
}

}  // namespace

std::string ItemRowIcon(TInterfaceManager& ui, const TItemManager& items, const TItem& item) {
  // Tested before the kind, so a worn weapon shows "equ" and not its own picture.
  if (items.IsEquipped(item)) return "equ";
  switch (item.kind) {
    case TItem::KindBuildup:
      return "buildup";
    case TItem::KindImportant:
      return "important";
    case TItem::KindWeapon:
      return FamilyPicture(ui, "wepon", item);
    case TItem::KindRing:
      return "ring";
    case TItem::KindArmour:
      return FamilyPicture(ui, "guard", item);
    case TItem::KindSkill:
      return "skill";
    case TItem::KindMagic:
      return "magic";
    default:
      // Plain and socket items; an unknown kind keeps its row in step too.
      return "item";
  }
}

std::string ItemRowText(const TItem& item) {
  std::string line = "  " + item.name;
  // The sizes are unsigned: without this test a 20-byte name would make 16 - 20 wrap to a huge
  // count. A 10-byte name gets 6 spaces.
  if (item.name.size() < 16) line.append(16 - item.name.size(), ' ');
  return line;
}

void AddItemRow(TInterfaceManager& ui, const TItemManager& items, const std::string& windowList,
                const std::string& textList, const TItem& item, uint32_t spriteMode) {
  ui.GetWindowList(windowList)->emplace_back("icon", ItemRowIcon(ui, items, item), 0.0f, 0.0f, 0.0f, item.serial,
                                             spriteMode);
  ui.GetTextList(textList)->emplace_back(ItemRowText(item), 1.0f, 1.0f, 1.0f, 0.0f, 0, 0, item.serial);
}

void AddItemDetailLines(TInterfaceManager& ui, const std::string& textList, const TItem& item, int32_t x, int32_t y,
                        uint16_t page, const TDetailMotion& motion, std::list<TSpriteMove<TMenuText>>& moves) {
  TTextList& texts = *ui.GetTextList(textList);
  // DrawDetail appends to this same list, so the old size marks where the new lines start; earlier
  // lines get no slide.
  const size_t before = texts.size();
  item.DrawDetail(textList, x, y, page);
  if (!motion.animate) {
    for (TMenuText& line : texts) line.alpha = 1.0f;
    return;
  }
  for (auto line = std::next(texts.begin(), static_cast<std::ptrdiff_t>(before)); line != texts.end(); ++line) {
    const float lineX = line->x, lineY = line->y;
    TSpriteMove<TMenuText> move;
    if (motion.fadeIn) {
      // With offset 20, a line laid out at x 100 comes in from 120 to 100, and goes out from 100
      // to 120 in the other branch.
      move.Set(&*line, lineX + motion.offset, lineY, 0.0f, lineX, lineY, 1.0f, 3, motion.delay, 1);
    } else {
      move.Set(&*line, lineX, lineY, 1.0f, lineX + motion.offset, lineY, 0.0f, 3, motion.delay, 1);
    }
    moves.push_back(move);
  }
}
