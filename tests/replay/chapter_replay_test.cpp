// The chapter's road replayed from chapter.pad (written by chapter_route)
// through the headless game under its seed: the title's new game, the weapon
// and ring worn, the informant's meeting, the scholar's request, the rest at
// the next stage's inn and the first dream, the night street's save and the
// title's load of it, the well and the first town's road on to the town
// square, the tavern and the guild master's pass, the magic guild's and the
// barracks' talks, a visit to each of the first town's facilities and the
// tavern's request board, a talk on the square, the girl's first runaway
// scene, the tower's gate and the thieves' ambush; their fight won, the voice
// in the dark, the Guardian's scene and fight, the tremor, the band leader's
// challenge, fight and plea onto the fifth floor; down the stairs and the
// first floor's way back to the well, the first town's inn and the second
// dream; エルオ's talk in his room and the stone on the square; back through
// the well up the tower to the demon's awakening, its fight and retreat, the
// tavern's dark and its scene, the ending, the staff roll and the logo (each
// fight ended by the pad setting the watched enemy's hit points). The trace
// of its scripts, messages, flags, money, maps, fights, items, storage,
// repairs, sockets, class, request, saves, loads and loops equals the stored
// one, so do the save files as the title's load reads them and as the ending
// leaves them, and a second run gives the same trace and the same save files.
//
// VORN_UPDATE_GOLDEN=1 stores this run's trace and saves instead.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include <platform/codepage.h>
#include <platform/d3d8_testing.h>

#include "Event/TEventManager.h"
#include "Item/TItem.h"
#include "chapter_game.h"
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
    // Back to the first town: the dagger sold at the weapon shop, a stone of
    // strength bought at the item shop and handed to the alchemist for his
    // reward (the new game's bag holds no stone), another bought, the sword
    // worn by swings down the well; in the forge the sword repaired and given
    // the stone at the blacksmith's and a loaf bought at his shop; the gold
    // ring into storage and back, the class changed to the warrior and back;
    // the tavern owner's bread request accepted and paid; a hunter's talk on
    // the square.
    {"map id_00.bmap", "script WeponShop (110)", "bag - 3050", "money 350 (+150)", "script ItemShop (111)", "bag + 5001",
     "money 250 (-100)", "script BuildUp (113)", "bag - 5001", "bag + 8006", "script ItemShop (111)", "bag + 5001",
     "money 150 (-100)", "map dun01_01_00.bmap", "map id_00.bmap",
     "map hus00f_05_00.bmap", "script BlackSmith (110)", "money 148 (-2)", "durability 3250 251/251 (+2)", "bag - 5001",
     "money 58 (-90)", "socket 3250 lower 0 = 5001", "script BlackSmithShop (112)", "bag + 1", "money 48 (-10)",
     "map id_00.bmap", "script Barn (114)", "storage + 4105", "storage - 4105", "class 0x2 戦士", "class 0x1 兵士",
     "map twn00f_00_00a.bmap", "map hus00f_01_00.bmap", "script Bar (60015)", "request 1 accepted", "script Bar (60015)",
     "bag - 1", "request 1 rewarded", "message Bar #9 ;20依頼の報酬をお渡しします。;20", "map twn00f_00_00a.bmap",
     "script Town (50012)", "message Town #10 ;20俺たちの狙いは賞金だけじゃない。", "event end"},
    // The square's first way east and the girl's scene; the tower's gate, the
    // thieves' ambush on its first floor and their fight's arrival.
    {"map id_60.bmap", "script Event_60 (60)", "map twn00f_00_00a.bmap", "script MapChange (6) dun03_00_01.bmap:0",
     "map dun03_00_01.bmap", "script Event_02 (60)", "flag 9302 = 1",
     "message Event_02 #33 ;20俺たちは盗賊団、風雲一派（ふううんいっぱ）さ。", "map id_02_01.bmap",
     "script Event_02_01 (60)", "m3021@107 appears"},
    // The thieves' fight won (their leader beaten down), the voice in the
    // dark; the Guardian's scene, its fight won, the third floor.
    {"script Event_02_01_01 (51002)", "m3021@101 hp 5 (-50)",
     "message Event_02_01_01 #6 ;40……;20今日のところは、これで引き上げてやる。", "map dun03_00_02.bmap",
     "script Event_03 (60)", "message Event_03 #12 ;20こいつが;15ガーディアンか;15、;5、;5、;5。", "map id_03_01.bmap",
     "script Event_03_01 (60)", "m3030@100 appears", "m3030@100 hp 0 (-164)", "script Event_03_01_01 (51002)",
     "flag 3 = 1", "map dun03_02_00.bmap"},
    // The tremor on the way to the stairs; the band leader's challenge, his
    // fight beside his men, his plea and the tower's plan; the fifth floor.
    {"script Event_04 (63)", "flag 4 = 1", "message Event_04 #14 ;20、;5、;5、;5。", "map dun03_03_00.bmap",
     "script Event_05 (60)", "message Event_05 #38 ;20俺が風雲一派の頭、;15【雷鳴剣】のラーショよ。", "map id_05_01.bmap",
     "script Event_05_01 (60)", "m3020@100 appears", "book 3 defeats 1", "script Event_05_01_01 (51002)",
     "m3020@100 hp 9 (-87)", "flag 5 = 1", "map id_05_02.bmap", "script Event_05_02 (60)",
     "message Event_05_02 #59 ;20そ、;5そのかわり、;15これをやる。", "bag + 9501", "map dun03_04_00.bmap"},
    // Down the stairs and the first floor's way back to the well, up into the
    // first town; its inn's rest and the second dream, waking on the night street.
    {"script MapChange (61) dun03_03_00.bmap:2", "map dun03_03_00.bmap", "map dun03_02_00.bmap", "map dun03_00_02.bmap",
     "map dun03_00_01.bmap", "script MapChange (62) dun01_02_00.bmap:0", "map dun01_02_00.bmap",
     "map dun01_01_00.bmap", "map id_00.bmap", "script Inn (105)", "day 2", "map dream_01.bmap", "flag 201 = 1",
     "script Dream_01 (60)", "message Dream_01 #236 ;20兄さんに、;15ミルを取られたくないだけよ！;20",
     "map hus00f_07_00.bmap", "event end"},
    // On to the square: エルオ's talk in his room (his feather into the bag),
    // then the stone, and the square moves on.
    {"script TownChange (140) twn00f_00_00.bmap:5", "map twn00f_00_00a.bmap", "map hus00f_04_00a.bmap",
     "script Kaumu (50001)", "message Kaumu #9 ;20酒場にいるギルドマスターのジュオに話してごらん。", "bag + 999",
     "map twn00f_00_00a.bmap", "script TownChange (50110) twn00f_00_00.bmap:0", "flag 7 = 1",
     "map twn00f_00_00b.bmap"},
    // Back through the first town's well and up the tower to the fifth floor;
    // the demon wakes, its fight won, its retreat; the tavern's dark and its
    // scene, the ending and the logo.
    {"map id_00.bmap", "map dun01_01_00.bmap", "map dun01_02_00.bmap", "script MapChange (306) dun03_00_01.bmap:0",
     "map dun03_00_01.bmap", "map dun03_00_02.bmap", "map dun03_02_00.bmap", "map dun03_03_00.bmap",
     "map dun03_04_00.bmap", "script Event_06 (63)", "flag 6 = 1",
     "message Event_06 #59 ;40ワレコソハ　マジン;15シルヴィル;5、;5、;5、;20", "map id_06_01.bmap",
     "script Event_06_01 (60)", "m3060@100 appears", "m3060@100 hp 0 (-169)", "script Event_06_01_01 (51002)",
     "map id_06_02.bmap", "script Event_06_02 (60)", "message Event_06_02 #29 ;20闇へ帰れ！;20", "map id_07.bmap",
     "script Event_07 (60)", "flag 107 = 1", "message Event_07 #22 ;20よう、;15無事に戻ってきたみたいだな;5、;5、;5、;5。",
     "loop TEndingLoop", "loop TLogoLoop"},
};

