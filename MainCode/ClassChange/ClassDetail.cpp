// What the class change shows: the page of open classes, a row's text and the
// five detail lines of a class.
#include <iterator>

#include "ClassChange/ClassChangeScreen.h"
#include "Common/vornString.h"
#include "Status/HeroStatusTables.h"
#include "Status/TStatusManager.h"

namespace {

// The weapon kinds in the order the detail line names them.
constexpr uint32_t DetailWeaponKinds[] = {0x4, 0x8, 0x1, 0x2, 0x10, 0x20, 0x100, 0x80, 0x40};

}  // namespace

// Closed classes count neither toward skip nor toward count. With 12 open, skip 2 and count 9 give
// the third to the eleventh. The page holds pointers into the class table, not copies.
void ListOpenClasses(ClassPage& page, uint32_t skip, uint16_t count) {
  page.clear();
  uint32_t number = 0;
  for (const auto& [bit, record] : GetClassTable()) {
    if (page.size() >= count) return;
    if (record.available == 0) continue;
    if (number++ >= skip) page.push_back(&record);
  }
}

std::string ClassRowText(const TClassRecord& record) {
  return vornSDK::Common::MakeString("　%- 16s  %5dLv", record.name.c_str(), static_cast<int>(record.level));
}

void BuildClassDetail(TBarnMenu& menu, const std::string& list, uint32_t classBit, int32_t x0, int32_t y0) {
  const TClassRecord& record = GetStatusManager()->GetHeroStatus()->GetClassRecord(classBit);
  int levels[std::size(DetailWeaponKinds)];
  // The format string below names the weapons by position, so its order and that of
  // DetailWeaponKinds must be changed together.
  for (size_t i = 0; i < std::size(DetailWeaponKinds); ++i) levels[i] = record.GetWeaponLevel(DetailWeaponKinds[i]);
  const std::string weapons = vornSDK::Common::MakeString(
      "魔法Lv%d 短Lv%d 細Lv%d 剣Lv%d 曲Lv%d 刀Lv%d 斧Lv%d 槌Lv%d 杖Lv%d 棍Lv%d", static_cast<int>(record.ringLevel),
      levels[0], levels[1], levels[2], levels[3], levels[4], levels[5], levels[6], levels[7], levels[8]);
  // Text is held by reference, so the record and the weapons string must outlive the loop that
  // appends the lines.
  const struct {
    int32_t dy;
    const std::string& text;
  } lines[] = {{18, record.name},
               {43, weapons},
               {59, record.description[1]},
               {75, record.description[2]},
               {91, record.description[3]}};
  TTextList& texts = *menu.interfaceManager->GetTextList(list);
  for (const auto& line : lines) texts.emplace_back(line.text, 1.0f, 1.0f, 1.0f, 0.0f, x0 + 32, y0 + line.dy, 0);
}

void ShowClassDetail(TBarnMenu& menu, const std::string& list, uint32_t classBit, bool fadeIn, uint16_t delay,
                     bool animate) {
  // A bit no open class has (none is open) shows nothing.
  if (classBit == 0) return;
  TTextList& texts = *menu.interfaceManager->GetTextList(list);
  // The list may already hold lines, and only those appended after this count are faded.
  const size_t before = texts.size();
  BuildClassDetail(menu, list, classBit, TBarnMenu::DetailX, TBarnMenu::DetailY);
  if (!animate) {
    // Lights the entire list, not just the new lines, which suits a list the caller has cleared.
    for (TMenuText& text : texts) text.alpha = 1.0f;
    return;
  }
  const float from = fadeIn ? 0.0f : 1.0f;
  for (auto text = std::next(texts.begin(), static_cast<std::ptrdiff_t>(before)); text != texts.end(); ++text) {
    // Start and end positions are equal, so only the alpha changes: 0 to 1 when fading in, 1 to 0
    // when fading out.
    menu.SlideFrom(*text, text->x, text->y, from, text->x, text->y, 1.0f - from, 3, delay);
  }
}
