/*
 * Turns the event records that the maps' entries name into a flat list of statements, and checks
 * that what those statements name exists. CollectSampleStatements goes from map to event entry to
 * record row and splits the row's texts into lines, then each line into name and argument.
 * CheckStatementReferences first gathers the placements and event objects of the maps, then tests
 * each collected statement against them and against the "script" space.
 */
#include "sample_checks/sample_statements.h"

#include <cstdlib>
#include <map>
#include <set>

#include "sample_world/sample_world.h"

namespace vorn_tools {
namespace {

// The settings keywords the game reads as the record's own settings; every
// other settings line is a statement run once the map has loaded.
const std::set<std::string>& RecordSettings() {
  static const std::set<std::string> keywords = {
      "Enemy",           "TYPE0",           "TYPE1",           "TriggerLoop",     "TriggerCount",
      "Hit_Atrribute",   "Hit_EffectId",    "TriggerLocalFlg", "TriggerDungeonFlg", "TriggerGlobalFlg",
      "IsPopPointEnemy", "CheckPopPoint",   "Door",            "Key",             "DamageFloor",
      "Trap"};
  return keywords;
}

bool StartsWith(const std::string& text, const char* prefix) { return text.rfind(prefix, 0) == 0; }

// Takes off spaces and tabs only, so CR and LF stay. A text of nothing but blanks comes back
// unchanged.
std::string Trimmed(const std::string& text) {
  const size_t first = text.find_first_not_of(" \t");
  if (first == std::string::npos) return text;
  return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

// The game's line rule: lines end at CR LF only, each trimmed of blanks.
std::vector<std::string> RecordLines(const std::string& text) {
  // A lone LF does not end a line but stays inside it. An empty line between two others is kept as
  // an empty string, which the collector drops; a CR LF at the very end adds no line.
  std::vector<std::string> lines;
  std::string rest = Trimmed(text);
  while (!rest.empty()) {
    const size_t end = rest.find("\r\n");
    lines.push_back(Trimmed(rest.substr(0, end)));
    rest = end == std::string::npos ? std::string() : rest.substr(end + 2);
  }
  return lines;
}

// Gives the first value of the named cell, or an empty text when the table lacks the column or the
// cell has no value, so a source without "Event" or "Settings" simply yields no lines.
std::string Column(const TableSource& source, const TableRow& row, const char* name) {
  const std::optional<size_t> c = FindColumn(source, name);
  return c && !row.cells[*c].empty() ? row.cells[*c].front() : "";
}

// The argument's fields as the scripts read them: up to the next ":".
std::vector<std::string> Fields(const std::string& argument) {
  // The loop also runs when start equals the size, so there is at least one field and callers may
  // take front() even of an empty argument. "a:" gives "a" and an empty field.
  std::vector<std::string> fields;
  size_t start = 0;
  while (start <= argument.size()) {
    const size_t at = argument.find(':', start);
    fields.push_back(argument.substr(start, at == std::string::npos ? std::string::npos : at - start));
    if (at == std::string::npos) break;
    start = at + 1;
  }
  return fields;
}

// Reads leading decimal digits; a text that does not begin with a number gives 0, so callers sort
// out words such as "me" beforehand.
uint32_t Number(const std::string& text) { return static_cast<uint32_t>(std::strtoul(text.c_str(), nullptr, 10)); }

// Scripts whose argument starts with the map they change to and its entry.
const std::set<std::string>& SceneChangeScripts() {
  static const std::set<std::string> names = {"MapChange", "TownChange",  "DropDungeon",
                                              "MagicChange", "BlackChange", "LoadChange"};
  return names;
}

// The door scripts that name their door by number first.
bool MovesDoorById(const std::string& name) { return StartsWith(name, "IdDoor"); }

constexpr uint32_t ReturnPointEntry = 4294967295u;

}  // namespace

std::vector<SampleStatement> CollectSampleStatements(const SampleGameSources& sources) {
  std::vector<SampleStatement> statements;
  for (const ManifestContainer& container : sources.manifest.containers) {
    for (const ManifestEntry& entry : container.entries) {
      if (entry.kind != "map") continue;
      for (const BmapEventEntry& event : MapEventEntries(entry)) {
        const SampleTable* pev = FindSampleTable(sources, event.pevFile);
        if (pev == nullptr) continue;
        for (const TableRow& row : pev->source.rows) {
          // Both sides are compared as numbers, so the source may write the id in decimal or hex.
          // The search does not stop at the first match: if two rows carry the same id, the
          // statements of both are collected.
          if (std::strtoul(row.cells[0][0].c_str(), nullptr, 0) != event.recordId) continue;
          // Splits at the first colon only, leaving later ones in the argument:
          // "MapChange:dun01_01_00.bmap:1" becomes the name "MapChange" and the argument
          // "dun01_01_00.bmap:1". A line without a colon is all name, with an empty argument.
          auto add = [&](const std::string& line, bool onLoad) {
            if (line.empty()) return;
            const size_t colon = line.find(':');
            SampleStatement statement;
            statement.map = entry.name;
            statement.object = event.entryValue;
            statement.pevFile = event.pevFile;
            statement.record = event.recordId;
            statement.onLoad = onLoad;
            statement.name = line.substr(0, colon);
            statement.argument = colon == std::string::npos ? std::string() : line.substr(colon + 1);
            statement.place = row.place;
            statements.push_back(statement);
          };
          for (const std::string& line : RecordLines(Column(pev->source, row, "Event"))) add(line, false);
          for (const std::string& line : RecordLines(Column(pev->source, row, "Settings"))) {
            // The text before the first colon decides, and the whole of it must match: "Key:5" is
            // a record setting and left out, while a line "Keys:5" would be collected as a
            // statement.
            if (!RecordSettings().count(line.substr(0, line.find(':')))) add(line, true);
          }
        }
      }
    }
  }
  return statements;
}

bool IsControlStatement(const std::string& name) {
  // "if" and "else" match as prefixes, so a script whose name begins with either would pass as a
  // control word and never be looked up; "end", "goend" and "SetBarrel" must match in full.
  if (StartsWith(name, "if") || StartsWith(name, "else") || name == "end" || name == "goend" || name == "SetBarrel") {
    return true;
  }
  for (const char* flag : {"SetLocalFlg", "SetDungeonFlg", "SetGlobalFlg", "SetFieldFlg"}) {
    if (StartsWith(name, flag)) return true;
  }
  return false;
}

std::string SceneChangeMap(const SampleStatement& statement) {
  if (!SceneChangeScripts().count(statement.name)) return "";
  return Fields(statement.argument).front();
}

void CheckStatementReferences(const SampleGameSources& sources, const NameSpaces& spaces,
                              std::vector<std::string>& problems) {
  // Filled for all maps before any statement is tested, because a scene change may lead to a map
  // that comes later in the manifest.
  std::map<std::string, std::set<uint32_t>> placements, objects;
  for (const ManifestContainer& container : sources.manifest.containers) {
    for (const ManifestEntry& entry : container.entries) {
      if (entry.kind != "map") continue;
      for (const uint32_t id : MapPlacementIds(entry)) placements[entry.name].insert(id);
      for (const BmapEventEntry& event : MapEventEntries(entry)) objects[entry.name].insert(event.entryValue);
    }
  }
  const auto scripts = spaces.find("script");
  auto isScript = [&](const std::string& name) { return scripts != spaces.end() && scripts->second.count(name) != 0; };
  // A town's base name stands for the town of the story's stage.
  auto mapsOf = [&](const std::string& map) {
    std::vector<std::string> maps;
    // An exact map name wins over the stages. Otherwise the stage letter goes before the
    // extension: "twn01.bmap" is tried as "twn01a.bmap" to "twn01f.bmap", and those the sample has
    // are returned.
    if (placements.count(map)) return std::vector<std::string>{map};
    const size_t dot = map.rfind(".bmap");
    if (dot == std::string::npos) return maps;
    for (const char stage : std::string("abcdef")) {
      const std::string staged = map.substr(0, dot) + stage + ".bmap";
      if (placements.count(staged)) maps.push_back(staged);
    }
    return maps;
  };
  for (const SampleStatement& statement : CollectSampleStatements(sources)) {
    const std::string where = statement.map + ", entry " + std::to_string(statement.object) + ", " +
                              statement.pevFile + " record " + std::to_string(statement.record) + ": ";
    const std::string at = " (" + Describe(statement.place) + ")";
    // Control words are sorted out before the script lookup, which would otherwise report those
    // that the space does not list.
    if (IsControlStatement(statement.name)) continue;
    if (!isScript(statement.name)) {
      problems.push_back(where + "no script \"" + statement.name + "\"" + at);
      // An unknown name is reported once; its argument is not examined, as its meaning depends on
      // the script.
      continue;
    }
    const std::vector<std::string> fields = Fields(statement.argument);
    if (const std::string map = SceneChangeMap(statement); !map.empty()) {
      const std::vector<std::string> maps = mapsOf(map);
      if (maps.empty()) problems.push_back(where + statement.name + " leads to no map \"" + map + "\"" + at);
      // A scene change that gives no entry is tested as entry 0.
      const uint32_t entry = fields.size() > 1 ? Number(fields[1]) : 0;
      // With a base name each stage found must have the entry, so one statement can give a problem
      // line per stage.
      for (const std::string& target : maps) {
        if (entry != ReturnPointEntry && !placements[target].count(entry)) {
          problems.push_back(where + statement.name + ": " + target + " has no point " + std::to_string(entry) + at);
        }
      }
      continue;
    }
    const bool visual = statement.name == "VisualOn" || statement.name == "VisualOff";
    // "me" and an empty field are no object numbers. Number would turn them into 0 and the check
    // would look for object 0, so they are passed over for the visual scripts.
    if (MovesDoorById(statement.name) || (visual && fields.front() != "me" && !fields.front().empty())) {
      const uint32_t number = Number(fields.front());
      if (!objects[statement.map].count(number)) {
        problems.push_back(where + statement.name + ": the map has no event object " + std::to_string(number) + at);
      }
    }
  }
}

}  // namespace vorn_tools
