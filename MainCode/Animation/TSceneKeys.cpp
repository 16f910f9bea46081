/*
 * Reads the game's own effect keys from their rows and carries them out on running effects. Each
 * constructor checks the column count, then stores its records by frame, except for the move key,
 * which has none. Apply fetches the record of the effect's current frame and acts on the effect,
 * its mesh, the sound manager or the event effects. A clone shares the record map, so the records
 * must stay unchanged after reading.
 */
#include "Animation/TSceneKeys.h"

#include <string>

#include "Common/vornRandom.h"
#include "Global/EnemyBookOpen.h"
#include "Global/EventServices.h"
#include "HitEffect/THitEffect.h"
#include "Sound/TSoundManager.h"
#include "dx/dx8_3d/vornMesh8.h"
#include "dx/dx8_3d/vornMeshAnimation.h"
#include "effect/vornEffect.h"
#include "effect/vornEffectManager.h"

using namespace vornSDK;
using vornEffect::CEffect;
using vornEffect::CEffectKey;
using vornEffect::CKeyRowReader;
using vornEffect::MakeKey;

namespace {

// TypeInfo and the column count, then the type bytes; the count must be one
// the key's layout allows.
uint8_t ReadColumns(CKeyRowReader& row, const char* name, uint8_t least, uint8_t most) {
  // The TypeInfo byte is read only to get past it; its value is not checked.
  row.ReadU8();
  const uint8_t columns = row.ReadU8();
  if (columns < least || columns > most) {
    const std::string expected =
        least == most ? std::to_string(least) : std::to_string(least) + " or " + std::to_string(most);
    throw Common::CRuntimeException(std::string("effect key row \"") + name + "\" has " + std::to_string(columns) +
                                        " columns; its layout has " + expected,
                                    __FILE__, __LINE__);
  }
  // Steps over the type bytes so that the stream stands on the key count, which each constructor
  // reads next.
  row.Skip(columns);
  return columns;
}

template <class T>
TSceneKeyTable<T> NewTable() {
  return TSceneKeyTable<T>(new std::map<uint16_t, T>);
}

// The frame's record; the key is asked only on frames it listed.
template <class T>
const T& RecordAt(const TSceneKeyTable<T>& table, uint16_t frame) {
  // at() throws std::out_of_range for a frame without a record, so Apply relies on IsActiveAt
  // having been true for the same frame.
  return table->at(frame);
}

// Gives null for an effect that is not a hit effect, and the callers handle that case.
THitEffect* AsHitEffect(CEffect& effect) { return dynamic_cast<THitEffect*>(&effect); }

}  // namespace

// Both functions pass straight through to the global flag; no copy of it is kept here.
void SetEnemyBookSceneOpen(bool open) { SetEnemyBookOpen(open); }
bool IsEnemyBookSceneOpen() { return IsEnemyBookOpen(); }

uint16_t RandomBetween(uint16_t first, uint16_t second) {
  const uint16_t lower = first < second ? first : second;
  const uint16_t upper = first < second ? second : first;
  // The span is 32 bits wide because bounds 0 and 65535 give 65536, which 16 bits cannot hold. For
  // bounds 5 and 3 the lower is 3 and the span 3, so a draw of 7 gives 3 + 7 % 3 = 4.
  const uint32_t span = static_cast<uint32_t>(upper - lower) + 1;
  return static_cast<uint16_t>(lower + Common::GetRandom().Next() % span);
}

// ---- AddHit ------------------------------------------------------------------

TSceneAddHitKey::TSceneAddHitKey(Common::IByteStream& stream) : frames(NewTable<uint8_t>()) {
  CKeyRowReader row(stream);
  ReadColumns(row, "AddHit", 1, 1);
  const uint16_t count = row.ReadKeyCount(1);
  for (uint16_t i = 0; i < count; ++i) {
    const uint16_t frame = row.ReadU16();
    (*frames)[frame] = row.ReadU8();
  }
}

void TSceneAddHitKey::Apply(CEffect& effect) {
  // Only the frame decides when this fires; the byte stored with it is not passed on. Effects that
  // are not hit effects are left alone.
  if (THitEffect* hitEffect = AsHitEffect(effect)) hitEffect->AddHit();
}

