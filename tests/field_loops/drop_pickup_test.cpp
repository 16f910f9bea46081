// An item a felled monster leaves on the well's floor is taken with one
// press by a player who walks onto it by the stick and lets go: from the
// frame it lies there and the hero stands free. A press made while the kill's
// level-up is celebrated, or from where the hero struck a body as broad as
// a slime's (its radius and his touching, 1.0 from the drop), is not taken,
// which is what made a player press three to five times.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "Char/TCharacter.h"
#include "Char/charstate/THeroLevelUpState.h"
#include "Event/TEventManager.h"
#include "Field/TDroppedItem.h"
#include "Field/TFieldManager.h"
#include "Field/TFieldObjectManager.h"
#include "Global/ItemServices.h"
#include "Item/TItemManager.h"
#include "Loop/TBattleLoop.h"
#include "Status/THeroStatus.h"
#include "Status/TStatusManager.h"
#include "field_steps.h"
#include "support/game/headless_game.h"

namespace {

using vorn_test::HeadlessGame;

constexpr uint32_t CheckButton = 0x80;
constexpr uint32_t SlimesDrop = 1001;  // what the well's slimes leave
// A player's press once he stands: the stick let go, the button held three frames.
const std::vector<uint32_t> LetGoAndPress = {0, 0, CheckButton, CheckButton, CheckButton};

class DropPickUp : public ::testing::Test {
 protected:
  void SetUp() override {
    floor = field_steps::NewGameIn<TBattleLoop>(game, SceneDungeon, field_steps::DungeonMap);
    ASSERT_NE(floor, nullptr) << game.Log();
    game.Step(20);
    TFieldObjectManager& objects = *GetFieldManager()->GetObjectManager();
    // The floor's monsters are kept out of the way.
    for (const auto& [id, point] : objects.GetPopPoints()) objects.DisablePopPoint(id);
    for (const auto& [id, enemy] : objects.GetCharacters()) {
      if (enemy) enemy->SetPosition({-1000.0f, 0.0f, 1000.0f});
    }
    game.Step(2);
  }

  // An item of the slimes' kind lying `ahead` in front of the hero, where a
  // felled slime's body lay.
  uint32_t DropAhead(float ahead) {
    TCharacter& hero = *floor->GetHeroCharacter();
    const D3DXVECTOR3 at = hero.GetPosition(), facing = hero.GetDirection();
    const uint32_t serial = CreateItemSerial(SlimesDrop);
    GetFieldManager()->GetObjectManager()->DropItem(serial, {at.x + facing.x * ahead, at.y, at.z + facing.z * ahead},
                                                    {0, 1, 0});
    return serial;
  }

  D3DXVECTOR3 DropAt() const {
    const auto& node = GetFieldManager()->GetObjectManager()->GetDroppedItems().front()->GetItemNode();
    return {node->localMatrix._41, node->localMatrix._42, node->localMatrix._43};
  }

  bool Taken(uint32_t serial) const { return GetItemManager()->IsInBag(serial); }

  void PressOnce() {
    game.ScriptButtons(LetGoAndPress);
    game.Step(static_cast<int>(LetGoAndPress.size()) + 2);
  }

  HeadlessGame game;
  TBattleLoop* floor = nullptr;
};

TEST_F(DropPickUp, ThePlayerWhoWalksOntoTheDropTakesItWithOnePress) {
  const uint32_t serial = DropAhead(3.0f);
  TCharacter& hero = *floor->GetHeroCharacter();
  // By the stick until the item lies at his feet.
  const D3DXVECTOR3 at = DropAt();
  for (int frame = 0; frame < 200 && std::hypot(hero.GetPosition().x - at.x, hero.GetPosition().z - at.z) > 0.4f;
       ++frame) {
    game.HoldButtons(field_steps::PadToward(*floor->GetFieldCamera(), hero.GetPosition(), at.x, at.z));
    game.Step();
  }
  game.HoldButtons(0);
  ASSERT_LE(std::hypot(hero.GetPosition().x - at.x, hero.GetPosition().z - at.z), 0.4f) << "he walked onto it";
  PressOnce();
  EXPECT_TRUE(Taken(serial)) << "one press takes the item";
  EXPECT_TRUE(GetFieldManager()->GetObjectManager()->GetDroppedItems().empty());
  EXPECT_EQ(game.Close(), 0);
}

TEST_F(DropPickUp, APressDuringTheKillsLevelUpOrFromWhereTheHeroStruckIsNotTaken) {
  TCharacter& hero = *floor->GetHeroCharacter();
  // From where he struck a slime: its body's radius and his touching.
  const uint32_t struck = DropAhead(1.05f);
  PressOnce();
  EXPECT_FALSE(Taken(struck)) << "the drop lies beyond the check's reach of 1.0";
  // The level-up the kill brings is celebrated first: its frames take no press.
  GetStatusManager()->GetHeroStatus()->SetLevelUpPending(1);
  game.Step(2);
  ASSERT_NE(dynamic_cast<THeroLevelUpState*>(hero.GetState().get()), nullptr) << "the celebration";
  hero.SetPosition(DropAt());
  PressOnce();
  EXPECT_FALSE(Taken(struck)) << "a press during the celebration";
  ASSERT_TRUE(field_steps::StepUntil(game, [&] { return dynamic_cast<THeroLevelUpState*>(hero.GetState().get()) == nullptr; },
                                     200));
  PressOnce();
  EXPECT_TRUE(Taken(struck)) << "the first press after it, standing on the item";
  EXPECT_EQ(game.Close(), 0);
}

}  // namespace
