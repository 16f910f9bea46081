/*
 * Turns each labyrinth entry of a manifest into the ordinary entries of its floors: a mesh, a
 * minimap texture and a map per floor. AddLabyrinthFloors walks the containers, reads an entry's
 * options with ReadLine and Looks, and calls AddFloor for each floor number in the range that is
 * not excepted. AddFloor builds a maze from the floor's number and the walker's step, then writes
 * that one maze out as option text, so mesh, minimap and map agree on where things stand. The
 * three entries refer to each other by name, and the lines returned record which floors were made.
 * Bad input ends in FailEntry, which the code relies on not to return.
 */
#include "sample_world/labyrinth_entries.h"

#include <cmath>
#include <cstdio>
#include <stdexcept>

#include "sample_world/labyrinth_contract.h"
#include "sample_world/labyrinth_maze.h"
#include "sample_world/manifest_values.h"
#include "sample_world/plan_picture.h"
#include "sample_world/sample_characters.h"

namespace vorn_tools {
namespace {

// Named skips four characters after finding this text, so its length and that number go together.
constexpr const char* FloorNumber = "%02d";

std::string Number(float value) { return ManifestNumberText(value); }

std::string At(float x, float z) { return Number(x) + ",0," + Number(z); }

// The name with the floor's number in place of "%02d".
std::string Named(const std::string& pattern, uint32_t floor) {
  // Only the first placeholder is replaced: floor 7 turns "a%02db" into "a07b". The pattern must
  // hold one, so option values pass through Pattern before they get here.
  const size_t at = pattern.find(FloorNumber);
  char number[16];
  std::snprintf(number, sizeof number, "%02u", floor);
  return pattern.substr(0, at) + number + pattern.substr(at + 4);
}

// The option's pattern, refused without a place for the floor's number.
std::string Pattern(const ManifestEntry& entry, const std::string& key, const std::string& pattern) {
  if (pattern.find(FloorNumber) == std::string::npos) {
    FailEntry(entry, key + "= \"" + pattern + "\" holds no %02d for the floor's number");
  }
  return pattern;
}

LabyrinthLine ReadLine(const Manifest& manifest, const ManifestEntry& entry) {
  LabyrinthLine line;
  line.place = entry.place;
  line.maps = Pattern(entry, "map", entry.name);
  const std::vector<std::string> range = ManifestFields(entry.Required("floors"), '-');
  if (range.size() != 2) FailEntry(entry, "floors= is <first>-<last>");
  // Both ends are capped at 99, which keeps every floor's number at two digits in its names.
  line.first = ParseManifestWhole(entry, "floors", range[0], 99);
  line.last = ParseManifestWhole(entry, "floors", range[1], 99);
  for (const std::string& skip : ManifestItems(entry.Option("except", ""), ',')) {
    line.others.insert(ParseManifestWhole(entry, "except", skip, 99));
  }
  line.walker = entry.Required("walker");
  const float step = WalkerStep(manifest, line.walker, entry);
  // Written as a negation so that a NaN step is refused along with zero and negative ones.
  if (!(step > 0)) FailEntry(entry, "the walker's step is " + Number(step) + " a frame");
  return line;
}

struct Look {
  std::string floor, wall;
};

std::vector<Look> Looks(const ManifestEntry& entry) {
  std::vector<Look> looks;
  for (const std::string& item : ManifestItems(entry.Required("looks"), ';')) {
    const std::vector<std::string> colours = ManifestFields(item, ',');
    if (colours.size() != 2) FailEntry(entry, "looks: \"" + item + "\" is not #floor,#wall");
    // The parsed value is dropped, since a look keeps the colour as text for the mesh's options.
    for (const std::string& colour : colours) ParseManifestColour(entry, "looks", colour);
    looks.push_back({colours[0], colours[1]});
  }
  // AddLabyrinthFloors takes a remainder by the number of looks, so an empty list would divide by
  // zero.
  if (looks.empty()) FailEntry(entry, "looks= gives no look");
  return looks;
}

// An exit's arch against the stone it stands on: two posts under a lintel
// round a dark doorway, none of their faces in the stone's plane or each
// other's. The way on lights its doorway with a mesh of its own.
std::string ArchShapes(const LabyrinthSpot& arch, const std::string& frame, const std::string& doorway) {
  // An arch facing along z has its width along x. One facing along x has the width and depth of
  // each box swapped in the size text.
  const bool acrossX = std::fabs(arch.facingZ) > 0.5f;
  std::string shapes;
  const auto box = [&](float along, float width, float y, float height, float out, float depth,
                       const std::string& colour) {
    // `out` is the gap between the arch's plane and the box's back, while the shape is placed by
    // its centre. A post with out 0.01 and depth 0.3 is centred 0.16 in front of the plane.
    const float middle = out + depth / 2;
    // `along` runs sideways, at right angles to the facing. For a facing of (0, 1) it adds to x
    // and `middle` adds to z; for (1, 0) it is taken from z and `middle` adds to x.
    const float x = arch.x + arch.facingX * middle + arch.facingZ * along;
    const float z = arch.z + arch.facingZ * middle - arch.facingX * along;
    const std::string size = acrossX ? Number(width) + "," + Number(height) + "," + Number(depth)
                                     : Number(depth) + "," + Number(height) + "," + Number(width);
    shapes += (shapes.empty() ? "" : "; ") + std::string("box size=") + size + " at=" + Number(x) + "," +
              Number(y + height / 2) + "," + Number(z) + " colour=" + colour;
  };
  // The posts rise to 2.95, a little into the lintel that starts at 2.9, and their fronts at 0.31
  // stay behind the lintel's at 0.35. The doorway fills the 2.25 between them with a width of
  // 2.24.
  for (const float side : {-1.3f, 1.3f}) box(side, 0.35f, 0, 2.95f, 0.01f, 0.3f, frame);
  box(0, 3.0f, 2.9f, 0.4f, 0.01f, 0.34f, frame);
  box(0, 2.24f, 0, 2.9f, 0.02f, 0.04f, doorway);
  return shapes;
}

std::string WaysText(const LabyrinthWays& ways) {
  std::string text;
  for (const std::string& row : ways) text += (text.empty() ? "" : "/") + row;
  return text;
}

// Whole cells of the minimap's picture (32 pixels) from the origin past the floor.
std::string PlanSize(const LabyrinthMaze& maze) {
  // Rounding up keeps the floor's far edge inside the picture: 33 pixels become 64, while 32 stay
  // 32.
  const auto pixels = [](float units) {
    return std::to_string(static_cast<int>(std::ceil(units * PlanPixelsPerUnit / 32)) * 32);
  };
  // The floor extends from the origin towards negative z, so its depth is z0 with the sign turned.
  return pixels(maze.x1()) + "x" + pixels(-maze.z0());
}

// The floor's mesh, minimap and map entries, after `out`'s others.
LabyrinthFloorEntries AddFloor(const ManifestEntry& line, uint32_t floor, float step, const Look& look,
                               std::vector<ManifestEntry>& out) {
  // The walker's step sets the limit handed to the maze, so changing the walking motion can change
  // the floors.
  const LabyrinthMaze maze = MakeLabyrinthMaze(floor, LabyrinthWalkLimit(floor, step));
  LabyrinthFloorEntries made{floor, Named(line.name, floor), Named(Pattern(line, "mesh", line.Required("mesh")), floor),
                             Named(Pattern(line, "minimap", line.Required("minimap")), floor)};

  ManifestEntry mesh{"mesh", made.mesh, {}, line.place};
  mesh.options = {{"shape", "place"},
                  {"texture", line.Required("texture")},
                  {"area", Number(maze.x0) + "," + Number(maze.z0()) + "," + Number(maze.x1()) + "," + Number(maze.z1)},
                  {"floor", look.floor},
                  {"wall", look.wall},
                  {"trim", line.Required("trim")},
                  {"tile", line.Required("tile")},
                  {"ways", WaysText(maze.ways)}};
  std::string pieces, shapes;
  for (const LabyrinthSpot& torch : maze.torches) {
    pieces += (pieces.empty() ? "" : "; ") + std::string("torch ") + Number(torch.x) + "," + Number(torch.z);
  }
  for (const LabyrinthSpot& arch : maze.arches) {
    shapes += (shapes.empty() ? "" : "; ") + ArchShapes(arch, line.Required("arch"), line.Required("doorway"));
  }
  mesh.options["pieces"] = pieces;
  mesh.options["shapes"] = shapes;
  out.push_back(mesh);

  if (made.minimap.find(".ptx/") == std::string::npos) FailEntry(line, "minimap= is <pack.ptx>/<entry>");
  ManifestEntry plan{"texture", made.minimap, {}, line.place};
  plan.options = {{"fill", "plan"},
                  {"plan", made.mesh},
                  {"size", PlanSize(maze)},
                  {"background", line.Required("minimapbackground")}};
  out.push_back(plan);

  std::string placements, events;
  for (size_t k = 0; k < maze.arrivals.size(); ++k) {
    const LabyrinthSpot& a = maze.arrivals[k];
    // Each placement is written as number:position:facing, with semicolons between them.
    placements += (k == 0 ? "" : ";") + std::to_string(k) + ":" + At(a.x, a.z) + ":" + Number(a.facingX) + ",0," +
                  Number(a.facingZ);
  }
  const auto event = [&](uint32_t number, const char* file, uint32_t record, const LabyrinthSpot& at,
                         const std::string& more) {
    events += (events.empty() ? "" : ";") + std::to_string(number) + ":" + file + ":" + std::to_string(record) + ":" +
              At(at.x, at.z) + more;
  };
  // An exit looks at the arch on its end wall; exit k is its record's k.
  for (uint32_t k = 0; k < maze.exits.size(); ++k) {
    // Exits and arches are matched by index, so the maze must list them in the same order, with an
    // arch for every exit. The arch's facing is negated to turn the exit back towards it.
    const LabyrinthSpot& arch = maze.arches[k];
    event(LabyrinthFirstExit + k, LabyrinthExitRecords, LabyrinthFirstExit + k, maze.exits[k],
          ":" + Number(-arch.facingX) + ",0," + Number(-arch.facingZ));
  }
  for (uint32_t k = 0; k < maze.popPoints.size(); ++k) {
    // Pop point k is event 80 + k with record 1 + k, so the second is event 81 of record 2.
    event(LabyrinthFirstPopPoint + k, LabyrinthPopPointRecords, 1 + k, maze.popPoints[k], ":0,0,1:2,0,2");
  }
  for (uint32_t k = 0; k < maze.boxSpots.size(); ++k) {
    // Spots count up from 70 and pop points from 80, so event numbers stay distinct only with ten
    // spots or fewer.
    event(LabyrinthFirstBoxSpot + k, LabyrinthBoxSpotRecords, LabyrinthBoxSpotRecord, maze.boxSpots[k], "");
  }
  ManifestEntry map{"map", made.map, {}, line.place};
  map.options = {{"mesh", made.mesh},
                 {"background", line.Required("background")},
                 {"fog", line.Required("fog")},
                 {"minimap", made.minimap},
                 {"camera", "yes"},
                 {"hit", "yes"},
                 {"placements", placements},
                 {"events", events}};
  out.push_back(map);
  return made;
}

}  // namespace

std::string LabyrinthLine::MapOf(uint32_t floor) const { return Named(maps, floor); }

bool LabyrinthLine::Holds(const std::string& map) const {
  // Goes over the whole range without looking at the excepted floors: with floors 1-5 except 3,
  // the map name of floor 3 still belongs to the line.
  for (uint32_t floor = first; floor <= last; ++floor) {
    if (MapOf(floor) == map) return true;
  }
  return false;
}

float WalkerStep(const Manifest& manifest, const std::string& walker, const ManifestEntry& from) {
  // Splits at the last colon, so the file's name may hold colons itself.
  const size_t colon = walker.rfind(':');
  if (colon == std::string::npos) FailEntry(from, "walker= is <motions file>:<motion>");
  const std::string file = walker.substr(0, colon);
  const uint32_t motion = ParseManifestWhole(from, "walker", walker.substr(colon + 1), 65535);
  for (const ManifestContainer& container : manifest.containers) {
    for (const ManifestEntry& entry : container.entries) {
      if (entry.kind != "motions" || entry.name != file) continue;
      for (const MotionKey& key : MotionKeys(entry)) {
        if (key.motion != motion || key.kind != "Translation") continue;
        const std::vector<float> move = ParseManifestFloats(entry, "Translation key", key.value, 3);
        // The step is the length over the ground, leaving out the height: a key of 3,1,4 gives 5.
        // The first Translation key of the motion decides, and later ones are not read.
        return std::hypot(move[0], move[2]);
      }
      // The first motions entry of that name settles the search; one without the key fails here,
      // even if a later entry shares the name.
      FailEntry(from, "walker=" + walker + ": motion " + std::to_string(motion) + " of " + file +
                          " has no Translation key");
    }
  }
  FailEntry(from, "walker=" + walker + ": no motions entry " + file);
}

std::vector<LabyrinthLine> AddLabyrinthFloors(Manifest& manifest) {
  std::vector<LabyrinthLine> lines;
  for (ManifestContainer& container : manifest.containers) {
    // The entries are gathered in a new list because the old one is still being walked, and
    // WalkerStep searches it too. The floors take the place of their labyrinth entry, and the
    // other entries keep their order.
    std::vector<ManifestEntry> entries;
    for (const ManifestEntry& entry : container.entries) {
      if (entry.kind != "labyrinth") {
        entries.push_back(entry);
        continue;
      }
      if (container.kind != ContainerKind::Archive) FailEntry(entry, "a labyrinth's floors go into an [archive]");
      entry.AllowOnly({"floors", "except", "mesh", "minimap", "minimapbackground", "texture", "tile", "walker", "looks",
                       "trim", "arch", "doorway", "background", "fog"});
      LabyrinthLine line = ReadLine(manifest, entry);
      const float step = WalkerStep(manifest, line.walker, entry);
      const std::vector<Look> looks = Looks(entry);
      for (uint32_t floor = line.first; floor <= line.last; ++floor) {
        if (line.others.count(floor)) continue;
        try {
          // The look follows from the floor's own number, so excepting a floor does not shift the
          // looks of the others. With two looks, floor 3 takes the second.
          line.floors.push_back(AddFloor(entry, floor, step, looks[floor % looks.size()], entries));
        } catch (const std::runtime_error& error) {
          // A ManifestError goes on unchanged; any other runtime_error is reported against the
          // labyrinth's entry.
          if (dynamic_cast<const ManifestError*>(&error) != nullptr) throw;
          FailEntry(entry, error.what());
        }
      }
      // Catches a range whose floors are all excepted, and also a reversed one such as 5-3, for
      // which the loop never runs.
      if (line.floors.empty()) FailEntry(entry, "floors= leaves no floor");
      lines.push_back(std::move(line));
    }
    container.entries = std::move(entries);
  }
  return lines;
}

}  // namespace vorn_tools
