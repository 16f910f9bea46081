/*
 * Forwards each reading to a function pointer in one global table, passing the caller's arguments
 * through unchanged. The pointers start null, so the owners must fill the table before the first
 * reading.
 */
#include "Interface/InterfaceReadings.h"

#include "Global/InstalledHook.h"

TInterfaceReadings InterfaceReadings;

TStatusPanelView ReadStatusPanelView() { return VORN_HOOK(InterfaceReadings.statusPanelView, "StatusPanelView")(); }
bool FindTargetInfo(uint32_t characterId, TTargetInfo& info) {
  return VORN_HOOK(InterfaceReadings.targetInfo, "TargetInfo")(characterId, info);
}
void ReadAllyGauges(std::vector<TAllyGauge>& gauges) { VORN_HOOK(InterfaceReadings.allyGauges, "AllyGauges")(gauges); }
bool ReadExtraTimeLeft(uint32_t& frames) { return VORN_HOOK(InterfaceReadings.extraTimeLeft, "ExtraTimeLeft")(frames); }
