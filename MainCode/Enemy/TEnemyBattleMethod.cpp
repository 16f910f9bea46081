#include "Enemy/TEnemyBattleMethod.h"

#include "Char/TCharacter.h"
#include "Global/PartialNotice.h"
#include "Status/TStatusManager.h"

TEnemyBattleMethod::TEnemyBattleMethod(TCharacter* monster)
    : TBattleMethod(monster), status(GetStatusManager()->GetEnemyStatusRef(monster->GetId())) {
  LogPartialOnce("TEnemyBattleMethod", "enemies neither make hits nor take them yet");
}

void TEnemyBattleMethod::ReceiveHit(THit*) {
  LogPartialOnce("TEnemyBattleMethod::ReceiveHit", "enemies take no hits yet");
}
