// The game's effect that can carry hits. For now it only knows its effect
// number, the character it plays on and whether it was told to end.
#pragma once

#include <cstdint>

#include "Char/TCharacter.h"
#include "Global/PartialNotice.h"

class THitEffect {
 public:
  explicit THitEffect(uint32_t effectNo) : effectNo(effectNo) {
    LogPartialOnce("THitEffect", "an effect number and its character only; nothing is shown");
  }
  virtual ~THitEffect() = default;
  THitEffect(const THitEffect&) = delete;
  THitEffect& operator=(const THitEffect&) = delete;

  // Plays on the character: files itself with it.
  void AttachToCharacter(TCharacter* target) {
    character = target;
    character->AttachEffect(this);
  }
  // Ends an effect that has not finished: it leaves its character and
  // finishes.
  void End() {
    if (character != nullptr) character->DetachEffect(this);
    character = nullptr;
    ended = true;
  }

  uint32_t GetEffectNo() const { return effectNo; }
  TCharacter* GetCharacter() const { return character; }
  bool IsEnded() const { return ended; }

 private:
  uint32_t effectNo;
  TCharacter* character = nullptr;
  bool ended = false;
};
