/*
 * Hands the text and its forced flag unchanged to the installed banner hook.
 */
#include "Global/GameNotices.h"

#include "Global/InstalledHook.h"

TGameNotices GameNotices;

void ShowGameNotice(const std::string& text, bool forced) { VORN_HOOK(GameNotices.show, "ShowNotice")(text, forced); }
