// The service keepers: each greeting by its count, the talk that leaves the
// window open for the menu, the trader's turn back after it, the storage
// keeper's counter without a greeting and the monster book's stand.
#include <gtest/gtest.h>

#include "Char/TCharacter.h"
#include "Event/FacilityMenuFactory.h"
#include "Event/TEventObject.h"
#include "Event/TMessageWindow.h"
#include "EventCommand/TNoticeSoundCommands.h"
#include "Interface/TInterfaceManager.h"
#include "facility_world.h"

namespace {

using facility_test::FacilityWorldTest;
using ServiceKeepers = FacilityWorldTest;

// Calls the keepers' scripts in a headless world and compares the commands they file with
// transcripts, mostly without playing them. ServiceTalk builds the expected text for the keepers
// who greet, and the Visit rows supply its parts together with the flag value to start from. A
// FilingLog has to exist before the script is called, and an event that is not played is dropped
// with Forget before the next call. The tests also swap the makers in the global
// FacilityMenuFactory, and each puts the game's own makers back.
const std::vector<std::string> Plates = {"仕事人ベルロス", "武器マニアのロジーニ", "商売上手のレナ",
                                         "世渡り上手なベッチ", "研究熱心なルオ"};

// The talk around a menu, as a transcript: the greeting's pages of so many
// lines each; a keeper who faces the hero turns back after the menu.
std::string ServiceTalk(uint32_t keeper, const std::string& plate, std::initializer_list<int> pages,
                        const std::string& menu, bool facesTheHero = false) {
  // The text is written in the order the commands must be filed, since the barriers in it separate
  // steps that wait for each other.
  std::string t = "set motion 0 0 1; barrier; TTurnToPointCommand(0,*,*,*)\n";
  if (facesTheHero) t += "TTurnToPointCommand(" + std::to_string(keeper) + ",*,*,*)\n";
  t += "panel out; speaker \"" + plate + "\"; window in; actor in H; actor in T; barrier\n";
  // One entry per page: {3, 1} becomes three lines, a button wait and a clear, then one line with
  // its own wait and clear, while {2} is a single page of two lines.
  for (const int lines : pages) {
    for (int k = 0; k < lines; ++k) t += "line ~\n";
    t += "wait button; clear\n";
  }
  // The menu comes behind the barrier that follows the plate's fade, so a menu filed earlier fails
  // the match.
  t += "barrier; actor out H; actor out T; barrier; plate out; barrier\n" + menu + "\n";
  // This barrier keeps the turn back until the menu is done; without it the keeper could turn away
  // while the menu is still up.
  if (facesTheHero) t += "barrier; TTurnToPointCommand(" + std::to_string(keeper) + ",*,*,*)\n";
  return t + "panel in\n";
}

// One call of a script and what it must file. The flag is set anew for each row that names one, so
// rows of the same script do not build on each other's counts.
struct Visit {
  const char* script;
  uint32_t flag;         // the greeting's count (0: none)
  uint16_t before;
  uint32_t keeper;
  const char* plate;
  std::initializer_list<int> pages;
  const char* menu;
  uint32_t shop;         // the shop id the menu was made for (0: none)
  // One "flag id old -> new" line for each write, ending in a newline; empty when the call must
  // write nothing.
  const char* changes;
};

// The shop ids the menus are made for, passed on to the game's makers.
uint32_t askedShop = 0;
// Kept outside the test because the lambdas put into the factory capture nothing and can reach
// only static data.
TEventCommand* (*gameShopMaker)(uint32_t) = nullptr;
TEventCommand* (*gameBuildUpMaker)(uint32_t) = nullptr;

TEST_F(ServiceKeepers, EachGreetingFollowsItsCountAndTheMenuWaitsBehindThePlatesFade) {
  const Visit visits[] = {
      {"BlackSmith", 991, 0, 50001, "仕事人ベルロス", {1}, "TBlackSmithMenu()", 0, "flag 991 0 -> 1\n"},
      {"BlackSmith", 991, 1, 50001, "仕事人ベルロス", {2}, "TBlackSmithMenu()", 0, "flag 991 1 -> 2\n"},
      {"BlackSmith", 991, 2, 50001, "仕事人ベルロス", {1}, "TBlackSmithMenu()", 0, ""},
      {"BlackSmith", 991, 7, 50001, "仕事人ベルロス", {1}, "TBlackSmithMenu()", 0, ""},
      {"WeponShop", 0, 0, 50001, "武器マニアのロジーニ", {1}, "TShopMenu()", 1, ""},
      {"ItemShop", 0, 0, 50003, "商売上手のレナ", {1}, "TShopMenu()", 2, ""},
      {"BuildUp", 995, 0, 50002, "研究熱心なルオ", {3}, "TBuildUpMenu()", 1, "flag 995 0 -> 1\n"},
      {"BuildUp", 995, 1, 50002, "研究熱心なルオ", {1}, "TBuildUpMenu()", 1, ""},
  };
  // Saved before the lambdas go in; the other way round, each lambda would end up calling itself.
  gameShopMaker = FacilityMenuFactory.makeShopMenu;
  gameBuildUpMaker = FacilityMenuFactory.makeBuildUpMenu;
  // The assignment yields the id it stores, so one expression both records the id and hands it on
  // to the game's maker.
  FacilityMenuFactory.makeShopMenu = [](uint32_t id) { return gameShopMaker(askedShop = id); };
  FacilityMenuFactory.makeBuildUpMenu = [](uint32_t id) { return gameBuildUpMaker(askedShop = id); };
  std::string welcome;
  for (const Visit& visit : visits) {
    SCOPED_TRACE(std::string(visit.script) + " at " + std::to_string(visit.before));
    if (visit.flag != 0) SetFlag(visit.flag, visit.before);
    // Cleared for each row: the second BuildUp row expects shop 1 just as the first does, and
    // would pass on the old value even if no maker were called.
    askedShop = 0;
    script_kit::FilingLog log;
    log.NameActors({"H", "T"});
    log.Call(visit.script);
    EXPECT_EQ(askedShop, visit.shop);
    EXPECT_TRUE(script_kit::Matches(log.Pending(), script_kit::Vocabulary::Talk,
                                    ServiceTalk(visit.keeper, visit.plate, visit.pages, visit.menu)));
    EXPECT_EQ(log.Changes(), visit.changes) << "written before any line types";
    EXPECT_EQ(log.Idle().size(), 4u) << "both held, both figures animated";
    EXPECT_EQ(script_kit::CheckDialogue(log, visit.script, Plates), "");
    // The row that starts at 0 has to stay first, as it fills in the welcome the later rows are
    // held to. The row at 1 has two lines and is left out of the comparison, so counts 2 and 7
    // must repeat the text of count 0.
    if (std::string(visit.script) == "BlackSmith") {
      const std::string first = log.Pending()[8].Line();
      if (visit.before == 0) welcome = first.substr(first.find(' '));
      if (visit.pages.begin()[0] == 1) EXPECT_EQ(first.substr(first.find(' ')), welcome) << "the same welcome";
    }
    Forget();
  }
  // Reached even when a row fails, because the loop uses EXPECT throughout; an ASSERT there would
  // leave the test with the recording lambdas still in the factory.
  FacilityMenuFactory.makeShopMenu = gameShopMaker;
  FacilityMenuFactory.makeBuildUpMenu = gameBuildUpMaker;
}

TEST_F(ServiceKeepers, TheTraderTellsHisStoryOnceFacesTheHeroAndTurnsBackAfterTheMenu) {
  // The first visit is only filed, yet flag 994 is already written by the call itself. Dropping
  // the event therefore does not undo the introduction, and the second visit gets the single page.
  script_kit::FilingLog first;
  first.NameActors({"H", "T"});
  first.Call("BlackSmithShop");
  EXPECT_TRUE(script_kit::Matches(first.Pending(), script_kit::Vocabulary::Talk,
                                  ServiceTalk(50003, "世渡り上手なベッチ", {3, 1}, "TShopMenu()", true)));
  EXPECT_EQ(first.Changes(), "flag 994 0 -> 1\n");
  EXPECT_EQ(script_kit::CheckDialogue(first, "BlackSmithShop", Plates), "");
  Forget();

  // Played, with a menu that is done at once in place of the shop's.
  const auto shopMaker = FacilityMenuFactory.makeShopMenu;
  FacilityMenuFactory.makeShopMenu = [](uint32_t) -> TEventCommand* { return new TSetGlobalFlagCommand(77, 1); };
  TCharacter& trader = *GetEventManager()->GetEventObject(50003)->GetCharacter();
  // Taken before the run, so that the direction after the turn to the hero and the turn back can
  // be compared with it.
  const D3DXVECTOR3 facing = trader.GetDirection();
  script_kit::FilingLog again;
  again.NameActors({"H", "T"});
  script_kit::SceneRunner runner(game, again);
  const script_kit::SceneRun run = runner.Start("BlackSmithShop");
  FacilityMenuFactory.makeShopMenu = shopMaker;
  EXPECT_TRUE(run.ended) << run.unfinished;
  EXPECT_TRUE(script_kit::Matches(again.Pending(), script_kit::Vocabulary::Talk,
                                  ServiceTalk(50003, "世渡り上手なベッチ", {1}, "TSetGlobalFlagCommand(77,1)", true)));
  // Flag 77 changes during this run too, but by a played command; the list is expected to hold
  // only what the script writes when called.
  EXPECT_EQ(again.Changes(), "") << "introduced once";
  EXPECT_EQ(Flag(77), 1) << "the menu ran";
  EXPECT_NEAR(trader.GetDirection().x, facing.x, 1e-3);
  EXPECT_NEAR(trader.GetDirection().z, facing.z, 1e-3);
  EXPECT_FLOAT_EQ(GetInterfaceManager()->statusPanel.y, 0.0f) << "the panel back";
  EXPECT_FLOAT_EQ(GetMessageWindow()->namePlateOpacity, 0.0f);
  EXPECT_GT(GetMessageWindow()->windowOpacity, 0.0f) << "left open for the menu to close";
}

TEST_F(ServiceKeepers, TheStorageCounterAndTheMonsterBookOpenWithoutAWord) {
  script_kit::FilingLog barn;
  barn.Call("Barn");
  EXPECT_TRUE(script_kit::Matches(barn.Pending(), script_kit::Vocabulary::Talk,
                                  "set motion 0 0 1; panel out; window only in; barrier; TBarnMenu(); panel in"));
  // A greeting leaves four idle entries, the counter a single one.
  EXPECT_EQ(barn.Idle().size(), 1u);
  EXPECT_EQ(barn.Count("TSpeakerNameCommand"), 0u);
  Forget();

  script_kit::FilingLog book;
  book.Call("EnemyBook");
  EXPECT_TRUE(script_kit::Matches(book.Pending(), script_kit::Vocabulary::Talk, R"(
    set motion 0 0 1; panel out; fade out; window only in; barrier
    TEnemyBookCommand()
    barrier; hold 2; F(1,0); fade in; panel in; TWindowBeneathInterfaceCommand()
  )"));
  // Written by the call itself, as the event is never played here.
  EXPECT_EQ(book.Changes(), "drawOrderFlag 1 -> 0\n");
}

}  // namespace
