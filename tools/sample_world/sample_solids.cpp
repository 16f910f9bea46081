#include "sample_world/sample_solids.h"

#include <cstdlib>
#include <map>
#include <set>
#include <sstream>

#include "sample_world/sample_content.h"

namespace vorn_tools {
namespace {

[[noreturn]] void Fail(const ManifestEntry& entry, const std::string& solid, const std::string& what) {
  throw ManifestError(entry.place, entry.name + ": solid \"" + solid + "\": " + what);
}

float Number(const ManifestEntry& entry, const std::string& solid, const std::string& text) {
  char* end = nullptr;
  const float value = std::strtof(text.c_str(), &end);
  if (text.empty() || *end != 0) Fail(entry, solid, "\"" + text + "\" is not a number");
  return value;
}

Vec3 Triple(const ManifestEntry& entry, const std::string& solid, const std::string& text) {
  Vec3 v{};
  std::istringstream in(text);
  std::string part;
  int n = 0;
  while (std::getline(in, part, ',')) {
    if (n == 3) Fail(entry, solid, "\"" + text + "\" is not x,y,z");
    v[n++] = Number(entry, solid, part);
  }
  if (n != 3) Fail(entry, solid, "\"" + text + "\" is not x,y,z");
  return v;
}

float Positive(const ManifestEntry& entry, const std::string& solid, const std::string& text) {
  const float value = Number(entry, solid, text);
  if (!(value > 0)) Fail(entry, solid, "\"" + text + "\" is not above 0");
  return value;
}

Solid ParseSolid(const ManifestEntry& entry, const std::string& text) {
  std::istringstream words(text);
  std::string kind;
  words >> kind;
  static const std::map<std::string, SolidKind> kinds = {
      {"box", SolidKind::Box}, {"cylinder", SolidKind::Cylinder}, {"sphere", SolidKind::Sphere}, {"cone", SolidKind::Cone}};
  const auto found = kinds.find(kind);
  if (found == kinds.end()) Fail(entry, text, "the kind is box, cylinder, sphere or cone");
  Solid solid;
  solid.kind = found->second;
  solid.size = solid.kind == SolidKind::Box ? Vec3{1, 1, 1} : Vec3{0.5f, 1, solid.kind == SolidKind::Sphere ? 0.5f : 0};
  if (solid.kind == SolidKind::Sphere) solid.size = {0.5f, 0.5f, 0.5f};
  std::set<std::string> allowed = {"at", "turn", "colour", "sides", "tile"};
  if (solid.kind == SolidKind::Box) allowed.insert({"size", "split"});
  if (solid.kind == SolidKind::Sphere) allowed.insert({"radius", "radii"});
  if (solid.kind == SolidKind::Cylinder) allowed.insert({"radius", "height", "top", "open"});
  if (solid.kind == SolidKind::Cone) allowed.insert({"radius", "height"});
  std::string word;
  while (words >> word) {
    const size_t equals = word.find('=');
    const std::string key = word.substr(0, equals);
    const std::string value = equals == std::string::npos ? "" : word.substr(equals + 1);
    if (equals == std::string::npos || !allowed.count(key)) Fail(entry, text, "a " + kind + " takes no \"" + word + "\"");
    if (key == "at") {
      solid.at = Triple(entry, text, value);
    } else if (key == "turn") {
      solid.turn = Triple(entry, text, value);
    } else if (key == "colour") {
      solid.colour = ParseManifestColour(entry, "colour", value);
    } else if (key == "sides") {
      const float sides = Number(entry, text, value);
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
      solid.size[2] = Positive(entry, text, value);
    }
  }
  return solid;
}

}  // namespace

std::vector<Solid> ManifestSolids(const ManifestEntry& entry, const std::string& key) {
  std::vector<Solid> solids;
  std::istringstream in(entry.Required(key));
  std::string item;
  while (std::getline(in, item, ';')) {
    if (item.find_first_not_of(' ') == std::string::npos) continue;
    solids.push_back(ParseSolid(entry, item.substr(item.find_first_not_of(' '))));
  }
  if (solids.empty()) throw ManifestError(entry.place, entry.name + ": " + key + "= names no solid");
  return solids;
}

}  // namespace vorn_tools
