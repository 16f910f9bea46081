/*
 * Turns the text of a manifest option into solids and doors, and solids back into text. The value
 * is split at ';' and each item goes either to the solid reader or to the door reader, whose door
 * is then expanded into boxes, so the callers of ManifestSolids get plain solids only.
 * ManifestDoors walks the same text on its own and keeps just the doors. A fault inside an item is
 * reported with that item's text.
 */
#include "sample_world/sample_solids.h"

#include <map>
#include <set>
#include <sstream>

#include "sample_world/manifest_values.h"

namespace vorn_tools {
namespace {

// The parsers pass the item's whole text as `solid`, so a message quotes what stands in the
// manifest. Being [[noreturn]], it lets ParseSolid use `found` after the check without a fallback.
[[noreturn]] void Fail(const ManifestEntry& entry, const std::string& solid, const std::string& what) {
  FailEntry(entry, "solid \"" + solid + "\": " + what);
}

float Number(const ManifestEntry& entry, const std::string& solid, const std::string& text) {
  return ParseManifestFloat(entry, "solid \"" + solid + "\"", text);
}

Vec3 Triple(const ManifestEntry& entry, const std::string& solid, const std::string& text) {
  const std::vector<float> v = ParseManifestFloats(entry, "solid \"" + solid + "\"", text, 3);
  return {v[0], v[1], v[2]};
}

float Positive(const ManifestEntry& entry, const std::string& solid, const std::string& text) {
  const float value = Number(entry, solid, text);
  // Written as a negated comparison so that NaN, for which `value > 0` is false, is refused along
  // with zero and negative numbers.
  if (!(value > 0)) Fail(entry, solid, "\"" + text + "\" is not above 0");
  return value;
}

// The first word picks the kind, which sets the default size and the allowed options; the other
// words are applied in the order written. A repeated option, or radius= after radii=, therefore
// overwrites the earlier value.
Solid ParseSolid(const ManifestEntry& entry, const std::string& text) {
  std::istringstream words(text);
  std::string kind;
  words >> kind;
  // Doors are absent here because ManifestSolids sends them to ParseDoor before this is reached.
  static const std::map<std::string, SolidKind> kinds = {
      {"box", SolidKind::Box}, {"cylinder", SolidKind::Cylinder}, {"sphere", SolidKind::Sphere}, {"cone", SolidKind::Cone}};
  const auto found = kinds.find(kind);
  if (found == kinds.end()) Fail(entry, text, "the kind is box, cylinder, sphere, cone or door");
  Solid solid;
  solid.kind = found->second;
  // What `size` holds depends on the kind: a box has its three edge lengths, a sphere its three
  // radii, a cylinder or cone the base radius and the height, with a cylinder's top radius third.
  // The 0 there stands for "no top= given".
  solid.size = solid.kind == SolidKind::Box ? Vec3{1, 1, 1} : Vec3{0.5f, 1, solid.kind == SolidKind::Sphere ? 0.5f : 0};
  if (solid.kind == SolidKind::Sphere) solid.size = {0.5f, 0.5f, 0.5f};
  // These go with all four kinds, and the inserts add those of one kind. Because the set is tested
  // before the chain of branches, the branches need not ask for the kind again: only a cylinder
  // can reach the last one with top=.
  std::set<std::string> allowed = {"at", "turn", "colour", "sides", "tile", "part"};
  if (solid.kind == SolidKind::Box) allowed.insert({"size", "split"});
  if (solid.kind == SolidKind::Sphere) allowed.insert({"radius", "radii"});
  if (solid.kind == SolidKind::Cylinder) allowed.insert({"radius", "height", "top", "open"});
  if (solid.kind == SolidKind::Cone) allowed.insert({"radius", "height"});
  std::string word;
  while (words >> word) {
    const size_t equals = word.find('=');
    // Without '=' `equals` is npos and the key becomes the whole word, so the check below has to
    // test npos too, or a bare "at" would pass as an allowed key.
    const std::string key = word.substr(0, equals);
    const std::string value = equals == std::string::npos ? "" : word.substr(equals + 1);
    if (equals == std::string::npos || !allowed.count(key)) Fail(entry, text, "a " + kind + " takes no \"" + word + "\"");
    if (key == "at") {
      solid.at = Triple(entry, text, value);
    } else if (key == "turn") {
      solid.turn = Triple(entry, text, value);
    } else if (key == "colour") {
      solid.colour = ParseManifestColour(entry, "colour", value);
    } else if (key == "part") {
      if (value.empty()) Fail(entry, text, "part= needs a name");
      solid.part = value;
    } else if (key == "sides") {
      const float sides = Number(entry, text, value);
      // The comparison with the cast refuses fractions: 6.5 becomes 6 and differs. The range is
      // tested first, so a huge number is refused before it is cast.
      if (sides < 3 || sides > 32 || sides != static_cast<int>(sides)) Fail(entry, text, "sides= is 3 to 32");
      solid.sides = static_cast<uint16_t>(sides);
    } else if (key == "split") {
      const float split = Number(entry, text, value);
      if (split < 1 || split > 64 || split != static_cast<int>(split)) Fail(entry, text, "split= is 1 to 64");
      solid.split = static_cast<uint16_t>(split);
    } else if (key == "tile") {
      solid.tile = Positive(entry, text, value);
    } else if (key == "size" || key == "radii") {
      solid.size = Triple(entry, text, value);
      for (float v : solid.size) {
        if (!(v > 0)) Fail(entry, text, key + "= needs three sizes above 0");
      }
    } else if (key == "radius") {
      const float r = Positive(entry, text, value);
      // For a cylinder or cone only the base radius changes, so height= and top= may stand before
      // or after radius=.
      solid.size[0] = r;
      if (solid.kind == SolidKind::Sphere) solid.size = {r, r, r};
    } else if (key == "open") {
      if (value == "bottom") {
        solid.open = Solid::OpenBottom;
      } else if (value == "top") {
        solid.open = Solid::OpenTop;
      } else if (value == "both") {
        solid.open = Solid::OpenBottom | Solid::OpenTop;
      } else {
        Fail(entry, text, "open= is bottom, top or both");
      }
    } else if (key == "height") {
      solid.size[1] = Positive(entry, text, value);
    } else {  // top
      // Positive refuses top=0, which keeps 0 free to mean that none was given; SolidsText relies
      // on that when it leaves top= out.
      solid.size[2] = Positive(entry, text, value);
    }
  }
  return solid;
}

ManifestDoor ParseDoor(const ManifestEntry& entry, const std::string& text) {
  std::istringstream words(text);
  std::string word;
  words >> word;  // the kind
  ManifestDoor door;
  // ManifestDoor has defaults for both values, so only these flags tell whether the item gave
  // them.
  bool placed = false, faced = false;
  while (words >> word) {
    const size_t equals = word.find('=');
    const std::string key = word.substr(0, equals);
    const std::string value = equals == std::string::npos ? "" : word.substr(equals + 1);
    if (key == "at" && equals != std::string::npos) {
      door.at = Triple(entry, text, value);
      placed = true;
    } else if (key == "facing" && value.size() == 1 && std::string("nsew").find(value[0]) != std::string::npos) {
      door.facing = value[0];
      faced = true;
    } else if (key == "facing") {
      // The branch before has taken the four valid letters, so any other facing value, such as
      // "north", ends here with its own message.
      Fail(entry, text, "facing= is n, s, e or w");
    } else if (key == "width") {
      door.width = Positive(entry, text, value);
    } else if (key == "height") {
      door.height = Positive(entry, text, value);
    } else if (key == "colour" && equals != std::string::npos) {
      door.colour = ParseManifestColour(entry, "colour", value);
    } else if (key == "frame" && equals != std::string::npos) {
      door.frame = ParseManifestColour(entry, "frame", value);
    } else if (key == "part" && !value.empty()) {
      door.part = value;
    } else {
      Fail(entry, text, "a door takes no \"" + word + "\"");
    }
  }
  if (!placed || !faced) Fail(entry, text, "a door needs at= and facing=");
  return door;
}

// The name must end after "door": "doorway at=0,0,0" is no door and fails in ParseSolid, while a
// bare "door" counts as one, so that ParseDoor can report its missing at= and facing=.
bool IsDoor(const std::string& item) { return item.rfind("door", 0) == 0 && (item.size() == 4 || item[4] == ' '); }

// Every item of the entry's option, each trimmed.
std::vector<std::string> Items(const ManifestEntry& entry, const std::string& key) {
  return ManifestItems(entry.Required(key), ';');
}

}  // namespace

std::vector<Solid> DoorSolids(const ManifestDoor& door) {
  // Along the wall (u), out of it (v) and up; the wall's face at v = 0.
  const bool alongX = door.facing == 'n' || door.facing == 's';
  const float out = door.facing == 'n' || door.facing == 'e' ? 1.0f : -1.0f;
  // Takes a piece in wall coordinates and gives a box around its centre. Only the centre is
  // mirrored by `out`; the depth stays positive. The step of a door facing s runs from v = -0.1 to
  // 0.15, so it is 0.25 deep with its centre 0.025 below the door's z.
  const auto box = [&](float along, float u, float y0, float y1, float v0, float v1, uint32_t colour) {
    const float v = out * (v0 + v1) / 2;
    const Vec3 at = alongX ? Vec3{door.at[0] + u, door.at[1] + (y0 + y1) / 2, door.at[2] + v}
                           : Vec3{door.at[0] + v, door.at[1] + (y0 + y1) / 2, door.at[2] + u};
    const Vec3 size = alongX ? Vec3{along, y1 - y0, v1 - v0} : Vec3{v1 - v0, y1 - y0, along};
    return Solid::Box(size, at, colour);
  };
  // With the default width of 1.2, `half` is 0.6: the posts are centred at u = -0.67 and 0.67, and
  // the lintel is 1.48 long, ending at 0.74 like the posts' outer sides. The handle moves sideways
  // with the width, but its height above the foot is fixed.
  const float w = door.width, h = door.height, half = w / 2;
  // Each piece reaches back into the wall and sinks a little into the piece
  // it stands on, so no face of the door lies in the plane of another.
  constexpr float Step = 0.12f, Post = 0.14f, Lintel = 0.14f;
  std::vector<Solid> pieces = {
      box(w + 0.5f, 0, -0.02f, Step, -0.1f, 0.15f, 0xA09888),                        // the step
      box(w, 0, Step - 0.01f, h + 0.01f, -0.08f, 0.06f, door.colour),                // the leaf
      box(Post, -(half + Post / 2), Step - 0.01f, h + 0.01f, -0.08f, 0.1f, door.frame),  // the posts
      box(Post, half + Post / 2, Step - 0.01f, h + 0.01f, -0.08f, 0.1f, door.frame),
      box(w + 2 * Post, 0, h, h + Lintel, -0.08f, 0.1f, door.frame),                 // the lintel
      box(0.07f, half * 0.6f, 1.0f, 1.07f, 0.05f, 0.1f, 0xD0B040),                   // the handle
  };
  // A door without part= leaves its pieces' part empty, so that ManifestSolids can still give them
  // the mesh's part=.
  for (Solid& piece : pieces) piece.part = door.part;
  return pieces;
}

// The result keeps the order of the items, with a door's six pieces in the place of the door, so
// an index into it is not an item number once a door came before.
std::vector<Solid> ManifestSolids(const ManifestEntry& entry, const std::string& key) {
  std::vector<Solid> solids;
  for (const std::string& item : Items(entry, key)) {
    if (!IsDoor(item)) {
      solids.push_back(ParseSolid(entry, item));
      continue;
    }
    for (const Solid& piece : DoorSolids(ParseDoor(entry, item))) solids.push_back(piece);
  }
  if (solids.empty()) throw ManifestError(entry.place, entry.name + ": " + key + "= names no solid");
  // The mesh's part= names the part of every picture solid that names none.
  if (key == "shapes" && entry.Has("part")) {
    for (Solid& solid : solids) {
      if (solid.part.empty()) solid.part = entry.Required("part");
    }
  }
  return solids;
}

// Writes the size always and the other options only where they differ from the values tested here.
// Those values must equal the defaults of Solid, or an option left out would read back as
// something else. A door comes out as its boxes, so ManifestDoors finds no door in this text.
std::string SolidsText(const std::vector<Solid>& solids) {
  const auto number = [](float v) { return ManifestNumberText(v); };
  const auto triple = [&](const Vec3& v) { return number(v[0]) + "," + number(v[1]) + "," + number(v[2]); };
  std::string out;
  for (const Solid& s : solids) {
    if (!out.empty()) out += "; ";
    switch (s.kind) {
      case SolidKind::Box: out += "box size=" + triple(s.size); break;
      case SolidKind::Cylinder:
        out += "cylinder radius=" + number(s.size[0]) + " height=" + number(s.size[1]);
        if (s.size[2] > 0) out += " top=" + number(s.size[2]);
        break;
      case SolidKind::Sphere: out += "sphere radii=" + triple(s.size); break;
      case SolidKind::Cone: out += "cone radius=" + number(s.size[0]) + " height=" + number(s.size[1]); break;
    }
    if (s.at != Vec3{0, 0, 0}) out += " at=" + triple(s.at);
    if (s.turn != Vec3{0, 0, 0}) out += " turn=" + triple(s.turn);
    if (s.kind != SolidKind::Box && s.sides != 8) out += " sides=" + std::to_string(s.sides);
    if (s.kind == SolidKind::Box && s.split != 1) out += " split=" + std::to_string(s.split);
    if (s.tile > 0) out += " tile=" + number(s.tile);
    if (s.open != 0) {
      // The two ends are bits that may be set together, so "both" is tested before the top alone,
      // and what is left is the bottom.
      out += s.open == (Solid::OpenBottom | Solid::OpenTop) ? " open=both" : s.open == Solid::OpenTop ? " open=top" : " open=bottom";
    }
    if (s.colour != 0xFFFFFF) out += " colour=" + ManifestColourText(s.colour);
    if (!s.part.empty()) out += " part=" + s.part;
  }
  return out;
}

// Other solids are skipped without being parsed, so their faults show up only in ManifestSolids.
// The entry's own part= is not applied here: a door that names no part keeps an empty one.
std::vector<ManifestDoor> ManifestDoors(const ManifestEntry& entry, const std::string& key) {
  std::vector<ManifestDoor> doors;
  if (!entry.Has(key)) return doors;
  for (const std::string& item : Items(entry, key)) {
    if (IsDoor(item)) doors.push_back(ParseDoor(entry, item));
  }
  return doors;
}

}  // namespace vorn_tools
