/*
 * Puts the managers and shared values back to their new-game state. A load depends on this, since
 * it reads its blocks into managers that must hold nothing of the earlier game.
 */
#include "GameData/NewGameReset.h"

#include "EnemyBookManager/TEnemyBookManager.h"
#include "Event/TEventManager.h"
#include "Field/TBodyRegistry.h"
#include "Field/TFieldManager.h"
#include "Global/GameState.h"
#include "Global/PlayClock.h"
#include "Hit/THitManager.h"
#include "Interface/TInterfaceManager.h"
#include "Item/TItemManager.h"
#include "MapManager/TMapWindow.h"
#include "Quest/TQuestManager.h"
#include "Shop/TShopManager.h"
#include "Status/TStatusManager.h"

void ResetGameData() {
  PlayTime = 0;
  // Restarted together with PlayTime, because saving adds the clock's advance since this mark to
  // it.
  PlayTimeStart = GetPlayClock();
  ClearBodies();
  GetHitManager()->Clear();
  TItemManager::Reset();
  GetStatusManager()->Reset();
  TFieldManager::Reset();
  GetShopManager()->Reset();
  GetEventManager()->Reset();
  TInterfaceManager::Reset();
  TQuestManager::Reset();
  TMapWindow::Reset();
  TEnemyBookManager::Reset();
  // The flags a field loop sets when it starts, and the place name, are left.
  DayCounter = 0;
  SetPlayStateStartValues();
  ReturnItemFlag = 1;
}
