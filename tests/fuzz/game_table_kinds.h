// The record kinds of the game_tables fuzz target, picked by an input's first
// byte (modulo the count); the seed writer puts the same byte in front.
#pragma once

#include <cstdint>

namespace vorn_fuzz {

enum GameTableKind : uint8_t {
  ClassTable, ExpTable, PassiveTable, MonsterTable,
  HeroWeponHitTable, EffectHitTable, EnemyHitTable, AniSeTable,
  MtaSeTable, AddEffectTable, MagicEffectTable, CollisionEffectTable,
  EnemyAiTable, EnemyAttackAiTable, TreasureTable, TreasureBoxTable,
  PopPointTable, ExtraBossTable, ExtraFieldTable, FieldTable,
  PlainItemTable, ImportantItemTable, BuildupItemTable, WeponItemTable,
  RingItemTable, GuardItemTable, SkillItemTable, MagicItemTable,
  HoleItemTable, FixWeponItemTable, FixRingItemTable, FixGuardItemTable,
  RecipeTable,
  GameTableKindCount
};

}  // namespace vorn_fuzz
