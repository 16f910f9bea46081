/*
 * Checks the free functions that make the facility menus through replaceable makers in one global
 * factory. An unfilled maker must raise an exception naming the function called, and a filled one
 * must receive the shop id. Both tests replace the global factory and leave it empty.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "Common/vornException.h"
#include "Event/FacilityMenuFactory.h"

namespace {

struct Maker {
  const char* name;
  std::function<void()> call;
};

TEST(FacilityMenuFactoryTest, AnUnfilledMakerRaisesNamingIt) {
  FacilityMenuFactory = TFacilityMenuFactory();
  const Maker makers[] = {
      {"MakeBlackSmithMenu", [] { MakeBlackSmithMenu(); }}, {"MakeShopMenu", [] { MakeShopMenu(2); }},
      {"MakeBuildUpMenu", [] { MakeBuildUpMenu(1); }},     {"MakeBarnMenu", [] { MakeBarnMenu(); }},
      {"MakeQuestMenu", [] { MakeQuestMenu(); }},
  };
  for (const Maker& maker : makers) {
    try {
      maker.call();
      ADD_FAILURE() << maker.name << " made a menu without a maker";
    } catch (const vornSDK::Common::CNullPointerException& e) {
      EXPECT_NE(std::string(e.what()).find(maker.name), std::string::npos) << e.what();
    }
  }
}

TEST(FacilityMenuFactoryTest, AFilledMakerGetsItsShopId) {
  static uint32_t askedId = 0;
  FacilityMenuFactory.makeShopMenu = [](uint32_t id) -> TEventCommand* {
    askedId = id;
    return nullptr;
  };
  // A maker may answer null; it comes back as an empty smart pointer, without the exception kept
  // for an unfilled maker.
  EXPECT_EQ(MakeShopMenu(3).get(), nullptr);
  EXPECT_EQ(askedId, 3u);
  FacilityMenuFactory = TFacilityMenuFactory();
}

}  // namespace
