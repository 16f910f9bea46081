/*
 * Turns one convex polygon into a vertex buffer, then animates it by changing a single matrix. For
 * m corners the buffer holds 6m vertices: m for the back face, m for the front, then four per side
 * wall, an order that Draw depends on. Build also picks the random spin, velocity and pull, which
 * Update applies once per fall frame to the world matrix that the drawing side combines with the
 * root's.
 */
#include "Interface/TSmashPiece.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "Common/vornException.h"
#include "dx/dx8_3d/vornD3D8.h"

using vornSDK::VTL::smart_ptr;

namespace {

constexpr float HalfThickness = 0.005f;
constexpr D3DCOLOR BackColour = 0xFF808080;
constexpr D3DCOLOR FrontColour = 0xFFFFFFFF;
constexpr D3DCOLOR WallColour = 0xFFB0B0B0;

}  // namespace

// Managed-pool buffers survive a device reset, so the pieces need no rebuilding after one.
smart_ptr<IDirect3DVertexBuffer8> CreateSmashBuffer(uint32_t count, const char* caller) {
  IDirect3DVertexBuffer8* buffer =
      vornSDK::DX8::CD3D8::GetInstance().CreateVertexBuffer(count, SmashVertexFormat, D3DPOOL_MANAGED, 0);
  if (buffer == nullptr) VORN_THROW(vornSDK::Common::CException, caller);
  return vornSDK::VTL::make_released_ptr(buffer);
}

void TSmashPiece::Build(const TSmashPolygon& polygon, uint32_t width, uint32_t height, float uScale, float vScale) {
  const float aspect = static_cast<float>(height) / static_cast<float>(width);
  m = static_cast<uint32_t>(polygon.size());
  std::vector<TSmashVertex> vertices(6 * m);
  for (uint32_t i = 0; i < m; ++i) {
    const D3DXVECTOR2& p = polygon[i];
    // Both axes run backwards: x = 0.5 gives u = 0 and x = -0.5 gives u = uScale. The v coordinate
    // uses y before the aspect is applied, so the picture is not cropped.
    const float u = uScale * (0.5f - p.x);
    const float v = vScale * (0.5f - p.y);
    vertices[i] = {p.x, p.y * aspect, -HalfThickness, BackColour, u, v};
    vertices[m + i] = {p.x, p.y * aspect, HalfThickness, FrontColour, u, v};
  }
  for (uint32_t i = 0; i < m; ++i) {
    // Wraps the last wall to the first corner: with m = 5, corner 4 joins corner 0.
    const uint32_t next = (i + 1) % m;
    TSmashVertex* wall = &vertices[2 * m + 4 * i];
    // Back, front, next front, next back runs around the quad, so a fan of two triangles covers
    // it. The copies bring the face colours along, hence the recolouring below.
    wall[0] = vertices[i];
    wall[1] = vertices[m + i];
    wall[2] = vertices[m + next];
    wall[3] = vertices[next];
    for (int k = 0; k < 4; ++k) wall[k].colour = WallColour;
  }

  D3DXVECTOR3 centre(0.0f, 0.0f, 0.0f);
  for (uint32_t i = 0; i < 2 * m; ++i) centre += D3DXVECTOR3(vertices[i].x, vertices[i].y, vertices[i].z);
  centre /= static_cast<float>(2 * m);
  radius = 0.0f;
  // The back corners are enough: the centre lies midway between the faces, so the front corners
  // are equally far away.
  for (uint32_t i = 0; i < m; ++i) {
    const D3DXVECTOR3 offset = D3DXVECTOR3(vertices[i].x, vertices[i].y, vertices[i].z) - centre;
    radius = std::max(radius, D3DXVec3Length(&offset));
  }
  // Centred, so that only the world matrix changes from frame to frame.
  for (TSmashVertex& vertex : vertices) {
    vertex.x -= centre.x;
    vertex.y -= centre.y;
    vertex.z -= centre.z;
  }
  D3DXMatrixTranslation(&world, centre.x, centre.y, centre.z);

  const bool left = centre.x < 0.0f;
  // The order of the NextFraction calls from here on fixes which number feeds which property;
  // moving one changes every later value.
  D3DXVECTOR3 axis(0.7f, (0.59999996f * NextFraction() + 0.1f) * (left ? -1.0f : 1.0f), 0.0f);
  D3DXVec3Normalize(&axis, &axis);
  const float angle = 0.5f * NextFraction() - 0.25f;
  D3DXMatrixRotationAxis(&spin, &axis, angle);
  // The tilt's number: drawn to keep the sequence; no piece is tilted.
  (void)NextFraction();
  velocity = D3DXVECTOR3(0.0f, 0.02f * NextFraction() + 0.01f, 0.0f);
  velocity.z = 0.002f * (NextFraction() + 1.0f);
  // Zero at the middle and larger toward the sides, so outer pieces are pulled outward harder. A
  // centre at x = -0.25 gives k = 0.5 and, for fractions from 0 to 1, a pull of -0.0001 to
  // -0.0002.
  const float k = 2.0f * std::fabs(centre.x);
  float pull = k * 0.0002f + (k * 0.0004f - k * 0.0002f) * NextFraction();
  if (left) pull = -pull;
  acceleration = D3DXVECTOR3(pull, -0.001f, 0.0f);

  vertexBuffer = CreateSmashBuffer(6 * m, "TSmashPiece::Build");
  BYTE* data = nullptr;
  const UINT bytes = static_cast<UINT>(vertices.size() * sizeof(TSmashVertex));
  if (FAILED(vertexBuffer->Lock(0, bytes, &data, 0)) || data == nullptr) {
    VORN_THROW(vornSDK::Common::CException, "TSmashPiece::Build");
  }
  std::memcpy(data, vertices.data(), bytes);
  vertexBuffer->Unlock();
}

bool TSmashPiece::Update(const D3DXMATRIX& root, const vornSDK::DX8::CViewFrustum& frustum) {
  // The spin is on the left, so the piece turns about its own centre and its translation stays
  // untouched.
  D3DXMatrixMultiply(&world, &spin, &world);
  velocity += acceleration;
  world._41 += velocity.x;
  world._42 += velocity.y;
  world._43 += velocity.z;
  D3DXMATRIX placed;
  D3DXMatrixMultiply(&placed, &world, &root);
  // The radius is not scaled, so the test holds only while the root matrix carries no scale.
  return frustum.Intersects(D3DXVECTOR3(placed._41, placed._42, placed._43), radius);
}

void TSmashPiece::Draw(IDirect3DDevice8* device) const {
  device->SetStreamSource(0, vertexBuffer.get(), sizeof(TSmashVertex));
  // A fan of m vertices makes m - 2 triangles; m is unsigned, so a piece needs at least three
  // corners.
  device->DrawPrimitive(D3DPT_TRIANGLEFAN, 0, m - 2);
  device->DrawPrimitive(D3DPT_TRIANGLEFAN, m, m - 2);
  for (uint32_t i = 0; i < m; ++i) device->DrawPrimitive(D3DPT_TRIANGLEFAN, 2 * m + 4 * i, 2);
}
