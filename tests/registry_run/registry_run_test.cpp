// Every script of the registry on the sample game in tk00: each statement the
// maps' event records give their objects, called for its object on its map
// (as its trigger or the map's load would), and the names the game starts
// itself (menus, items, the hero's states, the extra dungeon) on a map where
// they belong. Each plays to its end with the pad answering (the first choice
// with its first option, later ones with their last, menus cancelled); none
// logs a missing object, point, motion or script; every message passes the
// dialogue check; and every map a scene change files is a map of the sample.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <map>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include <platform/d3d8_testing.h>

#include "Event/TEventManager.h"
#include "Event/TScriptManager.h"
#include "Field/TFieldManager.h"
#include "Loop/TFieldLoop.h"
#include "field_steps.h"
#include "registry_calls.h"
#include "support/script/script_kit.h"

namespace {

using registry_run::AllCalls;
using registry_run::Call;
using registry_run::MapsOfCalls;
using registry_run::Sources;

std::set<std::string> SampleMaps() {
  std::set<std::string> maps;
  for (const vorn_tools::ManifestContainer& container : Sources().manifest.containers) {
    for (const vorn_tools::ManifestEntry& entry : container.entries) {
      if (entry.kind == "map") maps.insert(entry.name);
    }
  }
  return maps;
}

// What the game logs when a script names something the map lacks, or a name
// no script has.
const char* const MissingNotices[] = {
    "NotFound event object", ": no event object ", ": no event point ", ": no motion ", "GetEventPoint: no point",
    "is no door",            "has no field objects", "no hero object", "Error TScriptManager::GetScript",
    "skipped, it has no",    "no visual mesh",      "four lines are full", "partial"};

constexpr uint32_t ConfirmButton = 0x10;

std::string MapNow() {
  TFieldManager& field = *GetFieldManager();
  return field.GetCurrentField() != nullptr ? field.GetCurrentField()->mapFile : "";
}

// The map entered as its exits lead there: a dungeon for a map with floors.
bool Enter(vorn_test::HeadlessGame& game, const std::string& map) {
  const auto& records = *GetFieldManager()->GetFieldRecords();
  const auto record = records.find(map);
  if (record == records.end()) return false;
  const uint32_t code = record->second.floor != 0 ? SceneDungeon : SceneTown;
  field_steps::Request(game, code, map);
  // A scene the arrival plays is answered with confirm every other frame.
  for (int frame = 0; frame < 3000; ++frame) {
    if (game.FrontLoop<TFieldLoop>() != nullptr && MapNow() == map && !GetEventManager()->IsEventRunning()) return true;
    game.HoldButtons(frame % 2 == 0 ? 0 : ConfirmButton);
    game.Step();
  }
  game.HoldButtons(0);
  return false;
}

// The run left the field for the title or the ending, whose loops do not
// drive the event it came from.
bool LeftTheField(vorn_test::HeadlessGame& game, const script_kit::FilingLog& log) {
  if (game.FrontLoop<TFieldLoop>() != nullptr) return false;
  for (const script_kit::LogEntry& entry : log.Entries()) {
    if (entry.className != "TChangeSceneCommand") continue;
    const TEventCommand* command = GetEventManager()->GetCommand(entry.serial);
    const int64_t code = entry.raw.at(0).number;
    if ((code == SceneTitle || code == SceneEnding) && (command == nullptr || command->GetDoneFlag())) return true;
  }
  return false;
}

std::string Printable(const std::string& map) {
  std::string name;
  for (const char c : map) name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
  return name;
}

class RegistryRun : public testing::TestWithParam<std::string> {};

TEST(RegistryCalls, EveryNameOfTheRegistryIsCalled) {
  std::set<std::string> called;
  for (const Call& call : AllCalls()) called.insert(call.script);
  const auto& names = Sources().manifest.nameLists.at("script");
  ASSERT_EQ(names.size(), 137u);
  for (const vorn_tools::ManifestName& name : names) EXPECT_EQ(called.count(name.name), 1u) << name.name;
  const std::set<std::string> maps = SampleMaps();
  for (const Call& call : AllCalls()) EXPECT_EQ(maps.count(call.map), 1u) << call.script << " on " << call.map;
}

TEST_P(RegistryRun, EveryScriptPlaysToItsEndAndFindsWhatItNames) {
  const std::string& map = GetParam();
  const std::set<std::string> sampleMaps = SampleMaps();
  vorn_test::HeadlessGame game;
  ASSERT_TRUE(field_steps::NewGame(game)) << game.Log();
  // The device's record of every call costs more than the frames themselves
  // over thousands of frames of scenes; nothing here reads it.
  platform::SetD3DCallLogging(false);
  for (const Call& call : AllCalls()) {
    if (call.map != map) continue;
    SCOPED_TRACE(call.script + ":" + call.argument + " for object " + std::to_string(call.object) + " on " + map);
    const size_t logFrom = game.Log().size();
    // Entered again only when the last run left it: an arrival scene plays once.
    const bool onTheMap =
        game.FrontLoop<TFieldLoop>() != nullptr && MapNow() == map && !GetEventManager()->IsEventRunning();
    if (!onTheMap) ASSERT_TRUE(Enter(game, map)) << game.Log().substr(logFrom);
    script_kit::FilingLog log;
    script_kit::SceneRunner runner(game, log);
    script_kit::RunOptions options;
    options.answers = {0};
    options.lastWhenOut = true;
    options.cancelMenus = true;
    // Played in pieces, so that a run that left the field stops there.
    options.frameCap = 50;
    script_kit::SceneRun run = runner.Start(call.script, call.object, call.argument, options);
    // Only the first piece may meet the first choice (the first answer once).
    options.answers.clear();
    for (int played = 50; played < 6000 && !run.ended && !LeftTheField(game, log); played += 50) run = runner.Play(options);
    EXPECT_TRUE(run.ended || LeftTheField(game, log)) << run.unfinished;
    const std::string said = game.Log().substr(logFrom);
    for (const char* notice : MissingNotices) EXPECT_EQ(said.find(notice), std::string::npos) << said;
    EXPECT_EQ(script_kit::CheckDialogue(log, call.script), "");
    for (const script_kit::LogEntry& entry : log.Entries()) {
      if (entry.className != "TChangeSceneCommand" || entry.raw.size() < 2) continue;
      const std::string& target = entry.raw[1].text;
      if (!target.empty()) EXPECT_EQ(sampleMaps.count(target), 1u) << "a scene change to " << target;
    }
    game.HoldButtons(0);
  }
  platform::SetD3DCallLogging(true);
  EXPECT_EQ(game.Close(), 0);
}

INSTANTIATE_TEST_SUITE_P(SampleMaps, RegistryRun, testing::ValuesIn(MapsOfCalls()),
                         [](const testing::TestParamInfo<std::string>& info) { return Printable(info.param); });

}  // namespace
