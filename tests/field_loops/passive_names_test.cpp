// The passives of tk00 as the player reads them: every one has a name of its
// own, no numbered stand-in, short enough for the status page's list and for
// the notice that announces it; the first slime of a new game brings the
// first level-up, whose notices name the passive it grants.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "Interface/TInterfaceDrawing.h"
#include "Interface/TInterfaceManager.h"
#include "Interface/TNoticeBanner.h"
#include "Loop/TBattleLoop.h"
#include "Status/THeroStatus.h"
#include "Status/TStatusManager.h"
#include "field_steps.h"
#include "support/game/headless_game.h"

namespace {

using vorn_test::HeadlessGame;

constexpr uint32_t FirstPassive = 1, LastPassive = 34;
// The status page's passive list: names drawn from x 244 inside the page's
// frame, which ends at 192 + 256.
constexpr int32_t ListX = 244, PageRight = 192 + 256;
constexpr const char* Learned = "を習得した";
// The placeholder form a sample once used for every passive.
constexpr const char* Numbered = "パッシブ";

int32_t Width(const std::string& text) { return TextByteWidth * static_cast<int32_t>(text.size()); }

TEST(PassiveNames, EachPassiveHasANameOfItsOwnThatFitsTheStatusPageAndTheNotice) {
  HeadlessGame game;
  ASSERT_TRUE(field_steps::NewGame(game)) << game.Log();
  const THeroStatus& hero = *GetStatusManager()->GetHeroStatus();
  std::set<std::string> seen;
  for (uint32_t id = FirstPassive; id <= LastPassive; ++id) {
    const std::string& name = hero.GetPassiveRecord(id).name;
    EXPECT_FALSE(name.empty()) << "passive " << id;
    EXPECT_NE(name.rfind(Numbered, 0), 0u) << "passive " << id << " is still numbered: " << name;
    EXPECT_TRUE(seen.insert(name).second) << "passive " << id << " shares its name " << name;
    EXPECT_LE(ListX + Width(name), PageRight) << "passive " << id << " runs out of the status page";
    EXPECT_LE(Width(name + Learned), static_cast<int32_t>(TNoticeBanner::FrameWidth))
        << "passive " << id << "'s notice runs out of its frame";
  }
  EXPECT_EQ(game.Close(), 0);
}

TEST(PassiveNames, TheFirstLevelUpOfANewGameNamesThePassiveItGrants) {
  HeadlessGame game;
  TBattleLoop* floor = field_steps::NewGameIn<TBattleLoop>(game, SceneDungeon, field_steps::DungeonMap);
  ASSERT_NE(floor, nullptr) << game.Log();
  THeroStatus& hero = *GetStatusManager()->GetHeroStatus();
  ASSERT_EQ(hero.GetLevel(), 1u);
  std::vector<uint32_t> held;
  for (uint32_t id = FirstPassive; id <= LastPassive; ++id) {
    if (hero.HasPassive(id)) held.push_back(id);
  }

  // The floor's own notice has come and gone.
  const TNoticeBanner& banner = GetInterfaceManager()->GetNoticeBanner();
  ASSERT_TRUE(field_steps::StepUntil(game, [&] { return !banner.IsVisible() && banner.GetWaitingCount() == 0; }, 400));

  // The defeat of a foe of the hero's own level, as the first slime is.
  hero.GainExp(hero);
  ASSERT_EQ(hero.GetLevel(), 2u);
  std::vector<std::string> earned;
  for (uint32_t id = FirstPassive; id <= LastPassive; ++id) {
    const bool earlier = std::find(held.begin(), held.end(), id) != held.end();
    if (!earlier && hero.HasPassive(id)) earned.push_back(hero.GetPassiveRecord(id).name);
  }
  ASSERT_EQ(earned, std::vector<std::string>{"火耐性上昇"}) << "the sample's first class grants one passive at level 2";
  const std::vector<std::string>& messages = hero.GetLevelUpMessages();
  EXPECT_NE(std::find(messages.begin(), messages.end(), earned[0] + Learned), messages.end());
  std::vector<std::string> expected = {"Lvが2になった"};
  expected.insert(expected.end(), messages.begin(), messages.end());

  std::vector<std::string> shown;
  for (int frame = 0; frame < 400 && shown.size() < expected.size(); ++frame) {
    game.Step();
    const std::string& now = banner.GetCurrentText();
    if (banner.IsVisible() && (shown.empty() || shown.back() != now)) shown.push_back(now);
  }
  EXPECT_EQ(shown, expected);
  EXPECT_EQ(game.Close(), 0);
}

}  // namespace
