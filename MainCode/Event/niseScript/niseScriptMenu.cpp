// The menus opened from events: they run as commands of the main queue while
// the field stands still.
#include "Common/vornException.h"
#include "Event/FieldMenuFactory.h"
#include "Event/TEventManager.h"
#include "Event/niseScript/niseScript.h"
#include "EventCommand/TGameStateCommands.h"

namespace niseScript {

using vornSDK::VTL::smart_ptr;

void MainMenu(uint32_t, std::string) { GetEventManager()->AddCommand(MakeMainMenu(), true); }

// Empty: the ordinary menu between a darkening to half and back; "Skip": the
// event-skip form alone.
void PauseMenu(uint32_t, std::string argument) {
  TEventManager* events = GetEventManager();
  if (argument.empty()) {
    // Built before any is filed: a missing menu files nothing.
    smart_ptr<TEventCommand> darken(new TScreenFadeCommand(0, 0.5f, 0.05f, 0));
    smart_ptr<TEventCommand> menu = MakePauseMenu(0);
    events->AddCommand(darken, true);
    events->AddCommand(menu, true);
    events->AddCommand(smart_ptr<TEventCommand>(new TScreenFadeCommand(1, 0.0f, 0.05f, 0)), true);
  } else if (argument == "Skip") {
    events->AddCommand(MakePauseMenu(1), true);
  } else {
    throw vornSDK::Common::CException("PauseMenu", __FILE__, __LINE__);
  }
}

}  // namespace niseScript
