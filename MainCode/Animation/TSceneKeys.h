// The game's keys of the effect file. Each reads exactly its own row (the
// rows follow each other directly) and refuses a row whose column count is
// not its layout's. Records are kept by frame in a map shared with the clones;
// a frame listed twice keeps the later record.
#pragma once

#include <cstdint>
#include <map>
#include <vector>

#include "VTL/smart_ptr.h"
#include "effect/vornEffectKey.h"

// While the enemy book screen is open, "AddSceneEffect" makes children in the
// effect's own manager instead of playing event effects: the screen's flag
// (Global/EnemyBookOpen.h), which the screen sets when it is built and clears
// when it goes.
void SetEnemyBookSceneOpen(bool open);
bool IsEnemyBookSceneOpen();

// A value drawn uniformly from the smaller to the larger bound, inclusive.
uint16_t RandomBetween(uint16_t first, uint16_t second);

// Records by frame, shared by a key and its clones.
template <class T>
using TSceneKeyTable = vornSDK::VTL::smart_ptr<std::map<uint16_t, T>>;

// "AddHit": the hit effect starts, or ends, the hit it carries.
class TSceneAddHitKey : public vornEffect::CEffectKey {
 public:
  explicit TSceneAddHitKey(vornSDK::Common::IByteStream& stream);
  void Apply(vornEffect::CEffect& effect) override;
  vornSDK::VTL::smart_ptr<vornEffect::CEffectKey> Clone() override;
  bool IsActiveAt(uint16_t frame) override { return frames->count(frame) != 0; }

 private:
  TSceneAddHitKey() = default;
  TSceneKeyTable<uint8_t> frames;
};

// "Move": every frame the hit effect moves by its velocity times its speed
// factor, with collision and hit events.
class TSceneMoveKey : public vornEffect::CEffectKey {
 public:
  explicit TSceneMoveKey(vornSDK::Common::IByteStream& stream);
  void Apply(vornEffect::CEffect& effect) override;
  vornSDK::VTL::smart_ptr<vornEffect::CEffectKey> Clone() override;
  bool IsActiveAt(uint16_t) override { return true; }

 private:
  TSceneMoveKey() = default;
};

// "AddSceneEffect": the frame's effects, in order, played where the effect is.
class TAddSceneEffectKey : public vornEffect::CEffectKey {
 public:
  explicit TAddSceneEffectKey(vornSDK::Common::IByteStream& stream);
  void Apply(vornEffect::CEffect& effect) override;
  vornSDK::VTL::smart_ptr<vornEffect::CEffectKey> Clone() override;
  bool IsActiveAt(uint16_t frame) override { return effects->count(frame) != 0; }

 private:
  TAddSceneEffectKey() = default;
  TSceneKeyTable<std::vector<uint32_t>> effects;
};

// "SetLoopTime": the frame is held for a number of extra showings drawn
// between its two bounds; each running effect holds on its own counter.
class TSetLoopTimeKey : public vornEffect::CEffectKey {
 public:
  struct Bounds {
    uint16_t lower;
    uint16_t upper;
  };
  explicit TSetLoopTimeKey(vornSDK::Common::IByteStream& stream);
  void Apply(vornEffect::CEffect& effect) override;
  vornSDK::VTL::smart_ptr<vornEffect::CEffectKey> Clone() override;
  bool IsActiveAt(uint16_t frame) override { return bounds->count(frame) != 0; }
  uint16_t GetRemainingHold() const { return remainingHold; }

 private:
  TSetLoopTimeKey() = default;
  uint16_t remainingHold = 0;
  TSceneKeyTable<Bounds> bounds;
};

// "Se": the sound the effect-to-sound table gives the effect's definition and
// the frame's value; nothing without an entry.
class TSeKey : public vornEffect::CEffectKey {
 public:
  explicit TSeKey(vornSDK::Common::IByteStream& stream);
  void Apply(vornEffect::CEffect& effect) override;
  vornSDK::VTL::smart_ptr<vornEffect::CEffectKey> Clone() override;
  bool IsActiveAt(uint16_t frame) override { return sounds->count(frame) != 0; }

 private:
  TSeKey() = default;
  TSceneKeyTable<uint8_t> sounds;
};

// "SetAnimationNo": the effect's mesh plays the frame's motion from its first
// frame; nothing without a mesh with motions or for a motion it lacks.
class TSetAnimationNoKey : public vornEffect::CEffectKey {
 public:
  explicit TSetAnimationNoKey(vornSDK::Common::IByteStream& stream);
  void Apply(vornEffect::CEffect& effect) override;
  vornSDK::VTL::smart_ptr<vornEffect::CEffectKey> Clone() override;
  bool IsActiveAt(uint16_t frame) override { return motions->count(frame) != 0; }

 private:
  TSetAnimationNoKey() = default;
  TSceneKeyTable<uint32_t> motions;
};
