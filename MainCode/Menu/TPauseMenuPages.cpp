// The status window's pages of the hero's values and of the passives in
// force: each builder empties its page's lists and fills them afresh at alpha
// 0; the status window and the quick view fade and slide them.
#include <algorithm>
#include <array>

#include "Common/vornString.h"
#include "Interface/TInterfaceManager.h"
#include "Menu/TPauseMenu.h"
#include "Menu/TPauseMenuPage.h"
#include "Status/THeroStatus.h"
#include "Status/TStatusManager.h"

namespace {

using vornSDK::Common::MakeString;

// The order is that of the indices passed to GetStatValue and GetBaseStat; moving a label here
// would put it beside another stat's numbers.
constexpr std::array<const char*, 6> StatLabels = {"STR", "DEX", "INT", "CON", "VIT", "MEN"};
constexpr float BarX = 249.0f;
constexpr float BarLength = 96.0f;
constexpr float BarHeight = 8.0f;

// A total's share of the track; 0 where the ratio means nothing (no positive
// largest total) or would run backwards (a negative total).
float BarWidth(int16_t total, int16_t largest) {
  if (largest <= 0 || total < 0) return 0.0f;
  // The largest total fills the whole track and the others scale to it: with a largest of 40, a
  // total of 30 gives 96 * 30 / 40 = 72.
  return BarLength * static_cast<float>(total) / static_cast<float>(largest);
}

}  // namespace

void TPauseMenu::MakeStatusBasicPage() {
  const THeroStatus& hero = *GetStatusManager()->GetHeroStatus();
  pause_page::TPageLists page(0);
  page.AddFrame();
  page.AddText(MakeString("Lv %d", static_cast<int>(hero.GetLevel())), 220, 138);
  page.AddText(MakeString("所持金　%6dベル", static_cast<int>(hero.GetMoney())), 310, 138);
  page.AddText("現在のHP / 最大HP", 220, 154);
  page.AddText(MakeString("%4d / %4d", static_cast<int>(hero.GetHp()), static_cast<int>(hero.GetMaxHp())), 352, 154);
  page.AddText(MakeString("物理攻撃力  %4d", static_cast<int>(hero.GetPhysicalAttack())), 220, 170);
  page.AddText(MakeString("物理防御力  %4d", static_cast<int>(hero.GetPhysicalDefense())), 322, 170);
  page.AddText(MakeString("魔法攻撃力  %4d", static_cast<int>(hero.GetMagicAttack())), 220, 186);
  page.AddText(MakeString("魔法防御力  %4d", static_cast<int>(hero.GetMagicDefense())), 322, 186);
  page.AddText("EXP / Next", 220, 202);
  page.AddText(MakeString("%6d / %6d", static_cast<int>(hero.GetExp()), static_cast<int>(hero.GetNextExp())), 328, 202);

  std::array<int16_t, StatLabels.size()> totals{};
  for (uint16_t i = 0; i < totals.size(); ++i) totals[i] = hero.GetStatValue(i);
  // The totals are gathered before any row is made, because each bar's width depends on the
  // largest of the six.
  const int16_t largest = *std::max_element(totals.begin(), totals.end());
  for (uint16_t i = 0; i < totals.size(); ++i) {
    const float y = 234.0f + 16.0f * i;
    const int16_t base = hero.GetBaseStat(i);
    page.AddText(StatLabels[i], 220, y);
    const float barY = y + 2.0f;
    // Each row appends a full-length green track, then the blue share at the same point, then the
    // graphbar piece. With no positive total the blue width is 0 and the track stays whole.
    page.windows.emplace_back("green", BarX, barY, 0.0f, BarLength, BarHeight, 0, TPauseMenu::SpriteMode);
    const float blueWidth = BarWidth(totals[i], largest);
    page.windows.emplace_back("blue", BarX, barY, 0.0f, blueWidth, BarHeight, 0, TPauseMenu::SpriteMode);
    page.windows.emplace_back("graphbar", BarX, barY, 0.0f, 0.0f, 0.0f, 0, TPauseMenu::SpriteMode);
    page.AddText(MakeString("%4d", static_cast<int>(base)), 352, y);
    // The part added to the base is shown with its sign: total 17 over base 12 gives "  +5", and
    // equal values give "  +0".
    page.AddText(MakeString("%+4d", totals[i] - base), 388, y);
  }
}

void TPauseMenu::MakeStatusPassivePage(uint16_t page) {
  const THeroStatus& hero = *GetStatusManager()->GetHeroStatus();
  // Passive pages count from 1 and follow the four fixed pages, so passive page 1 fills
  // "status_4". BuildPage subtracts the same 3 on its side.
  pause_page::TPageLists lists(page + 3);
  lists.AddFrame();
  lists.AddText(MakeString("ﾊﾟｯｼﾌﾞﾘｽﾄ%d", static_cast<int>(page)), 232, 139);
  for (size_t i = 0; i < PassivesPerPage; ++i) {
    // Page 1 starts at index 0 and page 2 at PassivesPerPage. The page must not be 0: the unsigned
    // subtraction would wrap to a huge index and nothing would be listed.
    const size_t j = (static_cast<size_t>(page) - 1) * PassivesPerPage + i;
    // The last page may be partly filled, and with no passives just the frame and title remain.
    if (j >= passives.size()) break;
    lists.AddText(hero.GetPassiveRecord(passives[j]).name, 244, 161.0f + 16.0f * i);
  }
}
