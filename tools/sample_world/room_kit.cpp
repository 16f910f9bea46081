/*
 * Turns a room plan into a flat list of solids in world coordinates. RoomSolids lays the floor and
 * walls, then the trim, the doors and the furniture, and appends the plan's extra solids
 * unchanged. A piece's kind is looked up in a table that gives a default size, a colour and a
 * maker function; the maker builds in the piece's own frame and Layout moves the solids into the
 * room. Wall fittings go through a frame that hides which wall they are on. A bad plan throws
 * midway and yields no list. ReachesInto tests a figure's foot against one finished solid, undoing
 * a box's turn.
 */
#include "sample_world/room_kit.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <stdexcept>

namespace vorn_tools {
namespace {

constexpr float Pi = 3.14159265358979f;
constexpr uint32_t Wood = 0x8A6038, DarkWood = 0x5A3A20, Stone = 0x9A948C, Iron = 0x4A4A50;
constexpr uint32_t Flame = 0xFFC040, Glow = 0xFF7030;

// Rounds up, so that the cuts are no longer than `piece`: 7 over 2.5 gives 3. The result stops at
// 64, beyond which the cuts do get longer: 200 over 2 gives 64, not 100. `piece` must be above 0.
uint16_t SplitFor(float length, float piece) {
  return static_cast<uint16_t>(std::clamp(static_cast<int>(std::ceil(length / piece)), 1, 64));
}

// A piece is laid out in its own frame, the middle of its foot at the origin,
// its back toward +z and its front toward -z, then turned about the upright
// and moved to its place: turn 0 puts its back to the north, 90 to the east,
// 180 to the south and 270 to the west.
struct Layout {
  // Layout refers to the piece and the list without owning them and lives for one maker call.
  // `size` and `colour` are already settled, with the kind's defaults filled in.
  const RoomPiece& piece;
  Vec3 size;
  uint32_t colour;
  std::string part;
  std::vector<Solid>& out;

