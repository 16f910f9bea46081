/*
 * Plays a monster's last moments on the hero's side. A death picks its fall on entry; from then on
 * the logic step swaps motions as the body rises, sinks and lands, the motion step chains them and
 * runs `count` down, and the movement step turns `count` into opacity. Once `count` is zero the
 * motion step answers true, except for the class that stays. A revert answers true from its logic
 * step instead, after putting the stored enemy status back on the field.
 */
#include "Enemy/AllyLeaveStates.h"

#include "Char/TCharacter.h"
#include "Char/TCharacterModel.h"
#include "Char/charstate/THeroDeathState.h"
#include "Char/composite/TBattleMethod.h"
#include "Common/vornString.h"
#include "Enemy/MonsterReactionSteps.h"
#include "Field/TFieldManager.h"
#include "Field/TFieldObjectManager.h"
#include "Field/TPopPoint.h"
#include "Global/EventServices.h"
#include "Global/GameState.h"
#include "Interface/TInterfaceManager.h"
#include "Sound/TSoundManager.h"
#include "Status/TAllyStatus.h"
#include "Status/TMonsterData.h"
#include "Status/TStatusManager.h"

using vornSDK::VTL::smart_ptr;

namespace {

constexpr uint32_t VanishEffect = 263;
constexpr uint32_t VanishSound = 302;
// For motions 7 and 0 the effect waits until the fade is nearly over: a count of 5 is an alpha of
// 5/30, about 0.17.
constexpr uint8_t VanishAtCount = 5;
// Monster classes: class 2 stays on the field in its last pose.
constexpr uint8_t StayingClass = 2;

}  // namespace

TAllyDeathState::TAllyDeathState(TCharacter* owner, uint8_t reaction) : TAllyState(owner), reaction(reaction) {}

void TAllyDeathState::Announce() {
  if (status->Hired == 0) return;
  const std::string notice = vornSDK::Common::MakeString("%sが倒れた", Data().Name.c_str());
  if (status->Protected == 0) {
    GetInterfaceManager()->ShowNotice(notice, true);
    return;
  }
  // A companion that had to survive takes the hero down with it.
  THeroStatus& hero = *GetStatusManager()->GetHeroStatus();
  // Takes off exactly what the hero has: 250 points left give an amount of -250.
  hero.AddHp(-static_cast<int32_t>(hero.GetHp()));
  GetInterfaceManager()->ShowNotice(notice, true);
  if (TCharacter* heroCharacter = GetEventHero(); heroCharacter != nullptr) {
    heroCharacter->ChangeState(smart_ptr<TCharState>(new THeroDeathState(heroCharacter, 0)));
  }
}

void TAllyDeathState::Enter() {
  Announce();
  owner->SetBodyRank(TCharacter::RankNone);
  TBattleMethod& method = owner->GetBattleMethod();
  method.kind5Timer = 0;
  method.kind2Timer = 0;
  if (Data().NoFlinch != 0) {
    StartMotion(7);
    return;
  }
  // NoMotion means the motion already playing suits the fall and goes on.
  const uint32_t first = FirstDeathMotion(reaction, CurrentMotion());
  if (first != NoMotion) StartMotion(first);
}

bool TAllyDeathState::UpdateLogic() {
  // `landed` latches the touchdown, so motion 19 starts once and is not restarted while the body
  // lies on the floor.
  if (Data().NoFlinch != 0 || landed != 0) return false;
  if (reaction != 5 && reaction != 6 && reaction != 7) return false;
  const uint32_t motion = CurrentMotion();
  if (motion != 19 && body->hitFloor != 0) {
    landed = 1;
    StartMotion(19);
  } else if ((motion == 16 || motion == 18) && velocity->y < 0.0f) {
    // A rise (16 or 18) becomes the falling motion as soon as the vertical speed turns negative.
    StartMotion(17);
  }
  return false;
}

bool TAllyDeathState::UpdateMovement() {
  *displacement = D3DXVECTOR3(0.0f, 0.0f, 0.0f);
  if (body->hitFloor != 0) {
    *velocity = D3DXVECTOR3(0.0f, 0.0f, 0.0f);
  } else {
    // In the air the speed drops by one MoveUnit a step before it is applied, so a launch slows,
    // turns and falls.
    velocity->y -= MoveUnit;
    owner->Move(*velocity);
  }
  const TMonsterData& data = Data();
  if (data.MonsterClass != StayingClass) owner->GetModel().SetAlpha(static_cast<float>(count) * (1.0f / 30.0f));
  const uint32_t motion = CurrentMotion();
  // `done` limits this to one time. Motions 20 and 14 pass at any count, while 7 and 0 wait for
  // the late count. Classes other than 0 set the flag too, but without effect or sound.
  if (done == 0 && (((motion == 7 || motion == 0) && count == VanishAtCount) || motion == 20 || motion == 14)) {
    if (data.MonsterClass == 0) {
      PlaySized(owner, VanishEffect, 0.01f);
      GetSoundManager()->PlaySe(VanishSound, 0, false, true);
    }
    done = 1;
  }
  return false;
}

// Answers true in every case so that it can close the condition in UpdateMotion. For class 2 that
// condition stops before this call, so its pop point is not freed here.
bool TAllyDeathState::Remove() {
  // A won-over monster frees the pop point it came from.
  if (status->FormerEnemyStatus && status->FormerEnemyStatus->PopPoint != nullptr) {
    status->FormerEnemyStatus->PopPoint->ClearEnemy();
  }
  return true;
}

bool TAllyDeathState::UpdateMotion() {
  if (StepBodyMotion(false)) return false;
  const uint32_t motion = CurrentMotion();
  // The count is unsigned, so it must stop at zero; a wrap to 65535 would bring the body back and
  // postpone the removal.
  if (IsFinalDeathMotion(motion) && count != 0) --count;
  // Class 2 stays where it fell, in its last pose.
  if (count == 0) return Data().MonsterClass != StayingClass && Remove();
  const uint32_t next = NextDeathMotion(reaction, motion);
  if (next != NoMotion) StartMotion(next);
  return false;
}

void TAllyRevertState::Enter() {
  StartMotion(0);
  owner->GetBattleMethod().noHitCountdown = 1;
  owner->SetBodyRank(TCharacter::RankNone);
}

bool TAllyRevertState::UpdateLogic() {
  if (countdown != 0) --countdown;
  // The countdown starts at 1, so the first logic step brings it to 0 and goes on to the spawn.
  // Without a former enemy status the state simply stays.
  if (countdown != 0 || !status->FormerEnemyStatus) return false;
  // Must come before the spawn, which receives this same status: a monster with 40 points left
  // returns with 40.
  status->FormerEnemyStatus->Hp = status->Hp;
  GetFieldManager()->GetObjectManager()->SpawnEnemy(owner->GetPosition(), owner->GetDirection(),
                                                    status->FormerEnemyStatus);
  return true;
}

bool TAllyRevertState::UpdateMotion() {
  StepBodyMotion(true);
  return false;
}
