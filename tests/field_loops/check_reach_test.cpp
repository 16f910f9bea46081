// Every check target of tk00's sample (a talk point, a counter, a chest, a
// stand, a save point: an event of a map whose trigger waits for the check
// button) answers the first press of a player who walks up to it: from in
// front of it by the stick, straight on and a little to either side, until
// its body (a person's, a counter's form, the desk before a talk point)
// stops him; then the stick let go and the check button pressed once. The
// targets are read from each map's event records as the game loaded them,
// so a new one is walked up to as soon as a map places it; every map of the
// sample that places one is a case.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "Char/TCharacter.h"
#include "Char/TCharacterControl.h"
#include "Event/TEventManager.h"
#include "Event/TEventObject.h"
#include "Event/TEventTrigger.h"
#include "Event/TMessageWindow.h"
#include "Field/TBodyRegistry.h"
#include "Field/TCamera.h"
#include "Field/TFieldManager.h"
#include "Field/TFieldObjectManager.h"
#include "Global/SharedServices.h"
#include "Loop/TFieldLoop.h"
#include "Map/TIMap.h"
#include "Map/TMapPart.h"
#include "check_lanes.h"
#include "field_steps.h"
#include "sample_world/sample_game_writer.h"
#include "support/game/headless_game.h"
#include "support/replay/filing_relay.h"

