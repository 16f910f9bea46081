// The hero's ring magic: start, loop and end motions of its casting kind and
// the volleys of shots. For now it plays the start motion only.
#pragma once

#include <cstdint>

#include "Char/TMagicTableRecord.h"
#include "Char/charstate/THeroOneMotionState.h"

class THeroMagicState : public THeroOneMotionState {
 public:
  THeroMagicState(TCharacter* owner, const TMagicTableRecord& magic);

  // The start motion of a casting kind (0 to 6); 0 for any other kind.
  static uint32_t StartMotionOf(uint32_t castingKind);
  // The magic's own voice plays for voice 0.
  uint32_t GetVoiceId() const override { return magic.voiceId; }
  const TMagicTableRecord& GetMagic() const { return magic; }

 private:
  TMagicTableRecord magic;
};
