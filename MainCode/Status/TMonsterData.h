// One monster kind as a row of "EnemyStatus.tbl" describes it: ids, name,
// family, element defences, fighting values, drops, how it notices the hero,
// its AI ids, model and animation files, size and collision spheres. Records
// are read once by the status manager and never changed; statuses and other
// readers keep plain pointers to them.
#pragma once

#include <cstdint>
#include <list>
#include <string>
#include <vector>

#include "Common/vornByteStream.h"

class TMonsterData {
 public:
  struct TEntry3 {
    uint32_t number = 0;
    std::string first;
    std::string second;
  };
  struct TEntry4 {
    uint32_t number = 0;
    std::string first;
    std::string second;
    std::string third;
  };
  struct TEntry360 {
    uint16_t first = 0;
    uint32_t second = 0;
    float value = 0.0f;
  };
  // part 0: the character's own position; n + 1: model part n.
  struct TSphere {
    uint16_t part = 0;
    float radius = 0.0f;
  };

  TMonsterData() = default;
  TMonsterData(const TMonsterData&) = default;
  TMonsterData& operator=(const TMonsterData&) = default;
  virtual ~TMonsterData() = default;

  uint32_t MonsterId = 0;
  // The monster's number in the enemy book; 0 when it has no page there.
  uint32_t BookNumber = 0;
  // Global flag that must be set before extra pop points offer the monster.
  uint32_t RequiredFlag = 0;
  std::string Name;
  uint8_t ReactionOpen34 = 0;
  uint8_t ReactionOpen56 = 0;
  // Per ailment kind 1 to 9: not 0 when that ailment can take hold.
  uint8_t AddedEffectOpen[9] = {};
  float ControlChance = 0.0f;
  uint8_t LongRecoveryGuard = 0;
  // 0 other, 1 to 6 the families of parameter index 12 to 17.
  uint8_t Family = 0;
  uint8_t NoFlinch = 0;
  uint8_t NoAllyEffect = 0;
  // Damage factors of fire, water, wind, earth, light, dark; 1.0 normal.
  float ElementDefense[6] = {1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f};
  uint32_t PhysicalAttack = 0;
  uint32_t Dex = 0;
  uint32_t MagicAttack = 0;
  uint32_t Con = 0;
  uint32_t PhysicalDefense = 0;
  uint32_t MagicDefense = 0;
  uint32_t MaxHp = 0;
  uint32_t Value100 = 0;
  uint32_t DropItem[3] = {};
  // In tenths: 1.0 is 10 percent.
  float DropChance[3] = {};
  uint8_t SpecialDrop = 0;
  uint8_t DetectionType = 0;
  float SightRange = 0.0f;
  float HearingRange = 0.0f;
  uint8_t FindKind = 0;
  // Which reset of a pop point brings the monster back (0xFF: none, for
  // records made by hand).
  uint8_t RespawnRule = 0xFF;
  uint32_t AiDefault = 0;
  uint32_t AiTargetAttacking = 0;
  uint32_t AiAfterDamage = 0;
  uint32_t AiFirstChaserPartnerDown = 0;
  uint32_t AiFirstChaserPartnerHurt = 0;
  uint32_t AiOtherChaserPartnerDown = 0;
  uint32_t AiOtherChaserPartnerHurt = 0;
  uint32_t AiPartnerAttacking = 0;
  uint32_t AiPartnerIdle = 0;
  uint32_t AttackAi1 = 0;
  uint32_t AttackAi2 = 0;
  uint32_t AttackAi3 = 0;
  uint32_t AttackAiFirst = 0;
  uint32_t AttackAiDash = 0;
  uint32_t AiViewBlocked = 0;
  std::string BattleMusic;
  std::string VoiceBank;
  std::string MeshFile;
  std::string TextureName;
  std::string StoneTexture;
  std::string AnimationFile;
  std::string ExtensionFrameFile;
  // The model part above which effects, popups and markers are placed.
  uint16_t MarkerPart = 0;
  float Scale = 1.0f;
  std::list<TEntry3> List324;
  std::list<TEntry3> List336;
  std::list<TEntry4> List348;
  std::list<TEntry360> List360;
  // Already multiplied by Scale.
  float BodyRadius = 0.5f;
  uint16_t SphereCount = 0;
  // Radii already multiplied by Scale.
  std::vector<TSphere> CollisionSpheres;
  uint8_t ShownOnMap = 0;
  // 0 ordinary; 1 never dies of hits or ailments; 2 stays when dead.
  uint8_t MonsterClass = 0;
  // Not 0: a large monster, which the field gives body-collision rank 3 and
  // which stands alone as a summon. The row has no column of its own: a
  // monster that no hit makes flinch is the large kind.
  uint8_t RankFlag = 0;
};

// One row of the table in file order, the lists parsed and the radii scaled;
// false at the first read that fails (the record is then incomplete).
bool ReadMonsterRow(TMonsterData& record, vornSDK::Common::IByteStream& stream);

// The row reader the table reader instantiates.
struct TMonsterRow {
  TMonsterData record;
  bool ReadRow(vornSDK::Common::IByteStream& stream) { return ReadMonsterRow(record, stream); }
};
