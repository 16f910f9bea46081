// The extra dungeon's clock in the field manager's update: the minute and
// ten-second notices through the interface manager's banner, and the script
// that ends the run.
#include <gtest/gtest.h>

#include <string>

#include "Event/TEventManager.h"
#include "Global/GameState.h"
#include "Interface/TInterfaceManager.h"
#include "Status/TStatusManager.h"
#include "field_fixture.h"
#include "interface_fixture.h"

namespace {

class ExtraClockTest : public interface_test::InterfaceTest, public field_test::FieldTables {
 protected:
  void SetUp() override {
    InterfaceTest::SetUp();
    ReleaseEventManager();
    GameOverFlag = 0;
    GetStatusManager()->GetHeroStatus()->EnterExtraClass();
    Build().CreateObjectManager("town.bmap");
  }
  void TearDown() override {
    GetStatusManager()->GetHeroStatus()->ChangeClass(GetStatusManager()->GetHeroStatus()->GetCurrentClassBit());
    InterfaceTest::TearDown();
  }
  // The notice one update handed to a fresh banner, or "".
  std::string NoticeOfOneUpdate() {
    TInterfaceManager::Reset();
    manager->Update();
    TNoticeBanner& banner = GetInterfaceManager()->GetNoticeBanner();
    if (banner.GetWaitingCount() == 0) return "";
    EXPECT_EQ(banner.GetWaitingCount(), 1u);
    banner.Update();
    return banner.GetCurrentText();
  }
  size_t TimeOvers() { return GetEventManager()->GetStartedEvents().size(); }
};

TEST_F(ExtraClockTest, CountsDownWithNoticesAndEndsTheRunAtZero) {
  struct Case {
    uint32_t from;
    const char* notice;
    size_t timeOvers;
  } cases[] = {
      {12000, "", 0},         // the decrement comes first: 12000 itself is never told
      {9601, "残り4分", 0}, {2401, "残り1分", 0}, {401, "残り10秒", 0},
      {402, "", 0},           {1, "", 1},          // from 1 to 0 the script starts at once
  };
  for (const Case& c : cases) {
    ReleaseEventManager();
    manager->SetTimeLeft(c.from);
    EXPECT_EQ(NoticeOfOneUpdate(), c.notice) << c.from;
    EXPECT_EQ(*manager->GetTimeLeft(), c.from - 1);
    ASSERT_EQ(TimeOvers(), c.timeOvers) << c.from;
  }
  EXPECT_EQ(GetEventManager()->GetStartedEvents()[0], TEventManager::StartedEvent("ExtraTimeOver", ""));
  // At 0 the script starts again on every update.
  manager->Update();
  manager->Update();
  EXPECT_EQ(TimeOvers(), 3u);
  EXPECT_EQ(*manager->GetTimeLeft(), 0u);
}

TEST_F(ExtraClockTest, StandsStillAfterGameOverAndOutsideTheExtraClass) {
  manager->SetTimeLeft(2401);
  GameOverFlag = 1;
  EXPECT_EQ(NoticeOfOneUpdate(), "");
  GameOverFlag = 0;
  GetStatusManager()->GetHeroStatus()->ChangeClass(GetStatusManager()->GetHeroStatus()->GetCurrentClassBit());
  EXPECT_EQ(NoticeOfOneUpdate(), "");
  EXPECT_EQ(*manager->GetTimeLeft(), 2401u);
  manager->SetTimeLeft(0);
  manager->Update();
  EXPECT_EQ(TimeOvers(), 0u);
}

}  // namespace
