// The keepers' screens on the OpenGL device after the monster book, as a
// player meets them: the book's stand looked at and the book closed, then a
// keeper's counter on the same map. The storage keeper's four screens in the
// sample save's lodging (continued from the title), and in a new game's town
// the storage keeper, the weapon and item shops and the alchemist. Each
// screen's detail panel is read as drawn: its text stands out of the panel,
// the message window a keeper leaves open beneath his menu staying beneath it.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "Char/TCharacter.h"
#include "Event/TEventManager.h"
#include "Event/TEventObject.h"
#include "Event/TMessageWindow.h"
#include "Field/TFieldManager.h"
#include "Loop/TTownLoop.h"
#include "Screen/TEnemyBookLoop.h"
#include "Screen/TTitleLoop.h"
#include "barn_fixture.h"
#include "field_steps.h"
#include "sample_world/sample_game_writer.h"
#include "support/golden_picture.h"

namespace barn_test {
namespace {

using field_steps::MapNow;

constexpr uint32_t BookStand = 106, WeaponShop = 110, ItemShop = 111, Alchemist = 113;

// The pixels of the detail panel's inside (under the lists, above the
// screen's foot) bright enough to be its white or coloured text: the panel
// is a dark blue, and text under a window drawn over it comes out nearly as
// dark.
size_t PanelTextPixels(const vorn_test::Picture& picture) {
  size_t text = 0;
  for (UINT y = 344; y < 456; ++y) {
    for (UINT x = 96; x < 544; ++x) {
      const D3DCOLOR p = picture.pixels[y * picture.width + x];
      text += ((p >> 16) & 0xFF) + ((p >> 8) & 0xFF) + (p & 0xFF) >= 450 ? 1 : 0;
    }
  }
  return text;
}

class KeepersAfterTheBook : public BarnTest {
 protected:
  // The game is started by each test, on the OpenGL device.
  void SetUp() override {}

  // From the program's start to the title's menu, then the sample save
  // continued or a new game begun, into its town.
  void FromTheTitle(bool continueTheSave) {
    vorn_test::HeadlessGame::UseGlDevice();
    vorn_test::HeadlessGame::Options options;
    if (continueTheSave) {
      const std::filesystem::path save =
          vorn_tools::SampleSaveCopy(std::filesystem::path(VORN_SAMPLE_GAME_DIR) / "main" / "save" / "save00.dat");
      options.prepare = [save](const std::filesystem::path& folder) {
        std::filesystem::create_directories(folder / "save");
        std::filesystem::copy_file(save, folder / "save" / "save00.dat");
      };
    }
    game = std::make_unique<vorn_test::HeadlessGame>(options);
    ASSERT_TRUE(game->Start()) << game->Log();
    if (continueTheSave) {
      game->Step(201);
      Frame(0x40);
      game->Step(180);
      ASSERT_NE(game->FrontLoop<TTitleLoop>(), nullptr);
      ASSERT_EQ(game->FrontLoop<TTitleLoop>()->GetCursor(), 1) << "the title offers the save";
      Frame(Decide);
      for (int i = 0; i < 400 && game->FrontLoop<TTownLoop>() == nullptr; ++i) Frame();
    } else {
      field_steps::IntoTheTownFromTheTitle(*game);
    }
    ASSERT_NE(game->FrontLoop<TTownLoop>(), nullptr) << game->Log();
    Frames(40);
  }

  // Beside the book's stand, the check button; the book closed with cancel
  // and its event let end, the town back.
  void LookAtTheBook() {
    StandBeside(BookStand);
    for (int i = 0; i < 200 && game->FrontLoop<TEnemyBookLoop>() == nullptr; ++i) Frame();
    ASSERT_NE(game->FrontLoop<TEnemyBookLoop>(), nullptr) << "the book";
    Frames(60);
    Frame(Cancel);
    for (int i = 0; i < 300 && GetEventManager()->IsEventRunning(); ++i) Frame();
    ASSERT_FALSE(GetEventManager()->IsEventRunning());
    ASSERT_NE(game->FrontLoop<TTownLoop>(), nullptr);
    Frames(20);
  }

  // Once the field is free, a step in front of the object (toward -z), the
  // check button.
  void StandBeside(uint32_t object) {
    for (int i = 0; i < 200 && GetEventManager()->IsBusy(); ++i) Frame();
    ASSERT_TRUE(GetEventManager()->HasEventObject(object)) << object << " on " << MapNow();
    const D3DXVECTOR3 at = GetEventManager()->GetEventObject(object)->GetFrame()->GetPosition();
    game->FrontLoop<TTownLoop>()->GetHeroCharacter()->SetPosition({at.x, at.y, at.z - 1.0f});
    Frames(2);
    Frame(Check);
    Frame();
  }

