/*
 * Keeps the timed ailments of a monster and plays the effects of its hits. The two start functions
 * put a damage value and a timer into the battle method, and RunTimedAilments counts both timers
 * down by one per call, so it has to be called once a frame. The remaining functions act at once
 * and keep no state of their own.
 */
#include "Enemy/MonsterAilments.h"

#include "Char/TCharacter.h"
#include "Char/composite/TBattleMethod.h"
#include "Common/GameNumerics.h"
#include "Common/vornString.h"
#include "Field/TBattleEffectObject.h"
#include "Field/TFieldManager.h"
#include "Field/TFieldObjectManager.h"
#include "Global/EventServices.h"
#include "Hit/THit.h"
#include "Status/TCharStatus.h"
#include "Status/TMonsterData.h"
#include "Status/TStatusManager.h"

using namespace vornSDK;

namespace {

constexpr uint16_t MarkFrames = 10;
constexpr uint16_t Kind5Frames = 300;
constexpr uint16_t Kind2Frames = 600;
constexpr uint16_t Kind5Tick = 30;
constexpr uint16_t Kind2Tick = 60;
constexpr uint32_t Kind5Mark = 405;
constexpr uint32_t Kind2Mark = 390;
constexpr uint16_t AilmentPart = 7;
constexpr uint32_t OwnCutRow = 164;

}  // namespace

// A second start overwrites damage and timer, so the ailment begins again instead of adding up.
void StartKind5(TBattleMethod& method, uint32_t level) {
  method.kind5Damage = static_cast<int16_t>(LevelMixValue(level, 0.125f, 0.01f));
  method.kind5Timer = Kind5Frames;
}

void StartKind2(TBattleMethod& method, uint32_t level) {
  method.kind2Damage = static_cast<int16_t>(LevelMixValue(level, 0.25f, 0.02f));
  method.kind2Timer = Kind2Frames;
}

namespace {

// A timed ailment's mark; a model without the part shows none, and the timer
// counts on. Said once a game per monster kind and part, not every tenth frame.
void PlayMark(const TMonsterData& data, TCharacter& owner, uint32_t effect, uint16_t part, const D3DXVECTOR3& offset,
              const D3DXVECTOR3& facing, float scale) {
  if (owner.HasExtensionFrame() && owner.HasPart(part)) {
    PlayAtPart(owner, effect, part, offset, facing, scale);
    return;
  }
  GetStatusManager()->GetNotes().Write(Common::MakeString("ailment mark %u: monster %u's model has no part %u; no mark is shown",
                                          static_cast<unsigned>(effect), static_cast<unsigned>(data.MonsterId),
                                          static_cast<unsigned>(part)));
}

}  // namespace

TAilmentTick RunTimedAilments(TBattleMethod& method, TCharStatus& status, const int32_t& hp, const TMonsterData& data,
                              bool mortal) {
  TCharacter& owner = *method.GetOwner();
  const D3DXVECTOR3 forward(0.0f, 0.0f, 1.0f);
  // Marks are tested before the timer is lowered and ticks after it. From 300 the first call
  // therefore shows a mark at once, while the ticks fall at 270, 240 and so on down to 0, ten in
  // all.
  if (method.kind5Timer != 0 && method.kind5Timer % MarkFrames == 0) {
    const D3DXVECTOR3 raised(0.0f, data.NoFlinch == 1 ? 0.3f : 0.0f, 0.0f);
    PlayMark(data, owner, Kind5Mark, data.MarkerPart, raised, forward, 1.0f);
  }
  if (method.kind2Timer != 0 && method.kind2Timer % MarkFrames == 0) {
    const D3DXVECTOR3 lowered(0.0f, -owner.GetRadius(), 0.0f);
    PlayMark(data, owner, Kind2Mark, AilmentPart, lowered, forward, method.GetEffectScale());
  }
  // The test for 0 comes first so that a stopped timer is not lowered and does not wrap.
  if (method.kind5Timer != 0 && --method.kind5Timer % Kind5Tick == 0) {
    status.AddHp(-method.kind5Damage);
    // The hp reference must refer to the status's own hit points, or the loss from AddHp would not
    // show here. Returning on death leaves the kind-2 timer uncounted for this frame.
    if (hp == 0 && mortal) return TAilmentTick::Died;
  }
  if (method.kind2Timer != 0 && --method.kind2Timer % Kind2Tick == 0) {
    status.AddHp(-method.kind2Damage);
    if (hp == 0 && mortal) return TAilmentTick::Died;
    // Reached by a monster that is not mortal even at 0 hit points. A kind-5 tick alone reports
    // None.
    return TAilmentTick::Flinch;
  }
  return TAilmentTick::None;
}

D3DXVECTOR3 PartPosition(const TCharacter& owner, uint16_t part) {
  D3DXVECTOR3 position(0.0f, 0.0f, 0.0f);
  owner.GetPart(part)->GetPositionRelativeTo(nullptr, position);
  return position;
}

void PlayAtPart(TCharacter& owner, uint32_t effect, uint16_t part, const D3DXVECTOR3& offset,
                const D3DXVECTOR3& facing, float scale) {
  // PlayMark tests HasPart before it comes here; other callers have to name a part the model has.
  DX8::CFrame* node = owner.GetPart(part).operator->();
  PlayEventEffect(effect, nullptr, node, owner.GetBodyNode().get(), nullptr, &offset, &facing, scale,
                                nullptr);
}

void PlayAtHit(THit& hit, uint32_t effect, float raise) {
  const D3DXVECTOR3 offset(0.0f, raise, 0.0f), forward(0.0f, 0.0f, 1.0f);
  PlayEventEffect(effect, nullptr, hit.node.get(), nullptr, nullptr, &offset, &forward, 1.0f, nullptr);
}

// Nothing here tests for death or goes through AddHp, so the caller must look at hp afterwards.
void CutHitPoints(THit& hit, int32_t& hp) {
  const bool own = hit.record->key == OwnCutRow;
  PlayAtHit(hit, own ? 167 : 172, 0.0f);
  hp = ScaleTruncated(hp, own ? 0.9f : 0.8f);
}

void SendDrainOrbs(TCharacter& owner, const THit& hit, uint32_t amount, int count) {
  // Read once before the loop, so the orbs share one starting point and part 7 is needed even for
  // a count of 0. Each orb carries the full amount: 3 orbs of 12 make 36.
  const D3DXVECTOR3 start = PartPosition(owner, AilmentPart);
  TFieldObjectManager* objects = GetFieldManager()->GetObjectManager();
  for (int i = 0; i < count; ++i) {
    objects->AddObject(
        VTL::smart_ptr<TParticleObject>(new TBattleEffectObject(start, hit.GetOwnerId(), amount)));
  }
}
