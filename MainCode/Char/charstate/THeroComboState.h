// The hero's weapon skill: the chain of up to four motions of its skill
// record, as a plain combo or, for the counter skill, as a stance that answers
// a hit with a counter blow. While the last motion plays it watches the
// attack-input queue, so that another skill, a magic or a class skill can
// follow at once (never the same skill).
#pragma once

#include <cstdint>

#include "Char/TSkillTableRecord.h"
#include "Char/charstate/THeroState.h"

class THeroComboState : public THeroState {
 public:
  // What the counter stance answers while its window is open.
  static constexpr uint32_t CounterStance = 0xF0000000u;

  THeroComboState(TCharacter* owner, const TSkillTableRecord& skill);

  void Enter() override;
  bool UpdateLogic() override;
  bool UpdateMovement() override;
  bool UpdateMotion() override;
  void Leave() override { ClearHits(); }
  // 5 while the motion lifts the hero (61, 62, 63, 81).
  uint8_t GetHitReaction() const override;
  uint8_t GetActionKind() const override { return 1; }
  uint32_t GetCounterCode() const override;
  // A hit in the stance (or a hit of the hero's that connects): the counter
  // blow, motion 3 of the record.
  void OnAttackConnected(uint32_t frames) override;

  const TSkillTableRecord& GetSkill() const { return skill; }
  uint16_t GetStep() const { return step; }
  bool IsWatching() const { return watching != 0; }

 private:
  bool IsCounter() const { return skill.counter != 0; }

  uint16_t step = 0;
  TSkillTableRecord skill;
  uint8_t watching = 0;
  uint32_t airborneFrames = 0;
};
