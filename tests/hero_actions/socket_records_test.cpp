// The skill and magic records and the look-ups of the equipped weapon's and
// ring's sockets for a charge grade.
#include <gtest/gtest.h>

#include "Char/SocketRecords.h"
#include "Item/TItemManager.h"
#include "hero_fixture.h"

namespace hero_test {
namespace {

class SocketRecordsTest : public HeroTest {
 protected:
  // A skill item of the id set into the weapon's upper socket (1 to 5).
  void SetSkill(uint32_t socket, uint32_t skillId) {
    // A serial for each socket, 101 to 105, keeps several filled sockets apart in the bag.
    const uint32_t serial = 100 + socket;
    BagItem(skillId, TItem::KindSkill, serial);
    // The weapon stores only the item's serial, so a look-up goes from socket to serial, to bag
    // item, to the record of its id. Sockets count from 1, the array from 0.
    Weapon().socketSerials[socket - 1] = serial;
  }
  static TSkillTableRecord Skill(uint32_t firstMotion, uint32_t cost) {
    TSkillTableRecord record;
    record.motions[0] = firstMotion;
    record.cost = cost;
    return record;
  }
};

TEST_F(SocketRecordsTest, AGradeTakesTheHighestFilledSocketAtOrBelowIt) {
  struct Case {
    const char* name;
    std::vector<uint32_t> sockets;
    uint8_t grade;
    bool found;
    uint32_t motion;
  };
  const Case cases[] = {
      {"grade 5, only socket 1", {1}, 5, true, 61},
      {"grade 3, sockets 1 and 2", {1, 2}, 3, true, 62},
      {"grade 3, sockets 1 and 3", {1, 3}, 3, true, 63},
      {"grade 2, sockets 3 and 4", {3, 4}, 2, false, 0},
      {"grade 0, socket 1", {1}, 0, false, 0},
  };
  for (const Case& c : cases) {
    // The cases share one weapon. Without this, socket 2 of the second case would still answer 62
    // in the fourth, which expects nothing at grade 2.
    for (uint32_t& serial : Weapon().socketSerials) serial = 0;
    for (uint32_t socket : c.sockets) {
      SetSkill(socket, 6000 + socket);
      // The first motion tells which socket answered: 63 means socket 3.
      RegisterSkillRecord(6000 + socket, Skill(60 + socket, 1));
    }
    // 999 marks the record as untouched, as a failed look-up must leave it.
    TSkillTableRecord out = Skill(999, 0);
    // The grade travels in the high byte: grade 3 gives 0x0301.
    EXPECT_EQ(GetWeaponSocketSkill(&out, static_cast<uint16_t>(c.grade << 8 | 1)), c.found) << c.name;
    EXPECT_EQ(out.motions[0], c.found ? c.motion : 999u) << c.name;
  }
}

TEST_F(SocketRecordsTest, TheRingsSocketsGiveItsMagic) {
  const uint32_t serial = 200;
  BagItem(7701, TItem::KindMagic, serial);
  // Index 1 is socket 2. Grade 1 (0x0102) lies below it and finds nothing, while grade 4 (0x0402)
  // falls back to it.
  Ring().socketSerials[1] = serial;
  TMagicTableRecord record;
  record.magicId = 7701;
  record.castingKind = 3;
  RegisterMagicRecord(7701, record);
  TMagicTableRecord out;
  EXPECT_FALSE(GetRingSocketMagic(&out, 0x0102));
  ASSERT_TRUE(GetRingSocketMagic(&out, 0x0402));
  EXPECT_EQ(out.castingKind, 3u);
  EXPECT_TRUE(GetMagicRecord(&out, 7701));
  EXPECT_FALSE(GetMagicRecord(&out, 7702));
}

TEST_F(SocketRecordsTest, AMagicOfAnUnknownCastingKindIsRefused) {
  // Kind 6 is the highest one accepted; 7 and 255 stay unknown although their records were handed
  // in.
  for (const uint32_t kind : {6u, 7u, 255u}) {
    TMagicTableRecord record;
    record.magicId = 7800 + kind;
    record.castingKind = kind;
    RegisterMagicRecord(record.magicId, record);
    TMagicTableRecord out;
    EXPECT_EQ(GetMagicRecord(&out, record.magicId), kind <= 6) << kind;
  }
}

TEST_F(SocketRecordsTest, ALaterRecordReplacesAndOnlySkill6201IsACounter) {
  RegisterSkillRecord(6201, Skill(70, 5));
  RegisterSkillRecord(6202, Skill(71, 5));
  TSkillTableRecord counterless = Skill(72, 9);
  // The counter handed in is not kept: 6202 reads back 0 despite this 1, and 6201 reads back 1.
  counterless.counter = 1;
  RegisterSkillRecord(6202, counterless);
  SetSkill(1, 6201);
  SetSkill(2, 6202);
  TSkillTableRecord out;
  ASSERT_TRUE(GetWeaponSocketSkill(&out, 0x0101));
  EXPECT_EQ(out.counter, 1);
  ASSERT_TRUE(GetWeaponSocketSkill(&out, 0x0201));
  EXPECT_EQ(out.counter, 0);
  EXPECT_EQ(out.motions[0], 72u);
  EXPECT_EQ(out.cost, 9u);
}

TEST_F(SocketRecordsTest, ASocketItemWithoutARecordAnswersFalse) {
  // The socket is filled, but no record of 6999 is registered here.
  SetSkill(1, 6999);
  TSkillTableRecord out = Skill(999, 0);
  EXPECT_FALSE(GetWeaponSocketSkill(&out, 0x0101));
  EXPECT_EQ(out.motions[0], 999u);
}

}  // namespace
}  // namespace hero_test
