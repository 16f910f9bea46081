/*
 * Carries out the hero's combat work from motion keys and from the frame. Keys reach AddHit and
 * AddMagic, which make hits and play effects; Update runs the base class's three steps and then
 * ticks the class-skill countdown. The map sweep works as a pair: CollidePartWithMap starts from
 * the position that StorePartPosition kept, so the second must run after the body's step or the
 * next sweep starts from a stale point. Charge and class effects are ended before their references
 * are dropped.
 */
#include "Char/composite/THeroBattleMethod.h"

#include "Char/BattleEffectServices.h"
#include "Char/TCharacter.h"
#include "Char/charstate/THeroDeathState.h"
#include "Char/composite/HeroStatusHooks.h"
#include "Common/GameNumerics.h"
#include "Common/vornException.h"
#include "Common/vornRandom.h"
#include "Field/TFieldManager.h"
#include "Global/EventServices.h"
#include "Global/HitServices.h"
#include "Global/ItemServices.h"
#include "Hit/THit.h"
#include "HitEffect/TAfterImage.h"
#include "HitEffect/THitEffect.h"
#include "Input/TButtonTracker.h"
#include "Interface/TInterfaceManager.h"
#include "Map/TMapCollision.h"
#include "Sound/TSoundManager.h"
#include "Status/TStatusManager.h"

using namespace vornSDK;
using namespace vornSDK::DX8;

namespace {

constexpr uint16_t WeaponPart = 0;
constexpr uint16_t SecondPart = 7;
const D3DXVECTOR3 NoOffset(0.0f, 0.0f, 0.0f);
const D3DXVECTOR3 Forward(0.0f, 0.0f, 1.0f);

constexpr uint32_t Kind5Mark = 405;
constexpr uint32_t Kind2Mark = 390;
constexpr uint32_t Kind2TickSound = 101;
constexpr uint32_t FloorTickSound = 714;
constexpr uint32_t NoFloorDamagePassive = 3;
constexpr uint16_t FloorTickFrames = 10;
constexpr uint8_t FloorDeath = 1;

}  // namespace

// The hero must already have its part 7 here, because the first sweep start is read from it. The
// base class is built first, so owner is set when PartWorldPosition uses it.
THeroBattleMethod::THeroBattleMethod(TCharacter* hero)
    : TBattleMethod(hero), heroStatus(GetStatusManager()->GetHeroStatus()), partPosition(PartWorldPosition(SecondPart)) {
  InstallHeroStatusHooks();
}

THeroBattleMethod::~THeroBattleMethod() {
  classEffects.clear();
  fadingTrails.clear();
  trail.reset();
}

D3DXVECTOR3 THeroBattleMethod::PartWorldPosition(uint16_t part) const {
  D3DXVECTOR3 position(0.0f, 0.0f, 0.0f);
  owner->GetPart(part)->GetPositionRelativeTo(nullptr, position);
  return position;
}

bool THeroBattleMethod::IsNoHit() { return noHitCountdown != 0 || GetStateReaction() == 15; }

TCharStatus* THeroBattleMethod::GetStatus() { return heroStatus; }

uint32_t THeroBattleMethod::GetLevel() { return heroStatus->GetLevel(); }

// Side and kind play no part for the hero; the countdown and the state's reaction are judged in
// IsNoHit.
bool THeroBattleMethod::AcceptsHit(uint32_t, uint8_t) { return true; }

// ---- hits and added effects ------------------------------------------------

