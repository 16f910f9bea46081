// What the status panel reads of the game each frame for its timers: the
// field state and the shared button tracker (the hero and the equipment come
// through the interface readings).
#include "Global/GameState.h"
#include "Input/TButtonTracker.h"
#include "Interface/TStatusPanel.h"

TStatusPanelControls ReadStatusPanelControls() {
  TStatusPanelControls controls;
  controls.fieldKind = FieldKind;
  controls.stopped = FieldStopFlag != 0;
  if (const TButtonTracker* tracker = SharedButtonTracker.get()) {
    controls.weaponHoldFrames = tracker->holdFrames[StatusPanelWeaponButton];
    controls.ringHoldFrames = tracker->holdFrames[StatusPanelRingButton];
  }
  return controls;
}
