// The hero battle fixture with hit effects: the collision rows below filed, an
// effect manager of the game's key factory under a root frame, and a hit world
// of a floor at y 0, a wall facing -x at x 3 and a wall facing -z at z 3.
#pragma once

#include <cstdint>
#include <vector>

#include "HitEffect/THitEffect.h"
#include "battle_fixture.h"
#include "effect/vornEffectManager.h"
#include "formats/effect_mta_writer.h"

namespace hit_effect_test {

using hero_test::smart_ptr;
using vornSDK::DX8::CFrame;

// Collision rows: 157 slides (radius 0.2), 155 stops (0.2, leaves 160),
// 30 stops on walls (0.3, leaves 31), 587 stops (0.5).
inline constexpr uint32_t Sliding = 157, Stopping = 155, Bouncing = 30, ClassSkill = 587;

// A "null" definition of the id with the rows.
vorn_tools::EffectTable Definition(uint32_t id, uint16_t frames, std::vector<vorn_tools::MtaRow> rows = {});

class HitEffectTest : public hero_test::BattleTest {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Loads the definitions (plus empty ones of every collision row's id and
  // follow-up) into the manager.
  void Load(std::vector<vorn_tools::EffectTable> tables);
  // A hit effect of the id at the point, owned as given, started in the
  // manager.
  smart_ptr<THitEffect> Play(uint32_t id, const D3DXVECTOR3& at = {0, 1, 0}, TCharacter* owner = nullptr,
                             float speed = 1.0f);
  // Files the "EffectHit.tbl" row of the id.
  void FileEffectRow(uint32_t id);
  D3DXVECTOR3 WorldOf(THitEffect& effect) const;

  smart_ptr<CFrame> root;
  vornEffect::CEffectManager manager;
};

}  // namespace hit_effect_test
