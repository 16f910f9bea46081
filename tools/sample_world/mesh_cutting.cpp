/*
 * Cuts the faces of a mesh along planes of constant x and z, so that no piece reaches past a plane
 * on both sides by more than the clearance. Each face starts as a three-cornered piece, is split
 * by every x plane and then every z plane, and the pieces are fanned back into triangles.
 * MeshBuilder gathers these in a copy of the mesh: the mesh's own corners keep their indices,
 * while new ones are appended to the first frame and shared when they are equal.
 */
#include "sample_world/mesh_cutting.h"

#include <array>
#include <cmath>
#include <cstring>
#include <map>
#include <stdexcept>

namespace vorn_tools {
namespace {

// A corner of a piece: the vertex, and its index when it is one of the mesh's own.
struct Corner {
  MshVertex vertex;
  // Stays -1 for a corner made by cutting, which tells IndexOf to find or append a vertex.
  int32_t index = -1;
};
using Piece = std::vector<Corner>;

// Axis 0 is x and any other value is z; the cutting loop passes 0 and 2.
float& Along(MshVertex& v, int axis) { return axis == 0 ? v.x : v.z; }
float Along(const MshVertex& v, int axis) { return axis == 0 ? v.x : v.z; }

// Mixes each of the four bytes by itself. With t from 0 to 1 a result stays within a byte and
// cannot spill into the next: 0x00 and 0xFF at 0.5 give 0x80.
uint32_t MixColour(uint32_t a, uint32_t b, double t) {
  uint32_t mixed = 0;
  for (int shift = 0; shift < 32; shift += 8) {
    const double ca = (a >> shift) & 0xFF, cb = (b >> shift) & 0xFF;
    mixed |= static_cast<uint32_t>(std::lround(ca + (cb - ca) * t)) << shift;
  }
  return mixed;
}

MshVertex Mix(const MshVertex& a, const MshVertex& b, double t) {
  auto lerp = [t](float p, float q) { return static_cast<float>(p + (q - p) * t); };
  return {lerp(a.x, b.x), lerp(a.y, b.y), lerp(a.z, b.z), MixColour(a.diffuse, b.diffuse, t),
          lerp(a.u, b.u), lerp(a.v, b.v)};
}

// Where the edge meets the plane. The end nearer the plane's low side goes
// first, so that the faces on both sides of an edge get the same corner.
Corner Meet(const Corner& p, const Corner& q, int axis, float plane) {
  const MshVertex& low = Along(p.vertex, axis) < Along(q.vertex, axis) ? p.vertex : q.vertex;
  const MshVertex& high = &low == &p.vertex ? q.vertex : p.vertex;
  // Split calls this only for ends on opposite sides of the plane, so the divisor is above zero.
  // An edge from 1 to 5 meets a plane at 2 at t = 0.25.
  const double t =
      (static_cast<double>(plane) - Along(low, axis)) / (static_cast<double>(Along(high, axis)) - Along(low, axis));
  Corner met{Mix(low, high, t)};
  // Sets the coordinate to the plane itself, free of rounding, so that SideOf counts the corner as
  // on the plane.
  Along(met.vertex, axis) = plane;
  return met;
}

int SideOf(const Corner& c, int axis, float plane) {
  const float at = Along(c.vertex, axis);
  return at < plane - PlaneClearance ? -1 : at > plane + PlaneClearance ? 1 : 0;
}

// The piece split by the plane into its parts below and above it (one part
// when the plane does not cross it); corners on the plane go to both.
std::vector<Piece> Split(const Piece& piece, int axis, float plane) {
  bool below = false, above = false;
  for (const Corner& c : piece) {
    const int side = SideOf(c, axis, plane);
    below |= side < 0;
    above |= side > 0;
  }
  // A piece that merely touches the plane is not split, which avoids parts without area.
  if (!below || !above) return {piece};
  Piece low, high;
  for (size_t i = 0; i < piece.size(); ++i) {
    const Corner& p = piece[i];
    const Corner& q = piece[(i + 1) % piece.size()];
    const int sp = SideOf(p, axis, plane), sq = SideOf(q, axis, plane);
    if (sp <= 0) low.push_back(p);
    if (sp >= 0) high.push_back(p);
    // Negative only when the ends lie strictly on opposite sides. An end on the plane has already
    // gone to both parts and needs no new corner. A triangle with one corner below and two above
    // gives a part of three corners and one of four.
    if (sp * sq < 0) {
      const Corner met = Meet(p, q, axis, plane);
      low.push_back(met);
      high.push_back(met);
    }
  }
  return {low, high};
}

bool Clear(const MshVertex& v, const CutPlanes& planes) {
  auto clearOf = [](const std::set<float>& set, float at) {
    // One lookup is enough: this is the lowest plane not below the clearance band, so if it lies
    // above the band, no plane is inside.
    const auto next = set.lower_bound(at - PlaneClearance);
    return next == set.end() || *next > at + PlaneClearance;
  };
  return clearOf(planes.x, v.x) && clearOf(planes.z, v.z);
}

bool Flat(const MshVertex& a, const MshVertex& b, const MshVertex& c) {
  const double e1[3] = {b.x - a.x, b.y - a.y, b.z - a.z}, e2[3] = {c.x - a.x, c.y - a.y, c.z - a.z};
  const double n[3] = {e1[1] * e2[2] - e1[2] * e2[1], e1[2] * e2[0] - e1[0] * e2[2], e1[0] * e2[1] - e1[1] * e2[0]};
  // Compares the squared length of the cross product, which is twice the triangle's area, so
  // triangles with a product shorter than 1e-7 count as flat.
  return n[0] * n[0] + n[1] * n[1] + n[2] * n[2] < 1e-14;
}

// The piece's middle: the mean of its corners.
Corner Middle(const Piece& piece) {
  double sum[5] = {}, colour[4] = {};
  for (const Corner& c : piece) {
    const MshVertex& v = c.vertex;
    const double fields[5] = {v.x, v.y, v.z, v.u, v.v};
    for (int i = 0; i < 5; ++i) sum[i] += fields[i];
    for (int k = 0; k < 4; ++k) colour[k] += (v.diffuse >> (8 * k)) & 0xFF;
  }
  const auto n = static_cast<double>(piece.size());
  MshVertex middle{static_cast<float>(sum[0] / n), static_cast<float>(sum[1] / n), static_cast<float>(sum[2] / n), 0,
                   static_cast<float>(sum[3] / n), static_cast<float>(sum[4] / n)};
  // The diffuse was set to 0 above, so the rounded mean of each byte can be put in place with an
  // or.
  for (int k = 0; k < 4; ++k) middle.diffuse |= static_cast<uint32_t>(std::lround(colour[k] / n)) << (8 * k);
  return {middle};
}

class MeshBuilder {
 public:
  // Copies the whole mesh and empties only the faces, so the original vertices keep the indices
  // that faces and corners refer to.
  explicit MeshBuilder(const MshMesh& mesh) : cut(mesh) { cut.faces.clear(); }

