/*
 * Walks the manifest's containers and adds a line to `problems` for each thing a map entry needs
 * and the sample lacks, going on afterwards so that one run lists them together. Field.tbl is read
 * first, because the map walk needs two sets from it: the maps that have a row, and those whose
 * KeepState is not zero. Each map is then checked for its mesh files or its grid's chips, for its
 * event records and against those sets. The treasure box's motions are checked on their own,
 * before the maps.
 */
#include "sample_checks/world_reference_check.h"

#include <algorithm>
#include <cstdlib>
#include <optional>
#include <set>

#include "sample_world/sample_world.h"

namespace vorn_tools {
namespace {

// The treasure box's motions: 0 closed, 1 opening, 2 vanishing.
void CheckFieldObjectArt(const SampleGameSources& sources, std::vector<std::string>& problems) {
  for (const ManifestContainer& container : sources.manifest.containers) {
    for (const ManifestEntry& entry : container.entries) {
      if (entry.kind != "motions" || entry.name != "treasure00.ani") continue;
      const std::string frames = entry.Required("frames");
      // One more than the commas: "0,4,9" counts as three. An explicit count, where the entry has
      // one, takes the place of this number.
      const size_t listed = static_cast<size_t>(std::count(frames.begin(), frames.end(), ',')) + 1;
      const size_t count = entry.Has("count") ? static_cast<size_t>(std::stoul(entry.Required("count"))) : listed;
      if (count < 3) {
        problems.push_back("treasure00.ani: a treasure box needs motions 0 to 2 (" + Describe(entry.place) + ")");
      }
    }
  }
}

}  // namespace

void CheckWorldReferences(const SampleGameSources& sources, const NameSpaces& spaces,
                          std::vector<std::string>& problems) {
  // A name space that is absent from `spaces` counts as empty, so its names are reported as
  // missing.
  auto has = [&](const std::string& space, const std::string& name) {
    const auto it = spaces.find(space);
    return it != spaces.end() && it->second.count(name) != 0;
  };
  std::set<std::string> fieldMaps;
  std::set<std::string> keptMaps;
  // Without Field.tbl both sets stay empty: every map is then reported as having no row, and none
  // is treated as kept.
  if (const SampleTable* field = FindSampleTable(sources, "Field.tbl")) {
    const std::optional<size_t> keepColumn = FindColumn(field->source, "KeepState");
    for (const TableRow& row : field->source.rows) {
      const std::string& map = row.cells[0][0];
      fieldMaps.insert(map);
      // Base 0 reads decimal, 0x hexadecimal and 0-led octal alike; text that starts with no
      // number gives 0, so the map is not kept.
      if (keepColumn && static_cast<uint32_t>(std::strtoul(row.cells[*keepColumn][0].c_str(), nullptr, 0)) != 0) keptMaps.insert(map);
      // The map window's save block counts a name's length and its NUL in a byte.
      if (ToCp932(map, row.place).size() >= 255) {
        // 254 bytes and the NUL make 255, the most a byte holds; one more would need 256.
        problems.push_back("Field.tbl: the map name \"" + map + "\" is 255 bytes or longer (" + Describe(row.place) + ")");
      }
    }
  }
  CheckFieldObjectArt(sources, problems);
  for (const ManifestContainer& container : sources.manifest.containers) {
    for (const ManifestEntry& entry : container.entries) {
      if (entry.kind != "map") continue;
      const std::string where = " (" + Describe(entry.place) + ")";
      auto needFile = [&](const std::string& file, const std::string& what) {
        if (!has("file", file)) problems.push_back(entry.name + ", " + what + ": no file \"" + file + "\"" + where);
      };
      if (entry.Has("mesh")) {
        const std::string mesh = entry.Required("mesh");
        needFile(mesh, "mesh");
        needFile("0_" + mesh, "body mesh");
        if (entry.Option("camera", "no") == "yes") needFile("1_" + mesh, "camera mesh");
        if (entry.Option("hit", "no") == "yes") needFile("2_" + mesh, "hit mesh");
        if (entry.Has("minimap") && !has("texture", entry.Required("minimap"))) {
          problems.push_back(entry.name + ", minimap: no texture \"" + entry.Required("minimap") + "\"" + where);
        }
      } else {
        const std::string set = entry.Required("chips");
        // A set, so a chip laid in many cells is looked up, and reported, once per map.
        std::set<uint16_t> cells;
        for (const auto& row : ChipMapGrid(entry)) cells.insert(row.begin(), row.end());
        for (uint16_t cell : cells) {
          if (cell == 0) continue;
          const std::string stem = ChipStem(set, cell);
          needFile("0_" + stem + ".msh", "body chip");
          const std::string picture = set + "mini.ptx/" + stem;
          if (!has("texture", picture)) problems.push_back(entry.name + ", minimap: no texture \"" + picture + "\"" + where);
        }
      }
      for (const BmapEventEntry& event : MapEventEntries(entry)) {
        const SampleTable* pev = FindSampleTable(sources, event.pevFile);
        if (pev == nullptr) {
          problems.push_back(entry.name + ", events: no event records \"" + event.pevFile + "\"" + where);
          // With no table there is no record to look for, so the event yields one problem, not
          // two.
          continue;
        }
        if (FindPevRecord(*pev, event.recordId) == nullptr) {
          problems.push_back(entry.name + ", events: " + event.pevFile + " has no record " +
                             std::to_string(event.recordId) + where);
        }
      }
      if (!fieldMaps.count(entry.name)) problems.push_back(entry.name + ": no Field.tbl row" + where);
      if (keptMaps.count(entry.name)) {
        for (const BmapEventEntry& event : MapEventEntries(entry)) {
          // A kept map sees the night and the return to town, which the extra
          // pop points refuse.
          if (event.pevFile == "ExtraPopPoint.pev") {
            problems.push_back(entry.name + ": a map that keeps its objects holds ExtraPopPoint.pev rows" + where);
            // One such row is enough to refuse the map; further ones would repeat the same
            // message.
            break;
          }
        }
      }
    }
  }
}

}  // namespace vorn_tools
