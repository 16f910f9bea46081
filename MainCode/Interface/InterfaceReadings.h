// What the interface shows of the subsystems above it: the hero's points and
// equipment, the statuses of enemies and of the monsters on the hero's side,
// and the extra dungeon's clock. Each owner installs its readings at
// start-up (the status and item libraries' Install... functions); a reading
// used before it is installed raises CNullPointerException naming it.
#pragma once

#include <d3dx8math.h>

#include <cstdint>
#include <vector>

#include "Interface/TStatusPanel.h"
#include "Interface/TTargetLabel.h"

// The gauge over a monster on the hero's side: where its marker part stands
// and its hit points.
struct TAllyGauge {
  D3DXVECTOR3 at;
  uint32_t hp = 0;
  uint32_t maxHp = 0;
};

struct TInterfaceReadings {
  TStatusPanelView (*statusPanelView)() = nullptr;
  // False when the character has no enemy status.
  bool (*targetInfo)(uint32_t characterId, TTargetInfo& info) = nullptr;
  // The allies that have a body, in the field's order, into `gauges` (emptied
  // first; the caller keeps it from frame to frame).
  void (*allyGauges)(std::vector<TAllyGauge>& gauges) = nullptr;
  // True, with the frames left, when the hero is of the extra class.
  bool (*extraTimeLeft)(uint32_t& frames) = nullptr;
};
extern TInterfaceReadings InterfaceReadings;

void ReadAllyGauges(std::vector<TAllyGauge>& gauges);
bool ReadExtraTimeLeft(uint32_t& frames);
