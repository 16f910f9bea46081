// Shared steps of the facilities' roads in tk00: pages confirmed as they come,
// and the check button used a step before an event object.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>

#include "Char/TCharacter.h"
#include "Event/TEventManager.h"
#include "Event/TEventObject.h"
#include "Event/TMessageWindow.h"
#include "support/game/headless_game.h"

namespace facility_road {

inline constexpr uint32_t Confirm = 0x10, Check = 0x80;

// Frames while `going` holds (at most `cap`), each page's mark answered with
// a fresh press of confirm; answers the pages confirmed. A `look` is called
// at each mark as it shows, with the pages confirmed so far, before the
// press; where it answers false the frames stop there, the mark unanswered.
inline int Play(vorn_test::HeadlessGame& game, int cap, const std::function<bool()>& going,
                const std::function<bool(int pages)>& look = {}) {
  int pages = 0;
  bool pressed = false;
  for (int frame = 0; frame < cap && going(); ++frame) {
    const bool press = !pressed && GetMessageWindow()->pageMarkShown;
    if (press && look && !look(pages)) break;
    game.HoldButtons(press ? Confirm : 0);
    pages += press ? 1 : 0;
    pressed = press;
    game.Step();
  }
  game.HoldButtons(0);
  return pages;
}

// The hero set a step before the object, facing it as he faces, and the
// check button pressed for one frame.
inline void CheckBefore(vorn_test::HeadlessGame& game, uint32_t object) {
  TCharacter& hero = *GetEventManager()->GetHero();
  const D3DXVECTOR3 at = GetEventManager()->GetEventObject(object)->GetFrame()->GetPosition();
  const D3DXVECTOR3 facing = hero.GetDirection();
  hero.SetPosition({at.x - facing.x, at.y, at.z - facing.z});
  game.Step(2);
  game.ScriptButtons({Check, 0});
}

// Once the field is free: a step before the object, facing it, the check
// button, every page confirmed until the event ends. The pages confirmed.
inline int UseAt(vorn_test::HeadlessGame& game, uint32_t object) {
  Play(game, 200, [] { return GetEventManager()->IsBusy(); });
  EXPECT_TRUE(GetEventManager()->HasEventObject(object)) << object;
  if (!GetEventManager()->HasEventObject(object)) return 0;
  CheckBefore(game, object);
  game.Step(2);
  EXPECT_TRUE(GetEventManager()->IsEventRunning()) << "the check button started the object's event";
  const int pages = Play(game, 1500, [] { return GetEventManager()->IsEventRunning(); });
  EXPECT_FALSE(GetEventManager()->IsEventRunning());
  return pages;
}

}  // namespace facility_road
