// The people of both towns keep their room: the hero walks straight into
// each of them (keepers behind their counters taken from in front, one who
// faces a wall from behind) and in no frame do their bodies overlap, as the
// body registry keeps them apart.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "Char/TCharacter.h"
#include "Char/TCharacterControl.h"
#include "Event/TEventManager.h"
#include "Event/TEventObject.h"
#include "Field/TBodyRegistry.h"
#include "Loop/TTownLoop.h"
#include "Map/TMapCollision.h"
#include "field_steps.h"
#include "support/game/headless_game.h"

namespace {

using vorn_test::HeadlessGame;

constexpr uint32_t ButtonUp = 0x1;
constexpr int WalkFrames = 80;
// Overlap the push of one frame may leave before the next pass.
constexpr float Slack = 0.03f;

struct Body {
  D3DXVECTOR3 centre;
  float radius;
};

Body BodyOf(const TCharacter& character) {
  Body body{};
  character.GetBodySphere(0, &body.centre, &body.radius);
  return body;
}

// Whether a body of the radius walks the whole way from `from` to `to` over
// the map's ground, nothing in between.
bool OpenWay(const D3DXVECTOR3& from, const D3DXVECTOR3& to, float radius) {
  TCollisionQuery query = MakeCollisionQuery({from.x, radius, from.z}, {to.x - from.x, 0, to.z - from.z}, radius);
  query.flags = vornSDK::DX8::CollideFindGround;
  GetCurrentBodyCollision()->Collide(query);
  return std::hypot(query.move.x - (to.x - from.x), query.move.z - (to.z - from.z)) < 0.01f;
}

class TownPeopleApart : public ::testing::TestWithParam<const char*> {};

TEST_P(TownPeopleApart, TheHeroWalkingIntoAPersonNeverOverlapsHim) {
  HeadlessGame game;
  TTownLoop* town = field_steps::NewGameIn<TTownLoop>(game, SceneTown, GetParam());
  ASSERT_NE(town, nullptr) << game.Log();
  game.Step(10);
  TCharacter& hero = *GetEventManager()->GetHero();
  std::vector<TCharacter*> people;
  for (const auto& [number, object] : GetEventManager()->GetEventObjects()) {
    TCharacter* person = object->GetCharacter();
    if (person != nullptr && person != &hero && object->GetShownFlag() && *object->GetShownFlag() != 0) {
      people.push_back(person);
    }
  }
  ASSERT_GE(people.size(), 3u);
  // Only the bodies count here: the ways and gates a push may take the hero
  // onto are switched off.
  for (const auto& [number, object] : GetEventManager()->GetEventObjects()) {
    if (object->GetCharacter() == nullptr) object->DisableTrigger();
  }
  int walked = 0;
  for (TCharacter* person : people) {
    const D3DXVECTOR3 at = person->GetPosition();
    // From in front of him (the way he faces), where a keeper is spoken to;
    // from behind him where a wall stands before him (one at a door).
    D3DXVECTOR3 facing = person->GetDirection();
    if (!OpenWay(at, {at.x + facing.x * 1.6f, 0, at.z + facing.z * 1.6f}, hero.GetRadius())) facing = -facing;
    const D3DXVECTOR3 start(at.x + facing.x * 1.6f, 0, at.z + facing.z * 1.6f);
    hero.SetPosition(start);
    hero.GetControl().SetDirection({-facing.x, 0, -facing.z});
    town->GetFieldCamera()->ResetBehind(town->TargetMatrix(), TTownLoop::BehindYaw({-facing.x, 0, -facing.z}));
    game.HoldButtons(0);
    game.Step(20);
    const D3DXVECTOR3 before = hero.GetPosition();
    game.HoldButtons(ButtonUp);
    float nearest = 1e9f;
    for (int frame = 0; frame < WalkFrames; ++frame) {
      game.Step();
      const Body a = BodyOf(hero), b = BodyOf(*person);
      const float apart = std::hypot(a.centre.x - b.centre.x, a.centre.z - b.centre.z) - a.radius - b.radius;
      nearest = std::min(nearest, apart);
    }
    game.HoldButtons(0);
    if (std::hypot(hero.GetPosition().x - before.x, hero.GetPosition().z - before.z) > 0.3f) ++walked;
    EXPECT_GT(nearest, -Slack) << GetParam() << ": the hero walking into the person at (" << at.x << ", " << at.z
                               << ") came " << -nearest << " into him";
  }
  EXPECT_GE(walked, 1) << "the hero walked";
  EXPECT_EQ(game.Close(), 0);
}

INSTANTIATE_TEST_SUITE_P(BothTowns, TownPeopleApart, ::testing::Values("id_00.bmap", "twn00f_00_00a.bmap"),
                         [](const ::testing::TestParamInfo<const char*>& info) {
                           const std::string name = info.param;
                           return name.substr(0, name.find('.'));
                         });

}  // namespace
