#include "Char/composite/HeroStatusHooks.h"

#include "Char/TCharacter.h"
#include "Global/EventServices.h"
#include "Interface/TInterfaceManager.h"
#include "Status/THeroStatus.h"

namespace {

uint16_t ReadGlobalFlag(uint16_t flag) { return GetEventGlobalFlag(flag); }

// Over the hero's body; nothing while the event system knows no hero.
void ShowHeroDamage(int32_t damage, float offsetX, float offsetY, float offsetZ) {
  const TCharacter* hero = GetEventHero();
  if (hero == nullptr) return;
  GetInterfaceManager()->AddPopup(damage, hero->GetBodyNode(), offsetX, offsetY, offsetZ, 0);
}

}  // namespace

void InstallHeroStatusHooks() { THeroStatus::SetFieldHooks(&ReadGlobalFlag, &ShowHeroDamage); }
