// The program's device builder over the graphics keys of the settings file:
// reads them, picks a device record and display mode from the enumeration,
// checks depth-stencil and multisample choices, creates the device with up to
// three tries, reports the outcome to the log, sets the default render states
// and adapts filters, usages and pool to the device's capabilities.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "Common/vornIniFile.h"
#include "dx/dx8_3d/vornD3D8.h"

namespace vornSDK::DX8 {

// Result bits of CD3D8Setting::CreateDevice.
inline constexpr uint32_t CreateFatal = 0x001;
inline constexpr uint32_t CreateDefect = 0x002;
inline constexpr uint32_t CreateNoDisplayMode = 0x004;
inline constexpr uint32_t CreateNoDepthStencil = 0x008;
inline constexpr uint32_t CreateFailed = 0x010;
inline constexpr uint32_t CreateLowerBackBufferCount = 0x020;
inline constexpr uint32_t CreateNoSettings = 0x040;
inline constexpr uint32_t CreateNoMultiSample = 0x080;
inline constexpr uint32_t CreateDeclinedBackBufferCount = 0x100;
inline constexpr uint32_t CreateByFallback = 0x200;

class CD3D8Setting : public ID3DDeviceBuilder {
 public:
  CD3D8Setting(HWND window, const std::string& settingsFileName);
  ~CD3D8Setting() override = default;

  uint32_t CreateDevice(IDirect3DDevice8** device) override;
  bool ReportResult(uint32_t mask) override;
  uint32_t SetDefaultStates() override;
  uint32_t GetUsage() override { return usage; }
  uint32_t GetBufferUsage() override { return bufferUsage; }
  D3DPOOL GetBufferPool() override { return bufferPool; }
  D3DTEXTUREFILTERTYPE GetMagFilter() override { return magFilter; }
  D3DTEXTUREFILTERTYPE GetMinFilter() override { return minFilter; }
  D3DTEXTUREFILTERTYPE GetMipFilter() override { return mipFilter; }
  void ApplyCaps() override;

  // The steps of CreateDevice, open for tests and callers that choose alone.
  bool LoadSetting();
  bool SelectDisplayMode();
  bool SelectDepthStencil();
  bool SelectMultiSample();

  // False (value unchanged) for an absent key; otherwise value = the text is
  // "1", "on", "yes", "true", "valid" or "enable" in any letter case.
  static bool ReadBool(const Common::CIniFile& ini, const std::string& section, const std::string& key, bool& value);

  struct FilterStep {
    D3DTEXTUREFILTERTYPE filter;
    uint32_t capsBit;
  };
  // Steps down the table from `value` until the caps hold the entry's bit.
  static D3DTEXTUREFILTERTYPE DegradeFilter(D3DTEXTUREFILTERTYPE value, const FilterStep* table, size_t count,
                                            uint32_t filterCaps);

  std::string settingsFileName;
  uint32_t lowestWidth = 320;
  uint32_t lowestHeight = 240;
  uint32_t backBufferCountLower = 1;
  uint32_t behaviorFlags = D3DCREATE_HARDWARE_VERTEXPROCESSING;
  D3DTEXTUREFILTERTYPE magFilter = D3DTEXF_POINT;
  D3DTEXTUREFILTERTYPE minFilter = D3DTEXF_POINT;
  D3DTEXTUREFILTERTYPE mipFilter = D3DTEXF_NONE;
  float mipMapLodBias = 0.0f;
  uint32_t usage = 0;
  uint32_t bufferUsage = 0;
  D3DPOOL bufferPool = D3DPOOL_MANAGED;
  uint32_t textureLessenBorder = NoTextureSizeBorder;
  std::vector<D3DMULTISAMPLE_TYPE> multiSampleCandidates;
  std::vector<D3DFORMAT> depthStencilCandidates;

 private:
  uint32_t CreateFallbackDevice(IDirect3DDevice8** device);
  void ReadCurrentSetting(const Common::CIniFile& ini);
  void ReadDeviceBehavior(const Common::CIniFile& ini);
  void ReadSwapEffect(const Common::CIniFile& ini);
};

}  // namespace vornSDK::DX8
