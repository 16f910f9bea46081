// A started device (recording backend, 640 x 480) with the real services, a
// virtual screen of the same size, and the sprite draws read back from the
// call log and the bound vertex buffer.
#pragma once

#include <platform/d3d8_testing.h>

#include <string>
#include <vector>

#include "device_fixture.h"
#include "dx/dx8_3d/vornSprite8.h"
#include "dx/dx8_3d/vornTexture8.h"

namespace sprites_test {

struct SpriteDraw {
  UINT firstVertex = 0;
  UINT triangles = 0;
  platform::D3DStateSnapshot state;
};

class SpriteTest : public device_test::DeviceTest {
 protected:
  void SetUp() override;
  void TearDown() override;

  IDirect3DDevice8* Device() { return D3D().device.get(); }
  // FlushSprites inside a scene, as a frame does it.
  void Flush();
  // A managed A8R8G8B8 texture entered into the cache under `name`.
  vornSDK::DX8::CTexture8 MakeTexture(const std::string& name, UINT width, UINT height,
                                      D3DPOOL pool = D3DPOOL_MANAGED, DWORD usage = 0);
  // DrawPrimitive calls since the last clear of the call log.
  std::vector<SpriteDraw> Draws();
  // The first `count` vertices of the buffer bound to stream 0.
  std::vector<vornSDK::DX8::SpriteVertex> StreamVertices(size_t count);
};

std::string LabelOf(const vornSDK::DX8::CTexture8& texture);

}  // namespace sprites_test
