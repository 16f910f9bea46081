/*
 * Builds the list of script calls that the registry tests play, merging the statements collected
 * from the sample game's map records with a fixed table of calls. The sample's sources feed the
 * collection, the merged list feeds the map list, and a test plays the calls of one map at a time.
 * The sources, the table and the merged list are built on first use and then shared read-only.
 * That first use can come before any test body runs, because the map list supplies the parameters
 * of a test suite.
 */
#include "registry_calls.h"

#include <algorithm>
#include <set>
#include <tuple>

#include "sample_checks/sample_statements.h"

namespace registry_run {

const vorn_tools::SampleGameSources& Sources() {
  // Kept until the program exits, so the reference handed out stays valid and the sample is loaded
  // once however many tests ask for it.
  static const vorn_tools::SampleGameSources sources = vorn_tools::LoadSampleGame(VORN_SAMPLE_MANIFEST);
  return sources;
}

// The names the game starts from its own code, each on a map where it
// belongs, with the argument its caller gives.
const std::vector<Call>& GameStartedCalls() {
  // Each row is script, map, object, argument: the MapEffect row runs for object 210 with
  // "602:0:1.5:0:1". A new row's map must be a map entry of the sample's manifest, which a test
  // checks for each row that reaches the merged list.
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
    // All four fields make the key, so one script on the same object with two different arguments
    // stays as two calls.
    std::set<std::tuple<std::string, uint32_t, std::string, std::string>> seen;
    for (const vorn_tools::SampleStatement& s : vorn_tools::CollectSampleStatements(Sources())) {
      if (vorn_tools::IsControlStatement(s.name)) continue;
      // Tests and records in one step: the first occurrence is kept, in the order collected, and
      // later repeats are dropped.
      if (!seen.emplace(s.map, s.object, s.name, s.argument).second) continue;
      all.push_back({s.name, s.map, s.object, s.argument});
    }
    // Filled before the table is read and left unchanged after that. Two table rows sharing a
    // script name would therefore both be added, or both be left out.
    std::set<std::string> named;
    for (const Call& call : all) named.insert(call.script);
    // A name the records give already is played where the records give it.
    for (const Call& call : GameStartedCalls()) {
      // Compares the name alone: if a record anywhere calls DoorUp, the table's DoorUp row is left
      // out even though its map, object or argument differs.
      if (!named.count(call.script)) all.push_back(call);
    }
    return all;
  }();
  return calls;
}

std::vector<std::string> MapsOfCalls() {
  std::vector<std::string> maps;
  for (const Call& call : AllCalls()) {
    // The linear search keeps first-seen order, so calls on maps A, B, A give A, B. Each map must
    // appear once, since its name becomes a test name and those may not repeat within a suite.
    if (std::find(maps.begin(), maps.end(), call.map) == maps.end()) maps.push_back(call.map);
  }
  return maps;
}

}  // namespace registry_run
