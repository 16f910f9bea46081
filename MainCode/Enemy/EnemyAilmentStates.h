// The ailments that take a field enemy out of the fight: fainting (it falls,
// lies, rises and has lost its target), freezing (it keeps its pose for 120
// frames) and petrifying (it stays stone until a hit, or its landing after a
// petrification in the air, shatters it into one flying piece per triangle of
// its body; it is defeated then, without a death state).
#pragma once

#include <cstdint>
#include <list>

#include "Enemy/TEnemyState.h"
#include "VTL/smart_ptr.h"
#include "effect/vornPolyEffect.h"

class THitEffect;

class TEnemyFaintState : public TEnemyState {
 public:
  explicit TEnemyFaintState(TCharacter* owner);

  void Enter() override;
  bool UpdateLogic() override;
  bool UpdateMovement() override;
  bool UpdateMotion() override;
  void Leave() override;
  uint8_t GetHitReaction() const override { return 1; }
  uint8_t GetGuardKind() const override { return 1; }

 private:
  vornSDK::VTL::smart_ptr<THitEffect> effect;
  uint16_t lieLoops = 12;
};

class TEnemyFrozenState : public TEnemyState {
 public:
  explicit TEnemyFrozenState(TCharacter* owner);

  void Enter() override;
  bool UpdateLogic() override;
  bool UpdateMovement() override;
  bool UpdateMotion() override;
  void Leave() override;
  uint8_t GetHitReaction() const override { return 1; }
  uint8_t GetGuardKind() const override { return 3; }

  uint16_t GetFramesLeft() const { return framesLeft; }

 private:
  uint16_t framesLeft = 120;
  vornSDK::VTL::smart_ptr<THitEffect> effect;
};

class TEnemyPetrifiedState : public TEnemyState {
 public:
  using PieceList = vornEffect::CPolyEffect::PieceGroup;

  // Petrified (the value is not used).
  TEnemyPetrifiedState(TCharacter* owner, uint32_t unused);
  // Shattering.
  explicit TEnemyPetrifiedState(TCharacter* owner);

  void Enter() override;
  bool UpdateLogic() override;
  bool UpdateMovement() override;
  bool UpdateMotion() override;
  void Leave() override;
  uint8_t GetHitReaction() const override { return mode == Shattering ? 15 : 1; }
  uint8_t GetGuardKind() const override { return 4; }

  bool IsShattering() const { return mode == Shattering; }
  // The flying pieces still alive.
  const vornSDK::VTL::smart_ptr<PieceList>& GetPieces() const { return pieces; }

 private:
  static constexpr uint8_t Petrified = 0;
  static constexpr uint8_t Shattering = 1;

  void EnterPetrified();
  void EnterShattering();
  void BreakBody();
  void EndAilmentTimers();

  uint8_t mode;
  uint8_t landedAtStart = 0;
  vornSDK::VTL::smart_ptr<THitEffect> effect;
  vornEffect::CPolyEffect::VertexHandle vertices{new BYTE*(nullptr)};
  vornEffect::CPolyEffect::EditFlag pieceFlag{new bool(false)};
  vornSDK::VTL::smart_ptr<PieceList> pieces{new PieceList};
};
