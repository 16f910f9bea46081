// The hero's attack-input queue: attack inputs in arrival order, so that a
// press made while an action still runs can start the next one when the hero
// is free, and the check-press flag through which field objects learn
// whether this frame's check-button press is still theirs to take.
//
// An attack input is 16 bits: the low byte the kind (1 the weapon button, 2
// the ring button, 3 both released together), the high byte the charge grade
// (0 to 5; the sum of both for kind 3). 0 means no input.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>

class TButtonEvent {
 public:
  static constexpr uint8_t WeaponAttack = 1;
  static constexpr uint8_t RingAttack = 2;
  static constexpr uint8_t DualAttack = 3;
  // A reported release after this many frames of hold is no release.
  static constexpr uint16_t HoldLimit = 100;
  // The lines the two failures of AddAttackQueue report.
  static constexpr long NoWeaponLine = 36;
  static constexpr long NoRingLine = 45;

  static constexpr uint8_t KindOf(uint16_t input) { return static_cast<uint8_t>(input & 0xFF); }
  static constexpr uint8_t GradeOf(uint16_t input) { return static_cast<uint8_t>(input >> 8); }
  static constexpr uint16_t MakeInput(uint8_t kind, uint32_t grade) {
    return static_cast<uint16_t>((grade << 8) | kind);
  }

  TButtonEvent() = default;
  virtual ~TButtonEvent() { queue.clear(); }
  TButtonEvent(const TButtonEvent&) = delete;
  TButtonEvent& operator=(const TButtonEvent&) = delete;

  // Turns this frame's reported attack-button releases (from the shared
  // tracker) into at most one input, its grade capped by the current class's
  // levels for the equipped weapon and ring. A charged or dual input is
  // dropped while another one waits. Without an equipped weapon, or ring,
  // raises CException "TButtonEvent::AddAttackQueue" and queues nothing.
  void AddAttackQueue();
  // The oldest input, removed or kept; 0 when the queue is empty.
  uint16_t PopAttackQueue();
  uint16_t PeekAttackQueue() const { return queue.empty() ? 0 : queue.front(); }
  // The oldest input of kind 3, kept; 0 when there is none.
  uint16_t FindDualAttack() const;
  void ClearAttackQueue() { queue.clear(); }
  size_t GetQueueLength() const { return queue.size(); }
  // The check button went down this frame with no direction held, the press
  // was not taken yet, and the game is not over.
  bool IsCheckPressed() const;

  // True while this frame's check press may still be taken by a field object.
  uint8_t checkPress = 0;

 private:
  void Append(uint16_t input);

  std::deque<uint16_t> queue;
};