  // Returns the solid inside the list, so that a maker can still set its split or tilt. The
  // reference must be used at once, since the next Add may move the list's storage.
  Solid& Add(Solid solid) {
    // At turn 90, c is 0 and s is 1: a point one unit to the back, (0, 1), lands at piece.x + 1,
    // piece.z, which is east. ReachesInto undoes this same rotation, so the signs in both must
    // agree.
    const float r = piece.turn * Pi / 180.0f, c = std::cos(r), s = std::sin(r);
    const float x = solid.at[0], z = solid.at[2];
    solid.at = {piece.x + c * x + s * z, solid.at[1], piece.z - s * x + c * z};
    solid.turn[1] += piece.turn;
    solid.part = part;
    out.push_back(solid);
    return out.back();
  }
  Solid& Box(Vec3 boxSize, Vec3 at, uint32_t boxColour) { return Add(Solid::Box(boxSize, at, boxColour)); }
  // The makers give a cylinder by the height of its foot, but a box by its middle.
  Solid& Cylinder(float radius, float height, Vec3 at, uint32_t cylinderColour) {
    return Add(Solid::Cylinder(radius, height, at, cylinderColour).Sides(12));
  }
};

using Maker = std::function<void(Layout&)>;

struct PieceKind {
  Vec3 size;
  uint32_t colour;
  Maker make;
};

// Body and top add up to h: at h = 1 the body ends at 0.94 and the slab fills the rest. The slab
// juts out 0.05 beyond the asked size all round.
void Counter(Layout& l) {
  const auto [w, h, d] = l.size;
  l.Box({w, h - 0.06f, d}, {0, (h - 0.06f) / 2, 0}, l.colour);
  l.Box({w + 0.1f, 0.06f, d + 0.1f}, {0, h - 0.03f, 0}, DarkWood);
}

// The legs stand 0.1 in from the edges: at w = 1.6 their middles are at -0.7 and 0.7, their outer
// faces 0.06 inside the top's edge.
void Table(Layout& l) {
  const auto [w, h, d] = l.size;
  l.Box({w, 0.08f, d}, {0, h - 0.04f, 0}, l.colour);
  for (float sx : {-1.0f, 1.0f}) {
    for (float sz : {-1.0f, 1.0f}) {
      l.Box({0.08f, h - 0.08f, 0.08f}, {sx * (w / 2 - 0.1f), (h - 0.08f) / 2, sz * (d / 2 - 0.1f)}, DarkWood);
    }
  }
}

void Desk(Layout& l) {
  Table(l);
  const auto [w, h, d] = l.size;
  // The drawer block on the +x side ends 0.02 below the underside of the top. At the kind's own
  // size it swallows the two legs there.
  l.Box({w * 0.35f, h - 0.1f, d - 0.1f}, {w * 0.3f, (h - 0.1f) / 2, 0}, DarkWood);
}

void Bench(Layout& l) {
  const auto [w, h, d] = l.size;
  l.Box({w, 0.06f, d}, {0, h - 0.03f, 0}, l.colour);
  for (float sx : {-1.0f, 1.0f}) l.Box({0.06f, h - 0.06f, d - 0.04f}, {sx * (w / 2 - 0.12f), (h - 0.06f) / 2, 0}, DarkWood);
}

void Stool(Layout& l) {
  const auto [w, h, d] = l.size;
  l.Cylinder(w / 2, 0.06f, {0, h - 0.06f, 0}, l.colour);
  l.Cylinder(0.05f, h - 0.06f, {0, 0, 0}, DarkWood);
}

// `y` is the height the bed stands at. Frame, mattress and blanket are stacked without gaps,
// ending at 0.3, 0.46 and 0.52 above it; these heights are fixed and h plays no part. The
// headboard stands behind the depth d, not within it.
void BedAt(Layout& l, float y) {
  const auto [w, h, d] = l.size;
  l.Box({w, 0.3f, d}, {0, y + 0.15f, 0}, Wood);
  l.Box({w - 0.1f, 0.16f, d - 0.1f}, {0, y + 0.38f, 0}, 0xF0F0F0);
  l.Box({w - 0.08f, 0.06f, d * 0.62f}, {0, y + 0.49f, -d * 0.17f}, l.colour);
  l.Box({w * 0.6f, 0.1f, 0.35f}, {0, y + 0.51f, d / 2 - 0.3f}, 0xFFFFFF);
  l.Box({w, 0.9f, 0.08f}, {0, y + 0.45f, d / 2 + 0.04f}, DarkWood);
}

void Bed(Layout& l) { BedAt(l, 0); }

// The upper bed is fixed at 1.1, clear of the lower headboard, which ends at 0.9; h sets just the
// posts. These stand outside the width, and only at the front, as the headboards close the back.
void Bunk(Layout& l) {
  BedAt(l, 0);
  BedAt(l, 1.1f);
  const auto [w, h, d] = l.size;
  for (float sx : {-1.0f, 1.0f}) {
    l.Box({0.08f, h, 0.08f}, {sx * (w / 2 + 0.04f), h / 2, -d / 2 + 0.04f}, DarkWood);
  }
}

void Shelf(Layout& l) {
  const auto [w, h, d] = l.size;
  l.Box({w, h, 0.06f}, {0, h / 2, d / 2 - 0.03f}, DarkWood);
  for (float sx : {-1.0f, 1.0f}) l.Box({0.06f, h, d - 0.06f}, {sx * (w / 2 - 0.03f), h / 2, -0.03f}, l.colour);
  static const uint32_t Books[] = {0xA03028, 0x30508A, 0x407030, 0xB08830, 0x603070};
  // One board to half a unit of height, rounded down but at least two: h = 2.2 gives 4, at 0.05,
  // 0.575, 1.1 and 1.625.
  const int boards = std::max(2, static_cast<int>(h / 0.5f));
  for (int b = 0; b < boards; ++b) {
    const float y = 0.05f + b * (h - 0.1f) / boards;
    l.Box({w - 0.12f, 0.04f, d - 0.08f}, {0, y, -0.04f}, l.colour);
    if (b == 0) continue;
    // A row of books on every board above the lowest, leaving gaps.
    for (int k = 0; k < 5; ++k) {
      // Five books spread evenly between 0.2 from either side: at w = 1.6 they stand at -0.6,
      // -0.3, 0, 0.3 and 0.6.
      const float bx = -w / 2 + 0.2f + k * (w - 0.4f) / 4;
      const float bh = 0.22f + 0.04f * static_cast<float>(k % 3);
      // Adding b shifts the colours by one from board to board, so that neighbouring rows do not
      // repeat. y + 0.02 is the top of the board.
      l.Box({0.12f, bh, d * 0.6f}, {bx, y + 0.02f + bh / 2, -0.02f}, Books[(b + k) % 5]);
    }
  }
}

void Barrel(Layout& l) {
  const auto [w, h, d] = l.size;
  l.Cylinder(w / 2, h, {0, 0, 0}, l.colour);
  // The hoops are 0.02 wider than the barrel, or they would vanish inside it.
  for (float y : {0.12f, h - 0.2f}) l.Cylinder(w / 2 + 0.02f, 0.06f, {0, y, 0}, Iron);
}

void Crate(Layout& l) {
  const auto [w, h, d] = l.size;
  l.Box({w, h - 0.06f, d}, {0, (h - 0.06f) / 2, 0}, l.colour);
  l.Box({w + 0.04f, 0.06f, d + 0.04f}, {0, h - 0.03f, 0}, DarkWood);
}

void Chest(Layout& l) {
  const auto [w, h, d] = l.size;
  l.Box({w, h - 0.14f, d}, {0, (h - 0.14f) / 2, 0}, l.colour);
  l.Box({w + 0.04f, 0.14f, d + 0.04f}, {0, h - 0.07f, 0}, DarkWood);
  l.Box({0.14f, 0.16f, 0.04f}, {0, h - 0.2f, -d / 2 - 0.02f}, 0xD0B040);
}

void Hearth(Layout& l) {
  const auto [w, h, d] = l.size;
  l.Box({w, h, d}, {0, h / 2, 0}, l.colour);
  // The fire's opening is a dark panel laid on the front, not a hole; the embers stand in front of
  // it.
  l.Box({w * 0.5f, h * 0.45f, 0.02f}, {0, h * 0.225f + 0.02f, -d / 2 - 0.01f}, 0x181010);
  l.Add(Solid::Sphere({w * 0.12f, h * 0.12f, 0.08f}, {0, h * 0.1f, -d / 2 - 0.1f}, Glow));
  l.Box({w + 0.2f, 0.1f, d + 0.12f}, {0, h * 0.72f, 0}, DarkWood);
}

void Anvil(Layout& l) {
  const auto [w, h, d] = l.size;
  l.Box({w * 0.5f, h * 0.65f, d * 0.75f}, {0, h * 0.325f, 0}, Iron);
  l.Box({w, h * 0.35f, d}, {0, h * 0.825f, 0}, l.colour);
}

void Rug(Layout& l) {
  const auto [w, h, d] = l.size;
  // The lower slab spans 0.005 to 0.015 and the upper one lies on it, so that neither shares a
  // plane with the floor at 0.
  l.Box({w, 0.01f, d}, {0, 0.01f, 0}, l.colour);
  l.Box({w * 0.7f, 0.01f, d * 0.7f}, {0, 0.02f, 0}, 0xE0C070);
}

void Hatch(Layout& l) {
  const auto [w, h, d] = l.size;
  l.Box({w + 0.16f, 0.01f, d + 0.16f}, {0, 0.01f, 0}, DarkWood);
  l.Box({w, 0.01f, d}, {0, 0.02f, 0}, l.colour);
}

// The heights are fixed and the size is not read, so a size= on a torch changes nothing.
void Torch(Layout& l) {
  l.Cylinder(0.05f, 0.45f, {0, 1.7f, 0}, 0x7A5030);
  l.Add(Solid::Sphere({0.1f, 0.16f, 0.1f}, {0, 2.3f, 0}, Flame));
}

void Pillar(Layout& l) {
  const auto [w, h, d] = l.size;
  l.Cylinder(w / 2, h, {0, 0, 0}, l.colour);
  l.Box({w + 0.16f, 0.16f, w + 0.16f}, {0, 0.08f, 0}, Stone);
}

void Plant(Layout& l) {
  const auto [w, h, d] = l.size;
  l.Cylinder(w * 0.35f, h * 0.35f, {0, 0, 0}, 0xA05030);
  // The crown's radius of 0.35 h about 0.62 h takes it down to 0.27 h, below the pot's rim at 0.35
  // h, so that no gap shows.
  l.Add(Solid::Sphere({w / 2, h * 0.35f, w / 2}, {0, h * 0.62f, 0}, l.colour).Sides(10));
}

// A town house as tall as its ridge: its walls up to the eaves, a pitched
// roof over a gable (the roof's colour chosen by where it stands, so that a
// row of houses is not all one), the door in its front and a window either
// side of it.
void House(Layout& l) {
  static const uint32_t Roofs[] = {0xA04830, 0x4060A0, 0x806040, 0x704090, 0x8A3A30, 0x507048};
  const auto [w, h, d] = l.size;
  const float eaves = h - 1.2f;
  // The colour depends on the position alone, so a house keeps it from build to build but may
  // change it when moved. At x = 10, z = -20 the sum is 10 and picks roof 4. abs comes before the
  // cast, so that negative sums index properly.
  const uint32_t roof = Roofs[static_cast<unsigned>(std::abs(static_cast<int>(l.piece.x * 7 + l.piece.z * 3))) % 6];
  l.Box({w, eaves, d}, {0, eaves / 2, 0}, l.colour).split = SplitFor(std::max(w, d), 2.5f);
  l.Box({w - 0.2f, 0.9f, d - 0.6f}, {0, eaves + 0.35f, 0}, l.colour);
  for (float side : {-1.0f, 1.0f}) {
    // Two slabs lean against each other at 30 degrees. At d = 4 each is 2.5 long and covers about
    // 2.17 seen from above, from just past the middle to some 0.13 beyond the wall, and its upper
    // end comes close to h.
    l.Box({w + 0.4f, 0.15f, d * 0.625f}, {0, eaves + 0.45f, side * d * 0.2625f}, roof).turn[0] = side * 30;
  }
  l.Box({0.9f, 1.8f, 0.06f}, {0, 0.9f, -d / 2 - 0.04f}, DarkWood);
  // On a narrow front the windows would run into the door: at w = 2 they would begin 0.3 from the
  // middle, while the door reaches 0.45.
  if (w < 3) return;
  for (float side : {-1.0f, 1.0f}) {
    l.Box({0.6f, 0.6f, 0.04f}, {side * w * 0.3f, eaves * 0.6f, -d / 2 - 0.03f}, 0x283848);
  }
}

// A street lamp: an iron post, the lantern's foot and cap on its top and
// the flame between them.
void Lamp(Layout& l) {
  // At h = 2.8 the post ends at 2.35, the foot at 2.4, the flame spans 2.42 to 2.7 and the cap
  // 2.72 to 2.8.
  const auto [w, h, d] = l.size;
  l.Cylinder(0.06f, h - 0.45f, {0, 0, 0}, Iron);
  l.Box({w * 0.8f, 0.05f, w * 0.8f}, {0, h - 0.425f, 0}, 0x303034);
  l.Add(Solid::Sphere({0.1f, 0.14f, 0.1f}, {0, h - 0.24f, 0}, Flame));
  l.Box({w, 0.08f, w}, {0, h - 0.04f, 0}, 0x303034);
}

void Partition(Layout& l) {
  const auto [w, h, d] = l.size;
  l.Box({w, h, d}, {0, h / 2, 0}, l.colour).split = SplitFor(std::max(w, h), 2.5f);
}

// A new kind needs its maker and a line here: default width, height and depth, colour, maker.
// RoomSolids and RoomPieceKinds both read this table.
const std::map<std::string, PieceKind>& Kinds() {
  static const std::map<std::string, PieceKind> kinds = {
      {"counter", {{3, 1.0f, 0.7f}, Wood, Counter}},
      {"table", {{1.6f, 0.76f, 1.0f}, Wood, Table}},
      {"desk", {{1.4f, 0.78f, 0.7f}, Wood, Desk}},
      {"bench", {{1.6f, 0.45f, 0.4f}, Wood, Bench}},
      {"stool", {{0.4f, 0.5f, 0.4f}, Wood, Stool}},
      {"bed", {{1.0f, 0.55f, 2.0f}, 0x5070B0, Bed}},
      {"bunk", {{1.0f, 1.9f, 2.0f}, 0x706050, Bunk}},
      {"shelf", {{1.6f, 2.2f, 0.45f}, Wood, Shelf}},
      {"barrel", {{0.6f, 0.9f, 0.6f}, 0x9A6A38, Barrel}},
      {"crate", {{0.8f, 0.8f, 0.8f}, 0xB08850, Crate}},
      {"chest", {{1.0f, 0.6f, 0.6f}, 0x8A5030, Chest}},
      {"hearth", {{2.0f, 1.6f, 0.8f}, Stone, Hearth}},
      {"anvil", {{0.8f, 0.8f, 0.4f}, 0x606068, Anvil}},
      {"pillar", {{0.5f, 3.8f, 0.5f}, 0xC8C0B0, Pillar}},
      {"plant", {{0.7f, 1.2f, 0.7f}, 0x3C8A3C, Plant}},
      {"wall", {{2.0f, 3.8f, 0.3f}, 0xD8C8A8, Partition}},
      {"house", {{5.0f, 4.0f, 4.0f}, 0xE8DCC0, House}},
      {"lamp", {{0.3f, 2.8f, 0.3f}, Iron, Lamp}},
      {"rug", {{2.0f, 0.01f, 1.4f}, 0x903030, Rug}},
      {"hatch", {{1.2f, 0.01f, 1.2f}, 0x3A2818, Hatch}},
      {"torch", {{0.2f, 2.4f, 0.2f}, Flame, Torch}},
  };
  return kinds;
}

// Where a wall's inner face stands and which way the room lies from it.
struct WallFrame {
  float faceX = 0, faceZ = 0;  // a point of the face at along = 0
  float alongX = 0, alongZ = 0;  // the direction along the wall
  float inX = 0, inZ = 0;        // into the room
  float low = 0, high = 0;       // the along range of the face
};

// The face's point has 0 on the axis it runs along, so `along` is a plain world coordinate, not a
// distance from a corner: 32 on side 's' is x = 32, z = z0.
WallFrame FrameOf(const RoomPlan& plan, char side) {
  switch (side) {
    case 'n': return {0, plan.z1, 1, 0, 0, -1, plan.x0, plan.x1};
    case 's': return {0, plan.z0, 1, 0, 0, 1, plan.x0, plan.x1};
    case 'w': return {plan.x0, 0, 0, 1, 1, 0, plan.z0, plan.z1};
    case 'e': return {plan.x1, 0, 0, 1, -1, 0, plan.z0, plan.z1};
    default: throw std::invalid_argument(std::string("a door's side is n, s, e or w, not \"") + side + "\"");
  }
}

// A box on a wall: `width` along it, `depth` out into the room from `out`
// (its back) onward.
Solid WallBox(const WallFrame& f, float along, float width, float y, float height, float out, float depth,
              uint32_t colour) {
  // For a door leaf (out 0.04, depth 0.06) the middle is 0.07 from the wall: on side 'w' with x0 =
  // 22 that is x = 22.07.
  const float middle = out + depth / 2;
  const Vec3 at{f.faceX + f.alongX * along + f.inX * middle, y + height / 2, f.faceZ + f.alongZ * along + f.inZ * middle};
  // The box is not turned for the west and east walls; its width and depth change places instead.
  const bool acrossX = f.alongX != 0;
  return Solid::Box({acrossX ? width : depth, height, acrossX ? depth : width}, at, colour);
}

void AddDoor(const RoomPlan& plan, const RoomDoor& door, std::vector<Solid>& out) {
  const WallFrame f = FrameOf(plan, door.side);
  const float half = door.width / 2;
  // 0.14 is how far the lintel, the widest piece, reaches past the opening on either side. A door
  // 1.6 wide at 32 needs the wall from 31.06 to 32.94.
  if (door.along - half - 0.14f < f.low || door.along + half + 0.14f > f.high) {
    throw std::invalid_argument(std::string("the door at ") + std::to_string(door.along) + " does not fit its wall " +
                                door.side);
  }
  const auto add = [&](Solid solid) {
    solid.part = "door";
    out.push_back(solid);
  };
  // The leaf is 0.04 narrower than the opening because the posts reach 0.02 into it on both sides,
  // so they meet edge to edge. Its front is 0.1 from the wall, where the handle begins.
  add(WallBox(f, door.along, door.width - 0.04f, 0, door.height, 0.04f, 0.06f, door.colour));
  // The lintel reaches higher and further out than the posts it lies on, so
  // that none of their faces meet in a plane.
  for (float side : {-1.0f, 1.0f}) {
    add(WallBox(f, door.along + side * (half + 0.05f), 0.14f, 0, door.height + 0.1f, 0, 0.16f, plan.trimColour));
  }
  add(WallBox(f, door.along, door.width + 0.28f, door.height, 0.14f, 0, 0.18f, plan.trimColour));
  add(WallBox(f, door.along + half * 0.6f, 0.08f, 1.0f, 0.08f, 0.1f, 0.06f, 0xD0B040));
}

}  // namespace

const std::vector<std::string>& RoomPieceKinds() {
  static const std::vector<std::string> names = [] {
    std::vector<std::string> list;
    for (const auto& [name, kind] : Kinds()) list.push_back(name);
    return list;
  }();
  return names;
}

std::vector<Solid> RoomSolids(const RoomPlan& plan) {
  if (!(plan.x1 > plan.x0 && plan.z1 > plan.z0)) throw std::invalid_argument("a room's floor needs x0 < x1 and z0 < z1");
  const float w = plan.x1 - plan.x0, d = plan.z1 - plan.z0, h = plan.wallHeight, t = plan.wallThickness;
  const float mx = (plan.x0 + plan.x1) / 2, mz = (plan.z0 + plan.z1) / 2;
  std::vector<Solid> out;
  auto tiled = [&](Solid solid, const char* part, uint16_t split) {
    solid.tile = plan.tile;
    solid.split = split;
    solid.part = part;
    out.push_back(solid);
  };
  const float floorCut = plan.splitLength > 0 ? plan.splitLength : 2.0f;
  const float wallCut = plan.splitLength > 0 ? plan.splitLength : 2.5f;
  // The slab's top is at height 0, which the furniture is built up from and ReachesInto measures
  // against.
  tiled(Solid::Box({w, 0.1f, d}, {mx, -0.05f, mz}, plan.floorColour), "floor", SplitFor(std::max(w, d), floorCut));
  // The longer side of a face sets the cuts: a wall 20 long and 3.8 high gets 20 / 2.5 = 8.
  const uint16_t alongX = SplitFor(std::max(w, h), wallCut), alongZ = SplitFor(std::max(d, h), wallCut);
  // The north and south walls are longer by one thickness at both ends and fill the corners; the
  // other two fit between them.
  tiled(Solid::Box({w + 2 * t, h, t}, {mx, h / 2, plan.z1 + t / 2}, plan.wallColour), "wall", alongX);
  tiled(Solid::Box({w + 2 * t, h, t}, {mx, h / 2, plan.z0 - t / 2}, plan.wallColour), "wall", alongX);
  tiled(Solid::Box({t, h, d}, {plan.x0 - t / 2, h / 2, mz}, plan.wallColour), "wall", alongZ);
  tiled(Solid::Box({t, h, d}, {plan.x1 + t / 2, h / 2, mz}, plan.wallColour), "wall", alongZ);
  // A skirting board round the foot of the walls and a beam along their tops.
  for (char side : {'n', 's', 'w', 'e'}) {
    const WallFrame f = FrameOf(plan, side);
    // Those of the east and west walls a little lower, where they meet the others.
    const float length = f.high - f.low, middle = (f.high + f.low) / 2;
    const float lower = side == 'w' || side == 'e' ? 0.02f : 0;
    for (Solid trim : {WallBox(f, middle, length, 0, 0.22f - lower, 0, 0.03f, plan.trimColour),
                       WallBox(f, middle, length, h - 0.3f - lower, 0.2f, 0, 0.06f, plan.trimColour)}) {
      trim.part = "trim";
      out.push_back(trim);
    }
  }
  for (const RoomDoor& door : plan.doors) AddDoor(plan, door, out);
  for (size_t k = 0; k < plan.pieces.size(); ++k) {
    const RoomPiece& piece = plan.pieces[k];
    const auto found = Kinds().find(piece.kind);
    if (found == Kinds().end()) throw std::invalid_argument("no furniture of the kind \"" + piece.kind + "\"");
    const PieceKind& kind = found->second;
    Vec3 size = kind.size;
    // Width, height and depth fall back one by one: a counter with size {4, 0, 0} becomes 4 by 1
    // by 0.7.
    for (int i = 0; i < 3; ++i) {
      if (piece.size[i] > 0) size[i] = piece.size[i];
    }
    const uint32_t colour = piece.colour != 0 ? piece.colour : kind.colour;
    // The number counts all pieces, not those of one kind, so "torch3" is the plan's third piece.
    // Inserting a piece renames the parts after it, and whatever refers to them by name must
    // follow.
    Layout layout{piece, size, colour, piece.kind + std::to_string(k + 1), out};
    kind.make(layout);
  }
  out.insert(out.end(), plan.extra.begin(), plan.extra.end());
  return out;
}

bool ReachesInto(const Solid& solid, float x, float z, float radius) {
  // The small margin above 0 keeps the floor, and anything as flat, from stopping a figure.
  if (SolidTop(solid) <= 0.01f) return false;
  const float dx = x - solid.at[0], dz = z - solid.at[2];
  // Round solids hold radii in `size`, not full widths as boxes do, hence no halving here. The
  // larger one is taken, so an oval counts as a full circle.
  if (solid.kind != SolidKind::Box) return std::hypot(dx, dz) < std::max(solid.size[0], solid.size[2]) + radius;
  // The negative angle takes the offset back into the box's own frame, where its sides lie along
  // the axes. There a box 1 wide and a radius of 0.3 give a limit of 0.8, and a figure standing
  // exactly at it does not count.
  const float r = -solid.turn[1] * Pi / 180.0f, c = std::cos(r), s = std::sin(r);
  const float lx = c * dx + s * dz, lz = -s * dx + c * dz;
  return std::fabs(lx) < solid.size[0] / 2 + radius && std::fabs(lz) < solid.size[2] / 2 + radius;
}

}  // namespace vorn_tools
