#include "Enemy/EnemyActionStates.h"

#include "Char/TCharacter.h"
#include "Enemy/EnemyAiAction.h"
#include "Status/TStatusManager.h"

namespace {

constexpr uint32_t VariantBit = 0x10000000;

uint32_t MoveMotion(uint32_t code, float targetAngle) {
  switch (code & ~VariantBit) {
    case ENEMY_FRONT:
      return 3;
    case ENEMY_BACK:
      return 4;
    case ENEMY_SIDE:
      return targetAngle >= 0.0f ? 5 : 6;
    default:
      return 0;
  }
}

}  // namespace

TEnemyMoveState::TEnemyMoveState(TCharacter* owner, uint32_t code, uint8_t repetitions)
    : TPartialMonsterState(owner, "TEnemyMoveState", 0),
      repetitions(repetitions),
      code(code),
      repetitionsLeft(repetitions),
      attackCheck(repetitions == 0 && (code & VariantBit) == 0 ? 1 : 0),
      variant((code & VariantBit) != 0 ? 1 : 0),
      status(GetStatusManager()->GetEnemyStatusRef(owner->GetId()).get()) {}

void TEnemyMoveState::Enter() {
  firstMotion = MoveMotion(code, status != nullptr ? status->TargetAngle : 0.0f);
  TPartialMonsterState::Enter();
}

TEnemyDashState::TEnemyDashState(TCharacter* owner, uint16_t loopLimit)
    : TPartialMonsterState(owner, "TEnemyDashState", 1), loopLimit(loopLimit) {}

TEnemyChaseState::TEnemyChaseState(TCharacter* owner, uint16_t loopLimit, uint8_t dash)
    : TPartialMonsterState(owner, "TEnemyChaseState", dash != 0 ? 1 : 3), loopLimit(loopLimit), dash(dash) {}

TEnemyAttackState::TEnemyAttackState(TCharacter* owner, uint32_t motion)
    : TPartialMonsterState(owner, "TEnemyAttackState", motion) {}
