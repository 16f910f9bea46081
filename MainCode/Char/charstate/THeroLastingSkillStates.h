// The class skills that last: the hero plays motion 119; at its end the skill
// writes its values (bonuses, countdown, thresholds), starts its lasting
// effect on the hero and opens the chain, and motion 120 follows. Each class's
// StartLastingEffect plays that effect; the hero status calls it again when a
// dungeon map is entered while the countdown runs.
#pragma once

#include <cstdint>

#include "Char/charstate/THeroSkillState.h"

class THeroLastingSkillState : public THeroTwoMotionSkillState {
 public:
  static constexpr uint32_t CastMotion = 119;
  static constexpr uint32_t AfterMotion = 120;

  void Enter() override;

 protected:
  THeroLastingSkillState(TCharacter* owner, uint8_t grade)
      : THeroTwoMotionSkillState(owner, grade, CastMotion, AfterMotion, false) {}
};

// The element skill (0x1 and 0x2000): the weapon's hits take the element of
// the hero's highest element attack.
class THeroSkillStateSOL : public THeroLastingSkillState {
 public:
  THeroSkillStateSOL(TCharacter* owner, uint8_t grade) : THeroLastingSkillState(owner, grade) {}
  static void StartLastingEffect(TCharacter* hero);

 protected:
  void TakeEffect() override;
};

// Each of the following declares its effect step and its lasting effect.
#define VORN_LASTING_SKILL_STATE(Tag)                                                        \
  class THeroSkillState##Tag : public THeroLastingSkillState {                               \
   public:                                                                                   \
    THeroSkillState##Tag(TCharacter* owner, uint8_t grade) : THeroLastingSkillState(owner, grade) {} \
    static void StartLastingEffect(TCharacter* hero);                                        \
                                                                                             \
   protected:                                                                                \
    void TakeEffect() override;                                                              \
  }

// 0x2: Str from the equipment's Str.
VORN_LASTING_SKILL_STATE(WAR);
// 0x4: Int from the equipment's Int.
VORN_LASTING_SKILL_STATE(SCR);
// 0x8: Int from the equipment's Str, Men less by its Vit.
VORN_LASTING_SKILL_STATE(BSK);
// 0x20: the hero guards in any motion.
VORN_LASTING_SKILL_STATE(GNL);
// 0x100: Int from the equipment's Int, Men less by its Men.
VORN_LASTING_SKILL_STATE(WZD);
// 0x8000: Int, and every charge grade is reached sooner.
VORN_LASTING_SKILL_STATE(SGE);
// 0x10000: the weapon's hits strike with full force by chance, else not.
VORN_LASTING_SKILL_STATE(GBR);
// 0x20000.
VORN_LASTING_SKILL_STATE(EPR);
// 0x40000: a bonus against dragons.
VORN_LASTING_SKILL_STATE(DGN);

#undef VORN_LASTING_SKILL_STATE