struct Chapter {
  std::vector<std::string> trace;
  // File name to contents: as the ending leaves them, and ("loaded_") as the
  // title's load in the middle of the road reads them.
  std::map<std::string, std::string> saves;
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
  Chapter chapter;
  const auto keepChanged = [&](const std::string& prefix) {
    for (const auto& [name, contents] : saves()) {
      const auto kept = before.find(name);
      if (kept == before.end() || kept->second != contents) chapter.saves[prefix + name] = contents;
    }
  };
  const PadScript pad = PadScript::Load(std::string(REPLAY_DIR) + "/chapter.pad");
  EXPECT_TRUE(pad.HasSeed()) << "the chapter's pad names the seed its route was played under";
  Replay replay(game, pad, trace);
  // Frame by frame, so that the saves are read as the title's load finds
  // them: the ending saves over them.
  bool loaded = false;
  while (replay.Frame() < pad.Length()) {
    const size_t seen = trace.Lines().size();
    if (!replay.RunTo(replay.Frame() + 1)) {
      ADD_FAILURE() << "the game stopped at frame " << replay.Frame();
      break;
    }
    if (!loaded && std::any_of(trace.Lines().begin() + static_cast<std::ptrdiff_t>(seen), trace.Lines().end(),
                               [](const std::string& line) { return line.ends_with(": load (title)"); })) {
      loaded = true;
      keepChanged("loaded_");
    }
  }
  EXPECT_TRUE(loaded) << "the title's load";
  chapter.trace = trace.Lines();
  keepChanged("");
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