VTL::smart_ptr<CEffectKey> TSceneAddHitKey::Clone() {
  TSceneAddHitKey* copy = new TSceneAddHitKey;
  // Copies the pointer, not the map, so cloning costs the same however many records there are.
  copy->frames = frames;
  return VTL::smart_ptr<CEffectKey>(copy);
}

// ---- Move --------------------------------------------------------------------

TSceneMoveKey::TSceneMoveKey(Common::IByteStream& stream) {
  CKeyRowReader row(stream);
  ReadColumns(row, "Move", 1, 1);
  const uint16_t count = row.ReadU16();
  // Rows follow each other directly and this key reads no records, so a count other than 0 would
  // leave the next row starting in the wrong place.
  if (count != 0) {
    throw Common::CRuntimeException("effect key row \"Move\" has " + std::to_string(count) + " keys; it has none",
                                    __FILE__, __LINE__);
  }
}

void TSceneMoveKey::Apply(CEffect& effect) {
  THitEffect* hitEffect = AsHitEffect(effect);
  if (hitEffect == nullptr) return;
  const D3DXVECTOR3 move = *CEffect::MoveVectorOf(effect) * hitEffect->GetSpeedFactor();
  hitEffect->Move(move, true);
}

VTL::smart_ptr<CEffectKey> TSceneMoveKey::Clone() { return VTL::smart_ptr<CEffectKey>(new TSceneMoveKey); }

// ---- AddSceneEffect ----------------------------------------------------------

TAddSceneEffectKey::TAddSceneEffectKey(Common::IByteStream& stream) : effects(NewTable<std::vector<uint32_t>>()) {
  CKeyRowReader row(stream);
  ReadColumns(row, "AddSceneEffect", 1, 1);
  // Two bytes is the least a record holds after its frame number: the count of an empty list.
  const uint16_t count = row.ReadKeyCount(2);
  for (uint16_t i = 0; i < count; ++i) {
    const uint16_t frame = row.ReadU16();
    const uint16_t listed = row.ReadU16();
    std::vector<uint32_t> ids;
    ids.reserve(listed);
    for (uint16_t k = 0; k < listed; ++k) ids.push_back(row.ReadU32());
    (*effects)[frame] = std::move(ids);
  }
}

void TAddSceneEffectKey::Apply(CEffect& effect) {
  // A copy, so the loop keeps its own list whatever the calls below lead to.
  const std::vector<uint32_t> ids = RecordAt(effects, effect.GetFrame());
  // Effects that are not hit effects have no speed factor and play their children at normal speed.
  const float speed = AsHitEffect(effect) != nullptr ? AsHitEffect(effect)->GetSpeedFactor() : 1.0f;
  DX8::CFrame* node = effect.GetFrameObject();
  const D3DXVECTOR3 noOffset(0.0f, 0.0f, 0.0f);
  const D3DXVECTOR3 forward(0.0f, 0.0f, 1.0f);
  for (const uint32_t id : ids) {
    if (IsEnemyBookSceneOpen()) {
      vornEffect::CEffectManager* manager = CEffect::ManagerOf(effect);
      // The child is created whether or not there is a manager; the manager, when there is one, is
      // then given it as well.
      CEffect::EffectPtr child = effect.AddChildEffect(id);
      if (manager != nullptr) manager->AddEffect(child);
    } else {
      PlayEventEffect(id, nullptr, node, node, nullptr, &noOffset, &forward, speed, nullptr);
    }
  }
}

VTL::smart_ptr<CEffectKey> TAddSceneEffectKey::Clone() {
  TAddSceneEffectKey* copy = new TAddSceneEffectKey;
  copy->effects = effects;
  return VTL::smart_ptr<CEffectKey>(copy);
}

// ---- SetLoopTime -------------------------------------------------------------

