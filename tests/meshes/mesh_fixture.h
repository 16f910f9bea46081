// Meshes built from hand-made parts on a started recording device, with the
// render modes and draw passes installed, and read-backs of what a mesh
// instance uploaded.
#pragma once

#include <d3dx8.h>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "device_fixture.h"
#include "dx/dx8_3d/vornCamera.h"
#include "dx/dx8_3d/vornMesh8.h"

namespace meshes_test {

using vornSDK::DX8::MeshVertex;

struct MeshParts {
  std::vector<std::vector<MeshVertex>> poses;  // every pose the same length
  std::vector<uint16_t> indices;               // three per face
  std::vector<uint32_t> faceSubsets;           // one per face
  std::vector<vornSDK::DX8::CMeshSubset> subsets;
  // Motions as (frame, pose name) keys; poses are named "P0", "P1", ...
  std::vector<std::vector<std::pair<uint16_t, std::string>>> motions;
};

vornSDK::DX8::CMeshSubset Subset(const std::string& name, D3DCOLORVALUE emissive = {1.0f, 1.0f, 1.0f, 1.0f});
MeshVertex Vertex(float x, float y, float z, D3DCOLOR colour, float u = 0.0f, float v = 0.0f);
vornSDK::DX8::CMesh8 BuildMesh(const MeshParts& parts);

// Six vertices, faces (0 1 2) of subset 0 and (3 4 5) of subset 1; the
// vertices of pose p have x = 10 p + i, colour `colours[p]`, u = p, v = i.
MeshParts TwoSubsetParts(const std::vector<D3DCOLOR>& colours);

// The mesh instance's vertex buffer as it stands.
std::vector<MeshVertex> ReadVertices(const vornSDK::DX8::CMesh8& mesh);

class MeshTest : public device_test::DeviceTest {
 protected:
  void SetUp() override;
  vornSDK::DX8::CCamera camera;
  D3DXMATRIX identity;
};

}  // namespace meshes_test
