/*
 * Builds triangle meshes from lists of simple solids and bakes a fixed light into their vertex
 * colours. Each solid is first made as a RawSolid in its own frame, by MakeBox or by MakeRound,
 * which feeds rings to MakeLathe; MakeSolidMsh then turns and shifts it into model space. For each
 * pose, PoseTransforms chains the piece moves from the root outwards, and the resting vertices are
 * carried through those transforms and shaded by their posed normals. The faces are wound once and
 * shared by every frame, so the vertex order has to stay the same in all of them.
 */
#include "sample_world/solid_shapes.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace vorn_tools {
namespace {

constexpr float Pi = 3.14159265358979f;

Vec3 Add(const Vec3& a, const Vec3& b) { return {a[0] + b[0], a[1] + b[1], a[2] + b[2]}; }
Vec3 Sub(const Vec3& a, const Vec3& b) { return {a[0] - b[0], a[1] - b[1], a[2] - b[2]}; }
Vec3 Mul(const Vec3& a, float k) { return {a[0] * k, a[1] * k, a[2] * k}; }
float Dot(const Vec3& a, const Vec3& b) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; }
Vec3 Cross(const Vec3& a, const Vec3& b) {
  return {a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]};
}
// A vector too short to divide by becomes straight up, so callers still get a unit vector.
Vec3 Normalised(const Vec3& a) {
  const float length = std::sqrt(Dot(a, a));
  return length > 1e-6f ? Mul(a, 1.0f / length) : Vec3{0, 1, 0};
}

// The light the shading is baked against: from above, a little to the right
// and in front of a model facing -z.
const Vec3 Light = Normalised({0.35f, 0.85f, -0.45f});

}  // namespace

// A unit normal gives a shade from 0.50 to 1.0. Straight up has a dot of about 0.83 with the
// light, so 0.55 + 0.37 + 0.05 = 0.97; straight down is unlit and gets 0.55 - 0.05 = 0.50, which
// turns a channel of 0xC0 (192) into 96.
uint32_t Shaded(uint32_t colour, const Vec3& normal) {
  const float lit = std::max(0.0f, Dot(normal, Light));
  const float shade = std::clamp(0.55f + 0.45f * lit + 0.05f * normal[1], 0.45f, 1.0f);
  auto channel = [&](int shift) {
    const float c = static_cast<float>((colour >> shift) & 0xFF) * shade;
    // Adding 0.5 after the clamp rounds to the nearest value, and 255.5 still truncates to 255, so
    // a channel cannot spill into its neighbour.
    return static_cast<uint32_t>(std::clamp(c, 0.0f, 255.0f) + 0.5f) << shift;
  };
  // The alpha byte is always 0xFF; the top byte of the colour passed in is ignored.
  return 0xFF000000u | channel(16) | channel(8) | channel(0);
}

namespace {

// A vertex before shading, in the solid's own frame.
struct RawVertex {
  Vec3 position;
  Vec3 normal;
  float u = 0, v = 0;
};

struct RawSolid {
  std::vector<RawVertex> vertices;
  std::vector<std::array<uint16_t, 3>> faces;
  Vec3 centre{0, 0, 0};  // inside the solid: faces are wound to face away from it

