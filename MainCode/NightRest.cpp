/*
 * Runs the day-change steps one after another through the managers and globals, with no early
 * exit, so the caller decides beforehand whether the rest happens.
 */
#include "NightRest.h"

#include "Event/TEventManager.h"
#include "Field/TFieldManager.h"
#include "Global/FieldClock.h"
#include "Global/GameState.h"
#include "Shop/TShopManager.h"
#include "Status/TStatusManager.h"

void RestOvernight() {
  ReturnPointMapName.clear();
  GetShopManager()->RebuildAllStock();
  GetFieldManager()->Rest();
  GetEventManager()->ResetDungeonFlags();
  // The hit-point rule limits it to the maximum.
  GetStatusManager()->GetHeroStatus()->AddHp(65535);
  ResetFieldClock();
  ++DayCounter;
}