void THeroBattleMethod::AddHit(uint8_t number) {
  // The key works as a switch: the first firing of a number makes the hit, the next one with that
  // number finishes it and makes nothing new.
  const auto live = hits.find(number);
  if (live != hits.end()) {
    FinishHit(*live->second);
    hits.erase(live);
    return;
  }
  const CMesh8* mesh = owner->GetMainMesh();
  const uint32_t motion = mesh != nullptr ? (mesh->motion & 0xFF) : 0;
  const D3DXVECTOR3 origin(0.0f, 0.0f, 0.0f);
  VTL::smart_ptr<THit> hit;
  if (number < FirstRingHit) {
    const float reach = WornWeaponBlade(0);
    // Motion 72 with number 1 gives the key 72 * 256 + 1 = 18433. The second point lies on the
    // negative z axis, the same direction in which UpdateAfterImage draws the blade.
    CreateCharacterHit(hit, motion * 256 + number, owner, nullptr, origin, D3DXVECTOR3(0.0f, 0.0f, -reach), 0.5f);
    hits[number] = hit;
    const uint32_t classBit = heroStatus->GetCurrentClass().classBit;
    const bool skillRuns = heroStatus->GetClassSkillCountdown() != 0;
    // The mask matches either of two class bits, 0x2000 or 0x1, and the skill must still be
    // running.
    if ((classBit & 0x2001) != 0 && skillRuns) {
      SetHitMagicAttack(*hit, owner, static_cast<uint8_t>(heroStatus->GetClassSkillCharge()));
    }
    if (classBit == 0x10000 && skillRuns) RollHitDamageScale(*hit, owner);
    if (WornDurability(EquippedWeapon) == 0) hit->SetScale(WornScale);
  } else {
    // The element is added as a full integer, not cut to the byte.
    const uint32_t key = (motion * 256) | (static_cast<uint32_t>(number) + heroStatus->GetAttackElement());
    // Motion 2, number 0x81 and element 3 give the key 0x284.
    CreateCharacterHit(hit, key, owner, nullptr, origin, origin, 1.0f);
    hits[number] = hit;
    if (WornDurability(EquippedRing) == 0) hit->SetScale(WornScale);
  }
}

// Selector 0 means no node, 1 the body, and 2 to 9 the parts 0 to 7. A larger value throws, and
// the line passed in tells which of the row's three node bytes was bad.
CFrame* THeroBattleMethod::MagicNode(uint8_t selector, long line) const {
  if (selector == 0) return nullptr;
  if (selector == 1) return owner->GetBodyNode().get();
  if (selector <= 9) return owner->GetPart(static_cast<uint16_t>(selector - 2)).operator->();
  throw Common::CException("TCharacter::AddMagic", __FILE__, line);
}

void THeroBattleMethod::AddMagic(uint8_t number) {
  TEffectRowView row;
  // A missing row or effect number 0 ends the call before the node bytes are read, so such a row
  // cannot throw.
  if (!MagicEffectRow(addedEffectKey, number, &row) || row.effectId == 0) return;
  CFrame* parent = MagicNode(row.parentPart, ParentNodeLine);
  CFrame* position = MagicNode(row.positionPart, PositionNodeLine);
  CFrame* further = MagicNode(row.thirdPart, FurtherNodeLine);
  PlayEventEffect(row.effectId, parent, position, owner->GetBodyNode().get(), further, &row.offset,
                                &row.direction, row.speedFactor, owner);
}

// ---- spheres and the part-7 sweep -------------------------------------------

void THeroBattleMethod::GetHitSphere(uint32_t& index, D3DXVECTOR3* centre, float* radius) {
  *radius = owner->GetRadius();
  if (index == 0) {
    *centre = owner->GetPosition();
    // Raised by its own radius, the body sphere rests on the hero's position instead of being
    // centred at the feet.
    centre->y += *radius;
  } else if (index == 1) {
    *centre = PartWorldPosition(SecondPart);
  }
}

void THeroBattleMethod::GetColCharInfo(uint16_t index, D3DXVECTOR3* centre, float* radius) {
  // GetHitSphere leaves the centre unset for an index past 1, so the index is checked first.
  if (index > 1) throw Common::CException("THeroBattleMethod::GetColCharInfo", __FILE__, SphereIndexLine);
  uint32_t sphere = index;
  GetHitSphere(sphere, centre, radius);
}

