// The detail panel's page turn: on the refine choice, the socket view and
// the compose preview forward the old page leaves to the left and the new one
// comes in from the right, back the other way round; the repair list turns
// the other way.
#include <functional>

#include "compose_fixture.h"

namespace blacksmith_test {
namespace {

constexpr uint32_t GuardStone = 5002;

TEST_F(ComposeTest, EachScreenTurnsItsDetailPagesToItsOwnSide) {
  const PageSlides leftward(1, 2), rightward(2, 1);
  const struct {
    const char* screen;
    std::function<void()> open;
    M::State state;
    PageSlides forward;  // back is the mirror of it
  } screens[] = {
      {"repair list",
       [this] {
         const TItemManager::ItemPtr sword = InBag(Sword);
         sword->maxDurability = 50;
         sword->durability = 20;
         OpenRepairChoice(TItem::KindWeapon);
       },
       &M::RepairItemLoop, rightward},
      {"refine choice",
       [this] {
         WithMaterial(InBag(CopperRing), GuardStone);
         OpenRefineChoice();
       },
       &M::ChooseRefineItem, leftward},
      {"socket view", [this] { OpenSocketView(M::ModeBreak, 0); }, &M::BrowseSocketView, leftward},
      {"compose preview",
       [this] {
         InBag(PowerStone);
         OpenMaterials(0, 5);
         OpenPreview();
       },
       &M::BrowseComposePreview, leftward},
  };
  for (const auto& s : screens) {
    SCOPED_TRACE(s.screen);
    NoItems();
    AllOpen(InBag(Sword));
    s.open();
    ASSERT_EQ(Menu().GetState(), s.state);
    EXPECT_EQ(TurnPage(PageOn), s.forward) << "forward";
    EXPECT_EQ(Menu().expPage, 1);
    EXPECT_EQ(TurnPage(PageBack), PageSlides(s.forward.second, s.forward.first)) << "back";
    EXPECT_EQ(Menu().expPage, 0);
  }
}

}  // namespace
}  // namespace blacksmith_test
