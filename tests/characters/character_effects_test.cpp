// Added effects: the fixed effect of slot 255, rows of the added-effect table
// placed on the body and the cloth parts, the weapon-length effect, and the
// state base's effect key.
#include <gtest/gtest.h>

#include <array>
#include <string>

#include "Common/vornException.h"
#include "Common/vornMemoryStream.h"
#include "Event/TEventManager.h"
#include "HitEffect/TEffectTable.h"
#include "Item/TItemManager.h"
#include "character_fixture.h"
#include "formats/exm_writer.h"
#include "support/memory_stream.h"

namespace character_test {
namespace {

using namespace vornSDK;
using namespace vornSDK::DX8;

// The parts are given in the order parent, position, third. The direction is left at length 2 on
// purpose, so a played effect that shows (0, 0, 1) proves it was normalized, while offset and
// speed factor are expected back as they stand.
TAddEffectRow Row(const std::string& name, uint8_t motion, uint8_t key, uint32_t effect,
                  std::array<uint8_t, 3> parts) {
  TAddEffectRow row;
  row.name = name;
  row.motion = motion;
  row.keyNumber = key;
  row.effectId = effect;
  row.parentPart = parts[0];
  row.positionPart = parts[1];
  row.thirdPart = parts[2];
  row.offset = D3DXVECTOR3(1, 2, 3);
  row.direction = D3DXVECTOR3(0, 0, 2);
  row.speedFactor = 1.5f;
  return row;
}

class CharacterEffectTest : public CharacterTest {
 protected:
  // The base set-up has to come first, because it installs a new, empty effect table and rows
  // added earlier would be lost with the old one.
  void SetUp() override {
    CharacterTest::SetUp();
    TEffectTable& table = *GetEffectTable();
    table.AddAddEffectRow(Row("other.ani", 0, 1, 5, {0, 0, 0}));
    // Selector 0 stands for no frame, 1 for the body and 2 to 9 for the cloth parts 0 to 7. Here
    // the parent is the body, the position is part 0 and the third frame stays null.
    table.AddAddEffectRow(Row("hero.ani", 2, 1, 300, {1, 2, 0}));
    table.AddAddEffectRow(Row("hero.ani", 2, 2, 301, {0, 9, 1}));
    table.AddAddEffectRow(Row("hero.ani", 2, 3, 440, {0, 1, 0}));
    table.AddAddEffectRow(Row("hero.ani", 2, 4, 0, {1, 1, 1}));
    // Keys 10, 11 and 12 each carry the bad selector 10 in a different place: key 11, for example,
    // gets {0, 10, 0}.
    for (uint8_t part = 0; part < 3; ++part) {
      std::array<uint8_t, 3> parts{0, 0, 0};
      parts[part] = 10;
      table.AddAddEffectRow(Row("hero.ani", 2, static_cast<uint8_t>(10 + part), 302, parts));
    }
    mesh = MotionMesh({5, 5, 5});
    hero = MakeCharacter(scene, {0, 0, 0}, 0.5f, 2, &mesh, PartCloth(), "hero.ani");
    // The rows are keyed by motion 2, so the hero has to stand in it for its slots to find them.
    hero->GetMainMesh()->motion = 2;
  }
  const std::vector<TEventManager::TPlayedEffect>& Played() { return GetEventManager()->GetPlayedEffects(); }
  CFrame* Body() { return hero->GetBodyNode().get(); }

