// The class skill of class 0x40, started from the guard reaction: a counter
// blow. For now it plays its first motion only.
#pragma once

#include <cstdint>

#include "Char/charstate/THeroOneMotionState.h"

class THeroSkillStatePDN : public THeroOneMotionState {
 public:
  static constexpr uint32_t FirstMotion = 72;

  THeroSkillStatePDN(TCharacter* owner, uint8_t grade);

  uint8_t GetGrade() const { return grade; }

 private:
  uint8_t grade;
};