  // The index is 16 bits wide. MakeSolidMsh refuses more than 65535 vertices in total before any
  // face reaches the mesh.
  uint16_t Vertex(const Vec3& p, const Vec3& n, float u, float v) {
    vertices.push_back({p, n, u, v});
    return static_cast<uint16_t>(vertices.size() - 1);
  }
  // Wound so that its normal (cross of the first two edges) faces outward,
  // as the floors are.
  void Face(uint16_t a, uint16_t b, uint16_t c) {
    const Vec3& pa = vertices[a].position;
    const Vec3 normal = Cross(Sub(vertices[b].position, pa), Sub(vertices[c].position, pa));
    const Vec3 middle = Mul(Add(Add(pa, vertices[b].position), vertices[c].position), 1.0f / 3.0f);
    // A negative dot means the normal points back towards the centre, and swapping two corners
    // reverses it. This relies on a convex solid with the centre inside, so a new shape has to set
    // its centre before it adds faces.
    if (Dot(normal, Sub(middle, centre)) < 0) std::swap(b, c);
    faces.push_back({a, b, c});
  }
  void Quad(uint16_t a, uint16_t b, uint16_t c, uint16_t d) {  // a b / c d around
    Face(a, b, c);
    Face(a, c, d);
  }
};

RawSolid MakeBox(const Solid& s) {
  // The box is built around the origin, so the default centre already lies inside it.
  RawSolid out;
  const Vec3 h = Mul(s.size, 0.5f);
  const int n = std::max<int>(1, s.split);
  // Each face: its normal axis and sign, and the two axes across it, in a
  // grid of n x n squares.
  for (int axis = 0; axis < 3; ++axis) {
    for (int sign : {-1, 1}) {
      const int a1 = (axis + 1) % 3, a2 = (axis + 2) % 3;
      Vec3 normal{0, 0, 0};
      normal[axis] = static_cast<float>(sign);
      // With tiling, the span is the number of repeats along the side: a side 4 long at 0.5
      // repeats per unit runs from 0 to 2.
      const float uSpan = s.tile > 0 ? s.size[a1] * s.tile : 1.0f;
      const float vSpan = s.tile > 0 ? s.size[a2] * s.tile : 1.0f;
      // The sides share no vertices, because a corner needs a different normal on each side: 6 *
      // (n + 1) * (n + 1) in all, so 24 for an unsplit box and 54 for a split of 2.
      const auto first = static_cast<uint16_t>(out.vertices.size());
      for (int j = 0; j <= n; ++j) {
        for (int i = 0; i <= n; ++i) {
          const float fu = static_cast<float>(i) / n, fv = static_cast<float>(j) / n;
          Vec3 p{0, 0, 0};
          p[axis] = sign * h[axis];
          p[a1] = (2 * fu - 1) * h[a1];
          p[a2] = (2 * fv - 1) * h[a2];
          out.Vertex(p, normal, fu * uSpan, (1 - fv) * vSpan);
        }
      }
      // Vertices were added row by row, n + 1 to a row, so this has to match the loops above.
      const auto at = [&](int i, int j) { return static_cast<uint16_t>(first + j * (n + 1) + i); };
      for (int j = 0; j < n; ++j) {
        for (int i = 0; i < n; ++i) out.Quad(at(i, j), at(i + 1, j), at(i + 1, j + 1), at(i, j + 1));
      }
    }
  }
  return out;
}

// A round solid: a column of rings from the bottom (height 0) to the top, each
// ring a radius at a height; the ends are closed by caps where the radius is
// not 0.
RawSolid MakeLathe(const Solid& s, const std::vector<std::pair<float, float>>& rings, bool smoothAlong,
                   const Vec3& centre) {
  RawSolid out;
  out.centre = centre;
  const int around = std::max<int>(3, s.sides);
  const float circumference = 2 * Pi * std::max(s.size[0], 0.01f);
  const float uSpan = s.tile > 0 ? circumference * s.tile : 1.0f;
  const float height = rings.back().second - rings.front().second;
  const float vSpan = s.tile > 0 ? std::max(height, 0.01f) * s.tile : 1.0f;
  // Spheres may be wider than deep; the rings give the width's radius.
  const float depthScale = s.kind == SolidKind::Sphere ? s.size[2] / std::max(s.size[0], 1e-6f) : 1.0f;
  std::vector<std::vector<uint16_t>> columns(rings.size());
  for (size_t r = 0; r < rings.size(); ++r) {
    // One vertex more than there are sides: the last lies on the first but carries the far end of
    // u, so the texture does not run backwards across the closing strip.
    for (int k = 0; k <= around; ++k) {
      const float angle = 2 * Pi * static_cast<float>(k) / static_cast<float>(around);
      const float c = std::cos(angle), sn = std::sin(angle);
      const auto [radius, y] = rings[r];
      // The normal leans with the slope between the neighbouring rings.
      const size_t below = r > 0 ? r - 1 : r, above = r + 1 < rings.size() ? r + 1 : r;
      const float dr = rings[above].first - rings[below].first;
      const float dy = rings[above].second - rings[below].second;
      // Along the side the outline moves by (dr, dy), and (dy, -dr) is perpendicular to it. A cone
      // of radius 3 and height 4 has dr = -3 and dy = 4, so its normal leans up by 3/5. Without
      // smoothAlong the normal is level, even on a tapered cylinder.
      Vec3 normal = smoothAlong ? Normalised({c * dy, -dr, sn * dy}) : Normalised({c, 0, sn});
      if (smoothAlong && std::fabs(dy) < 1e-6f) normal = {0, dr < 0 ? 1.0f : -1.0f, 0};
      // v is 0 at the top ring and grows downwards; rings with no height between them get 0
      // instead of a division by zero.
      const float v = height > 0 ? (rings.back().second - y) / height : 0;
      columns[r].push_back(out.Vertex({c * radius, y, sn * radius * depthScale}, normal,
                                      static_cast<float>(k) / around * uSpan, v * vSpan));
    }
  }
  for (size_t r = 0; r + 1 < rings.size(); ++r) {
    for (int k = 0; k < around; ++k) {
      const uint16_t a = columns[r][k], b = columns[r][k + 1], c = columns[r + 1][k + 1], d = columns[r + 1][k];
      // A ring of radius 0 is a single point, where a quad would hold an empty triangle. One
      // triangle per side is made there instead, and none between two such rings.
      if (rings[r].first > 1e-6f && rings[r + 1].first > 1e-6f) {
        out.Quad(a, b, c, d);
      } else if (rings[r].first > 1e-6f) {
        out.Face(a, b, d);
      } else if (rings[r + 1].first > 1e-6f) {
        out.Face(a, c, d);
      }
    }
  }
  for (size_t end : {size_t{0}, rings.size() - 1}) {
    const auto [radius, y] = rings[end];
    if (radius <= 1e-6f) continue;
    // Leaving out a cap does not move the centre, so the remaining faces are wound as before.
    if (s.open & (end == 0 ? Solid::OpenBottom : Solid::OpenTop)) continue;
    const Vec3 normal{0, end == 0 ? -1.0f : 1.0f, 0};
    // The cap has its own vertices, because the wall's normals point sideways. Its texture is a
    // disc about (0.5, 0.5) that touches the picture's edges, whatever the tiling.
    const uint16_t middle = out.Vertex({0, y, 0}, normal, 0.5f, 0.5f);
    std::vector<uint16_t> rim;
    for (int k = 0; k <= around; ++k) {
      // Vertex copies the position before the vector grows, so passing this reference on works,
      // but it must not be read after that call.
      const RawVertex& ring = out.vertices[columns[end][k]];
      rim.push_back(out.Vertex(ring.position, normal, 0.5f + 0.5f * ring.position[0] / radius,
                               0.5f + 0.5f * ring.position[2] / radius));
    }
    for (int k = 0; k < around; ++k) out.Face(middle, rim[k], rim[k + 1]);
  }
  return out;
}

RawSolid MakeRound(const Solid& s) {
  const float radius = s.size[0];
  switch (s.kind) {
    case SolidKind::Cylinder: {
      // A top radius of 0 means "same as the base", so a cylinder cannot taper to a point; that is
      // the cone's job.
      const float top = s.size[2] > 0 ? s.size[2] : radius;
      return MakeLathe(s, {{radius, 0}, {top, s.size[1]}}, false, {0, s.size[1] * 0.5f, 0});
    }
    case SolidKind::Cone: {
      // The centre used for winding sits a third of the way up, on the axis and inside the cone.
      return MakeLathe(s, {{radius, 0}, {0, s.size[1]}}, true, {0, s.size[1] / 3, 0});
    }
    default: {
      // A sphere of radii x, y, z: rings of latitude from the south pole.
      const int rings = std::max(2, s.sides / 2);
      std::vector<std::pair<float, float>> lathe;
      for (int r = 0; r <= rings; ++r) {
        const float latitude = -Pi / 2 + Pi * static_cast<float>(r) / rings;
        lathe.push_back({std::cos(latitude) * s.size[0], std::sin(latitude) * s.size[1]});
      }
      RawSolid out = MakeLathe(s, lathe, true, {0, 0, 0});
      // Exact normals of the ellipsoid.
      for (RawVertex& v : out.vertices) {
        // The lathe's normals know only the width and the height. Dividing each coordinate by its
        // squared radius gives the true direction when the depth differs too; the radii must not
        // be 0.
        v.normal = Normalised({v.position[0] / (s.size[0] * s.size[0]), v.position[1] / (s.size[1] * s.size[1]),
                               v.position[2] / (s.size[2] * s.size[2])});
      }
      return out;
    }
  }
}

// Turns are right-handed: 90 degrees about x takes +y to +z, and 90 about y takes +z to +x. The
// order x, y, z matters, since turns about different axes do not commute.
Transform Rotation(const Vec3& degrees) {
  auto about = [](int axis, float d) {
    Transform t;
    const float r = d * Pi / 180.0f, c = std::cos(r), s = std::sin(r);
    const int a = (axis + 1) % 3, b = (axis + 2) % 3;
    t.m[a][a] = c;
    t.m[a][b] = -s;
    t.m[b][a] = s;
    t.m[b][b] = c;
    return t;
  };
  return about(0, degrees[0]).Then(about(1, degrees[1])).Then(about(2, degrees[2]));
}

Transform Translation(const Vec3& v) {
  Transform t;
  for (int r = 0; r < 3; ++r) t.m[r][3] = v[r];
  return t;
}

Transform Scaling(const Vec3& k) {
  Transform t;
  for (int r = 0; r < 3; ++r) t.m[r][r] = k[r];
  return t;
}

}  // namespace

