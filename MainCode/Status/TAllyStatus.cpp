/*
 * Runs a monster that fights for the hero: its creation, its level and contract, and its pursuit
 * of master and target. UpdateFollow and UpdateTarget both compare positions raised to the same
 * height; the first falls back on the trail when the master is hidden, while the second drops a
 * hidden target at once. UpdateLevel rescales the figures, and PassDay builds on it at each rest.
 */
#include "Status/TAllyStatus.h"

#include "Char/TCharacter.h"
#include "Common/vornException.h"
#include "Field/TFieldManager.h"
#include "Global/EventServices.h"
#include "Status/TStatusManager.h"

namespace {

// Hits of this side strike the monsters on the hero's side harder.
constexpr uint32_t BoostedSide = 1;

}  // namespace

TAllyStatus::TAllyStatus(uint32_t masterId, uint32_t monsterId, uint32_t level, uint32_t lifetime)
    : TMonsterStatus(monsterId, level), MasterId(masterId), HasLifetime(lifetime != 0 ? 1 : 0), Lifetime(lifetime) {}

vornSDK::VTL::smart_ptr<TAllyStatus> TAllyStatus::TAllyStatusFromEnemy(
    uint32_t masterId, const vornSDK::VTL::smart_ptr<TEnemyStatus>& former, uint32_t lifetime) {
  if (!former) VORN_THROW(vornSDK::Common::CNullPointerException, "null");
  vornSDK::VTL::smart_ptr<TAllyStatus> ally(new TAllyStatus(masterId, former->MonsterId, former->Level, lifetime));
  // The former figures replace those the constructor set, so an enemy with 40 of 100 hit points
  // joins with 40 of 100.
  ally->MaxHp = former->MaxHp;
  ally->Hp = former->Hp;
  for (int i = 0; i < MonsterValueCount; ++i) ally->Values[i] = former->Values[i];
  ally->FormerEnemyStatus = former;
  return ally;
}

int16_t TAllyStatus::ApplyHit(THit& hit, float rate) { return ApplyHitBoosting(hit, rate, BoostedSide); }

uint32_t TAllyStatus::AddHp(int32_t amount) {
  AddClampedHp(amount);
  return static_cast<uint32_t>(Hp);
}

void TAllyStatus::ClearTargetState() {
  TargetFound = 0;
  MasterId = 0;
  Following = 0;
  MasterInSight = 0;
  Trail.clear();
}

void TAllyStatus::ResetToHero() {
  ClearTargetState();
  const TCharacter* hero = GetEventHero();
  MasterId = hero != nullptr ? hero->GetId() : 0;
}

void TAllyStatus::SetHireInfo(uint8_t dismissed, uint8_t isProtected, uint16_t contractDays, uint8_t followHeroLevel,
                              int32_t levelOffset, uint32_t endFlag, uint8_t areaCode) {
  Dismissed = dismissed;
  Protected = isProtected;
  ContractDays = contractDays;
  FollowHeroLevel = followHeroLevel;
  LevelOffset = levelOffset;
  EndFlag = endFlag;
  AreaCode = areaCode;
  Hired = 1;
}

void TAllyStatus::UpdateLevel() {
  if (FollowHeroLevel == 0) return;
  // Summed in 64 bits: hero level 5 with offset -8 gives -3, which then becomes level 1 instead of
  // wrapping.
  const int64_t level = static_cast<int64_t>(GetStatusManager()->GetHeroStatus()->GetLevel()) + LevelOffset;
  Level = level < 1 ? 1 : static_cast<uint32_t>(level);
  ScaleToLevel();
  // A higher maximum leaves the hit points as they are; only PassDay refills them.
  if (Hp > MaxHp) Hp = MaxHp;
}

bool TAllyStatus::PassDay() {
  // The level goes first so that the refill uses the new maximum.
  UpdateLevel();
  Hp = MaxHp;
  // 0 days means no countdown, so a contract that has ended isn't reported again at the next rest.
  if (ContractDays == 0) return false;
  if (--ContractDays != 0) return false;
  if (EndFlag != 0) SetEventGlobalFlag(EndFlag, ContractEndedFlag);
  return true;
}

void TAllyStatus::Save(vornSDK::Common::IByteStream& stream) const {
  uint8_t bytes[SaveRecordSize];
  uint8_t* p = bytes;
  // Writes the low byte first. The sizes below add up to the 29 bytes of SaveRecordSize; a new
  // field must raise that constant, or the writes run past the buffer.
  auto put = [&p](uint64_t value, int size) {
    for (int i = 0; i < size; ++i) *p++ = static_cast<uint8_t>(value >> (8 * i));
  };
  put(MonsterId, 4);
  put(Level, 4);
  put(static_cast<uint32_t>(Hp), 4);
  put(Protected, 1);
  put(ContractDays, 2);
  put(FollowHeroLevel, 1);
  put(static_cast<uint32_t>(LevelOffset), 4);
  put(EndFlag, 4);
  put(AreaCode, 1);
  put(0, 4);
  if (!stream.Write(bytes, sizeof bytes)) VORN_THROW(vornSDK::Common::CRuntimeException, "TAllyStatus::Save");
}

// Unlike ClearTargetState this keeps MasterId, so following resumes once the master is in sight
// again.
void TAllyStatus::LoseMaster() {
  Following = 0;
  MasterInSight = 0;
  Trail.clear();
}

bool TAllyStatus::UpdateFollow(TCharacter& self) {
  TCharacter* master = GetFieldManager()->FindCharacter(MasterId);
  if (master == nullptr) {
    LoseMaster();
    return false;
  }
  // The master's radius raises both ends, which keeps the sight line level on flat ground.
  const float height = master->GetRadius();
  const D3DXVECTOR3 m = RaisedBy(*master, height);
  const D3DXVECTOR3 s = RaisedBy(self, height);
  if (!IsSightBlocked(s, m)) {
    Following = 1;
    MasterInSight = 1;
    LastSeenMaster = m;
    RestartTrail(Trail, m);
    return true;
  }
  MasterInSight = 0;
  // Without a trail there is nothing to lead to the hidden master.
  if (Trail.empty()) {
    Following = 0;
    return false;
  }
  // While the trail holds, Following stays set although the answer is false: he is not in sight.
  if (!FollowTrail(Trail, LastSeenMaster, s, m)) LoseMaster();
  return false;
}

void TAllyStatus::UpdateTarget(TCharacter& self) {
  if (TargetFound == 0) return;
  TCharacter* target = GetFieldManager()->FindEnemy(TargetId);
  if (target == nullptr) {
    // Only the flag is cleared; TargetId and the last measurements remain and mean nothing until a
    // target is found again.
    SetTargetFound(0, nullptr);
    return;
  }
  const float height = target->GetRadius();
  const D3DXVECTOR3 t = RaisedBy(*target, height);
  const D3DXVECTOR3 s = RaisedBy(self, height);
  if (IsSightBlocked(s, t)) {
    SetTargetFound(0, nullptr);
    return;
  }
  const TBearing bearing = BearingOf(s, t, target->GetRadius(), self.GetRadius(), self.GetDirection());
  Gap = bearing.gap;
  DistanceBand = bearing.band;
  TargetDirection = bearing.direction;
  TargetAngle = bearing.angle;
}

bool TAllyStatus::TickLifetime() {
  if (HasLifetime == 0) return false;
  // Keeps a spent lifetime from wrapping below 0. A lifetime of 3 answers false, false, true, and
  // true from then on.
  if (Lifetime == 0) return true;
  return --Lifetime == 0;
}
