// The menus opened from events.
#include "Event/niseScript/niseScript.h"
#include "Event/niseScript/niseScriptPartial.h"
#include "Global/GameState.h"
#include "Global/PartialNotice.h"

namespace niseScript {

NISE_PARTIAL_SCRIPT(MainMenu)
void PauseMenu(uint32_t, std::string) {
  LogPartialOnce("PauseMenu", "no menu is queued; the field goes on");
  // Its callers stop the field before they start it.
  FieldStopFlag = 0;
}

}  // namespace niseScript
