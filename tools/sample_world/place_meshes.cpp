#include "sample_world/place_meshes.h"

namespace vorn_tools {

MshMesh MakeChipMsh(const std::string& name, const std::string& subset, const std::string& texture,
                    const ChipLook& look, const std::vector<Solid>& solids) {
  MshMesh mesh = MakeSolidMsh(name, subset, texture, solids);
  if (solids.empty()) mesh.frames.assign(1, {});
  std::vector<MshVertex> square;
  std::vector<MshFace> faces;
  // Four corners a b c d around a face seen from its front; the normal shades it.
  auto quad = [&](const Vec3& a, const Vec3& b, const Vec3& c, const Vec3& d, const Vec3& normal, uint32_t colour,
                  float uSpan, float vSpan) {
    const auto first = static_cast<uint16_t>(square.size());
    const uint32_t shaded = Shaded(colour, normal);
    square.push_back({a[0], a[1], a[2], shaded, 0, vSpan});
    square.push_back({b[0], b[1], b[2], shaded, 0, 0});
    square.push_back({c[0], c[1], c[2], shaded, uSpan, 0});
    square.push_back({d[0], d[1], d[2], shaded, uSpan, vSpan});
    // Wound as the floors are: the normal is the cross of the first two edges.
    const Vec3 e1{b[0] - a[0], b[1] - a[1], b[2] - a[2]}, e2{c[0] - a[0], c[1] - a[1], c[2] - a[2]};
    const Vec3 cross{e1[1] * e2[2] - e1[2] * e2[1], e1[2] * e2[0] - e1[0] * e2[2], e1[0] * e2[1] - e1[1] * e2[0]};
    const bool forward = cross[0] * normal[0] + cross[1] * normal[1] + cross[2] * normal[2] > 0;
    const auto at = [&](int k) { return static_cast<uint16_t>(first + k); };
    if (forward) {
      faces.push_back({at(0), at(1), at(2), 0});
      faces.push_back({at(0), at(2), at(3), 0});
    } else {
      faces.push_back({at(0), at(2), at(1), 0});
      faces.push_back({at(0), at(3), at(2), 0});
    }
  };
  const float w = look.width, d = look.depth, t = look.tile;
  quad({0, 0, -d}, {0, 0, 0}, {w, 0, 0}, {w, 0, -d}, {0, 1, 0}, look.floorColour, w * t, d * t);
  // The walls' faces: x0..x1 and z0..z1 their reach along the sides, the
  // sides themselves at x0, x1, z0 and z1 (moved in by the inset).
  const float in = look.inset, h = look.wallHeight + in;
  const float x0 = 0 - in, x1 = w + in, z0 = -d - in, z1 = in, north = 0 - in;  // 0 - in: never -0
  for (char side : look.walls) {
    switch (side) {
      case 'n': quad({x1, 0, north}, {x1, h, north}, {x0, h, north}, {x0, 0, north}, {0, 0, -1}, look.wallColour, w * t, h * t); break;
      case 's': quad({x0, 0, in - d}, {x0, h, in - d}, {x1, h, in - d}, {x1, 0, in - d}, {0, 0, 1}, look.wallColour, w * t, h * t); break;
      case 'w': quad({in, 0, z1}, {in, h, z1}, {in, h, z0}, {in, 0, z0}, {1, 0, 0}, look.wallColour, d * t, h * t); break;
      case 'e': quad({w - in, 0, z0}, {w - in, h, z0}, {w - in, h, z1}, {w - in, 0, z1}, {-1, 0, 0}, look.wallColour, d * t, h * t); break;
      default: break;
    }
  }
  // The square first, then the solids' vertices and faces after it.
  const auto offset = static_cast<uint16_t>(square.size());
  for (MshFace& f : mesh.faces) {
    f.a = static_cast<uint16_t>(f.a + offset);
    f.b = static_cast<uint16_t>(f.b + offset);
    f.c = static_cast<uint16_t>(f.c + offset);
  }
  square.insert(square.end(), mesh.frames.front().begin(), mesh.frames.front().end());
  mesh.frames.front() = std::move(square);
  faces.insert(faces.end(), mesh.faces.begin(), mesh.faces.end());
  mesh.faces = std::move(faces);
  return mesh;
}

}  // namespace vorn_tools