namespace {

using vorn_test::HeadlessGame;
using namespace check_lanes;

constexpr uint32_t Down = 0x2, Confirm = 0x10, Cancel = 0x20, CheckButton = 0x80;
// A player's press: the stick let go for two frames, the button held three.
const std::vector<uint32_t> LetGoAndPress = {0, 0, CheckButton, CheckButton, CheckButton};
constexpr int AnswerFrames = 20;
// A thing's body stops the hero no nearer its middle than this.
constexpr float NearestStop = HeroRadius + 0.1f;
// The nearest a walk up starts to the middle of what stops him.
constexpr float NearestStart = 1.3f;
// How near a person's body the hero's is when they touch.
constexpr float Touching = 0.05f;
constexpr int WalkCap = 240;
// A player lets go of the stick a moment after the hero stops.
constexpr int ReactionFrames = 4;

bool WaitsForTheCheckButton(uint32_t kind) { return kind == 2 || kind == 5 || kind == 7; }

// The scripts that the map's events run, by the number of the event.
class ScriptsRun : public vorn_test::FilingRelay {
 public:
  void ScriptRun(const std::string& name, uint32_t number, const std::string& argument) override {
    runs.emplace_back(number, name);
    FilingRelay::ScriptRun(name, number, argument);
  }
  std::string Text() const {
    std::string text;
    for (const auto& [number, name] : runs) text += " " + name + "(" + std::to_string(number) + ")";
    return text.empty() ? " nothing" : text;
  }
  std::vector<std::pair<uint32_t, std::string>> runs;
};

struct MapCase {
  const char* name;  // the test's name
  const char* map;
  uint32_t scene;
  std::vector<std::pair<uint32_t, uint16_t>> flags;  // global flags the map is entered with
};

void PrintTo(const MapCase& row, std::ostream* out) { *out << row.map; }

// The maps that place check targets, each at a stage that shows its people.
const std::vector<MapCase>& Cases() {
  static const std::vector<MapCase> cases = {
      {"first_town", "id_00.bmap", SceneTown, {}},
      {"forge", "hus00f_05_00.bmap", SceneTown, {}},
      {"loaded_town", "hus00f_07_00.bmap", SceneTown, {}},
      {"well_first_floor", "dun01_01_00.bmap", SceneDungeon, {}},
      {"well_second_floor", "dun01_02_00.bmap", SceneDungeon, {}},
      {"barn_room", "dun05_ext00.bmap", SceneTown, {}},
      {"square", "twn00f_00_00a.bmap", SceneTown, {}},
      // アレン walks his round only while flag 60 is 3.
      {"square_with_allen", "twn00f_00_00a.bmap", SceneTown, {{60, 3}}},
      {"square_after_the_stone", "twn00f_00_00b.bmap", SceneTown, {{7, 1}}},
      {"inn", "hus00f_02_00a.bmap", SceneTown, {}},
      {"elwos_room", "hus00f_04_00a.bmap", SceneTown, {}},
      {"lucinos_room", "hus00f_06_00a.bmap", SceneTown, {}},
      {"magic_guild", "hus00f_08_00.bmap", SceneTown, {}},
      {"tavern", "hus00f_01_00.bmap", SceneTown, {}},
      {"barracks", "hus00f_10_00.bmap", SceneTown, {}},
  };
  return cases;
}

TFieldLoop* Field(HeadlessGame& game) { return game.FrontLoop<TFieldLoop>(); }

// Steps until a person who walks a round stands still a while, in sight
// and answering (one who vanishes on his round comes back first).
void StandStill(HeadlessGame& game, uint32_t number) {
  const auto answering = [number] {
    const TEventObject* object = GetEventManager()->GetEventObject(number);
    return object != nullptr && object->IsVisible() && object->HasTrigger() && object->GetTrigger()->IsEnabled();
  };
  D3DXVECTOR3 was(0, 0, 0);
  for (int frame = 0, still = 0; frame < 1200 && still < 10; ++frame) {
    game.Step();
    const TEventObject* object = GetEventManager()->GetEventObject(number);
    if (object == nullptr || !IsPerson(*object)) return;
    const D3DXVECTOR3 is = object->GetFrame()->GetPosition();
    still = answering() && FlatDistance(is, was) < 0.001f ? still + 1 : 0;
    was = is;
  }
}

// Plays whatever runs to its end: each page confirmed, each choice given
// its last answer (a question's "no"), each menu left by the cancel button.
void PlayOut(HeadlessGame& game) {
  int quiet = 0;
  for (int frame = 0; frame < 8000 && quiet < 20; ++frame) {
    const bool busy = GetEventManager()->IsBusy() || Field(game) == nullptr;
    quiet = busy ? 0 : quiet + 1;
    uint32_t word = 0;
    const TMessageWindow& window = *GetMessageWindow();
    if (busy && window.cursorShown) {
      word = frame % 4 == 0 ? Down : frame % 4 == 2 ? Confirm : 0;
    } else if (busy && window.pageMarkShown) {
      word = frame % 2 == 0 ? Confirm : 0;
    } else if (busy) {
      word = frame % 4 == 0 ? Cancel : 0;
    }
    game.HoldButtons(word);
    game.Step();
  }
  game.HoldButtons(0);
}

// The case's map entered afresh, with its flags, and what its arrival
// starts played out.
::testing::AssertionResult Enter(HeadlessGame& game, const MapCase& row) {
  for (const auto& [flag, value] : row.flags) GetEventManager()->SetGlobalFlag(flag, value);
  field_steps::Request(game, row.scene, row.map);
  if (!field_steps::StepUntil(game, [&] { return Field(game) != nullptr; }, 600)) {
    return ::testing::AssertionFailure() << row.map << " does not open";
  }
  PlayOut(game);
  if (field_steps::MapNow() != row.map) return ::testing::AssertionFailure() << row.map << " led on to " << field_steps::MapNow();
  // A floor's monsters are sent far off the floor and its pop points
  // switched off: they would stand in the way and draw the hero into fights.
  TFieldManager& field = *GetFieldManager();
  if (field.HasObjectManager()) {
    TFieldObjectManager& objects = *field.GetObjectManager();
    for (const auto& [id, point] : objects.GetPopPoints()) objects.DisablePopPoint(id);
    for (const auto& [id, enemy] : objects.GetCharacters()) {
      if (enemy) enemy->SetPosition({-1000.0f, 0.0f, 1000.0f});
    }
    game.Step(2);
  }
  return ::testing::AssertionSuccess();
}

class CheckReach : public ::testing::TestWithParam<MapCase> {
 protected:
  // Walks the hero in on the lane until what stops him does (he touches the
  // person, or slows against the thing), lets go, presses once; whether the
  // target answered.
  ::testing::AssertionResult WalkUpAndPress(const TEventObject& target, const Lane& lane) {
    TCharacter& hero = *GetEventManager()->GetHero();
    TFieldLoop& field = *Field(game);
    // He starts where he can stand: a start in a piece of furniture is
    // moved in along the lane.
    D3DXVECTOR3 start = lane.start;
    for (;;) {
      runs.runs.clear();
      hero.SetPosition({start.x, lane.body.y, start.z});
      hero.GetControl().SetDirection(-lane.front);
      field.GetFieldCamera()->ResetBehind(field.TargetMatrix(), TFieldLoop::BehindYaw(-lane.front));
      game.HoldButtons(0);
      game.Step(4);
      if (FlatDistance(hero.GetPosition(), start) < 0.05f) break;
      if (FlatDistance(start, lane.body) < NearestStart) {
        std::ostringstream near;
        for (const auto& [id, body] : GetBodyRegistry().GetBodies()) {
          if (body != &hero && FlatDistance(body->GetPosition(), start) < 2.0f) {
            near << " body " << id << " at " << Where(body->GetPosition());
          }
        }
        return ::testing::AssertionFailure() << "no room to stand on the way in from " << Where(lane.start)
                                             << ": put at " << Where(start) << " he was pushed to "
                                             << Where(hero.GetPosition()) << near.str();
      }
      start = start - lane.front * 0.3f;
    }
    // The stick steers him at the person's middle (who may walk on) or
    // straight along the lane at a thing; he is let go once he touches the
    // person or slows against what stands before him.
    std::vector<float> progress;
    float most = 0;
    bool stopped = false;
    D3DXVECTOR3 last = hero.GetPosition();
    for (int frame = 0; frame < WalkCap && !stopped; ++frame) {
      if (GetEventManager()->IsBusy() || !runs.runs.empty()) {
        game.HoldButtons(0);
        return ::testing::AssertionFailure() << "on the way in from " << Where(start) << " at " << Where(last)
                                             << " an event took the hero:" << runs.Text();
      }
      const D3DXVECTOR3 toward = lane.person != nullptr ? lane.person->GetFrame()->GetPosition() : lane.toward;
      game.HoldButtons(field_steps::PadToward(*field.GetFieldCamera(), hero.GetPosition(), toward.x, toward.z));
      game.Step();
      const D3DXVECTOR3 now = hero.GetPosition();
      progress.push_back(-((now.x - last.x) * lane.front.x + (now.z - last.z) * lane.front.z));
      last = now;
      if (lane.person != nullptr && FlatDistance(now, lane.person->GetFrame()->GetPosition()) <=
                                        lane.person->GetCharacter()->GetRadius() + HeroRadius + Touching) {
        stopped = true;
      } else if (progress.size() >= 4) {
        float window = 0;
        for (size_t i = progress.size() - 4; i < progress.size(); ++i) window += progress[i];
        most = std::max(most, window);
        stopped = progress.size() >= 8 && window < 0.6f * most;
      }
    }
    // A player lets go a moment after he sees the hero stopped.
    for (int frame = 0; frame < ReactionFrames; ++frame) {
      const D3DXVECTOR3 toward = lane.person != nullptr ? lane.person->GetFrame()->GetPosition() : lane.toward;
      game.HoldButtons(field_steps::PadToward(*field.GetFieldCamera(), hero.GetPosition(), toward.x, toward.z));
      game.Step();
    }
    game.HoldButtons(0);
    const D3DXVECTOR3 stands = hero.GetPosition();
    const float before = (stands.x - lane.body.x) * lane.front.x + (stands.z - lane.body.z) * lane.front.z;
    if (!stopped || before < 0) {
      return ::testing::AssertionFailure() << "walking in from " << Where(start) << " the hero walked through it to "
                                           << Where(stands);
    }
    if (lane.person == nullptr && FlatDistance(stands, lane.body) < NearestStop) {
      return ::testing::AssertionFailure() << "walking in from " << Where(start) << " the hero walked into it, to "
                                           << FlatDistance(stands, lane.body) << " from its middle "
                                           << Where(lane.body);
    }
    game.ScriptButtons(LetGoAndPress);
    for (int frame = 0; frame < AnswerFrames && runs.runs.empty(); ++frame) game.Step();
    if (!runs.runs.empty() && runs.runs.front().first == target.GetNumber()) return ::testing::AssertionSuccess();
    const D3DXVECTOR3 looks = hero.GetDirection();
    return ::testing::AssertionFailure() << "stopped at " << Where(stands) << " ("
                                         << FlatDistance(stands, target.GetFrame()->GetPosition())
                                         << " from the event) facing " << Where(looks) << " after walking in from "
                                         << Where(start) << ", one press ran:" << runs.Text();
  }

