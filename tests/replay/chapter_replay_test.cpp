// The chapter's road replayed from chapter.pad (written by chapter_route)
// through the headless game under its seed: the title's new game, the weapon
// and ring worn, the informant's meeting, the scholar's request, the rest at
// the next stage's inn and the first dream, the night street's save and the
// title's load of it, the well and the first town's road on to the town
// square, the tavern and the guild master's pass, the magic guild's and the
// barracks' talks, a visit to each of the first town's facilities and the
// tavern's request board, a talk on the square, the girl's first runaway
// scene, the tower's gate and the thieves' ambush into their fight. The
// trace of its scripts, messages, flags, money, maps, fights, items,
// storage, repairs, sockets, class, request, saves and loads equals the
// stored one, and a second run gives the same trace and the same save files.
//
// VORN_UPDATE_GOLDEN=1 stores this run's trace and saves instead.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include <platform/codepage.h>
#include <platform/d3d8_testing.h>

#include "Event/TEventManager.h"
#include "Item/TItem.h"
#include "chapter_game.h"
#include "chapter_seed.h"
#include "support/game/headless_game.h"
#include "support/golden_text.h"
#include "support/replay/replay.h"
#include "support/replay/replay_checks.h"

namespace {

using vorn_test::EventTrace;
using vorn_test::HeadlessGame;
using vorn_test::PadScript;
using vorn_test::Replay;

// What each segment of the road must show, in order.
const std::vector<std::vector<const char*>> Segments = {
    // The new game's town, the informant's meeting and the scholar's request.
    {"loop TTownLoop", "map id_00.bmap", "map hus00f_11_00.bmap", "script Event_00 (60)", "flag 9201 = 1",
     "message Event_00 #16 ;20ここに【百里眼】のエルオという情報屋がいると聞いた。",
     "map hus00f_07_00.bmap", "event end", "script Event_01 (60)", "flag 9201 = 2",
     "message Event_01 #21 ;40おお、;15ちょうどいい所に来たな。;20", "map hus00f_02_00a.bmap", "event end"},
    // The first rest after it: the first dream, waking on the night street.
    {"script Inn (105)", "day 1", "map dream_00.bmap", "flag 200 = 1", "script Dream_00 (60)",
     "message Dream_00 #28 ;20シージャ。;20", "map hus00f_07_00.bmap", "event end"},
    // The night street's save, the pause menu's way to the title and its load.
    {"script SavePoint (104)", "save", "script PauseMenu (0)", "loop TTitleLoop", "load (title)",
     "loop TTownLoop", "script LoadMsg (130)"},
    // Down the well and up into the first town, its west road on to the town
    // square, the square's west door into the tavern, the guild master's pass.
    {"map dun01_01_00.bmap", "map id_00.bmap", "script TownChange (140) twn00f_00_00.bmap:5",
     "map twn00f_00_00a.bmap", "map hus00f_01_00.bmap", "script Bar (50001)",
     "message Bar #40 ;20通行証なら、;15ただでくれてやる。", "bag + 9409", "event end"},
    // Across the square into the magic guild and Shesti's talk, then the
    // barracks' door and the general's talk.
    {"map twn00f_00_00a.bmap", "map hus00f_08_00.bmap", "script Dain (62001)",
     "message Dain #28 ;20いいわ、;15通行許可証を出してあげる。", "event end", "map twn00f_00_00a.bmap",
     "map hus00f_10_00.bmap", "script Domiumu (51002)", "message Domiumu #8 ;20帝国の兵舎に、;15何の用かしら？",
     "event end", "map twn00f_00_00a.bmap"},
    // Back to the first town: the dagger sold at the weapon shop, the
    // polishing stone handed to the alchemist for his reward, a stone of
    // strength bought at the item shop, the sword worn by swings down the
    // well, then repaired and given the stone at the blacksmith's, the gold
    // ring into storage and back, the class changed to the warrior and back,
    // a loaf bought at the blacksmith's shop; the tavern owner's bread request
    // accepted and paid; a hunter's talk on the square.
    {"map id_00.bmap", "script WeponShop (110)", "bag - 4101", "money 350 (+150)", "script BuildUp (113)", "bag - 3550",
     "bag + 8006", "script ItemShop (111)", "bag + 5001", "money 250 (-100)", "map dun01_01_00.bmap", "map id_00.bmap",
     "script BlackSmith (50001)", "money 248 (-2)", "durability 4100 58/58 (+2)", "bag - 5001", "money 158 (-90)",
     "socket 4100 lower 0 = 5001", "script Barn (114)", "storage + 4105", "storage - 4105", "class 0x2 戦士",
     "class 0x1 兵士", "script BlackSmithShop (112)", "bag + 1", "money 148 (-10)", "map twn00f_00_00a.bmap",
     "map hus00f_01_00.bmap", "script Bar (60015)", "request 1 accepted", "script Bar (60015)", "bag - 1",
     "request 1 rewarded", "message Bar #9 ;20依頼の報酬をお渡しします。;20", "map twn00f_00_00a.bmap",
     "script Town (50012)", "message Town #10 ;20俺たちの狙いは賞金だけじゃない。", "event end"},
    // The square's first way east and the girl's scene; the tower's gate, the
    // thieves' ambush on its first floor and their fight's arrival.
    {"map id_60.bmap", "script Event_60 (60)", "map twn00f_00_00a.bmap", "script MapChange (6) dun03_00_01.bmap:0",
     "map dun03_00_01.bmap", "script Event_02 (60)", "flag 9302 = 1",
     "message Event_02 #33 ;20俺たちは盗賊団、風雲一派（ふううんいっぱ）さ。", "map id_02_01.bmap",
     "script Event_02_01 (60)", "m3021#8 appears"},
};

struct Chapter {
  std::vector<std::string> trace;
  std::map<std::string, std::string> saves;  // file name to contents
};

Chapter PlayChapter() {
  // Item serial numbers count on across the games of a process.
  SetItemSerialCounterForTesting(0);
  HeadlessGame game(ChapterGameOptions());
  EventTrace trace(EventTrace::Options{false, false, false, true});
  EXPECT_TRUE(game.Start());
  // The calls of a whole chapter would fill the memory.
  platform::SetD3DCallLogging(false);
  // Only the saves the road writes count: the sample's own save is the
  // sample data's.
  const auto saves = [&] {
    std::map<std::string, std::string> found;
    for (const auto& file : std::filesystem::directory_iterator(game.GameFolder() / "save")) {
      if (file.path().extension() == ".dat") found[file.path().filename().string()] = vorn_test::SavedContents(file);
    }
    return found;
  };
  const std::map<std::string, std::string> before = saves();
  Replay replay(game, PadScript::Load(std::string(REPLAY_DIR) + "/chapter.pad"), trace, ChapterSeed);
  EXPECT_TRUE(replay.RunToEnd()) << "the game stopped at frame " << replay.Frame();
  Chapter chapter{trace.Lines(), {}};
  for (const auto& [name, contents] : saves()) {
    const auto kept = before.find(name);
    if (kept == before.end() || kept->second != contents) chapter.saves[name] = contents;
  }
  platform::SetD3DCallLogging(true);
  EXPECT_EQ(game.Close(), 0);
  return chapter;
}

TEST(ChapterReplay, TheChapterFollowsItsStoredTraceAndRepeatsIt) {
  const Chapter first = PlayChapter();
  // The trace is UTF-8; the steps' narrow literals are code page 932.
  std::vector<std::string> steps;
  for (const auto& segment : Segments) {
    for (const char* step : segment) steps.push_back(platform::Utf8FromCp932(step));
  }
  EXPECT_EQ(vorn_test::MissingStep(first.trace, steps), "");
  EXPECT_TRUE(vorn_test::MatchesGoldenLines(first.trace, std::string(REPLAY_DIR) + "/golden/chapter.txt"));
  for (const auto& [name, contents] : first.saves) {
    EXPECT_TRUE(vorn_test::MatchesGoldenBytes(contents, std::string(REPLAY_DIR) + "/golden/chapter_" + name))
        << name;
  }
  const Chapter second = PlayChapter();
  EXPECT_EQ(second.trace, first.trace) << "a second run gives the same trace";
  EXPECT_TRUE(second.saves == first.saves) << "a second run saves the same contents";
}

}  // namespace
