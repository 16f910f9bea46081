#include "Char/charstate/THeroLevelUpState.h"

#include <string>

#include "Char/TCharacter.h"
#include "Char/composite/TBattleMethod.h"
#include "Char/composite/TButtonEvent.h"
#include "Common/vornString.h"
#include "Global/EventServices.h"
#include "Interface/TInterfaceManager.h"
#include "Sound/TSoundManager.h"
#include "Status/THeroStatus.h"

using namespace vornSDK;
using namespace vornSDK::DX8;

void THeroLevelUpState::Enter() {
  StartMotion(CheerMotion);
  if (owner->HasBattleMethod()) {
    TBattleMethod& method = owner->GetBattleMethod();
    method.noHitEffectFlag = 1;
    method.noHitCountdown = NoHitFrames;
  }
  GetSoundManager()->PlaySe(CheerSe, 0, false, true);
  CFrame* body = owner->GetBodyNode().get();
  const D3DXVECTOR3 offset(0.0f, 0.0f, 0.0f);
  const D3DXVECTOR3 direction(0.0f, 0.0f, 1.0f);
  PlayEventEffect(CheerEffect, nullptr, body, body, body, &offset, &direction, 1.0f, owner);
}

// Attack presses wait in the queue for the neutral state.
bool THeroLevelUpState::UpdateLogic() {
  Queue().AddAttackQueue();
  if (IsAtLastFrame()) ReturnToNeutral();
  return false;
}

// The notices show the level when 121 ends, and are forced so that none is
// dropped behind another. The messages stay with the hero status.
bool THeroLevelUpState::UpdateMotion() {
  if (StepBodyMotion(false) || CurrentMotion() != CheerMotion) return false;
  StartMotion(NoticeMotion);
  TInterfaceManager* interface = GetInterfaceManager();
  interface->ShowNotice(Common::MakeString("Lvが%dになった", static_cast<int>(heroStatus->GetLevel())), true);
  for (const std::string& message : heroStatus->GetLevelUpMessages()) {
    interface->ShowNotice(Common::MakeString("%s", message.c_str()), true);
  }
  return false;
}

void THeroLevelUpState::Leave() {
  if (owner->HasBattleMethod()) owner->GetBattleMethod().noHitCountdown = NoHitFramesAfter;
}
