#include "sample_world/figure_kit.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <map>
#include <utility>
#include <stdexcept>

namespace vorn_tools {
namespace {

// ---- poses ---------------------------------------------------------------------------

const std::vector<std::string> Creature = {"stand", "breathe", "stepL", "stepR", "runL",   "runR",  "raise", "strike",
                                           "cast",  "hurt",    "fallen", "kneel", "reach", "guard", "blink", "knees",
                                           "stride", "dash"};
const std::vector<std::string> ChestPoses = {"closed", "open"};

PieceMove Turn(float x, float y = 0, float z = 0) { return {{x, y, z}, {1, 1, 1}, {0, 0, 0}}; }
PieceMove Lift(float x, float y, float z) { return {{0, 0, 0}, {1, 1, 1}, {x, y, z}}; }
PieceMove Squash(float x, float y, float z, Vec3 offset = {0, 0, 0}) { return {{0, 0, 0}, {x, y, z}, offset}; }

// What each creature pose does, per piece: turns in degrees about x, y, z
// (x forward for arms and legs, back for the torso), and the blade's pitch
// of the weapon hand (0 forward, 90 up).
struct HumanoidPose {
  float armR = 0, armL = 0, legR = 0, legL = 0, lean = 0, twist = 0, spread = 6;
  Vec3 root{0, 0, 0};
  float rootTurn = 0;
  float blade = 10;
};

const std::map<std::string, HumanoidPose>& HumanoidPoses() {
  static const std::map<std::string, HumanoidPose> poses = {
      {"stand", {8, 4, 0, 0, 0, 0, 6, {0, 0, 0}, 0, 10}},
      {"breathe", {12, 7, 0, 0, 2, 0, 8, {0, -0.025f, 0}, 0, 14}},
      {"stepL", {24, -20, -22, 28, -4, -4, 6, {0, 0.02f, 0}, 0, 4}},
      {"stepR", {-16, 24, 28, -22, -4, 4, 6, {0, 0.02f, 0}, 0, 20}},
      {"runL", {55, -42, -40, 50, -14, -8, 10, {0, 0.05f, 0}, 0, -5}},
      {"runR", {-32, 55, 50, -40, -14, 8, 10, {0, 0.05f, 0}, 0, 25}},
      {"raise", {200, 35, -10, 15, 8, 22, 10, {0, 0, 0.02f}, 0, 150}},
      {"strike", {62, -18, -25, 35, -20, -22, 8, {0, -0.08f, -0.05f}, 0, -25}},
      {"cast", {150, 150, 0, 10, 6, 0, 14, {0, 0.02f, 0}, 0, 90}},
      {"hurt", {40, 40, 0, 12, 24, 6, 28, {0, -0.03f, 0.1f}, 0, 45}},
      {"fallen", {165, 160, 0, 8, 0, 0, 30, {0, 0.16f, 0}, 90, 100}},
      {"kneel", {45, 45, -6, 32, -25, 0, 10, {0, -0.12f, 0}, 0, -10}},
      {"reach", {85, 15, 0, 8, -10, -6, 6, {0, 0, 0}, 0, -5}},
      {"guard", {95, 80, -8, 12, -4, 0, 4, {0, -0.03f, 0}, 0, 85}},
      {"blink", {8, 4, 0, 0, 0, 0, 6, {0, 0, 0}, 0, 10}},
      // Down on both knees, bowed: the hips sink so that the shins lie in the
      // floor, the thighs upright above them.
      {"knees", {40, 36, -25, -25, -30, 0, 12, {0, -0.48f, 0}, 0, -10}},
      // Halfway through a step and a running stride, the legs passing each
      // other under the hips: a leg swung straight through from one step to
      // the next would lift its sole off the floor.
      {"stride", {4, 2, 0, 0, -4, 0, 6, {0, 0, 0}, 0, 12}},
      {"dash", {11, 6, 0, 0, -14, 0, 10, {0, 0, 0}, 0, 10}},
  };
  return poses;
}

// Proportions of a humanoid rig: the hero and the town's people, or the golem.
struct Build {
  float shoulderX, shoulderY, hipX, hipY, waistY, headY, handY, footY;
  float heelZ, toeZ;  // how far the soles reach behind and before the leg
};
const Build PersonBuild{0.27f, 1.42f, 0.11f, 0.9f, 0.95f, 1.62f, 0.86f, 0.06f, 0.095f, -0.175f};
const Build GolemBuild{0.62f, 1.5f, 0.28f, 0.82f, 0.9f, 1.9f, 0.62f, 0.1f, 0.21f, -0.29f};
// The demon stands on the golem's frame with shorter, clawed feet.
const Build DemonBuild{0.62f, 1.5f, 0.28f, 0.82f, 0.9f, 1.9f, 0.62f, 0.1f, 0.12f, -0.24f};

std::vector<RigPiece> HumanoidRig(const Build& b) {
  // The right side is -x: the figure faces -z.
  return {{"torso", {0, b.waistY, 0}, ""},
          {"armR", {-b.shoulderX, b.shoulderY, 0}, "torso"},
          {"armL", {b.shoulderX, b.shoulderY, 0}, "torso"},
          {"legR", {-b.hipX, b.hipY, 0}, ""},
          {"legL", {b.hipX, b.hipY, 0}, ""}};
}

// Arms and legs swing forward with a positive turn about x (down is -y, so
// forward, -z, is reached at 90 degrees); the torso leans forward with a
// negative one.
Pose HumanoidPoseNamed(const std::string& name) {
  const HumanoidPose& p = HumanoidPoses().at(name);
  Pose pose{name, {}};
  pose.moves[""] = {{p.rootTurn, 0, 0}, {1, 1, 1}, p.root};
  pose.moves["torso"] = Turn(p.lean, p.twist);
  pose.moves["armR"] = Turn(p.armR, 0, -p.spread);
  pose.moves["armL"] = Turn(p.armL, 0, p.spread);
  pose.moves["legR"] = Turn(p.legR);
  pose.moves["legL"] = Turn(p.legL);
  return pose;
}

// The slime: a dome that squashes, stretches and hops.
Pose SlimePoseNamed(const std::string& name) {
  static const std::map<std::string, PieceMove> body = {
      {"stand", Squash(1, 1, 1)},
      {"breathe", Squash(1.06f, 0.9f, 1.06f)},
      {"stepL", Squash(0.9f, 1.14f, 0.9f, {0, 0.1f, -0.03f})},
      {"stepR", Squash(1.1f, 0.88f, 1.1f)},
      {"runL", Squash(0.86f, 1.22f, 0.9f, {0, 0.22f, -0.05f})},
      {"runR", Squash(1.16f, 0.82f, 1.12f)},
      {"raise", Squash(1.22f, 0.72f, 1.22f, {0, 0, 0.12f})},
      {"strike", Squash(0.9f, 0.95f, 1.4f, {0, 0.06f, -0.4f})},
      {"cast", Squash(0.88f, 1.28f, 0.88f)},
      {"hurt", {{12, 0, 0}, {1.12f, 0.8f, 1.1f}, {0, 0, 0.16f}}},
      {"fallen", Squash(1.5f, 0.32f, 1.5f)},
      {"kneel", Squash(1.16f, 0.8f, 1.16f)},
      {"reach", Squash(0.95f, 1, 1.22f, {0, 0, -0.16f})},
      {"guard", Squash(1.1f, 0.86f, 1.1f)},
      {"blink", Squash(1, 1, 1)},
      {"knees", Squash(1.16f, 0.8f, 1.16f)},
      {"stride", Squash(1, 1.01f, 1, {0, 0.05f, -0.015f})},
      {"dash", Squash(1.01f, 1.02f, 1.01f, {0, 0.11f, -0.025f})},
  };
  return {name, {{"body", body.at(name)}}};
}

// The wyvern: wings about the body's long axis, the neck and head, the tail.
struct WyvernPose {
  float wings = 20, head = 0, tail = 0, body = 0, legR = 0, legL = 0;
  Vec3 root{0, 0, 0};
  float roll = 0;
  float headReach = 0;
};

Pose WyvernPoseNamed(const std::string& name) {
  static const std::map<std::string, WyvernPose> poses = {
      {"stand", {20, 0, 0, 0, 0, 0, {0, 0, 0}, 0, 0}},
      {"breathe", {34, 4, 6, 0, 0, 0, {0, 0.04f, 0}, 0, 0}},
      {"stepL", {-12, -4, -8, 0, -20, 25, {0, 0.1f, 0}, 0, 0}},
      {"stepR", {48, 4, 8, 0, 25, -20, {0, 0.16f, 0}, 0, 0}},
      {"runL", {-28, -10, -14, -8, -35, 40, {0, 0.22f, 0}, 0, 0}},
      {"runR", {62, 6, 14, -8, 40, -35, {0, 0.3f, 0}, 0, 0}},
      {"raise", {64, 38, 16, 12, 10, 10, {0, 0.12f, 0.1f}, 0, 0}},
      {"strike", {-16, -42, -10, -14, -10, 20, {0, -0.04f, -0.2f}, 0, -0.3f}},
      {"cast", {72, 40, 20, 10, 0, 0, {0, 0.2f, 0}, 0, 0}},
      {"hurt", {-30, 32, 20, 16, 10, 10, {0, 0, 0.15f}, 0, 0}},
      {"fallen", {-5, -10, 0, 0, 30, 30, {0, -0.35f, 0}, 80, 0}},
      {"kneel", {6, -12, 0, -6, 20, 20, {0, -0.18f, 0}, 0, 0}},
      {"reach", {24, -26, 0, -6, 0, 0, {0, 0, -0.1f}, 0, -0.15f}},
      {"guard", {80, 20, 0, 8, 0, 0, {0, 0, 0.05f}, 0, 0}},
      {"blink", {20, 0, 0, 0, 0, 0, {0, 0, 0}, 0, 0}},
      {"knees", {6, -12, 0, -6, 20, 20, {0, -0.18f, 0}, 0, 0}},
      {"stride", {18, 0, 0, 0, 2.5f, 2.5f, {0, 0.13f, 0}, 0, 0}},
      {"dash", {17, -2, 0, -8, 2.5f, 2.5f, {0, 0.26f, 0}, 0, 0}},
  };
  const WyvernPose& p = poses.at(name);
  Pose pose{name, {}};
  pose.moves[""] = {{0, 0, p.roll}, {1, 1, 1}, p.root};
  pose.moves["body"] = Turn(p.body);
  pose.moves["head"] = {{p.head, 0, 0}, {1, 1, 1}, {0, 0, p.headReach}};
  pose.moves["wingL"] = Turn(0, 0, p.wings);
  pose.moves["wingR"] = Turn(0, 0, -p.wings);
  pose.moves["tail"] = Turn(p.tail, p.tail * 0.8f);
  pose.moves["legR"] = Turn(p.legR);
  pose.moves["legL"] = Turn(p.legL);
  return pose;
}

std::vector<Pose> PosesOf(Pose (*make)(const std::string&)) {
  std::vector<Pose> poses;
  for (const std::string& name : Creature) poses.push_back(make(name));
  return poses;
}

// ---- solids --------------------------------------------------------------------------

// A limb hanging from its pivot: a cylinder from `bottom` up to the pivot.
Solid Limb(float radius, float top, float bottom, float x, uint32_t colour, const std::string& piece, float taper = 0) {
  Solid s = Solid::Cylinder(radius, top - bottom, {x, bottom, 0}, colour, piece);
  s.size[2] = taper;
  return s;
}

std::vector<Solid> HeroBody(const FigureColours& c) {
  const Build& b = PersonBuild;
  return {
      Solid::Box({0.42f, 0.5f, 0.24f}, {0, 1.2f, 0}, c.main, "torso"),
      Solid::Box({0.36f, 0.16f, 0.22f}, {0, 0.92f, 0}, c.trim, "torso"),
      Solid::Box({0.44f, 0.05f, 0.26f}, {0, 1.0f, 0}, 0x604020, "torso"),       // the belt
      Solid::Box({0.12f, 0.1f, 0.02f}, {0.1f, 1.22f, -0.125f}, c.trim, "torso"),  // a pocket
      Solid::Cylinder(0.07f, 0.18f, {0, 1.45f, 0}, c.main, "torso").Sides(8),   // the collar
      Solid::Sphere({0.09f, 0.09f, 0.09f}, {-b.shoulderX, b.shoulderY, 0}, c.main, "armR"),
      Solid::Sphere({0.09f, 0.09f, 0.09f}, {b.shoulderX, b.shoulderY, 0}, c.main, "armL"),
      Limb(0.07f, b.shoulderY, b.handY + 0.06f, -b.shoulderX, c.main, "armR", 0.06f),
      Limb(0.07f, b.shoulderY, b.handY + 0.06f, b.shoulderX, c.main, "armL", 0.06f),
      Limb(0.08f, b.hipY, b.footY + 0.08f, -b.hipX, c.trim, "legR", 0.095f),
      Limb(0.08f, b.hipY, b.footY + 0.08f, b.hipX, c.trim, "legL", 0.095f),
  };
}

std::vector<Solid> HeroHands(const FigureColours& c, float size) {
  const Build& b = PersonBuild;
  return {Solid::Sphere({size, size * 1.1f, size}, {-b.shoulderX, b.handY, 0}, c.main, "armR"),
          Solid::Sphere({size, size * 1.1f, size}, {b.shoulderX, b.handY, 0}, c.main, "armL")};
}

std::vector<Solid> HeroFeet(const FigureColours& c) {
  const Build& b = PersonBuild;
  return {Solid::Box({0.14f, 0.12f, 0.27f}, {-b.hipX, b.footY, -0.04f}, c.main, "legR"),
          Solid::Box({0.14f, 0.12f, 0.27f}, {b.hipX, b.footY, -0.04f}, c.main, "legL")};
}

// A woman is a person in a skirt that flares from the waist to the knees,
// with long hair down her back: told apart from the men at a glance.
std::vector<Solid> WomanDress(const FigureColours& c) {
  const Build& b = PersonBuild;
  Solid skirt = Solid::Cylinder(0.27f, b.waistY - 0.42f, {0, 0.42f, 0}, c.trim, "torso").Sides(12);
  skirt.size[2] = 0.2f;  // narrower at the waist than at the hem
  return {skirt, Solid::Box({0.28f, 0.42f, 0.07f}, {0, b.headY - 0.2f, 0.13f}, c.hair, "torso")};
}

// A scholar is a person in a robe down to his ankles and a round cap; an
// informant a person in a hooded cloak that hangs down his back: each told
// apart from the townsfolk, and from the other, by his outline.
std::vector<Solid> ScholarRobe(const FigureColours& c) {
  const Build& b = PersonBuild;
  Solid robe = Solid::Cylinder(0.25f, b.waistY - 0.1f, {0, 0.1f, 0}, c.main, "torso").Sides(12);
  robe.size[2] = 0.2f;  // narrower at the waist than at the hem
  return {robe, Solid::Cylinder(0.17f, 0.06f, {0, b.headY + 0.13f, 0}, c.trim, "torso").Sides(12),
          Solid::Cylinder(0.12f, 0.1f, {0, b.headY + 0.19f, 0}, c.trim, "torso").Sides(12)};
}

std::vector<Solid> InformantCloak(const FigureColours& c) {
  const Build& b = PersonBuild;
  return {Solid::Box({0.5f, 1.0f, 0.06f}, {0, b.shoulderY - 0.45f, 0.16f}, c.trim, "torso"),
          Solid::Sphere({0.2f, 0.2f, 0.19f}, {0, b.headY + 0.03f, 0.06f}, c.trim, "torso").Sides(12)};
}

// The head around its centre: the face looks to -z.
std::vector<Solid> Head(const FigureColours& c, const Vec3& at, const std::string& piece) {
  auto shifted = [&](Vec3 p) { return Vec3{p[0] + at[0], p[1] + at[1], p[2] + at[2]}; };
  return {
      Solid::Sphere({0.15f, 0.17f, 0.15f}, shifted({0, 0, 0}), c.skin, piece).Sides(12),
      Solid::Sphere({0.16f, 0.1f, 0.16f}, shifted({0, 0.08f, 0.02f}), c.hair, piece).Sides(12),
      Solid::Box({0.26f, 0.16f, 0.06f}, shifted({0, 0.0f, 0.12f}), c.hair, piece),
      Solid::Sphere({0.025f, 0.03f, 0.02f}, shifted({-0.055f, 0.0f, -0.135f}), c.eyes, piece).Sides(6),
      Solid::Sphere({0.025f, 0.03f, 0.02f}, shifted({0.055f, 0.0f, -0.135f}), c.eyes, piece).Sides(6),
      Solid::Box({0.06f, 0.015f, 0.02f}, shifted({0, -0.08f, -0.14f}), 0xA05050, piece),
  };
}

std::vector<Solid> Joined(std::vector<std::vector<Solid>> groups) {
  std::vector<Solid> all;
  for (auto& group : groups) all.insert(all.end(), group.begin(), group.end());
  return all;
}

std::vector<Solid> Golem(const FigureColours& c) {
  const Build& b = GolemBuild;
  const uint32_t dark = 0x909090, glow = 0xFFE040;
  return {
      Solid::Box({0.95f, 0.8f, 0.6f}, {0, 1.22f, 0}, c.main, "torso"),
      Solid::Box({0.7f, 0.3f, 0.5f}, {0, 0.78f, 0}, dark, "torso"),
      Solid::Box({0.42f, 0.4f, 0.42f}, {0, 1.82f, -0.05f}, c.main, "torso"),
      Solid::Box({0.08f, 0.05f, 0.02f}, {-0.1f, 1.86f, -0.27f}, glow, "torso"),
      Solid::Box({0.08f, 0.05f, 0.02f}, {0.1f, 1.86f, -0.27f}, glow, "torso"),
      Solid::Box({0.36f, 0.3f, 0.4f}, {-b.shoulderX, b.shoulderY, 0}, dark, "armR"),
      Solid::Box({0.36f, 0.3f, 0.4f}, {b.shoulderX, b.shoulderY, 0}, dark, "armL"),
      Solid::Box({0.28f, 0.62f, 0.3f}, {-b.shoulderX - 0.04f, 1.05f, 0}, c.main, "armR"),
      Solid::Box({0.28f, 0.62f, 0.3f}, {b.shoulderX + 0.04f, 1.05f, 0}, c.main, "armL"),
      Solid::Box({0.38f, 0.34f, 0.38f}, {-b.shoulderX - 0.04f, b.handY, 0}, dark, "armR"),
      Solid::Box({0.38f, 0.34f, 0.38f}, {b.shoulderX + 0.04f, b.handY, 0}, dark, "armL"),
      Solid::Box({0.34f, 0.72f, 0.4f}, {-b.hipX, 0.42f, 0}, c.main, "legR"),
      Solid::Box({0.34f, 0.72f, 0.4f}, {b.hipX, 0.42f, 0}, c.main, "legL"),
      Solid::Box({0.4f, 0.14f, 0.5f}, {-b.hipX, 0.07f, -0.04f}, dark, "legR"),
      Solid::Box({0.4f, 0.14f, 0.5f}, {b.hipX, 0.07f, -0.04f}, dark, "legL"),
  };
}

// The tower's Guardian: an armoured sentinel on the golem's frame, a crested
// helm with a glowing slit, broad shoulder plates, a shield on the left arm
// and a blade-like forearm on the right.
std::vector<Solid> Guardian(const FigureColours& c) {
  const Build& b = GolemBuild;
  const uint32_t plate = c.main, dark = c.trim, glow = 0x60E0FF;
  return {
      Solid::Box({0.8f, 0.74f, 0.5f}, {0, 1.2f, 0}, plate, "torso"),
      Solid::Box({0.56f, 0.34f, 0.42f}, {0, 0.78f, 0}, dark, "torso"),
      Solid::Box({0.86f, 0.08f, 0.54f}, {0, 0.95f, 0}, dark, "torso"),  // the girdle
      Solid::Box({0.3f, 0.34f, 0.3f}, {0, 1.78f, -0.02f}, plate, "torso"),  // the helm
      Solid::Box({0.22f, 0.04f, 0.02f}, {0, 1.8f, -0.175f}, glow, "torso"),  // its slit
      Solid::Box({0.06f, 0.24f, 0.34f}, {0, 2.05f, 0.02f}, dark, "torso"),  // the crest
      Solid::Box({0.4f, 0.16f, 0.48f}, {-b.shoulderX, b.shoulderY + 0.06f, 0}, plate, "armR"),
      Solid::Box({0.4f, 0.16f, 0.48f}, {b.shoulderX, b.shoulderY + 0.06f, 0}, plate, "armL"),
      Solid::Box({0.22f, 0.62f, 0.24f}, {-b.shoulderX, 1.08f, 0}, dark, "armR"),
      Solid::Box({0.22f, 0.62f, 0.24f}, {b.shoulderX, 1.08f, 0}, dark, "armL"),
      Solid::Box({0.1f, 0.72f, 0.12f}, {-b.shoulderX, b.handY - 0.12f, -0.04f}, 0xE0E8F0, "armR"),  // the blade
      Solid::Box({0.1f, 0.86f, 0.64f}, {b.shoulderX + 0.16f, 1.0f, -0.06f}, plate, "armL"),  // the shield
      Solid::Box({0.04f, 0.5f, 0.12f}, {b.shoulderX + 0.22f, 1.0f, -0.06f}, glow, "armL"),
      Solid::Box({0.26f, 0.7f, 0.3f}, {-b.hipX, 0.43f, 0}, dark, "legR"),
      Solid::Box({0.26f, 0.7f, 0.3f}, {b.hipX, 0.43f, 0}, dark, "legL"),
      Solid::Box({0.3f, 0.3f, 0.34f}, {-b.hipX, 0.5f, -0.02f}, plate, "legR"),  // the greaves
      Solid::Box({0.3f, 0.3f, 0.34f}, {b.hipX, 0.5f, -0.02f}, plate, "legL"),
      Solid::Box({0.32f, 0.12f, 0.44f}, {-b.hipX, 0.06f, -0.05f}, plate, "legR"),
      Solid::Box({0.32f, 0.12f, 0.44f}, {b.hipX, 0.06f, -0.05f}, plate, "legL"),
  };
}

// The demon: a gaunt horned body on the golem's frame with bat wings and a
// tail on its back, clawed hands and burning eyes.
std::vector<Solid> Demon(const FigureColours& c) {
  const Build& b = GolemBuild;
  const uint32_t skin = c.main, dark = c.trim, horn = 0xE8E0D0, eye = 0xFF4020;
  return {
      Solid::Sphere({0.4f, 0.42f, 0.28f}, {0, 1.28f, 0}, skin, "torso").Sides(10),
      Solid::Cylinder(0.2f, 0.42f, {0, 0.8f, 0}, dark, "torso").Sides(8),
      Solid::Sphere({0.2f, 0.22f, 0.2f}, {0, 1.84f, -0.04f}, skin, "torso").Sides(10),  // the head
      Solid::Sphere({0.035f, 0.03f, 0.02f}, {-0.08f, 1.88f, -0.225f}, eye, "torso").Sides(6),
      Solid::Sphere({0.035f, 0.03f, 0.02f}, {0.08f, 1.88f, -0.225f}, eye, "torso").Sides(6),
      Solid::Cone(0.06f, 0.36f, {-0.12f, 1.98f, -0.02f}, horn, "torso").Turned({0, 0, 28}).Sides(6),
      Solid::Cone(0.06f, 0.36f, {0.12f, 1.98f, -0.02f}, horn, "torso").Turned({0, 0, -28}).Sides(6),
      Solid::Box({1.0f, 0.7f, 0.04f}, {-0.62f, 1.5f, 0.3f}, dark, "torso").Turned({0, -20, 15}),  // the wings
      Solid::Box({1.0f, 0.7f, 0.04f}, {0.62f, 1.5f, 0.3f}, dark, "torso").Turned({0, 20, -15}),
      Solid::Cone(0.1f, 0.9f, {0, 0.85f, 0.16f}, skin, "torso").Turned({115, 0, 0}).Sides(6),  // the tail
      Solid::Sphere({0.14f, 0.14f, 0.14f}, {-b.shoulderX + 0.1f, b.shoulderY, 0}, skin, "armR").Sides(8),
      Solid::Sphere({0.14f, 0.14f, 0.14f}, {b.shoulderX - 0.1f, b.shoulderY, 0}, skin, "armL").Sides(8),
      Limb(0.09f, b.shoulderY, b.handY + 0.1f, -b.shoulderX + 0.1f, skin, "armR", 0.07f),
      Limb(0.09f, b.shoulderY, b.handY + 0.1f, b.shoulderX - 0.1f, skin, "armL", 0.07f),
      Solid::Cone(0.1f, 0.3f, {-b.shoulderX + 0.1f, b.handY + 0.12f, 0}, horn, "armR").Turned({180, 0, 0}).Sides(5),
      Solid::Cone(0.1f, 0.3f, {b.shoulderX - 0.1f, b.handY + 0.12f, 0}, horn, "armL").Turned({180, 0, 0}).Sides(5),
      Limb(0.11f, b.hipY, 0.14f, -b.hipX, dark, "legR", 0.08f),
      Limb(0.11f, b.hipY, 0.14f, b.hipX, dark, "legL", 0.08f),
      Solid::Box({0.2f, 0.12f, 0.36f}, {-b.hipX, 0.06f, -0.06f}, horn, "legR"),
      Solid::Box({0.2f, 0.12f, 0.36f}, {b.hipX, 0.06f, -0.06f}, horn, "legL"),
  };
}

std::vector<Solid> Slime(const FigureColours& c) {
  return {
      // Every slime of a fight draws all of these, thirty at a time: ten sides
      // keep the dome round under its smooth normals at less than half the
      // faces of fourteen; the shine reads as round with six, and the eyes,
      // a few pixels across, with four.
      Solid::Sphere({0.55f, 0.48f, 0.55f}, {0, 0.3f, 0}, c.main, "body").Sides(10),
      Solid::Sphere({0.2f, 0.12f, 0.2f}, {-0.18f, 0.62f, -0.12f}, 0xFFFFFF, "body").Sides(6),  // the shine
      Solid::Sphere({0.07f, 0.1f, 0.05f}, {-0.17f, 0.45f, -0.47f}, c.eyes, "body").Sides(4),
      Solid::Sphere({0.07f, 0.1f, 0.05f}, {0.17f, 0.45f, -0.47f}, c.eyes, "body").Sides(4),
      Solid::Box({0.18f, 0.03f, 0.04f}, {0, 0.28f, -0.52f}, c.eyes, "body"),
  };
}

std::vector<RigPiece> WyvernRig() {
  return {{"body", {0, 0.9f, 0}, ""},     {"head", {0, 1.1f, -0.45f}, "body"}, {"wingL", {0.22f, 1.08f, 0}, "body"},
          {"wingR", {-0.22f, 1.08f, 0}, "body"}, {"tail", {0, 0.9f, 0.5f}, "body"},  {"legR", {-0.2f, 0.7f, 0.05f}, ""},
          {"legL", {0.2f, 0.7f, 0.05f}, ""}};
}

std::vector<Solid> Wyvern(const FigureColours& c) {
  const uint32_t belly = 0xFFE0B0, wing = 0xC0A0A0, horn = 0xF0F0E0;
  return {
      Solid::Sphere({0.34f, 0.32f, 0.6f}, {0, 0.92f, 0}, c.main, "body").Sides(12),
      Solid::Sphere({0.24f, 0.2f, 0.46f}, {0, 0.82f, -0.06f}, belly, "body").Sides(10),
      Solid::Cylinder(0.12f, 0.5f, {0, 1.05f, -0.42f}, c.main, "head").Turned({-35, 0, 0}),
      Solid::Box({0.3f, 0.24f, 0.4f}, {0, 1.5f, -0.78f}, c.main, "head"),
      Solid::Cone(0.12f, 0.3f, {0, 1.46f, -0.96f}, c.main, "head").Turned({-90, 0, 0}).Sides(6),
      Solid::Cone(0.05f, 0.22f, {-0.1f, 1.62f, -0.7f}, horn, "head").Turned({30, 0, 0}).Sides(5),
      Solid::Cone(0.05f, 0.22f, {0.1f, 1.62f, -0.7f}, horn, "head").Turned({30, 0, 0}).Sides(5),
      Solid::Sphere({0.04f, 0.04f, 0.03f}, {-0.15f, 1.54f, -0.9f}, 0xFFF060, "head").Sides(6),
      Solid::Sphere({0.04f, 0.04f, 0.03f}, {0.15f, 1.54f, -0.9f}, 0xFFF060, "head").Sides(6),
      Solid::Box({1.1f, 0.04f, 0.62f}, {0.78f, 1.12f, 0.08f}, wing, "wingL").Turned({0, -12, 0}),
      Solid::Box({1.1f, 0.04f, 0.62f}, {-0.78f, 1.12f, 0.08f}, wing, "wingR").Turned({0, 12, 0}),
      Solid::Cylinder(0.04f, 1.2f, {0.22f, 1.14f, -0.2f}, c.main, "wingL").Turned({0, 0, -90}).Sides(5),
      Solid::Cylinder(0.04f, 1.2f, {-0.22f, 1.14f, -0.2f}, c.main, "wingR").Turned({0, 0, 90}).Sides(5),
      Solid::Cone(0.16f, 1.0f, {0, 0.9f, 0.45f}, c.main, "tail").Turned({90, 0, 0}).Sides(7),
      Limb(0.09f, 0.72f, 0.1f, -0.2f, c.main, "legR", 0.11f),
      Limb(0.09f, 0.72f, 0.1f, 0.2f, c.main, "legL", 0.11f),
      Solid::Box({0.16f, 0.1f, 0.26f}, {-0.2f, 0.05f, -0.04f}, horn, "legR"),
      Solid::Box({0.16f, 0.1f, 0.26f}, {0.2f, 0.05f, -0.04f}, horn, "legL"),
  };
}

std::vector<Solid> Chest(const FigureColours& c) {
  const uint32_t band = 0x606060, lock = 0xFFD040;
  return {
      Solid::Box({0.9f, 0.46f, 0.6f}, {0, 0.23f, 0}, c.main, ""),
      Solid::Box({0.94f, 0.06f, 0.64f}, {0, 0.06f, 0}, band, ""),
      Solid::Box({0.92f, 0.16f, 0.62f}, {0, 0.54f, 0}, c.main, "lid"),
      Solid::Cylinder(0.31f, 0.92f, {-0.46f, 0.62f, 0}, c.main, "lid").Turned({0, 0, -90}).Sides(10),
      Solid::Box({0.06f, 0.4f, 0.66f}, {-0.3f, 0.62f, 0}, band, "lid"),
      Solid::Box({0.06f, 0.4f, 0.66f}, {0.3f, 0.62f, 0}, band, "lid"),
      Solid::Box({0.12f, 0.14f, 0.04f}, {0, 0.46f, -0.31f}, lock, "lid"),
  };
}

// ---- cloth nodes ---------------------------------------------------------------------

struct NodeSpec {
  uint32_t id;
  std::string piece;  // "" the root; the fixed node ignores the pose
  Vec3 point;
  bool blade = false;  // the weapon hand: turned to the pose's blade pitch
  bool fixed = false;
};

std::vector<NodeSpec> HumanoidNodes(const Build& b) {
  return {{0, "armR", {-b.shoulderX, b.handY, 0}, true}, {1, "armL", {b.shoulderX, b.handY, 0}},
          {2, "legR", {-b.hipX, b.footY, 0}},          {3, "legL", {b.hipX, b.footY, 0}},
          {4, "torso", {0, b.shoulderY - 0.1f, -0.14f}}, {5, "torso", {0, b.headY + 0.3f, 0}},
          {6, "torso", {0, b.headY, 0}},               {7, "", {0, b.waistY, 0}, false, true}};
}

std::vector<NodeSpec> BodyNodes(const std::string& body, float front, float top, float centre) {
  return {{0, body, {0, centre, -front}}, {1, body, {0, top, -front * 0.5f}}, {2, body, {0, 0.1f, 0}},
          {3, body, {0, 0.1f, 0}},        {4, body, {0, centre, -front * 0.7f}}, {5, body, {0, top + 0.3f, 0}},
          {6, body, {0, top, -front * 0.5f}}, {7, "", {0, centre, 0}, false, true}};
}

struct Kind {
  std::vector<RigPiece> rig;
  std::vector<Pose> poses;
  std::vector<NodeSpec> nodes;
  std::map<std::string, float> blade;  // pose -> the weapon hand's pitch
};

// The poses of walking and running swing both legs from the hips, and a leg
// without a knee lifts its sole as it swings: the whole figure sinks until
// the lower sole stands on the floor, where its shadow lies.
const char* const GaitPoses[] = {"stepL", "stepR", "runL", "runR", "stride", "dash"};

void StandOnTheLowerSole(const Build& b, const std::vector<RigPiece>& rig, Pose& pose) {
  const std::map<std::string, Transform> placed = PoseTransforms(rig, pose);
  float lowest = 0;
  bool first = true;
  for (const auto& [leg, x] : {std::pair<const char*, float>{"legR", -b.hipX}, {"legL", b.hipX}}) {
    for (float z : {b.heelZ, b.toeZ}) {
      const float y = placed.at(leg).Point({x, 0, z})[1];
      lowest = first ? y : std::min(lowest, y);
      first = false;
    }
  }
  pose.moves[""].offset[1] -= lowest;
}

Kind HumanoidKind(const Build& b) {
  Kind kind{HumanoidRig(b), {}, HumanoidNodes(b), {}};
  for (const std::string& name : Creature) {
    kind.poses.push_back(HumanoidPoseNamed(name));
    if (std::find(std::begin(GaitPoses), std::end(GaitPoses), name) != std::end(GaitPoses)) {
      StandOnTheLowerSole(b, kind.rig, kind.poses.back());
    }
    kind.blade[name] = HumanoidPoses().at(name).blade;
  }
  return kind;
}

// How much smaller than its build a monster figure is drawn, so that at its
// table scale (which also sizes its body, its spheres, its auras and its
// steps in a fight) it stands whole in the monster book's fixed view. The
// mesh's rig, poses and solids shrink alike about its feet; its cloth model
// keeps the build's nodes, where its hits and part spheres are placed, so
// that it fights as it did.
float DrawnSize(const std::string& figure) {
  if (figure == "golem" || figure == "guardian") return 0.8f;
  if (figure == "demon") return 0.72f;
  if (figure == "wyvern") return 0.75f;
  return 1.0f;
}

Vec3 Times(const Vec3& v, float f) { return {v[0] * f, v[1] * f, v[2] * f}; }

Kind KindOf(const std::string& figure) {
  if (figure == "hero" || figure == "person" || figure == "woman" || figure == "scholar" || figure == "informant") {
    return HumanoidKind(PersonBuild);
  }
  if (figure == "golem" || figure == "guardian") return HumanoidKind(GolemBuild);
  if (figure == "demon") return HumanoidKind(DemonBuild);
  if (figure == "slime") return {{{"body", {0, 0, 0}, ""}}, PosesOf(SlimePoseNamed), BodyNodes("body", 0.5f, 0.75f, 0.35f), {}};
  if (figure == "wyvern") {
    std::vector<NodeSpec> nodes = BodyNodes("body", 0.6f, 1.25f, 0.92f);
    nodes[0] = {0, "head", {0, 1.46f, -1.0f}};
    nodes[6] = {6, "head", {0, 1.5f, -0.78f}};
    return {WyvernRig(), PosesOf(WyvernPoseNamed), nodes, {}};
  }
  if (figure == "chest") {
    Kind kind{{{"lid", {0, 0.46f, 0.3f}, ""}}, {}, BodyNodes("", 0.3f, 0.6f, 0.3f), {}};
    kind.poses = {{"closed", {}}, {"open", {{"lid", Turn(105)}}}};
    return kind;
  }
  throw std::invalid_argument("figure \"" + figure +
                              "\" is not hero, person, woman, scholar, informant, golem, guardian, demon, slime, "
                              "wyvern or chest");
}

// ---- motion styles -------------------------------------------------------------------

// The poses a style passes through, each at a share of the motion's length.
const std::map<std::string, std::vector<std::pair<float, std::string>>>& Styles() {
  static const std::map<std::string, std::vector<std::pair<float, std::string>>> styles = {
      {"stand", {{0, "stand"}, {0.5f, "breathe"}, {1, "stand"}}},
      {"walk", {{0, "stepL"}, {0.25f, "stride"}, {0.5f, "stepR"}, {0.75f, "stride"}, {1, "stepL"}}},
      {"run", {{0, "runL"}, {0.25f, "dash"}, {0.5f, "runR"}, {0.75f, "dash"}, {1, "runL"}}},
      {"runstart", {{0, "stand"}, {1, "runL"}}},
      {"swing", {{0, "stand"}, {0.3f, "raise"}, {0.65f, "strike"}, {1, "strike"}}},
      {"recover", {{0, "strike"}, {1, "stand"}}},
      {"cast", {{0, "stand"}, {0.5f, "cast"}, {1, "cast"}}},
      {"castend", {{0, "cast"}, {1, "stand"}}},
      {"flinch", {{0, "stand"}, {0.25f, "hurt"}, {1, "stand"}}},
      {"fall", {{0, "hurt"}, {1, "fallen"}}},
      {"lie", {{0, "fallen"}, {1, "fallen"}}},
      {"getup", {{0, "fallen"}, {0.5f, "kneel"}, {1, "stand"}}},
      {"kneel", {{0, "stand"}, {0.5f, "kneel"}, {1, "stand"}}},
      // Sinking to the knees and staying there; rising from them.
      {"kneeldown", {{0, "stand"}, {0.5f, "kneel"}, {1, "knees"}}},
      {"rise", {{0, "knees"}, {0.5f, "kneel"}, {1, "stand"}}},
      {"reach", {{0, "stand"}, {0.5f, "reach"}, {1, "stand"}}},
      {"guard", {{0, "guard"}, {0.7f, "guard"}, {1, "stand"}}},
      {"blink", {{0, "stand"}, {0.9f, "stand"}, {0.95f, "blink"}, {1, "stand"}}},
      {"closed", {{0, "closed"}, {1, "closed"}}},
      {"open", {{0, "closed"}, {1, "open"}}},
      {"opened", {{0, "open"}, {1, "open"}}},
  };
  return styles;
}

}  // namespace

const std::vector<std::string>& CreaturePoses() { return Creature; }

Figure MakeFigure(const std::string& figure, const std::string& part, const FigureColours& colours) {
  Kind kind = KindOf(figure);
  Figure made{kind.rig, kind.poses, {}};
  auto wrongPart = [&](const std::string& known) {
    return std::invalid_argument("figure " + figure + " has the parts " + known + ", not \"" + part + "\"");
  };
  if (figure == "hero") {
    if (part == "body") {
      made.solids = HeroBody(colours);
    } else if (part == "hands") {
      made.solids = HeroHands(colours, 0.065f);
    } else if (part == "gloves") {
      made.solids = HeroHands(colours, 0.08f);
    } else if (part == "feet") {
      made.solids = HeroFeet(colours);
    } else if (part == "face") {
      // Hung on node 6, which carries the head's motion: the face stands
      // still about its own centre and only blinks.
      made.rig = {{"eyes", {0, 0, -0.13f}, ""}};
      made.solids = Head(colours, {0, 0, 0}, "");
      for (int eye : {3, 4}) made.solids[eye].piece = "eyes";
      made.poses.clear();
      for (const std::string& name : Creature) {
        Pose pose{name, {}};
        if (name == "blink") pose.moves["eyes"] = Squash(1, 0.15f, 1);
        made.poses.push_back(pose);
      }
    } else {
      throw wrongPart("body, hands, gloves, feet and face");
    }
    return made;
  }
  if (part != "whole") throw wrongPart("whole");
  if (IsFacedFigure(figure)) {
    FigureColours feet = colours;
    feet.main = colours.trim & 0x7F7F7F;
    FigureColours hands = colours;
    hands.main = colours.skin;
    made.solids = Joined({HeroBody(colours), HeroHands(hands, 0.065f), HeroFeet(feet),
                          Head(colours, {0, PersonBuild.headY, 0}, "torso")});
    if (figure == "woman") made.solids = Joined({made.solids, WomanDress(colours)});
    if (figure == "scholar") made.solids = Joined({made.solids, ScholarRobe(colours)});
    if (figure == "informant") made.solids = Joined({made.solids, InformantCloak(colours)});
  } else if (figure == "golem") {
    made.solids = Golem(colours);
  } else if (figure == "guardian") {
    made.solids = Guardian(colours);
  } else if (figure == "demon") {
    made.solids = Demon(colours);
  } else if (figure == "slime") {
    made.solids = Slime(colours);
  } else if (figure == "wyvern") {
    made.solids = Wyvern(colours);
  } else {
    made.solids = Chest(colours);
  }
  const float f = DrawnSize(figure);
  for (RigPiece& piece : made.rig) piece.pivot = Times(piece.pivot, f);
  for (Pose& pose : made.poses) {
    for (auto& [piece, move] : pose.moves) move.offset = Times(move.offset, f);
  }
  for (Solid& solid : made.solids) {
    solid.size = Times(solid.size, f);
    solid.at = Times(solid.at, f);
  }
  return made;
}

bool IsFacedFigure(const std::string& figure) {
  return figure == "person" || figure == "woman" || figure == "scholar" || figure == "informant";
}

std::array<float, 2> FigureCellTexel(FigureCell cell) {
  const auto k = static_cast<uint32_t>(cell);
  const float side = static_cast<float>(FigurePaletteSide), cellSide = static_cast<float>(FigurePaletteCell);
  const uint32_t across = FigurePaletteSide / FigurePaletteCell;
  return {((k % across) + 0.5f) * cellSide / side, ((k / across) + 0.5f) * cellSide / side};
}

Figure MakePaletteFigure(const std::string& figure) {
  if (!IsFacedFigure(figure)) {
    throw std::invalid_argument("figure \"" + figure + "\" has no face to draw from a palette; person, woman, scholar "
                                "or informant does");
  }
  // Built with marker colours that no fixed colour of the kit uses, then each
  // marked solid is sent to its cell: white over the cell of its colour (the
  // shoes, the trim at half).
  FigureColours marks;
  marks.main = 0x00FD00;
  marks.trim = 0x00FE00;
  marks.skin = 0x00FC00;
  marks.hair = 0x00FB00;
  const uint32_t shoes = marks.trim & 0x7F7F7F;
  Figure made = MakeFigure(figure, "whole", marks);
  for (Solid& solid : made.solids) {
    FigureCell cell = FigureCell::White;
    uint32_t colour = 0xFFFFFF;
    if (solid.colour == marks.main) {
      cell = FigureCell::Clothes;
    } else if (solid.colour == marks.trim) {
      cell = FigureCell::Trim;
    } else if (solid.colour == shoes) {
      cell = FigureCell::Trim;
      colour = 0x7F7F7F;
    } else if (solid.colour == marks.skin) {
      cell = FigureCell::Skin;
    } else if (solid.colour == marks.hair) {
      cell = FigureCell::Hair;
    } else {
      colour = solid.colour;
    }
    solid.colour = colour;
    solid.texel = FigureCellTexel(cell);
  }
  return made;
}

MshMesh MakeFigureMsh(const std::string& name, const std::string& texture, const Figure& figure) {
  // Draw order 1: a figure's render mode draws the blob shadows (order 0)
  // first. A shadow lies on the floor, so any pixel a figure shares with one
  // is the figure's, in front; and the shadows, then the figures, are each
  // drawn in a row, not by turns with a texture change at every one.
  MshMesh mesh = MakeSolidMsh(name, name + FigureDrawOrder, texture, figure.solids, figure.rig, figure.poses);
  // White emissive, so that the fading passes show the model.
  mesh.subsets[0].material.emissive = {1.0f, 1.0f, 1.0f, 1.0f};
  return mesh;
}

ExmFile MakeFigureCloth(const std::string& figure) {
  const Kind kind = KindOf(figure);
  ExmFile file;
  for (const Pose& pose : kind.poses) file.poseNames.push_back(pose.name);
  std::vector<std::map<std::string, Transform>> placed;
  for (const Pose& pose : kind.poses) placed.push_back(PoseTransforms(kind.rig, pose));
  for (const NodeSpec& node : kind.nodes) {
    ExmFrame frame{node.id, {}};
    for (size_t p = 0; p < kind.poses.size(); ++p) {
      const Transform& t = node.fixed ? Transform{} : placed[p].at(node.piece);
      const Vec3 at = t.Point(node.point);
      ExmPose pose;
      std::copy(at.begin(), at.end(), pose.position);
      Transform turn = node.fixed ? Transform{} : placed[p].at(node.piece);
      if (node.blade) {
        // The blade's own pitch, then the whole body's turn (a fallen figure
        // keeps its sword beside it).
        const auto pitch = kind.blade.find(kind.poses[p].name);
        const auto root = kind.poses[p].moves.find("");
        turn = TurnAbout({0, 0, 0}, Turn(pitch == kind.blade.end() ? 0 : pitch->second));
        if (root != kind.poses[p].moves.end()) turn = turn.Then(TurnAbout({0, 0, 0}, Turn(root->second.turn[0])));
      }
      const std::array<float, 4> q = turn.Rotation();
      std::copy(q.begin(), q.end(), pose.rotation);
      frame.poses.push_back(pose);
    }
    file.frames.push_back(frame);
  }
  return file;
}

std::vector<AniMotion> MakeStyledMotions(const std::vector<uint16_t>& frameCounts,
                                         const std::vector<std::string>& styles) {
  std::vector<AniMotion> motions;
  for (size_t n = 0; n < frameCounts.size(); ++n) {
    const std::string style = n < styles.size() && !styles[n].empty() ? styles[n] : "stand";
    const auto found = Styles().find(style);
    if (found == Styles().end()) throw std::invalid_argument("no motion style \"" + style + "\"");
    const uint16_t last = frameCounts[n] > 0 ? static_cast<uint16_t>(frameCounts[n] - 1) : 0;
    AniMotion motion{static_cast<uint16_t>(n), "motion" + std::to_string(n), {}, {}};
    for (const auto& [share, pose] : found->second) {
      const auto frame = static_cast<uint16_t>(std::lround(share * last));
      // Keys on one frame: the later one stands (a one-frame motion holds its last pose).
      if (!motion.keys.empty() && motion.keys.back().first == frame) {
        motion.keys.back().second = pose;
      } else {
        motion.keys.push_back({frame, pose});
      }
    }
    motions.push_back(std::move(motion));
  }
  return motions;
}

bool IsMotionStyle(const std::string& style) { return Styles().count(style) != 0; }

}  // namespace vorn_tools
