// The hero casts a magic: its casting kind's start motion, the loop motion
// repeated while volleys of shots fire through the battle method, then the
// end motion and the neutral state. Free shots fire by themselves; once they
// are spent each further volley needs a plain press of the ring button and
// another payment from the ring. From the end motion on, a queued charged or
// dual input hands over to its state (never to the same magic again).
#pragma once

#include <cstdint>

#include "Char/TMagicTableRecord.h"
#include "Char/charstate/THeroState.h"

class THeroMagicState : public THeroState {
 public:
  THeroMagicState(TCharacter* owner, const TMagicTableRecord& magic);

  // The start, loop and end motions of a casting kind (0 to 6); 0 for any
  // other kind.
  static uint32_t StartMotionOf(uint32_t castingKind);
  static uint32_t LoopMotionOf(uint32_t castingKind);
  static uint32_t EndMotionOf(uint32_t castingKind);

  void Enter() override;
  bool UpdateLogic() override;
  bool UpdateMovement() override;
  bool UpdateMotion() override;
  void Leave() override { ClearHits(); }
  uint8_t GetActionKind() const override { return 1; }
  // The magic's own voice plays for voice 0.
  uint32_t GetVoiceId() const override { return magic.voiceId; }

  const TMagicTableRecord& GetMagic() const { return magic; }
  uint16_t GetLoopCountdown() const { return loopCountdown; }
  uint8_t GetShotNumber() const { return shotNumber; }
  bool IsEnding() const { return ending != 0; }

 private:
  void TryVolley();
  void FireVolley();

  TMagicTableRecord magic;
  uint16_t loopCountdown;
  uint8_t shotNumber = 0;
  uint8_t ending = 0;
};
