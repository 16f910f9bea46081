/*
 * Chooses at each call, by TalksOn, between the earlier stage's body and the later stage's route
 * or chapter talk; only the earlier bodies receive the argument, since the later ones go by number
 * alone.
 */
#include "Event/niseScript/Town/StreetScripts.h"

#include "Event/niseScript/Talk/GatedScript.h"
#include "Event/niseScript/Talk/ScriptRun.h"
#include "Event/niseScript/Town/StreetStages.h"

namespace niseScript {

void Befor_Town(uint32_t eventNumber, std::string argument) {
  ScriptRun run("Befor_Town");
  if (TalksOn()) {
    BeforTownBody(eventNumber, argument);
  } else {
    town::LaterStageRoute(eventNumber);
  }
}

void Town(uint32_t eventNumber, std::string argument) {
  ScriptRun run("Town");
  if (TalksOn()) {
    TownBody(eventNumber, argument);
  } else {
    town::ChapterTalk(eventNumber);
  }
}

}  // namespace niseScript
