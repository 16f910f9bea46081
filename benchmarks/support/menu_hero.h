// The menus' benchmarks run in one started game: a hero of class 0x1 in a
// dungeon scene, and items whose every socket holds a new socket item.
#pragma once

#include "Char/CharacterCreation.h"
#include "Event/TEventManager.h"
#include "Global/GameState.h"
#include "Item/TItemManager.h"
#include "Status/THeroStatus.h"
#include "Status/TStatusManager.h"
#include "dx/dx8_3d/vornD3D8.h"
#include "support/d3dx_matrices.h"
#include "support/started_game.h"

namespace vorn_bench {

struct MenuHero {
  MenuHero() {
    if (!game.started) return;
    FieldKind = 1;
    scene = vornSDK::DX8::CreateFrame("scene", vorn_test::Identity());
    GetEventManager()->SetScene(scene);
    hero = CreateHero(false, {0, 0, 0}, {0, 0, 1}, scene);
    GetEventManager()->SetHero(hero);
    GetStatusManager()->GetHeroStatus()->ChangeClass(0x1);
  }

  StartedGame game;
  vornSDK::VTL::smart_ptr<vornSDK::DX8::CFrame> scene;
  vornSDK::VTL::smart_ptr<TCharacter> hero;
};

// The item, its sockets opened and filled, put in the bag.
inline TItemManager::ItemPtr SocketedInBag(const TItemManager::ItemPtr& item, uint32_t socketId) {
  TItemManager& items = *GetItemManager();
  for (int k = 0; k < TItem::SocketCount; ++k) {
    item->sockets[k] = 1;
    item->socketSerials[k] = items.CreateItem(socketId)->serial;
  }
  items.PutInBag(item);
  return item;
}

}  // namespace vorn_bench
