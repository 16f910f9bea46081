// The square's talks while the talks are on: the shared frame for each of
// its 22 people, the tower guide's hire by pass, flag, party and money, the
// masked man's history, the information dealer's exchange and the gate
// guards who look for a pass.
#include <gtest/gtest.h>

#include <algorithm>

#include "Char/TCharacter.h"
#include "Event/TChoiceCommand.h"
#include "Event/TEventObject.h"
#include "Event/niseScript/Town/StreetScripts.h"
#include "Field/TFieldManager.h"
#include "Status/TAllyStatus.h"
#include "Status/THeroStatus.h"
#include "Status/TStatusManager.h"
#include "dx/dx8_3d/vornFrame.h"
#include "town_world.h"

namespace {

using Street = town_test::TownWorldTest;
using script_kit::FilingLog;
using town_test::Held;
using script_kit::LogEntry;

// The talk files these steps before it looks at who was spoken to, so a number with no talk of its
// own, such as 50009, leaves this line and nothing more. Begin builds on the same text.
constexpr const char* Opening = "set motion 0 0 1; barrier; TTurnToPointCommand(0,*,*,*); actor in H; actor in T\n";

// Facing says whether the person turns to the hero before the plate goes up. With false the turn
// is left out of the expected text, so a script that turned the person anyway would not match. The
// result ends in a newline, so a branch can be appended directly.
std::string Begin(uint32_t number, const std::string& plate, bool facing) {
  std::string t = Opening;
  if (facing) t += "TTurnToPointCommand(" + std::to_string(number) + ",*,*,*)\n";
  return t + "speaker \"" + plate + "\"; window in; barrier\n";
}

// Takes the same facing value as Begin: a person who turned at the start turns once more after the
// window has gone. The text starts without a newline, so the caller must end the branch with one.
std::string End(uint32_t number, bool facing) {
  std::string t = "wait button; clear; barrier; actor out H; actor out T; barrier; window out\n";
  if (facing) t += "TTurnToPointCommand(" + std::to_string(number) + ",*,*,*)\n";
  return t;
}

// One row of the table below. The one facing value goes to both Begin and End, so a row cannot
// describe a person who turns only at the start or only at the finish.
struct Speaker {
  uint32_t number;
  const char* plate;
  bool facing;
  const char* pages;  // the branch between begin and end, in the talk vocabulary
};

// The people who say the same every time, their lines counted per page.
const Speaker Plain[] = {
    {50011, "【紅蓮剣】のジッタ", true, "page 2; page 3; line ~; line ~"},
    {50012, "【鎌鼬】のカジェロ", true, "page 3; line ~; line ~; line ~"},
    {50014, "一匹狼のキリサス", false, "line ~; line ~; line ~; line ~"},
    {50018, "気楽なレック", true, "line ~; line ~"},
    {50020, "修練のティンガ", true, "page 4; line ~; line ~"},
    {50022, "【削岩斧】のゼンデ", true, "line ~; line ~; line ~"},
    {50024, "アレン", true, "line ~"},
    {50026, "迷宮案内のマクス", true, "line ~; line ~"},
    {51007, "女好きのミヒャル", false, "page 2; line ~"},
    {51008, "弁明のラメロ", true, "line ~; page end; line \";20、;5、;5、;5。\"; line ~; line ~"},
    {51009, "リアンツ帝国番兵 ディトマン", false, "line ~; line ~"},
    {51010, "リアンツ帝国番兵 ノイヴィ", true, "line ~"},
    {52007, "頑固なテオラーリ", true, "line ~; line ~; line ~; line ~"},
    {52009, "ゼメア教国番兵 デフィオ", true, "line ~; line ~"},
    {52013, "ゼメア教国番兵 アンジーニ", true, "line ~; line ~; line ~"},
    {53002, "怪力のハビル", true, "line ~; line ~"},
};

// Each speaker gets a fresh log, so the entries compared come from one talk alone. Besides the
// frame and pages, the log must report no changes.
TEST_F(Street, EveryPlainSpeakerGetsTheFrameInItsFormAndItsPagesWithinTheWindowsLimits) {
  for (const Speaker& s : Plain) {
    FilingLog log;
    log.NameActors({"H", "T"});
    log.Call("Town", s.number);
    EXPECT_TRUE(script_kit::Matches(log.Pending(), script_kit::Vocabulary::Talk,
                                    Begin(s.number, s.plate, s.facing) + s.pages + "\n" + End(s.number, s.facing)))
        << s.number;
    EXPECT_EQ(script_kit::CheckDialogue(log, "Town", town_test::ExactTexts), "") << s.number;
    EXPECT_EQ(log.Changes(), "") << s.number;
  }
  // Not one of the square's people: the opening alone.
  for (const uint32_t number : {50009u}) {
    // 50009 stands in the test world like the others, so the missing speech comes from the script
    // and not from a missing figure.
    FilingLog log;
    log.NameActors({"H", "T"});
    log.Call("Town", number);
    EXPECT_TRUE(script_kit::Matches(log.Pending(), script_kit::Vocabulary::Talk, Opening)) << number;
  }
}

// Runs each script twice with the same number and argument, once by name through the log and once
// by calling its body directly, and expects the same entries in the same order.
TEST_F(Street, TheWrappersHandTheNumberAndTheArgumentToTheBodiesWhileTheTalksAreOn) {
  // std::pair deduces its types by value, so both names decay to const char pointers. Without
  // that, the two literals of different length would give two pair types and the braced list would
  // not compile.
  for (const auto& [script, body] : {std::pair{"Town", &niseScript::TownBody}, std::pair{"Befor_Town", &niseScript::BeforTownBody}}) {
    for (const uint32_t number : {50008u, 50011u}) {
      FilingLog wrapped;
      wrapped.Call(script, number, "x");
      FilingLog direct;
      // The body is called without the log's Call, so recording has to be opened before it and
      // closed straight after it.
      direct.Record();
      body(number, "x");
      direct.Stop();
      std::vector<std::string> a, b;
      for (const LogEntry& e : wrapped.Entries()) a.push_back(e.Form());
      for (const LogEntry& e : direct.Entries()) b.push_back(e.Form());
      EXPECT_EQ(a, b) << script << " " << number;
      EXPECT_EQ(wrapped.Changes(), "");
    }
  }
}

// The state the guide sees and what he should answer. The hire field is the value put in global
// flag 4000; choice marks the rows whose branch ends in the yes/no question, and only those have
// answers to check.
struct GuideCase {
  const char* what;
  Held pass;
  uint16_t hire;
  size_t companions;
  uint32_t money;
  const char* branch;  // between begin and end
  bool choice;
};

// The rows also pin the order of the checks. Without the pass, flag 1 changes nothing; with it,
// flag 1 gives the hired line even with two companions along. Two companions rule out an offer,
// one does not. The price is 100, or 101 while the flag is 100: so 99 fails and 100 is enough
// normally, while at flag 100 a hero with 100 is refused and one with 101 is asked.
TEST_F(Street, TheTowerGuideOffersHisHireOnlyToAHeroWithThePassRoomInThePartyAndTheMoney) {
  THeroStatus& hero = *GetStatusManager()->GetHeroStatus();
  auto& companions = *GetFieldManager()->GetCompanions();
  const GuideCase cases[] = {
      {"no pass, hired", Held::None, 1, 0, 500, "page 1; line ~; line ~", false},
      {"hired, two along", Held::Bag, 1, 2, 500, "line \";20そいじゃァ行こうかい。\"", false},
      {"two along", Held::Storage, 0, 2, 500, "line ~; line ~; line ~", false},
      {"one along", Held::Storage, 0, 1, 100, "line ~; line ~; line ~; line \";20一日だけだが１００ベルで付き合ってやるよ。\"; wait button; clear; barrier; yes/no \"ジウバを雇いますか？\"", true},
      {"some other state", Held::Bag, 2, 0, 500, "", false},
      {"lost, 100 held", Held::Bag, 100, 0, 100, "line ~; line \";20酷い目にあったから次は１０１ベルだな。\"", false},
      {"never hired, 99 held", Held::Bag, 0, 0, 99, "line ~; line ~; line ~; line ~", false},
      {"contract ended", Held::Bag, 101, 0, 100, "line ~; line ~; line ~; line ~; wait button; clear; barrier; yes/no \"ジウバを雇いますか？\"", true},
      {"lost, 101 held", Held::Bag, 100, 1, 101, "line ~; line ~; wait button; clear; barrier; yes/no \"ジウバを雇いますか？\"", true},
  };
  // All rows run in one world, so pass, flag, companions and money are each set again before the
  // talk; otherwise a row would inherit them from the row before.
  for (const GuideCase& c : cases) {
    Hold(9409, c.pass);
    SetFlag(4000, c.hire);
    companions.clear();
    for (size_t k = 0; k < c.companions; ++k) {
      companions.push_back(vornSDK::VTL::smart_ptr<TAllyStatus>(new TAllyStatus(0, 1, 3, 0)));
    }
    hero.SetMoney(c.money);
    FilingLog log;
    log.NameActors({"H", "T"});
    log.Call("Town", 50008);
    // The row with flag 2 has an empty branch: Begin then runs straight into End with no blank
    // line between. Other branches need the newline that End does not bring.
    const std::string branch = std::string(c.branch).empty() ? "" : std::string(c.branch) + "\n";
    EXPECT_TRUE(script_kit::Matches(log.Pending(), script_kit::Vocabulary::Talk,
                                    Begin(50008, "切れ者のジウバ", false) + branch + End(50008, false)))
        << c.what;
    EXPECT_EQ(script_kit::CheckDialogue(log, "Town", town_test::ExactTexts), "") << c.what;
    EXPECT_EQ(log.Changes(), "") << c.what << ": the hire is decided by the answer";
    // Rows without a question stop here, because the search below dereferences what it finds and
    // needs a choice in the log.
    if (!c.choice) continue;
    const std::vector<LogEntry> pending = log.Pending();
    const LogEntry choice =
        *std::find_if(pending.begin(), pending.end(), [](const LogEntry& e) { return e.className == "TChoiceCommand"; });
    // Flag 100 raises the price by one; the other rows that reach this point have flag 0 or 101
    // and pay 100.
    const std::string price = c.hire == 100 ? "101" : "100";
    // The first answer carries the flag, the new ally and the payment together, which is why the
    // talk itself had to leave them untouched above.
    EXPECT_TRUE(script_kit::Matches(log.Option(choice.n, 0), script_kit::Vocabulary::Talk,
                                    "clear; TSetGlobalFlagCommand(4000,1)\n"
                                    "TJoinAllyCommand(10001,3,0,0,1,0,0,4000,0,0,0,0,0,0,0,1)\n"
                                    "TPayMoneyCommand(" + price + "); line \";20そいじゃァ行こうかい。\"\n"
                                    "TNoticeCommand(\"ジウバLv3を仲間にした\")"))
        << c.what;
    // The second answer only speaks. Any flag, ally or payment command filed here would break the
    // match.
    EXPECT_TRUE(script_kit::Matches(log.Option(choice.n, 1), script_kit::Vocabulary::Talk,
                                    c.hire == 100 ? "clear; line \";5、;5、;5、;15冷てェなァ。\"" : "clear; line ~"))
        << c.what;
  }
  // The last row leaves one companion in the field manager's list, so it is emptied before the
  // fixture closes the game.
  companions.clear();
}

TEST_F(Street, TheMaskedManTellsTheWholeHistoryOnlyWhenAskedToGoOn) {
  FilingLog log;
  log.NameActors({"H", "T"});
  log.Call("Town", 50019);
  EXPECT_TRUE(script_kit::Matches(
      log.Pending(), script_kit::Vocabulary::Talk,
      Begin(50019, "仮面の男 デルファ", true) +
          "page 3\nchoice \"リアンツ帝国によるサンベルナ王国侵略がその最たる例だろう;5、;5、;5、;5。\" "
          "\"続きを聞こう\" \"その話は聞きたくない\" \"\"\n" +
          End(50019, true)));
  const std::vector<LogEntry> pending = log.Pending();
  const LogEntry choice =
      *std::find_if(pending.begin(), pending.end(), [](const LogEntry& e) { return e.className == "TChoiceCommand"; });
  // The expected answer is built from the line count of each page, eleven pages in all, followed
  // by one closing line that has no page end after it.
  std::string history = "clear\n";
  for (const int lines : {1, 2, 1, 4, 2, 4, 4, 1, 4, 2, 3}) history += "page " + std::to_string(lines) + "\n";
  history += "line \";20そのような人間など;5、;5、;5、;40\"";
  EXPECT_TRUE(script_kit::Matches(log.Option(choice.n, 0), script_kit::Vocabulary::Talk, history));
  EXPECT_TRUE(script_kit::Matches(log.Option(choice.n, 1), script_kit::Vocabulary::Talk, "clear; line ~; line ~"));
  // The eleventh page says again what the talk began with.
  const std::vector<LogEntry> yes = log.Option(choice.n, 0);
  // Index 9 comes after the nine steps of Begin: five in Opening, then turn, speaker, window and
  // barrier. The other index counts back from the closing line, so adding a step at either place
  // shifts the entry being compared.
  EXPECT_EQ(pending[9].arguments, yes[yes.size() - 6].arguments);
  EXPECT_EQ(script_kit::CheckDialogue(log, "Town", town_test::ExactTexts), "");
}

TEST_F(Street, TheInformationDealerAndTheHeroTakeTurnsUnderTheirPlates) {
  FilingLog log;
  log.NameActors({"H", "T"});
  log.Call("Town", 53001);
  // The hero's turn is a closed unit used twice: it puts up his plate, ends his page and restores
  // the dealer's plate, so whatever follows is spoken under the dealer's name again.
  const std::string hero = "plate change \"ミルドーレ\"; line \";20、;5、;5、;5。\"; page end; plate change \"調子者のダニル\"\n";
  EXPECT_TRUE(script_kit::Matches(
      log.Pending(), script_kit::Vocabulary::Talk,
      Begin(53001, "調子者のダニル", true) + "line ~; line ~; gesture 11; line ~; gesture 13 and back; page end\n" + hero +
          "page 1\n" + hero + "barrier; M(T,9,1,1); S(T,0,1); line ~\nbarrier; hold 40; gesture 15; line ~; gesture 17 and back\n" +
          End(53001, true)));
  EXPECT_EQ(script_kit::CheckDialogue(log, "Town", town_test::ExactTexts), "");
}

// Local flag 0 remembers that the guards have moved. With a pass and the flag at 0, talking to
// either guard moves both; with the flag at 1 the pass is still acknowledged, but nobody walks.
TEST_F(Street, TheCathedralGuardsStepAsideOnceAMapLoadForThePassInBagOrStorage) {
  const std::string pass = "line ~; line ~\n";
  const std::string aside = "walk 52010 2000; turn 52010 to point 2000; walk 52011 2001; turn 52011 to point 2001";
  struct Row {
    uint32_t number;
    Held held;
    // The value of local flag 0 before the talk, not the one expected after it.
    uint16_t local;
    std::string branch;
    bool stepsAside;
  };
  const Row rows[] = {
      {52010, Held::None, 0, "line ~; line ~", false},
      {52011, Held::None, 0, "line ~; line ~; line ~", false},
      {52011, Held::Storage, 1, "line \";20通行証を確認しました。;20\"; line ~", false},
      {52011, Held::Storage, 0, "line \";20通行証を確認しました。;20\"; line ~", true},
      {52010, Held::Bag, 0, "line \";20通行証を確認した。;20\"; line ~", true},
  };
  for (const Row& row : rows) {
    Hold(9413, row.held);
    // A row that moves the guards leaves the flag at 1, so the next row would see them as already
    // moved if it were not set here.
    GetEventManager()->SetLocalFlag(0, row.local);
    FilingLog log;
    log.NameActors({"H", "T"});
    log.Call("Town", row.number);
    const std::string plate = row.number == 52010 ? "ゼメア教国番兵 マウロージ" : "ゼメア教国番兵 ジェトゥ";
    EXPECT_TRUE(script_kit::Matches(log.Pending(), script_kit::Vocabulary::Talk,
                                    Begin(row.number, plate, false) + row.branch + "\n" + End(row.number, false) +
                                        (row.stepsAside ? aside : "")))
        << row.number;
    // The conditional applies to the whole or-expression. The rows without a pass stay at 0, the
    // row starting at 1 keeps it, and the last two go from 0 to 1.
    EXPECT_EQ(GetEventManager()->GetLocalFlag(0), row.local == 1 || row.stepsAside ? 1 : 0) << row.number;
    EXPECT_EQ(script_kit::CheckDialogue(log, "Town"), "") << row.number;
  }
}

// Item 9413, which satisfies the cathedral guards, does not satisfy this one; he wants 9412. Even
// then no walk follows End.
TEST_F(Street, TheCatacombGuardLooksForItsOwnPassAndMovesNoOne) {
  for (const auto& [pass, held, branch] :
       {std::tuple{9413u, Held::Bag, "line ~; line \";20今はゼメア教国の管轄にあるため、;20\"; line ~"},
        std::tuple{9412u, Held::Storage, "line \";20通行証を確認しました。;20\"; line ~"}}) {
    // Clearing 9412 first makes sure that the first round offers 9413 alone.
    Hold(9412, Held::None);
    Hold(pass, held);
    GetEventManager()->SetLocalFlag(0, 0);
    FilingLog log;
    log.NameActors({"H", "T"});
    log.Call("Town", 52012);
    EXPECT_TRUE(script_kit::Matches(log.Pending(), script_kit::Vocabulary::Talk,
                                    Begin(52012, "ゼメア教国番兵 アルロ", true) + branch + "\n" + End(52012, true)));
    // The flag stays at 0 with the right pass too, so this talk cannot use up the cathedral
    // guards' one move.
    EXPECT_EQ(GetEventManager()->GetLocalFlag(0), 0);
    EXPECT_EQ(script_kit::CheckDialogue(log, "Town"), "");
    // Takes the pass away again, so that 9413 is gone when the second round tries 9412.
    Hold(pass, Held::None);
  }
}

}  // namespace
