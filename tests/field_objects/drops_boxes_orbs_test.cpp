// Dropped items, treasure boxes and the battle effect orbs: their lifetimes,
// the check button's reach, what they pay and what a full pocket does.
#include <gtest/gtest.h>

#include "Common/vornRandom.h"
#include "Char/composite/TButtonEvent.h"
#include "Enemy/TEnemyBattleMethod.h"
#include "Event/TEventManager.h"
#include "Field/FieldObjectMeshes.h"
#include "Field/TBattleEffectObject.h"
#include "Field/TFieldManager.h"
#include "Item/TItemManager.h"
#include "Status/TStatusManager.h"
#include "field_objects_fixture.h"

namespace field_objects_test {
namespace {

using vornSDK::Common::CRandomScript;

// Each test starts in a fresh dungeon map without placements, so the drops and boxes it counts are
// the ones it added itself.
class DropsBoxesOrbsTest : public FieldObjectTest {
 protected:
  void SetUp() override {
    FieldObjectTest::SetUp();
    // A fatal failure in the base SetUp ends only that function, so it is asked for here before
    // the map is built on top of it.
    if (HasFatalFailure()) return;
    Tables({DungeonRow("objects.bmap", 1)});
    Enter("objects.bmap", {});
  }
  // The item id is 900 plus the kind, so kind 8 is filed as item 908. Taking the back of the list
  // relies on DropItem appending, and the reference holds only while the drop stays in that list.
  TDroppedItem& Drop(uint32_t kind, uint32_t serial, const D3DXVECTOR3& at = {0, 0, 0}) {
    FiledItem(900 + kind, kind, serial);
    objects->DropItem(serial, at, {0, 1, 0});
    return *objects->GetDroppedItems().back();
  }
  // One object-manager frame with the check button pressed.
  void CheckFrame() {
    PressCheck();
    objects->Update();
    ReleaseCheck();
  }
};

TEST_F(DropsBoxesOrbsTest, DroppedItemsVanishByFramesNightsOrNever) {
  TDroppedItem& byFrames = Drop(1, 71, {50, 0, 50});
  EXPECT_EQ(byFrames.GetDaysLeft(), 0u);
  TDroppedItem& forever = Drop(4, 72, {60, 0, 60});
  // Queued after the first two drops and before the third, so the scripted draw goes to the drop
  // that counts nights.
  CRandomScript script;
  script.Queue(4);  // 1 + 4 mod 3 nights
  TDroppedItem& byNights = Drop(8, 73, {70, 0, 70});
  EXPECT_EQ(byNights.GetDaysLeft(), 2u);
  // A lifetime of 2800 less 2740 updates leaves 60 frames. The next update starts the fade: at 59
  // frames the alpha is 59/60, about 0.983.
  for (int i = 0; i < 2740; ++i) objects->Update();
  EXPECT_EQ(byFrames.GetFramesLeft(), 60u);
  objects->Update();
  EXPECT_EQ(byFrames.GetFramesLeft(), 59u);
  EXPECT_FLOAT_EQ(byFrames.GetItemMesh()->subsets[0].material.Emissive.a, 59 * 0.016666668f) << "fading";
  // 2740 + 1 + 58 makes 2799 updates, one short of the lifetime, so all three still lie there. The
  // update after that removes the first drop, and from then on it is looked up by serial instead
  // of through byFrames.
  for (int i = 0; i < 58; ++i) objects->Update();
  EXPECT_EQ(objects->GetDroppedItems().size(), 3u);
  objects->Update();
  EXPECT_EQ(objects->GetDroppedItems().size(), 2u) << "gone after 2800 updates";
  EXPECT_FALSE(GetItemManager()->GetItem(71));
  EXPECT_EQ(byNights.GetFramesLeft(), TDroppedItem::Lifetime) << "counted by nights only";

  // Each call passes one night. The drop drawn with two nights outlives the first and goes with
  // the second, while the kind 4 drop stays.
  objects->Elapse();
  EXPECT_EQ(objects->GetDroppedItems().size(), 2u);
  objects->Elapse();
  ASSERT_EQ(objects->GetDroppedItems().size(), 1u);
  EXPECT_EQ(objects->GetDroppedItems().front().get(), &forever);
  EXPECT_FALSE(GetItemManager()->GetItem(73));
}

TEST_F(DropsBoxesOrbsTest, TheCheckButtonReachesOneAcrossAndTwoAboveOrBelow) {
  // The item lies at the origin, so the hero's position is the offset itself. The third case sits
  // exactly on both limits, 2.0 up and 1.0 across, and shows that they are inclusive; the others
  // miss by 0.1 or lie just inside.
  struct Case {
    D3DXVECTOR3 hero;
    bool reached;
  } cases[] = {{{0.9f, -1.9f, 0}, true},
               {{1.1f, 0, 0}, false},
               {{0, 2.0f, 1.0f}, true},
               {{0, 2.1f, 0}, false},
               {{0, -2.1f, 0}, false}};
  uint32_t serial = 80;
  for (const Case& c : cases) {
    PlaceHero(c.hero);
    TDroppedItem& item = Drop(8, serial, {0, 0, 0});
    CheckFrame();
    EXPECT_EQ(objects->GetDroppedItems().empty(), c.reached) << c.hero.x << " " << c.hero.y;
    EXPECT_EQ(GetItemManager()->IsInBag(serial), c.reached);
    EXPECT_EQ(hero->GetButtonEvent().checkPress, c.reached ? 0 : 1) << "only a reached press is taken";
    // An item out of reach must be taken away by hand, or it would still lie there in the next
    // case and spoil the check for an empty list.
    if (!c.reached) objects->GetDroppedItems().remove_if([&](const auto& d) { return d.get() == &item; });
    serial += 10;  // the box's new item takes the next serial

    // The same offsets are tried on a box, so drops and boxes are held to one reach.
    objects->PlaceItemBox(901, false, {0, 0, 0}, {0, 0, 1});
    CheckFrame();
    EXPECT_EQ(objects->GetTreasureBoxes().back()->IsOpened(), c.reached);
    objects->GetTreasureBoxes().clear();
  }
}

TEST_F(DropsBoxesOrbsTest, AFullPocketLeavesTheItemWithAQuietNotice) {
  // With the fixture's weapon, seven more fill the weapon pocket.
  for (uint32_t i = 0; i < 7; ++i) GetItemManager()->PutInBag(FiledItem(950 + i, TItem::KindWeapon, 950 + i, "剣"));
  Drop(TItem::KindWeapon, 90);
  CheckFrame();
  EXPECT_EQ(objects->GetDroppedItems().size(), 1u);
  EXPECT_EQ(hero->GetButtonEvent().checkPress, 0) << "the press is taken all the same";
  EXPECT_EQ(Notices(), std::vector<std::string>{"薬草 が落ちている"});
  CheckFrame();
  EXPECT_EQ(Notices().size(), 1u) << "unforced: dropped while the first waits";

  smart_ptr<TItem> sword = FiledItem(902, TItem::KindWeapon, 91, "剣");
  objects->GetTreasureBoxes().push_back(smart_ptr<TTreasureBox>(
      new TItemTreasureBox(91, {0, 0, 0}, {0, 0, 1}, scene, 0, 0)));
  // With the drop gone, the next press can only concern the box, which holds a weapon too and must
  // stay shut while the pocket is full.
  objects->GetDroppedItems().clear();
  CheckFrame();
  EXPECT_FALSE(objects->GetTreasureBoxes().front()->IsOpened());
  // Freeing one place is enough: the same box, refused a moment ago, now opens and hands over its
  // sword.
  GetItemManager()->RemoveFromInventory(950);
  CheckFrame();
  EXPECT_TRUE(objects->GetTreasureBoxes().front()->IsOpened());
  EXPECT_TRUE(Sounded(29));
  EXPECT_EQ(Notices().back(), "剣 を手に入れた");
}

TEST_F(DropsBoxesOrbsTest, BoxesPayOpenAndVanish) {
  // The box pays 50, which would make 1000040, so the sum has to stop at the maximum.
  Status().SetMoney(999990);
  objects->GetTreasureBoxes().push_back(
      smart_ptr<TTreasureBox>(new TMoneyTreasureBox({0, 0, 0}, {0, 0, 1}, scene, 2, 50, 1)));
  CheckFrame();
  EXPECT_EQ(Status().GetMoney(), THeroStatus::MaxMoney);
  ASSERT_FALSE(GetEventManager()->GetPlayedEffects().empty());
  EXPECT_EQ(GetEventManager()->GetPlayedEffects().back().effectNo, 702u);
  // CheckFrame already ran one update, so the count starts at 1. The bound of 20 ends the loop if
  // the box never vanishes.
  int frames = 1;
  while (!objects->GetTreasureBoxes().empty() && frames < 20) {
    objects->Update();
    ++frames;
  }
  EXPECT_TRUE(objects->GetTreasureBoxes().empty()) << "opening and vanishing motions of 3 frames each";

  // The trap: monster 5000 where the box stood, at the box's level.
  objects->GetTreasureBoxes().push_back(
      smart_ptr<TTreasureBox>(new TEnemyTreasureBox({3, 0, 4}, {1, 0, 0}, scene, 0, 12, 1)));
  // The hero has to stand at the trap, as the earlier box was opened at the origin.
  PlaceHero({3, 0, 4});
  CheckFrame();
  for (int i = 0; i < 10 && !objects->GetTreasureBoxes().empty(); ++i) objects->Update();
  ASSERT_TRUE(objects->GetTreasureBoxes().empty());
  ASSERT_EQ(objects->GetCharacters().size(), 1u);
  // The key of the character map is also the id under which the monster's status is filed.
  const auto& [id, monster] = *objects->GetCharacters().begin();
  const TEnemyStatus* status = GetStatusManager()->GetEnemyStatus(id);
  EXPECT_EQ(status->MonsterData->MonsterId, TEnemyTreasureBox::TrapMonster);
  EXPECT_EQ(status->Level, 12u);
  // A monster from a trap belongs to no pop point.
  EXPECT_EQ(status->PopPoint, nullptr);
  const D3DXVECTOR3 at = monster->GetPosition();
  EXPECT_FLOAT_EQ(at.x, 3.0f);
  EXPECT_FLOAT_EQ(at.z, 4.0f);
  EXPECT_TRUE(Sounded(25));
}

TEST_F(DropsBoxesOrbsTest, ABoxWithoutMotionsPaysOnceAndLeaves) {
  // Called before the box is made, so that it is built on the model without motions.
  BoxWithoutMotions();
  Status().SetMoney(0);
  objects->GetTreasureBoxes().push_back(
      smart_ptr<TTreasureBox>(new TMoneyTreasureBox({0, 0, 0}, {0, 0, 1}, scene, 0, 50, 1)));
  CheckFrame();
  // The second press must find nothing left to pay; a box that paid again would bring the money to
  // 100.
  CheckFrame();
  EXPECT_EQ(Status().GetMoney(), 50u);
  EXPECT_TRUE(objects->GetTreasureBoxes().empty());
}

TEST_F(DropsBoxesOrbsTest, ItemMeshesAreCachedByIdUntilCleared) {
  Drop(8, 95, {30, 0, 30});
  // Item id 908 is the one Drop(8) used, but the serial differs, so two separate items share one
  // cached mesh.
  FiledItem(908, TItem::KindWeapon, 96);
  objects->DropItem(96, {31, 0, 31}, {0, 1, 0});
  EXPECT_EQ(GetDroppedItemMeshCount(), 1u);
  ClearDroppedItemMeshes();
  EXPECT_EQ(GetDroppedItemMeshCount(), 0u);
  EXPECT_EQ(objects->GetDroppedItems().size(), 2u) << "the items lying there keep their meshes";
}

TEST_F(DropsBoxesOrbsTest, OrbsCarryTheDrainToTheirReceiverOrAreLost) {
  // An enemy drains the hero: its orbs fly back to it.
  GetStatusManager()->GetMonsterDataTable()[7]->BodyRadius = 0.5f;
  const uint32_t enemyId = objects->SpawnEnemyInArea(7, 4, {0, 0, 10}, {0, 0, 10}, {0, 0, -1}, nullptr);
  TEnemyStatus* enemy = GetStatusManager()->GetEnemyStatus(enemyId);
  // With 10 of 100 points, the 15 the orb carries fit in full and the enemy ends at 25.
  enemy->MaxHp = 100;
  enemy->Hp = 10;
  GetFieldManager()->GetEnemies()->at(enemyId)->SetPosition({0, 0, 3});
  objects->AddObject(smart_ptr<TParticleObject>(new TBattleEffectObject({0, 1, 0}, enemyId, 15)));
  // No enemy has the id 999, so this orb has no receiver and ends in the first update, while the
  // other flies on.
  objects->AddObject(smart_ptr<TParticleObject>(new TBattleEffectObject({0, 1, 0}, 999, 15)));
  GetEventManager()->ClearPlayedEffects();
  objects->Update();
  EXPECT_EQ(objects->GetFieldObjects().size(), 1u) << "no receiver: the orb ends";
  int frames = 1;
  while (!objects->GetFieldObjects().empty() && frames < TBattleEffectObject::Lifetime) {
    objects->Update();
    ++frames;
  }
  EXPECT_LT(frames, 100);
  EXPECT_EQ(enemy->Hp, 25);
  // The spawned enemy shows its no-hit mark while it appears; one arrival.
  size_t arrivals = 0;
  for (const auto& played : GetEventManager()->GetPlayedEffects()) {
    arrivals += played.effectNo == TBattleEffectObject::ArrivalEffect ? 1 : 0;
  }
  EXPECT_EQ(arrivals, 1u);

  // Out of reach for 300 updates: the amount is lost.
  GetFieldManager()->GetEnemies()->at(enemyId)->SetPosition({0, 0, 10000});
  objects->AddObject(smart_ptr<TParticleObject>(new TBattleEffectObject({0, 1, 0}, enemyId, 15)));
  // The loop runs one update less than the lifetime, 299 of 300, so the orb is still in flight;
  // the single update after it is the last.
  for (uint32_t i = 0; i + 1 < TBattleEffectObject::Lifetime; ++i) objects->Update();
  EXPECT_EQ(objects->GetFieldObjects().size(), 1u);
  objects->Update();
  EXPECT_TRUE(objects->GetFieldObjects().empty());
  // Still the 25 of the first orb: an orb that runs out gives its receiver nothing.
  EXPECT_EQ(enemy->Hp, 25);
}

}  // namespace
}  // namespace field_objects_test
