#include "Char/charstate/THeroMagicState.h"

#include <iterator>

THeroMagicState::THeroMagicState(TCharacter* owner, const TMagicTableRecord& magic)
    : THeroOneMotionState(owner, StartMotionOf(magic.castingKind), "THeroMagicState"), magic(magic) {}

uint32_t THeroMagicState::StartMotionOf(uint32_t castingKind) {
  static constexpr uint32_t StartMotions[] = {91, 92, 93, 94, 97, 41, 46};
  return castingKind < std::size(StartMotions) ? StartMotions[castingKind] : 0;
}
