// The hero's attack-input queue: attack inputs (low byte the kind, 1 weapon,
// 2 ring, 3 both; high byte the charge grade) in arrival order, and the
// check-press flag through which field objects learn whether this frame's
// check-button press is still theirs to take. For now nothing is queued.
#pragma once

#include <cstdint>
#include <deque>

class TButtonEvent {
 public:
  TButtonEvent() = default;
  virtual ~TButtonEvent() { queue.clear(); }
  TButtonEvent(const TButtonEvent&) = delete;
  TButtonEvent& operator=(const TButtonEvent&) = delete;

  // Reads this frame's attack-button releases into the queue.
  void AddAttackQueue();
  // The oldest input, removed or kept; 0 when the queue is empty.
  uint16_t PopAttackQueue();
  uint16_t PeekAttackQueue() const { return queue.empty() ? 0 : queue.front(); }
  // The oldest input of kind 3, kept; 0 when there is none.
  uint16_t FindDualAttack() const;
  void ClearAttackQueue() { queue.clear(); }
  // Whether this frame's check press may still be taken.
  bool IsCheckPressed() const;

  // True while this frame's check press may still be taken by a field object.
  uint8_t checkPress = 0;

 private:
  std::deque<uint16_t> queue;
};
