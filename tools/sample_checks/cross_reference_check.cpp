/*
 * Gathers the names that the manifest and the tables define into name spaces, then looks up the
 * names that cells, effect keys, texture options and motion hits refer to. The collecting has to
 * finish first, because a reference may point at a table that comes later. Findings are appended
 * as text to one vector handed from check to check, so a broken reference does not hide the next.
 * CheckBuiltGame stands apart: it compares the manifest with the folders and archives on disk.
 */
#include "sample_checks/cross_reference_check.h"

#include <cstdlib>
#include <set>

#include "Utility/vornCRFileSystem.h"
#include "sample_checks/dungeon_floor_check.h"
#include "sample_checks/figure_colour_check.h"
#include "sample_checks/item_reference_check.h"
#include "sample_checks/place_mesh_check.h"
#include "sample_checks/quest_reference_check.h"
#include "sample_checks/sample_statements.h"
#include "sample_checks/save_reference_check.h"
#include "sample_checks/town_door_check.h"
#include "sample_world/sample_characters.h"
#include "sample_world/sample_draw_cells.h"
#include "sample_checks/world_reference_check.h"
#include "sample_world/sample_world.h"

namespace vorn_tools {
namespace {

// Keeps the first place when a name comes again and reports nothing, which lets many textures of
// one pack add the same file.
void Add(NameSpaces& spaces, const std::string& space, const std::string& name, const ManifestPlace& place) {
  spaces[space].emplace(name, place);
}

std::string FileOf(const ManifestEntry& entry) {
  const bool grouped = entry.kind == "texture" || entry.kind == "effect";
  // "pack.ptx/image" gives "pack.ptx". Without a slash find returns npos, and substr then keeps
  // the whole name.
  return grouped ? entry.name.substr(0, entry.name.find('/')) : entry.name;
}

// The first match wins. The pointer leads into the manifest, so it is good only while the manifest
// lives unchanged.
const ManifestEntry* FindMotions(const Manifest& manifest, const std::string& name) {
  for (const ManifestContainer& container : manifest.containers) {
    for (const ManifestEntry& entry : container.entries) {
      if (entry.kind == "motions" && entry.name == name) return &entry;
    }
  }
  return nullptr;
}

// The game keys a monster's hits by the monster that plays the motion, not
// by the motions file, which several monsters share: every monster needs the
// rows of its own attacks, or its first blow fails in the field.
void CheckMonsterHitRows(const SampleGameSources& sources, const NameSpaces& spaces,
                         std::vector<std::string>& problems) {
  const auto hitRows = spaces.find("enemyhit");
  const auto hasRow = [&](uint32_t key) {
    // When nothing fills the enemyhit space, every key counts as missing instead of the check
    // being skipped.
    return hitRows != spaces.end() && hitRows->second.count(std::to_string(key)) != 0;
  };
  const SampleTable* monsters = FindSampleTable(sources, "EnemyStatus.tbl");
  if (monsters == nullptr) return;
  const TableSource& source = monsters->source;
  const std::optional<size_t> idColumn = FindColumn(source, "MonsterId");
  const std::optional<size_t> motionsColumn = FindColumn(source, "AnimationFile");
  if (!idColumn || !motionsColumn) return;
  for (size_t r = 0; r < source.rows.size(); ++r) {
    // Both cells must hold at least one value, as front() is undefined on an empty one.
    const std::string& id = source.rows[r].cells[*idColumn].front();
    const std::string& motionsName = source.rows[r].cells[*motionsColumn].front();
    const ManifestEntry* motions = FindMotions(sources.manifest, motionsName);
    if (motions == nullptr) continue;  // the file reference is checked with the columns
    // Base 0 takes the notation from the prefix: "16" and "0x10" both give 16, but "010" gives 8.
    const auto monster = static_cast<uint32_t>(std::strtoul(id.c_str(), nullptr, 0));
    const std::vector<uint32_t> keys = MotionHitKeys(*motions, HitKeyOwner::Monster, monster);
    // The set drops repeated keys, so a key shared by several hits is reported once per monster
    // row.
    for (const uint32_t key : std::set<uint32_t>(keys.begin(), keys.end())) {
      if (hasRow(key)) continue;
      // The message splits the key into bytes: key 515 is 0x0203, shown as motion 2, hit 3.
      problems.push_back(source.tableName + " row " + std::to_string(r + 1) + ": monster " + id + " plays " +
                         motionsName + ", whose AddHit key of motion " + std::to_string((key >> 8) & 0xFF) +
                         " (hit " + std::to_string(key & 0xFF) + ") has no enemyhit \"" + std::to_string(key) +
                         "\" (" + Describe(source.rows[r].place) + ")");
    }
  }
}

}  // namespace

NameSpaces CollectNameSpaces(const SampleGameSources& sources, std::vector<std::string>& problems) {
  NameSpaces spaces;
  // Indexing creates the space even if nothing ever fills it. A reference into it is then reported
  // as a missing name, not as a missing space. Folders get the same treatment below.
  spaces["file"];
  spaces["texture"];
  for (const ManifestContainer& container : sources.manifest.containers) {
    if (container.kind == ContainerKind::Folder) spaces[container.name];
    for (const ManifestEntry& entry : container.entries) {
      if (container.kind == ContainerKind::Archive) Add(spaces, "file", FileOf(entry), entry.place);
      if (container.kind == ContainerKind::Folder) Add(spaces, container.name, entry.name, entry.place);
      if (entry.kind == "texture") Add(spaces, "texture", entry.name, entry.place);
      // Takes the part after the slash. Without one, npos + 1 wraps to 0 and the whole name is
      // kept.
      if (entry.kind == "effect") Add(spaces, "effect", entry.name.substr(entry.name.find('/') + 1), entry.place);
    }
  }
  for (const auto& [space, names] : sources.manifest.nameLists) {
    auto& members = spaces[space];
    for (const ManifestName& name : names) {
      // On a repeat emplace changes nothing and returns the existing member, so the message can
      // point at the first definition.
      const auto [it, fresh] = members.emplace(name.name, name.place);
      if (!fresh) problems.push_back(Describe(name.place) + ": " + space + " \"" + name.name + "\" is already named at " + Describe(it->second));
    }
  }
  for (const SampleTable& table : sources.tables) {
    const TableSource& source = table.source;
    for (size_t c = 0; c < source.columns.size(); ++c) {
      const TableColumn& column = source.columns[c];
      // Rows may share a group's name, so repeats pass silently here, unlike in the key column
      // below.
      if (!column.groupSpace.empty()) {
        auto& members = spaces[column.groupSpace];
        for (const TableRow& row : source.rows) {
          for (const std::string& value : row.cells[c]) members.emplace(NameOfValue(column, value), row.place);
        }
      }
      // A column may fill a group space and a key space at once, hence no else between the two.
      if (column.keySpace.empty()) continue;
      auto& members = spaces[column.keySpace];
      for (size_t r = 0; r < source.rows.size(); ++r) {
        for (const std::string& value : source.rows[r].cells[c]) {
          const std::string name = NameOfValue(column, value);
          const auto [it, fresh] = members.emplace(name, source.rows[r].place);
          if (!fresh) {
            problems.push_back(source.tableName + " row " + std::to_string(r + 1) + ", column " + column.name + ": " +
                               column.keySpace + " \"" + name + "\" is already defined at " + Describe(it->second) +
                               " (" + Describe(source.rows[r].place) + ")");
          }
        }
      }
    }
  }
  // Ids composed of several columns.
  for (const SampleTable& table : sources.tables) {
    const TableSource& source = table.source;
    for (size_t r = 0; r < source.rows.size(); ++r) {
      // Fresh for each row, and keyed by space because one row can compose ids for several spaces.
      std::map<std::string, uint64_t> ids;
      for (size_t c = 0; c < source.columns.size(); ++c) {
        const TableColumn& column = source.columns[c];
        if (column.keyPartSpace.empty()) continue;
        const std::string& value = source.rows[r].cells[c].front();
        // The parts add up: a 3 with factor 100 and a 7 with factor 1 make id 307. An empty value
        // adds 0.
        ids[column.keyPartSpace] += std::strtoull(value.c_str(), nullptr, 0) * column.keyPartFactor;
      }
      for (const auto& [space, id] : ids) {
        // Stored as decimal text, the form in which numeric references are looked up. An id that a
        // key column has already defined in this space is reported too.
        const auto [it, fresh] = spaces[space].emplace(std::to_string(id), source.rows[r].place);
        if (!fresh) {
          problems.push_back(source.tableName + " row " + std::to_string(r + 1) + ": " + space + " \"" +
                             std::to_string(id) + "\" is already defined at " + Describe(it->second));
        }
      }
    }
  }
  return spaces;
}

std::vector<std::string> CheckCrossReferences(const SampleGameSources& sources) {
  std::vector<std::string> problems;
  // Duplicate definitions are reported here, so they come ahead of the broken references.
  const NameSpaces spaces = CollectNameSpaces(sources, problems);
  // Uses find, since operator[] would create the space being asked about and cannot be called on a
  // const map.
  auto has = [&](const std::string& space, const std::string& name) {
    const auto it = spaces.find(space);
    return it != spaces.end() && it->second.count(name) != 0;
  };
  for (const SampleTable& table : sources.tables) {
    const TableSource& source = table.source;
    for (size_t c = 0; c < source.columns.size(); ++c) {
      const TableColumn& column = source.columns[c];
      if (column.refSpace.empty()) continue;
      // One line for the whole column, where the loop below would repeat the fault for each cell.
      if (!spaces.count(column.refSpace)) {
        problems.push_back(source.tableName + " column " + column.name + ": nothing provides the name space \"" +
                           column.refSpace + "\" (" + Describe(column.place) + ")");
        continue;
      }
      for (size_t r = 0; r < source.rows.size(); ++r) {
        for (const std::string& value : source.rows[r].cells[c]) {
          // Tested on the raw cell value, before the column's pattern turns it into a name.
          if (column.NamesNothing(value)) continue;
          const std::string name = NameOfValue(column, value);
          if (!has(column.refSpace, name)) {
            problems.push_back(source.tableName + " row " + std::to_string(r + 1) + ", column " + column.name +
                               ": no " + column.refSpace + " \"" + name + "\" (" + Describe(source.rows[r].place) + ")");
          }
        }
      }
    }
  }
  for (const ManifestContainer& container : sources.manifest.containers) {
    for (const ManifestEntry& entry : container.entries) {
      if (entry.kind == "effect") {
        for (const uint32_t id : EffectKeySpawns(entry)) {
          if (!has("effect", std::to_string(id))) {
            problems.push_back(entry.name + ", keys: AddSceneEffect plays no effect \"" + std::to_string(id) + "\" (" +
                               Describe(entry.place) + ")");
          }
        }
      }
      const bool textured = entry.kind == "mesh" || entry.kind == "model";
      // An entry that gives no texture is left alone; only a texture that is named has to exist.
      if (textured && entry.Has("texture") && !has("texture", entry.Option("texture", ""))) {
        problems.push_back(entry.name + ", texture: no texture \"" + entry.Option("texture", "") + "\" (" +
                           Describe(entry.place) + ")");
      }
      if (entry.kind == "motions" && entry.Has("hits")) {
        const std::string space = entry.Option("hits", "");
        // Only the hero's keys are looked up here, in the space the entry itself names. Monster
        // keys depend on the table row that uses the motions, so CheckMonsterHitRows handles them.
        for (uint32_t key : MotionHitKeys(entry, HitKeyOwner::Hero)) {
          if (!has(space, std::to_string(key))) {
            problems.push_back(entry.name + ", AddHit key: no " + space + " \"" + std::to_string(key) + "\" (" +
                               Describe(entry.place) + ")");
          }
        }
      }
    }
  }
  // The checks that take the spaces need them complete, so they have to stay after
  // CollectNameSpaces.
  CheckMonsterHitRows(sources, spaces, problems);
  CheckDungeonFloors(sources, problems);
  CheckWorldReferences(sources, spaces, problems);
  CheckDrawCells(sources, problems);
  CheckPlaceMeshes(sources, problems);
  CheckFigureColours(sources, problems);
  CheckTownDoors(sources, problems);
  CheckStatementReferences(sources, spaces, problems);
  CheckItemReferences(sources, spaces, problems);
  CheckQuestReferences(sources, spaces, problems);
  CheckSaveReferences(sources, spaces, problems);
  return problems;
}

std::vector<std::string> CheckBuiltGame(const SampleGameSources& sources, const std::filesystem::path& gameFolder) {
  std::vector<std::string> problems;
  for (const ManifestContainer& container : sources.manifest.containers) {
    const std::filesystem::path path = ContainerPath(container, gameFolder);
    // A set, so that a pack holding many textures is looked for once.
    std::set<std::string> files;
    for (const ManifestEntry& entry : container.entries) files.insert(FileOf(entry));
    if (container.kind != ContainerKind::Archive) {
      for (const std::string& file : files) {
        // A directory of that name does not count as the file.
        if (!std::filesystem::is_regular_file(path / file)) problems.push_back((path / file).string() + " is missing");
      }
      continue;
    }
    // Declared inside the loop, so each container is read through a reader of its own.
    vornSDK::Utility::CRFileSystem archive;
    if (!archive.Open(path.string())) {
      problems.push_back(path.string() + " does not open as an archive");
      continue;
    }
    for (const std::string& file : files) {
      // The archive is asked for the converted name, while the message keeps the manifest's
      // spelling.
      const std::string name = ToCp932(file, container.place);
      auto stream = archive.OpenFile(name);
      // The null test has to come first. Opening the stream is enough; its contents are not read
      // or compared.
      if (!stream || stream->IsInvalid()) problems.push_back(container.name + " does not yield " + file);
    }
  }
  return problems;
}

}  // namespace vorn_tools
