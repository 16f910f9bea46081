// The base of the hero's class skill states. It keeps the charge grade of the
// dual input that started the skill and the chain flag, which each skill sets
// once its skill has taken effect: from then on queued charged inputs take
// over with a combo or a magic (dual inputs are dropped). The skill's last
// motion returns the hero to neutral with the queue emptied.
//
// Most skills play two motions and take effect at the end of the first; the
// weapon skills end the hits of every motion that ends.
#pragma once

#include <cstdint>

#include "Char/charstate/THeroState.h"

class THeroSkillState : public THeroState {
 public:
  THeroSkillState(TCharacter* owner, uint8_t grade);

  bool UpdateLogic() override;
  bool UpdateMovement() override { return ApplyHeroGravity(); }
  void Leave() override {}

  // Takes queued inputs until one starts a combo or a magic (true).
  bool TakeChainAttack();
  // The skill-start flash on the hero.
  static void PlayStartEffect(TCharacter* owner);

  uint8_t GetGrade() const { return grade; }
  bool IsChainOpen() const { return chainFlag != 0; }

 protected:
  uint8_t chainFlag = 0;
  uint8_t grade;
};

// A skill of two motions that takes effect when the first ends.
class THeroTwoMotionSkillState : public THeroSkillState {
 public:
  bool UpdateMotion() override;

  uint32_t GetFirstMotion() const { return firstMotion; }
  uint32_t GetSecondMotion() const { return secondMotion; }

 protected:
  THeroTwoMotionSkillState(TCharacter* owner, uint8_t grade, uint32_t first, uint32_t second, bool endsHits);
  // What the skill does when its first motion ends, before the chain opens.
  virtual void TakeEffect() {}

 private:
  uint32_t firstMotion;
  uint32_t secondMotion;
  bool endsHits;
};

// The values every skill computes when it takes effect, from the current
// class record: g the grade, D the duration, R the rate (factor), G the grade
// rate (growth).
struct TSkillValues {
  explicit TSkillValues(uint8_t grade);
  // trunc(g x G) + D: the countdown of most lasting skills.
  uint16_t TimedCountdown() const;
  // g x G + G.
  double SteppedRate() const;

  double g;
  uint16_t duration;
  double rate;
  double gradeRate;
};

// The lasting effect of a lasting skill: the effects of the class skill before
// it end, the effect plays on the hero and is kept until the countdown ends.
void PlayClassSkillEffect(TCharacter* owner, uint32_t effectNo);
// The same with five effects along the weapon's blade (none without a
// weapon).
void PlayBladeEffects(TCharacter* owner, const uint32_t (&effects)[5]);
// Ends the lasting effects of the class skill.
void ClearClassSkillEffects(TCharacter* owner);
