// The route programs' trace: every frame the route plays is observed by the
// event trace, and with VORN_ROUTE_SHOW=1 its lines are printed as they come,
// with where the hero and the field's enemies stand every tenth frame, for
// fitting a route to its maps.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <memory>

#include "Char/TCharacter.h"
#include "Field/TFieldManager.h"
#include "support/game/headless_game.h"
#include "support/replay/event_trace.h"
#include "support/replay/route.h"

inline void TraceRoute(vorn_test::Route& route, vorn_test::HeadlessGame& game, vorn_test::EventTrace& trace) {
  const bool show = std::getenv("VORN_ROUTE_SHOW") != nullptr;
  auto printed = std::make_shared<size_t>(0);
  route.OnFrame([&route, &game, &trace, show, printed](uint64_t frame) {
    trace.Observe(game, frame);
    if (!show) return;
    for (; *printed < trace.Lines().size(); ++*printed) std::printf("%s\n", trace.Lines()[*printed].c_str());
    float x = 0, z = 0;
    if (frame % 10 != 0 || !route.HeroAt(x, z)) return;
    std::printf("%llu: (hero at %.2f %.2f", static_cast<unsigned long long>(frame), x, z);
    if (const TFieldManager::CharacterMap* enemies = GetFieldManager()->GetEnemies()) {
      for (const auto& [id, enemy] : *enemies) {
        if (enemy) std::printf("; enemy %u at %.2f %.2f", id, enemy->GetPosition().x, enemy->GetPosition().z);
      }
    }
    std::printf(")\n");
  });
}
