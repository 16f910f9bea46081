/*
 * Puts a recording Direct3D 8 device and a set of in-memory files behind the texture device that
 * the library calls, so the tests need no graphics card or game files. The constructor registers
 * the object with the library and the destructor withdraws it, so it has to outlive the textures
 * the library makes through it. Creation, fitting and cloning all go through CreateTexture, and
 * cloning fills the new texture with CopyTexture. Files come from a map that tests fill, with a
 * count of opens per name. ReadLevel returns raw texels for comparison.
 */
#include "texture_test_device.h"

#include <d3dx8.h>
#include <gtest/gtest.h>
#include <platform/codepage.h>
#include <platform/d3d8_testing.h>
#include <platform/paths.h>

#include <cstring>
#include <fstream>
#include <memory>
#include <sstream>

#include "Common/vornLog.h"
#include "Common/vornModule.h"
#include "Common/vornPath.h"
#include "support/d3d_present.h"
#include "support/memory_stream.h"
#include "support/temp_dir.h"

using namespace vornSDK::Common;

namespace textures_test {

// Registers itself last, when the Direct3D device is already there to serve calls.
TestTextureDevice::TestTextureDevice() {
  d3d_ = platform::CreateDirect3D8(platform::D3DBackend::Recording);
  pp_ = vorn_test::WindowedPresentation(64, 48);
  vorn_test::CreateWindowedDevice(d3d_, pp_, &device_);
  vornSDK::DX8::SetTextureDevice(this);
}

// Withdraws from the library first, so that nothing can be asked of a device that is being
// released.
TestTextureDevice::~TestTextureDevice() {
  vornSDK::DX8::SetTextureDevice(nullptr);
  if (device_) device_->Release();
  if (d3d_) d3d_->Release();
}

HRESULT TestTextureDevice::Reset() {
  // Reset may write back into the parameters it is given, so it gets a copy and pp_ stays fit for
  // another reset.
  D3DPRESENT_PARAMETERS pp = pp_;
  return device_->Reset(&pp);
}

IDirect3DTexture8* TestTextureDevice::CreateTexture(UINT width, UINT height, D3DFORMAT format, UINT levels,
                                                    D3DPOOL pool, DWORD usage) {
  IDirect3DTexture8* texture = nullptr;
  if (FAILED(device_->CreateTexture(width, height, levels, usage, format, pool, &texture))) return nullptr;
  return texture;
}

IDirect3DTexture8* TestTextureDevice::CreateTextureFitted(UINT& width, UINT& height, D3DFORMAT format, UINT levels,
                                                          D3DPOOL pool, DWORD usage) {
  // Each side is limited on its own, then both are halved together until creation succeeds. The
  // caller's width and height follow, so 8 x 8 with a limit of 4 comes back as 4 x 4. If creation
  // keeps failing from there, 4 x 4 and 2 x 2 are tried and null is returned.
  if (width > maxSize) width = maxSize;
  if (height > maxSize) height = maxSize;
  if (width < 2) return nullptr;
  while (width > 1 && height >= 2) {
    if (IDirect3DTexture8* texture = CreateTexture(width, height, format, levels, pool, usage)) return texture;
    width >>= 1;
    height >>= 1;
  }
  return nullptr;
}

IDirect3DTexture8* TestTextureDevice::CloneTexture(IDirect3DTexture8* source, UINT levels, D3DPOOL pool) {
  D3DSURFACE_DESC desc{};
  if (!source || FAILED(source->GetLevelDesc(0, &desc))) return nullptr;
  // Size, format and usage come from level 0 of the source; the caller chooses the level count and
  // pool. The result belongs to the caller.
  IDirect3DTexture8* copy = CreateTexture(desc.Width, desc.Height, desc.Format, levels, pool, desc.Usage);
  if (!copy) return nullptr;
  if (FAILED(CopyTexture(copy, source))) {
    copy->Release();
    return nullptr;
  }
  return copy;
}

HRESULT TestTextureDevice::CopyTexture(IDirect3DTexture8* destination, IDirect3DTexture8* source) {
  IDirect3DSurface8 *from = nullptr, *to = nullptr;
  HRESULT hr = source->GetSurfaceLevel(0, &from);
  if (FAILED(hr)) return hr;
  hr = destination->GetSurfaceLevel(0, &to);
  if (SUCCEEDED(hr)) {
    // Null rectangles copy the whole surface. CopyRects neither stretches nor converts, so both
    // textures need the same format.
    hr = device_->CopyRects(from, nullptr, 0, to, nullptr);
    to->Release();
  }
  from->Release();
  if (SUCCEEDED(hr) && destination->GetLevelCount() > 1) {
    // Rebuilds the smaller levels from level 0, since just that level was copied. The result is
    // not part of hr.
    D3DXFilterTexture(destination, nullptr, D3DX_DEFAULT, D3DX_DEFAULT);
  }
  return hr;
}

vornSDK::VTL::smart_ptr<IByteStream> TestTextureDevice::OpenFile(const std::string& name) {
  // Counted before the lookup, so requests for absent files count as well.
  ++opens[name];
  auto found = files.find(name);
  if (found == files.end()) return {};
  return vorn_test::NewMemoryStream(found->second);
}

std::vector<uint32_t> ReadLevel(IDirect3DTexture8* texture, UINT level, UINT* width, UINT* height) {
  std::vector<uint32_t> texels;
  D3DSURFACE_DESC desc{};
  if (FAILED(texture->GetLevelDesc(level, &desc))) return texels;
  if (width) *width = desc.Width;
  if (height) *height = desc.Height;
  D3DLOCKED_RECT locked{};
  if (FAILED(texture->LockRect(level, &locked, nullptr, D3DLOCK_READONLY))) return texels;
  // Byte width of a texel: one or four for the formats named here, two for the rest.
  UINT bytes = 4;
  switch (desc.Format) {
    case D3DFMT_R3G3B2: case D3DFMT_A8: bytes = 1; break;
    case D3DFMT_A8R8G8B8: case D3DFMT_X8R8G8B8: bytes = 4; break;
    default: bytes = 2; break;
  }
  for (UINT y = 0; y < desc.Height; ++y) {
    // Steps by the pitch because a locked row may be longer than its texels.
    const auto* row = static_cast<const uint8_t*>(locked.pBits) + static_cast<size_t>(y) * locked.Pitch;
    for (UINT x = 0; x < desc.Width; ++x) {
      // Starts at zero so that a one- or two-byte texel fills the low bytes and leaves the upper
      // ones clear.
      uint32_t v = 0;
      std::memcpy(&v, row + x * bytes, bytes);
      texels.push_back(v);
    }
  }
  texture->UnlockRect(level);
  return texels;
}

}  // namespace textures_test
