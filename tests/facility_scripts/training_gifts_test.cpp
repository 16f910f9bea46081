// The training ground, the motion hold read from its argument, the spare
// gear of the barrel and the alchemist's coin exchange.
#include <gtest/gtest.h>

#include <algorithm>

#include "Event/TChoiceCommand.h"
#include "Event/TScriptManager.h"
#include "Global/GameState.h"
#include "Item/TItemManager.h"
#include "Status/THeroStatus.h"
#include "Status/TStatusManager.h"
#include "facility_world.h"

namespace {

using facility_test::FacilityWorldTest;
using TrainingAndGifts = FacilityWorldTest;

// Checks four scripts by the commands they file and, where the state afterwards matters, by
// playing them. StopAnimationNo and Training are only called, as is CopperWepon, whose gifts the
// test puts into storage by hand because the filed give command never runs. Scholar is both filed
// and played through a SceneRunner with a scripted answer. Progress lives in global flags and in
// the items owned, so the order of the calls within a test matters: each talk starts from what the
// earlier ones left behind.
TEST_F(TrainingAndGifts, TheHoldReadsMotionAndFrameLikeDecimalNumbersAndSkipsAMotionTheFigureLacks) {
  struct Case {
    const char* argument;
    const char* hold;
  };
  // A missing number counts as 0, blanks before a number are skipped and whatever follows a second
  // colon is ignored: "12:30:5" gives 12,30 and ":30" gives 0,30.
  const Case cases[] = {{"12:30", "12,30"}, {"12", "12,0"},      {"", "0,0"},
                        {":30", "0,30"},    {"12:30:5", "12,30"}, {" 7: 9", "7,9"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.argument);
    script_kit::FilingLog log;
    log.Call("StopAnimationNo", 50002, c.argument);
    EXPECT_TRUE(log.Pending().empty()) << "outside the event's waits";
    const std::vector<script_kit::LogEntry> held = log.Background(50002);
    ASSERT_EQ(held.size(), 1u);
    EXPECT_EQ(held[0].Form(), std::string("TStopAnimationCommand(50002,") + c.hold + ")");
  }
  script_kit::FilingLog missing;
  missing.Call("StopAnimationNo", 50003, "41:0");
  // No command at all may be filed for motion 41, neither in the event nor in the background; the
  // refusal shows only in the game's log.
  EXPECT_TRUE(missing.Entries().empty());
  EXPECT_NE(game.Log().find("StopAnimationNo: no motion 41 of event object 50003"), std::string::npos);
}

TEST_F(TrainingAndGifts, TrainingSpawnsTheUndyingMonsterAtTheHerosLevelOfNowWithoutMapOrReturnItem) {
  GetStatusManager()->GetHeroStatus()->GetCurrentClass().level = 7;
  script_kit::FilingLog log;
  log.Call("Training");
  // Raised after the call but before the checks: the spawn command must still carry 7, so the
  // level is read when the script is called and not when the command runs.
  GetStatusManager()->GetHeroStatus()->GetCurrentClass().level = 9;
  EXPECT_EQ(TrainingFlag, 1);
  EXPECT_EQ(log.Changes(), "MapAllowedFlag 1 -> 0\nReturnItemFlag 1 -> 0\n");
  EXPECT_TRUE(script_kit::Matches(log.Pending(), script_kit::Vocabulary::Talk,
                                  "set motion 0 0 1; TSpawnEnemyCommand(11000,7,101); release field; fade in"));
}

// The gift of each talk (0: none), the item then owned in storage.
uint32_t GiftOf(const script_kit::FilingLog& log) {
  // The first give command decides. The result is 0 both when there is none and when its raw text
  // is empty, so a caller cannot tell the two apart.
  for (const script_kit::LogEntry& entry : log.Pending()) {
    // The number is read up to the first character that is not a digit, so arguments of "15050,0"
    // give 15050.
    if (entry.className == "TGiveItemCommand") return entry.raw.empty() ? 0 : static_cast<uint32_t>(std::stoul(entry.arguments));
  }
  return 0;
}

TEST_F(TrainingAndGifts, TheBarrelGivesWhatTheHeroLacksFirstThenItsRotation) {
  TItemManager& items = *GetItemManager();
  const uint32_t listed[] = {15050, 3250, 3050, 3550, 3750, 4100, 4101, 4102, 4103, 4104, 4105};
  // Works in two passes, serials first and deletions after, so that the item list is not changed
  // while it is being walked.
  const auto removeAll = [&items](uint32_t id) {
    std::vector<uint32_t> serials;
    for (const auto& [serial, item] : items.GetAllItems()) {
      if (item->itemId == id) serials.push_back(serial);
    }
    for (const uint32_t serial : serials) items.DeleteItemBySerial(serial);
  };
  for (const uint32_t id : listed) removeAll(id);
  // Eleven talks hand out the list in order, as each finds the next piece lacking. By the twelfth
  // everything is owned, and the rotation starts at its step 0 with 3250, the second piece of the
  // list.
  const std::vector<uint32_t> expected = {15050, 3250, 3050, 3550, 3750, 4100, 4101, 4102, 4103, 4104, 4105, 3250};
  std::vector<uint32_t> given;
  for (size_t talk = 0; talk < expected.size(); ++talk) {
    script_kit::FilingLog log;
    log.NameActors({"H", "T"});
    // The number and the text passed here must make no difference; the calls further down do
    // without them.
    log.Call("CopperWepon", 123, "anything");
    EXPECT_TRUE(script_kit::Matches(log.Pending(), script_kit::Vocabulary::Talk, R"(
      talk opening 50001 "仕事人ベルロス" stance barrier
      page 2
      talk closing barrier
      TGiveItemCommand(*,0)
    )")) << talk;
    if (talk == 0) EXPECT_EQ(script_kit::CheckDialogue(log, "CopperWepon", {"仕事人ベルロス"}), "");
    given.push_back(GiftOf(log));
    // Owning the piece in storage is enough for the next talk to move on. Without this line every
    // talk would offer 15050 again, since the event is dropped before it gives anything.
    items.FileIntoStorage(items.CreateItem(given.back()));
    Forget();
  }
  EXPECT_EQ(given, expected);
  // Only the twelfth talk advanced the rotation; gifts of lacking pieces leave it at 0.
  EXPECT_EQ(Flag(992), 1);

  // The rotation's last step wraps; past it nothing is given.
  SetFlag(992, 9);
  script_kit::FilingLog wrap;
  wrap.Call("CopperWepon");
  // Step 9 gives the last piece of the list, as step 0 gave the second, so 15050 has no place in
  // the rotation.
  EXPECT_EQ(GiftOf(wrap), 4105u);
  EXPECT_EQ(Flag(992), 0);
  Forget();
  SetFlag(992, 10);
  script_kit::FilingLog none;
  none.Call("CopperWepon");
  EXPECT_EQ(none.Count("TGiveItemCommand"), 0u);
  // The flag stays at 10, so a value past the end is not brought back into range.
  EXPECT_EQ(none.Changes(), "");
  Forget();

  // An item sold away comes again first, and the rotation waits.
  SetFlag(992, 3);
  removeAll(3550);
  script_kit::FilingLog again;
  again.Call("CopperWepon");
  EXPECT_EQ(GiftOf(again), 3550u);
  EXPECT_EQ(Flag(992), 3);
}

// Starts each test without iron coins (1051) or silver coins (1052), in the bag or in storage, so
// the exchange sees only the coins a test makes itself.
class CoinExchange : public FacilityWorldTest {
 protected:
  void SetUp() override {
    FacilityWorldTest::SetUp();
    for (const uint32_t id : {1051u, 1052u}) {
      std::vector<uint32_t> serials;
      for (const auto& [serial, item] : GetItemManager()->GetAllItems()) {
        if (item->itemId == id) serials.push_back(serial);
      }
      for (const uint32_t serial : serials) GetItemManager()->DeleteItemBySerial(serial);
    }
  }
  // Makes the coins one by one and answers their serials in that order, which the exchange test
  // uses to tell which three are taken.
  static std::vector<uint32_t> Coins(uint32_t id, int count, bool inBag = true) {
    std::vector<uint32_t> serials;
    for (int k = 0; k < count; ++k) {
      const TItemManager::ItemPtr coin = GetItemManager()->CreateItem(id);
      if (inBag) {
        GetItemManager()->PutInBag(coin);
      } else {
        GetItemManager()->FileIntoStorage(coin);
      }
      serials.push_back(coin->serial);
    }
    return serials;
  }
  // The list must contain a choice, as the search result is used unchecked. The answer refers into
  // the list, so with a temporary list it has to be read within the same statement, as `.n` is
  // below.
  static const script_kit::LogEntry& ChoiceOf(const std::vector<script_kit::LogEntry>& pending) {
    return *std::find_if(pending.begin(), pending.end(), [](const auto& e) { return e.className == "TChoiceCommand"; });
  }
};

constexpr const char* Opening = "talk opening 50002 \"錬金士リオバ\" stance turn barrier\n";
constexpr const char* Ending = "wait button; clear; talk closing barrier";
const std::vector<std::string> ExactTexts = {"錬金士リオバ", "アイアン硬貨を３枚渡しますか？", "シルバー硬貨を３枚渡しますか？"};

TEST_F(CoinExchange, TheIntroductionComesFirstThenTheSilverNoticeThenTheLowestThreeIronCoinsForTheIron) {
  // Enough iron for an exchange from the start, and a silver coin in storage; the introduction and
  // the silver notice must still each take a talk of their own first.
  const std::vector<uint32_t> iron = Coins(1051, 5);
  Coins(1052, 1, false);
  script_kit::FilingLog first;
  first.NameActors({"H", "T"});
  first.Call("Scholar", 77);
  EXPECT_TRUE(script_kit::Matches(first.Pending(), script_kit::Vocabulary::Talk, std::string(Opening) + R"(
    line ~; line ";20アイアン硬貨を３枚もってきたらアイアンと交換してやろう。"
  )" + Ending));
  EXPECT_EQ(first.Changes(), "flag 9000 0 -> 1\n") << "no exchange on the first talk";
  EXPECT_EQ(script_kit::CheckDialogue(first, "Scholar", ExactTexts), "");
  Forget();

  script_kit::FilingLog silver;
  silver.NameActors({"H", "T"});
  silver.Call("Scholar");
  EXPECT_TRUE(script_kit::Matches(silver.Pending(), script_kit::Vocabulary::Talk, std::string(Opening) + R"(
    line ~; line ";20シルバー硬貨を３枚もってきたらシルバーと交換してやろう。"
  )" + Ending));
  EXPECT_EQ(silver.Changes(), "flag 9011 0 -> 1\n") << "a silver coin in storage is enough";
  Forget();

  script_kit::FilingLog log;
  log.NameActors({"H", "T"});
  script_kit::SceneRunner runner(game, log);
  script_kit::RunOptions options;
  // Answer 0 is yes, the first option of the choice; the other test answers 1 for no.
  options.answers = {0};
  options.fast = true;
  const script_kit::SceneRun run = runner.Start("Scholar", 0, "", options);
  EXPECT_TRUE(run.ended) << run.unfinished;
  const std::vector<script_kit::LogEntry> pending = log.Pending();
  EXPECT_TRUE(script_kit::Matches(pending, script_kit::Vocabulary::Talk,
                                  std::string(Opening) + "hold 20; yes/no \"アイアン硬貨を３枚渡しますか？\"\n" + Ending));
  // The main list holds just the question and the common ending. What follows each answer is filed
  // under the choice's number, and both branches can be read there whichever one is played.
  const int choice = ChoiceOf(pending).n;
  EXPECT_TRUE(script_kit::Matches(log.Option(choice, 0), script_kit::Vocabulary::Talk,
                                  "clear; TRemoveItemCommand(" + std::to_string(iron[0]) + "); TRemoveItemCommand(" +
                                      std::to_string(iron[1]) + "); TRemoveItemCommand(" + std::to_string(iron[2]) +
                                      "); TGiveItemCommand(1031,0); line ~; line ~"));
  EXPECT_TRUE(script_kit::Matches(log.Option(choice, 1), script_kit::Vocabulary::Talk, "clear; line ~"));
  EXPECT_EQ(script_kit::CheckDialogue(log, "Scholar", ExactTexts), "");
  TItemManager& items = *GetItemManager();
  EXPECT_TRUE(items.HasItemInBag(1031));
  // Five coins were made and three handed over: the coins at 0, 1 and 2 have left the bag, those
  // at 3 and 4 remain.
  for (size_t k = 0; k < iron.size(); ++k) EXPECT_EQ(items.IsInBag(iron[k]), k >= 3) << k;
}

TEST_F(CoinExchange, NoTakesNothingAndTheRemindersFollowTheAnnouncements) {
  // Skips the introduction, which would otherwise take up the first talk.
  SetFlag(9000, 1);
  Coins(1051, 2);
  // Three iron coins are owned but only two are in the bag, so the reminder has to come instead of
  // the question.
  Coins(1051, 1, false);
  script_kit::FilingLog iron;
  iron.NameActors({"H", "T"});
  iron.Call("Scholar");
  EXPECT_TRUE(script_kit::Matches(iron.Pending(), script_kit::Vocabulary::Talk, std::string(Opening) + R"(
    line ";20アイアン硬貨を３枚もってきたらアイアンと交換してやろう。"
  )" + Ending)) << "storage coins do not count";
  Forget();
  // With the silver notice marked as given, the silver reminder takes the place of the iron one,
  // though no silver coin is owned at this point.
  SetFlag(9011, 1);
  script_kit::FilingLog silver;
  silver.NameActors({"H", "T"});
  silver.Call("Scholar");
  EXPECT_TRUE(script_kit::Matches(silver.Pending(), script_kit::Vocabulary::Talk, std::string(Opening) + R"(
    line ";20シルバー硬貨を３枚もってきたらシルバーと交換してやろう。"
  )" + Ending));
  Forget();

  // Three silver coins and too few iron ones: the silver exchange; no keeps them.
  const std::vector<uint32_t> coins = Coins(1052, 3);
  script_kit::FilingLog log;
  script_kit::SceneRunner runner(game, log);
  script_kit::RunOptions options;
  options.answers = {1};
  options.fast = true;
  const script_kit::SceneRun run = runner.Start("Scholar", 0, "", options);
  EXPECT_TRUE(run.ended) << run.unfinished;
  const int choice = ChoiceOf(log.Pending()).n;
  // Entry 4 follows the clear and the three removals. The yes branch is filed in full even though
  // the answer played is no.
  EXPECT_EQ(log.Option(choice, 0)[4].Form(), "TGiveItemCommand(1032,0)");
  EXPECT_EQ(log.Changes(), "");
  for (const uint32_t serial : coins) EXPECT_TRUE(GetItemManager()->IsInBag(serial));
  EXPECT_FALSE(GetItemManager()->HasItem(1032));
}

}  // namespace
