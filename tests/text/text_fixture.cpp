/*
 * Answers glyph requests from memory instead of GDI, runs a device with an open scene, and reads
 * flushed sprites back as quads. The glyph source counts contexts and records codes, which lets a
 * test tell a cache hit from a rendering. The device serves as the texture device while it lives,
 * and its destructor undoes the global settings. Quads come from the vertex buffer, matched with
 * the recorded draw calls, so a test queues its sprites first and reads them afterwards.
 */
#include "text_fixture.h"

#include <d3dx8.h>

#include <cstring>

#include "dx/dx8_3d/vornD3D8Services.h"
#include "dx/dx8_3d/vornSprite8.h"
#include "support/d3d_builder.h"
#include "support/memory_stream.h"

using namespace vornSDK;
using namespace vornSDK::DX8;

namespace text_test {

// ---- fake glyphs ------------------------------------------------------------------

HDC FakeGlyphSource::CreateContext() {
  if (failContext) return nullptr;
  // A refused context is not counted, so `contexts` equals `deletedContexts` once each one made
  // has been freed.
  ++contexts;
  return reinterpret_cast<HDC>(&context_);
}

HGDIOBJ FakeGlyphSource::Select(HDC, HGDIOBJ object) {
  if (failSelect) return nullptr;
  // The first call answers the address of `systemFont_`, because a null result would read as a
  // failure.
  HGDIOBJ displaced = selected_ != nullptr ? selected_ : static_cast<HGDIOBJ>(&systemFont_);
  selected_ = object;
  return displaced;
}

BOOL FakeGlyphSource::GetMetrics(HDC, TEXTMETRICA* metrics) {
  if (failMetrics) return FALSE;
  *metrics = TEXTMETRICA{};
  metrics->tmAscent = ascent;
  return TRUE;
}

DWORD FakeGlyphSource::GetOutline(HDC, UINT code, GLYPHMETRICS* metrics, DWORD bufferSize, void* buffer) {
  // Size queries are listed too: asking for the size and then for the bitmap adds the code twice.
  rendered.push_back(code);
  const auto found = glyphs.find(code);
  const Glyph& glyph = found != glyphs.end() ? found->second : defaultGlyph;
  *metrics = GLYPHMETRICS{};
  if (glyph.blank) {
    metrics->gmBlackBoxX = metrics->gmBlackBoxY = 1;
    return 0;
  }
  metrics->gmBlackBoxX = glyph.width;
  metrics->gmBlackBoxY = glyph.height;
  metrics->gmptGlyphOrigin = {glyph.originX, glyph.originY};
  // Rows are padded to four bytes: a glyph 5 wide and 3 high has a stride of 8 and needs 24 bytes.
  const DWORD stride = (glyph.width + 3) & ~3u;
  const DWORD size = stride * glyph.height;
  if (buffer == nullptr || bufferSize == 0) return size;
  if (bufferSize < size) return GDI_ERROR;
  auto* bytes = static_cast<uint8_t*>(buffer);
  std::memset(bytes, 0, size);
  for (uint32_t y = 0; y < glyph.height; ++y) std::memset(bytes + y * stride, glyph.level, glyph.width);
  return size;
}

void FakeGlyphSource::DeleteContext(HDC) { ++deletedContexts; }

// ---- device ---------------------------------------------------------------------------

TextDevice::TextDevice(platform::D3DBackend backend, UINT width, UINT height)
    : CD3D8TextureDevice(CD3D8::GetInstance()) {
  platform::SetD3DBackend(backend);
  // The device registers the texture and sprite services itself.
  InstallTextService();
  // Read before Initialize, so that the destructor restores what was set before this device
  // started.
  previous_ = GetTextureDevice();
  auto* builder = new vorn_test::WindowedDeviceBuilder(width, height);
  started_ = CD3D8::GetInstance().Initialize(VTL::smart_ptr<ID3DDeviceBuilder>(builder), std::string(), D3D_SDK_VERSION);
  // This adapter in place of the device's own: it serves in-memory files.
  SetTextureDevice(this);
  SetSpriteScreenSize(640, 480, width, height);
  // Sprites are drawn inside a scene, as in a frame.
  inScene_ = started_ && SUCCEEDED(GetDevice()->BeginScene());
}

void TextDevice::EndScene() {
  // A test may have ended the device itself.
  if (inScene_ && GetDevice() != nullptr) GetDevice()->EndScene();
  inScene_ = false;
}

TextDevice::~TextDevice() {
  EndScene();
  // A test may have terminated the device already. The scene is ended before this, while there is
  // still a device.
  if (CD3D8::GetInstance().IsInitialized()) CD3D8::GetInstance().Terminate();
  SetTextureDevice(previous_);
  ClearDeviceServices();
  platform::SetD3DBackend(std::nullopt);
}

VTL::smart_ptr<Common::IByteStream> TextDevice::OpenFile(const std::string& name) {
  const auto found = files.find(name);
  if (found == files.end()) return {};
  return vorn_test::NewMemoryStream(found->second);
}

// ---- drawn quads -----------------------------------------------------------------------

std::vector<DrawnQuad> FlushAndRead() {
  platform::ClearD3DCalls();
  FlushSprites();
  std::vector<DrawnQuad> quads;
  IDirect3DDevice8* device = CD3D8::GetInstance().device.get();
  IDirect3DVertexBuffer8* buffer = nullptr;
  UINT stride = 0;
  // A successful call adds a reference to the buffer, hence the Release on both ways out below.
  if (FAILED(device->GetStreamSource(0, &buffer, &stride)) || buffer == nullptr) return quads;
  BYTE* data = nullptr;
  if (FAILED(buffer->Lock(0, 0, &data, D3DLOCK_READONLY))) {
    buffer->Release();
    return quads;
  }
  const std::vector<platform::D3DCall> calls = platform::D3DCalls();
  for (const platform::D3DDraw& draw : platform::D3DDraws()) {
    const platform::D3DCall& call = calls[draw.callIndex];
    const UINT first = call.Arg(1);
    // Two triangles make a sprite of six vertices: a draw of 4 triangles from vertex 12 holds
    // sprites at 12 and 18.
    for (UINT sprite = 0; sprite < draw.primitiveCount / 2; ++sprite) {
      const auto* v = reinterpret_cast<const SpriteVertex*>(data) + first + sprite * 6;
      // Written top-left, top-right, bottom-left, top-right, bottom-right, bottom-left.
      quads.push_back({v[0].x + 0.5f, v[0].y + 0.5f, v[1].x - v[0].x, v[2].y - v[0].y, v[0].u, v[0].v, v[4].u,
                       v[4].v, v[0].diffuse, draw.state.RenderState(D3DRS_SRCBLEND),
                       draw.state.RenderState(D3DRS_DESTBLEND), draw.state.textures[0]});
    }
  }
  buffer->Unlock();
  buffer->Release();
  return quads;
}

}  // namespace text_test
