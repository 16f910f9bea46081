/*
 * Parses a mesh file front to back in a single pass. One Reader holds the position, and each field
 * is taken through it, so the order of the calls is the file's layout and a field read out of turn
 * would shift everything after it. The counts read on the way decide how many records follow. A
 * file that ends early or a face with an index out of range ends the parse with an exception, and
 * no partial mesh is returned.
 */
#include "formats/msh_reader.h"

#include <cstring>

namespace vorn_tools {
namespace {

// Keeps a reference to the bytes, which must outlive it.
class Reader {
 public:
  explicit Reader(const Bytes& bytes) : bytes(bytes) {}

  const uint8_t* Take(size_t n, const char* what) {
    // at never passes bytes.size(), so the subtraction cannot wrap, whereas at + n could overflow
    // where size_t is 32 bits wide. The position moves only after the test succeeds.
    if (bytes.size() - at < n) throw std::runtime_error(std::string("mesh file ends in its ") + what);
    const uint8_t* p = bytes.data() + at;
    at += n;
    return p;
  }
  uint16_t U16(const char* what) {
    const uint8_t* p = Take(2, what);
    return static_cast<uint16_t>(p[0] | p[1] << 8);
  }
  uint32_t U32(const char* what) {
    const uint8_t* p = Take(4, what);
    return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 | static_cast<uint32_t>(p[2]) << 16 |
           static_cast<uint32_t>(p[3]) << 24;
  }
  float F32(const char* what) {
    const uint32_t bits = U32(what);
    float value = 0;
    std::memcpy(&value, &bits, sizeof value);
    return value;
  }
  // A 32-bit length with the string's NUL counted in it.
  std::string String32(const char* what) {
    const uint32_t length = U32(what);
    const auto* p = reinterpret_cast<const char*>(Take(length, what));
    // Drops one closing NUL if there is one: length 5 with "walk" and a NUL gives "walk", length 4
    // without a NUL keeps all four bytes, and length 0 gives an empty string.
    return std::string(p, length > 0 && p[length - 1] == 0 ? length - 1 : length);
  }

 private:
  const Bytes& bytes;
  size_t at = 0;
};

void ReadColour(Reader& in, std::array<float, 4>& colour) {
  for (float& c : colour) c = in.F32("materials");
}

std::vector<MshVertex> ReadVertices(Reader& in, uint16_t count) {
  std::vector<MshVertex> vertices(count);
  for (MshVertex& v : vertices) {
    v.x = in.F32("vertices");
    v.y = in.F32("vertices");
    v.z = in.F32("vertices");
    v.diffuse = in.U32("vertices");
    v.u = in.F32("vertices");
    v.v = in.F32("vertices");
  }
  return vertices;
}

}  // namespace

MshMesh ReadMsh(const Bytes& bytes) {
  Reader in(bytes);
  MshMesh mesh;
  const uint8_t* magic = in.Take(4, "magic");
  // All four bytes are compared, the zero included. Any other magic selects the animated layout
  // and is kept, so that writing the mesh again gives the same magic.
  mesh.animated = std::memcmp(magic, "msh\0", 4) != 0;
  if (mesh.animated) std::memcpy(mesh.animatedMagic.data(), magic, 4);
  mesh.vertexFormat = in.U32("vertex format");
  mesh.name = in.String32("name");
  mesh.subsets.resize(in.U32("subset count"));
  for (MshSubset& subset : mesh.subsets) {
    subset.name = in.String32("subsets");
    subset.texture = in.String32("subsets");
    ReadColour(in, subset.material.diffuse);
    ReadColour(in, subset.material.ambient);
    ReadColour(in, subset.material.specular);
    ReadColour(in, subset.material.emissive);
    subset.material.power = in.F32("materials");
  }
  const uint16_t vertexCount = in.U16("vertex count");
  if (mesh.animated) {
    mesh.frameNames.resize(in.U32("frame count"));
    for (std::string& name : mesh.frameNames) name = in.String32("frame names");
    // The file has no separate number of frames: one vertex array follows for each frame name, all
    // of them vertexCount long.
    for (size_t f = 0; f < mesh.frameNames.size(); ++f) mesh.frames.push_back(ReadVertices(in, vertexCount));
  } else {
    mesh.frames.push_back(ReadVertices(in, vertexCount));
  }
  mesh.faces.resize(in.U16("face count"));
  for (MshFace& face : mesh.faces) {
    face.a = in.U16("indices");
    face.b = in.U16("indices");
    face.c = in.U16("indices");
    // Indices start at 0, so with 4 vertices index 3 passes and 4 throws.
    if (face.a >= vertexCount || face.b >= vertexCount || face.c >= vertexCount) {
      throw std::runtime_error("mesh file's face names a vertex beyond its " + std::to_string(vertexCount));
    }
  }
  for (MshFace& face : mesh.faces) face.subset = in.U32("face subsets");
  return mesh;
}

}  // namespace vorn_tools
