// A texture device over the recording backend for the texture tests: settable
// formats and maximum size, in-memory resource files, and the log read back.
#pragma once

#include "support/log_in_temp_dir.h"

#include <d3d8.h>

#include <map>
#include <string>

#include "dx/dx8_3d/vornTextureDevice.h"
#include "formats/byte_buffer.h"

namespace textures_test {

class TestTextureDevice : public vornSDK::DX8::ITextureDevice {
 public:
  // Creates a recording device and installs itself.
  TestTextureDevice();
  ~TestTextureDevice() override;

  IDirect3DDevice8* GetDevice() override { return device_; }
  D3DFORMAT GetTextureFormat(uint32_t kind) override { return kind < 4 ? formats[kind] : D3DFMT_UNKNOWN; }
  IDirect3DTexture8* CreateTexture(UINT width, UINT height, D3DFORMAT format, UINT levels, D3DPOOL pool,
                                   DWORD usage) override;
  IDirect3DTexture8* CreateTextureFitted(UINT& width, UINT& height, D3DFORMAT format, UINT levels, D3DPOOL pool,
                                         DWORD usage) override;
  IDirect3DTexture8* CloneTexture(IDirect3DTexture8* source, UINT levels, D3DPOOL pool) override;
  HRESULT CopyTexture(IDirect3DTexture8* destination, IDirect3DTexture8* source) override;
  vornSDK::VTL::smart_ptr<vornSDK::Common::IByteStream> OpenFile(const std::string& name) override;

  D3DFORMAT formats[4] = {D3DFMT_R5G6B5, D3DFMT_A8R8G8B8, D3DFMT_A4R4G4B4, D3DFMT_A1R5G5B5};
  UINT maxSize = 2048;
  std::map<std::string, vorn_tools::Bytes> files;
  std::map<std::string, int> opens;  // OpenFile calls by name

  // Resets the device with its presentation parameters.
  HRESULT Reset();

 private:
  IDirect3D8* d3d_ = nullptr;
  IDirect3DDevice8* device_ = nullptr;
  D3DPRESENT_PARAMETERS pp_{};
};

// The texels of a level as 32-bit values (1, 2 or 4 bytes each), read through
// a system-memory copy when the texture cannot be locked.
std::vector<uint32_t> ReadLevel(IDirect3DTexture8* texture, UINT level, UINT* width = nullptr,
                                UINT* height = nullptr);

using vorn_test::ReadLog;

}  // namespace textures_test
