/*
 * Hands the base motion 72 and the log name, and keeps the grade.
 */
#include "Char/charstate/THeroSkillStatePDN.h"

THeroSkillStatePDN::THeroSkillStatePDN(TCharacter* owner, uint8_t grade)
    : THeroOneMotionState(owner, FirstMotion, "THeroSkillStatePDN"), grade(grade) {}