Solid Solid::Box(Vec3 size, Vec3 at, uint32_t colour, std::string piece) {
  Solid s;
  s.kind = SolidKind::Box;
  s.size = size;
  s.at = at;
  s.colour = colour;
  s.piece = std::move(piece);
  return s;
}

Solid Solid::Cylinder(float radius, float height, Vec3 at, uint32_t colour, std::string piece) {
  // The third size is left at 0, which MakeRound takes as a straight cylinder.
  Solid s = Box({radius, height, 0}, at, colour, std::move(piece));
  s.kind = SolidKind::Cylinder;
  return s;
}

Solid Solid::Sphere(Vec3 radii, Vec3 at, uint32_t colour, std::string piece) {
  Solid s = Box(radii, at, colour, std::move(piece));
  s.kind = SolidKind::Sphere;
  return s;
}

Solid Solid::Cone(float radius, float height, Vec3 at, uint32_t colour, std::string piece) {
  Solid s = Box({radius, height, radius}, at, colour, std::move(piece));
  s.kind = SolidKind::Cone;
  return s;
}

Vec3 Transform::Point(const Vec3& p) const {
  Vec3 out{};
  for (int r = 0; r < 3; ++r) out[r] = m[r][0] * p[0] + m[r][1] * p[1] + m[r][2] * p[2] + m[r][3];
  return out;
}

