// The hero's dressing: which animation each armour piece's mesh moves with in
// a dungeon and in a town, and the weapon only in a dungeon.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Loop/DressHeroModel.h"
#include "Loop/FieldLoopServices.h"

namespace {

std::vector<std::string> Calls;

TEST(DressHero, TheHandsTakeTheKeyTableAndInATownEveryPieceDoes) {
  const TFieldLoopServices saved = FieldLoopServices;
  FieldLoopServices = {};
  // Only a weapon is worn: the armour pieces are the bare ones.
  FieldLoopServices.equippedLook = [](uint32_t kind, uint32_t, TEquippedLook* look) {
    look->mesh = "sword01";
    return kind == 8;
  };
  FieldLoopServices.setWeapon = [](TCharacter*, const std::string& mesh, const std::string&) {
    Calls.push_back("weapon " + mesh);
  };
  FieldLoopServices.animationKeys = [](TCharacter*) { return std::string("keys.ani"); };
  FieldLoopServices.setTob = [](TCharacter*, uint32_t part, const std::string& mesh, const std::string& animation,
                                const std::string&) {
    Calls.push_back(std::to_string(part) + " " + mesh + " " + animation);
  };
  FieldLoopServices.setPart = [](TCharacter*, uint8_t id, const std::string&, const std::string& animation,
                                 const std::string&) { Calls.push_back(std::to_string(id) + " " + animation); };
  const struct {
    bool dungeon;
    std::vector<std::string> calls;
  } cases[] = {
      {true,
       {"0 cloth10.tob bt00.ani", "1 glove02.tob keys.ani", "2 shoes01.tob bt00.ani", "6 face00.ani", "weapon sword01"}},
      {false, {"0 cloth10.tob keys.ani", "1 glove02.tob keys.ani", "2 shoes01.tob keys.ani", "6 face00.ani"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.dungeon ? "dungeon" : "town");
    Calls.clear();
    DressHeroModel(nullptr, c.dungeon);
    EXPECT_EQ(Calls, c.calls);
  }
  FieldLoopServices = saved;
}

}  // namespace
