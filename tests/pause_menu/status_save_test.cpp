// The status window on the sample save, loaded from the title: its worn
// weapon, ring and three armour parts with their socket items, and its two
// passives on the first passive page.
#include <filesystem>

#include "Global/SharedServices.h"
#include "Item/TItemManager.h"
#include "Loop/TLoadingLoop.h"
#include "Loop/TTownLoop.h"
#include "Status/HeroStatusTables.h"
#include "Status/THeroStatus.h"
#include "Status/TStatusManager.h"
#include "game_screens/screen_steps.h"
#include "sample_world/sample_game_writer.h"
#include "status_fixture.h"

namespace pause_test {
namespace {

using vorn_test::HeadlessGame;

HeadlessGame::Options WithTheSampleSave() {
  return {[](const std::filesystem::path& folder) {
    const std::filesystem::path save = std::filesystem::path(VORN_SAMPLE_GAME_DIR) / "main" / "save" / "save00.dat";
    std::filesystem::create_directories(folder / "save");
    std::filesystem::copy_file(vorn_tools::SampleSaveCopy(save), folder / "save" / "save00.dat",
                               std::filesystem::copy_options::overwrite_existing);
  }};
}

TEST_F(PauseMenuTest, TheSampleSavesPagesShowItsWornItemsAndPassives) {
  game = std::make_unique<HeadlessGame>(WithTheSampleSave());
  ASSERT_TRUE(game->Start());
  // The tables as the game holds them, whatever an earlier case in this
  // process rewrote: the save's passives come from its class levels.
  LoadHeroStatusTables(*ResourceFileSystems);
  TTitleLoop* title = screen_steps::AtTheMenu(*game);
  ASSERT_TRUE(title != nullptr && title->GetCursor() == 1) << "the load is offered";
  game->ScriptButtons({Confirm});
  game->Step(121);
  ASSERT_NE(game->FrontLoop<TLoadingLoop>(), nullptr) << game->Log();
  game->Step(2);
  ASSERT_NE(game->FrontLoop<TTownLoop>(), nullptr) << game->Log();
  game->Step(40);

  TPauseMenu& menu = Open();
  Settle();
  Press(Confirm);
  ASSERT_EQ(menu.GetState(), &TPauseMenu::StatusLoop);
  TItemManager& items = *GetItemManager();
  const TItemManager::ItemPtr weapon = items.GetEquipped(TItem::KindWeapon, 0);
  ASSERT_TRUE(weapon);
  Press(Right);
  const std::vector<Row> weaponPage = Texts("status_1");
  ASSERT_EQ(weaponPage.size(), 24u);
  EXPECT_EQ(weaponPage[12].text, weapon->name);
  for (int k = 0; k < TItem::SocketCount; ++k) {
    const std::string shown =
        weapon->socketSerials[k] == 0 ? "----------------" : items.GetItem(weapon->socketSerials[k])->name;
    EXPECT_EQ(weaponPage[19 + k].text, shown) << " LV" << k + 1;
  }
  Press(Right);
  EXPECT_EQ(Texts("status_2")[12].text, items.GetEquipped(TItem::KindRing, 0)->name);
  Press(Right);
  const std::vector<Row> armourPage = Texts("status_3");
  ASSERT_EQ(armourPage.size(), 3u + 6 + 3 + 6) << "all three parts named";
  for (uint32_t part = 0; part < 3; ++part) {
    EXPECT_EQ(armourPage[9 + part].text, items.GetEquipped(TItem::KindArmour, part)->name);
  }
  Press(Right);
  const THeroStatus& hero = *GetStatusManager()->GetHeroStatus();
  const std::vector<Row> passives = Texts("status_4");
  ASSERT_EQ(passives.size(), 3u);
  EXPECT_EQ(passives[1].text, hero.GetPassiveRecord(15).name);
  EXPECT_EQ(passives[2].text, hero.GetPassiveRecord(20).name);
  Press(Right);
  EXPECT_EQ(menu.cursor, 0) << "one passive page";
}

}  // namespace
}  // namespace pause_test
