/*
 * Turns button releases into queued 16-bit attack inputs and hands them out oldest first.
 * AddAttackQueue reads the shared tracker, caps the grades and passes one input to Append, which
 * decides whether it may wait with the others. The pop and find methods then read the same queue.
 * The check-button test stands apart from the queue and depends on checkPress being set from
 * outside.
 */
#include "Char/composite/TButtonEvent.h"

#include <algorithm>

#include "Common/vornException.h"
#include "Global/GameState.h"
#include "Global/ItemServices.h"
#include "Input/TButtonTracker.h"
#include "Status/TStatusManager.h"

using namespace vornSDK;

namespace {

constexpr int WeaponButton = 0;
constexpr int RingButton = 1;
constexpr int CheckButton = 3;

bool ReleasedInTime(const TButtonTracker& tracker, int button) {
  // A hold of 99 frames still counts; at 100 the release is ignored.
  return tracker.IsReleased(button) && tracker.holdFrames[button] < TButtonEvent::HoldLimit;
}

[[noreturn]] void RaiseMissingEquipment(long line) {
  throw Common::CException("TButtonEvent::AddAttackQueue", __FILE__, line);
}

}  // namespace

void TButtonEvent::AddAttackQueue() {
  const TButtonTracker& tracker = *SharedButtonTracker;
  const bool weapon = ReleasedInTime(tracker, WeaponButton);
  const bool ring = ReleasedInTime(tracker, RingButton);
  if (!weapon && !ring) return;

  // The grades are capped with the equipment and class of this moment, for
  // either button: a weapon release with no ring equipped fails too.
  const TClassRecord& currentClass = GetStatusManager()->GetHeroStatus()->GetCurrentClass();
  // Each equipment check stands before the grade that depends on it, and both stand before Append,
  // so a throw leaves the queue as it was.
  if (!IsEquipped(EquippedWeapon, 0)) RaiseMissingEquipment(NoWeaponLine);
  const uint32_t weaponGrade =
      std::min<uint32_t>(tracker.grades[WeaponButton], currentClass.GetWeaponLevel(EquippedWeaponKind()));
  if (!IsEquipped(EquippedRing, 0)) RaiseMissingEquipment(NoRingLine);
  const uint32_t ringGrade = std::min<uint32_t>(tracker.grades[RingButton], currentClass.ringLevel);

  if (weapon && ring) {
    // Weapon grade 2 and ring grade 3 give 0x0503: grade 5, kind 3.
    Append(MakeInput(DualAttack, weaponGrade + ringGrade));
  } else if (weapon) {
    Append(MakeInput(WeaponAttack, weaponGrade));
  } else {
    Append(MakeInput(RingAttack, ringGrade));
  }
}

// At most one charged or dual input waits at a time; plain presses queue up.
void TButtonEvent::Append(uint16_t input) {
  // Grade 0 skips the scan. With 0x0201 waiting, 0x0302 is dropped but 0x0001 is queued.
  if (GradeOf(input) != 0) {
    for (uint16_t queued : queue) {
      if (GradeOf(queued) != 0 || KindOf(queued) == DualAttack) return;
    }
  }
  queue.push_back(input);
}

uint16_t TButtonEvent::PopAttackQueue() {
  // 0 cannot be mistaken for a queued input, since the kinds start at 1.
  if (queue.empty()) return 0;
  const uint16_t input = queue.front();
  queue.pop_front();
  return input;
}

uint16_t TButtonEvent::FindDualAttack() const {
  for (uint16_t input : queue) {
    if (KindOf(input) == DualAttack) return input;
  }
  return 0;
}

bool TButtonEvent::IsCheckPressed() const {
  const TButtonTracker& tracker = *SharedButtonTracker;
  return tracker.IsPressed(CheckButton) && tracker.direction == 0 && checkPress != 0 && GameOverFlag == 0;
}
