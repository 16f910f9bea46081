/*
 * Adds to or takes from the hero's money through the hero status, and raises done so that repeated
 * IsDone calls do not apply the amount twice.
 */
#include "EventCommand/TMoneyCommands.h"

#include "Common/vornString.h"
#include "Event/TCommandNote.h"
#include "Interface/TInterfaceManager.h"
#include "Sound/TSoundManager.h"
#include "Status/THeroStatus.h"
#include "Status/TStatusManager.h"

bool TGetMoneyCommand::Execute() {
  THeroStatus& hero = *GetStatusManager()->GetHeroStatus();
  if (amount > 0) {
    hero.AddMoney(static_cast<uint32_t>(amount));
    GetInterfaceManager()->ShowNotice(vornSDK::Common::MakeString("%dベル手に入れた", amount), true);
    GetSoundManager()->PlaySe(MoneySe, 0, false, true);
  } else {
    // Unsigned negation turns -50 into 50 and also handles the lowest int32_t, whose signed
    // negation would overflow.
    hero.PayMoney(0u - static_cast<uint32_t>(amount));
  }
  done = true;
  return done;
}

bool TPayMoneyCommand::Execute() {
  GetStatusManager()->GetHeroStatus()->PayMoney(amount);
  done = true;
  return done;
}

void TGetMoneyCommand::Describe(TCommandNote& note) const {
  note.Number(amount);
}

void TPayMoneyCommand::Describe(TCommandNote& note) const {
  note.Number(amount);
}