  const field_steps::DrawsUnrecorded unrecorded;
  HeadlessGame game;
  ScriptsRun runs;
};

TEST_P(CheckReach, EveryCheckTargetAnswersTheFirstPressWhereTheHeroWalkingUpIsStopped) {
  const MapCase& row = GetParam();
  ASSERT_TRUE(field_steps::NewGame(game)) << game.Log();
  ASSERT_TRUE(Enter(game, row));
  const std::vector<TMapEventRecord> records = Field(game)->GetMap().GetMapPart()->eventRecords;
  size_t walked = 0;
  for (const TMapEventRecord& record : records) {
    if (!WaitsForTheCheckButton(record.triggerKind)) continue;
    // A person who walks a round may be out of sight a while; he is walked
    // up to once he stands.
    const auto shown = [&] {
      const TEventObject* object = GetEventManager()->GetEventObject(record.number);
      return object != nullptr && object->IsVisible() && object->HasTrigger() && object->GetTrigger()->IsEnabled();
    };
    field_steps::StepUntil(game, shown, 400);
    // What the map's load takes out at this stage (a person of another
    // stage, a chest away from the entrance) is no target here.
    if (!shown()) continue;
    const std::string what = std::string(row.map) + " event " + std::to_string(record.number) + " (" + record.name + ")";
    for (int lane = 0;; ++lane) {
      // A person who walks a round may walk on, vanish or be passed by
      // another while the hero walks up: the walk is made again then.
      ::testing::AssertionResult answered = ::testing::AssertionSuccess();
      bool more = false;
      for (int walk = 0; walk < 3; ++walk) {
        StandStill(game, record.number);
        const TEventObject& target = *GetEventManager()->GetEventObject(record.number);
        std::string blocked;
        const std::vector<Lane> lanes = LanesTo(target, record, &blocked);
        if (lanes.empty()) {
          answered = ::testing::AssertionFailure() << "no way to walk up to it: " << blocked;
        }
        more = lane < static_cast<int>(lanes.size());
        if (!more) break;
        const std::map<uint32_t, D3DXVECTOR3> before = PeopleNow();
        answered = WalkUpAndPress(target, lanes[lane]);
        answered << " (the target at " << Where(target.GetFrame()->GetPosition()) << ")";
        if (answered || !WalkersMoved(lanes[lane], before)) break;
        PlayOut(game);
      }
      EXPECT_TRUE(answered) << what;
      if (!more) break;
      PlayOut(game);
      // What the answer changed is put back: the map (a chest opened once
      // stays shut to the press) and its flags.
      const TEventObject* after = GetEventManager()->GetEventObject(record.number);
      if (field_steps::MapNow() != row.map || Field(game) == nullptr || after == nullptr || !after->HasTrigger() ||
          !after->GetTrigger()->IsEnabled()) {
        ASSERT_TRUE(Enter(game, row));
      }
      for (const auto& [flag, value] : row.flags) GetEventManager()->SetGlobalFlag(flag, value);
    }
    ++walked;
  }
  EXPECT_GE(walked, 1u) << row.map << " shows a check target";
  EXPECT_EQ(game.Close(), 0);
}

INSTANTIATE_TEST_SUITE_P(SampleMaps, CheckReach, ::testing::ValuesIn(Cases()),
                         [](const ::testing::TestParamInfo<MapCase>& info) { return std::string(info.param.name); });

// Every map of the sample whose records place a check target is a case above.
TEST(CheckReachCases, EveryMapThatPlacesACheckTargetIsWalked) {
  HeadlessGame game;
  ASSERT_TRUE(game.Start()) << game.Log();
  std::set<std::string> cased;
  for (const MapCase& row : Cases()) cased.insert(row.map);
  const vorn_tools::SampleGameSources sources = vorn_tools::LoadSampleGame(VORN_SAMPLE_MANIFEST);
  size_t placing = 0;
  for (const auto& container : sources.manifest.containers) {
    for (const auto& entry : container.entries) {
      if (entry.kind != "map") continue;
      const TMapPart map(entry.name, *ResourceFileSystems);
      const bool places = std::any_of(map.eventRecords.begin(), map.eventRecords.end(), [](const TMapEventRecord& r) {
        return WaitsForTheCheckButton(r.triggerKind);
      });
      if (!places) continue;
      ++placing;
      EXPECT_EQ(cased.count(entry.name), 1u) << entry.name << " places a check target but is no case";
    }
  }
  EXPECT_GE(placing, 14u);
  EXPECT_EQ(game.Close(), 0);
}

}  // namespace
