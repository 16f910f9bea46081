// What the machine offers the device: every adapter with its identifier and,
// per adapter, four device records (hardware and reference, each full screen
// and windowed) with their sorted display modes, capabilities, multisample
// types and depth-stencil formats per format pair and the resource formats
// per display format. Built once per device start, read only afterwards.
#pragma once

#include <d3d8.h>

#include <cstdint>
#include <map>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

namespace vornSDK::DX8 {

class CDGDisplayMode {
 public:
  CDGDisplayMode() = default;
  CDGDisplayMode(uint32_t width, uint32_t height, uint32_t refreshRate, D3DFORMAT adapterFormat,
                 D3DFORMAT backBufferFormat)
      : width(width), height(height), refreshRate(refreshRate), adapterFormat(adapterFormat),
        backBufferFormat(backBufferFormat) {}
  virtual ~CDGDisplayMode() = default;

  // " 640 x 480 (D3DFMT_X8R8G8B8 - D3DFMT_A8R8G8B8) (60Hz)" and endl.
  void Write(std::ostream& out) const;

  uint32_t width = 0;
  uint32_t height = 0;
  uint32_t refreshRate = 0;
  D3DFORMAT adapterFormat = D3DFMT_UNKNOWN;
  D3DFORMAT backBufferFormat = D3DFMT_UNKNOWN;
};

// The sort order of modes: 32-bit before 16-bit formats, then size and rate.
bool DisplayModeLess(const CDGDisplayMode& a, const CDGDisplayMode& b);

class CDGEnumDevice {
 public:
  using FormatPair = std::pair<int32_t, int32_t>;  // adapter format, back-buffer format
  using FormatList = std::vector<D3DFORMAT>;
  using MultiSampleList = std::vector<D3DMULTISAMPLE_TYPE>;

  // The seven resource-format lists, in their order.
  enum FormatListKind {
    RenderTargetSurfaces,
    Textures,
    CubeTextures,
    VolumeTextures,
    RenderTargetTextures,
    RenderTargetCubeTextures,
    RenderTargetVolumeTextures,
    FormatListKinds
  };

  // Enumerates the adapter's modes and lists for this type and screen mode.
  CDGEnumDevice(IDirect3D8* direct3d, uint32_t adapter, const D3DADAPTER_IDENTIFIER8& identifier,
                D3DDEVTYPE deviceType, bool windowed);
  virtual ~CDGEnumDevice() = default;

  // The caller keeps the index below GetModeCount.
  const CDGDisplayMode& GetMode(uint32_t index) const { return modes[index]; }
  uint32_t GetModeCount() const { return static_cast<uint32_t>(modes.size()); }

  // Null when the pair (or display format) never occurred in an accepted mode.
  const MultiSampleList* GetMultiSampleTypes(D3DFORMAT adapterFormat, D3DFORMAT backBufferFormat) const;
  const FormatList* GetDepthStencilFormats(D3DFORMAT adapterFormat, D3DFORMAT backBufferFormat) const;
  const FormatList* GetTextureFormats(D3DFORMAT adapterFormat, bool renderTarget) const;
  const FormatList* GetFormatList(FormatListKind kind, D3DFORMAT adapterFormat) const;

  void BuildDeviceInfoText(std::ostream& out) const;

  uint32_t adapterOrdinal;
  D3DADAPTER_IDENTIFIER8 identifier;
  uint32_t deviceType;
  uint32_t windowed;
  std::vector<CDGDisplayMode> modes;
  D3DCAPS8 caps{};
  std::map<FormatPair, MultiSampleList> multiSampleTypes;
  std::map<FormatPair, FormatList> depthStencilFormats;
  std::map<int32_t, FormatList> formatLists[FormatListKinds];

 private:
  void EnumerateModes(IDirect3D8* direct3d);
  void BuildMultiSampleList(IDirect3D8* direct3d, D3DFORMAT adapterFormat, D3DFORMAT backBuffer);
  void BuildDepthStencilList(IDirect3D8* direct3d, D3DFORMAT adapterFormat, D3DFORMAT backBuffer);
  void BuildFormatLists(IDirect3D8* direct3d, D3DFORMAT adapterFormat);
};

class CDGEnumMode {
 public:
  // Four records per adapter whose identifier could be read, in the order
  // (hardware, full screen), (hardware, windowed), (reference, full screen),
  // (reference, windowed). A null interface gives an empty enumeration.
  explicit CDGEnumMode(IDirect3D8* direct3d);
  virtual ~CDGEnumMode() = default;

  // The caller keeps the index below GetDeviceCount.
  CDGEnumDevice& GetDevice(uint32_t index) { return devices[index]; }
  const CDGEnumDevice& GetDevice(uint32_t index) const { return devices[index]; }
  uint32_t GetDeviceCount() const { return static_cast<uint32_t>(devices.size()); }

  // The whole report: each adapter's identifier followed by every record.
  void BuildDeviceInfoText(std::ostream& out) const;

  std::vector<D3DADAPTER_IDENTIFIER8> identifiers;
  std::vector<CDGEnumDevice> devices;
};

// The record number of adapter position p, device type t and screen mode w.
inline uint32_t DeviceRecordIndex(uint32_t adapterPosition, D3DDEVTYPE type, bool windowed) {
  return 4 * adapterPosition + 2 * (static_cast<uint32_t>(type) - 1) + (windowed ? 1 : 0);
}

// Report helpers.
void AppendDeviceCaps(std::ostream& out, const D3DCAPS8& caps);
struct FlagName {
  uint32_t flag;
  const char* name;
};
void AppendFlags(std::ostream& out, uint32_t value, const char* fieldName, const FlagName* table, size_t count);
// "major.minor" from bits 8 to 15 and 0 to 7.
std::string MakeShaderVersionString(uint32_t version);

}  // namespace vornSDK::DX8
