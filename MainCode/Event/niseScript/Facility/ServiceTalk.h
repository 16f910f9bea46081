// The keepers' greeting before their menu: both figures slide in under the
// keeper's plate while the status panel goes up, the greeting's pages, both
// slide out and the plate fades, leaving the window open for the menu, which
// clears and closes it itself; the panel comes back once the menu is done.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "VTL/smart_ptr.h"

class TEventCommand;

namespace niseScript::service {

struct Keeper {
  uint32_t object = 0;
  const char* plate = "";
  // The keeper faces the hero for the talk and turns back after the menu.
  bool facesTheHero = false;
};

// The whole talk around the menu (made by the caller before anything is
// filed, so that an unfilled maker leaves nothing half filed).
void ServiceTalk(const Keeper& keeper, const std::vector<std::vector<std::string_view>>& greeting,
                 const vornSDK::VTL::smart_ptr<TEventCommand>& menu);

}  // namespace niseScript::service
