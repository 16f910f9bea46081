// The spawners of monsters on the hero's side: summons limited beside a new
// one, companions placed behind the hero by area, won-over enemies with their
// side-change mark, and the companions that leave with the map.
#include <gtest/gtest.h>

#include <cmath>

#include "Char/TCharacter.h"
#include "Common/vornRandom.h"
#include "Enemy/AllyEntranceStates.h"
#include "Enemy/AllyIdleStates.h"
#include "Event/TEventManager.h"
#include "Status/TAllyStatus.h"
#include "monster_status_fixture.h"

namespace field_objects_test {
namespace {

// Works with two kinds: the ordinary kind 7 and kind 5000, which RankFlag makes a large one. The
// helpers return statuses rather than characters, since most checks here read Lifetime or the
// companion list.
class AllySpawnTest : public MonsterStatusTest {
 protected:
  void SetUp() override {
    MonsterStatusTest::SetUp();
    if (HasFatalFailure()) return;
    large = GetStatusManager()->GetMonsterData(5000);
    large->RankFlag = 1;
    kind->MaxHp = large->MaxHp = 100;
  }
  // A summon of kind 7 (or the large kind 5000) for 500 frames.
  TAllyStatus* Summon(uint32_t monsterId = 7) {
    // Each summon stands one unit further along x, so no two are placed on the same point.
    const D3DXVECTOR3 at(static_cast<float>(summons++), 0, 2);
    const D3DXVECTOR3 facing(0, 0, 1);
    TCharacter* ally = GetFieldManager()->SummonAlly(hero->GetId(), monsterId, 1, 500, &at, &facing);
    return GetStatusManager()->GetAllyStatus(ally->GetId());
  }
  // The status starts with master 0 and gets the hero as its master when it is placed. Area 0 fits
  // any field; another value has to match the area of the field's row.
  smart_ptr<TAllyStatus> Companion(uint8_t area) {
    smart_ptr<TAllyStatus> companion(new TAllyStatus(0, 7, 1, 0));
    companion->SetHireInfo(0, 1, 3, 0, 0, 0, area);
    GetFieldManager()->AddCompanion(companion);
    return companion;
  }
  // A summon is ended by setting its Lifetime to 0, not by removing it at once, so the status
  // pointers can still be read here. Gathering the values lets one comparison show which of them
  // ended.
  std::vector<uint32_t> TimeLeft(const std::vector<TAllyStatus*>& statuses) {
    std::vector<uint32_t> left;
    for (const TAllyStatus* status : statuses) left.push_back(status->Lifetime);
    return left;
  }

