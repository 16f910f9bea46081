// Direct3D 8 values by their identifiers, both ways: the settings file names
// formats, sample counts, swap effects and filters as "D3DFMT_X8R8G8B8" and so
// on, and logs and device reports write them the same way. Name lookups are
// exact (letter case counts); unknown names and values give fixed fallbacks.
#pragma once

#include <d3d8.h>

#include <cstdint>
#include <string>

namespace vornSDK::DX8 {

// 0 (D3DFMT_UNKNOWN) for any other text.
D3DFORMAT FormatFromName(const char* name);
// "D3DFMT_UNKNOWN" for any other value.
const char* FormatToName(const D3DFORMAT& format);

// 2 to 16 from their sample names; 0 (none) for any other text.
D3DMULTISAMPLE_TYPE MultiSampleFromName(const char* name);
// "D3DMULTISAMPLE_NONE" for any value outside 2 to 16.
const char* MultiSampleToName(const D3DMULTISAMPLE_TYPE& type);

// Flip, copy and copy-vsync by name; any other text gives discard (1).
D3DSWAPEFFECT SwapEffectFromName(const char* name);

// Point, linear, anisotropic, flat and gaussian cubic by name; else 0 (none).
D3DTEXTUREFILTERTYPE TextureFilterFromName(const char* name);

// "D3DDEVTYPE_REF" and "D3DDEVTYPE_SW"; any other value is the hardware device.
const char* DeviceTypeToName(const D3DDEVTYPE& type);

// The mixed or hardware vertex-processing behaviour flag by name; any other
// text gives software vertex processing (0x20).
uint32_t VertexProcessingFromName(const char* name);

// "w", "win", "window" or "windows" in any letter case.
bool IsWindowedModeName(const char* text);

// The same lookups for texts read from the settings document. A text with an
// embedded NUL matches no name.
D3DFORMAT FormatFromName(const std::string& name);
D3DMULTISAMPLE_TYPE MultiSampleFromName(const std::string& name);
D3DSWAPEFFECT SwapEffectFromName(const std::string& name);
D3DTEXTUREFILTERTYPE TextureFilterFromName(const std::string& name);
uint32_t VertexProcessingFromName(const std::string& name);
bool IsWindowedModeName(const std::string& text);

}  // namespace vornSDK::DX8