void THeroBattleMethod::CollidePartWithMap(TMapCollision* world) {
  // This is the part's own movement since the last StorePartPosition, for instance from the
  // animation; the displacement asked for this frame is added to it below.
  const D3DXVECTOR3 delta = PartWorldPosition(SecondPart) - partPosition;
  TCollisionQuery* query = owner->GetCollisionQuery();
  D3DXVECTOR3* displacement = owner->GetDisplacement();
  // The query belongs to the owner, so the fields needed for this sweep are filled in again here.
  // Of the flags, the upper 16 bits are kept and the lower ones become 1.
  query->position = partPosition;
  query->radius = owner->GetRadius();
  query->flags = (query->flags & 0xFFFF0000u) | 1u;
  const D3DXVECTOR3 asked = delta + *displacement;
  query->move = asked;
  // Collide shortens query->move to what the map allows. If 1.0 was asked along x and 0.6 is left,
  // the hero's displacement loses 0.4.
  world->Collide(*query);
  // Where part 7 would pass through the map the whole step is cut short.
  *displacement += query->move - asked;
}

void THeroBattleMethod::StorePartPosition() { partPosition = PartWorldPosition(SecondPart); }

// ---- per-frame steps ---------------------------------------------------------

void THeroBattleMethod::Update() {
  RunSteps();
  if (heroStatus->TickClassCountdown()) ClearClassEffects();
}

void THeroBattleMethod::UpdateAfterImage() {
  // With the key flag at 0 nothing moves on: the running trail is not extended and the fading ones
  // do not fade.
  if (owner->GetKeyFlag() == 0) return;
  const D3DXMATRIX* blade = owner->GetPart(WeaponPart)->GetWorldMatrix();
  const D3DXVECTOR3 origin(blade->_41, blade->_42, blade->_43);
  // The third row of the world matrix is the part's z axis; it is negated because the blade points
  // along negative z.
  const D3DXVECTOR3 direction(-blade->_31, -blade->_32, -blade->_33);
  if (afterImage != 0) {
    if (trail) {
      ExtendTrail(*trail, origin, direction);
    } else {
      trail = MakeTrail(owner->GetBodyNode()->GetParent(), &origin, &direction, WornWeaponBlade(0), WornWeaponBlade(1));
    }
  } else if (trail) {
    // The ended trail moves to its own list so that a new one can start while it fades. Its first
    // fading step comes in this same frame, in the loop below.
    fadingTrails.push_back(trail);
    trail.reset();
  }
  for (auto fading = fadingTrails.begin(); fading != fadingTrails.end();) {
    if (FadeTrail(**fading, origin, direction)) {
      RemoveTrail(**fading);
      fading = fadingTrails.erase(fading);
    } else {
      ++fading;
    }
  }
}

void THeroBattleMethod::UpdateCharge(VTL::smart_ptr<THitEffect>& holder, uint16_t holdFrames, uint32_t effectNo) {
  // The effect shows from 10 to 99 held frames. It ends at 100, which is also
  // TButtonEvent::HoldLimit, so it goes out when a release would no longer attack.
  const bool shown = holdFrames >= ChargeShownFrom && holdFrames < ChargeShownBelow;
  if (!holder && shown) {
    CFrame* body = owner->GetBodyNode().get();
    holder = PlayEventEffect(effectNo, nullptr, body, body, body, &NoOffset, &Forward, 1.0f, owner);
  } else if (holder && !shown) {
    holder->End();
    holder.reset();
  }
}

void THeroBattleMethod::UpdateChargeEffects() {
  // At 0 hit points both effects end even if the buttons are still held.
  if (heroStatus->GetHp() == 0) {
    for (VTL::smart_ptr<THitEffect>* held : {&weaponChargeEffect, &ringChargeEffect}) {
      if (*held) {
        (*held)->End();
        held->reset();
      }
    }
    return;
  }
  const TButtonTracker* tracker = SharedButtonTracker.get();
  // Without a tracker the hold counts as 0, which ends an effect that is still showing.
  UpdateCharge(weaponChargeEffect, tracker != nullptr ? tracker->holdFrames[0] : 0, WeaponChargeEffect);
  UpdateCharge(ringChargeEffect, tracker != nullptr ? tracker->holdFrames[1] : 0, RingChargeEffect);
}

