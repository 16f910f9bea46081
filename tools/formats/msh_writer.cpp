/*
 * Turns a mesh structure into its file image, and builds small ready-made meshes to feed it.
 * WriteMsh appends the sections in file order and notes in the layout where the later ones begin,
 * so a caller can alter those bytes afterwards. The makers fill one frame and one subset and leave
 * the stored counts unset, so the counts come from the arrays. They share a vertex pattern, bottom
 * then top along an edge, except for the quad, which goes round its corners.
 */
#include "formats/msh_writer.h"

#include <array>
#include <stdexcept>
#include <string>

#include "formats/prefixed_string.h"

namespace vorn_tools {
namespace {

void PutColour(Bytes& out, const std::array<float, 4>& colour) {
  for (float c : colour) PutF32(out, c);
}

void PutVertices(Bytes& out, const std::vector<MshVertex>& vertices) {
  for (const MshVertex& v : vertices) {
    PutF32(out, v.x);
    PutF32(out, v.y);
    PutF32(out, v.z);
    PutU32(out, v.diffuse);
    PutF32(out, v.u);
    PutF32(out, v.v);
  }
}

}  // namespace

Bytes WriteMsh(const MshMesh& mesh, MshLayout& layout) {
  // The file stores both counts in 16 bits: more would be written cut short
  // and read back as other faces.
  const size_t vertices = mesh.frames.empty() ? 0 : mesh.frames.front().size();
  // A given stored count switches this test off, since the size of the array is then not what gets
  // written.
  if (!mesh.vertexCount && vertices > 0xFFFF) {
    throw std::invalid_argument(mesh.name + ": " + std::to_string(vertices) +
                                " vertices, more than a mesh file holds (65535)");
  }
  if (!mesh.faceCount && mesh.faces.size() > 0xFFFF) {
    throw std::invalid_argument(mesh.name + ": " + std::to_string(mesh.faces.size()) +
                                " faces, more than a mesh file holds (65535)");
  }
  Bytes out;
  // Without the header the image begins directly with the mesh name.
  if (mesh.header) {
    if (mesh.animated) {
      PutBytes(out, mesh.animatedMagic.data(), mesh.animatedMagic.size());
    } else {
      PutText(out, std::string_view("msh\0", 4));
    }
    PutU32(out, mesh.vertexFormat);
  }
  PutString32(out, mesh.name);
  PutU32(out, static_cast<uint32_t>(mesh.subsets.size()));
  for (const MshSubset& subset : mesh.subsets) {
    PutString32(out, subset.name);
    PutString32(out, subset.texture);
    PutColour(out, subset.material.diffuse);
    PutColour(out, subset.material.ambient);
    PutColour(out, subset.material.specular);
    PutColour(out, subset.material.emissive);
    PutF32(out, subset.material.power);
  }
  // Offsets are taken just before each section is appended, so they count from the start of the
  // image.
  layout.vertexCount = out.size();
  const size_t firstFrameSize = mesh.frames.empty() ? 0 : mesh.frames.front().size();
  // One count serves all frames, taken from the first, so the frames of an animated mesh need
  // equal lengths to be read back correctly.
  PutU16(out, mesh.vertexCount.value_or(static_cast<uint16_t>(firstFrameSize)));
  // The frame count comes from frameNames, while the vertices below come from frames. ReadMsh
  // expects one frame per name, so both lists need the same length. For a plain mesh
  // layout.frameCount keeps the value it came in with.
  if (mesh.animated) {
    layout.frameCount = out.size();
    PutU32(out, static_cast<uint32_t>(mesh.frameNames.size()));
    for (const std::string& frameName : mesh.frameNames) PutString32(out, frameName);
  }
  layout.vertices = out.size();
  if (mesh.animated) {
    for (const auto& frame : mesh.frames) PutVertices(out, frame);
  } else if (!mesh.frames.empty()) {
    PutVertices(out, mesh.frames.front());
  }
  layout.faceCount = out.size();
  PutU16(out, mesh.faceCount.value_or(static_cast<uint16_t>(mesh.faces.size())));
  layout.indices = out.size();
  for (const MshFace& face : mesh.faces) {
    PutU16(out, face.a);
    PutU16(out, face.b);
    PutU16(out, face.c);
  }
  layout.faceSubsets = out.size();
  // The subsets form their own array after all the indices, hence the second pass over the faces.
  for (const MshFace& face : mesh.faces) PutU32(out, face.subset);
  return out;
}

Bytes WriteMsh(const MshMesh& mesh) {
  MshLayout layout;
  return WriteMsh(mesh, layout);
}

MshMesh MakeQuadMsh(const std::string& name, const std::string& subsetName, const std::string& texture) {
  MshMesh mesh;
  mesh.name = name;
  mesh.subsets.push_back(MshSubset{subsetName, texture, {}});
  mesh.frames.push_back({
      {-1, -1, 0, 0xFFFFFFFF, 0, 1},
      {-1, 1, 0, 0xFFFFFFFF, 0, 0},
      {1, 1, 0, 0xFFFFFFFF, 1, 0},
      {1, -1, 0, 0xFFFFFFFF, 1, 1},
  });
  // Both triangles share the diagonal from corner 0 to corner 2 and turn the same way.
  mesh.faces = {{0, 1, 2, 0}, {0, 2, 3, 0}};
  return mesh;
}

MshMesh MakeStripMsh(const std::string& name, const std::string& subsetName, const std::string& texture,
                     uint16_t pairs) {
  MshMesh mesh;
  mesh.name = name;
  mesh.subsets.push_back(MshSubset{subsetName, texture, {}});
  std::vector<MshVertex> vertices;
  for (uint16_t k = 0; k < pairs; ++k) {
    // Spreads u evenly from 0 to 1: three pairs get 0, 0.5 and 1. A single pair would divide by
    // zero, so it gets 0.
    const float u = pairs > 1 ? static_cast<float>(k) / static_cast<float>(pairs - 1) : 0.0f;
    vertices.push_back({0, 0, static_cast<float>(k), 0xFFFFFFFF, u, 1});
    vertices.push_back({0, 1, static_cast<float>(k), 0xFFFFFFFF, u, 0});
  }
  mesh.frames.push_back(vertices);
  // Each step joins pair k to pair k + 1, so the last pair starts no faces and fewer than two
  // pairs give none. For k = 1 the faces are 2, 3, 4 and 4, 3, 5; the second lists the shared edge
  // in reverse, which keeps both facing the same way.
  for (uint16_t k = 0; k + 1 < pairs; ++k) {
    const auto a = static_cast<uint16_t>(2 * k);
    mesh.faces.push_back({a, static_cast<uint16_t>(a + 1), static_cast<uint16_t>(a + 2), 0});
    mesh.faces.push_back({static_cast<uint16_t>(a + 2), static_cast<uint16_t>(a + 1), static_cast<uint16_t>(a + 3), 0});
  }
  return mesh;
}

MshMesh MakeFloorMsh(const std::string& name, const std::string& subsetName, const std::string& texture, float x0,
                     float z0, float x1, float z1, float y) {
  MshMesh mesh;
  mesh.name = name;
  mesh.subsets.push_back(MshSubset{subsetName, texture, {}});
  mesh.frames.push_back({
      {x0, y, z0, 0xFFFFFFFF, 0, 1},
      {x0, y, z1, 0xFFFFFFFF, 0, 0},
      {x1, y, z0, 0xFFFFFFFF, 1, 1},
      {x1, y, z1, 0xFFFFFFFF, 1, 0},
  });
  // Wound so that the normal points up.
  mesh.faces = {{0, 1, 2, 0}, {2, 1, 3, 0}};
  return mesh;
}

MshMesh MakeRoomMsh(const std::string& name, const std::string& subsetName, const std::string& texture, float x0,
                    float z0, float x1, float z1, float y, float wallHeight) {
  MshMesh mesh = MakeFloorMsh(name, subsetName, texture, x0, z0, x1, z1, y);
  const float top = y + wallHeight;
  // Each wall from its bottom-left corner seen from inside the room.
  const std::array<std::array<float, 4>, 4> walls = {{
      {x1, z0, x0, z0},  // the near wall, facing +z
      {x0, z1, x1, z1},  // the far wall, facing -z
      {x0, z0, x0, z1},  // the left wall, facing +x
      {x1, z1, x1, z0},  // the right wall, facing -x
  }};
  std::vector<MshVertex>& vertices = mesh.frames.front();
  for (const auto& wall : walls) {
    // The floor holds vertices 0 to 3, so the walls start at 4, 8, 12 and 16. Corners are not
    // shared, as each wall needs its own texture coordinates there; the room ends with 20 vertices
    // and 10 faces.
    const auto first = static_cast<uint16_t>(vertices.size());
    vertices.push_back({wall[0], y, wall[1], 0xFFFFFFFF, 0, 1});
    vertices.push_back({wall[0], top, wall[1], 0xFFFFFFFF, 0, 0});
    vertices.push_back({wall[2], y, wall[3], 0xFFFFFFFF, 1, 1});
    vertices.push_back({wall[2], top, wall[3], 0xFFFFFFFF, 1, 0});
    mesh.faces.push_back({first, static_cast<uint16_t>(first + 1), static_cast<uint16_t>(first + 2), 0});
    mesh.faces.push_back(
        {static_cast<uint16_t>(first + 2), static_cast<uint16_t>(first + 1), static_cast<uint16_t>(first + 3), 0});
  }
  return mesh;
}

}  // namespace vorn_tools
