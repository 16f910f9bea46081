// The statements the sample's maps give their event objects. Each event entry
// of a map names a record of a ".pev" source; the lines of the record's event
// text (run when its trigger fires) and those of its settings text that are no
// record setting (run once the map has loaded) are statements, as the game
// reads them: a name, then after the first ":" its argument.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "sample_checks/cross_reference_check.h"
#include "sample_world/sample_game_writer.h"

namespace vorn_tools {

struct SampleStatement {
  std::string map;      // "id_00.bmap"
  uint32_t object = 0;  // the event entry's value: the event object's number
  std::string pevFile;  // "town.pev"
  uint32_t record = 0;
  bool onLoad = false;  // from the settings text
  std::string name;     // UTF-8, as the source gives it
  std::string argument;
  ManifestPlace place;  // the record's row
};

// Every statement of every map's event entries, in map and entry order.
std::vector<SampleStatement> CollectSampleStatements(const SampleGameSources& sources);

// Names the statement interpreter handles itself: conditions ("if..."),
// "else...", "end", "goend", the flag writes ("Set...Flg") and "SetBarrel".
bool IsControlStatement(const std::string& name);

// The map a scene change's argument leads to, for the scripts that change
// maps by argument ("MapChange:dun01_01_00.bmap:1"); empty for other scripts.
std::string SceneChangeMap(const SampleStatement& statement);

// What the statements name, one problem line each: every name is a control
// word or a member of the "script" space; a scene change's map is a map of the
// sample (a town's base name through every stage the sample gives it) and its
// entry a placement there (4294967295, the place a return point stored, aside);
// the door a door script moves by id and the object a visual script shows or
// hides stand on the statement's map.
void CheckStatementReferences(const SampleGameSources& sources, const NameSpaces& spaces,
                              std::vector<std::string>& problems);

}  // namespace vorn_tools
