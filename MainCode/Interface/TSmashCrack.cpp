/*
 * Animates a light streak as a quad stretched between two points that travel along a cut. Build
 * fixes the path, the width and the random timings and must run before the other methods, which
 * use its vertex buffer. Each Update places the quad from the current head and tail and only then
 * advances them, so the first one shows both at the far end of the path.
 */
#include "Interface/TSmashCrack.h"

#include <cstring>

#include "Common/vornException.h"
#include "Common/vornRandom.h"
#include "Interface/TSmashPiece.h"

namespace {

constexpr float StreakDepth = 0.01f;
constexpr float Overshoot = 0.1f;
constexpr float StreakHalfWidth = 0.06f;
// Texture coordinates of the four corners.
constexpr float CornerUv[4][2] = {{1.0f, 1.0f}, {0.0f, 1.0f}, {0.0f, 0.0f}, {1.0f, 0.0f}};

}  // namespace

void TSmashCrack::Build(const TSmashSegment& segment, uint32_t width, uint32_t height) {
  vornSDK::Common::CRandom& random = vornSDK::Common::GetRandom();
  // The frame ranges overlap, so a head given 8 frames can arrive after a tail given 5.
  head.Set(0.0f, 1.0f, static_cast<int32_t>(random.Next() % 7 + 2), 0);
  tail.Set(0.0f, 1.0f, static_cast<int32_t>(random.Next() % 6 + 5), 0);
  life = TIntRamp{0, 0, static_cast<int32_t>(random.Next() % 7 + 6), 1, 0};

  // Squeezes y to the screen's proportions: at 640 by 480 the aspect is 0.75 and a y of 0.5
  // becomes 0.375. The direction is taken afterwards, so overshoot and width are not distorted.
  const float aspect = static_cast<float>(height) / static_cast<float>(width);
  start = D3DXVECTOR3(segment.first.x, segment.first.y * aspect, StreakDepth);
  end = D3DXVECTOR3(segment.second.x, segment.second.y * aspect, StreakDepth);
  D3DXVECTOR3 direction = end - start;
  D3DXVec3Normalize(&direction, &direction);
  start -= Overshoot * direction;
  end += Overshoot * direction;
  const D3DXVECTOR3 front(0.0f, 0.0f, 1.0f);
  // The cross product with the z axis turns the direction by 90 degrees within the plane; the quad
  // is twice this vector wide.
  D3DXVec3Cross(&halfWidth, &front, &direction);
  D3DXVec3Normalize(&halfWidth, &halfWidth);
  halfWidth *= StreakHalfWidth;

  vertexBuffer = CreateSmashBuffer(4, "TSmashCrack::Build");
  BYTE* data = nullptr;
  if (FAILED(vertexBuffer->Lock(0, 4 * sizeof(TSmashVertex), &data, 0)) || data == nullptr) {
    VORN_THROW(vornSDK::Common::CException, "TSmashCrack::Build");
  }
  TSmashVertex vertices[4];
  for (int k = 0; k < 4; ++k) {
    corners[k] = start;
    // All corners start on one point, so nothing shows before the first Update. Colour and texture
    // coordinates are written only here.
    vertices[k] = {start.x, start.y, start.z, 0xFFFFFFFF, CornerUv[k][0], CornerUv[k][1]};
  }
  std::memcpy(data, vertices, sizeof(vertices));
  vertexBuffer->Unlock();
}

bool TSmashCrack::Update() {
  // Runs from end to start: a value of 0 stands at the end and 1 at the start.
  const D3DXVECTOR3 along = start - end;
  const D3DXVECTOR3 headPoint = end + along * head.current;
  const D3DXVECTOR3 tailPoint = end + along * tail.current;
  // The corners go round the quad, tail side first, to suit both the fan and the order of
  // CornerUv.
  corners[0] = tailPoint + halfWidth;
  corners[1] = tailPoint - halfWidth;
  corners[2] = headPoint - halfWidth;
  corners[3] = headPoint + halfWidth;
  // A buffer that cannot be locked this frame only shows the streak where it
  // stood; the counts go on.
  BYTE* data = nullptr;
  // Only positions are rewritten, so the lock must preserve the buffer's contents; a discarding
  // lock would lose colour and texture coordinates.
  if (SUCCEEDED(vertexBuffer->Lock(0, 4 * sizeof(TSmashVertex), &data, 0)) && data != nullptr) {
    auto* vertices = reinterpret_cast<TSmashVertex*>(data);
    for (int k = 0; k < 4; ++k) {
      vertices[k].x = corners[k].x;
      vertices[k].y = corners[k].y;
      vertices[k].z = corners[k].z;
    }
    vertexBuffer->Unlock();
  }
  head.Step();
  life.Step(true);
  tail.Step();
  return !(head.frame == head.frames && tail.frame == tail.frames && life.AtEnd());
}

void TSmashCrack::Draw(IDirect3DDevice8* device) const {
  // Sets only the stream; vertex format, texture and blending have to be set by the caller.
  device->SetStreamSource(0, vertexBuffer.get(), sizeof(TSmashVertex));
  device->DrawPrimitive(D3DPT_TRIANGLEFAN, 0, 2);
}
