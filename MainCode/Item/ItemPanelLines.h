// What every item panel is made of: the layout grid and the positions taken
// from it, the colours, the text of a percentage, and a writer that appends
// the panel's lines (alpha 0, no box, tag 0) at an origin to a named text list
// of the interface manager, with the blocks of lines that several panels
// share. Panels only append; clearing and revealing the list is the screen's.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "Interface/TInterfaceManager.h"
#include "Item/TItem.h"

// The panel grid: x offsets of the four columns, y offsets of the six rows.
inline constexpr int32_t PanelColumnX[4] = {32, 142, 252, 362};
inline constexpr int32_t PanelRowY[6] = {18, 34, 50, 66, 82, 98};

// A percentage value line: the value right-aligned in seven characters, a
// plus sign before a positive one, then "%".
std::string ValueColumnText(int16_t value);

namespace item_panel {

// Offsets from the panel origin.
constexpr int32_t TitleRow = PanelRowY[0];
// Stat rows 1 to 6, 12 apart: 38, 50, 62, 74, 86, 98.
constexpr int32_t StatRow(int k) { return PanelRowY[k - 1] + 24 - 4 * k; }
// Text rows 1 to 4, 16 apart: 43, 59, 75, 91.
constexpr int32_t TextRow(int k) { return PanelRowY[k] + 9; }
constexpr int32_t LabelA = PanelColumnX[0];
constexpr int32_t SlashColumn = LabelA + 24;
constexpr int32_t ValueA = LabelA + 30;
constexpr int32_t KindValue = LabelA + 60;
constexpr int32_t LabelB = PanelColumnX[1];
constexpr int32_t ValueB = LabelB + 12;
constexpr int32_t ElementLabel = PanelColumnX[2] - 18;
constexpr int32_t FamilyLabel = PanelColumnX[2] - 12;
constexpr int32_t ValueC = PanelColumnX[2] + 12;
constexpr int32_t SocketColumn = PanelColumnX[3] - 24;

struct Colour {
  float red, green, blue;
};
constexpr Colour White{1.0f, 1.0f, 1.0f};
constexpr Colour Yellow{1.0f, 1.0f, 0.0f};
constexpr Colour Red{1.0f, 0.0f, 0.0f};
constexpr Colour Blue{0.0f, 0.0f, 1.0f};

// Six labels of one column.
using Labels = std::array<const char*, 6>;
inline constexpr Labels StatLabels = {"Str", "Dex", "Int", "Con", "Vit", "Men"};
inline constexpr Labels FamilyLabels = {"獣人", "魔獣", "物質", "死霊", "魔人", "竜　"};
inline constexpr Labels RingElementLabels = {"火", "水", "風", "土", "光", "闇"};
inline constexpr Labels GuardElementLabels = {"対火", "対水", "対風", "対土", "対光", "対闇"};
// Parameter indices where the stat, element and family columns start.
constexpr int StatParams = 0;
constexpr int ElementParams = 6;
constexpr int FamilyParams = 12;

// What an open socket without an item, or a closed one, shows.
inline constexpr const char* EmptySocketMark = "----------------";

using ParamSet = std::array<int16_t, TItem::ParamCount>;
// GetParam 0 to 17: own values with the lower sockets' items, at most 100.
ParamSet ParamsOf(const TItem& item);

// The name of a single weapon-kind bit; empty for any other value.
std::string WeaponKindName(uint16_t weaponKind);
// An upper or lower socket's line: the held item's name, or the mark.
std::string SocketText(uint8_t open, uint32_t serial);

class TPanelLines {
 public:
  TPanelLines(const std::string& listName, int32_t x, int32_t y);

  void Add(const std::string& text, int32_t dx, int32_t dy, Colour colour = White);
  // Coloured by the sign of the value.
  void AddSigned(int16_t value, const std::string& text, int32_t dx, int32_t dy);
  // Six labels down the stat rows.
  void AddLabels(const Labels& labels, int32_t dx);
  // Six percentages of values[first..first + 5] down the stat rows.
  void AddPercents(const ParamSet& values, int first, int32_t dx);
  // The labels, then the percentages.
  void AddValueColumn(const Labels& labels, int32_t labelX, const ParamSet& values, int first, int32_t valueX);
  // A difference: plus sign, width 7, "%" after a parameter's.
  void AddDifference(int32_t difference, bool percent, int32_t dx, int32_t dy);
  // Six parameter differences down the stat rows.
  void AddDifferences(const ParamSet& shown, const ParamSet& against, int first, int32_t dx);

 private:
  TTextList& list;
  int32_t x;
  int32_t y;
};

}  // namespace item_panel
