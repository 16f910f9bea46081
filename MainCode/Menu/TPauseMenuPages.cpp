// The status pages, each into its own lists "status_%d".
#include "Global/PartialNotice.h"
#include "Menu/TPauseMenu.h"

namespace {
void NotBuilt() { LogPartialOnce("TPauseMenu status pages", "no page is built yet"); }
}  // namespace

void TPauseMenu::MakeStatusBasicPage() { NotBuilt(); }
void TPauseMenu::MakeStatusWeaponPage() { NotBuilt(); }
void TPauseMenu::MakeStatusRingPage() { NotBuilt(); }
void TPauseMenu::MakeStatusArmorPage() { NotBuilt(); }
void TPauseMenu::MakeStatusPassivePage(uint16_t) { NotBuilt(); }
