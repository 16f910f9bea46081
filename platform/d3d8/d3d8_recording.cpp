// The recording backend: everything stays in system memory and nothing is
// rasterized. Clear fills the cleared rectangles of the surfaces, so that tests
// can read back what a frame cleared to (a whole surface is filled when it is
// next read); draws are recorded by the device.
#include <algorithm>
#include <array>
#include <cstring>

#include "d3d8_internal.h"

namespace platform::d3d8 {

namespace {

class RecordingRenderer final : public Renderer {
 public:
  bool Start(Device&) override { return true; }
  void SwapChainChanged(Device&) override {}

  void Clear(Device& device, const std::vector<RECT>& rects, DWORD flags, D3DCOLOR color, float z,
             DWORD stencil) override {
    if (flags & D3DCLEAR_TARGET) {
      Surface& target = *device.RenderTarget();
      const FormatInfo* info = FindFormat(target.Desc().Format);
      Pixel pixel{};
      const UINT size = info ? info->bytesPerPixel : 4;
      RowFromArgb(target.Desc().Format, &color, 1, pixel.data());
      if (CoversWhole(target, rects)) {
        target.FillLater(pixel.data(), size);
      } else {
        Fill(target, rects, [&](BYTE* p) { std::memcpy(p, pixel.data(), size); }, size);
      }
    }
    Surface* depth = device.DepthStencil();
    if (depth && (flags & (D3DCLEAR_ZBUFFER | D3DCLEAR_STENCIL))) ClearDepth(*depth, rects, flags, z, stencil);
  }

  void Draw(Device&, const DrawRequest&) override {}
  HRESULT Present(Device&) override { return D3D_OK; }
  void SurfaceCreated(Surface&) override {}
  void TextureCreated(Texture&) override {}
  void BufferCreated(Buffer&) override {}
  void UploadSurface(Surface&, const RECT&) override {}
  void DownloadSurface(Surface&) override {}
  void UploadBuffer(Buffer&, UINT, UINT, DWORD) override {}
  bool CopySurface(Surface&, const RECT&, Surface&, POINT) override { return false; }
  void MakeCurrent() override {}
  void DeviceReset(Device&) override {}

 private:
  using Pixel = std::array<BYTE, 4>;

  static bool CoversWhole(Surface& surface, const std::vector<RECT>& rects) {
    const LONG width = static_cast<LONG>(surface.Desc().Width), height = static_cast<LONG>(surface.Desc().Height);
    for (const RECT& r : rects) {
      if (r.left <= 0 && r.top <= 0 && r.right >= width && r.bottom >= height) return true;
    }
    return false;
  }

  template <class Write>
  static void Fill(Surface& surface, const std::vector<RECT>& rects, Write write, UINT bpp) {
    for (const RECT& r : rects) {
      LONG right = std::min<LONG>(r.right, static_cast<LONG>(surface.Desc().Width));
      LONG bottom = std::min<LONG>(r.bottom, static_cast<LONG>(surface.Desc().Height));
      for (LONG y = r.top; y < bottom; ++y) {
        BYTE* row = surface.Bits() + static_cast<size_t>(y) * surface.Pitch();
        for (LONG x = r.left; x < right; ++x) write(row + x * bpp);
      }
    }
  }

  // One depth pixel after the clear, as the formats store it: D16 in 16 bits,
  // D24 in the top 24 bits with stencil below, D32 in 32 bits.
  static void ClearDepthPixel(D3DFORMAT f, UINT bpp, BYTE* p, DWORD flags, float z, DWORD stencil) {
    if (bpp == 2) {
      if (flags & D3DCLEAR_ZBUFFER) {
        WORD v = static_cast<WORD>(z * 65535.0f + 0.5f);
        std::memcpy(p, &v, 2);
      }
      return;
    }
    DWORD v;
    std::memcpy(&v, p, 4);
    if (f == D3DFMT_D32) {
      if (flags & D3DCLEAR_ZBUFFER) v = static_cast<DWORD>(static_cast<double>(z) * 4294967295.0 + 0.5);
    } else {
      if (flags & D3DCLEAR_ZBUFFER) v = (v & 0xFF) | (static_cast<DWORD>(z * 16777215.0f + 0.5f) << 8);
      if (flags & D3DCLEAR_STENCIL) v = (v & 0xFFFFFF00u) | (stencil & 0xFF);
    }
    std::memcpy(p, &v, 4);
  }

  // A whole-surface clear stays a pending fill when the new value is known
  // without the pixels: it overwrites every bit, or the surface holds one
  // pending value already.
  static void ClearDepth(Surface& surface, const std::vector<RECT>& rects, DWORD flags, float z, DWORD stencil) {
    const D3DFORMAT f = surface.Desc().Format;
    const UINT bpp = FindFormat(f)->bytesPerPixel;
    auto write = [&](BYTE* p) { ClearDepthPixel(f, bpp, p, flags, z, stencil); };
    if (CoversWhole(surface, rects)) {
      Pixel pixel{}, ones;
      ones.fill(0xFF);
      if (const BYTE* pending = surface.PendingFill()) std::memcpy(pixel.data(), pending, bpp);
      write(pixel.data());
      write(ones.data());
      if (surface.PendingFill() || std::memcmp(pixel.data(), ones.data(), bpp) == 0) {
        surface.FillLater(pixel.data(), bpp);
        return;
      }
    }
    Fill(surface, rects, write, bpp);
  }
};

}  // namespace

std::unique_ptr<Renderer> CreateRecordingRenderer() { return std::make_unique<RecordingRenderer>(); }

}  // namespace platform::d3d8