// The translation column is left out, since moving a body does not change where its normals point.
// Scale stays in, so callers normalise the result.
Vec3 Transform::Direction(const Vec3& d) const {
  Vec3 out{};
  for (int r = 0; r < 3; ++r) out[r] = m[r][0] * d[0] + m[r][1] * d[1] + m[r][2] * d[2];
  return out;
}

Transform Transform::Then(const Transform& outer) const {
  Transform t;
  for (int r = 0; r < 3; ++r) {
    for (int c = 0; c < 4; ++c) {
      // The missing fourth row counts as 0, 0, 0, 1, so only the last column picks up the outer
      // translation. A shift of 1 followed by a scale of 2 ends as a shift of 2.
      float v = c == 3 ? outer.m[r][3] : 0.0f;
      for (int k = 0; k < 3; ++k) v += outer.m[r][k] * m[k][c];
      t.m[r][c] = v;
    }
  }
  return t;
}

std::array<float, 4> Transform::Rotation() const {
  float r[3][3];
  for (int c = 0; c < 3; ++c) {
    // Each column is an axis after the transform; making it unit length strips the scale.
    const Vec3 column = Normalised({m[0][c], m[1][c], m[2][c]});
    for (int k = 0; k < 3; ++k) r[k][c] = column[k];
  }
  const float trace = r[0][0] + r[1][1] + r[2][2];
  std::array<float, 4> q{};
  // Each branch divides by four times the component it has found to be large, which keeps the
  // division away from 0. A half turn about x has a trace of -1 and takes the next branch, where s
  // is 4 and x comes out as 1.
  if (trace > 0) {
    const float s = std::sqrt(trace + 1.0f) * 2;
    q = {(r[2][1] - r[1][2]) / s, (r[0][2] - r[2][0]) / s, (r[1][0] - r[0][1]) / s, 0.25f * s};
  } else if (r[0][0] > r[1][1] && r[0][0] > r[2][2]) {
    const float s = std::sqrt(1.0f + r[0][0] - r[1][1] - r[2][2]) * 2;
    q = {0.25f * s, (r[0][1] + r[1][0]) / s, (r[0][2] + r[2][0]) / s, (r[2][1] - r[1][2]) / s};
  } else if (r[1][1] > r[2][2]) {
    const float s = std::sqrt(1.0f + r[1][1] - r[0][0] - r[2][2]) * 2;
    q = {(r[0][1] + r[1][0]) / s, 0.25f * s, (r[1][2] + r[2][1]) / s, (r[0][2] - r[2][0]) / s};
  } else {
    const float s = std::sqrt(1.0f + r[2][2] - r[0][0] - r[1][1]) * 2;
    q = {(r[0][2] + r[2][0]) / s, (r[1][2] + r[2][1]) / s, 0.25f * s, (r[1][0] - r[0][1]) / s};
  }
  return q;
}

