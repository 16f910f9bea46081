// The recording backend: everything stays in system memory and nothing is
// rasterized. Clear fills the cleared rectangles of the surfaces, so that tests
// can read back what a frame cleared to; draws are recorded by the device.
#include <algorithm>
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
    if (flags & D3DCLEAR_TARGET) Fill(*device.RenderTarget(), rects, ColorBytes(*device.RenderTarget(), color));
    Surface* depth = device.DepthStencil();
    if (depth && (flags & (D3DCLEAR_ZBUFFER | D3DCLEAR_STENCIL))) FillDepth(*depth, rects, flags, z, stencil);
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
  static std::vector<BYTE> ColorBytes(Surface& surface, D3DCOLOR color) {
    const FormatInfo* info = FindFormat(surface.Desc().Format);
    std::vector<BYTE> bytes(info ? info->bytesPerPixel : 4);
    RowFromArgb(surface.Desc().Format, &color, 1, bytes.data());
    return bytes;
  }

  static void Fill(Surface& surface, const std::vector<RECT>& rects, const std::vector<BYTE>& pixel) {
    for (const RECT& r : rects) {
      LONG right = std::min<LONG>(r.right, static_cast<LONG>(surface.Desc().Width));
      LONG bottom = std::min<LONG>(r.bottom, static_cast<LONG>(surface.Desc().Height));
      for (LONG y = r.top; y < bottom; ++y) {
        BYTE* row = surface.Bits() + static_cast<size_t>(y) * surface.Pitch();
        for (LONG x = r.left; x < right; ++x) std::memcpy(row + x * pixel.size(), pixel.data(), pixel.size());
      }
    }
  }

  // Depth as the formats store it: D16 in 16 bits, D24 in the top 24 bits with
  // stencil below, D32 in 32 bits.
  static void FillDepth(Surface& surface, const std::vector<RECT>& rects, DWORD flags, float z, DWORD stencil) {
    D3DFORMAT f = surface.Desc().Format;
    UINT bpp = FindFormat(f)->bytesPerPixel;
    for (const RECT& r : rects) {
      LONG right = std::min<LONG>(r.right, static_cast<LONG>(surface.Desc().Width));
      LONG bottom = std::min<LONG>(r.bottom, static_cast<LONG>(surface.Desc().Height));
      for (LONG y = r.top; y < bottom; ++y) {
        BYTE* row = surface.Bits() + static_cast<size_t>(y) * surface.Pitch();
        for (LONG x = r.left; x < right; ++x) {
          BYTE* p = row + x * bpp;
          if (bpp == 2) {
            if (flags & D3DCLEAR_ZBUFFER) {
              WORD v = static_cast<WORD>(z * 65535.0f + 0.5f);
              std::memcpy(p, &v, 2);
            }
          } else {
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
        }
      }
    }
  }
};

}  // namespace

std::unique_ptr<Renderer> CreateRecordingRenderer() { return std::make_unique<RecordingRenderer>(); }

}  // namespace platform::d3d8