TSetLoopTimeKey::TSetLoopTimeKey(Common::IByteStream& stream) : bounds(NewTable<Bounds>()) {
  CKeyRowReader row(stream);
  const uint8_t columns = ReadColumns(row, "SetLoopTime", 1, 2);
  // The size follows the layout: one 16-bit bound with one column, two with two.
  const uint16_t count = row.ReadKeyCount(columns == 1 ? 2 : 4);
  for (uint16_t i = 0; i < count; ++i) {
    const uint16_t frame = row.ReadU16();
    const uint16_t lower = row.ReadU16();
    // With one column both bounds are equal, so RandomBetween has a span of 1 and returns exactly
    // that value: 12 stays 12.
    const uint16_t upper = columns == 1 ? lower : row.ReadU16();
    (*bounds)[frame] = Bounds{lower, upper};
  }
}

void TSetLoopTimeKey::Apply(CEffect& effect) {
  // A reference to the effect's own frame counter, so lowering it below makes the effect show the
  // same frame again.
  uint16_t& frame = *CEffect::CurrentFrameOf(effect);
  // Zero means no hold is running, so a new length is drawn, and it must be looked up before the
  // frame is lowered. A draw of 3 steps back at once, then twice more as the counter falls to 2
  // and 1; at 0 the frame is left alone and the effect moves on.
  if (remainingHold == 0) {
    const Bounds& held = RecordAt(bounds, frame);
    remainingHold = RandomBetween(held.lower, held.upper);
    --frame;
    return;
  }
  --remainingHold;
  if (remainingHold != 0) --frame;
}

VTL::smart_ptr<CEffectKey> TSetLoopTimeKey::Clone() {
  // The remaining hold is not copied: a clone starts at 0 and draws its own length on reaching a
  // listed frame.
  TSetLoopTimeKey* copy = new TSetLoopTimeKey;
  copy->bounds = bounds;
  return VTL::smart_ptr<CEffectKey>(copy);
}

// ---- Se ----------------------------------------------------------------------

TSeKey::TSeKey(Common::IByteStream& stream) : sounds(NewTable<uint8_t>()) {
  CKeyRowReader row(stream);
  ReadColumns(row, "Se", 1, 1);
  const uint16_t count = row.ReadKeyCount(1);
  for (uint16_t i = 0; i < count; ++i) {
    const uint16_t frame = row.ReadU16();
    (*sounds)[frame] = row.ReadU8();
  }
}

void TSeKey::Apply(CEffect& effect) {
  // The stored byte is passed together with the definition's id, so the same value can stand for
  // different sounds in different effects.
  GetSoundManager()->PlayEffectSe(effect.GetDefinitionId(), RecordAt(sounds, effect.GetFrame()));
}

VTL::smart_ptr<CEffectKey> TSeKey::Clone() {
  TSeKey* copy = new TSeKey;
  copy->sounds = sounds;
  return VTL::smart_ptr<CEffectKey>(copy);
}

// ---- SetAnimationNo ----------------------------------------------------------

TSetAnimationNoKey::TSetAnimationNoKey(Common::IByteStream& stream) : motions(NewTable<uint32_t>()) {
  CKeyRowReader row(stream);
  ReadColumns(row, "SetAnimationNo", 1, 1);
  const uint16_t count = row.ReadKeyCount(4);
  for (uint16_t i = 0; i < count; ++i) {
    const uint16_t frame = row.ReadU16();
    (*motions)[frame] = row.ReadU32();
  }
}

void TSetAnimationNoKey::Apply(CEffect& effect) {
  DX8::CMesh8* mesh = CEffect::MeshOf(effect);
  if (mesh == nullptr) return;
  const VTL::smart_ptr<DX8::CMeshAnimation>& animation = mesh->GetMeshData().animation;
  const uint32_t motion = RecordAt(motions, effect.GetFrame());
  // Motion numbers start at 0, so with three motions 2 is the last one accepted and 3 leaves the
  // mesh as it is.
  if (!animation || motion >= animation->GetMotionCount()) return;
  mesh->SetMotion(motion);
  // Set after the motion, so that the new motion starts from its beginning and not from the frame
  // the old one had reached.
  mesh->SetFrame(0);
}

VTL::smart_ptr<CEffectKey> TSetAnimationNoKey::Clone() {
  TSetAnimationNoKey* copy = new TSetAnimationNoKey;
  copy->motions = motions;
  return VTL::smart_ptr<CEffectKey>(copy);
}
