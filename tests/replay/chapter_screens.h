// Steering the facility screens through the pad on the chapter's route: the
// screens the counters' scripts file are watched, and each press waits until
// the screen stands still in the state it leads to, the message window idle,
// its pages confirmed as they come.
#pragma once

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <stdexcept>
#include <string>

#include "BlackSmith/TBlackSmithMenu.h"
#include "Event/TEventManager.h"
#include "Event/TMessageWindow.h"
#include "Quest/TQuestMenu.h"
#include "Shop/TShopScreen.h"
#include "Storage/TBarnMenu.h"
#include "support/replay/filing_relay.h"
#include "support/replay/route.h"

namespace chapter_screens {

using vorn_test::Route;

// The facility screens as the counters' scripts file them (the screens are
// the game's own).
class ScreenWatch : public vorn_test::FilingRelay {
 public:
  void Filed(const TEventCommand& command, bool atBack) override {
    if (dynamic_cast<const TShopScreen*>(&command) != nullptr || dynamic_cast<const TBlackSmithMenu*>(&command) != nullptr ||
        dynamic_cast<const TBarnMenu*>(&command) != nullptr || dynamic_cast<const TQuestMenu*>(&command) != nullptr) {
      latest = command.GetSerial();
    }
    FilingRelay::Filed(command, atBack);
  }
  // The screen of the kind while it runs, else null.
  template <class Screen>
  const Screen* Open() const {
    const auto* screen = dynamic_cast<const Screen*>(GetEventManager()->GetCommand(latest));
    return screen != nullptr && !screen->GetDoneFlag() ? screen : nullptr;
  }
  // The running screen of the kind; a step that finds none raises.
  template <class Screen>
  const Screen& Running() const {
    const Screen* screen = Open<Screen>();
    if (screen == nullptr) throw std::runtime_error("the facility screen has gone");
    return *screen;
  }

 private:
  uint32_t latest = 0;
};

inline bool Still(const TShopScreen& menu) { return !menu.SlidesRunning(); }
inline bool Still(const TBlackSmithMenu& menu) { return !menu.MovesPending(); }
inline bool Still(const TBarnMenu& menu) { return menu.IsIdleFrame(); }
inline bool Still(const TQuestMenu& menu) { return !menu.SlidesRunning(); }

// Frames until `ready` holds, each page the message window holds out
// confirmed with a fresh press.
inline void UntilReady(Route& route, const std::string& what, const std::function<bool()>& ready, int cap = 900) {
  bool pressed = false;
  for (int i = 0; !ready(); ++i) {
    if (i == cap) throw std::runtime_error("route, frame " + std::to_string(route.Frame()) + ": not reached: " + what);
    pressed = !pressed && GetMessageWindow()->pageMarkShown;
    if (pressed) route.Press(Route::Confirm, 0);
    else route.Wait(1);
  }
}

// The screen waits in the state: nothing moving, the message window idle.
template <class Screen>
bool Waits(const ScreenWatch& screens, typename Screen::State state) {
  const Screen* screen = screens.Open<Screen>();
  return screen != nullptr && screen->GetState() == state && Still(*screen) && !GetMessageWindow()->HasCommands();
}

// A press and the state the screen then waits in.
template <class Screen>
struct Step {
  uint32_t button;
  typename Screen::State state;
  const char* what;
};

// The presses in turn, each waiting for its state.
template <class Screen>
void PressThrough(Route& route, const ScreenWatch& screens, std::initializer_list<Step<Screen>> steps) {
  for (const Step<Screen>& step : steps) {
    route.Press(step.button, 1);
    UntilReady(route, step.what, [&] { return Waits<Screen>(screens, step.state); });
  }
}

// Down pressed, the screen waiting in the state after each, until the row
// wanted is lit (at most a page of rows passed).
template <class Screen>
void DownUntil(Route& route, const ScreenWatch& screens, typename Screen::State state,
               const std::function<bool(const Screen&)>& lit, const std::string& what) {
  for (int row = 0; !lit(screens.Running<Screen>()); ++row) {
    if (row == 8) throw std::runtime_error("not listed: " + what);
    PressThrough<Screen>(route, screens, {{Route::Down, state, "the next row"}});
  }
}

// Where the hero stands to use a counter: moved so far from its event object.
struct Offset {
  float dx, dz;
};

// Before the counter's event object: the check button, the keeper's
// greeting, frames until the screen's first state waits.
template <class Screen>
void OpenAt(Route& route, const ScreenWatch& screens, uint32_t counter, Offset front, typename Screen::State state,
            const std::string& what) {
  route.StandBefore(counter, front.dx, front.dz);
  route.Press(Route::CheckButton, 1);
  UntilReady(route, what, [&] { return Waits<Screen>(screens, state); });
}

// Cancel pressed on each still frame until the screen has gone, then the
// rest of the keeper's event played.
template <class Screen>
void LeaveScreen(Route& route, const ScreenWatch& screens) {
  UntilReady(route, "the screen closed", [&] {
    const Screen* screen = screens.Open<Screen>();
    if (screen == nullptr) return true;
    if (Still(*screen) && !GetMessageWindow()->HasCommands()) route.Press(Route::Cancel, 1);
    return false;
  });
  if (GetEventManager()->IsBusy()) route.PlayEvent({}, 2000, false, 1);
  route.UntilFieldSettled();
}

}  // namespace chapter_screens
