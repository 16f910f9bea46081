// Money commands: the money's notice and sound, payments that take nothing
// from a hero who holds less.
#include "EventCommand/TMoneyCommands.h"
#include "Status/THeroStatus.h"
#include "Status/TStatusManager.h"
#include "command_fixture.h"

namespace command_test {
namespace {

class MoneyCommandTest : public CommandTest {};

TEST_F(MoneyCommandTest, MoneyIsAddedWithANoticeOrPaidSilently) {
  THeroStatus& hero = *GetStatusManager()->GetHeroStatus();
  // A negative amount is a payment and makes no sound. With 30 held, -20 leaves 10, but -50 takes
  // nothing at all instead of going down to 0 or wrapping the unsigned sum.
  const struct {
    int32_t amount;
    uint32_t holding;
    uint32_t after;
    bool sounds;
  } cases[] = {{50, 30, 80, true}, {0, 30, 30, false}, {-50, 30, 30, false}, {-20, 30, 10, false}};
  for (const auto& c : cases) {
    hero.SetMoney(c.holding);
    // Forgets the sound of the case before, which would otherwise count for a silent one.
    Hush();
    TGetMoneyCommand money(c.amount);
    EXPECT_TRUE(money.IsDone());
    EXPECT_EQ(hero.GetMoney(), c.after) << c.amount;
    EXPECT_EQ(Sounded(TGetMoneyCommand::MoneySe), c.sounds) << c.amount;
  }
  // Paying exactly what is held is allowed and leaves 0; 200 from 150 leaves all 150.
  const struct {
    uint32_t amount;
    uint32_t holding;
    uint32_t after;
  } payments[] = {{100, 150, 50}, {200, 150, 150}, {150, 150, 0}};
  for (const auto& p : payments) {
    hero.SetMoney(p.holding);
    TPayMoneyCommand pay(p.amount);
    EXPECT_TRUE(pay.IsDone());
    EXPECT_EQ(hero.GetMoney(), p.after) << p.amount;
  }
}

}  // namespace
}  // namespace command_test
