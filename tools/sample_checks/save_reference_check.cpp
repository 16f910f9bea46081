/*
 * Checks saved games against the sample they belong to: the names they refer to, the cell counts
 * of visited maps and the slots of worn items. CheckSaveReferences builds the table of wearable
 * items once through WearableSlots, then runs the three tests for each save and appends a problem
 * line for each mismatch. Slot numbers tie the parts together, so WearableSlots, slotNames and the
 * worn items' slots must keep the same order.
 */
#include "sample_checks/save_reference_check.h"

#include <map>

#include "sample_world/sample_world.h"

namespace vorn_tools {
namespace {

// Item id -> the slot it is worn in, from the equipment tables' rows.
std::map<std::string, int> WearableSlots(const SampleGameSources& sources) {
  std::map<std::string, int> slots;
  for (const SampleTable& table : sources.tables) {
    const TableSource& source = table.source;
    const std::string& name = source.tableName;
    // -1 marks a table without a fixed slot; armour is the one such case kept, since its slot
    // depends on the row.
    int slot = -1;
    if (name == "WeponItem.tbl" || name == "FixWeponItem.tbl") slot = 0;
    if (name == "RingItem.tbl" || name == "FixRingItem.tbl") slot = 1;
    const bool armour = name == "GuardItem.tbl" || name == "FixGuardItem.tbl";
    if (slot < 0 && !armour) continue;
    const std::optional<size_t> part = FindColumn(source, "Part");
    for (const TableRow& row : source.rows) {
      const std::string id = NameOfValue(source.columns[0], row.cells[0].front());
      if (!armour) {
        slots[id] = slot;
      } else if (part) {
        // Armour follows weapon 0 and ring 1, so Part is shifted by 2: Part 1 gives slot 3,
        // "hands". Without a Part column the table's items stay out of the map and count as not
        // wearable.
        slots[id] = 2 + static_cast<int>(std::stoul(row.cells[*part].front(), nullptr, 0));
      }
    }
  }
  return slots;
}

}  // namespace

void CheckSaveReferences(const SampleGameSources& sources, const NameSpaces& spaces, std::vector<std::string>& problems) {
  // Indexed by a worn item's slot without a range test, so that slot must be 0 to 4.
  static const char* const slotNames[] = {"weapon", "ring", "body", "hands", "legs"};
  const std::map<std::string, int> wearable = WearableSlots(sources);
  for (const SampleSaveSource& source : sources.saves) {
    const std::string& file = sources.manifest.containers[source.container].entries[source.entry].name;
    for (const SaveReference& ref : source.save.references) {
      const auto space = spaces.find(ref.space);
      if (space == spaces.end() || space->second.count(ref.name) == 0) {
        problems.push_back(file + ": no " + ref.space + " \"" + ref.name + "\" (" + Describe(ref.place) + ")");
      }
    }
    for (const VisitedSaveMap& visited : source.save.visited) {
      for (const ManifestContainer& container : sources.manifest.containers) {
        for (const ManifestEntry& entry : container.entries) {
          if (entry.kind != "map" || entry.name != visited.mapName) continue;
          const size_t cells = ChipMapCellCount(entry);
          // A count of 0 gives nothing to compare with, so such a map is passed over. Otherwise
          // the counts must be equal: a map of 400 cells refuses a save that holds 300.
          if (cells == 0 || cells == visited.cells) continue;
          problems.push_back(file + ": " + visited.mapName + " has " + std::to_string(cells) + " cells, not " +
                             std::to_string(visited.cells) + " (" + Describe(visited.place) + ")");
        }
      }
    }
    for (const WornSaveItem& worn : source.save.worn) {
      const auto slot = wearable.find(std::to_string(worn.id));
      // An item absent from the equipment tables and one worn in the wrong slot both fail here and
      // get the same message.
      if (slot != wearable.end() && slot->second == worn.slot) continue;
      problems.push_back(file + ": item " + std::to_string(worn.id) + " is not worn in the " + slotNames[worn.slot] +
                         " slot (" + Describe(worn.place) + ")");
    }
  }
}

}  // namespace vorn_tools
