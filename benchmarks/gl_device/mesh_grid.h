// The meshes the OpenGL benchmarks draw: 300 patches of 500 triangles in a
// wall before an eye 10 units behind the origin, each with its own vertices
// and indices. The Direct3D scene and the raw GL baseline draw the same.
#pragma once

#include <d3dx8math.h>

#include <cstdint>
#include <vector>

namespace gl_bench {

constexpr int kMeshes = 300;
constexpr int kTextures = 20;
constexpr unsigned kWidth = 640, kHeight = 480;

// The layout of the SDK's mesh vertex (position, diffuse colour, one texture coordinate).
struct GridVertex {
  float x, y, z;
  uint32_t color;
  float u, v;
};

struct GridMesh {
  std::vector<GridVertex> vertices;  // in the mesh's own space
  std::vector<uint16_t> indices;     // 500 triangles, clockwise on screen
  D3DXMATRIX world;
};

GridMesh MakeGridMesh(int index);

}  // namespace gl_bench
