/*
 * Reads room entries of a manifest into plans for the room kit and passes these on to get their
 * solids. Lists are cut into items at ';' and into words at blanks: an item's fixed words come
 * first, then its key=value words, which a callback per item type takes or refuses. The checks
 * count on FailEntry not returning, as the code after them indexes words they have just tested.
 * Apart from this, picture lines and body lines are paired by name, with pointers into the
 * manifest as the result.
 */
#include "sample_world/room_entries.h"

#include <stdexcept>

#include "sample_world/labyrinth_rock.h"
#include "sample_world/manifest_values.h"
#include "sample_world/sample_solids.h"

namespace vorn_tools {
namespace {

// The whole item goes along in quotes as the label of the number, so that a message can show where
// in a long list it stands.
float Number(const ManifestEntry& entry, const std::string& item, const std::string& text) {
  return ParseManifestFloat(entry, "\"" + item + "\"", text);
}

std::vector<float> Numbers(const ManifestEntry& entry, const std::string& item, const std::string& text, size_t count) {
  return ParseManifestFloats(entry, "\"" + item + "\"", text, count);
}

// The items of a ';' list, each split into its words.
std::vector<std::vector<std::string>> Items(const std::string& list) {
  std::vector<std::vector<std::string>> items;
  for (const std::string& item : ManifestItems(list, ';')) items.push_back(ManifestItems(item, ' '));
  return items;
}

std::string Joined(const std::vector<std::string>& words) {
  std::string text;
  for (const std::string& word : words) text += (text.empty() ? "" : " ") + word;
  return text;
}

// key=value words after the first `fixed` words of an item.
template <class Apply>
void Options(const ManifestEntry& entry, const std::vector<std::string>& item, size_t fixed, const Apply& apply) {
  // A word is cut at its first '=', so "turn=90" gives "turn" and "90". A word without '=' and a
  // key the callback refuses end in the same error. A key given twice keeps its last value.
  for (size_t k = fixed; k < item.size(); ++k) {
    const size_t equals = item[k].find('=');
    if (equals == std::string::npos || !apply(item[k].substr(0, equals), item[k].substr(equals + 1))) {
      FailEntry(entry, "\"" + Joined(item) + "\": no option \"" + item[k] + "\" here");
    }
  }
}

RoomDoor Door(const ManifestEntry& entry, const std::vector<std::string>& item) {
  const std::string text = Joined(item);
  // The count is tested first, as the words are indexed right after. The side must be a single
  // letter, so "north" is refused. Whether the door fits its wall is found out later, in AddDoor,
  // which knows the wall's range.
  if (item.size() < 2 || item[0].size() != 1 || std::string("nsew").find(item[0][0]) == std::string::npos) {
    FailEntry(entry, "doors: \"" + text + "\" is not <n|s|e|w> <where along the wall> [width=] [height=] [colour=]");
  }
  RoomDoor door;
  door.side = item[0][0];
  door.along = Number(entry, text, item[1]);
  Options(entry, item, 2, [&](const std::string& key, const std::string& value) {
    if (key == "width") door.width = Number(entry, text, value);
    else if (key == "height") door.height = Number(entry, text, value);
    else if (key == "colour") door.colour = ParseManifestColour(entry, "colour", value);
    else return false;
    return true;
  });
  return door;
}

RoomPiece Piece(const ManifestEntry& entry, const std::vector<std::string>& item) {
  const std::string text = Joined(item);
  if (item.size() < 2) FailEntry(entry, "pieces: \"" + text + "\" is not <kind> <x>,<z> [size=w,h,d] [turn=] [colour=]");
  RoomPiece piece;
  piece.kind = item[0];
  const std::vector<float> at = Numbers(entry, text, item[1], 2);
  piece.x = at[0];
  piece.z = at[1];
  Options(entry, item, 2, [&](const std::string& key, const std::string& value) {
    if (key == "size") {
      const std::vector<float> size = Numbers(entry, text, value, 3);
      piece.size = {size[0], size[1], size[2]};
    } else if (key == "turn") {
      piece.turn = Number(entry, text, value);
    } else if (key == "colour") {
      // So colour=#000000 is drawn nearly black instead of in the kind's colour.
      piece.colour = ParseManifestColour(entry, "colour", value);
      if (piece.colour == 0) piece.colour = 0x010101;  // 0 means the kind's own
    } else {
      return false;
    }
    return true;
  });
  return piece;
}

}  // namespace

RoomPlan ManifestRoomPlan(const ManifestEntry& entry) {
  RoomPlan plan;
  const std::vector<float> area = Numbers(entry, "area=", entry.Required("area"), 4);
  plan.x0 = area[0];
  plan.z0 = area[1];
  plan.x1 = area[2];
  plan.z1 = area[3];
  // Put as a negated "greater than", so that a NaN fails it too.
  if (!(plan.x1 > plan.x0 && plan.z1 > plan.z0)) FailEntry(entry, "area= is x0,z0,x1,z1 with x0 < x1 and z0 < z1");
  // The plan's defaults are handed in as the values to fall back on, so they are kept in one
  // place, RoomPlan.
  plan.wallHeight = static_cast<float>(ManifestNumber(entry, "height", plan.wallHeight, 0.5, 50));
  plan.wallThickness = static_cast<float>(ManifestNumber(entry, "thickness", plan.wallThickness, 0.05, 5));
  plan.tile = static_cast<float>(ManifestNumber(entry, "tile", plan.tile, 0.01, 100));
  plan.splitLength = static_cast<float>(ManifestNumber(entry, "split", plan.splitLength, 0, 100));
  if (entry.Has("floor")) plan.floorColour = ParseManifestColour(entry, "floor", entry.Required("floor"));
  if (entry.Has("wall")) plan.wallColour = ParseManifestColour(entry, "wall", entry.Required("wall"));
  if (entry.Has("trim")) plan.trimColour = ParseManifestColour(entry, "trim", entry.Required("trim"));
  for (const auto& item : Items(entry.Option("doors", ""))) plan.doors.push_back(Door(entry, item));
  // The order of the list matters: RoomSolids numbers the parts by it, so "counter ...; torch ..."
  // gives "counter1" and "torch2".
  for (const auto& item : Items(entry.Option("pieces", ""))) plan.pieces.push_back(Piece(entry, item));
  // This assigns and does not append, so it has to stand before any step that might add solids of
  // its own to the plan.
  if (entry.Has("shapes")) plan.extra = ManifestSolids(entry, "shapes");
  if (entry.Has("ways")) {
    try {
      // Comes last, when the area and the rest of the plan are already filled in. Its
      // std::invalid_argument knows nothing of the manifest and is turned into an error of this
      // entry.
      AddLabyrinthRock(ParseLabyrinthWays(entry.Required("ways")), plan);
    } catch (const std::invalid_argument& error) {
      FailEntry(entry, error.what());
    }
  }
  return plan;
}

// An unknown kind or a door that does not fit shows up while the solids are made, not while the
// text is read, so those errors are given the entry's name here.
std::vector<Solid> ManifestRoomSolids(const ManifestEntry& entry) {
  try {
    return RoomSolids(ManifestRoomPlan(entry));
  } catch (const std::invalid_argument& error) {
    FailEntry(entry, error.what());
  }
}

// The result points at entries inside `manifest`, which must outlive it and keep its containers
// and entries unchanged meanwhile. Two maps are filled first because a body's line may come before
// its picture's. If a name comes twice, the later line counts.
std::map<std::string, RoomPlace> RoomPlaces(const Manifest& manifest) {
  static const std::string Prefix = "0_";
  std::map<std::string, const ManifestEntry*> pictures, bodies;
  for (const ManifestContainer& container : manifest.containers) {
    for (const ManifestEntry& entry : container.entries) {
      if (entry.kind != "mesh") continue;
      if (entry.Option("shape", "") == "place") pictures[entry.name] = &entry;
      // "0_guild.msh" is kept under "guild.msh", the name its picture has. The shape is not looked
      // at, and a body without a picture drops out in the loop below.
      if (entry.name.compare(0, Prefix.size(), Prefix) == 0) bodies[entry.name.substr(Prefix.size())] = &entry;
    }
  }
  std::map<std::string, RoomPlace> places;
  for (const auto& [name, picture] : pictures) {
    const auto body = bodies.find(name);
    if (body != bodies.end()) places[name] = {picture, body->second};
  }
  return places;
}

}  // namespace vorn_tools
