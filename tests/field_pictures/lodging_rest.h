// The rest at the lodging's bed that leads into a dream: a new game in the
// night street's lodging at the story's point the flags give, the check
// button a step before the bed, the inn's question answered yes, and the
// frames up to the dream map's loop.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "Event/TEventManager.h"
#include "Event/TMessageWindow.h"
#include "Loop/TTownLoop.h"
#include "facility_scripts/facility_road.h"
#include "field_loops/field_steps.h"

namespace lodging_rest {

inline constexpr uint32_t InnBed = 105;
inline constexpr const char* Lodging = "hus00f_07_00.bmap";

// "" once the dream map's loop runs, else what did not come.
inline std::string RestIntoTheDream(vorn_test::HeadlessGame& game,
                                    const std::vector<std::pair<uint32_t, uint16_t>>& flags,
                                    const std::string& dreamMap) {
  using namespace field_steps;
  if (NewGameIn<TTownLoop>(game, SceneTown, Lodging) == nullptr) return "no new game in the lodging";
  for (const auto& [flag, value] : flags) GetEventManager()->SetGlobalFlag(flag, value);
  game.Step(30);
  facility_road::CheckBefore(game, InnBed);
  if (!StepUntil(game, [] { return GetMessageWindow()->cursorShown; }, 200)) return "no inn's question";
  game.Step(20);
  game.ScriptButtons({facility_road::Confirm, 0});
  if (!StepUntil(game, [&] { return MapNow() == dreamMap; }, 600)) return "still on " + MapNow();
  return "";
}

}  // namespace lodging_rest