void THeroBattleMethod::UpdateAilments() {
  // The timers must stop at 0 hit points, since a later tick would reach the AddHp(1) below and
  // bring the hero back.
  if (heroStatus->GetHp() == 0) {
    kind2Timer = 0;
    kind5Timer = 0;
    return;
  }
  CFrame* body = owner->GetBodyNode().get();
  // The mark tests the timer before this frame's countdown and the tick after it. A kind 5 timer
  // of 90 shows marks at 90, 80 and so on down to 10.
  if (kind5Timer != 0 && kind5Timer % 10 == 0) {
    CFrame* part = owner->GetPart(SecondPart).operator->();
    PlayEventEffect(Kind5Mark, nullptr, part, body, nullptr, &NoOffset, &Forward, 1.0f, nullptr);
  }
  if (kind2Timer != 0 && kind2Timer % 10 == 0) {
    CFrame* part = owner->GetPart(SecondPart).operator->();
    const D3DXVECTOR3 below(0.0f, -0.5f, 0.0f);
    PlayEventEffect(Kind2Mark, nullptr, part, body, nullptr, &below, &Forward, 1.0f, nullptr);
  }
  // A lasting status effect never takes the last hit point.
  if (kind5Timer != 0 && --kind5Timer % 30 == 0) {
    heroStatus->AddHp(-kind5Damage);
    if (heroStatus->GetHp() == 0) heroStatus->AddHp(1);
  }
  // Same scheme with 60 frames between ticks: a timer of 120 ticks at 60 and 0.
  if (kind2Timer != 0 && --kind2Timer % 60 == 0) {
    GetSoundManager()->PlaySe(Kind2TickSound, 0, false, true);
    heroStatus->AddHp(-kind2Damage);
    if (heroStatus->GetHp() == 0) heroStatus->AddHp(1);
  }
}

void THeroBattleMethod::TakeFloorDamage(uint8_t floorKind) {
  if (heroStatus->HasPassive(NoFloorDamagePassive)) return;
  // The effect plays once per window of 10 frames, on its first frame, at part 2 or 3 by the
  // lowest bit of the draw.
  if (floorDamageFrames == 0) {
    const uint16_t part = static_cast<uint16_t>(2 + (Common::GetRandom().Next() & 1));
    const uint32_t effectNo = floorKind == 1 ? 390 : floorKind == 3 ? 408 : 405;
    CFrame* node = owner->GetPart(part).operator->();
    const D3DXVECTOR3 raised(0.0f, 0.25f, 0.0f);
    PlayEventEffect(effectNo, nullptr, node, node, nullptr, &raised, &Forward, 1.0f, nullptr);
  }
  const TFieldRecord* field = GetFieldManager()->GetCurrentField();
  const uint32_t floor = field != nullptr ? field->GetFloor() : 1;
  const int32_t base = LevelMixValue(floor, 0.5f, 0.04f);
  // The value is added to 100 as a percentage, so a negative one lowers the damage. With base 50
  // and value -10 a frame adds 45; ten frames from 0 gather 450, and the tick takes 4 hit points.
  const int16_t defence = heroStatus->GetElementDefense(static_cast<uint16_t>(floorKind + 5));
  // The element factor without its floor at 0.
  floorDamageTotal = TruncateToInt32((static_cast<double>(defence) + 100.005) * base * 0.01 + floorDamageTotal);
  if (++floorDamageFrames < FloorTickFrames) return;
  GetSoundManager()->PlaySe(FloorTickSound, 0, false, true);
  floorDamageFrames = 0;
  const int32_t damage = ScaleTruncated(floorDamageTotal, 0.01f);
  floorDamageTotal = damage;
  heroStatus->AddHp(-damage);
  GetInterfaceManager()->FlashStatusPanel(1);
  // Unlike the lasting status effects, floor damage may take the last hit point, so the death
  // state is started here.
  if (heroStatus->GetHp() == 0) owner->ChangeState(VTL::smart_ptr<TCharState>(new THeroDeathState(owner, FloorDeath)));
}

// ---- class-skill effects ------------------------------------------------------

void THeroBattleMethod::AddClassEffect(VTL::smart_ptr<THitEffect> effect) { classEffects.push_back(std::move(effect)); }

void THeroBattleMethod::ClearClassEffects() {
  // Each effect is told to end while the list still holds it; the clear then releases the
  // references.
  for (const VTL::smart_ptr<THitEffect>& effect : classEffects) effect->End();
  classEffects.clear();
}
