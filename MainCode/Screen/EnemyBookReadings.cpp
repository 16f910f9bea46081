/*
 * Passes each of the monster book's requests on to a function pointer in one shared table, so that
 * the screen needs no direct dependency on the subsystems that answer. The wrappers hand VORN_HOOK
 * the pointer together with a name for the error report, then call what it yields. The table has
 * to be filled before the first request.
 */
#include "Screen/EnemyBookReadings.h"

#include "Common/vornException.h"
#include "Global/InstalledHook.h"
#include "effect/vornEffect.h"
#include "effect/vornEffectKeyFactory.h"

// The pointers are null from constant initialisation, before any dynamic initialiser runs.
TEnemyBookReadings EnemyBookReadings;

// A null record is turned into an exception here, so callers can use the reference without a test.
const TMonsterData& BookMonsterRecord(uint32_t monsterId) {
  const TMonsterData* record = VORN_HOOK(EnemyBookReadings.monster, "EnemyBookMonster")(monsterId);
  if (record == nullptr) throw vornSDK::Common::CNullPointerException("EnemyBookMonster", __FILE__, __LINE__);
  return *record;
}

TBookMonsterFacts BookMonsterFacts(const TMonsterData& monster) {
  return VORN_HOOK(EnemyBookReadings.facts, "EnemyBookFacts")(monster);
}

std::string BookItemName(uint32_t itemId) { return VORN_HOOK(EnemyBookReadings.itemName, "EnemyBookItemName")(itemId); }

vornSDK::VTL::smart_ptr<TBookModel> BuildBookModel(uint32_t monsterId, vornSDK::DX8::CFrame& scene) {
  return VORN_HOOK(EnemyBookReadings.buildModel, "EnemyBookModel")(monsterId, scene);
}

void ReleaseBookModelCache() { VORN_HOOK(EnemyBookReadings.releaseModelCache, "EnemyBookModelCache")(); }

vornSDK::VTL::smart_ptr<vornEffect::CEffect> CreateBookEffect(uint32_t effectNo, vornSDK::DX8::CFrame* parent,
                                                              vornSDK::DX8::CFrame* followed,
                                                              vornSDK::DX8::CFrame* camera,
                                                              const D3DXMATRIX& placement, float scale) {
  return VORN_HOOK(EnemyBookReadings.createEffect, "EnemyBookEffect")(effectNo, parent, followed, camera, placement,
                                                                     scale);
}

vornEffect::CEffectKeyFactory* NewBookKeyFactory() {
  return VORN_HOOK(EnemyBookReadings.newKeyFactory, "EnemyBookKeyFactory")();
}
