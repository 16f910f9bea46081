// A notice for the player in the field HUD's banner, which the interface
// installs at start-up for the subsystems below it. Used before that, it
// raises CNullPointerException naming the hook.
#pragma once

#include <string>

struct TGameNotices {
  // An unforced text is dropped while another notice is queued.
  void (*show)(const std::string& text, bool forced) = nullptr;
};
extern TGameNotices GameNotices;

void ShowGameNotice(const std::string& text, bool forced);
