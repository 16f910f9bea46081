/*
 * Runs the subsystems' installers one after another, so that lower layers can call upper ones
 * through hooks without including them. This is the one place that includes all these installers,
 * and a new seam needs its call added here. The field loop table is filled first, and the loading
 * loop maker follows.
 */
#include "GameSeams.h"

#include "AppFrame/vornLoopHolder.h"
#include "BlackSmith/InstallBlackSmithMenus.h"
#include "Char/CharacterMapReadings.h"
#include "ClassChange/InstallClassChange.h"
#include "Enemy/FieldMonsterMakersInstall.h"
#include "EnemyBookViews.h"
#include "Event/EventServicesInstall.h"
#include "FieldLoopHooks.h"
#include "HitEffect/BattleEffectServicesInstall.h"
#include "Hit/HitServicesInstall.h"
#include "Interface/InterfaceNotices.h"
#include "Item/ItemInterfaceReadings.h"
#include "Item/ItemServicesInstall.h"
#include "Loop/TLoadingLoop.h"
#include "Menu/InstallFieldMenus.h"
#include "Quest/QuestServicesInstall.h"
#include "Shop/InstallShopMenus.h"
#include "Screen/LoadingLoopMaker.h"
#include "Screen/TEnemyBookCommand.h"
#include "ScreenSmashStart.h"
#include "Status/StatusBookMonsters.h"
#include "Status/StatusInterfaceReadings.h"
#include "Status/StatusMapReadings.h"
#include "Status/StatusServicesInstall.h"
#include "Storage/InstallStorageMenus.h"

void InstallGameSeams() {
  InstallFieldLoopServices();
  // Only the maker is stored now; each call builds a new loading loop for the given owner. The
  // stated return type makes the lambda yield a LoopPointer whatever type make_smart_ptr gives.
  SetLoadingLoopMaker([](vornSDK::AppFrame::CGameWnd* owner) -> vornSDK::AppFrame::LoopPointer {
    return vornSDK::AppFrame::make_smart_ptr(new TLoadingLoop(owner));
  });
  InstallEnemyBookCommand();
  InstallScreenSmashStarter();
  InstallEventServices();
  InstallItemServices();
  InstallHitServices();
  InstallStatusServices();
  InstallBattleEffectServices();
  InstallFieldMonsterMakers();
  InstallFieldMenus();
  InstallStorageMenus();
  InstallClassChange();
  InstallShopMenus();
  InstallBlackSmithMenus();
  InstallQuestServices();
  InstallInterfaceNotices();
  InstallStatusBookMonsters();
  InstallEnemyBookReadings();
  InstallStatusInterfaceReadings();
  InstallItemInterfaceReadings();
  InstallCharacterMapReadings();
  InstallStatusMapReadings();
}
