// Every page the screens show of an item of the sample game reads whole: on
// no page of any item does one text run into another or off the screen.
// Every item of the tables is made and drawn in each view its kind offers
// (detail, comparison with the worn piece, description; for a piece with a
// recipe its materials set and the three refining views; the compose
// preview with a partner above and below), once with nothing worn and once
// with a piece of each kind worn. A text takes the game's glyph cells, six
// pixels a byte and twelve high, its leading and trailing blanks left out.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "Interface/TInterfaceDrawing.h"
#include "Interface/TInterfaceManager.h"
#include "Item/TItemManager.h"
#include "support/game/headless_game.h"

namespace {

using ItemPtr = TItemManager::ItemPtr;

// The origin the storage keeper, the shops, the blacksmith and the
// alchemist draw at; the item menu's is the same layout moved.
constexpr int32_t PanelX = 80, PanelY = 336;
constexpr int32_t ScreenWidth = 640, ScreenHeight = 480;

// A Shift_JIS text's first and last inked byte (end exclusive); both 0 for
// a text of blanks only.
std::pair<size_t, size_t> InkedBytes(const std::string& text) {
  size_t first = std::string::npos, end = 0;
  for (size_t at = 0; at < text.size();) {
    const auto lead = static_cast<uint8_t>(text[at]);
    const size_t width = (lead >= 0x81 && lead <= 0x9F) || (lead >= 0xE0 && lead <= 0xFC) ? 2 : 1;
    const bool blank = lead == ' ' || (width == 2 && at + 1 < text.size() && lead == 0x81 &&
                                       static_cast<uint8_t>(text[at + 1]) == 0x40);
    if (!blank) {
      if (first == std::string::npos) first = at;
      end = std::min(at + width, text.size());
    }
    at += width;
  }
  return first == std::string::npos ? std::pair<size_t, size_t>{0, 0} : std::pair<size_t, size_t>{first, end};
}

struct Ink {
  std::string text;
  int32_t x0, y0, x1, y1;
};

std::vector<Ink> InkOf(const TTextList& lines) {
  std::vector<Ink> inks;
  for (const TMenuText& line : lines) {
    const auto [first, end] = InkedBytes(line.text);
    if (end == 0) continue;
    const auto x = static_cast<int32_t>(line.x), y = static_cast<int32_t>(line.y);
    inks.push_back({line.text, x + TextByteWidth * static_cast<int32_t>(first), y,
                    x + TextByteWidth * static_cast<int32_t>(end), y + TextHeight});
  }
  return inks;
}

class SampleItemPages : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(game.Start());
    game.Step(5);
    items = GetItemManager();
    for (const auto& [id, record] : items->GetItemRecords()) ids.push_back(id);
  }

  // The item's page drawn afresh into "exp"; every fault of it reported
  // under `page`.
  void ExpectPageReads(const ItemPtr& item, const std::string& page, const std::function<void()>& draw) {
    TTextList& exp = *GetInterfaceManager()->GetTextList("exp");
    exp.clear();
    draw();
    const std::vector<Ink> inks = InkOf(exp);
    exp.clear();
    const std::string what = "item " + std::to_string(item->itemId) + ", " + page + ": ";
    for (size_t a = 0; a < inks.size(); ++a) {
      const Ink& i = inks[a];
      EXPECT_TRUE(i.x0 >= 0 && i.y0 >= 0 && i.x1 <= ScreenWidth && i.y1 <= ScreenHeight)
          << what << "\"" << i.text << "\" at (" << i.x0 << ", " << i.y0 << ") runs off the screen";
      for (size_t b = a + 1; b < inks.size(); ++b) {
        const Ink& j = inks[b];
        const bool over = i.x0 < j.x1 && j.x0 < i.x1 && i.y0 < j.y1 && j.y0 < i.y1;
        EXPECT_FALSE(over) << what << "\"" << i.text << "\" at (" << i.x0 << ", " << i.y0 << ")-(" << i.x1 << ", "
                           << i.y1 << ") runs into \"" << j.text << "\" at (" << j.x0 << ", " << j.y0 << ")-("
                           << j.x1 << ", " << j.y1 << ")";
      }
    }
  }

  // An item of the first record of the kind (and armour part), made.
  ItemPtr FirstOf(uint32_t kind, uint16_t part = 0) {
    for (const auto& [id, record] : items->GetItemRecords()) {
      const ItemPtr item = items->CreateItem(id);
      if (item->kind == kind && (kind != TItem::KindArmour || item->armourPart == part)) return item;
      items->DeleteItem(item);
    }
    return ItemPtr();
  }

  void WearAPieceOfEachKind() {
    items->SetEquipped(TItem::KindWeapon, 0, FirstOf(TItem::KindWeapon));
    items->SetEquipped(TItem::KindRing, 0, FirstOf(TItem::KindRing));
    for (uint16_t part = 0; part < 3; ++part) items->SetEquipped(TItem::KindArmour, part, FirstOf(TItem::KindArmour, part));
  }

  void ExpectEveryPageOfEveryItemReads(const std::string& worn) {
    for (const uint32_t id : ids) {
      const ItemPtr item = items->CreateItem(id);
      const bool equipment = (item->kind & TItem::KindEquipment) != 0;
      for (uint16_t mode = 0; mode < (equipment ? 3 : 1); ++mode) {
        ExpectPageReads(item, worn + ", view " + std::to_string(mode),
                        [&] { item->DrawDetail("exp", PanelX, PanelY, mode); });
      }
      if (!equipment) continue;
      ExpectComposePreviewsRead(item, worn);
      if (item->kind == TItem::KindArmour) continue;
      const auto recipes = items->GetRecipes().find(id);
      if (recipes == items->GetRecipes().end()) continue;
      for (size_t r = 0; r < std::min<size_t>(recipes->second.size(), 2); ++r) {
        const ItemPtr refined = WithMaterials(id, recipes->second[r]);
        for (uint16_t mode = 3; mode <= 5; ++mode) {
          ExpectPageReads(refined, worn + ", recipe " + std::to_string(r) + ", view " + std::to_string(mode),
                          [&] { refined->DrawDetail("exp", PanelX, PanelY, mode); });
        }
      }
    }
  }

  // The compose preview with the first partner that fits above (a skill in
  // a weapon, a magic in a ring) and the first reinforcement item below.
  void ExpectComposePreviewsRead(const ItemPtr& host, const std::string& worn) {
    if (!skill) {
      skill = FirstOf(TItem::KindSkill);
      magic = FirstOf(TItem::KindMagic);
      buildup = FirstOf(TItem::KindBuildup);
    }
    const ItemPtr& above = host->kind == TItem::KindRing ? magic : skill;
    const ItemPtr& below = buildup;
    const struct {
      const ItemPtr& partner;
      uint16_t socket;
    } partners[] = {{above, 0}, {below, 5}};
    for (const auto& p : partners) {
      if (!p.partner) continue;
      for (uint16_t mode = 0; mode < 2; ++mode) {
        ExpectPageReads(host, worn + ", compose socket " + std::to_string(p.socket) + ", view " + std::to_string(mode),
                        [&] { host->DrawSynthesisView("exp", PanelX, PanelY, mode, p.partner->serial, p.socket); });
      }
    }
  }

  // An item of the id with the recipe's materials in its lower sockets.
  ItemPtr WithMaterials(uint32_t id, const TCreateWeponRecord& recipe) {
    const ItemPtr item = items->CreateItem(id);
    for (int k = 0; k < TItem::SocketCount; ++k) {
      item->lowerSockets[k] = 1;
      item->lowerSocketSerials[k] = recipe.materials[k] != 0 ? items->CreateItem(recipe.materials[k])->serial : 0;
    }
    EXPECT_NE(items->GetRefineResult(item->serial), 0u) << "item " << id << " refines with its recipe's materials";
    return item;
  }

  vorn_test::HeadlessGame game;
  TItemManager* items = nullptr;
  std::vector<uint32_t> ids;
  ItemPtr skill, magic, buildup;
};

TEST_F(SampleItemPages, NoTextRunsIntoAnotherOnAnyPageOfAnyItem) {
  ASSERT_GT(ids.size(), 40u) << "the sample's item tables";
  ExpectEveryPageOfEveryItemReads("nothing worn");
  WearAPieceOfEachKind();
  ExpectEveryPageOfEveryItemReads("a piece of each kind worn");
}

}  // namespace
