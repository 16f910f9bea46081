/*
 * Asks Direct3D 8 what each adapter can do and keeps the answers in records that are filled while
 * they are constructed. The enumeration walks the adapters and builds four records for each; a
 * record walks the display modes, tries two back-buffer formats per mode and fills the format
 * lists the first time a format or pair is accepted. The lookups afterwards only search those maps
 * and make no Direct3D calls. The interface pointer is used during construction and not kept.
 */
#include "dx/dx8_3d/vornDGEnumMode.h"

#include <dxerr8.h>

#include <algorithm>
#include <cstring>

#include "Common/vornLog.h"
#include "Common/vornString.h"

namespace vornSDK::DX8 {

namespace {

// The line the identifier failure report names.
constexpr unsigned long IdentifierFailureLine = 38;

// DeviceRecordIndex depends on this order and on full screen coming before windowed: adapter
// position 1, reference, windowed gives 4 + 2 + 1 = 7.
constexpr D3DDEVTYPE RecordTypes[2] = {D3DDEVTYPE_HAL, D3DDEVTYPE_REF};

// Accepted formats keep this order in the depth-stencil lists.
constexpr D3DFORMAT DepthStencilCandidates[] = {D3DFMT_D16_LOCKABLE, D3DFMT_D32,   D3DFMT_D15S1,  D3DFMT_D24S8,
                                                D3DFMT_D16,          D3DFMT_D24X8, D3DFMT_D24X4S4};

constexpr D3DFORMAT ResourceCandidates[] = {
    D3DFMT_R8G8B8,   D3DFMT_A8R8G8B8, D3DFMT_X8R8G8B8,    D3DFMT_R5G6B5,   D3DFMT_X1R5G5B5, D3DFMT_A1R5G5B5,
    D3DFMT_A4R4G4B4, D3DFMT_R3G3B2,   D3DFMT_A8,          D3DFMT_A8R3G3B2, D3DFMT_X4R4G4B4, D3DFMT_A2B10G10R10,
    D3DFMT_G16R16,   D3DFMT_A8P8,     D3DFMT_P8,          D3DFMT_L8,       D3DFMT_A8L8,     D3DFMT_A4L4,
    D3DFMT_V8U8,     D3DFMT_L6V5U5,   D3DFMT_X8L8V8U8,    D3DFMT_Q8W8V8U8, D3DFMT_V16U16,   D3DFMT_W11V11U10,
    D3DFMT_A2W10V10U10, D3DFMT_UYVY,  D3DFMT_YUY2,        D3DFMT_DXT1,     D3DFMT_DXT2,     D3DFMT_DXT3,
    D3DFMT_DXT4,     D3DFMT_DXT5};

struct ResourceCheck {
  DWORD usage;
  D3DRESOURCETYPE type;
};
// Indexed by FormatListKind, so the rows must stay in the order of that enum.
constexpr ResourceCheck ResourceChecks[CDGEnumDevice::FormatListKinds] = {
    {D3DUSAGE_RENDERTARGET, D3DRTYPE_SURFACE},       {0, D3DRTYPE_TEXTURE},
    {0, D3DRTYPE_CUBETEXTURE},                       {0, D3DRTYPE_VOLUMETEXTURE},
    {D3DUSAGE_RENDERTARGET, D3DRTYPE_TEXTURE},       {D3DUSAGE_RENDERTARGET, D3DRTYPE_CUBETEXTURE},
    {D3DUSAGE_RENDERTARGET, D3DRTYPE_VOLUMETEXTURE}};

// Lower ranks sort first. The gaps carry no meaning, only the order counts; a format not listed
// gets -1 and so sorts ahead of all the ranked ones.
int32_t FormatRank(D3DFORMAT format) {
  switch (format) {
    case D3DFMT_X8R8G8B8: return 1000000;
    case D3DFMT_A8R8G8B8: return 2000000;
    case D3DFMT_R5G6B5: return 10000000;
    case D3DFMT_X1R5G5B5: return 20000000;
    default: return -1;
  }
}

}  // namespace

bool DisplayModeLess(const CDGDisplayMode& a, const CDGDisplayMode& b) {
  const int32_t rankA = FormatRank(a.adapterFormat), rankB = FormatRank(b.adapterFormat);
  if (rankA != rankB) return rankA < rankB;
  const int32_t backA = FormatRank(a.backBufferFormat), backB = FormatRank(b.backBufferFormat);
  if (backA != backB) return backA < backB;
  if (a.width != b.width) return a.width < b.width;
  if (a.height != b.height) return a.height < b.height;
  return a.refreshRate < b.refreshRate;
}

CDGEnumDevice::CDGEnumDevice(IDirect3D8* direct3d, uint32_t adapter, const D3DADAPTER_IDENTIFIER8& identifier,
                             D3DDEVTYPE deviceType, bool windowed)
    : adapterOrdinal(adapter), identifier(identifier), deviceType(static_cast<uint32_t>(deviceType)),
      windowed(windowed ? 1 : 0) {
  // The mode walk reads adapterOrdinal, deviceType and windowed, which the initializer list has
  // already set.
  EnumerateModes(direct3d);
  // A stable sort keeps modes that compare equal in the order the driver reported them.
  std::stable_sort(modes.begin(), modes.end(), DisplayModeLess);
  // On failure the capabilities are all zero, so the record stays in place and reports no
  // abilities.
  if (FAILED(direct3d->GetDeviceCaps(adapter, deviceType, &caps))) std::memset(&caps, 0, sizeof(caps));
}

void CDGEnumDevice::EnumerateModes(IDirect3D8* direct3d) {
  const auto type = static_cast<D3DDEVTYPE>(deviceType);
  const UINT count = direct3d->GetAdapterModeCount(adapterOrdinal);
  for (UINT m = 0; m < count; ++m) {
    D3DDISPLAYMODE mode{};
    if (FAILED(direct3d->EnumAdapterModes(adapterOrdinal, m, &mode))) continue;
    D3DFORMAT candidates[2];
    // This splits by enum value: the 24-bit and 32-bit formats are 20 to 22, R5G6B5 is 23 and
    // X1R5G5B5 is 24. Back buffers are thus tried only at the colour depth of the display mode.
    if (mode.Format < D3DFMT_R5G6B5) {
      candidates[0] = D3DFMT_A8R8G8B8;
      candidates[1] = D3DFMT_X8R8G8B8;
    } else {
      candidates[0] = D3DFMT_R5G6B5;
      candidates[1] = D3DFMT_X1R5G5B5;
    }
    for (D3DFORMAT backBuffer : candidates) {
      if (FAILED(direct3d->CheckDeviceType(adapterOrdinal, type, mode.Format, backBuffer, windowed))) continue;
      // The map entry itself marks the pair as done. It exists even when its list stays empty, so
      // many modes sharing a pair cost one round of checks.
      if (multiSampleTypes.find({mode.Format, backBuffer}) == multiSampleTypes.end()) {
        BuildMultiSampleList(direct3d, mode.Format, backBuffer);
        BuildDepthStencilList(direct3d, mode.Format, backBuffer);
      }
      // One list stands for all seven, because BuildFormatLists creates their entries together.
      // They depend on the display format alone, not on the back buffer.
      if (formatLists[RenderTargetSurfaces].find(mode.Format) == formatLists[RenderTargetSurfaces].end()) {
        BuildFormatLists(direct3d, mode.Format);
      }
      modes.emplace_back(mode.Width, mode.Height, mode.RefreshRate, mode.Format, backBuffer);
    }
  }
}

void CDGEnumDevice::BuildMultiSampleList(IDirect3D8* direct3d, D3DFORMAT adapterFormat, D3DFORMAT backBuffer) {
  MultiSampleList& list = multiSampleTypes[{adapterFormat, backBuffer}];
  const D3DFORMAT surface = windowed ? adapterFormat : backBuffer;
  for (int samples = 0; samples <= 16; ++samples) {
    // Direct3D 8 has no one-sample type; 0 means no multisampling and real types start at 2.
    if (samples == 1) continue;
    const auto candidate = static_cast<D3DMULTISAMPLE_TYPE>(samples);
    if (SUCCEEDED(direct3d->CheckDeviceMultiSampleType(adapterOrdinal, static_cast<D3DDEVTYPE>(deviceType),
                                                       surface, windowed, candidate))) {
      list.push_back(candidate);
    }
  }
}

void CDGEnumDevice::BuildDepthStencilList(IDirect3D8* direct3d, D3DFORMAT adapterFormat, D3DFORMAT backBuffer) {
  FormatList& list = depthStencilFormats[{adapterFormat, backBuffer}];
  const auto type = static_cast<D3DDEVTYPE>(deviceType);
  for (D3DFORMAT candidate : DepthStencilCandidates) {
    // Two tests are needed: the format must exist as a depth surface in this display mode, and it
    // must also work together with this back buffer.
    if (FAILED(direct3d->CheckDeviceFormat(adapterOrdinal, type, adapterFormat, D3DUSAGE_DEPTHSTENCIL,
                                           D3DRTYPE_SURFACE, candidate))) {
      continue;
    }
    if (FAILED(direct3d->CheckDepthStencilMatch(adapterOrdinal, type, adapterFormat, backBuffer, candidate))) continue;
    list.push_back(candidate);
  }
}

void CDGEnumDevice::BuildFormatLists(IDirect3D8* direct3d, D3DFORMAT adapterFormat) {
  FormatList* lists[FormatListKinds];
  // Taking the addresses creates all seven entries up front. They stay valid while the lists grow,
  // since map elements do not move.
  for (int kind = 0; kind < FormatListKinds; ++kind) lists[kind] = &formatLists[kind][adapterFormat];
  const auto type = static_cast<D3DDEVTYPE>(deviceType);
  for (D3DFORMAT candidate : ResourceCandidates) {
    for (int kind = 0; kind < FormatListKinds; ++kind) {
      if (SUCCEEDED(direct3d->CheckDeviceFormat(adapterOrdinal, type, adapterFormat, ResourceChecks[kind].usage,
                                                ResourceChecks[kind].type, candidate))) {
        lists[kind]->push_back(candidate);
      }
    }
  }
}

// An empty list differs from null: the pair was accepted, but no sample type passed.
const CDGEnumDevice::MultiSampleList* CDGEnumDevice::GetMultiSampleTypes(D3DFORMAT adapterFormat,
                                                                         D3DFORMAT backBufferFormat) const {
  const auto found = multiSampleTypes.find({adapterFormat, backBufferFormat});
  return found == multiSampleTypes.end() ? nullptr : &found->second;
}

const CDGEnumDevice::FormatList* CDGEnumDevice::GetDepthStencilFormats(D3DFORMAT adapterFormat,
                                                                       D3DFORMAT backBufferFormat) const {
  const auto found = depthStencilFormats.find({adapterFormat, backBufferFormat});
  return found == depthStencilFormats.end() ? nullptr : &found->second;
}

const CDGEnumDevice::FormatList* CDGEnumDevice::GetFormatList(FormatListKind kind, D3DFORMAT adapterFormat) const {
  const auto found = formatLists[kind].find(adapterFormat);
  return found == formatLists[kind].end() ? nullptr : &found->second;
}

const CDGEnumDevice::FormatList* CDGEnumDevice::GetTextureFormats(D3DFORMAT adapterFormat, bool renderTarget) const {
  return GetFormatList(renderTarget ? RenderTargetTextures : Textures, adapterFormat);
}

CDGEnumMode::CDGEnumMode(IDirect3D8* direct3d) {
  if (direct3d == nullptr) return;
  const UINT count = direct3d->GetAdapterCount();
  for (UINT adapter = 0; adapter < count; ++adapter) {
    D3DADAPTER_IDENTIFIER8 identifier{};
    // With flags 0 the driver's WHQL level is looked up as well, which the report prints.
    const HRESULT hr = direct3d->GetAdapterIdentifier(adapter, 0, &identifier);
    if (FAILED(hr)) {
      Common::CLogStreamLock lock;
      Common::GetLogStream() << Common::MakeString("%s(%lu)", "vornDGEnumMode.cpp", IdentifierFailureLine) << ":"
                             << DXGetErrorString8A(hr) << std::endl;
      // Skipping both vectors keeps them aligned: if adapter 0 fails, adapter 1 takes position 0
      // and records 0 to 3, while its adapterOrdinal stays 1.
      continue;
    }
    identifiers.push_back(identifier);
    for (D3DDEVTYPE type : RecordTypes) {
      devices.emplace_back(direct3d, adapter, identifier, type, false);
      devices.emplace_back(direct3d, adapter, identifier, type, true);
    }
  }
}

}  // namespace vornSDK::DX8
