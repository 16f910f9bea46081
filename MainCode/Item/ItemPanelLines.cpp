/*
 * Turns item values into text and appends it as lines to one text list. Positions are given
 * relative to the panel's origin, which the writer adds. The column methods walk the six stat rows
 * and end in the single-line methods, so labels and values of the same index share a row.
 */
#include "Item/ItemPanelLines.h"

#include "Item/TItemManager.h"
#include "MenuKit/FormatSignedValue.h"
#include "MenuKit/MakeSignedText.h"

// A value of 12 becomes "+12" padded to seven characters, then "%".
std::string ValueColumnText(int16_t value) { return FormatSignedValue(value, true, 7) + "%"; }

namespace item_panel {

namespace {

constexpr uint16_t ValueWidth = 7;
constexpr const char* const KindNames[] = {"剣", "曲", "短", "細", "刀", "斧", "棍", "杖", "槌"};

}  // namespace

ParamSet ParamsOf(const TItem& item) {
  ParamSet values{};
  for (int i = 0; i < TItem::ParamCount; ++i) values[i] = item.GetParam(i);
  return values;
}

std::string WeaponKindName(uint16_t weaponKind) {
  for (int k = 0; k < 9; ++k) {
    // Compares the whole value, so 0x4 gives the third name while 0 or a combination such as 0x3
    // gives none.
    if (weaponKind == (1u << k)) return KindNames[k];
  }
  return std::string();
}

std::string SocketText(uint8_t open, uint32_t serial) {
  if (open == 0 || serial == 0) return EmptySocketMark;
  // A filled socket's serial must belong to an item the manager still has, as its name is read
  // without a test.
  return GetItemManager()->GetItem(serial)->name;
}

// The list is bound by reference here, so it must exist already and outlive the writer.
TPanelLines::TPanelLines(const std::string& listName, int32_t x, int32_t y)
    : list(*GetInterfaceManager()->GetTextList(listName)), x(x), y(y) {}

void TPanelLines::Add(const std::string& text, int32_t dx, int32_t dy, Colour colour) {
  list.emplace_back(text, colour.red, colour.green, colour.blue, 0.0f, x + dx, y + dy, 0);
}

void TPanelLines::AddSigned(int16_t value, const std::string& text, int32_t dx, int32_t dy) {
  list.push_back(MakeSignedText(value, text, x + dx, y + dy, 0));
}

void TPanelLines::AddLabels(const Labels& labels, int32_t dx) {
  for (int k = 0; k < 6; ++k) Add(labels[k], dx, StatRow(k + 1));
}

// Reads six values from the start index, so the last usable start is 12, for parameters 12 to 17.
void TPanelLines::AddPercents(const ParamSet& values, int first, int32_t dx) {
  for (int k = 0; k < 6; ++k) {
    const int16_t value = values[first + k];
    AddSigned(value, ValueColumnText(value), dx, StatRow(k + 1));
  }
}

void TPanelLines::AddValueColumn(const Labels& labels, int32_t labelX, const ParamSet& values, int first,
                                 int32_t valueX) {
  AddLabels(labels, labelX);
  AddPercents(values, first, valueX);
}

void TPanelLines::AddDifference(int32_t difference, bool percent, int32_t dx, int32_t dy) {
  std::string text = FormatSignedLong(difference, true, ValueWidth);
  if (percent) text += "%";
  // The text holds the full difference; only the value that picks the colour is narrowed to 16
  // bits.
  AddSigned(static_cast<int16_t>(difference), text, dx, dy);
}

void TPanelLines::AddDifferences(const ParamSet& shown, const ParamSet& against, int first, int32_t dx) {
  for (int k = 0; k < 6; ++k) {
    const int i = first + k;
    AddDifference(static_cast<int16_t>(shown[i]) - static_cast<int16_t>(against[i]), true, dx, StatRow(k + 1));
  }
}

}  // namespace item_panel
