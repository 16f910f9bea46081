/*
 * Turns each labyrinth line of a manifest into mesh, texture and map entries, one of each for
 * every floor it covers. AddLabyrinthFloors walks the containers, gets the hero's step from
 * WalkerStep and hands each floor to AddFloor, which has the maze drawn and writes it out as
 * option text. Nothing is kept between floors, so a floor's entries follow from its number, the
 * line and the step. Bad input found here is thrown as a ManifestError at the labyrinth line.
 */
#include "sample_world/labyrinth_floors.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <set>
#include <sstream>
#include <stdexcept>

#include "sample_world/labyrinth_maze.h"
#include "sample_world/plan_picture.h"
#include "sample_world/sample_content.h"

namespace vorn_tools {
namespace {

// An empty text gives no parts and a separator at the end adds none, so "1,2," is two parts; an
// empty part in the middle is kept, so "1,,2" is three.
std::vector<std::string> Split(const std::string& text, char separator) {
  std::vector<std::string> parts;
  std::istringstream in(text);
  for (std::string part; std::getline(in, part, separator);) parts.push_back(part);
  return parts;
}

// Being noreturn, it may stand as the last statement of a function with a result, as in
// WalkerStep.
[[noreturn]] void Fail(const ManifestEntry& entry, const std::string& what) {
  throw ManifestError(entry.place, "labyrinth " + entry.name + ": " + what);
}

// The end pointer finds text after the digits, as in "5x". A number too large for a long comes
// back as LONG_MAX and fails the upper bound too.
int WholeNumber(const ManifestEntry& entry, const std::string& text, const std::string& what) {
  char* end = nullptr;
  const long value = std::strtol(text.c_str(), &end, 10);
  if (text.empty() || *end != 0 || value < 0 || value > 99) Fail(entry, what + ": \"" + text + "\" is not 0 to 99");
  return static_cast<int>(value);
}

// Tiny values become "0" because "%g" would print a negative zero as "-0", and the maze makes
// those when it negates a facing of 0.
std::string Number(float value) {
  if (std::fabs(value) < 1e-6f) return "0";
  char text[32];
  std::snprintf(text, sizeof text, "%g", value);
  return text;
}

std::string At(float x, float z) { return Number(x) + ",0," + Number(z); }

// The name with the floor's number in place of "%02d".
std::string Named(const ManifestEntry& entry, const std::string& key, const std::string& pattern, int floor) {
  // Only the first "%02d" is replaced. The pattern itself never serves as a printf format, so
  // other percent signs in it pass through unchanged.
  const size_t at = pattern.find("%02d");
  if (at == std::string::npos) Fail(entry, key + "= \"" + pattern + "\" holds no %02d for the floor's number");
  char number[8];
  std::snprintf(number, sizeof number, "%02d", floor);
  return pattern.substr(0, at) + number + pattern.substr(at + 4);
}

// Both ends of the range count: floors=0-3 except=1 gives 0, 2, 3. Exceptions outside the range
// have no effect, and a range whose first is above its last ends as "leaves no floor".
std::vector<int> Floors(const ManifestEntry& entry) {
  const std::vector<std::string> range = Split(entry.Required("floors"), '-');
  if (range.size() != 2) Fail(entry, "floors= is <first>-<last>");
  const int first = WholeNumber(entry, range[0], "floors"), last = WholeNumber(entry, range[1], "floors");
  std::set<int> except;
  for (const std::string& skip : Split(entry.Option("except", ""), ','))
    except.insert(WholeNumber(entry, skip, "except"));
  std::vector<int> floors;
  for (int floor = first; floor <= last; ++floor) {
    if (!except.count(floor)) floors.push_back(floor);
  }
  if (floors.empty()) Fail(entry, "floors= leaves no floor");
  return floors;
}

struct Look {
  std::string floor, wall;
};

std::vector<Look> Looks(const ManifestEntry& entry) {
  std::vector<Look> looks;
  for (const std::string& item : Split(entry.Required("looks"), ';')) {
    const std::vector<std::string> colours = Split(item, ',');
    if (colours.size() != 2) Fail(entry, "looks: \"" + item + "\" is not #floor,#wall");
    // Parsed for the check alone: the result is dropped and the colour goes on as text.
    for (const std::string& colour : colours) ParseManifestColour(entry, "looks", colour);
    looks.push_back({colours[0], colours[1]});
  }
  if (looks.empty()) Fail(entry, "looks= gives no look");
  return looks;
}

// An exit's arch against the stone it stands on: two posts under a lintel
// round a dark doorway, none of their faces in the stone's plane or each
// other's. The way on lights its doorway with a mesh of its own.
std::string ArchShapes(const LabyrinthSpot& arch, const std::string& frame, const std::string& doorway) {
  // A facing is 1 or -1 on one axis and 0 on the other, so 0.5 tells them apart. An arch facing
  // along z has its width along x.
  const bool acrossX = std::fabs(arch.facingZ) > 0.5f;
  std::string shapes;
  // `along` runs sideways on the wall from the arch's middle, `y` is the box's foot and `out` the
  // gap between stone and box. The position written is the box's middle: facing +x, a box with out
  // 0.01 and depth 0.3 sits at arch.x + 0.16 and arch.z - along.
  const auto box = [&](float along, float width, float y, float height, float out, float depth,
                       const std::string& colour) {
    const float middle = out + depth / 2;
    const float x = arch.x + arch.facingX * middle + arch.facingZ * along;
    const float z = arch.z + arch.facingZ * middle - arch.facingX * along;
    const std::string size = acrossX ? Number(width) + "," + Number(height) + "," + Number(depth)
                                     : Number(depth) + "," + Number(height) + "," + Number(width);
    shapes += (shapes.empty() ? "" : "; ") + std::string("box size=") + size + " at=" + Number(x) + "," +
              Number(y + height / 2) + "," + Number(z) + " colour=" + colour;
  };
  // The posts span 1.125 to 1.475 either side of the middle, so the doorway, 1.12 to each side,
  // ends just short of them. They rise to 2.95, into the lintel that starts at 2.9, and the
  // lintel's front stands 0.04 before theirs.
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
  // Rounds up to a whole cell: 100 pixels are 3.125 cells, so 4 cells or 128 pixels.
  const auto pixels = [](float units) {
    return std::to_string(static_cast<int>(std::ceil(units * PlanPixelsPerUnit / 32)) * 32);
  };
  // The floor lies towards +x and -z of the origin, so its far edges are x1 and z0, and z0 is
  // negated to give a length.
  return pixels(maze.x1()) + "x" + pixels(-maze.z0());
}

void AddFloor(const ManifestEntry& line, int floor, float step, const Look& look, std::vector<ManifestEntry>& out) {
  // The step decides which drawn mazes are accepted, so another walker can change a floor's maze.
  // Throws a plain runtime_error when no draw fits.
  const LabyrinthMaze maze =
      MakeLabyrinthMaze(static_cast<uint32_t>(floor), LabyrinthWalkLimit(static_cast<uint32_t>(floor), step));
  const std::string meshName = Named(line, "mesh", line.Required("mesh"), floor);
  const std::string minimap = Named(line, "minimap", line.Required("minimap"), floor);
  const std::string trim = line.Required("trim");

  ManifestEntry mesh{"mesh", meshName, {}, line.place};
  mesh.options = {{"shape", "place"},
                  {"texture", line.Required("texture")},
                  {"area", Number(maze.x0) + "," + Number(maze.z0()) + "," + Number(maze.x1()) + "," + Number(maze.z1)},
                  {"floor", look.floor},
                  {"wall", look.wall},
                  {"trim", trim},
                  {"tile", "0.33"},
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

  if (minimap.find(".ptx/") == std::string::npos) Fail(line, "minimap= is <pack.ptx>/<entry>");
  ManifestEntry plan{"texture", minimap, {}, line.place};
  plan.options = {{"fill", "plan"}, {"plan", meshName}, {"size", PlanSize(maze)}, {"background", "#181818"}};
  out.push_back(plan);

  std::string placements, events;
  // Each is <number>:<position>:<facing>; arrival 0 at x 20, z -24 facing north reads
  // "0:20,0,-24:0,0,1".
  for (size_t k = 0; k < maze.arrivals.size(); ++k) {
    const LabyrinthSpot& a = maze.arrivals[k];
    placements += (k == 0 ? "" : ";") + std::to_string(k) + ":" + At(a.x, a.z) + ":" + Number(a.facingX) + ",0," +
                  Number(a.facingZ);
  }
  // `more` brings its own leading colon, or is empty for an event that ends at its position.
  const auto event = [&](uint32_t number, const char* file, uint32_t record, const LabyrinthSpot& at,
                         const std::string& more) {
    events += (events.empty() ? "" : ";") + std::to_string(number) + ":" + file + ":" + std::to_string(record) + ":" +
              At(at.x, at.z) + more;
  };
  // An exit looks at the arch on its end wall.
  for (uint32_t k = 0; k < maze.exits.size(); ++k) {
    // The maze adds one arch for each exit in the same order, so k pairs them. The arch faces away
    // from its wall; the negated facing turns the exit towards it.
    const LabyrinthSpot& arch = maze.arches[k];
    event(1 + k, "ExtraMapChange.pev", 1 + k, maze.exits[k],
          ":" + Number(-arch.facingX) + ",0," + Number(-arch.facingZ));
  }
  for (uint32_t k = 0; k < maze.popPoints.size(); ++k) {
    event(80 + k, "ExtraPopPoint.pev", 1 + k, maze.popPoints[k], ":0,0,1:2,0,2");
  }
  // All the boxes share record 1. An eleventh would take number 80, which is the first pop
  // point's.
  for (uint32_t k = 0; k < maze.boxSpots.size(); ++k) event(70 + k, "TreasurePoint.pev", 1, maze.boxSpots[k], "");
  ManifestEntry map{"map", Named(line, "map", line.name, floor), {}, line.place};
  map.options = {{"mesh", meshName},
                 {"background", line.Required("background")},
                 {"fog", line.Required("fog")},
                 {"minimap", minimap},
                 {"camera", "yes"},
                 {"hit", "yes"},
                 {"placements", placements},
                 {"events", events}};
  out.push_back(map);
}

}  // namespace

float WalkerStep(const Manifest& manifest, const std::string& walker, const ManifestEntry& from) {
  const size_t colon = walker.rfind(':');
  if (colon == std::string::npos) Fail(from, "walker= is <motions file>:<motion>");
  const std::string file = walker.substr(0, colon), motion = walker.substr(colon + 1);
  for (const ManifestContainer& container : manifest.containers) {
    for (const ManifestEntry& entry : container.entries) {
      // The first motions entry of that name decides: if it lacks the key, later ones aren't
      // tried.
      if (entry.kind != "motions" || entry.name != file) continue;
      for (const std::string& key : Split(entry.Option("keys", ""), ';')) {
        // <motion>:Translation:<frames>:<x>,<y>,<z>
        const std::vector<std::string> fields = Split(key, ':');
        // The motion is compared as text. For motion 2, a key "2:Translation:1:0,5,-30" gives a
        // step of 30, as y is left out.
        if (fields.size() != 4 || fields[0] != motion || fields[1] != "Translation") continue;
        const std::vector<std::string> move = Split(fields[3], ',');
        if (move.size() != 3) break;
        return std::hypot(std::strtof(move[0].c_str(), nullptr), std::strtof(move[2].c_str(), nullptr));
      }
      Fail(from, "walker=" + walker + ": motion " + motion + " of " + file + " has no Translation key");
    }
  }
  Fail(from, "walker=" + walker + ": no motions entry " + file);
}

void AddLabyrinthFloors(Manifest& manifest) {
  for (ManifestContainer& container : manifest.containers) {
    std::vector<ManifestEntry> entries;
    for (const ManifestEntry& entry : container.entries) {
      if (entry.kind != "labyrinth") {
        // Copied, not moved: WalkerStep still searches this container's old entries for later
        // labyrinth lines.
        entries.push_back(entry);
        continue;
      }
      if (container.kind != ContainerKind::Archive) Fail(entry, "a labyrinth's floors go into an [archive]");
      entry.AllowOnly({"floors", "except", "mesh", "minimap", "texture", "walker", "looks", "trim", "arch", "doorway",
                       "background", "fog"});
      const float step = WalkerStep(manifest, entry.Required("walker"), entry);
      // Written as a negation so that NaN fails too. A coordinate that isn't a number reads as 0
      // and can end here.
      if (!(step > 0)) Fail(entry, "the walker's step is " + Number(step) + " a frame");
      const std::vector<Look> looks = Looks(entry);
      for (const int floor : Floors(entry)) {
        try {
          // The look goes by the floor's number, not its place in the list, so an excepted floor
          // doesn't shift the looks of those after it.
          AddFloor(entry, floor, step, looks[static_cast<size_t>(floor) % looks.size()], entries);
        } catch (const std::runtime_error& error) {
          // A ManifestError already has its place and goes on unchanged; other errors, such as the
          // maze's, get the line's place below.
          if (dynamic_cast<const ManifestError*>(&error) != nullptr) throw;
          Fail(entry, error.what());
        }
      }
    }
    // Swapped in only after the loop, which still reads the old list; if a floor throws, this
    // container keeps its entries.
    container.entries = std::move(entries);
  }
}

}  // namespace vorn_tools
