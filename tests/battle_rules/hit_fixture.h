// Hits on small fixtures: characters of a side with a fixed status and one
// hit sphere at their position, the hit rows filed by hand in a hit manager
// made from empty tables, and an event hit object with a sphere body.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "Hit/TEventHit.h"
#include "Hit/THit.h"
#include "Hit/THitManager.h"
#include "character_fixture.h"
#include "support/fixed_status.h"
#include "support/mounted_archive.h"
#include "support/temp_dir.h"

namespace battle_test {

using character_test::smart_ptr;

// The side, status and received hits of a test character.
class TTargetMethod : public character_test::TSphereBattleMethod {
 public:
  TTargetMethod(TCharacter* owner, uint32_t side) : TSphereBattleMethod(owner, {0.0f}, 0.5f), side(side) {}
  bool IsNoHit() override { return untouchable; }
  void ReceiveHit(THit* hit) override;
  void AddHit(uint8_t number) override { addedHits.push_back(number); }
  void AddMagic(uint8_t number) override { addedMagic.push_back(number); }
  uint32_t GetSide() override { return side; }
  TCharStatus* GetStatus() override { return &status; }
  // Monsters refuse the effect hits that spare them; the hero takes all.
  bool AcceptsHit(uint32_t hitSide, uint8_t sparesMonsters) override {
    return !(side != 0 && hitSide == THit::EffectSide && sparesMonsters == 1);
  }

  uint32_t side;
  bool untouchable = false;
  vorn_test::TFixedStatus status;
  std::vector<uint32_t> received;  // serials of the hits received
  std::vector<uint8_t> addedHits;
  std::vector<uint8_t> addedMagic;
  std::function<void(THit*)> onHit;
};

// An event hit object whose body is a sphere.
class TSphereEventHit : public TEventHit {
 public:
  // Taking hits of the elements the mask marks (by default element 2).
  TSphereEventHit(uint32_t id, uint8_t side, const D3DXVECTOR3& centre, float radius, uint32_t mask = 1u << 2)
      : TEventHit(side, 0, 1, ModeElement, mask), centre(centre), radius(radius) {
    SetOwnerId(id);
  }
  bool HitCheckBody(THit& hit) override { return hit.TouchesSphere(centre, radius); }

  D3DXVECTOR3 centre;
  float radius;
};

class HitTest : public character_test::CharacterTest {
 protected:
  void SetUp() override;
  void TearDown() override;

  // A character of the side at the position, registered with the hit manager.
  TCharacter* Place(uint32_t side, const D3DXVECTOR3& position, bool registered = true);
  TTargetMethod& Method(TCharacter* character);
  // A row filed with the hit manager: a sphere of radius 0.5 at the owner's
  // node (selector 1), one contact, no interval.
  THitRecord& Row(uint32_t key);
  // Files the row and makes the owner's hit of it with the row's volume.
  smart_ptr<THit> Hit(const THitRecord& row, TCharacter* owner);

  THitManager* manager = nullptr;
  std::vector<smart_ptr<TCharacter>> characters;
  std::vector<THitRecord> rows;
};

}  // namespace battle_test