  // The screen as drawn: its detail panel's text stands out.
  void ExpectTheDetailReadable(const std::string& screen) {
    const vorn_test::Picture picture = game->ReadBackPicture();
    vorn_test::KeepPicture(picture, "keeper_" + screen + ".ppm");
    EXPECT_GT(PanelTextPixels(picture), 400u) << screen << ": the detail panel's text";
  }

  // A shop's or the alchemist's menu: its keeper's greeting confirmed page
  // by page, then each press given time for the slides.
  void OpenTheCounter(uint32_t counter) {
    StandBeside(counter);
    for (int i = 0; i < 300; ++i) Frame(GetMessageWindow()->pageMarkShown ? Decide : 0);
  }
  void PressAndWait(uint32_t word) {
    Frame(word);
    Frames(80);
  }
  void LeaveTheCounter() {
    for (int k = 0; k < 8 && GetEventManager()->IsEventRunning(); ++k) PressAndWait(Cancel);
    ASSERT_FALSE(GetEventManager()->IsEventRunning());
  }

  // From the storage keeper's counter: the weapons' bag list, the worn
  // sword's detail pages and its socket view's first skill, the learned
  // skill's and magic's details, the class list's first class.
  void ExpectTheStorageKeepersScreensReadable() {
    TBarnMenu& menu = OpenAtTheCounter();
    Press(Decide);
    Press(Decide);
    Press(Decide);
    ASSERT_EQ(menu.GetState(), &TBarnMenu::BagList);
    ExpectTheDetailReadable("storage_detail_page");
    Press(PageRight);
    ExpectTheDetailReadable("storage_recipe_page");
    Press(Third);
    ASSERT_EQ(menu.GetState(), &TBarnMenu::SocketView);
    Press(Right);
    ExpectTheDetailReadable("storage_socket_view");
    for (int i = 0; i < 6 && menu.GetState() != &TBarnMenu::SelectTopMenu; ++i) Press(Cancel);
    Press(Down);
    Press(Decide);
    Press(Decide);
    ExpectTheDetailReadable("skill_detail");
    Press(Cancel);
    Press(Left);
    Press(Decide);
    ExpectTheDetailReadable("magic_detail");
    for (int i = 0; i < 6 && menu.GetState() != &TBarnMenu::SelectTopMenu; ++i) Press(Cancel);
    Press(Down);
    Press(Decide);
    ExpectTheDetailReadable("class_change");
    for (int i = 0; i < 8 && Menu() != nullptr; ++i) Press(Cancel);
  }
};

TEST_F(KeepersAfterTheBook, TheStorageKeepersScreensInTheSampleSavesLodgingStayReadable) {
  ASSERT_NO_FATAL_FAILURE(FromTheTitle(true));
  ASSERT_EQ(MapNow(), "hus00f_07_00.bmap");
  ASSERT_NO_FATAL_FAILURE(LookAtTheBook());
  ExpectTheStorageKeepersScreensReadable();
}

TEST_F(KeepersAfterTheBook, EveryCounterOfTheNewGamesTownStaysReadable) {
  ASSERT_NO_FATAL_FAILURE(FromTheTitle(false));
  ASSERT_NO_FATAL_FAILURE(LookAtTheBook());
  // The storage keeper's bag list of weapons (a new game has learned nothing
  // and socketed nothing).
  OpenAtTheCounter();
  Press(Decide);
  Press(Decide);
  Press(Decide);
  ExpectTheDetailReadable("new_storage_detail_page");
  for (int i = 0; i < 8 && Menu() != nullptr; ++i) Press(Cancel);
  // The shops' first lists (the weapons, the items) under 買う.
  for (uint32_t shop : {WeaponShop, ItemShop}) {
    SCOPED_TRACE(shop);
    OpenTheCounter(shop);
    PressAndWait(Decide);
    PressAndWait(Decide);
    ExpectTheDetailReadable("shop_" + std::to_string(shop));
    LeaveTheCounter();
  }
  // The alchemist's list of the bag's reinforcement items, a stone in it.
  GetItemManager()->PutInBag(GetItemManager()->CreateItem(Stone));
  OpenTheCounter(Alchemist);
  PressAndWait(Decide);
  PressAndWait(Decide);
  ExpectTheDetailReadable("alchemist");
  LeaveTheCounter();
}

}  // namespace
}  // namespace barn_test
