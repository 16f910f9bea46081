#include "Char/charstate/THeroComboState.h"

THeroComboState::THeroComboState(TCharacter* owner, const TSkillTableRecord& skill)
    : THeroOneMotionState(owner, skill.motions[0], "THeroComboState"), skill(skill) {}
