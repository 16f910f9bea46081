/*
 * Gives each sprite test a started device with an empty call log, and turns what a flush did into
 * values a test can compare. A test queues sprites, calls Flush, then reads the draws from the log
 * and the vertices from the buffer still bound to stream 0. Screen size and flush hook are global
 * to the sprite code, so TearDown puts them back.
 */
#include "sprite_fixture.h"

#include <cstring>

using namespace vornSDK;

namespace sprites_test {

void SpriteTest::SetUp() {
  DeviceTest::SetUp();
  ASSERT_TRUE(StartDevice(NewBuilder()));
  DX8::SetSpriteScreenSize(640, 480, 640, 480);
  // Drops the calls made while starting the device, so tests count only their own.
  platform::ClearD3DCalls();
}

void SpriteTest::TearDown() {
  DX8::SetSpriteFlushHook(nullptr);
  DX8::SetSpriteScreenSize(640, 480, 640, 480);
  DeviceTest::TearDown();
}

DX8::CTexture8 SpriteTest::MakeTexture(const std::string& name, UINT width, UINT height, D3DPOOL pool,
                                       DWORD usage) {
  IDirect3DTexture8* texture = D3D().CreateTexture(width, height, D3DFMT_A8R8G8B8, 1, pool, usage);
  EXPECT_NE(texture, nullptr);
  return DX8::CTexture8::Register(name, texture);
}

void SpriteTest::Flush() {
  ASSERT_EQ(Device()->BeginScene(), D3D_OK);
  try {
    DX8::FlushSprites();
  } catch (...) {
    // Closes the scene before passing the exception on, so a test can expect the throw and the
    // device is not left inside a scene.
    Device()->EndScene();
    throw;
  }
  Device()->EndScene();
}

std::vector<SpriteDraw> SpriteTest::Draws() {
  const std::vector<platform::D3DCall> calls = platform::D3DCalls();
  std::vector<SpriteDraw> draws;
  for (const platform::D3DDraw& draw : platform::D3DDraws()) {
    if (draw.method != "IDirect3DDevice8::DrawPrimitive") continue;
    const platform::D3DCall& call = calls.at(draw.callIndex);
    EXPECT_EQ(call.Arg(0), static_cast<DWORD>(D3DPT_TRIANGLELIST));
    draws.push_back({call.Arg(1), call.Arg(2), draw.state});
  }
  return draws;
}

std::vector<DX8::SpriteVertex> SpriteTest::StreamVertices(size_t count) {
  IDirect3DVertexBuffer8* buffer = nullptr;
  UINT stride = 0;
  std::vector<DX8::SpriteVertex> vertices(count);
  if (FAILED(Device()->GetStreamSource(0, &buffer, &stride)) || buffer == nullptr) {
    ADD_FAILURE() << "no vertex buffer on stream 0";
    return {};
  }
  EXPECT_EQ(stride, sizeof(DX8::SpriteVertex));
  BYTE* bytes = nullptr;
  const UINT size = static_cast<UINT>(count * sizeof(DX8::SpriteVertex));
  if (SUCCEEDED(buffer->Lock(0, size, &bytes, D3DLOCK_READONLY))) {
    std::memcpy(vertices.data(), bytes, size);
    buffer->Unlock();
  } else {
    ADD_FAILURE() << "vertex buffer not lockable";
  }
  // GetStreamSource added a reference, which has to be given back.
  buffer->Release();
  return vertices;
}

std::string LabelOf(const DX8::CTexture8& texture) { return platform::D3DLabelOf(texture.GetTexture()); }

}  // namespace sprites_test
