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
#include "lib/sample_game_writer.h"
#include "lib/sample_statements.h"
#include "support/script/script_kit.h"

namespace {

struct Call {
  std::string script;
  std::string map;
  uint32_t object = 0;
  std::string argument;
};

const vorn_tools::SampleGameSources& Sources() {
  static const vorn_tools::SampleGameSources sources = vorn_tools::LoadSampleGame(VORN_SAMPLE_MANIFEST);
  return sources;
}

// The names the game starts from its own code, each on a map where it
// belongs, with the argument its caller gives.
const std::vector<Call>& GameStartedCalls() {
  static const std::vector<Call> calls = {
      {"Quest", "id_00.bmap", 0, ""},
      {"Befor_Scholar", "id_00.bmap", 0, ""},
      {"Before_Dun10", "twn00f_00_00a.bmap", 0, ""},
      {"Before_ExtraMapIn", "dun05_ext00.bmap", 0, ""},
      {"MainMenu", "id_00.bmap", 0, ""},
      {"PauseMenu", "id_00.bmap", 0, ""},
      {"TitleChange", "id_00.bmap", 0, ""},
      {"LoadChange", "id_00.bmap", 0, "hus00f_07_00.bmap:2"},
      {"MagicChange", "id_00.bmap", 0, "dun01_01_00.bmap:1"},
      {"BlackChange", "id_00.bmap", 0, "dun01_01_00.bmap:1"},
      {"ReturnChange", "dun01_01_00.bmap", 0, ""},
      {"ExtraMapChange", "dun05_01_00.bmap", 1, ""},
      {"ExtraDropDungeon", "dun05_01_00.bmap", 1, ""},
      {"ExtraTimeOver", "dun05_01_00.bmap", 0, ""},
      {"ExtraBossIn", "dun05_04_00.bmap", 61001, ""},
      {"ExtraBoss_1", "dun05_04_00.bmap", 51001, ""},
      {"ExtraBoss_2", "dun05_04_00.bmap", 51002, ""},
      {"ExtraBoss_3", "dun05_04_00.bmap", 51003, ""},
      {"ExtraBoss_4", "dun05_04_00.bmap", 51004, ""},
      {"ExtraBoss_5", "dun05_04_00.bmap", 51005, ""},
      {"ExtraBossOut", "dun05_04_00.bmap", 61002, ""},
      // The first well floor's pillar 210, villager 211, door 212 and its
      // switch 213 (the scripts that move their own door on the door), trap
      // 215, gate 217 (one motion) and pop point 202.
      {"MapEffect", "dun01_01_00.bmap", 210, "602:0:1.5:0:1"},
      {"MapEffectDelay", "dun01_01_00.bmap", 210, "+40:602:0:0:0:1"},
      {"MapEffectCount", "dun01_01_00.bmap", 210, "602:0:0:0:1:10:3"},
      {"MapEffectCountDelay", "dun01_01_00.bmap", 210, "+40:602:0:0:0:1:10:3"},
      {"DoorUp", "dun01_01_00.bmap", 213, "3:50"},
      {"DoorDown", "dun01_01_00.bmap", 213, "3:50"},
      {"DoorUpDown", "dun01_01_00.bmap", 213, "3:50"},
      {"DoorUpDownAuto", "dun01_01_00.bmap", 213, "3:20:50"},
      {"BeforeDoorUp", "dun01_01_00.bmap", 212, "3"},
      {"DoorOpen", "dun01_01_00.bmap", 213, "90:20"},
      {"DoorClose", "dun01_01_00.bmap", 213, "90:20"},
      {"DoorOpenCloseAuto", "dun01_01_00.bmap", 213, "90:20:20"},
      {"BeforeDoorOpen", "dun01_01_00.bmap", 212, "90"},
      {"IdDoorUp", "dun01_01_00.bmap", 210, "212:3:50"},
      {"IdDoorDown", "dun01_01_00.bmap", 210, "212:3:50"},
      {"IdDoorUpDown", "dun01_01_00.bmap", 210, "212:3:50"},
      {"IdDoorUpDownAuto", "dun01_01_00.bmap", 210, "212:3:20:50"},
      {"IdDoorOpen", "dun01_01_00.bmap", 210, "212:90:20"},
      {"IdDoorClose", "dun01_01_00.bmap", 210, "212:90:20"},
      {"IdDoorOpenClose", "dun01_01_00.bmap", 210, "212:90:20"},
      {"IdDoorOpenCloseAuto", "dun01_01_00.bmap", 210, "212:90:20:20"},
      {"TrapOn", "dun01_01_00.bmap", 215, ""},
      {"TrapOff", "dun01_01_00.bmap", 215, ""},
      {"AddPointSprite", "dun01_01_00.bmap", 210, "image00.ptx/point09"},
      {"Comment", "dun01_01_00.bmap", 0, "宝箱:true"},
      {"PopPointOn", "dun01_01_00.bmap", 0, "202"},
      {"PopPointOff", "dun01_01_00.bmap", 0, "202"},
      {"VisualOn", "dun01_01_00.bmap", 211, "me"},
      {"ShakeCamera", "dun01_01_00.bmap", 0, "1:30:0.5"},
      {"SetGimmickAnimation", "dun01_01_00.bmap", 217, "0"},
      {"SetTob", "dun01_01_00.bmap", 211, "0:npc00.tob"},
      {"SetMesh", "dun01_01_00.bmap", 211, "0:npc00.tob"},
      {"SetExtensionTob", "dun01_01_00.bmap", 211, "6:npc00.tob::npc00.ani"},
      {"SetPushType", "dun01_01_00.bmap", 211, "PUSH_NON"},
      {"SetCollisionPushType", "dun01_01_00.bmap", 211, "0"},
  };
  return calls;
}

// Every statement of the maps' records that names a script, once per map,
// object, name and argument; then the game's own that no record gives.
const std::vector<Call>& AllCalls() {
  static const std::vector<Call> calls = [] {
    std::vector<Call> all;
    std::set<std::tuple<std::string, uint32_t, std::string, std::string>> seen;
    for (const vorn_tools::SampleStatement& s : vorn_tools::CollectSampleStatements(Sources())) {
      if (vorn_tools::IsControlStatement(s.name)) continue;
      if (!seen.emplace(s.map, s.object, s.name, s.argument).second) continue;
      all.push_back({s.name, s.map, s.object, s.argument});
    }
    std::set<std::string> named;
    for (const Call& call : all) named.insert(call.script);
    // A name the records give already is played where the records give it.
    for (const Call& call : GameStartedCalls()) {
      if (!named.count(call.script)) all.push_back(call);
    }
    return all;
  }();
  return calls;
}

std::vector<std::string> MapsOfCalls() {
  std::vector<std::string> maps;
  for (const Call& call : AllCalls()) {
    if (std::find(maps.begin(), maps.end(), call.map) == maps.end()) maps.push_back(call.map);
  }
  return maps;
}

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