  TMonsterData* large = nullptr;
  int summons = 0;
};

TEST_F(AllySpawnTest, ASummonStandsOnTheFieldAsAMonsterOnTheHerosSide) {
  TAllyStatus* status = Summon();
  ASSERT_EQ(GetFieldManager()->GetAllies()->size(), 1u);
  TCharacter* ally = GetFieldManager()->GetAllies()->begin()->second.get();
  EXPECT_EQ(GetFieldManager()->FindCharacter(ally->GetId()), ally);
  EXPECT_EQ(status->MasterId, hero->GetId());
  EXPECT_TRUE(ally->HasBattleMethod());
  EXPECT_NE(dynamic_cast<TAllySummonState*>(ally->GetState().get()), nullptr);

  smart_ptr<TAllyStatus> hired(new TAllyStatus(0, 5000, 1, 0));
  const D3DXVECTOR3 at(3, 0, 3);
  const D3DXVECTOR3 facing(0, 0, 1);
  // Unlike AddCompanion followed by PlaceCompanions, this one call both files the companion and
  // puts its character on the field.
  GetFieldManager()->JoinCompanion(hired, &at, &facing);
  ASSERT_EQ(GetFieldManager()->GetAllies()->size(), 2u) << "spawned at once";
  EXPECT_EQ(GetFieldManager()->GetCompanions()->back(), hired);
  // The map is ordered by id, and the last entry is taken as the newcomer.
  TCharacter* big = GetFieldManager()->GetAllies()->rbegin()->second.get();
  EXPECT_EQ(big->GetBodyRank(), 3) << "a large monster pushes the others aside";
}

TEST_F(AllySpawnTest, AtMostTwoEarlierSummonsStayAndALargeOneStandsAlone) {
  std::vector<TAllyStatus*> three = {Summon(), Summon(), Summon()};
  // Three earlier summons are one more than may stay beside a new one, so the first of them goes
  // from 500 to 0.
  TAllyStatus* fourth = Summon();
  EXPECT_EQ(TimeLeft(three), (std::vector<uint32_t>{0, 500, 500})) << "the lowest id ends";
  // A large summon tolerates no other, so the three still running end together; three[0] is left
  // out because it had ended already.
  TAllyStatus* big = Summon(5000);
  EXPECT_EQ(TimeLeft({three[1], three[2], fourth}), (std::vector<uint32_t>{0, 0, 0}));
  TAllyStatus* after = Summon();
  EXPECT_EQ(big->Lifetime, 0u) << "an ordinary summon ends a large one";
  EXPECT_EQ(after->Lifetime, 500u);
}

TEST_F(AllySpawnTest, CompanionsOfAnotherAreaWaitAndTheOthersStandBehindTheHero) {
  vorn_tools::FieldTableRow row = DungeonRow("objects.bmap", 1);
  // The field is entered again with area 3, so of the companions below, area 0 and area 3 are
  // placed and area 5 is held back.
  row.area = 3;
  Tables({row});
  Enter("objects.bmap", {});
  hero->SetPosition({4, 0, 4});
  hero->GetControl().SetDirection({0, 0, 1});
  Companion(0);
  Companion(5);
  Companion(3);
  // The two draws are read ahead and the seed is set again, so PlaceCompanions gets the same
  // numbers and the angles can be predicted.
  vornSDK::Common::GetRandom().Seed(77);
  const uint32_t first = vornSDK::Common::GetRandom().Next();
  const uint32_t second = vornSDK::Common::GetRandom().Next();
  vornSDK::Common::GetRandom().Seed(77);
  GetFieldManager()->PlaceCompanions();
  ASSERT_EQ(GetFieldManager()->GetAllies()->size(), 2u) << "area 5 is not this field's";
  const D3DXVECTOR3 facing = hero->GetDirection();
  // Two draws for three companions: the one of area 5, filed between the others, must not use one
  // up, or the second angle would be wrong. The loop matches draws to allies by rising id, which
  // is the order of placing.
  std::vector<uint32_t> draws = {first, second};
  int i = 0;
  for (const auto& [id, ally] : *GetFieldManager()->GetAllies()) {
    const D3DXVECTOR3 offset = ally->GetPosition() - hero->GetPosition();
    EXPECT_NEAR(std::sqrt(offset.x * offset.x + offset.z * offset.z), 1.0f, 1e-4f);
    // Measured from straight behind (-facing), turning about +y.
    const float degrees = std::atan2(-offset.x, -offset.z) * 57.29578f;
    // A draw gives -60 to 59 degrees: 130 % 120 is 10, less 60 is -50. The subtraction is unsigned
    // and wraps below 60, and the cast to int32_t turns it back into a negative number. An ally
    // straight behind has an offset of (0, -1), which atan2 measures as 0.
    EXPECT_NEAR(degrees, static_cast<float>(static_cast<int32_t>(draws[i++] % 120) - 60), 1e-3f);
    EXPECT_NEAR(ally->GetDirection().z, facing.z, 1e-5f) << "facing the hero's way";
    EXPECT_NE(dynamic_cast<TAllyNeutralState*>(ally->GetState().get()), nullptr);
    EXPECT_EQ(GetStatusManager()->GetAllyStatus(id)->MasterId, hero->GetId());
  }
}

TEST_F(AllySpawnTest, AWonOverEnemyKeepsItsStatusAndShowsTheSideChangeAtPartSeven) {
  smart_ptr<TEnemyStatus> former(new TEnemyStatus(7, 4, nullptr, {0, 0, 0}));
  // Emptied first so that an effect found afterwards comes from the conversion.
  GetEventManager()->ClearPlayedEffects();
  EXPECT_TRUE(GetFieldManager()->ConvertToAlly(hero->GetId(), former, 300, {2, 0, 3}, {1, 0, 0}));
  ASSERT_EQ(GetFieldManager()->GetAllies()->size(), 1u);
  TCharacter* ally = GetFieldManager()->GetAllies()->begin()->second.get();
  TAllyStatus* status = GetStatusManager()->GetAllyStatus(ally->GetId());
  // The pointers are compared, so the ally must hold the very same status object and not a copy of
  // it.
  EXPECT_EQ(status->FormerEnemyStatus.get(), former.get());
  EXPECT_EQ(status->Lifetime, 300u);
  EXPECT_NE(dynamic_cast<TAllyAppearState*>(ally->GetState().get()), nullptr);
  const auto& played = GetEventManager()->GetPlayedEffects();
  ASSERT_FALSE(played.empty());
  EXPECT_EQ(played.back().effectNo, 583u);
  EXPECT_EQ(played.back().positionFrame, ally->GetPart(7).get());
  // A large summon would set the Lifetime of any ordinary summon to 0, which makes it the sharpest
  // test of whether this ally is counted among them.
  Summon(5000);
  EXPECT_EQ(status->Lifetime, 300u) << "a won-over monster is no summon";
}

TEST_F(AllySpawnTest, LeavingTheMapEndsTheAlliesAndTheCompanionsForThisMapOrFallen) {
  // These pointers keep the statuses alive after LeaveMap has dropped two of them from the list,
  // so the comparison with staying stays valid.
  smart_ptr<TAllyStatus> staying = Companion(0);
  smart_ptr<TAllyStatus> fallen = Companion(0);
  fallen->EndFlag = 44;
  smart_ptr<TAllyStatus> dismissed = Companion(0);
  dismissed->Dismissed = 1;
  const D3DXVECTOR3 at(1, 0, 1);
  const D3DXVECTOR3 facing(0, 0, 1);
  // Only this companion gets a character, which gives LeaveMap an ally to clear. Its Hp goes to 0
  // after the spawn, so it falls while on the field.
  GetFieldManager()->SpawnCompanion(fallen, &at, &facing);
  fallen->Hp = 0;
  GetFieldManager()->LeaveMap();
  EXPECT_TRUE(GetFieldManager()->GetAllies()->empty());
  ASSERT_EQ(GetFieldManager()->GetCompanions()->size(), 1u);
  EXPECT_EQ(GetFieldManager()->GetCompanions()->front(), staying);
  // The fallen companion's EndFlag names the global flag that is set to 100 as it is dropped.
  EXPECT_EQ(GetEventManager()->GetGlobalFlag(44), 100);
}

}  // namespace
}  // namespace field_objects_test
