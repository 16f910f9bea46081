// The hero's dressing: which animation each armour piece's mesh moves with in
// a dungeon and in a town, and the weapon only in a dungeon; wearing and
// taking off armour and weapons on the hero's own model.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Char/TCharacter.h"
#include "Char/TCharacterModel.h"
#include "Event/TEventManager.h"
#include "Item/TItem.h"
#include "Item/TItemManager.h"
#include "Loop/DressHeroModel.h"
#include "Loop/FieldLoopServices.h"
#include "Loop/TBattleLoop.h"
#include "Loop/TTownLoop.h"
#include "dx/dx8_3d/vornMesh8.h"
#include "field_steps.h"

namespace {

// The service lambdas below capture nothing, so they log into this list at file scope; each case
// clears it first, as entries left from the case before would break the comparison.
std::vector<std::string> Calls;

TEST(DressHero, TheHandsTakeTheKeyTableAndInATownEveryPieceDoes) {
  const TFieldLoopServices saved = FieldLoopServices;
  // The whole table is swapped out and put back at the last line. The checks between are EXPECT,
  // since a failing ASSERT would return early and leave these lambdas in place for later tests.
  FieldLoopServices = {};
  // Only a weapon is worn: the armour pieces are the bare ones.
  FieldLoopServices.equippedLook = [](uint32_t kind, uint32_t, TEquippedLook* look) {
    // The mesh is written for every kind, but only kind 8 reports something worn. An armour piece
    // expected below with its own mesh therefore also shows that a look reported as not worn is
    // ignored.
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
  // The mesh is dropped here, so these entries have two words, "6 face00.ani", where setTob's have
  // three. std::to_string widens the uint8_t id to a number, giving "6" and not a character.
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

// The part's mesh file as the model names it ("SetTob:1:glove00.tob:cloth.ptx/glove00").
std::string PartMesh(const TCharacterModel& model, uint32_t part) {
  const std::string& name = model.GetPart(part)->name;
  // In the example the second colon is at index 8, so the mesh starts at 9; the third is at 20,
  // which gives 11 characters, "glove00.tob".
  const size_t from = name.find(':', name.find(':') + 1) + 1;
  return name.substr(from, name.find(':', from) - from);
}

// Bare hands and the glove item use the same two files the opposite way round. Under body armour
// with gloveFlag 1, bare hands show glove00 and the item glove02; without it, bare hands show
// glove02 and the item glove00. Each step starts from what the one before left worn, so their
// order matters.
TEST(DressHero, TheHandsShowTheMeshThatSuitsTheBodyArmourAsPiecesComeAndGo) {
  vorn_test::HeadlessGame game;
  ASSERT_NE(field_steps::NewGameIn<TBattleLoop>(game, 0, field_steps::DungeonMap), nullptr);
  TItemManager& items = *GetItemManager();
  const TCharacterModel& model = GetEventManager()->GetHero()->GetModel();
  const auto body = items.GetEquipped(TItem::KindArmour, 0);
  ASSERT_TRUE(body);
  ASSERT_EQ(body->gloveFlag, 1) << "the starting body armour covers the hands";
  const auto hands = items.CreateItem(15100);  // mesh glove00.tob, alternate glove02.tob
  items.PutInBag(hands);
  EXPECT_EQ(PartMesh(model, 1), "glove00.tob") << "bare hands under gloves";
  ASSERT_TRUE(items.Equip(hands));
  EXPECT_EQ(PartMesh(model, 1), "glove02.tob") << "the alternate mesh under the body armour";
  items.Unequip(body->serial);
  EXPECT_EQ(PartMesh(model, 0), "cloth10.tob");
  EXPECT_EQ(PartMesh(model, 1), "glove00.tob") << "the hands' own mesh again";
  items.Unequip(hands->serial);
  EXPECT_EQ(PartMesh(model, 1), "glove02.tob") << "bare hands, no body armour";
  ASSERT_TRUE(items.Equip(body));
  EXPECT_EQ(PartMesh(model, 1), "glove00.tob");
  ASSERT_TRUE(items.Equip(hands));
  items.Unequip(hands->serial);
  EXPECT_EQ(PartMesh(model, 1), "glove00.tob") << "bare hands under the gloved body armour";
  // The body armour is still worn here, so the flag is changed on the item itself and the armour
  // equipped once more before the hands are checked.
  body->gloveFlag = 0;
  ASSERT_TRUE(items.Equip(body));
  EXPECT_EQ(PartMesh(model, 1), "glove02.tob") << "bare hands under a body armour without gloves";
  EXPECT_EQ(game.Close(), 0);
}

TEST(DressHero, AWeaponChangesTheModelInADungeonButNotInATown) {
  for (const bool dungeon : {true, false}) {
    SCOPED_TRACE(dungeon ? "dungeon" : "town");
    vorn_test::HeadlessGame game;
    // The two calls return pointers to different loop types, so each is compared with null first
    // to give the conditional a common type.
    const bool entered = dungeon ? field_steps::NewGameIn<TBattleLoop>(game, 0, field_steps::DungeonMap) != nullptr
                                 : field_steps::NewGameIn<TTownLoop>(game, 1, field_steps::TownMap) != nullptr;
    ASSERT_TRUE(entered);
    TItemManager& items = *GetItemManager();
    const TCharacterModel& model = GetEventManager()->GetHero()->GetModel();
    // This is a reference, so the lookup after equipping sees the current attachments. Slot 0 may
    // be absent, and at() would throw then, so an empty name stands for no weapon model.
    const auto& weapons = model.GetFixedAttachments();
    const std::string before = weapons.count(0) != 0 ? weapons.at(0)->name : "";
    // The copy has the worn weapon's itemId, so it goes to the same slot and differs by the mesh
    // name set before it is equipped.
    const auto other = items.CreateItem(items.GetEquipped(TItem::KindWeapon, 0)->itemId);
    other->meshName = "potion.msh";
    items.PutInBag(other);
    ASSERT_TRUE(items.Equip(other));
    EXPECT_EQ(items.GetEquipped(TItem::KindWeapon, 0), other);
    const std::string after = weapons.count(0) != 0 ? weapons.at(0)->name : "";
    if (dungeon) {
      EXPECT_NE(after, before) << "the new weapon's model";
    } else {
      EXPECT_EQ(after, before) << "the slot alone";
    }
    EXPECT_EQ(game.Close(), 0);
  }
}

}  // namespace
