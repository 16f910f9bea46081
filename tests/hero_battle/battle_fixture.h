// The dungeon hero of the hero-action fixture with its battle method and the
// class skill states installed: 100 of 100 hit points, hit rows filed by hand
// in the hit manager, the field manager's current map holding the monsters a
// test places, and the shared generator scripted.
#pragma once

#include "support/temp_dir.h"

#include <cstdint>
#include <initializer_list>

#include "Char/TMagicTableRecord.h"
#include "Char/TSkillTableRecord.h"
#include "Char/composite/THeroBattleMethod.h"
#include "Common/vornRandom.h"
#include "Hit/THit.h"
#include "Hit/THitRecord.h"
#include "hero_fixture.h"

namespace hero_test {

// Draws that make a roll fail (the largest fraction) and succeed (0).
inline constexpr uint32_t Fails = 0xFFFFFFFFu;
inline constexpr uint32_t Succeeds = 0;

class BattleTest : public HeroTest {
 protected:
  void SetUp() override;
  void TearDown() override;

  THeroBattleMethod& Method() const { return *method; }
  // Files a hit row under the key (weight, factor 1.0, push away from the
  // hit's centre).
  THitRecord& FileRow(uint32_t key, uint8_t weight = 1);
  // An enemy's hit of the row: side 1, owner `ownerId` of the level, base
  // power 20, power rate 1.0, its centre at the point (in front of the hero
  // at +z by default).
  smart_ptr<THit> EnemyHit(const THitRecord& row, uint32_t level = 7, const D3DXVECTOR3& centre = {0, 0, 2},
                           uint32_t ownerId = 999);
  // A monster standing on the current map, filed as a field enemy.
  smart_ptr<TCharacter> PlaceEnemy(const D3DXVECTOR3& position);
  // Queues the release of the buttons after `hold` frames (3: a plain press,
  // 35: grade 3) without running the hero.
  void QueueInput(uint32_t buttons, uint16_t hold = 3);
  // A skill (motions given, cost) in the weapon's socket 1 and a magic (the
  // record given) in the ring's socket 1.
  void SocketSkill(const TSkillTableRecord& skill, uint32_t skillId = 6101);
  void SocketMagic(const TMagicTableRecord& magic);
  // Sets the main mesh on a motion and frame.
  void Pose(uint32_t motion, uint32_t frame = 0);
  // Runs frames until the motion is `motion` (at most `limit`); false when
  // it never comes.
  bool RunUntilMotion(uint32_t motion, int limit = 200);
  // The effect numbers the event manager was asked to play, in order, and
  // forgets them.
  std::vector<uint32_t> TakePlayed();

  vornSDK::Common::CRandomScript random;
  THeroBattleMethod* method = nullptr;
  std::vector<THitRecord> rows;
  vorn_test::TempDir meshDir;
  std::vector<smart_ptr<TCharacter>> enemies;
};

}  // namespace hero_test
