// The leader's watch in tk00 on the fight maps: the thieves' fight ends in
// the first test in which the lead thief is at or below a fifth of his hit
// points or has left the field, never through the other six; the Guardian's
// and the demon's 80 tests after it had none left, the field playing
// meanwhile; the thieves' and the band leader's fights count their leader in
// the book when they start (the demon's does not), and every leader is
// counted again when he dies; the map window and the return item withheld
// on the fight map; the replay's setting of the watched leader's hit points.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Char/TCharacter.h"
#include "Char/composite/TButtonEvent.h"
#include "Enemy/EnemyLeaveStates.h"
#include "Event/TEventManager.h"
#include "Event/TMessageWindow.h"
#include "Global/FieldClock.h"
#include "Global/GameState.h"
#include "Interface/TInterfaceManager.h"
#include "Item/TItem.h"
#include "Item/TItemManager.h"
#include "Loop/TBattleLoop.h"
#include "Loop/TFieldLoop.h"
#include "MapManager/TMapWindow.h"
#include "Sound/TSoundManager.h"
#include "Status/TEnemyStatus.h"
#include "Status/TStatusManager.h"
#include "support/replay/replay.h"
#include "support/script/filing_log.h"
#include "tower_maps.h"

namespace {

using vorn_test::HeadlessGame;

// One frame, recording what it files; the tally of the after-fight scene
// when its trigger fired in that frame, else 0.
size_t FiledInAFrame(HeadlessGame& game) {
  script_kit::FilingLog log;
  log.Record();
  game.Step(1);
  log.Stop();
  return log.Pending().size();
}

void SetHp(TCharacter* enemy, int32_t max, int32_t hp) {
  TEnemyStatus* status = tower::StatusOf(enemy);
  status->MaxHp = max;
  status->Hp = hp;
}

void Kill(TCharacter* enemy) {
  tower::StatusOf(enemy)->Hp = 0;
  enemy->ChangeState(vornSDK::VTL::smart_ptr<TCharState>(new TEnemyDeathState(enemy, 1)));
}

TEST(FightWatch, TheThievesFightEndsAtAFifthOfTheLeadersHitPointsInTheFrameItFalls) {
  HeadlessGame game;
  ASSERT_TRUE(tower::NewGame(game)) << game.Log();
  const struct {
    int32_t max, hp;
    bool ends;
  } cases[] = {{100, 20, false}, {100, 19, true}, {105, 21, false}, {105, 20, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.hp << "/" << c.max);
    ASSERT_TRUE(tower::IntoTheFight(game, "id_02_01.bmap")) << game.Log();
    ASSERT_EQ(tower::EnemyCount(), 7u) << "the lead thief and six more";
    EXPECT_EQ(MapAllowedFlag, 0);
    EXPECT_EQ(ReturnItemFlag, 0);
    EXPECT_FALSE(GetSoundManager()->GetCurrentBgm().empty()) << "the floor's music plays";
    SetHp(tower::EnemyOn(101), c.max, c.hp);
    GetMessageWindow()->drawOrderFlag = true;
    const size_t filed = FiledInAFrame(game);
    if (!c.ends) {
      EXPECT_EQ(filed, 0u);
      EXPECT_EQ(FieldStopFlag, 0);
      continue;
    }
    EXPECT_EQ(filed, 14u) << "the scene after the fight";
    EXPECT_EQ(FieldStopFlag, 1) << "frozen in that frame";
    EXPECT_EQ(GetSoundManager()->GetCurrentBgm(), "") << "the music stopped";
    EXPECT_EQ(GetEventManager()->GetHero()->GetButtonEvent().GetQueueLength(), 0u);
    EXPECT_FALSE(GetMessageWindow()->drawOrderFlag) << "the window above the interface";
  }
  EXPECT_EQ(game.Close(), 0);
}

// The replay's "hp:" word: only the enemy the fight's watch is bound to.
TEST(FightWatch, APadsHitPointSettingTakesTheWatchedLeaderAndRefusesAnyOther) {
  HeadlessGame game;
  ASSERT_TRUE(tower::NewGame(game)) << game.Log();
  ASSERT_TRUE(tower::IntoTheFight(game, "id_02_01.bmap")) << game.Log();
  const auto setting = [](uint32_t point, bool tenth) {
    vorn_test::PadScript::HitPoints hp;
    hp.point = point;
    hp.tenth = tenth;
    hp.where = "test.pad:3";
    return hp;
  };
  const std::pair<uint32_t, const char*> refused[] = {
      {102, "test.pad:3: hp:102=tenth: the enemy of event point 102 on id_02_01.bmap is not the one a fight watches"},
      {0, "test.pad:3: hp:0=tenth: no field enemy was spawned on event point 0 of id_02_01.bmap"},
      {500, "test.pad:3: hp:500=tenth: no field enemy was spawned on event point 500 of id_02_01.bmap"},
  };
  for (const auto& [point, message] : refused) {
    try {
      vorn_test::SetWatchedEnemyHp(setting(point, true));
      ADD_FAILURE() << "no fault for point " << point;
    } catch (const std::runtime_error& fault) {
      EXPECT_EQ(std::string(fault.what()), message);
    }
  }
  const TEnemyStatus* leader = tower::StatusOf(tower::EnemyOn(101));
  vorn_test::SetWatchedEnemyHp(setting(101, true));
  EXPECT_EQ(leader->Hp, leader->MaxHp / 10);
  EXPECT_EQ(FiledInAFrame(game), 14u) << "the scene after the fight";
  EXPECT_EQ(game.Close(), 0);
}

TEST(FightWatch, ALeadThiefWhoLeftTheFieldEndsItAtTheNextTestTheOtherSixNever) {
  HeadlessGame game;
  ASSERT_TRUE(tower::NewGame(game)) << game.Log();
  ASSERT_TRUE(tower::IntoTheFight(game, "id_02_01.bmap")) << game.Log();
  GetStatusManager()->RemoveStatus(tower::EnemyOn(101)->GetId());
  EXPECT_EQ(FiledInAFrame(game), 14u);

  ASSERT_TRUE(tower::IntoTheFight(game, "id_02_01.bmap")) << game.Log();
  SetHp(tower::EnemyOn(101), 100, 21);
  for (uint32_t point = 102; point <= 107; ++point) GetStatusManager()->RemoveStatus(tower::EnemyOn(point)->GetId());
  size_t filed = 0;
  for (int frame = 0; frame < 120 && filed == 0; ++frame) filed = FiledInAFrame(game);
  EXPECT_EQ(filed, 0u);
  EXPECT_EQ(tower::EnemyCount(), 1u) << "the six have left the field";
  EXPECT_EQ(FieldStopFlag, 0);
  EXPECT_EQ(game.Close(), 0);
}

TEST(FightWatch, TheGuardiansAndTheDemonsFightsEndEightyTestsAfterTheyHadNoneLeftWhileTheFieldPlaysOn) {
  HeadlessGame game;
  ASSERT_TRUE(tower::NewGame(game)) << game.Log();
  for (const char* map : {"id_03_01.bmap", "id_06_01.bmap"}) {
    for (const bool leaves : {false, true}) {
      SCOPED_TRACE(testing::Message() << map << (leaves ? ": gone at the 40th test" : ": status kept"));
      ASSERT_TRUE(tower::IntoTheFight(game, map)) << game.Log();
      TCharacter* leader = tower::EnemyOn(100);
      tower::StatusOf(leader)->Hp = 0;
      const uint32_t clock = GetFieldClock();
      int fired = 0;
      for (int test = 1; test <= 100 && fired == 0; ++test) {
        if (leaves && test == 40) GetStatusManager()->RemoveStatus(leader->GetId());
        if (FiledInAFrame(game) != 0) fired = test;
      }
      EXPECT_EQ(fired, 80);
      EXPECT_EQ(GetFieldClock() - clock, 80u) << "the field played on until then";
      EXPECT_EQ(FieldStopFlag, 1);
    }
    ASSERT_TRUE(tower::IntoTheFight(game, map)) << game.Log();
    tower::StatusOf(tower::EnemyOn(100))->Hp = 1;
    size_t filed = 0;
    for (int frame = 0; frame < 200 && filed == 0; ++frame) filed = FiledInAFrame(game);
    EXPECT_EQ(filed, 0u) << "a leader with hit points left never ends it";
  }
  EXPECT_EQ(game.Close(), 0);
}

TEST(FightWatch, TheThievesAndTheBandLeaderAreCountedAsTheirFightsStartAndEveryLeaderAgainWhenHeDies) {
  HeadlessGame game;
  ASSERT_TRUE(tower::NewGame(game)) << game.Log();
  const struct {
    const char* map;
    uint32_t monster;
    bool countedAtStart;
  } cases[] = {{"id_02_01.bmap", tower::Thief, true}, {"id_05_01.bmap", tower::Leader, true},
               {"id_06_01.bmap", tower::Demon, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.map);
    const uint16_t before = tower::Defeats(c.monster);
    ASSERT_TRUE(tower::IntoTheFight(game, c.map)) << game.Log();
    const uint16_t started = before + (c.countedAtStart ? 1 : 0);
    EXPECT_EQ(tower::Defeats(c.monster), started) << "counted as the fight starts, or not";
    Kill(tower::EnemyOn(tower::FightLeaderPoint(c.map)));
    EXPECT_EQ(tower::Defeats(c.monster), started + 1) << "and by the ordinary defeat";
  }
  EXPECT_EQ(game.Close(), 0);
}

// The bag's plain items replaced by the return item, the item menu opened
// with its button and the item chosen: the entries its action menu offers.
std::vector<std::string> ReturnItemEntries(HeadlessGame& game) {
  TItemManager& items = *GetItemManager();
  std::vector<uint32_t> plain;
  for (const auto& [serial, item] : items.GetBag()) {
    if (item->kind == TItem::KindPlain) plain.push_back(serial);
  }
  for (const uint32_t serial : plain) items.DeleteItemBySerial(serial);
  items.PutInBag(items.CreateItem(999));
  for (const uint32_t button : {0x40u, 0x10u, 0x10u}) {  // the menu, the first category, its first row
    game.ScriptButtons({button});
    game.Step(40);
  }
  std::vector<std::string> entries;
  for (const TMenuText& text : *GetInterfaceManager()->GetTextList("itemuse")) entries.push_back(text.text);
  return entries;
}

TEST(FightWatch, OnTheFightMapTheMapKeyGivesItsNoticeAndTheReturnItemIsNotOffered) {
  HeadlessGame game;
  ASSERT_TRUE(tower::NewGame(game)) << game.Log();
  ASSERT_TRUE(tower::Enter(game, SceneDungeon, "dun03_04_00.bmap")) << game.Log();
  EXPECT_EQ(ReturnItemEntries(game), (std::vector<std::string>{"使う", "捨てる"})) << "on an ordinary floor";
  ASSERT_TRUE(tower::IntoTheFight(game, "id_02_01.bmap")) << game.Log();
  TNoticeBanner& banner = GetInterfaceManager()->GetNoticeBanner();
  banner.Reset();
  game.PressKey(FieldMapKey);
  game.Step(1);
  game.ReleaseKey(FieldMapKey);
  EXPECT_FALSE(GetMapWindow()->IsOpen());
  EXPECT_EQ(banner.GetCurrentText(), TMapWindow::RefusalNotice);
  EXPECT_EQ(ReturnItemEntries(game), std::vector<std::string>{"捨てる"});
  EXPECT_EQ(game.Close(), 0);
}

}  // namespace
