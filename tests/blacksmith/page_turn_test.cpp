// The detail panel's page turn on the refine choice, the socket view and the
// compose preview: forward the old page leaves to the left and the new one
// comes in from the right, back the other way round.
#include <functional>

#include "compose_fixture.h"

namespace blacksmith_test {
namespace {

constexpr uint32_t GuardStone = 5002;

TEST_F(ComposeTest, TheRefineChoiceTheSocketViewAndThePreviewTurnPagesLikeABook) {
  const struct {
    const char* screen;
    std::function<void()> open;
    M::State state;
  } screens[] = {
      {"refine choice",
       [this] {
         WithMaterial(InBag(CopperRing), GuardStone);
         OpenRefineChoice();
       },
       &M::ChooseRefineItem},
      {"socket view", [this] { OpenSocketView(M::ModeBreak, 0); }, &M::BrowseSocketView},
      {"compose preview",
       [this] {
         InBag(PowerStone);
         OpenMaterials(0, 5);
         OpenPreview();
       },
       &M::BrowseComposePreview},
  };
  for (const auto& s : screens) {
    SCOPED_TRACE(s.screen);
    NoItems();
    AllOpen(InBag(Sword));
    s.open();
    ASSERT_EQ(Menu().GetState(), s.state);
    EXPECT_EQ(TurnPage(PageOn), PageSlides(1, 2)) << "forward";
    EXPECT_EQ(Menu().expPage, 1);
    EXPECT_EQ(TurnPage(PageBack), PageSlides(2, 1)) << "back";
    EXPECT_EQ(Menu().expPage, 0);
  }
}

}  // namespace
}  // namespace blacksmith_test
