// The game's effect-key factory: six keys of its own ("AddHit", "Move",
// "AddSceneEffect", "SetLoopTime", "Se", "SetAnimationNo"), every other row
// name passed on to the library's factory. The event manager and the enemy
// book screen give one to each effect manager they build, before "effect.mta"
// is read.
//
//   manager.SetKeyFactory(new TSceneKeyFactory);   // the manager owns it
//   manager.Load(*effectFile);
#pragma once

#include "effect/vornEffectKeyFactory.h"

class TSceneKeyFactory : public vornEffect::CEffectKeyFactory {
 public:
  TSceneKeyFactory() = default;
  ~TSceneKeyFactory() override = default;

  // True when the row was one of the six, read and appended; otherwise the
  // library's answer. A row of the six whose column count differs from its
  // layout raises CRuntimeException naming the row (the library's reader
  // adds the table to its log line and fails the definition).
  bool CreateKey(vornEffect::EffectKeyList& keys, vornSDK::Common::IByteStream& stream, const std::string& rowName,
                 uint16_t frameCount) override;
};
