// What the item screens show of one item: its row (icon and name) and its
// detail panel.
#include <iterator>
#include <set>

#include "Common/vornLog.h"
#include "Common/vornString.h"
#include "Interface/TInterfaceManager.h"
#include "Menu/TMainMenu.h"

namespace {

// A kind word with no picture of its own (a weapon kind of no single bit, an
// armour kind outside 1-8) shows the first picture of its family, said once
// for each item id.
std::string FamilyPicture(TInterfaceManager& ui, const char* family, const TItem& item) {
  std::string name = vornSDK::Common::MakeString("%s%u", family, static_cast<unsigned>(item.weaponKind));
  if (ui.HasSprite(name)) return name;
  static std::set<uint32_t> told;
  if (told.insert(item.itemId).second) {
    vornSDK::Common::WriteLogLine(vornSDK::Common::MakeString("TMainMenu: item %u has no picture \"%s\"; %s1 shown",
                                                              static_cast<unsigned>(item.itemId), name.c_str(),
                                                              family));
  }
  return std::string(family) + "1";
}

std::string IconOf(TInterfaceManager& ui, const TItemManager& items, const TItem& item) {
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

}  // namespace

void TMainMenu::MakeItemLine(const std::string& windowList, const std::string& textList, const TItem* item) {
  TWindowList& windows = *ui->GetWindowList(windowList);
  TTextList& texts = *ui->GetTextList(textList);
  windows.emplace_back("icon", IconOf(*ui, *items, *item), 0.0f, 0.0f, 0.0f, item->serial, SpriteMode);
  // "  %- 16s": two spaces, the name left-aligned in 16 bytes, never cut.
  std::string line = "  " + item->name;
  if (item->name.size() < 16) line.append(16 - item->name.size(), ' ');
  texts.emplace_back(line, 1.0f, 1.0f, 1.0f, 0.0f, 0, 0, item->serial);
}

void TMainMenu::MakeItemDetail(const std::string& textList, uint32_t serial, uint16_t viewMode, uint8_t slide,
                               bool fadeIn, uint16_t delay, bool animate) {
  TTextList& texts = *ui->GetTextList(textList);
  const size_t before = texts.size();
  Item(serial).DrawDetail(textList, DetailX, DetailY, viewMode);
  if (!animate) {
    for (TMenuText& line : texts) line.alpha = 1.0f;
    return;
  }
  const float offset = slide == 1 ? -6.0f : slide == 2 ? 6.0f : 0.0f;
  for (auto line = std::next(texts.begin(), static_cast<std::ptrdiff_t>(before)); line != texts.end(); ++line) {
    const float x = line->x, y = line->y;
    if (fadeIn) {
      textMoves.push_back(TextMove().Set(&*line, x + offset, y, 0.0f, x, y, 1.0f, 3, delay, 1));
    } else {
      textMoves.push_back(TextMove().Set(&*line, x, y, 1.0f, x + offset, y, 0.0f, 3, delay, 1));
    }
  }
}
