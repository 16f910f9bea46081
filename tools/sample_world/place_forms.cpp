/*
 * Reduces a place's drawn solids to the plain solids of one collision form. PlaceFormSolids
 * gathers the solids into parts by name, skips the parts left out, and lets HoldOf choose between
 * the solids themselves, one box, one cylinder or nothing. What is held passes through Plain and,
 * for the camera form, then through CameraWidened; added solids bypass both. Body and hit are
 * treated alike here, so they differ only through their changes.
 */
#include "sample_world/place_forms.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>
#include <stdexcept>

namespace vorn_tools {
namespace {

const std::map<std::string, PartHold>& Kinds() {
  static const std::map<std::string, PartHold> kinds = {
      {"wall", PartHold::AsDrawn},     {"floor", PartHold::AsDrawn},    {"block", PartHold::AsDrawn},
      {"torch", PartHold::None},       {"kerb", PartHold::None},        {"trim", PartHold::None},
      {"ladder", PartHold::None},      {"rug", PartHold::None},         {"hatch", PartHold::None},
      {"mark", PartHold::None},        {"road", PartHold::None},        {"ware", PartHold::None},
      {"door", PartHold::None},
      {"house", PartHold::Box},        {"counter", PartHold::Box},      {"stand", PartHold::Box},
      {"shed", PartHold::Box},         {"crate", PartHold::Box},        {"board", PartHold::Box},
      {"stone", PartHold::Box},        {"table", PartHold::Box},        {"desk", PartHold::Box},
      {"bench", PartHold::Box},        {"stool", PartHold::Box},        {"bed", PartHold::Box},
      {"bunk", PartHold::Box},         {"shelf", PartHold::Box},        {"chest", PartHold::Box},
      {"hearth", PartHold::Box},       {"anvil", PartHold::Box},        {"pillar", PartHold::Box},
      {"plant", PartHold::Box},        {"lamp", PartHold::Box},
      {"tree", PartHold::Round},       {"well", PartHold::Round},       {"pedestal", PartHold::Round},
      {"barrel", PartHold::Round},     {"awning", PartHold::CameraBox},
      {"arch", PartHold::CameraAsDrawn}, {"post", PartHold::CameraAsDrawn},
  };
  return kinds;
}

// A solid as the collision forms hold it: its shape alone.
Solid Plain(Solid solid) {
  solid.colour = 0xFFFFFF;
  solid.tile = 0;
  solid.split = 1;
  solid.texel.reset();
  solid.piece.clear();
  solid.part.clear();
  return solid;
}

// A turn about the vertical axis (turn[1]) is ignored, since it leaves a round solid's axis
// upright.
bool Upright(const Solid& s) { return s.turn[0] == 0 && s.turn[2] == 0; }

// Spheres do not count: they have no axis for CylinderRound to stand on, and their extent is read
// from their drawn corners.
bool IsRound(const Solid& s) { return s.kind == SolidKind::Cylinder || s.kind == SolidKind::Cone; }

// How far a cylinder or a cone reaches out from its axis (a tapered
// cylinder at its wider end).
float RoundRadius(const Solid& s) { return std::max(s.size[0], s.kind == SolidKind::Cylinder ? s.size[2] : 0.0f); }


// Starts inside out, low at the largest float and high at the lowest, so the first point taken
// sets both. With no point taken it stays inside out, so callers need at least one solid.
struct Extent {
  Vec3 low{std::numeric_limits<float>::max(), std::numeric_limits<float>::max(), std::numeric_limits<float>::max()};
  Vec3 high{std::numeric_limits<float>::lowest(), std::numeric_limits<float>::lowest(),
            std::numeric_limits<float>::lowest()};
  void Take(float x, float y, float z) {
    const Vec3 p{x, y, z};
    for (int k = 0; k < 3; ++k) {
      low[k] = std::min(low[k], p[k]);
      high[k] = std::max(high[k], p[k]);
    }
  }
};

// The extent of what is drawn of the solid: worked out for an unturned box
// and an upright round solid, else read from its drawn corners.
void TakeSolid(const Solid& s, Extent& e) {
  const bool plain = s.turn == Vec3{0, 0, 0};
  if (s.kind == SolidKind::Box && plain) {
    e.Take(s.at[0] - s.size[0] / 2, s.at[1] - s.size[1] / 2, s.at[2] - s.size[2] / 2);
    e.Take(s.at[0] + s.size[0] / 2, s.at[1] + s.size[1] / 2, s.at[2] + s.size[2] / 2);
    return;
  }
  if (IsRound(s) && plain) {
    const float r = RoundRadius(s);
    // A round solid's `at` is the middle of its foot, not its centre as for a box, so its height
    // counts upward from at[1].
    e.Take(s.at[0] - r, s.at[1], s.at[2] - r);
    e.Take(s.at[0] + r, s.at[1] + s.size[1], s.at[2] + r);
    return;
  }
  const MshMesh drawn = MakeSolidMsh("extent", "extent", "", {Plain(s)});
  for (const MshVertex& v : drawn.frames.front()) e.Take(v.x, v.y, v.z);
}

// How far from the upright through (x, z) the solid reaches.
float Reach(const Solid& s, float x, float z) {
  if (IsRound(s) && Upright(s)) {
    const float r = RoundRadius(s);
    const float dx = s.at[0] - x, dz = s.at[2] - z;
    // The farthest point lies straight away from the upright: a radius of 2 standing 3 and 4 off
    // it gives 5 + 2 = 7.
    return dx == 0 && dz == 0 ? r : std::sqrt(dx * dx + dz * dz) + r;
  }
  float reach = 0;
  const MshMesh drawn = MakeSolidMsh("reach", "reach", "", {Plain(s)});
  for (const MshVertex& v : drawn.frames.front()) {
    reach = std::max(reach, std::sqrt((v.x - x) * (v.x - x) + (v.z - z) * (v.z - z)));
  }
  return reach;
}

// The box is never turned, so a part standing askew gets a larger one. Extents from 0,0,0 to 4,2,6
// give size 4,2,6 about the centre 2,1,3.
Solid BoxRound(const std::vector<const Solid*>& part) {
  Extent e;
  for (const Solid* s : part) TakeSolid(*s, e);
  return Solid::Box({e.high[0] - e.low[0], e.high[1] - e.low[1], e.high[2] - e.low[2]},
                    {(e.low[0] + e.high[0]) / 2, (e.low[1] + e.high[1]) / 2, (e.low[2] + e.high[2]) / 2}, 0xFFFFFF);
}

// The first upright cylinder or cone fixes the axis, so the order of a part's solids matters. The
// extent serves for foot and height alone; the radius is the farthest reach from that axis, which
// need not be the middle of the part.
Solid CylinderRound(const std::vector<const Solid*>& part) {
  const auto axis = std::find_if(part.begin(), part.end(), [](const Solid* s) { return IsRound(*s) && Upright(*s); });
  if (axis == part.end()) throw std::invalid_argument("the round part \"" + part.front()->part + "\" has no upright round solid");
  const float x = (*axis)->at[0], z = (*axis)->at[2];
  Extent e;
  float radius = 0;
  uint16_t sides = 3;
  for (const Solid* s : part) {
    TakeSolid(*s, e);
    radius = std::max(radius, Reach(*s, x, z));
    if (s->kind != SolidKind::Box) sides = std::max(sides, s->sides);
  }
  return Solid::Cylinder(radius, e.high[1] - e.low[1], {x, e.low[1], z}, 0xFFFFFF).Sides(sides);
}

// In "tree3" the last character that is no digit is at 3, so the first 4 are kept: "tree". A name
// of digits alone gives npos + 1 = 0 and so an empty kind, which HoldOf rejects.
std::string KindOf(const std::string& part) { return part.substr(0, part.find_last_not_of("0123456789") + 1); }

}  // namespace

PartHold HoldOf(const std::string& part) {
  if (part.empty()) return PartHold::AsDrawn;
  const auto found = Kinds().find(KindOf(part));
  if (found == Kinds().end()) {
    std::string known;
    for (const auto& [name, hold] : Kinds()) known += (known.empty() ? "" : ", ") + name;
    throw std::invalid_argument("the part \"" + part + "\" is of no kind the forms know (" + known + ")");
  }
  return found->second;
}

Solid CameraWidened(Solid s) {
  const float c = CameraClearance;
  const bool onGround = SolidTop(s) <= 0;
  const float up = onGround ? 0 : 2 * c;
  switch (s.kind) {
    case SolidKind::Box:
      // The centre rises by half the added height, so the underside stays put: a box 1 high
      // centred at 0.5 becomes 1.4 high centred at 0.7, from 0 to 1.4.
      s.size = {s.size[0] + 2 * c, s.size[1] + up, s.size[2] + 2 * c};
      s.at[1] += up / 2;
      break;
    case SolidKind::Cylinder:
      s.size[0] += c;
      // A 0 here must stay 0, or the clearance would be taken for an end radius of its own.
      if (s.size[2] > 0) s.size[2] += c;
      s.size[1] += up;
      break;
    case SolidKind::Cone:
      s.size[0] += c;
      s.size[1] += up;
      break;
    case SolidKind::Sphere:
      s.size = {s.size[0] + c, s.size[1] + up, s.size[2] + c};
      break;
  }
  return s;
}

std::vector<Solid> PlaceFormSolids(const std::vector<Solid>& picture, PlaceForm form, const FormChanges& changes) {
  // The parts in the order of their first solids; a solid without a name is
  // a part of its own.
  std::vector<std::vector<const Solid*>> parts;
  std::map<std::string, size_t> named;
  for (const Solid& s : picture) {
    if (s.part.empty()) {
      parts.push_back({&s});
      continue;
    }
    // parts.size() is the index a new part will get; for a known name emplace changes nothing and
    // yields the index of its first solid's part. Indices stay valid while `parts` grows, where
    // references would not.
    const auto [at, added] = named.emplace(s.part, parts.size());
    if (added) parts.emplace_back();
    parts[at->second].push_back(&s);
  }
  // A name left out is a part's whole name or the kind of all parts of that kind.
  const auto leftOut = [&](const std::string& part) {
    // "tree" leaves out tree, tree1 and tree12, but "tree1" leaves out tree1 alone.
    return std::any_of(changes.without.begin(), changes.without.end(),
                       [&](const std::string& name) { return name == part || name == KindOf(part); });
  };
  for (const std::string& name : changes.without) {
    if (std::none_of(named.begin(), named.end(), [&](const auto& p) { return p.first == name || KindOf(p.first) == name; })) {
      throw std::invalid_argument("no part \"" + name + "\" to leave out of the form");
    }
  }
  const bool camera = form == PlaceForm::Camera;
  std::vector<Solid> out;
  const auto hold = [&](const Solid& s) { out.push_back(camera ? CameraWidened(Plain(s)) : Plain(s)); };
  for (const auto& part : parts) {
    const std::string& name = part.front()->part;
    // Asked before HoldOf, so a part of an unknown kind is accepted in a form that leaves it out.
    if (!name.empty() && leftOut(name)) continue;
    switch (HoldOf(name)) {
      case PartHold::AsDrawn:
        for (const Solid* s : part) hold(*s);
        break;
      case PartHold::None:
        break;
      case PartHold::Box:
        // The box is made first and widened afterwards, so the part gets the clearance once, round
        // the whole.
        hold(BoxRound(part));
        break;
      case PartHold::Round:
        hold(CylinderRound(part));
        break;
      case PartHold::CameraBox:
        if (camera) hold(BoxRound(part));
        break;
      case PartHold::CameraAsDrawn:
        if (!camera) break;
        for (const Solid* s : part) hold(*s);
        break;
    }
  }
  // Neither made plain nor widened: a solid added to the camera form must be given with its
  // clearance already in its size.
  out.insert(out.end(), changes.added.begin(), changes.added.end());
  return out;
}

}  // namespace vorn_tools