// Shifting the pivot to the origin first keeps it fixed under scale and turn. With a pivot at y =
// 1 and a y scale of 2, a point at 1.5 goes to 0.5, then 1, then back up to 2. A default move
// cancels out to no change.
Transform TurnAbout(const Vec3& pivot, const PieceMove& move) {
  return Translation(Mul(pivot, -1))
      .Then(Scaling(move.scale))
      .Then(Rotation(move.turn))
      .Then(Translation(Add(pivot, move.offset)));
}

std::map<std::string, Transform> PoseTransforms(const std::vector<RigPiece>& rig, const Pose& pose) {
  std::map<std::string, Transform> placed;
  const auto moveOf = [&](const std::string& piece) {
    const auto found = pose.moves.find(piece);
    return found == pose.moves.end() ? PieceMove{} : found->second;
  };
  placed[""] = TurnAbout({0, 0, 0}, moveOf(""));
  // The rig loop below would pass over a misspelt piece without a word, so names are checked from
  // the pose's side too.
  for (const auto& [piece, move] : pose.moves) {
    if (piece.empty()) continue;
    if (std::none_of(rig.begin(), rig.end(), [&wanted = piece](const RigPiece& p) { return p.name == wanted; })) {
      throw std::invalid_argument("pose " + pose.name + " moves the piece \"" + piece + "\" the rig lacks");
    }
  }
  // Parents come first in the rig, so one pass places every piece.
  for (const RigPiece& piece : rig) {
    const auto parent = placed.find(piece.parent);
    if (parent == placed.end()) {
      throw std::invalid_argument("piece " + piece.name + " hangs from \"" + piece.parent + "\", not before it");
    }
    // Pivots are given in the resting model's space, so a piece's own move comes first and the
    // parent's finished transform carries the result along.
    placed[piece.name] = TurnAbout(piece.pivot, moveOf(piece.name)).Then(parent->second);
  }
  return placed;
}

