/*
 * Dresses a built character by walking the lists of its monster data and handing every entry on.
 * Mesh, weapon and part entries go to the character's model. Effect entries go to PlayEventEffect,
 * either singly on one part or, under the ring part id, as five effects through PlayRing.
 */
#include "Field/MonsterAppearance.h"

#include "Animation/TAnimationList.h"
#include "Char/TCharacter.h"
#include "Char/TCharacterModel.h"
#include "Common/vornLog.h"
#include "Common/vornString.h"
#include "Global/EventServices.h"
#include "Status/TMonsterData.h"

using namespace vornSDK;
using namespace vornSDK::Common;

namespace {

constexpr uint32_t RingVariants = 6;
constexpr uint32_t RingSize = 5;
// Left to right, the effects of each ring variant.
constexpr uint32_t RingEffects[RingVariants][RingSize] = {
    {475, 497, 498, 499, 500}, {479, 501, 502, 503, 504}, {490, 513, 514, 515, 516},
    {487, 509, 510, 511, 512}, {470, 493, 494, 495, 496}, {482, 505, 506, 507, 508},
};

// The ring hangs below part 0, one effect every quarter unit from 0.2 down.
void PlayRing(TCharacter* character, uint32_t variant) {
  // Variants count from 1 but the table from 0, so this test must come before the index below: an
  // unsigned variant of 0 would wrap round when 1 is taken off.
  if (variant < 1 || variant > RingVariants) {
    WriteLogLine(MakeString("SetupMonsterAppearance: ring variant %lu is not 1 to 6; nothing plays",
                            static_cast<unsigned long>(variant)));
    return;
  }
  const D3DXVECTOR3 facing(0.0f, -1.0f, 0.0f);
  for (uint32_t i = 0; i < RingSize; ++i) {
    DX8::CFrame* node = character->GetPart(0).operator->();
    // The first effect (i = 0) sits at z = -0.2, the last (i = 4) at -(1.0 + 0.2) = -1.2.
    const D3DXVECTOR3 offset(0.0f, 0.0f, -(0.25f * static_cast<float>(i) + 0.2f));
    PlayEventEffect(RingEffects[variant - 1][i], node, nullptr, nullptr, nullptr, &offset, &facing, 1.0f,
                                  character);
  }
}

}  // namespace

void SetupMonsterAppearance(TCharacter* character, const TMonsterData& data) {
  if (!data.List324.empty()) {
    TCharacterModel& model = character->GetModel();
    for (const TMonsterData::TEntry3& mesh : data.List324) {
      model.SetTob(mesh.number, mesh.first, character->GetAnimationList().fileName, mesh.second);
    }
  }
  if (!data.List336.empty()) {
    TCharacterModel& model = character->GetModel();
    for (const TMonsterData::TEntry3& weapon : data.List336) {
      model.SetWeapon(static_cast<uint8_t>(weapon.number), weapon.first, weapon.second);
    }
  }
  if (!data.List348.empty()) {
    TCharacterModel& model = character->GetModel();
    for (const TMonsterData::TEntry4& part : data.List348) {
      // The entry's third field goes in ahead of its second, unlike the mesh call above.
      model.SetPart(static_cast<uint8_t>(part.number), part.first, part.third, part.second);
    }
  }
  const D3DXVECTOR3 still(0.0f, 0.0f, 0.0f);
  const D3DXVECTOR3 ahead(0.0f, 0.0f, 1.0f);
  for (const TMonsterData::TEntry360& effect : data.List360) {
    // In a ring entry, second is a variant and not an effect number, so it must not reach the call
    // below. With second = 2 the ring plays 479, 501, 502, 503 and 504; the entry's own value
    // field is not used.
    if (effect.first == RingEffectPart) {
      PlayRing(character, effect.second);
      continue;
    }
    // The effect follows the part from the scene root, placed by its matrix.
    DX8::CFrame* node = character->GetPart(effect.first).operator->();
    PlayEventEffect(effect.second, nullptr, node, node, node, &still, &ahead, effect.value, character);
  }
}
