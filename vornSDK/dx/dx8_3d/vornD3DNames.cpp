/*
 * Translates between Direct3D 8 constants and their spelled names through constant tables. Lookups
 * by name and by value each go through one template that scans a table and returns a fallback when
 * nothing matches. The std::string overloads first turn the text into a C string, or into null if
 * it has an embedded NUL, and then call the pointer overloads, where null takes the no-match path.
 */
#include "dx/dx8_3d/vornD3DNames.h"

#include <windows.h>

#include <cstring>
#include <iterator>

namespace vornSDK::DX8 {
namespace {

template <typename T>
struct Named {
  const char* name;
  T value;
};

// The # operator makes the name from the identifier itself, so text and value in a row cannot
// drift apart.
#define VORN_NAMED(id) {#id, id}

const Named<D3DFORMAT> kFormats[] = {
    VORN_NAMED(D3DFMT_R8G8B8),        VORN_NAMED(D3DFMT_A8R8G8B8),      VORN_NAMED(D3DFMT_X8R8G8B8),
    VORN_NAMED(D3DFMT_R5G6B5),        VORN_NAMED(D3DFMT_X1R5G5B5),      VORN_NAMED(D3DFMT_A1R5G5B5),
    VORN_NAMED(D3DFMT_A4R4G4B4),      VORN_NAMED(D3DFMT_R3G3B2),        VORN_NAMED(D3DFMT_A8),
    VORN_NAMED(D3DFMT_A8R3G3B2),      VORN_NAMED(D3DFMT_X4R4G4B4),      VORN_NAMED(D3DFMT_A2B10G10R10),
    VORN_NAMED(D3DFMT_G16R16),        VORN_NAMED(D3DFMT_A8P8),          VORN_NAMED(D3DFMT_P8),
    VORN_NAMED(D3DFMT_L8),            VORN_NAMED(D3DFMT_A8L8),          VORN_NAMED(D3DFMT_A4L4),
    VORN_NAMED(D3DFMT_V8U8),          VORN_NAMED(D3DFMT_L6V5U5),        VORN_NAMED(D3DFMT_X8L8V8U8),
    VORN_NAMED(D3DFMT_Q8W8V8U8),      VORN_NAMED(D3DFMT_V16U16),        VORN_NAMED(D3DFMT_W11V11U10),
    VORN_NAMED(D3DFMT_A2W10V10U10),   VORN_NAMED(D3DFMT_UYVY),          VORN_NAMED(D3DFMT_YUY2),
    VORN_NAMED(D3DFMT_DXT1),          VORN_NAMED(D3DFMT_DXT2),          VORN_NAMED(D3DFMT_DXT3),
    VORN_NAMED(D3DFMT_DXT4),          VORN_NAMED(D3DFMT_DXT5),          VORN_NAMED(D3DFMT_D16_LOCKABLE),
    VORN_NAMED(D3DFMT_D32),           VORN_NAMED(D3DFMT_D15S1),         VORN_NAMED(D3DFMT_D24S8),
    VORN_NAMED(D3DFMT_D16),           VORN_NAMED(D3DFMT_D24X8),         VORN_NAMED(D3DFMT_D24X4S4),
    VORN_NAMED(D3DFMT_VERTEXDATA),    VORN_NAMED(D3DFMT_INDEX16),       VORN_NAMED(D3DFMT_INDEX32),
};
// Adding or removing a format means changing this count too. A format without a row would read
// back as D3DFMT_UNKNOWN in both directions.
static_assert(std::size(kFormats) == 42);

// D3DMULTISAMPLE_NONE has no row because the lookups return it as their fallback. The swap effect,
// filter, device type and vertex processing tables leave out their fallback constants in the same
// way.
const Named<D3DMULTISAMPLE_TYPE> kMultiSamples[] = {
    VORN_NAMED(D3DMULTISAMPLE_2_SAMPLES),  VORN_NAMED(D3DMULTISAMPLE_3_SAMPLES),
    VORN_NAMED(D3DMULTISAMPLE_4_SAMPLES),  VORN_NAMED(D3DMULTISAMPLE_5_SAMPLES),
    VORN_NAMED(D3DMULTISAMPLE_6_SAMPLES),  VORN_NAMED(D3DMULTISAMPLE_7_SAMPLES),
    VORN_NAMED(D3DMULTISAMPLE_8_SAMPLES),  VORN_NAMED(D3DMULTISAMPLE_9_SAMPLES),
    VORN_NAMED(D3DMULTISAMPLE_10_SAMPLES), VORN_NAMED(D3DMULTISAMPLE_11_SAMPLES),
    VORN_NAMED(D3DMULTISAMPLE_12_SAMPLES), VORN_NAMED(D3DMULTISAMPLE_13_SAMPLES),
    VORN_NAMED(D3DMULTISAMPLE_14_SAMPLES), VORN_NAMED(D3DMULTISAMPLE_15_SAMPLES),
    VORN_NAMED(D3DMULTISAMPLE_16_SAMPLES),
};

const Named<D3DSWAPEFFECT> kSwapEffects[] = {
    VORN_NAMED(D3DSWAPEFFECT_FLIP),
    VORN_NAMED(D3DSWAPEFFECT_COPY),
    VORN_NAMED(D3DSWAPEFFECT_COPY_VSYNC),
};

const Named<D3DTEXTUREFILTERTYPE> kTextureFilters[] = {
    VORN_NAMED(D3DTEXF_POINT),     VORN_NAMED(D3DTEXF_LINEAR),        VORN_NAMED(D3DTEXF_ANISOTROPIC),
    VORN_NAMED(D3DTEXF_FLATCUBIC), VORN_NAMED(D3DTEXF_GAUSSIANCUBIC),
};

const Named<D3DDEVTYPE> kDeviceTypes[] = {
    VORN_NAMED(D3DDEVTYPE_REF),
    VORN_NAMED(D3DDEVTYPE_SW),
};

const Named<uint32_t> kVertexProcessing[] = {
    {"D3DCREATE_MIXED_VERTEXPROCESSING", D3DCREATE_MIXED_VERTEXPROCESSING},
    {"D3DCREATE_HARDWARE_VERTEXPROCESSING", D3DCREATE_HARDWARE_VERTEXPROCESSING},
};

#undef VORN_NAMED

// The match is exact and case-sensitive: "D3DFMT_A8" finds its row, while "d3dfmt_a8" yields the
// fallback. A caller cannot tell a misspelled name from the fallback's own name.
template <typename T, size_t N>
T ValueOf(const Named<T> (&table)[N], const char* name, T fallback) {
  if (!name) return fallback;
  for (const Named<T>& entry : table) {
    if (std::strcmp(entry.name, name) == 0) return entry.value;
  }
  return fallback;
}

// Returns a string literal, from the table or from the callers here, so the pointer stays valid
// and must not be freed.
template <typename T, size_t N>
const char* NameOf(const Named<T> (&table)[N], T value, const char* fallback) {
  for (const Named<T>& entry : table) {
    if (entry.value == value) return entry.name;
  }
  return fallback;
}

// Null for a text that holds a NUL before its end: such a text equals no name.
const char* WholeText(const std::string& text) {
  // Without this check strcmp would stop at the inner NUL and accept a text that merely starts
  // with a valid name. The pointer belongs to text, so it may be used only while that string lives
  // unchanged; the overloads below use it within a single call.
  return text.find('\0') == std::string::npos ? text.c_str() : nullptr;
}

}  // namespace

D3DFORMAT FormatFromName(const char* name) { return ValueOf(kFormats, name, D3DFMT_UNKNOWN); }

const char* FormatToName(const D3DFORMAT& format) { return NameOf(kFormats, format, "D3DFMT_UNKNOWN"); }

D3DMULTISAMPLE_TYPE MultiSampleFromName(const char* name) {
  return ValueOf(kMultiSamples, name, D3DMULTISAMPLE_NONE);
}

const char* MultiSampleToName(const D3DMULTISAMPLE_TYPE& type) {
  return NameOf(kMultiSamples, type, "D3DMULTISAMPLE_NONE");
}

D3DSWAPEFFECT SwapEffectFromName(const char* name) { return ValueOf(kSwapEffects, name, D3DSWAPEFFECT_DISCARD); }

D3DTEXTUREFILTERTYPE TextureFilterFromName(const char* name) {
  return ValueOf(kTextureFilters, name, D3DTEXF_NONE);
}

// Any value other than REF or SW is reported as D3DDEVTYPE_HAL, including one that is not a valid
// device type.
const char* DeviceTypeToName(const D3DDEVTYPE& type) { return NameOf(kDeviceTypes, type, "D3DDEVTYPE_HAL"); }

uint32_t VertexProcessingFromName(const char* name) {
  // The cast gives the fallback the table's value type; the macro has another integer type, and T
  // would otherwise be deduced in two conflicting ways.
  return ValueOf(kVertexProcessing, name, static_cast<uint32_t>(D3DCREATE_SOFTWARE_VERTEXPROCESSING));
}

bool IsWindowedModeName(const char* text) {
  if (!text) return false;
  // Whole words are compared in any letter case: "WINDOW" matches, but "windowed" does not.
  for (const char* word : {"w", "win", "window", "windows"}) {
    if (_stricmp(text, word) == 0) return true;
  }
  return false;
}

// WholeText returns const char*, so the inner call picks the pointer overload and does not
// recurse. The same holds for the overloads that follow.
D3DFORMAT FormatFromName(const std::string& name) { return FormatFromName(WholeText(name)); }
D3DMULTISAMPLE_TYPE MultiSampleFromName(const std::string& name) { return MultiSampleFromName(WholeText(name)); }
D3DSWAPEFFECT SwapEffectFromName(const std::string& name) { return SwapEffectFromName(WholeText(name)); }
D3DTEXTUREFILTERTYPE TextureFilterFromName(const std::string& name) {
  return TextureFilterFromName(WholeText(name));
}
uint32_t VertexProcessingFromName(const std::string& name) { return VertexProcessingFromName(WholeText(name)); }
bool IsWindowedModeName(const std::string& text) { return IsWindowedModeName(WholeText(text)); }

}  // namespace vornSDK::DX8
