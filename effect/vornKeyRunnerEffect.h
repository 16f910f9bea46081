// An effect without a frame or model of its own that plays the keys of one
// definition on another effect (its target, held as the parent) with its own
// frame counter: every key is applied at every step with the target's frame
// number set to the runner's, so each key acts at the frames its table holds.
// Started by the ground-collision key at a contact.
#pragma once

#include <cstdint>

#include "effect/vornEffect.h"

namespace vornEffect {

class CKeyRunnerEffect : public CEffect {
 public:
  CKeyRunnerEffect(uint32_t definitionId, CEffect* target);

  uint16_t GetFaceCount() override { return 0; }
  // Clones the definition's keys; builds no schedule and stays unmarked.
  void Start() override;
  void Update() override;
  void Finish() override { m_finished = true; }
  bool IsPoolable() override { return false; }
};

}  // namespace vornEffect
