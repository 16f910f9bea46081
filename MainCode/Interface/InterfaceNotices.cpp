/*
 * Points GameNotices.show at a function that fetches the interface manager anew for each notice.
 */
#include "Interface/InterfaceNotices.h"

#include "Global/GameNotices.h"
#include "Interface/TInterfaceManager.h"

namespace {

void ShowNotice(const std::string& text, bool forced) { GetInterfaceManager()->ShowNotice(text, forced); }

}  // namespace

void InstallInterfaceNotices() { GameNotices.show = &ShowNotice; }
