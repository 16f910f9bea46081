// The hero's weapon skill: the chain of motions of its skill record. For now
// it plays the first of them only.
#pragma once

#include "Char/TSkillTableRecord.h"
#include "Char/charstate/THeroOneMotionState.h"

class THeroComboState : public THeroOneMotionState {
 public:
  THeroComboState(TCharacter* owner, const TSkillTableRecord& skill);

  const TSkillTableRecord& GetSkill() const { return skill; }

 private:
  TSkillTableRecord skill;
};
