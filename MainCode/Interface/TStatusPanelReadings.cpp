// What the status panel reads of the game each frame. The field state is the
// shell's; the charge buttons, the equipment and the hero's hit points come
// with the button tracker, the item manager and the hero status, which are
// not built yet: until then the panel shows no equipment and an empty crystal.
#include "Global/GameState.h"
#include "Global/PartialNotice.h"
#include "Interface/TInterfaceManager.h"
#include "Interface/TStatusPanel.h"

namespace {

void LogPartial() {
  LogPartialOnce("TStatusPanel readings", "no button tracker, equipment or hero status yet");
}

}  // namespace

TStatusPanelControls ReadStatusPanelControls() {
  LogPartial();
  TStatusPanelControls controls;
  controls.fieldKind = FieldKind;
  controls.stopped = FieldStopFlag != 0;
  return controls;
}

TStatusPanelView ReadStatusPanelView() {
  LogPartial();
  TStatusPanelView view;
  view.fieldKind = FieldKind;
  // Nothing equipped: every socket shows the empty hole.
  vornSDK::DX8::CSprite* hole = GetInterfaceManager()->GetSprite("hole_void00");
  for (auto& socket : view.weapon.sockets) socket = hole;
  for (auto& socket : view.ring.sockets) socket = hole;
  return view;
}
