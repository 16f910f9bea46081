// The library's meshes on the recording device: a windowed device, meshes made
// through the locks and released at the end, and readers of their buffers.
#pragma once

#include <gtest/gtest.h>

#include <d3d8.h>
#include <d3dx8.h>
#include <platform/d3d8_testing.h>

#include <array>
#include <cstring>
#include <vector>

#include "support/d3d_present.h"

namespace vorn_test {

// Builds small meshes from plain lists and reads their buffers back as vectors, so a test can
// compare them before and after an operation. Make fills the vertex, index and attribute buffers
// under their locks and hands the mesh to Keep, whose list TearDown releases ahead of the device.
// VerticesOf assumes the vertex layout that Make uses.
constexpr DWORD kNone = 0xFFFFFFFFu;
constexpr DWORD kFvf = D3DFVF_XYZ | D3DFVF_DIFFUSE | D3DFVF_TEX1;  // 24 bytes

// Copied byte for byte into and out of the buffers, so the members must follow kFvf: 12 bytes of
// position, 4 of colour, 8 of texture coordinates.
struct Vertex {
  float x, y, z;
  D3DCOLOR color;
  float u, v;
};

class MeshTest : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::ResetD3DFakeAdapters();
    platform::ClearD3DFailures();
    d3d_ = platform::CreateDirect3D8(platform::D3DBackend::Recording);
    ASSERT_EQ(vorn_test::CreateWindowedDevice(d3d_, vorn_test::WindowedPresentation(64, 48), &device_), D3D_OK);
    // Drops the calls made by creation, so a test starts with an empty log.
    platform::ClearD3DCalls();
  }
  void TearDown() override {
    for (ID3DXMesh* m : meshes_) m->Release();
    if (device_) device_->Release();
    if (d3d_) d3d_->Release();
    platform::ClearD3DFailures();
  }

  // Takes over the caller's reference; the mesh must not be null or be released by the test.
  ID3DXMesh* Keep(ID3DXMesh* m) {
    meshes_.push_back(m);
    return m;
  }

  // A mesh of the positions, faces and attributes given, through the locks.
  ID3DXMesh* Make(const std::vector<std::array<float, 3>>& positions, const std::vector<DWORD>& indices,
                  std::vector<DWORD> attributes = {}, DWORD options = D3DXMESH_SYSTEMMEM) {
    // Indices must come in threes: the buffer holds faces * 3, while the loop below writes the
    // whole list.
    DWORD faces = static_cast<DWORD>(indices.size() / 3);
    ID3DXMesh* mesh = nullptr;
    EXPECT_EQ(D3DXCreateMeshFVF(faces, static_cast<DWORD>(positions.size()), options, kFvf, device_, &mesh), D3D_OK);
    if (!mesh) return nullptr;
    Keep(mesh);
    BYTE* v = nullptr;
    EXPECT_EQ(mesh->LockVertexBuffer(0, &v), D3D_OK);
    for (size_t i = 0; i < positions.size(); ++i) {
      // The colour tags a vertex with its original position: number 5 gets 0xFF000005, so it can
      // be recognised after a reorder.
      Vertex vx{positions[i][0], positions[i][1], positions[i][2], 0xFF000000u | static_cast<DWORD>(i), 0, 0};
      std::memcpy(v + i * sizeof(Vertex), &vx, sizeof vx);
    }
    mesh->UnlockVertexBuffer();
    BYTE* ix = nullptr;
    EXPECT_EQ(mesh->LockIndexBuffer(0, &ix), D3D_OK);
    for (size_t i = 0; i < indices.size(); ++i) {
      if (options & D3DXMESH_32BIT)
        reinterpret_cast<DWORD*>(ix)[i] = indices[i];
      else
        reinterpret_cast<WORD*>(ix)[i] = static_cast<WORD>(indices[i]);
    }
    mesh->UnlockIndexBuffer();
    DWORD* a = nullptr;
    EXPECT_EQ(mesh->LockAttributeBuffer(0, &a), D3D_OK);
    // No list means attribute 0 throughout; otherwise one entry per face is needed.
    for (DWORD f = 0; f < faces; ++f) a[f] = attributes.empty() ? 0 : attributes[f];
    mesh->UnlockAttributeBuffer();
    return mesh;
  }

  // Widens 16-bit indices, so callers compare DWORDs for either index size.
  static std::vector<DWORD> IndicesOf(ID3DXMesh* mesh) {
    BYTE* ix = nullptr;
    mesh->LockIndexBuffer(D3DLOCK_READONLY, &ix);
    std::vector<DWORD> out(mesh->GetNumFaces() * 3);
    for (size_t i = 0; i < out.size(); ++i)
      out[i] = (mesh->GetOptions() & D3DXMESH_32BIT) ? reinterpret_cast<DWORD*>(ix)[i]
                                                     : reinterpret_cast<WORD*>(ix)[i];
    mesh->UnlockIndexBuffer();
    return out;
  }
  static std::vector<Vertex> VerticesOf(ID3DXMesh* mesh) {
    BYTE* v = nullptr;
    mesh->LockVertexBuffer(D3DLOCK_READONLY, &v);
    std::vector<Vertex> out(mesh->GetNumVertices());
    std::memcpy(out.data(), v, out.size() * sizeof(Vertex));
    mesh->UnlockVertexBuffer();
    return out;
  }
  static std::vector<DWORD> AttributesOf(ID3DXMesh* mesh) {
    DWORD* a = nullptr;
    mesh->LockAttributeBuffer(D3DLOCK_READONLY, &a);
    std::vector<DWORD> out(a, a + mesh->GetNumFaces());
    mesh->UnlockAttributeBuffer();
    return out;
  }
  static std::vector<D3DXATTRIBUTERANGE> TableOf(ID3DXMesh* mesh) {
    DWORD n = 0;
    // The first call asks for the count alone; an empty table skips the second.
    mesh->GetAttributeTable(nullptr, &n);
    std::vector<D3DXATTRIBUTERANGE> table(n);
    if (n) mesh->GetAttributeTable(table.data(), &n);
    return table;
  }

  IDirect3D8* d3d_ = nullptr;
  IDirect3DDevice8* device_ = nullptr;
  std::vector<ID3DXMesh*> meshes_;
};

}  // namespace vorn_test