MshMesh MakeSolidMsh(const std::string& name, const std::string& subset, const std::string& texture,
                     const std::vector<Solid>& solids, const std::vector<RigPiece>& rig,
                     const std::vector<Pose>& poses) {
  MshMesh mesh;
  mesh.name = name;
  mesh.subsets.push_back(MshSubset{subset, texture, {}});
  // Every solid in model space at rest, with the piece it belongs to.
  struct Placed {
    RawSolid raw;
    // Points into the caller's list, which outlives this function's use of it.
    const Solid* solid;
  };
  std::vector<Placed> placed;
  for (const Solid& s : solids) {
    if (!s.piece.empty() && std::none_of(rig.begin(), rig.end(), [&](const RigPiece& p) { return p.name == s.piece; })) {
      throw std::invalid_argument("a solid of " + name + " belongs to the piece \"" + s.piece + "\" the rig lacks");
    }
    RawSolid raw = s.kind == SolidKind::Box ? MakeBox(s) : MakeRound(s);
    // The turn comes before the shift, so a solid turns about its own origin: the centre of a box
    // or sphere, the base of a cylinder or cone.
    const Transform place = Rotation(s.turn).Then(Translation(s.at));
    for (RawVertex& v : raw.vertices) {
      v.position = place.Point(v.position);
      v.normal = Normalised(place.Direction(v.normal));
    }
    placed.push_back({std::move(raw), &s});
  }
  size_t vertexCount = 0;
  for (const Placed& p : placed) vertexCount += p.raw.vertices.size();
  if (vertexCount > 0xFFFF) throw std::invalid_argument(name + ": more than 65535 vertices");

  // A mesh without poses still needs one frame, so it goes through the same loop with a pose that
  // moves nothing.
  const std::vector<Pose> rest = {Pose{"", {}}};
  const std::vector<Pose>& frames = poses.empty() ? rest : poses;
  for (const Pose& pose : frames) {
    const std::map<std::string, Transform> transforms = PoseTransforms(rig, pose);
    std::vector<MshVertex> vertices;
    vertices.reserve(vertexCount);
    for (const Placed& p : placed) {
      // The lookup cannot fail: every named piece was checked against the rig above, and the root
      // is always placed.
      const Transform& t = transforms.at(p.solid->piece);
      for (const RawVertex& v : p.raw.vertices) {
        const Vec3 position = t.Point(v.position);
        // Shading uses the posed normal, so the lit side stays towards the light when a piece
        // turns.
        const Vec3 normal = Normalised(t.Direction(v.normal));
        const float u = p.solid->texel ? (*p.solid->texel)[0] : v.u, w = p.solid->texel ? (*p.solid->texel)[1] : v.v;
        vertices.push_back({position[0], position[1], position[2], Shaded(p.solid->colour, normal), u, w});
      }
    }
    mesh.frames.push_back(std::move(vertices));
    if (!poses.empty()) mesh.frameNames.push_back(pose.name);
  }
  mesh.animated = !poses.empty();
  uint16_t first = 0;
  for (const Placed& p : placed) {
    for (const auto& f : p.raw.faces) {
      mesh.faces.push_back({static_cast<uint16_t>(first + f[0]), static_cast<uint16_t>(first + f[1]),
                            static_cast<uint16_t>(first + f[2]), 0});
    }
    // Each solid's faces count from 0, so they are raised by the vertices before them: after a box
    // of 24, index 3 becomes 27. The order has to match the one in which the frames were filled.
    first = static_cast<uint16_t>(first + p.raw.vertices.size());
  }
  return mesh;
}

float SolidTop(const Solid& solid) {
  switch (solid.kind) {
    case SolidKind::Box: return solid.at[1] + solid.size[1] / 2;
    case SolidKind::Sphere:
    case SolidKind::Cylinder:
    case SolidKind::Cone: break;
  }
  // For a sphere, size[1] is the radius above its centre; for a cylinder or cone it is the full
  // height above the base, so one sum serves all three.
  return solid.at[1] + solid.size[1];
}

}  // namespace vorn_tools