  void AddFaceAsIs(const MshFace& face) { cut.faces.push_back(face); }

  void AddFace(const Corner& a, const Corner& b, const Corner& c, uint32_t subset) {
    // Corners in one line, as cutting can leave along an edge, give triangles without area, which
    // are dropped here.
    if (Flat(a.vertex, b.vertex, c.vertex)) return;
    cut.faces.push_back({IndexOf(a), IndexOf(b), IndexOf(c), subset});
  }
  // Fanned from a clear corner, or from the middle when no corner is clear.
  void AddPiece(const Piece& piece, uint32_t subset, const CutPlanes& planes) {
    for (size_t start = 0; start < piece.size(); ++start) {
      if (!Clear(piece[start].vertex, planes)) continue;
      // The indices wrap round, so the faces keep the piece's winding and begin at the clear
      // corner. Four corners fanned from corner 2 give 2, 3, 0 and 2, 0, 1.
      for (size_t k = 1; k + 1 < piece.size(); ++k) {
        AddFace(piece[start], piece[(start + k) % piece.size()], piece[(start + k + 1) % piece.size()], subset);
      }
      return;
    }
    const Corner middle = Middle(piece);
    for (size_t k = 0; k < piece.size(); ++k) AddFace(middle, piece[k], piece[(k + 1) % piece.size()], subset);
  }
  // Moves the mesh out, so the builder is not to be used afterwards.
  MshMesh Take() { return std::move(cut); }

 private:
  uint16_t IndexOf(const Corner& c) {
    if (c.index >= 0) return static_cast<uint16_t>(c.index);
    std::array<uint32_t, 6> key{};
    // The key is the vertex's exact bits: corners share an index only when all six fields match,
    // which is why Meet orders its ends. The copy relies on the size asserted below.
    std::memcpy(key.data(), &c.vertex, sizeof key);
    const auto found = added.find(key);
    if (found != added.end()) return found->second;
    std::vector<MshVertex>& vertices = cut.frames.front();
    // Tested before appending, so the highest index given out is 65534.
    if (vertices.size() >= 0xFFFF) {
      throw std::invalid_argument(cut.name + ": cut along the draw cells, the mesh needs more than 65535 vertices");
    }
    vertices.push_back(c.vertex);
    const auto index = static_cast<uint16_t>(vertices.size() - 1);
    added.emplace(key, index);
    return index;
  }

  MshMesh cut;
  // Holds appended vertices only; a new corner is not matched against the mesh's original ones.
  std::map<std::array<uint32_t, 6>, uint16_t> added;
};

static_assert(sizeof(MshVertex) == 24, "a vertex is six 32-bit fields");

}  // namespace

MshMesh CutAlongPlanes(const MshMesh& mesh, const CutPlanes& planes) {
  if (planes.Empty() || mesh.frames.empty()) return mesh;
  // New vertices go into the first frame alone, so further frames would lack them.
  if (mesh.animated) throw std::invalid_argument(mesh.name + ": an animated mesh is not cut along the draw cells");
  const std::vector<MshVertex>& vertices = mesh.frames.front();
  MeshBuilder builder(mesh);
  for (const MshFace& face : mesh.faces) {
    std::vector<Piece> pieces = {{{vertices[face.a], face.a}, {vertices[face.b], face.b}, {vertices[face.c], face.c}}};
    for (int axis : {0, 2}) {
      for (float plane : axis == 0 ? planes.x : planes.z) {
        // Each plane is applied to all the pieces left by the planes before it, so a face crossed
        // by one x and one z plane can end as four pieces.
        std::vector<Piece> next;
        for (const Piece& piece : pieces) {
          for (Piece& part : Split(piece, axis, plane)) next.push_back(std::move(part));
        }
        pieces = std::move(next);
      }
    }
    // A whole face whose corner a lies on a plane is not kept as it was: AddPiece fans it again
    // from a clear corner or its middle.
    if (pieces.size() == 1 && Clear(vertices[face.a], planes)) {
      // Untouched: kept as it was, even when it is flat.
      builder.AddFaceAsIs(face);
      continue;
    }
    for (const Piece& piece : pieces) builder.AddPiece(piece, face.subset, planes);
  }
  return builder.Take();
}

}  // namespace vorn_tools
