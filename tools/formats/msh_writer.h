// Mesh files (.msh): magic ("msh\0" plain, anything else animated) and vertex
// format, the mesh name, the subsets (name, texture name, 68-byte material),
// the vertex count, for animated meshes the frame names, the vertex frames,
// then the faces (three 16-bit indices each) and one u32 subset per face.
// Strings are 32-bit length-prefixed with their NUL. Nothing is checked: tests
// write damaged files with it on purpose.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "formats/byte_buffer.h"

namespace vorn_tools {

inline constexpr uint32_t MshMeshVertexFormat = 0x142;  // position, diffuse colour, one texture pair

// The 24-byte vertex of format 0x142.
struct MshVertex {
  float x = 0, y = 0, z = 0;
  uint32_t diffuse = 0xFFFFFFFF;
  float u = 0, v = 0;
};

// Colours red, green, blue, alpha.
struct MshMaterial {
  std::array<float, 4> diffuse{1, 1, 1, 1};
  std::array<float, 4> ambient{1, 1, 1, 1};
  std::array<float, 4> specular{0, 0, 0, 0};
  std::array<float, 4> emissive{0, 0, 0, 0};
  float power = 0;
};

struct MshSubset {
  std::string name;
  std::string texture;  // "pack.ptx/entry"
  MshMaterial material;
};

struct MshFace {
  uint16_t a = 0, b = 0, c = 0;
  uint32_t subset = 0;
};

struct MshMesh {
  // Animated meshes carry frame names and one vertex array per frame.
  bool animated = false;
  bool header = true;  // false: no magic and no vertex format
  std::array<uint8_t, 4> animatedMagic{'m', 's', 'a', 0};
  uint32_t vertexFormat = MshMeshVertexFormat;
  std::string name;
  std::vector<MshSubset> subsets;
  std::vector<std::string> frameNames;         // animated only
  std::vector<std::vector<MshVertex>> frames;  // plain: the first is written
  std::vector<MshFace> faces;
  // The stored counts, when they should differ from the arrays' sizes.
  std::optional<uint16_t> vertexCount;
  std::optional<uint16_t> faceCount;
};

// The file image. Vertices are written as 24-byte records whatever the format.
// More than 65535 vertices or faces (unless the stored count is given)
// throws std::invalid_argument naming the mesh.
Bytes WriteMsh(const MshMesh& mesh);

// Offsets of the fields after the subsets, for tests that damage them.
struct MshLayout {
  size_t vertexCount = 0;
  size_t frameCount = 0;  // animated only
  size_t vertices = 0;
  size_t faceCount = 0;
  size_t indices = 0;
  size_t faceSubsets = 0;
};
Bytes WriteMsh(const MshMesh& mesh, MshLayout& layout);

// A one-subset ribbon of `pairs` vertex pairs drawn as a strip of 2 x (pairs - 1)
// faces: vertex 2k at (0, 0, k), 2k + 1 at (0, 1, k), texture u along the
// ribbon, v across it (the after-image trail's mesh, 22 pairs).
MshMesh MakeStripMsh(const std::string& name, const std::string& subsetName, const std::string& texture,
                     uint16_t pairs);

// A one-subset quad (two faces) lying in the z = 0 plane from (-1,-1) to
// (1,1), texture coordinates 0..1, for tests and samples.
MshMesh MakeQuadMsh(const std::string& name, const std::string& subsetName, const std::string& texture);

// A one-subset floor of two faces over x0..x1, z0..z1 at height y, facing up,
// texture coordinates 0..1.
MshMesh MakeFloorMsh(const std::string& name, const std::string& subsetName, const std::string& texture, float x0,
                     float z0, float x1, float z1, float y);

// The floor of MakeFloorMsh walled in: four walls of the height stand on its
// edges and meet at the corners, all facing inward.
MshMesh MakeRoomMsh(const std::string& name, const std::string& subsetName, const std::string& texture, float x0,
                    float z0, float x1, float z1, float y, float wallHeight);

}  // namespace vorn_tools
