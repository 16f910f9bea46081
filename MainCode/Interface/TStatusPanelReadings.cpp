// LOCAL STAND-IN: replaced by the readings of the shell's tracker, the item
// manager and the hero status.
#include "Interface/TInterfaceManager.h"
#include "Interface/TStatusPanel.h"
#include "Global/GameState.h"

TStatusPanelControls ReadStatusPanelControls() {
  TStatusPanelControls controls;
  controls.fieldKind = FieldKind;
  controls.stopped = FieldStopFlag != 0;
  return controls;
}

TStatusPanelView ReadStatusPanelView() {
  TStatusPanelView view;
  view.fieldKind = FieldKind;
  for (auto& socket : view.weapon.sockets) socket = GetInterfaceManager()->GetSprite("hole_void00");
  for (auto& socket : view.ring.sockets) socket = GetInterfaceManager()->GetSprite("hole_void00");
  return view;
}
