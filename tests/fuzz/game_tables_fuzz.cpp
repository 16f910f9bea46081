// The game's data tables through their own row readers: the first byte picks
// the table's record kind, the rest is the table file as the game reads it.
#include <cstdint>

#include "Common/TTableReader.h"
#include "Enemy/TEnemyAiTable.h"
#include "Enemy/TEnemyAttackAiTable.h"
#include "Field/TExtraBossRecord.h"
#include "Field/TExtraFieldRecord.h"
#include "Field/TFieldRecord.h"
#include "Field/TPopPointRecord.h"
#include "Field/TTreasureBoxRecord.h"
#include "Field/TTreasureRecord.h"
#include "Hit/THitTables.h"
#include "HitEffect/TCollisionEffectTable.h"
#include "HitEffect/TEffectTable.h"
#include "Item/TItemManager.h"
#include "Item/TItemRecord.h"
#include "Sound/TSoundTables.h"
#include "Status/HeroStatusTables.h"
#include "Status/TClassRecord.h"
#include "Status/TMonsterData.h"
#include "fuzz_support.h"
#include "game_table_kinds.h"

namespace {

template <class TRecord>
void Parse(const uint8_t* data, size_t size) {
  // Skill and magic rows file their learn levels with the item manager as
  // they are read, as the game's own table load does: each input gets an
  // empty one, so that nothing gathers from run to run.
  ReleaseItemManager();
  InstallEmptyItemManager();
  auto stream = vorn_fuzz::StreamOver(data, size);
  TTableReader<TRecord> reader;
  reader.Parse(stream);
}

using Reader = void (*)(const uint8_t*, size_t);

// In the order of GameTableKind.
constexpr Reader Readers[] = {
    Parse<TClassRecord>,         Parse<TExpRecord>,          Parse<TPassiveRecord>,        Parse<TMonsterRow>,
    Parse<THeroWeponHitRow>,     Parse<TEffectHitRow>,       Parse<TEnemyHitRow>,          Parse<TAniSeRecord>,
    Parse<TMtaSeRecord>,         Parse<TAddEffectRow>,       Parse<TMagicEffectRow>,       Parse<TCollisionEffectRow>,
    Parse<EnemyAiRow>,           Parse<EnemyAttackAiRow>,    Parse<TTreasureRecord>,       Parse<TTreasureBoxRecord>,
    Parse<TPopPointRecord>,      Parse<TExtraBossRecord>,    Parse<TExtraFieldRecord>,     Parse<TFieldRecord>,
    Parse<TPlainItemRecord>,     Parse<TInportantItemRecord>, Parse<TBuildupItemRecord>,   Parse<TWeponItemRecord>,
    Parse<TRingItemRecord>,      Parse<TGuardItemRecord>,    Parse<TSkillItemRecord>,      Parse<TMagicItemRecord>,
    Parse<THoleItemRecord>,      Parse<TFixWeponItemRecord>, Parse<TFixRingItemRecord>,    Parse<TFixGuardItemRecord>,
    Parse<TCreateWeponRecord>,
};
static_assert(sizeof Readers / sizeof Readers[0] == vorn_fuzz::GameTableKindCount);

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  Readers[data[0] % vorn_fuzz::GameTableKindCount](data + 1, size - 1);
  return 0;
}