  CMesh8 mesh;
  smart_ptr<TCharacter> hero;
};

TEST_F(CharacterEffectTest, TheCharacterTakesTheIdOfItsAnimationListsName) {
  EXPECT_EQ(hero->GetEffectSetId(), 2);
  EXPECT_EQ(MakeCharacter(scene, {0, 0, 0}, 0.5f, 2, nullptr, {}, "unknown.ani")->GetEffectSetId(), 0);
}

TEST_F(CharacterEffectTest, Slot255PlaysTheFixedEffectAtTheBody) {
  hero->AddEffect(0xff);
  ASSERT_EQ(Played().size(), 1u);
  const auto& played = Played()[0];
  EXPECT_EQ(played.effectNo, 681u);
  EXPECT_EQ(played.parent, nullptr);
  EXPECT_EQ(played.positionFrame, Body());
  EXPECT_EQ(played.baseFrame, Body());
  EXPECT_EQ(played.local, Body());
  EXPECT_EQ(played.offset, D3DXVECTOR3(0, 0, 0));
  EXPECT_EQ(played.direction, D3DXVECTOR3(0, 0, -1));
  EXPECT_FLOAT_EQ(played.setupValue, 1.0f);
  EXPECT_EQ(played.owner, hero.get());
}

TEST_F(CharacterEffectTest, ARowPlacesItsEffectOnTheBodyAndTheClothParts) {
  hero->AddEffect(1);
  ASSERT_EQ(Played().size(), 1u);
  const auto& played = Played()[0];
  EXPECT_EQ(played.effectNo, 300u);
  EXPECT_EQ(played.parent, Body());
  EXPECT_EQ(played.positionFrame, hero->GetPart(0).get());
  EXPECT_EQ(played.baseFrame, Body());
  EXPECT_EQ(played.local, nullptr);
  EXPECT_EQ(played.offset, D3DXVECTOR3(1, 2, 3));
  EXPECT_EQ(played.direction, D3DXVECTOR3(0, 0, 1));
  EXPECT_FLOAT_EQ(played.setupValue, 1.5f);
  // The list grows here and may move its elements, so the reference taken above is not used past
  // this call.
  hero->AddEffect(2);
  ASSERT_EQ(Played().size(), 2u);
  EXPECT_EQ(Played()[1].positionFrame, hero->GetPart(7).get());
  EXPECT_EQ(Played()[1].local, Body());
}

// Key 4 has a row with effect 0 and key 99 has no row. In motion 0, key 1 has a row under
// other.ani alone, so the last call also shows that another list's rows do not match.
TEST_F(CharacterEffectTest, NoRowOrEffectZeroPlaysNothing) {
  hero->AddEffect(4);
  hero->AddEffect(99);
  hero->GetMainMesh()->motion = 0;
  hero->AddEffect(1);
  EXPECT_TRUE(Played().empty());
}

TEST_F(CharacterEffectTest, ASelectorAbove9RaisesAndPlaysNothing) {
  // Nothing may be played even for slot 12, where the first two selectors are good and the third
  // is the bad one.
  for (uint8_t slot : {10, 11, 12}) {
    try {
      hero->AddEffect(slot);
      ADD_FAILURE() << int(slot);
    } catch (const Common::CException& e) {
      EXPECT_NE(std::string(e.what()).find("TCharacter::AddEffect"), std::string::npos);
    }
  }
  EXPECT_TRUE(Played().empty());
}

// Effect 440 drops the row's offset (1, 2, 3) and takes the weapon's first value, negated, along
// z: 2.25 gives (0, 0, -2.25).
TEST_F(CharacterEffectTest, TheWeaponLengthEffectReachesAlongTheEquippedWeapon) {
  smart_ptr<TItem> sword(new TItem);
  sword->kind = TItem::KindWeapon;
  sword->weaponValues[0] = 2.25f;
  GetItemManager()->SetEquipped(TItem::KindWeapon, 0, sword);
  hero->AddEffect(3);
  ASSERT_EQ(Played().size(), 1u);
  EXPECT_EQ(Played()[0].offset, D3DXVECTOR3(0, 0, -2.25f));
}

TEST_F(CharacterEffectTest, TheStateBasePassesEffectKeysToTheCharacter) {
  // Declared ahead of the state, whose destructor still writes into it.
  std::vector<std::string> trace;
  TTraceState state(hero.get(), "S", trace);
  state.OnEffectKey(1);
  ASSERT_EQ(Played().size(), 1u);
  EXPECT_EQ(Played()[0].effectNo, 300u);
}

}  // namespace
}  // namespace character_test
