// The town street once the talks are off (flag 7 set): the people's routes
// and their chapter lines, chosen by the chapter flags 27, 19 and 13.
#pragma once

#include <cstdint>

class TEventObject;

namespace niseScript::town {

// The person's route on its background queue; nothing for a number without one.
void LaterStageRoute(uint32_t eventNumber);
// The route the person of the case number walks at the current chapter, put
// on another person's background queue (a crowd on one route).
void PutLaterStageRoute(uint32_t caseNumber, TEventObject& person);
// The talk with the person: the set-up for any number, then its case.
void ChapterTalk(uint32_t eventNumber);

}  // namespace niseScript::town
