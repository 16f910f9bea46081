// Item panel tests: an empty item manager (items and records made by hand),
// the hero in class 0x1 at level 1, and the text list "exp" read back as rows
// of (text, colour, x, y) relative to the origin the panels were drawn at.
#pragma once

#include <gtest/gtest.h>

#include <initializer_list>
#include <ostream>
#include <string>
#include <vector>

#include "Item/TItemManager.h"
#include "Status/THeroStatus.h"
#include "support/temp_dir.h"

namespace panel_test {

// Colours: 'w' white, 'y' yellow, 'r' red, 'g' green, 'b' blue.
struct Row {
  std::string text;
  char colour;
  int x, y;
  bool operator==(const Row&) const = default;
};
std::ostream& operator<<(std::ostream& out, const Row& row);
using Rows = std::vector<Row>;

using Texts = std::vector<const char*>;
inline const Texts StatLabels = {"Str", "Dex", "Int", "Con", "Vit", "Men"};
inline const Texts FamilyLabels = {"獣人", "魔獣", "物質", "死霊", "魔人", "竜　"};
inline const Texts RingLabels = {"火", "水", "風", "土", "光", "闇"};
inline const Texts GuardLabels = {"対火", "対水", "対風", "対土", "対光", "対闇"};

// Rows down the stat rows (38 to 98) at x.
Rows Column(const Texts& texts, char colour, int x);
Rows operator+(Rows a, const Rows& b);
// Six white "      0%" down the stat rows at x.
Rows Zeros(int x);
// The same with the lines of the stat rows given (1 to 6) in their colours.
struct Changed {
  int row;
  const char* text;
  char colour;
};
Rows ZerosBut(int x, std::initializer_list<Changed> changed);
// "----------------" on the stat rows first to last (1 to 6) at 338.
Rows Marks(int first, int last);
// A record of the id and name (not filed).
TItemRecord NewRecord(uint32_t id, const char* name);

class PanelTest : public ::testing::Test {
 protected:
  static constexpr int OriginX = 80;
  static constexpr int OriginY = 336;
  using ItemPtr = vornSDK::VTL::smart_ptr<TItem>;

  PanelTest();
  ~PanelTest() override;

  // A filed item of the kind that class 0x1 may wear at level 1.
  ItemPtr Make(uint32_t kind, const char* name = "item");
  // An equipment item with base value 10 of limit 50 at power level 0.
  ItemPtr MakeEquipment(uint32_t kind, const char* name);
  // The held item set into the host's upper or lower socket k (open).
  void SetUpper(TItem& host, int k, const ItemPtr& held);
  void SetLower(TItem& host, int k, const ItemPtr& held);
  void Obtain(uint32_t classBit);
  // The host becomes item `baseId` holding the material 5001 in lower socket
  // 0, which a recipe refines into `resultId`.
  void MakeRefinable(TItem& host, uint32_t baseId, uint32_t resultId);

  // The rows of one view drawn into the emptied list.
  Rows Draw(const ItemPtr& item, uint16_t mode) const;
  Rows DrawSynthesis(const ItemPtr& host, uint16_t mode, const ItemPtr& partner, uint16_t socket) const;
  // The list's rows, every line checked to have alpha 0, no box and tag 0.
  Rows Lines() const;
  void Clear() const;
  THeroStatus& Hero() const;

  vorn_test::TempDir dir;
  TItemManager& items;
};

}  // namespace panel_test
