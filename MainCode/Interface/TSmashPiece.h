// One piece of the shattered screen: a thin slab of the captured picture with
// a darker back face and grey side walls, built once around its centre, then
// spun, pushed and pulled down a little every fall frame.
#pragma once

#include <d3d8.h>
#include <d3dx8math.h>

#include <cstdint>

#include "Interface/TSmashCutter.h"
#include "VTL/smart_ptr.h"
#include "dx/dx8_3d/vornViewFrustum.h"

// x, y, z, colour, u, v.
inline constexpr DWORD SmashVertexFormat = D3DFVF_XYZ | D3DFVF_DIFFUSE | D3DFVF_TEX1;
struct TSmashVertex {
  float x, y, z;
  D3DCOLOR colour;
  float u, v;
};
static_assert(sizeof(TSmashVertex) == 24);

class TSmashPiece {
 public:
  // The polygon's back face, front face and side walls in the root frame's
  // space (y times the back buffer's height over its width), centred; then
  // six numbers of the shared generator give its spin, its start velocity and
  // its sideways pull. A vertex buffer that cannot be made raises CException.
  void Build(const TSmashPolygon& polygon, uint32_t width, uint32_t height, float uScale, float vScale);
  // One fall frame; true while its bounding sphere (placed through the root
  // frame's world matrix) is in the frustum.
  bool Update(const D3DXMATRIX& root, const vornSDK::DX8::CViewFrustum& frustum);
  // The fans of the faces and the walls from its own buffer.
  void Draw(IDirect3DDevice8* device) const;

  uint32_t m = 0;
  vornSDK::VTL::smart_ptr<IDirect3DVertexBuffer8> vertexBuffer;
  D3DXMATRIX world;
  D3DXMATRIX spin;
  D3DXVECTOR3 velocity{0.0f, 0.0f, 0.0f};
  D3DXVECTOR3 acceleration{0.0f, 0.0f, 0.0f};
  float radius = 0.0f;
};

// A vertex buffer of `count` smash vertices in the managed pool; raises
// CException naming `caller` when none can be made.
vornSDK::VTL::smart_ptr<IDirect3DVertexBuffer8> CreateSmashBuffer(uint32_t count, const char* caller);
