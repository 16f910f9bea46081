/*
 * Plays a pad script into a running game, one frame at a time, and lets the trace look after each.
 * Hit point settings go straight into the enemy's status, after the enemy is found by its spawn
 * point and shown to be the one the fight's watcher watches. The frame counter and the list of
 * held keys live on between calls of RunTo, so a run can be played in pieces.
 */
#include "support/replay/replay.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "Char/TCharacter.h"
#include "Common/vornRandom.h"
#include "Event/TEventManager.h"
#include "Event/TEventObject.h"
#include "Event/TEventTrigger.h"
#include "Event/niseScript/Story/ScriptedFight.h"
#include "Field/TFieldManager.h"
#include "Field/TFieldObjectManager.h"
#include "Field/TFieldRecord.h"
#include "Status/TEnemyStatus.h"
#include "Status/TStatusManager.h"
#include "support/game/headless_game.h"

namespace vorn_test {

// The link from point to enemy is made by place: the start point in the enemy's status must lie
// within 0.01 of the event point in x and z, height left out. The first match is returned, still
// owned by the object manager.
TCharacter* FieldEnemyOn(uint32_t point) {
  TEventManager& events = *GetEventManager();
  if (GetFieldManager()->GetCurrentField() == nullptr || !events.HasEventPoint(point)) return nullptr;
  const D3DXVECTOR3 at = events.GetEventPoint(point).position;
  TStatusManager& statuses = *GetStatusManager();
  for (const auto& [id, enemy] : GetFieldManager()->GetObjectManager()->GetCharacters()) {
    if (!statuses.HasEnemyStatus(id)) continue;
    const D3DXVECTOR3 start = statuses.GetEnemyStatus(id)->StartPoint;
    if (std::fabs(start.x - at.x) < 0.01f && std::fabs(start.z - at.z) < 0.01f) return enemy.get();
  }
  return nullptr;
}

// Each check comes before the write, so a refused setting leaves the enemy's hit points as they
// were.
void SetWatchedEnemyHp(const PadScript::HitPoints& setting) {
  const std::string word = setting.where + ": " + PadScript::HitPointsWord(setting.point, setting.tenth, setting.value);
  const TFieldRecord* field = GetFieldManager()->GetCurrentField();
  const std::string map = field != nullptr ? field->mapFile : std::string("no map");
  const TCharacter* enemy = FieldEnemyOn(setting.point);
  if (enemy == nullptr) {
    throw std::runtime_error(word + ": no field enemy was spawned on event point " + std::to_string(setting.point) +
                             " of " + map);
  }
  const TEventObject* watcher = GetEventManager()->GetEventObject(niseScript::story::FightWatcher);
  if (watcher == nullptr || watcher->GetTrigger() == nullptr || !watcher->GetTrigger()->WatchesEnemy(enemy->GetId())) {
    throw std::runtime_error(word + ": the enemy of event point " + std::to_string(setting.point) + " on " + map +
                             " is not the one a fight watches");
  }
  TEnemyStatus& status = *GetStatusManager()->GetEnemyStatus(enemy->GetId());
  status.Hp = setting.tenth ? status.MaxHp / 10 : setting.value;
}

Replay::Replay(HeadlessGame& game, PadScript pad, EventTrace& trace, uint32_t seed)
    : game(game), pad(std::move(pad)), trace(trace) {
  // The parameter hides the member of the same name and has been moved from, so the seed must be
  // read through this->pad.
  vornSDK::Common::GetRandom().Seed(this->pad.HasSeed() ? this->pad.Seed() : seed);
}

Replay::~Replay() {
  if (!game.IsRunning()) return;
  for (int key : held) game.ReleaseKey(key);
  game.HoldButtons(0);
}

// The frame carries over: RunTo(600) and then RunTo(900) plays 0 to 599, then 600 to 899.
bool Replay::RunTo(uint64_t end) {
  for (; frame < end; ++frame) {
    if (!game.IsRunning()) return false;
    for (const PadScript::HitPoints& setting : pad.HitPointsAt(frame)) SetWatchedEnemyHp(setting);
    game.HoldButtons(pad.ButtonsAt(frame));
    const std::vector<int> keys = pad.KeysAt(frame);
    // Only changes are sent. With 65 and 112 held and 112 and 113 wanted, 65 is released, 113
    // pressed and 112 left alone. Both lists must be ascending for the search.
    for (int key : held) {
      if (!std::binary_search(keys.begin(), keys.end(), key)) game.ReleaseKey(key);
    }
    for (int key : keys) {
      if (!std::binary_search(held.begin(), held.end(), key)) game.PressKey(key);
    }
    // Stored before the step, so that the destructor releases the right keys even when the step
    // fails.
    held = keys;
    if (game.Step(1) != 1) return false;
    trace.Observe(game, frame);
  }
  return true;
}

}  // namespace vorn_test
