// Direct3D identifiers to values and back, with the fallbacks for unknown
// names and values. Values are written out as numbers so that a wrong constant
// shows here.
#include "dx/dx8_3d/vornD3DNames.h"

#include <gtest/gtest.h>

#include <string>

using namespace vornSDK::DX8;

namespace {

struct NamedValue {
  const char* name;
  uint32_t value;
};

// Each row is checked in both directions, so a value may appear just once: a second name for the
// same value would fail on the way back. The compressed and YUV formats are four-character codes
// with the first letter in the lowest byte; 0x31545844 holds the bytes 44 58 54 31, which spell
// DXT1.
const NamedValue kFormats[] = {
    {"D3DFMT_R8G8B8", 20},       {"D3DFMT_A8R8G8B8", 21},      {"D3DFMT_X8R8G8B8", 22},
    {"D3DFMT_R5G6B5", 23},       {"D3DFMT_X1R5G5B5", 24},      {"D3DFMT_A1R5G5B5", 25},
    {"D3DFMT_A4R4G4B4", 26},     {"D3DFMT_R3G3B2", 27},        {"D3DFMT_A8", 28},
    {"D3DFMT_A8R3G3B2", 29},     {"D3DFMT_X4R4G4B4", 30},      {"D3DFMT_A2B10G10R10", 31},
    {"D3DFMT_G16R16", 34},       {"D3DFMT_A8P8", 40},          {"D3DFMT_P8", 41},
    {"D3DFMT_L8", 50},           {"D3DFMT_A8L8", 51},          {"D3DFMT_A4L4", 52},
    {"D3DFMT_V8U8", 60},         {"D3DFMT_L6V5U5", 61},        {"D3DFMT_X8L8V8U8", 62},
    {"D3DFMT_Q8W8V8U8", 63},     {"D3DFMT_V16U16", 64},        {"D3DFMT_W11V11U10", 65},
    {"D3DFMT_A2W10V10U10", 67},  {"D3DFMT_UYVY", 0x59565955},  {"D3DFMT_YUY2", 0x32595559},
    {"D3DFMT_DXT1", 0x31545844}, {"D3DFMT_DXT2", 0x32545844},  {"D3DFMT_DXT3", 0x33545844},
    {"D3DFMT_DXT4", 0x34545844}, {"D3DFMT_DXT5", 0x35545844},  {"D3DFMT_D16_LOCKABLE", 70},
    {"D3DFMT_D32", 71},          {"D3DFMT_D15S1", 73},         {"D3DFMT_D24S8", 75},
    {"D3DFMT_D16", 80},          {"D3DFMT_D24X8", 77},         {"D3DFMT_D24X4S4", 79},
    {"D3DFMT_VERTEXDATA", 100},  {"D3DFMT_INDEX16", 101},      {"D3DFMT_INDEX32", 102},
};

TEST(D3DNames, FormatsBothWays) {
  for (const NamedValue& entry : kFormats) {
    EXPECT_EQ(static_cast<uint32_t>(FormatFromName(entry.name)), entry.value) << entry.name;
    // The std::string overload is checked beside the pointer overload, since callers may use
    // either and the two must agree.
    EXPECT_EQ(static_cast<uint32_t>(FormatFromName(std::string(entry.name))), entry.value) << entry.name;
    D3DFORMAT format = static_cast<D3DFORMAT>(entry.value);
    EXPECT_STREQ(FormatToName(format), entry.name);
  }
  // The count is pinned, so a row that gets lost from the table is noticed instead of quietly
  // shrinking the test.
  EXPECT_EQ(std::size(kFormats), 42u);
}

TEST(D3DNames, UnknownFormats) {
  // Near misses of a listed name: wrong case, a space at either end, the bare prefix, and a format
  // name that the table does not have. Matching is therefore exact, without trimming or case
  // folding.
  for (const char* name : {"D3DFMT_UNKNOWN", "d3dfmt_x8r8g8b8", "D3DFMT_X8R8G8B8 ", " D3DFMT_X8R8G8B8", "D3DFMT_",
                           "", "D3DFMT_A16B16G16R16"}) {
    EXPECT_EQ(FormatFromName(name), D3DFMT_UNKNOWN) << '"' << name << '"';
  }
  EXPECT_EQ(FormatFromName(nullptr), D3DFMT_UNKNOWN);
  // The string is 12 characters long: the 10 of D3DFMT_D16, a NUL and an x. A lookup that stopped
  // at the NUL would find D3DFMT_D16, so the full length has to count.
  EXPECT_EQ(FormatFromName(std::string("D3DFMT_D16\0x", 12)), D3DFMT_UNKNOWN);
  // These values lie below the first entry, in the gap between 31 and 34, just under 70, and at
  // the top of the 31-bit range.
  for (uint32_t value : {0u, 1u, 32u, 33u, 69u, 0x7FFFFFFFu}) {
    D3DFORMAT format = static_cast<D3DFORMAT>(value);
    EXPECT_STREQ(FormatToName(format), "D3DFMT_UNKNOWN") << value;
  }
}

TEST(D3DNames, MultiSampleTypes) {
  // The names follow one pattern, so they are built from the number: 2 gives
  // D3DMULTISAMPLE_2_SAMPLES, and that name must lead back to 2.
  for (uint32_t samples = 2; samples <= 16; ++samples) {
    std::string name = "D3DMULTISAMPLE_" + std::to_string(samples) + "_SAMPLES";
    EXPECT_EQ(static_cast<uint32_t>(MultiSampleFromName(name)), samples);
    D3DMULTISAMPLE_TYPE type = static_cast<D3DMULTISAMPLE_TYPE>(samples);
    EXPECT_EQ(MultiSampleToName(type), name);
  }
  // 1 and 17 are the neighbours of the accepted range 2 to 16. A parser that just read the digits
  // would let them through.
  for (const char* name : {"D3DMULTISAMPLE_NONE", "D3DMULTISAMPLE_1_SAMPLES", "D3DMULTISAMPLE_17_SAMPLES",
                           "d3dmultisample_4_samples", ""}) {
    EXPECT_EQ(MultiSampleFromName(name), D3DMULTISAMPLE_NONE) << name;
  }
  for (uint32_t value : {0u, 1u, 17u, 0x7FFFFFFFu}) {
    D3DMULTISAMPLE_TYPE type = static_cast<D3DMULTISAMPLE_TYPE>(value);
    EXPECT_STREQ(MultiSampleToName(type), "D3DMULTISAMPLE_NONE") << value;
  }
}

TEST(D3DNames, NameToValueTables) {
  struct Case {
    // The lookups return different types, so the lambdas below widen each result to uint32_t. They
    // capture nothing, which lets them convert to this plain function pointer.
    uint32_t (*lookup)(const char*);
    const char* name;
    uint32_t expected;
  };
  auto swap = [](const char* n) { return static_cast<uint32_t>(SwapEffectFromName(n)); };
  auto filter = [](const char* n) { return static_cast<uint32_t>(TextureFilterFromName(n)); };
  auto vertex = [](const char* n) { return VertexProcessingFromName(n); };
  // Each lookup has its own fallback for an unknown name: 1 for swap effects, 0 for filters and
  // 0x20 for vertex processing. The software row expects the same 0x20 as the fallback, so it
  // cannot tell a match from a miss.
  const Case cases[] = {
      {swap, "D3DSWAPEFFECT_FLIP", 2},
      {swap, "D3DSWAPEFFECT_COPY", 3},
      {swap, "D3DSWAPEFFECT_COPY_VSYNC", 4},
      {swap, "D3DSWAPEFFECT_DISCARD", 1},  // only through the fallback
      {swap, "d3dswapeffect_flip", 1},
      {swap, "", 1},
      {filter, "D3DTEXF_POINT", 1},
      {filter, "D3DTEXF_LINEAR", 2},
      {filter, "D3DTEXF_ANISOTROPIC", 3},
      {filter, "D3DTEXF_FLATCUBIC", 4},
      {filter, "D3DTEXF_GAUSSIANCUBIC", 5},
      {filter, "D3DTEXF_NONE", 0},
      {filter, "D3DTEXF_Linear", 0},
      {vertex, "D3DCREATE_MIXED_VERTEXPROCESSING", 0x80},
      {vertex, "D3DCREATE_HARDWARE_VERTEXPROCESSING", 0x40},
      {vertex, "D3DCREATE_SOFTWARE_VERTEXPROCESSING", 0x20},
      {vertex, "D3DCREATE_PUREDEVICE", 0x20},
      {vertex, "", 0x20},
  };
  for (const Case& c : cases) EXPECT_EQ(c.lookup(c.name), c.expected) << '"' << c.name << '"';
  EXPECT_EQ(SwapEffectFromName(nullptr), D3DSWAPEFFECT_DISCARD);
  // The names for the std::string overloads are ones whose values differ from the fallback, 1
  // against 0 here and 0x80 against 0x20 below, so a lookup that missed would fail.
  EXPECT_EQ(TextureFilterFromName(std::string("D3DTEXF_POINT")), D3DTEXF_POINT);
  EXPECT_EQ(VertexProcessingFromName(std::string("D3DCREATE_MIXED_VERTEXPROCESSING")), 0x80u);
}

TEST(D3DNames, DeviceTypes) {
  struct Case {
    uint32_t value;
    const char* expected;
  };
  // HAL is both the name of 1 and the answer for values outside 1 to 3, so the last three rows
  // test the fallback.
  const Case cases[] = {{1, "D3DDEVTYPE_HAL"}, {2, "D3DDEVTYPE_REF"}, {3, "D3DDEVTYPE_SW"},
                        {0, "D3DDEVTYPE_HAL"}, {4, "D3DDEVTYPE_HAL"}, {0x7FFFFFFF, "D3DDEVTYPE_HAL"}};
  for (const Case& c : cases) {
    D3DDEVTYPE type = static_cast<D3DDEVTYPE>(c.value);
    EXPECT_STREQ(DeviceTypeToName(type), c.expected) << c.value;
  }
}

TEST(D3DNames, WindowedModeWords) {
  struct Case {
    const char* text;
    bool windowed;
  };
  // Four whole words count as windowed, in any case: w, win, window and windows. Longer words,
  // shorter prefixes and surrounding spaces do not. The row in full-width letters must stay false,
  // which a comparison that ignores character width would get wrong.
  const Case cases[] = {
      {"w", true},        {"W", true},         {"win", true},      {"Win", true},
      {"window", true},   {"WINDOW", true},    {"windows", true},  {"WiNdOwS", true},
      {"windowed", false}, {"full", false},    {"", false},        {" window", false},
      {"window ", false}, {"wi", false},       {"ｗｉｎ", false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(IsWindowedModeName(c.text), c.windowed) << '"' << c.text << '"';
    EXPECT_EQ(IsWindowedModeName(std::string(c.text)), c.windowed) << '"' << c.text << '"';
  }
  // The cast selects the pointer overload, where null means not windowed.
  EXPECT_FALSE(IsWindowedModeName(static_cast<const char*>(nullptr)));
}

}  // namespace
