/*
 * Checks how CDGEnumMode turns the display modes and format answers of a Direct3D 8 adapter into
 * device records. Each test installs its fake adapters first and then builds the enumeration
 * through the fixture, because the records are gathered at that moment. A hook on the adapter lets
 * one test see which questions the enumeration asked and lets another refuse them. The last test
 * compares the text report built from the records with a stored file.
 */
#include <gtest/gtest.h>
#include <platform/d3d8_testing.h>

#include <cstring>
#include <fstream>
#include <sstream>

#include "device_fixture.h"
#include "dx/dx8_3d/vornDGEnumMode.h"

using namespace vornSDK;
using vornSDK::DX8::CDGEnumDevice;
using vornSDK::DX8::CDGEnumMode;

namespace device_test {
namespace {

D3DDISPLAYMODE Mode(UINT w, UINT h, UINT rate, D3DFORMAT format) { return D3DDISPLAYMODE{w, h, rate, format}; }

// One hardware adapter with modes out of order, 32- and 16-bit back buffers,
// two depth formats and two sample types.
platform::D3DFakeAdapter TestAdapter() {
  platform::D3DFakeAdapter adapter;
  std::strcpy(adapter.identifier.Description, "Test Adapter");
  std::strcpy(adapter.identifier.Driver, "test.drv");
  // Each part packs two 16-bit numbers, so the two together read 6.14.10.6476.
  adapter.identifier.DriverVersion.HighPart = (6 << 16) | 14;
  adapter.identifier.DriverVersion.LowPart = (10 << 16) | 6476;
  adapter.identifier.VendorId = 0x10DE;
  adapter.identifier.DeviceId = 0x2A;
  adapter.identifier.SubSysId = 0xBEEF;
  adapter.identifier.Revision = 3;
  adapter.identifier.DeviceIdentifier.Data1 = 0x1234ABCD;
  adapter.identifier.DeviceIdentifier.Data2 = 0x0F0F;
  adapter.identifier.DeviceIdentifier.Data3 = 0x00A1;
  const BYTE data4[8] = {0x0A, 0x05, 0x10, 0x20, 0x30, 0x40, 0x50, 0x6F};
  std::memcpy(adapter.identifier.DeviceIdentifier.Data4, data4, 8);
  adapter.identifier.WHQLLevel = 1;
  adapter.desktop = Mode(1024, 768, 60, D3DFMT_X8R8G8B8);
  // 640x480 at 60 Hz is present in both depths, so sorting by size alone would not give the order
  // the tests expect.
  adapter.modes = {Mode(800, 600, 60, D3DFMT_X8R8G8B8), Mode(640, 480, 75, D3DFMT_X8R8G8B8),
                   Mode(640, 480, 60, D3DFMT_R5G6B5), Mode(640, 480, 60, D3DFMT_X8R8G8B8),
                   Mode(1024, 768, 60, D3DFMT_X8R8G8B8)};
  adapter.backBufferFormats = {D3DFMT_A8R8G8B8, D3DFMT_X8R8G8B8, D3DFMT_R5G6B5};
  adapter.textureFormats = {D3DFMT_A8R8G8B8, D3DFMT_R5G6B5, D3DFMT_DXT1};
  adapter.renderTargetFormats = {D3DFMT_X8R8G8B8};
  // D16 stands ahead of D24S8 here, the reverse of what the enumeration returns, so a test can
  // tell the adapter's order from the candidate order.
  adapter.depthStencilFormats = {D3DFMT_D16, D3DFMT_D24S8};
  adapter.multiSampleTypes = {D3DMULTISAMPLE_NONE, D3DMULTISAMPLE_2_SAMPLES};
  adapter.caps.DevCaps = D3DDEVCAPS_HWTRANSFORMANDLIGHT | D3DDEVCAPS_HWRASTERIZATION;
  adapter.caps.TextureCaps = D3DPTEXTURECAPS_MIPMAP | D3DPTEXTURECAPS_POW2;
  adapter.caps.TextureFilterCaps = D3DPTFILTERCAPS_MAGFLINEAR | D3DPTFILTERCAPS_MAGFPOINT;
  adapter.caps.FVFCaps = 8;  // fewer bits than the texture-coordinate mask
  adapter.caps.MaxTextureWidth = adapter.caps.MaxTextureHeight = 512;
  adapter.caps.GuardBandLeft = -1.0e8f;
  adapter.caps.MaxPointSize = 64.0f;
  // Direct3D shader versions keep the major number in the second lowest byte and the minor in the
  // lowest: this is vertex shader 1.1, and 0xFFFF0104 below is pixel shader 1.4.
  adapter.caps.VertexShaderVersion = 0xFFFE0101;
  adapter.caps.PixelShaderVersion = 0xFFFF0104;
  return adapter;
}

class EnumerationTest : public DeviceTest {
 protected:
  // The local reference is released before the result is returned by value, so the tests read what
  // the constructor gathered.
  CDGEnumMode Enumerate() {
    IDirect3D8* d3d = platform::CreateDirect3D8(platform::D3DBackend::Recording);
    CDGEnumMode enumeration(d3d);
    d3d->Release();
    return enumeration;
  }
};

// One adapter gives four records, one for each pair of device type and window mode. Within a
// record the format pair outranks the size, so 1024x768 in 22/22 comes ahead of 640x480 in 22/21.
TEST_F(EnumerationTest, FourRecordsWithModesSortedByFormatRankThenSizeThenRate) {
  platform::SetD3DFakeAdapters({TestAdapter()});
  const CDGEnumMode enumeration = Enumerate();
  ASSERT_EQ(enumeration.GetDeviceCount(), 4u);
  const struct { D3DDEVTYPE type; uint32_t windowed; } order[] = {
      {D3DDEVTYPE_HAL, 0}, {D3DDEVTYPE_HAL, 1}, {D3DDEVTYPE_REF, 0}, {D3DDEVTYPE_REF, 1}};
  for (uint32_t i = 0; i < 4; ++i) {
    EXPECT_EQ(enumeration.GetDevice(i).deviceType, static_cast<uint32_t>(order[i].type)) << i;
    EXPECT_EQ(enumeration.GetDevice(i).windowed, order[i].windowed) << i;
    // DeviceRecordIndex has to agree with the list order: the windowed reference device of adapter
    // 0 is record 3.
    EXPECT_EQ(DX8::DeviceRecordIndex(0, order[i].type, order[i].windowed != 0), i);
  }
  // A device type without modes still keeps its record, so the fixed positions hold.
  EXPECT_EQ(enumeration.GetDevice(2).GetModeCount(), 0u) << "the adapter has no reference device";

  const CDGEnumDevice& full = enumeration.GetDevice(0);
  // Flattening the modes to text, display format before back buffer format, lets one comparison
  // cover both content and order. Four 32-bit modes with two back buffers each and one 16-bit mode
  // make nine entries; the windowed record loses the 16-bit one and has eight.
  std::vector<std::string> modes;
  for (const auto& mode : full.modes) {
    modes.push_back(std::to_string(mode.width) + "x" + std::to_string(mode.height) + "@" +
                    std::to_string(mode.refreshRate) + " " + std::to_string(mode.adapterFormat) + "/" +
                    std::to_string(mode.backBufferFormat));
  }
  // Each 32-bit mode appears with both back buffers, X8R8G8B8 (22) first.
  EXPECT_EQ(modes, (std::vector<std::string>{
                       "640x480@60 22/22", "640x480@75 22/22", "800x600@60 22/22", "1024x768@60 22/22",
                       "640x480@60 22/21", "640x480@75 22/21", "800x600@60 22/21", "1024x768@60 22/21",
                       "640x480@60 23/23"}));
  // The windowed record only takes the desktop format.
  EXPECT_EQ(enumeration.GetDevice(1).GetModeCount(), 8u);
}

TEST_F(EnumerationTest, ListsPerFormatPairAndDisplayFormat) {
  platform::D3DFakeAdapter adapter = TestAdapter();
  std::vector<std::string> surfaces;
  // The hook notes the window mode and surface format of each 2-sample question, for example
  // "0:21" for full screen A8R8G8B8. It captures the list by reference, so the list must outlive
  // the enumeration run.
  adapter.checkMultiSample = [&](D3DDEVTYPE, D3DFORMAT surface, BOOL windowed, D3DMULTISAMPLE_TYPE type) {
    if (type == D3DMULTISAMPLE_2_SAMPLES) surfaces.push_back(std::to_string(windowed) + ":" + std::to_string(surface));
    return type == D3DMULTISAMPLE_2_SAMPLES || type == D3DMULTISAMPLE_NONE ? D3D_OK : D3DERR_NOTAVAILABLE;
  };
  platform::SetD3DFakeAdapters({adapter});
  const CDGEnumMode enumeration = Enumerate();
  const CDGEnumDevice& full = enumeration.GetDevice(0);

  const auto* samples = full.GetMultiSampleTypes(D3DFMT_X8R8G8B8, D3DFMT_A8R8G8B8);
  ASSERT_NE(samples, nullptr);
  EXPECT_EQ(*samples, (std::vector<D3DMULTISAMPLE_TYPE>{D3DMULTISAMPLE_NONE, D3DMULTISAMPLE_2_SAMPLES}));
  const auto* depth = full.GetDepthStencilFormats(D3DFMT_R5G6B5, D3DFMT_R5G6B5);
  ASSERT_NE(depth, nullptr);
  EXPECT_EQ(*depth, (std::vector<D3DFORMAT>{D3DFMT_D24S8, D3DFMT_D16})) << "in candidate order";
  // A format pair that was not enumerated gives null, unlike a known pair with nothing supported,
  // which gives an empty list. X1R5G5B5 is not among the adapter's back buffers.
  EXPECT_EQ(full.GetMultiSampleTypes(D3DFMT_R5G6B5, D3DFMT_X1R5G5B5), nullptr);

  const auto* textures = full.GetTextureFormats(D3DFMT_X8R8G8B8, false);
  ASSERT_NE(textures, nullptr);
  EXPECT_EQ(*textures, (std::vector<D3DFORMAT>{D3DFMT_A8R8G8B8, D3DFMT_R5G6B5, D3DFMT_DXT1}));
  // The second argument selects render targets instead of plain textures, so the single format in
  // renderTargetFormats comes back.
  const auto* targets = full.GetTextureFormats(D3DFMT_X8R8G8B8, true);
  ASSERT_NE(targets, nullptr);
  EXPECT_EQ(*targets, (std::vector<D3DFORMAT>{D3DFMT_X8R8G8B8}));
  EXPECT_EQ(full.GetTextureFormats(D3DFMT_R8G8B8, false), nullptr) << "never a display format";

  // Full screen checks the back buffer, windowed the display format.
  EXPECT_NE(std::find(surfaces.begin(), surfaces.end(), "0:21"), surfaces.end());
  EXPECT_NE(std::find(surfaces.begin(), surfaces.end(), "1:22"), surfaces.end());
  // The windowed record does hold modes with back buffer 21, so this would appear if the back
  // buffer were checked there as well.
  EXPECT_EQ(std::find(surfaces.begin(), surfaces.end(), "1:21"), surfaces.end());
}

// The first adapter fails to give its identifier and the second refuses every sample type, which
// keeps the two kinds of failure apart.
TEST_F(EnumerationTest, EmptyListStaysAndUnreadableAdapterIsSkippedWithALogLine) {
  platform::D3DFakeAdapter none = TestAdapter();
  none.checkMultiSample = [](D3DDEVTYPE, D3DFORMAT, BOOL, D3DMULTISAMPLE_TYPE) { return D3DERR_NOTAVAILABLE; };
  platform::D3DFakeAdapter broken = TestAdapter();
  broken.identifierResult = D3DERR_NOTAVAILABLE;
  platform::SetD3DFakeAdapters({broken, none});
  LogWatch log;
  const CDGEnumMode enumeration = Enumerate();
  ASSERT_EQ(enumeration.GetDeviceCount(), 4u);
  // The unreadable adapter adds no records, so record 0 belongs to ordinal 1. A record's adapter
  // must be read from adapterOrdinal, not worked out from its position.
  EXPECT_EQ(enumeration.GetDevice(0).adapterOrdinal, 1u);
  const auto* samples = enumeration.GetDevice(0).GetMultiSampleTypes(D3DFMT_X8R8G8B8, D3DFMT_X8R8G8B8);
  ASSERT_NE(samples, nullptr);
  EXPECT_TRUE(samples->empty());
  // The expected text includes the source name and number of the log line, so a change to either
  // in the enumeration code has to be repeated here.
  EXPECT_NE(log.Added().find("vornDGEnumMode.cpp(38):D3DERR_NOTAVAILABLE"), std::string::npos) << log.Added();
  // A null interface is accepted and yields no records.
  EXPECT_TRUE(CDGEnumMode(nullptr).devices.empty());
}

TEST_F(EnumerationTest, ReportMatchesGoldenText) {
  platform::SetD3DFakeAdapters({TestAdapter()});
  std::ostringstream text;
  Enumerate().BuildDeviceInfoText(text);
  const std::string golden = std::string(D3D_DEVICE_GOLDEN_DIR) + "/device_report.txt";
  // With the variable set the report is written over the stored file and then compared with
  // itself, so such a run proves nothing about the text. The temporary stream closes at the end of
  // the statement, before the file is read back.
  if (std::getenv("VORN_UPDATE_GOLDEN") != nullptr) std::ofstream(golden, std::ios::binary) << text.str();
  // Both files are opened in binary mode, so line endings count in the comparison.
  std::ifstream in(golden, std::ios::binary);
  std::ostringstream expected;
  expected << in.rdbuf();
  EXPECT_EQ(text.str(), expected.str());
}

}  // namespace
}  // namespace device_test
