// Closed solid meshes for the sample game: boxes, cylinders, spheres and
// cones, each with an offset, a turn, a colour and the name of the piece it
// belongs to, joined into one mesh of one subset. The vertex format of the
// game's meshes has no normal, so each vertex's normal shades its colour
// against a fixed light (the lit side bright, the far side dim) and the
// shading is written into the diffuse colour.
//
// Poses move named pieces: a pose gives a piece a turn and a scale about its
// pivot and an offset, and a piece follows its parent piece (an arm the
// torso, the torso the root), so one list of solids makes every vertex frame
// of an animated mesh.
//
//   std::vector<Solid> solids = {Solid::Box({0.4f, 0.6f, 0.25f}, {0, 1.1f, 0}, 0xC04040, "torso")};
//   MshMesh mesh = MakeSolidMsh("body", "OPAQUE", "cloth.ptx/cloth00", solids, rig, poses);
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "formats/msh_writer.h"

namespace vorn_tools {

using Vec3 = std::array<float, 3>;

enum class SolidKind { Box, Cylinder, Sphere, Cone };

struct Solid {
  SolidKind kind = SolidKind::Box;
  // Box: width, height, depth. Cylinder: radius, height, top radius (a
  // tapered cylinder; equal to the radius when 0). Sphere: the radii along
  // x, y and z. Cone: radius and height.
  Vec3 size{1, 1, 1};
  Vec3 at{0, 0, 0};      // box and sphere: the centre; cylinder and cone: the centre of the base
  Vec3 turn{0, 0, 0};    // degrees about x, then y, then z, about `at`
  uint32_t colour = 0xFFFFFF;  // 0xRRGGBB
  std::string piece;     // the piece whose poses move it; empty: the root
  std::string part;      // the part of a place it belongs to, for its collision forms (place_forms.h)
  uint16_t sides = 8;    // round solids: segments around (spheres: also half as many rings)
  // Texture repeats per unit of length (0: the texture once over each face),
  // so that a floor or a wall shows its texture at one scale whatever its size.
  float tile = 0;
  // Boxes: each face cut into split x split squares. The game's fog is worked
  // out at the vertices, so a large floor needs vertices near the camera.
  uint16_t split = 1;
  // Cylinders: the ends left open, where another solid covers them or the
  // camera never sees them (OpenBottom, OpenTop); the shape is then not
  // closed, and costs the renderer that many faces less.
  uint8_t open = 0;
  static constexpr uint8_t OpenBottom = 1, OpenTop = 2;
  // Every vertex at this one point of the texture (u, v) instead of the
  // face's own: the solid takes its colour from one cell of a palette picture.
  std::optional<std::array<float, 2>> texel;

  static Solid Box(Vec3 size, Vec3 at, uint32_t colour, std::string piece = "");
  static Solid Cylinder(float radius, float height, Vec3 at, uint32_t colour, std::string piece = "");
  static Solid Sphere(Vec3 radii, Vec3 at, uint32_t colour, std::string piece = "");
  static Solid Cone(float radius, float height, Vec3 at, uint32_t colour, std::string piece = "");
  Solid& Turned(Vec3 degrees) { turn = degrees; return *this; }
  Solid& Sides(uint16_t count) { sides = count; return *this; }
  Solid& Tiled(float perUnit) { tile = perUnit; return *this; }
};

// How high the solid reaches: a box's half height above its centre, a
// sphere's y radius, a cylinder's or a cone's height above its base (turns
// left out).
float SolidTop(const Solid& solid);

// A piece of a posable model: where it turns, and what it hangs from (empty:
// the root, which every pose may move as a whole).
struct RigPiece {
  std::string name;
  Vec3 pivot{0, 0, 0};
  std::string parent;
};

// How a pose moves one piece, relative to its rest: scaled, then turned
// (degrees about x, y, z) about the pivot, then moved by the offset.
struct PieceMove {
  Vec3 turn{0, 0, 0};
  Vec3 scale{1, 1, 1};
  Vec3 offset{0, 0, 0};
};

struct Pose {
  std::string name;
  std::map<std::string, PieceMove> moves;  // by piece name; "" moves the root
};

// A 3 x 4 transform: rotation and scale in m[r][0..2], translation in m[r][3].
struct Transform {
  std::array<std::array<float, 4>, 3> m{{{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}}};
  Vec3 Point(const Vec3& p) const;
  Vec3 Direction(const Vec3& d) const;
  Transform Then(const Transform& outer) const;  // outer applied after this
  // The rotation of the transform as a quaternion x, y, z, w (scale removed).
  std::array<float, 4> Rotation() const;
};

Transform TurnAbout(const Vec3& pivot, const PieceMove& move);

// The transform of every piece of the rig in the pose (the root under "").
// A piece not named in the rig throws std::invalid_argument.
std::map<std::string, Transform> PoseTransforms(const std::vector<RigPiece>& rig, const Pose& pose);

// The colour as a face of that normal shows it under the baked light
// (0xFFRRGGBB).
uint32_t Shaded(uint32_t colour, const Vec3& normal);

// One subset of the solids. No poses: a plain mesh; otherwise an animated
// mesh with one vertex frame per pose, named by the poses. Solids of a piece
// the rig lacks throw std::invalid_argument.
MshMesh MakeSolidMsh(const std::string& name, const std::string& subset, const std::string& texture,
                     const std::vector<Solid>& solids, const std::vector<RigPiece>& rig = {},
                     const std::vector<Pose>& poses = {});

}  // namespace vorn_tools
