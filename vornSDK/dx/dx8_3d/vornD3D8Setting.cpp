/*
 * Builds the Direct3D 8 device from an ini file in the module directory. CreateDevice loads the
 * settings into the presentation parameters, then picks a display mode, a depth-stencil format and
 * a multisample type from the enumeration, each step relying on the one before, and turns to
 * plainer parameters when creation fails. Its result is a bit mask from which ReportResult writes
 * log lines and decides whether the device is usable. ApplyCaps has to run once the capabilities
 * are known and before SetDefaultStates, which sends the adjusted filters to the device.
 */
#include "dx/dx8_3d/vornD3D8Setting.h"

#include <dxerr8.h>

#include <algorithm>
#include <cstring>
#include <ostream>

#include "Common/vornCurrentDirectoryGuard.h"
#include "Common/vornLog.h"
#include "Common/vornModule.h"
#include "Common/vornString.h"
#include "dx/dx8_3d/vornD3DNames.h"

namespace vornSDK::DX8 {

using Common::CIniFile;

namespace {

const std::string CurrentSetting = "CurrentSetting";
const std::string DeviceBehavior = "DeviceBehavior";

// Folds only ASCII A to Z by adding 32 ('Y', 89, becomes 'y', 121), so the result does not depend
// on the locale.
bool EqualsIgnoringCase(const std::string& a, const char* b) {
  const size_t length = std::strlen(b);
  if (a.size() != length) return false;
  for (size_t i = 0; i < length; ++i) {
    const auto x = static_cast<unsigned char>(a[i]), y = static_cast<unsigned char>(b[i]);
    const auto lower = [](unsigned char c) { return (c >= 'A' && c <= 'Z') ? static_cast<unsigned char>(c + 32) : c; };
    if (lower(x) != lower(y)) return false;
  }
  return true;
}

// Answers whether the key is present, not whether its text is a number: text that ParseUnsigned
// refuses still gives true and leaves value as it was. Callers therefore apply their default to an
// absent key only.
bool ReadUnsigned(const CIniFile& ini, const std::string& section, const std::string& key, uint32_t& value) {
  std::string text;
  if (!ini.GetString(section, key, text)) return false;
  uint32_t parsed = 0;
  if (Common::ParseUnsigned(text, parsed)) value = parsed;
  return true;
}

bool ReadTrue(const CIniFile& ini, const std::string& section, const std::string& key) {
  std::string text;
  return ini.GetString(section, key, text) && Common::IsTrueString(text);
}

void LogLine(const std::string& text) {
  Common::CLogStreamLock lock;
  Common::GetLogStream() << text << std::endl;
}

// Back-buffer format F usable over a mode of format M.
bool IsCompatible(D3DFORMAT backBuffer, D3DFORMAT mode, bool windowed) {
  const bool mode32 = mode == D3DFMT_A8R8G8B8 || mode == D3DFMT_X8R8G8B8;
  const bool mode16 = mode == D3DFMT_R5G6B5 || mode == D3DFMT_X1R5G5B5;
  bool compatible = false;
  if (backBuffer == D3DFMT_A8R8G8B8 || backBuffer == D3DFMT_X8R8G8B8) compatible = mode32;
  if (backBuffer == D3DFMT_R8G8B8 || backBuffer == D3DFMT_R5G6B5 || backBuffer == D3DFMT_X1R5G5B5) compatible = mode16;
  // A window needs the very format of the mode: X8R8G8B8 over A8R8G8B8 passes full-screen but not
  // windowed.
  if (compatible && windowed) compatible = backBuffer == mode || backBuffer == D3DFMT_R8G8B8;
  return compatible;
}

// Ordered from the filter tried first to the last resort, since DegradeFilter only walks
// downwards. The closing D3DTEXF_NONE row has no capability bit; it is what remains when the real
// filters are refused.
const CD3D8Setting::FilterStep MagnificationSteps[] = {
    {D3DTEXF_FLATCUBIC, D3DPTFILTERCAPS_MAGFAFLATCUBIC},   {D3DTEXF_ANISOTROPIC, D3DPTFILTERCAPS_MAGFANISOTROPIC},
    {D3DTEXF_GAUSSIANCUBIC, D3DPTFILTERCAPS_MAGFGAUSSIANCUBIC}, {D3DTEXF_LINEAR, D3DPTFILTERCAPS_MAGFLINEAR},
    {D3DTEXF_POINT, D3DPTFILTERCAPS_MAGFPOINT},            {D3DTEXF_NONE, 0}};
const CD3D8Setting::FilterStep MipSteps[] = {
    {D3DTEXF_LINEAR, D3DPTFILTERCAPS_MIPFLINEAR}, {D3DTEXF_POINT, D3DPTFILTERCAPS_MIPFPOINT}, {D3DTEXF_NONE, 0}};

// Direct3D takes float states as a DWORD with the same bits, so a bias of 1.0f must go out as
// 0x3F800000, not as the integer 1.
DWORD FloatBits(float value) {
  DWORD bits;
  std::memcpy(&bits, &value, sizeof(bits));
  return bits;
}

}  // namespace

// These values replace the zeros of the base class and are what a first load keeps when a number
// in the ini is present but cannot be parsed.
CD3D8Setting::CD3D8Setting(HWND window, const std::string& settingsFileName)
    : ID3DDeviceBuilder(window), settingsFileName(settingsFileName) {
  presentParameters.BackBufferWidth = 640;
  presentParameters.BackBufferHeight = 480;
  presentParameters.BackBufferFormat = D3DFMT_R5G6B5;
  presentParameters.BackBufferCount = 1;
  presentParameters.MultiSampleType = D3DMULTISAMPLE_NONE;
  presentParameters.SwapEffect = D3DSWAPEFFECT_DISCARD;
  presentParameters.Windowed = FALSE;
  presentParameters.EnableAutoDepthStencil = FALSE;
  presentParameters.Flags = 0;
  presentParameters.FullScreen_RefreshRateInHz = 0;
  presentParameters.FullScreen_PresentationInterval = D3DPRESENT_INTERVAL_DEFAULT;
}

// Tells an absent key (false, value untouched) from a present one. Present text that is none of
// the words, such as 2, sets value to false and still answers true.
bool CD3D8Setting::ReadBool(const CIniFile& ini, const std::string& section, const std::string& key, bool& value) {
  std::string text;
  if (!ini.GetString(section, key, text)) return false;
  value = false;
  for (const char* word : {"1", "on", "yes", "true", "valid", "enable"}) value = value || EqualsIgnoringCase(text, word);
  return true;
}

bool CD3D8Setting::LoadSetting() {
  const std::string folder = Common::GetModuleDirectory();
  Common::CCurrentDirectoryGuard guard(folder);
  // When the directory was changed the bare name is enough. Otherwise the folder is put in front
  // with no separator added, so it has to end with one.
  CIniFile ini(guard.IsChanged() ? settingsFileName : folder + settingsFileName);
  if (!ini.Load()) return false;
  // A second load (a retried start) reads the lists afresh.
  multiSampleCandidates.clear();
  depthStencilCandidates.clear();
  ReadCurrentSetting(ini);
  // Reads Type00 to Type15; a missing number is skipped and does not end the list. The numbering
  // is the order of preference, because SelectMultiSample takes the first candidate the device
  // offers.
  for (int i = 0; i < 16; ++i) {
    std::string text;
    if (ini.GetString("MultiSampleType", Common::MakeString("Type%02d", i), text)) {
      multiSampleCandidates.push_back(MultiSampleFromName(text));
    }
  }
  // The same scheme with Format00 to Format42, for SelectDepthStencil.
  for (int i = 0; i < 43; ++i) {
    std::string text;
    if (ini.GetString("DepthStencilFormat", Common::MakeString("Format%02d", i), text)) {
      depthStencilCandidates.push_back(FormatFromName(text));
    }
  }
  ReadDeviceBehavior(ini);
  // Has to follow ReadCurrentSetting, because it may cancel the multisampling and tests the
  // windowed flag read there.
  ReadSwapEffect(ini);
  std::string text;
  textureLessenBorder = NoTextureSizeBorder;
  uint32_t border = 0;
  if (ini.GetString(CurrentSetting, "TextureLessenBorder", text) && Common::ParseUnsigned(text, border)) {
    textureLessenBorder = border;
  }
  return true;
}

void CD3D8Setting::ReadCurrentSetting(const CIniFile& ini) {
  D3DPRESENT_PARAMETERS& pp = presentParameters;
  if (!ReadUnsigned(ini, CurrentSetting, "ScreenWidth", pp.BackBufferWidth)) pp.BackBufferWidth = 640;
  if (!ReadUnsigned(ini, CurrentSetting, "ScreenHeight", pp.BackBufferHeight)) pp.BackBufferHeight = 480;
  if (!ReadUnsigned(ini, CurrentSetting, "LowestScreenWidth", lowestWidth)) lowestWidth = 320;
  if (!ReadUnsigned(ini, CurrentSetting, "LowestScreenHeight", lowestHeight)) lowestHeight = 240;
  // Raised only after both sizes are read, so the lowest size wins over a smaller request: width
  // 200 without a LowestScreenWidth entry becomes 320.
  pp.BackBufferWidth = std::max(pp.BackBufferWidth, lowestWidth);
  pp.BackBufferHeight = std::max(pp.BackBufferHeight, lowestHeight);

  uint32_t depth = 0;
  std::string text;
  if (ini.GetString(CurrentSetting, "BitDepth", text)) {
    // Only 32 selects the 32-bit format; another number, 24 included, gives R5G6B5, and text that
    // is not a number leaves the format alone.
    if (Common::ParseUnsigned(text, depth)) pp.BackBufferFormat = depth == 32 ? D3DFMT_X8R8G8B8 : D3DFMT_R5G6B5;
  } else {
    pp.BackBufferFormat = D3DFMT_R5G6B5;
  }

  // Windowed takes precedence: ScreenMode is consulted only when that key is absent, and with
  // neither the device is full-screen.
  if (ini.GetString(CurrentSetting, "Windowed", text)) {
    pp.Windowed = Common::IsTrueString(text) ? TRUE : FALSE;
  } else if (ini.GetString(CurrentSetting, "ScreenMode", text)) {
    pp.Windowed = IsWindowedModeName(text) ? TRUE : FALSE;
  } else {
    pp.Windowed = FALSE;
  }

  bool multiSample = false;
  if (ReadBool(ini, CurrentSetting, "MultiSample", multiSample) && multiSample) {
    // Marks multisampling as wanted. SelectMultiSample puts the first listed type that the device
    // supports in its place, or leaves it when the ini lists none.
    pp.MultiSampleType = D3DMULTISAMPLE_2_SAMPLES;
  }

  // The three filters are wishes until ApplyCaps has checked them against the capabilities.
  minFilter = ini.GetString(CurrentSetting, "MinFilter", text) ? TextureFilterFromName(text) : D3DTEXF_POINT;
  magFilter = ini.GetString(CurrentSetting, "MagFilter", text) ? TextureFilterFromName(text) : D3DTEXF_POINT;
  mipFilter = ini.GetString(CurrentSetting, "MipFilter", text) ? TextureFilterFromName(text) : D3DTEXF_NONE;

  mipMapLodBias = 0.0f;
  float bias = 0.0f;
  if (ini.GetString(CurrentSetting, "MipMapLodBias", text) && Common::ParseFloat(text, bias)) mipMapLodBias = bias;
}

void CD3D8Setting::ReadDeviceBehavior(const CIniFile& ini) {
  D3DPRESENT_PARAMETERS& pp = presentParameters;
  if (!ReadUnsigned(ini, DeviceBehavior, "BackBufferCount", pp.BackBufferCount)) pp.BackBufferCount = 1;
  // Three back buffers are the most Direct3D 8 accepts, so an entry of 5 becomes 3 and an entry of
  // 0 becomes 1.
  pp.BackBufferCount = std::clamp<uint32_t>(pp.BackBufferCount, 1, 3);
  if (!ReadUnsigned(ini, DeviceBehavior, "BackBufferCountLower", backBufferCountLower)) backBufferCountLower = 1;
  if (backBufferCountLower < pp.BackBufferCount) backBufferCountLower = pp.BackBufferCount;
  if (backBufferCountLower > 3) backBufferCountLower = 3;

  if (ReadTrue(ini, DeviceBehavior, "BackBufferLockEnable")) pp.Flags |= D3DPRESENTFLAG_LOCKABLE_BACKBUFFER;
  std::string text;
  // Assigns the whole set of flags, so it has to come before the lines that add single bits;
  // placed after them it would wipe them out.
  if (ini.GetString(DeviceBehavior, "VertexProcessingMode", text)) behaviorFlags = VertexProcessingFromName(text);
  if (ReadTrue(ini, DeviceBehavior, "FpuPreserve")) behaviorFlags |= D3DCREATE_FPU_PRESERVE;
  if (ReadTrue(ini, DeviceBehavior, "MultiThreaded")) behaviorFlags |= D3DCREATE_MULTITHREADED;
  if (ReadTrue(ini, DeviceBehavior, "PureDevice")) {
    // A pure device needs hardware vertex processing, and the processing modes exclude one
    // another, so the other two are cleared whatever VertexProcessingMode said.
    behaviorFlags &= ~static_cast<uint32_t>(D3DCREATE_SOFTWARE_VERTEXPROCESSING | D3DCREATE_MIXED_VERTEXPROCESSING);
    behaviorFlags |= D3DCREATE_HARDWARE_VERTEXPROCESSING | D3DCREATE_PUREDEVICE;
  }
}

void CD3D8Setting::ReadSwapEffect(const CIniFile& ini) {
  D3DPRESENT_PARAMETERS& pp = presentParameters;
  std::string text;
  if (!ini.GetString(CurrentSetting, "SwapEffect", text)) {
    pp.SwapEffect = D3DSWAPEFFECT_DISCARD;
    pp.FullScreen_PresentationInterval = D3DPRESENT_INTERVAL_DEFAULT;
  } else {
    pp.SwapEffect = SwapEffectFromName(text);
    if (pp.SwapEffect == D3DSWAPEFFECT_DISCARD) {
      pp.FullScreen_PresentationInterval = D3DPRESENT_INTERVAL_DEFAULT;
    } else {
      // Direct3D 8 allows multisampling only with the discard effect, so the request is dropped
      // for the others; SelectMultiSample then succeeds without searching.
      pp.MultiSampleType = D3DMULTISAMPLE_NONE;
      if (pp.SwapEffect == D3DSWAPEFFECT_COPY) pp.FullScreen_PresentationInterval = D3DPRESENT_INTERVAL_IMMEDIATE;
    }
  }
  // A windowed device accepts only the default interval, so this comes last and overrides the
  // immediate interval chosen for the copy effect.
  if (pp.Windowed) pp.FullScreen_PresentationInterval = D3DPRESENT_INTERVAL_DEFAULT;
}

// Searches for the requested size first and then by the desktop's mode; the first record with a
// match wins. On success the size, the format, adapterEntry and displayMode all describe one mode,
// and the later steps use the two indices without checking them.
bool CD3D8Setting::SelectDisplayMode() {
  CD3D8& d3d = CD3D8::GetInstance();
  IDirect3D8* direct3d = d3d.GetDirect3D();
  CDGEnumMode* enumeration = d3d.GetEnumeration();
  if (direct3d == nullptr || enumeration == nullptr) return false;
  D3DPRESENT_PARAMETERS& pp = presentParameters;
  const bool windowed = pp.Windowed != FALSE;
  D3DDISPLAYMODE desktop{};
  if (windowed) {
    if (FAILED(direct3d->GetAdapterDisplayMode(D3DADAPTER_DEFAULT, &desktop))) return false;
    // A window shares the desktop's format, so the BitDepth entry has no effect here.
    pp.BackBufferFormat = desktop.Format;
  }
  for (uint32_t e = 0; e < enumeration->GetDeviceCount(); ++e) {
    const CDGEnumDevice& entry = enumeration->GetDevice(e);
    if (entry.windowed != (windowed ? 1u : 0u)) continue;
    for (uint32_t m = 0; m < entry.GetModeCount(); ++m) {
      const CDGDisplayMode& mode = entry.GetMode(m);
      if (mode.width == pp.BackBufferWidth && mode.height == pp.BackBufferHeight &&
          IsCompatible(pp.BackBufferFormat, mode.adapterFormat, windowed)) {
        // The mode's format may differ from the request: full-screen X8R8G8B8 matched to an
        // A8R8G8B8 mode becomes A8R8G8B8. From here on back buffer and adapter formats are equal.
        pp.BackBufferFormat = mode.adapterFormat;
        adapterEntry = e;
        displayMode = m;
        return true;
      }
    }
  }

  // No mode has the requested size. The second search takes the desktop's format, full-screen too,
  // and the size of the mode it finds replaces the requested one.
  if (FAILED(direct3d->GetAdapterDisplayMode(D3DADAPTER_DEFAULT, &desktop))) return false;
  pp.BackBufferFormat = desktop.Format;
  for (uint32_t e = 0; e < enumeration->GetDeviceCount(); ++e) {
    const CDGEnumDevice& entry = enumeration->GetDevice(e);
    if (entry.windowed != (windowed ? 1u : 0u)) continue;
    uint32_t minimumWidth = std::max(lowestWidth, desktop.Width);
    uint32_t minimumHeight = std::max(lowestHeight, desktop.Height);
    uint32_t candidate = NoIndex;
    for (uint32_t m = 0; m < entry.GetModeCount(); ++m) {
      const CDGDisplayMode& mode = entry.GetMode(m);
      if (mode.width < minimumWidth || mode.width > desktop.Width) continue;
      if (mode.height < minimumHeight || mode.height > desktop.Height) continue;
      if (!IsCompatible(pp.BackBufferFormat, mode.adapterFormat, windowed)) continue;
      candidate = m;
      minimumWidth = mode.width;
      minimumHeight = mode.height;
    }
    if (candidate != NoIndex) {
      const CDGDisplayMode& mode = entry.GetMode(candidate);
      pp.BackBufferWidth = mode.width;
      pp.BackBufferHeight = mode.height;
      pp.BackBufferFormat = mode.adapterFormat;
      adapterEntry = e;
      displayMode = candidate;
      return true;
    }
  }
  return false;
}

bool CD3D8Setting::SelectDepthStencil() {
  // An ini that lists no formats asks for no depth buffer, which counts as success.
  if (depthStencilCandidates.empty()) {
    presentParameters.EnableAutoDepthStencil = FALSE;
    return true;
  }
  const CDGEnumDevice& entry = CD3D8::GetInstance().GetEnumeration()->GetDevice(adapterEntry);
  const D3DFORMAT format = entry.GetMode(displayMode).adapterFormat;
  // One format serves for both arguments because SelectDisplayMode made the back buffer's format
  // that of the mode.
  const CDGEnumDevice::FormatList* available = entry.GetDepthStencilFormats(format, format);
  if (available == nullptr) return false;
  // The order in the ini decides, not the order in which the enumeration lists the formats.
  for (D3DFORMAT candidate : depthStencilCandidates) {
    if (std::find(available->begin(), available->end(), candidate) != available->end()) {
      presentParameters.EnableAutoDepthStencil = TRUE;
      presentParameters.AutoDepthStencilFormat = candidate;
      return true;
    }
  }
  return false;
}

// Succeeds at once, leaving the type alone, when multisampling is off or the ini lists no types.
// Failure weighs less than in SelectDepthStencil: CreateDevice notes a defect and goes on.
bool CD3D8Setting::SelectMultiSample() {
  if (presentParameters.MultiSampleType == D3DMULTISAMPLE_NONE || multiSampleCandidates.empty()) return true;
  const CDGEnumDevice& entry = CD3D8::GetInstance().GetEnumeration()->GetDevice(adapterEntry);
  const D3DFORMAT format = entry.GetMode(displayMode).adapterFormat;
  const CDGEnumDevice::MultiSampleList* available = entry.GetMultiSampleTypes(format, format);
  if (available == nullptr) return false;
  for (D3DMULTISAMPLE_TYPE candidate : multiSampleCandidates) {
    if (std::find(available->begin(), available->end(), candidate) != available->end()) {
      presentParameters.MultiSampleType = candidate;
      return true;
    }
  }
  return false;
}

uint32_t CD3D8Setting::CreateDevice(IDirect3DDevice8** device) {
  *device = nullptr;
  uint32_t mask = 0;
  // The order matters: the mode is chosen from the loaded size and format, and the depth-stencil
  // and multisample lists are looked up under the chosen mode.
  if (!LoadSetting()) return CreateFatal | CreateNoSettings;
  if (!SelectDisplayMode()) return CreateFatal | CreateNoDisplayMode;
  if (!SelectDepthStencil()) return CreateFatal | CreateNoDepthStencil;
  if (!SelectMultiSample()) mask = CreateDefect | CreateNoMultiSample;

  CD3D8& d3d = CD3D8::GetInstance();
  const CDGEnumDevice& entry = d3d.GetEnumeration()->GetDevice(adapterEntry);
  // Direct3D may write another back-buffer count into the structure it is given, so the requested
  // count is kept for comparison.
  const UINT notedCount = presentParameters.BackBufferCount;
  const auto type = static_cast<D3DDEVTYPE>(entry.deviceType);
  HRESULT hr = d3d.GetDirect3D()->CreateDevice(entry.adapterOrdinal, type, presentParameters.hDeviceWindow,
                                               behaviorFlags, &presentParameters, device);
  if (FAILED(hr)) {
    *device = nullptr;
    LogLine(std::string("Failed CreateDevice First:") + DXGetErrorString8A(hr));
    if (presentParameters.BackBufferCount < notedCount) {
      if (presentParameters.BackBufferCount < backBufferCountLower) {
        mask = CreateFatal | CreateLowerBackBufferCount;
      } else {
        *device = nullptr;
        const HRESULT second = d3d.GetDirect3D()->CreateDevice(entry.adapterOrdinal, type,
                                                               presentParameters.hDeviceWindow, behaviorFlags,
                                                               &presentParameters, device);
        if (SUCCEEDED(second)) {
          mask |= CreateDefect | CreateDeclinedBackBufferCount;
        } else {
          *device = nullptr;
          hr = second;
          mask = CreateFatal | CreateFailed;
          LogLine(std::string("Failed CreateDevice Second:") + DXGetErrorString8A(second));
        }
      }
    }
  }
  if (*device == nullptr || (mask & CreateFatal)) {
    // The fallback's mask replaces the earlier one, so a multisample defect noted above is no
    // longer reported; the fallback device does without multisampling anyway.
    mask = CreateFallbackDevice(device);
    if (*device == nullptr) LogLine(std::string("Failed CreateDevice Third:") + DXGetErrorString8A(hr));
  }
  if (*device == nullptr || (mask & CreateFatal)) return CreateFatal | CreateFailed;
  return mask;
}

// Keeps the chosen mode, depth-stencil format and back-buffer count but gives up multisampling,
// the configured swap effect and the interval. Hardware vertex processing is tried before
// software.
uint32_t CD3D8Setting::CreateFallbackDevice(IDirect3DDevice8** device) {
  CD3D8& d3d = CD3D8::GetInstance();
  const CDGEnumDevice& entry = d3d.GetEnumeration()->GetDevice(adapterEntry);
  D3DPRESENT_PARAMETERS copy = presentParameters;
  copy.MultiSampleType = D3DMULTISAMPLE_NONE;
  copy.SwapEffect = D3DSWAPEFFECT_DISCARD;
  copy.FullScreen_PresentationInterval = D3DPRESENT_INTERVAL_DEFAULT;
  for (uint32_t flag : {static_cast<uint32_t>(D3DCREATE_HARDWARE_VERTEXPROCESSING),
                        static_cast<uint32_t>(D3DCREATE_SOFTWARE_VERTEXPROCESSING)}) {
    // Each attempt gets a fresh copy, since a failed call may have altered its structure.
    D3DPRESENT_PARAMETERS attempt = copy;
    *device = nullptr;
    if (SUCCEEDED(d3d.GetDirect3D()->CreateDevice(entry.adapterOrdinal, static_cast<D3DDEVTYPE>(entry.deviceType),
                                                  attempt.hDeviceWindow, flag, &attempt, device)) &&
        *device != nullptr) {
      // Stored only on success, so that both members describe the device that exists; ApplyCaps
      // derives the buffer pool from these flags. The pure, multithreaded and FPU flags of the ini
      // are gone here, as the attempt asked for vertex processing alone.
      behaviorFlags = flag;
      presentParameters = attempt;
      return CreateDefect | CreateByFallback;
    }
    *device = nullptr;
  }
  return CreateFatal;
}

// A fatal mask answers false without looking at the defect bits. A defect is logged but leaves the
// device usable, and a mask of 0 writes nothing.
bool CD3D8Setting::ReportResult(uint32_t mask) {
  Common::CLogStreamLock lock;
  std::ostream& log = Common::GetLogStream();
  if (mask & CreateFatal) {
    log << "CD3D8 Detect Fatal Error" << std::endl;
    if (mask & CreateNoDisplayMode) log << "\tNotFound DisplayMode" << std::endl;
    if (mask & CreateNoDepthStencil) log << "\tNotFound DepthStencilFormat" << std::endl;
    if (mask & CreateFailed) log << "\tFailed CreateDevice" << std::endl;
    if (mask & CreateLowerBackBufferCount) log << "\tFailed LowerBuckBufferCount" << std::endl;
    if (mask & CreateNoSettings) log << "\tFailed LoadSetting" << std::endl;
    return false;
  }
  if (mask & CreateDefect) {
    log << "CD3D8 Detect Defect Error" << std::endl;
    if (mask & CreateNoMultiSample) log << "\tNotFound MultiSampleType" << std::endl;
    if (mask & CreateDeclinedBackBufferCount) log << "\tDecline BackBufferCount" << std::endl;
  }
  return true;
}

// Finds the row of the value and moves down until the device supports one. Anisotropic without its
// bit becomes Gaussian cubic and, if that is refused too, linear. One pass is enough because the
// replacement is the very next row. A value that is not in the table ends as D3DTEXF_NONE.
D3DTEXTUREFILTERTYPE CD3D8Setting::DegradeFilter(D3DTEXTUREFILTERTYPE value, const FilterStep* table, size_t count,
                                                 uint32_t filterCaps) {
  // Stops before the last row because the body reads row i + 1.
  for (size_t i = 0; i + 1 < count; ++i) {
    if (value != table[i].filter) continue;
    if (filterCaps & table[i].capsBit) return value;
    value = table[i + 1].filter;
  }
  return D3DTEXF_NONE;
}

void CD3D8Setting::ApplyCaps() {
  CD3D8& d3d = CD3D8::GetInstance();
  const uint32_t filterCaps = d3d.caps.TextureFilterCaps;
  constexpr size_t magCount = sizeof(MagnificationSteps) / sizeof(MagnificationSteps[0]);
  constexpr size_t mipCount = sizeof(MipSteps) / sizeof(MipSteps[0]);
  magFilter = DegradeFilter(magFilter, MagnificationSteps, magCount, filterCaps);
  minFilter = DegradeFilter(minFilter, MagnificationSteps, magCount, filterCaps);
  mipFilter = DegradeFilter(mipFilter, MipSteps, mipCount, filterCaps);
  // Without a mip filter there is no choice of level for a bias to shift, so it is cleared.
  if (mipFilter == D3DTEXF_NONE) mipMapLodBias = 0.0f;

  // Software processing has the CPU read the vertices, hence system memory. With none of the three
  // flags set, usage and pool stay as they are.
  if (behaviorFlags & D3DCREATE_SOFTWARE_VERTEXPROCESSING) {
    usage = bufferUsage = D3DUSAGE_SOFTWAREPROCESSING;
    bufferPool = D3DPOOL_SYSTEMMEM;
  } else if (behaviorFlags & (D3DCREATE_HARDWARE_VERTEXPROCESSING | D3DCREATE_MIXED_VERTEXPROCESSING)) {
    usage = bufferUsage = 0;
    bufferPool = D3DPOOL_MANAGED;
  }
  // A configured border is raised to at least 32: 0 and 16 in the ini both become 32. Without an
  // entry the value for no border is passed on.
  d3d.SetTextureSizeBorder(textureLessenBorder == NoTextureSizeBorder ? NoTextureSizeBorder
                                                                      : std::max<uint32_t>(textureLessenBorder, 32));
}

uint32_t CD3D8Setting::SetDefaultStates() {
  IDirect3DDevice8* d = CD3D8::GetInstance().device.get();
  // Without a device nothing is set; the answer is 0 either way.
  if (d == nullptr) return 0;
  // Culling, alpha blending and the switches for depth test and fog are not set in this method, so
  // they keep the values the device already has.
  const auto rs = [d](D3DRENDERSTATETYPE state, DWORD value) { d->SetRenderState(state, value); };
  rs(D3DRS_FILLMODE, D3DFILL_SOLID);
  rs(D3DRS_SHADEMODE, D3DSHADE_GOURAUD);
  rs(D3DRS_LINEPATTERN, 0);  // repeat 0, pattern 0
  // With the reference 0 and the comparison NOTEQUAL set below, the test drops only pixels whose
  // alpha is 0; an alpha of 1 out of 255 is still drawn.
  rs(D3DRS_ALPHATESTENABLE, TRUE);
  rs(D3DRS_LASTPIXEL, TRUE);
  rs(D3DRS_ZFUNC, D3DCMP_LESSEQUAL);
  rs(D3DRS_ALPHAREF, 0);
  rs(D3DRS_ALPHAFUNC, D3DCMP_NOTEQUAL);
  rs(D3DRS_DITHERENABLE, FALSE);
  rs(D3DRS_SPECULARENABLE, FALSE);
  rs(D3DRS_EDGEANTIALIAS, FALSE);
  rs(D3DRS_ZBIAS, 0);
  // Stencilling is off, but the values that follow let every pixel pass and keep the buffer
  // unchanged if it is switched on alone.
  rs(D3DRS_STENCILENABLE, FALSE);
  rs(D3DRS_STENCILFAIL, D3DSTENCILOP_KEEP);
  rs(D3DRS_STENCILZFAIL, D3DSTENCILOP_KEEP);
  rs(D3DRS_STENCILPASS, D3DSTENCILOP_KEEP);
  rs(D3DRS_STENCILFUNC, D3DCMP_ALWAYS);
  rs(D3DRS_STENCILREF, 0);
  rs(D3DRS_STENCILMASK, 0xFFFFFFFF);
  rs(D3DRS_STENCILWRITEMASK, 0xFFFFFFFF);
  rs(D3DRS_TEXTUREFACTOR, 0xFFFFFFFF);
  // D3DRS_WRAP0 to D3DRS_WRAP7 have consecutive values, so the index reaches the state of each of
  // the eight texture coordinate sets.
  for (int i = 0; i < 8; ++i) rs(static_cast<D3DRENDERSTATETYPE>(D3DRS_WRAP0 + i), 0);
  rs(D3DRS_CLIPPING, TRUE);
  rs(D3DRS_LIGHTING, TRUE);
  rs(D3DRS_AMBIENT, 0);
  rs(D3DRS_FOGVERTEXMODE, D3DFOG_NONE);
  rs(D3DRS_COLORVERTEX, TRUE);
  rs(D3DRS_DIFFUSEMATERIALSOURCE, D3DMCS_COLOR1);
  rs(D3DRS_SPECULARMATERIALSOURCE, D3DMCS_COLOR2);
  rs(D3DRS_AMBIENTMATERIALSOURCE, D3DMCS_COLOR1);
  // Emission is added without any light, so lit vertices that carry a diffuse colour show it even
  // in an unlit scene.
  rs(D3DRS_EMISSIVEMATERIALSOURCE, D3DMCS_COLOR1);
  rs(D3DRS_VERTEXBLEND, D3DVBF_DISABLE);
  rs(D3DRS_CLIPPLANEENABLE, 0);

  const auto ts = [d](DWORD stage, D3DTEXTURESTAGESTATETYPE type, DWORD value) {
    d->SetTextureStageState(stage, type, value);
  };
  // Argument 1 is not set here. With Direct3D's default for it, the texture, the stage yields
  // texture times diffuse colour, and white vertices show the texture unchanged.
  ts(0, D3DTSS_COLOROP, D3DTOP_MODULATE);
  ts(0, D3DTSS_COLORARG2, D3DTA_DIFFUSE);
  ts(0, D3DTSS_ALPHAOP, D3DTOP_MODULATE);
  ts(0, D3DTSS_ALPHAARG2, D3DTA_DIFFUSE);
  ts(0, D3DTSS_BUMPENVMAT00, 0);
  ts(0, D3DTSS_BUMPENVMAT01, 0);
  ts(0, D3DTSS_BUMPENVMAT10, 0);
  ts(0, D3DTSS_BUMPENVMAT11, 0);
  ts(0, D3DTSS_TEXCOORDINDEX, 0);
  ts(0, D3DTSS_ADDRESSU, D3DTADDRESS_WRAP);
  ts(0, D3DTSS_ADDRESSV, D3DTADDRESS_WRAP);
  ts(0, D3DTSS_BORDERCOLOR, 0);
  ts(0, D3DTSS_MAGFILTER, magFilter);
  ts(0, D3DTSS_MINFILTER, minFilter);
  ts(0, D3DTSS_MIPFILTER, mipFilter);
  // The only float among these states, hence the conversion to its bits.
  ts(0, D3DTSS_MIPMAPLODBIAS, FloatBits(mipMapLodBias));
  ts(0, D3DTSS_MAXMIPLEVEL, 0);
  ts(0, D3DTSS_MAXANISOTROPY, 1);
  ts(0, D3DTSS_BUMPENVLSCALE, 0);
  ts(0, D3DTSS_BUMPENVLOFFSET, 0);
  ts(0, D3DTSS_TEXTURETRANSFORMFLAGS, D3DTTFF_DISABLE);
  ts(0, D3DTSS_ADDRESSW, D3DTADDRESS_WRAP);
  // Direct3D ends the texture cascade at the first stage whose colour operation is disabled, so
  // only stage 0 takes part until stage 1 is enabled.
  ts(1, D3DTSS_ALPHAOP, D3DTOP_DISABLE);
  ts(1, D3DTSS_COLOROP, D3DTOP_DISABLE);
  return 0;
}

}  // namespace vornSDK::DX8
