/*
 * Writes a settings file and checks what the device builder makes of it, at two depths. Some tests
 * call LoadSetting alone and read the parsed values; the others start the device, which also
 * matches the mode against the adapter, tries to create the device and adapts the settings to its
 * caps. Settings, fake adapters and injected failures must be in place before the start. Failed
 * starts are judged by the log text as well as by the result.
 */
#include <gtest/gtest.h>

#include "device_fixture.h"

using namespace vornSDK;
using vorn_tools::IniKey;
using vorn_tools::IniSection;

namespace device_test {
namespace {

using SettingTest = DeviceTest;

// Each case names the keys it sets; whatever it leaves out is expected as 640x480, R5G6B5, full
// screen, no sampling, discard and interval 0. A width of 200 is raised to 320, and 24 bits gives
// the same format as no depth at all. Windowed wins over ScreenMode when both are given.
TEST_F(SettingTest, SettingsFileReadings) {
  struct Case {
    const char* name;
    std::vector<IniKey> current;
    UINT width, height;
    D3DFORMAT format;
    BOOL windowed;
    D3DMULTISAMPLE_TYPE samples;
    D3DSWAPEFFECT swap;
    // Zero is the default interval, which Direct3D 8 requires in a window. The copy swap effect
    // therefore expects the immediate interval just in the full screen case.
    UINT interval;
  } cases[] = {
      {"only width", {{"ScreenWidth", "800"}}, 800, 480, D3DFMT_R5G6B5, FALSE, D3DMULTISAMPLE_NONE,
       D3DSWAPEFFECT_DISCARD, 0},
      {"below lowest", {{"ScreenWidth", "200"}}, 320, 480, D3DFMT_R5G6B5, FALSE, D3DMULTISAMPLE_NONE,
       D3DSWAPEFFECT_DISCARD, 0},
      {"Windowed decides", {{"Windowed", "no"}, {"ScreenMode", "win"}}, 640, 480, D3DFMT_R5G6B5, FALSE,
       D3DMULTISAMPLE_NONE, D3DSWAPEFFECT_DISCARD, 0},
      {"screen mode", {{"ScreenMode", "WINDOW"}}, 640, 480, D3DFMT_R5G6B5, TRUE, D3DMULTISAMPLE_NONE,
       D3DSWAPEFFECT_DISCARD, 0},
      {"24 bits", {{"BitDepth", "24"}}, 640, 480, D3DFMT_R5G6B5, FALSE, D3DMULTISAMPLE_NONE, D3DSWAPEFFECT_DISCARD, 0},
      {"32 bits", {{"BitDepth", "32"}}, 640, 480, D3DFMT_X8R8G8B8, FALSE, D3DMULTISAMPLE_NONE, D3DSWAPEFFECT_DISCARD,
       0},
      {"copy turns sampling off", {{"MultiSample", "on"}, {"SwapEffect", "D3DSWAPEFFECT_COPY"}}, 640, 480,
       D3DFMT_R5G6B5, FALSE, D3DMULTISAMPLE_NONE, D3DSWAPEFFECT_COPY, D3DPRESENT_INTERVAL_IMMEDIATE},
      {"copy windowed", {{"Windowed", "yes"}, {"SwapEffect", "D3DSWAPEFFECT_COPY"}}, 640, 480, D3DFMT_R5G6B5, TRUE,
       D3DMULTISAMPLE_NONE, D3DSWAPEFFECT_COPY, 0},
      {"sampling with 1", {{"MultiSample", "1"}}, 640, 480, D3DFMT_R5G6B5, FALSE, D3DMULTISAMPLE_2_SAMPLES,
       D3DSWAPEFFECT_DISCARD, 0},
  };
  for (const Case& c : cases) {
    // The file is rewritten and a new builder made for each case, so no value carries over from
    // the one before.
    WriteSettings({{"CurrentSetting", c.current}});
    auto builder = NewBuilder();
    ASSERT_TRUE(builder->LoadSetting()) << c.name;
    const D3DPRESENT_PARAMETERS& pp = builder->presentParameters;
    EXPECT_EQ(pp.BackBufferWidth, c.width) << c.name;
    EXPECT_EQ(pp.BackBufferHeight, c.height) << c.name;
    EXPECT_EQ(pp.BackBufferFormat, c.format) << c.name;
    EXPECT_EQ(pp.Windowed, c.windowed) << c.name;
    EXPECT_EQ(pp.MultiSampleType, c.samples) << c.name;
    EXPECT_EQ(pp.SwapEffect, c.swap) << c.name;
    EXPECT_EQ(pp.FullScreen_PresentationInterval, c.interval) << c.name;
    // These last values are the same for the whole table, since no case touches them.
    EXPECT_EQ(pp.BackBufferCount, 1u) << c.name;
    EXPECT_EQ(builder->behaviorFlags, static_cast<uint32_t>(D3DCREATE_HARDWARE_VERTEXPROCESSING)) << c.name;
    EXPECT_EQ(builder->magFilter, D3DTEXF_POINT) << c.name;
  }
}

TEST_F(SettingTest, DeviceBehaviourAndListSections) {
  // The numbered keys are written out of order and with gaps. Their numbers decide the order of
  // the candidates: Format01 comes before Format42, although it stands after it in the file.
  WriteSettings({{"CurrentSetting", {{"MipFilter", "D3DTEXF_LINEAR"}, {"TextureLessenBorder", "16"}}},
                 {"DeviceBehavior",
                  {{"BackBufferCount", "7"}, {"VertexProcessingMode", "D3DCREATE_SOFTWARE"}, {"FpuPreserve", "on"},
                   {"PureDevice", "true"}, {"BackBufferLockEnable", "yes"}}},
                 {"MultiSampleType", {{"Type03", "D3DMULTISAMPLE_4_SAMPLES"}, {"Type00", "bogus"}}},
                 {"DepthStencilFormat", {{"Format42", "D3DFMT_D16"}, {"Format01", "D3DFMT_D24S8"}}}});
  auto builder = NewBuilder();
  ASSERT_TRUE(builder->LoadSetting());
  // The requested 7 is cut to 3, the most back buffers Direct3D 8 allows.
  EXPECT_EQ(builder->presentParameters.BackBufferCount, 3u);
  EXPECT_EQ(builder->backBufferCountLower, 3u);
  EXPECT_EQ(builder->presentParameters.Flags, static_cast<DWORD>(D3DPRESENTFLAG_LOCKABLE_BACKBUFFER));
  // 0x52 is hardware vertex processing 0x40, pure device 0x10 and FPU preserve 0x02. A pure device
  // needs hardware vertex processing, so the software mode from the file cannot stay.
  EXPECT_EQ(builder->behaviorFlags, 0x52u) << "software replaced by pure hardware, FPU kept";
  // The unreadable Type00 does not make the load fail, and the list starts with no sampling.
  EXPECT_EQ(builder->multiSampleCandidates, (std::vector<D3DMULTISAMPLE_TYPE>{D3DMULTISAMPLE_NONE,
                                                                              D3DMULTISAMPLE_4_SAMPLES}));
  EXPECT_EQ(builder->depthStencilCandidates, (std::vector<D3DFORMAT>{D3DFMT_D24S8, D3DFMT_D16}));
  EXPECT_EQ(builder->mipFilter, D3DTEXF_LINEAR);
  EXPECT_EQ(builder->textureLessenBorder, 16u);
}

TEST_F(SettingTest, MissingSettingsFileIsFatal) {
  // The file must be gone before the start, which is where it gets read.
  std::filesystem::remove(ProgramFolder().Path() / "setting.ini");
  LogWatch log;
  EXPECT_FALSE(StartDevice(NewBuilder()));
  EXPECT_NE(log.Added().find("CD3D8 Detect Fatal Error\n\tFailed LoadSetting"), std::string::npos) << log.Added();
  EXPECT_TRUE(D3D().IsWindowed()) << "no builder after a failed start";
  EXPECT_FALSE(D3D().IsInitialized());
}

// Starts three times: with a mode the adapter has, with a width of 720 that falls back to the
// 1024x768 desktop, and with settings for which no mode is found.
TEST_F(SettingTest, ExactModeElseDesktopSizeElseNoMode) {
  WriteSettings({{"CurrentSetting", {{"ScreenWidth", "800"}, {"ScreenHeight", "600"}, {"BitDepth", "32"}}}});
  auto exact = NewBuilder();
  ASSERT_TRUE(StartDevice(exact));
  EXPECT_EQ(exact->presentParameters.BackBufferWidth, 800u);
  EXPECT_EQ(exact->presentParameters.BackBufferFormat, D3DFMT_X8R8G8B8);
  // The starts share one device object, so each success is terminated before the next.
  D3D().Terminate();

  WriteSettings({{"CurrentSetting", {{"ScreenWidth", "720"}, {"BitDepth", "32"}}}});
  auto desktop = NewBuilder();
  ASSERT_TRUE(StartDevice(desktop));
  EXPECT_EQ(desktop->presentParameters.BackBufferWidth, 1024u);
  EXPECT_EQ(desktop->presentParameters.BackBufferHeight, 768u);
  D3D().Terminate();

  // The lowest width of 1280 is above the 1024 of the desktop used in the run before, and the
  // 32-bit depth is no longer asked for.
  WriteSettings({{"CurrentSetting", {{"ScreenWidth", "720"}, {"LowestScreenWidth", "1280"}}}});
  LogWatch log;
  EXPECT_FALSE(StartDevice(NewBuilder()));
  EXPECT_NE(log.Added().find("CD3D8 Detect Fatal Error\n\tNotFound DisplayMode\n"), std::string::npos)
      << log.Added();
}

TEST_F(SettingTest, FirstTryFailsFallbackSucceedsAndWritesItsParametersBack) {
  WriteSettings({{"CurrentSetting", {{"BitDepth", "32"}, {"SwapEffect", "D3DSWAPEFFECT_FLIP"}}}});
  // The last argument is the number of calls that fail, so the first creation is refused and the
  // second goes through.
  platform::InjectD3DFailure("IDirect3D8::CreateDevice", D3DERR_NOTAVAILABLE, 1);
  auto builder = NewBuilder();
  LogWatch log;
  ASSERT_TRUE(StartDevice(builder));
  const std::string added = log.Added();
  const size_t first = added.find("Failed CreateDevice First:D3DERR_NOTAVAILABLE\n");
  const size_t defect = added.find("CD3D8 Detect Defect Error\n");
  ASSERT_NE(first, std::string::npos) << added;
  ASSERT_NE(defect, std::string::npos) << added;
  // The failed try is logged before the summary, which reads Defect and not Fatal because the
  // device did start.
  EXPECT_LT(first, defect);
  EXPECT_EQ(added.find("\tNotFound"), std::string::npos) << "no detail line for the fallback";
  // The file asked for flip. The builder ends up with the parameters that worked, so later readers
  // of it see the real state of the device.
  EXPECT_EQ(builder->presentParameters.SwapEffect, D3DSWAPEFFECT_DISCARD) << "the fallback's copy is kept";
  EXPECT_EQ(platform::CountD3DCalls("IDirect3D8::CreateDevice"), 2u);
}

TEST_F(SettingTest, AllThreeTriesFailing) {
  // A count of -1 makes every creation fail, which takes the start through all its tries.
  platform::InjectD3DFailure("IDirect3D8::CreateDevice", D3DERR_NOTAVAILABLE, -1);
  LogWatch log;
  EXPECT_FALSE(StartDevice(NewBuilder()));
  const std::string added = log.Added();
  EXPECT_NE(added.find("Failed CreateDevice Third:D3DERR_NOTAVAILABLE\n"), std::string::npos) << added;
  EXPECT_NE(added.find("CD3D8 Detect Fatal Error\n\tFailed CreateDevice\n"), std::string::npos) << added;
  EXPECT_EQ(platform::CountD3DCalls("IDirect3D8::CreateDevice"), 3u) << "first, then hardware and software";
}

TEST_F(SettingTest, CapsDegradeFiltersSetUsagesAndBorder) {
  WriteSettings({{"CurrentSetting",
                  {{"BitDepth", "32"}, {"MagFilter", "D3DTEXF_ANISOTROPIC"}, {"TextureLessenBorder", "16"}}},
                 {"DeviceBehavior", {{"VertexProcessingMode", "software"}}}});
  platform::D3DFakeAdapter adapter = platform::DefaultD3DAdapter();
  // Anisotropic magnification is missing from these caps, so the requested filter has to drop to
  // linear, the better of the two that remain.
  adapter.caps.TextureFilterCaps = D3DPTFILTERCAPS_MAGFLINEAR | D3DPTFILTERCAPS_MAGFPOINT;
  platform::SetD3DFakeAdapters({adapter});
  auto builder = NewBuilder();
  ASSERT_TRUE(StartDevice(builder));
  EXPECT_EQ(builder->magFilter, D3DTEXF_LINEAR);
  // Software vertex processing must show in the buffers too: they carry the software usage flag
  // and live in system memory.
  EXPECT_EQ(builder->GetBufferUsage(), static_cast<uint32_t>(D3DUSAGE_SOFTWAREPROCESSING));
  EXPECT_EQ(builder->GetBufferPool(), D3DPOOL_SYSTEMMEM);
  // The 16 from the file is not passed through unchanged; with this adapter the device reports 32.
  EXPECT_EQ(D3D().GetTextureSizeBorder(), 32u);
  // The recorded default states carry the filters.
  D3D().ResetRenderStates(false);
  // The snapshot is taken after the reset, so it shows the defaults as the device received them.
  // The filter here is the lowered one, not the one from the file.
  const platform::D3DStateSnapshot state = platform::D3DCurrentState(D3D().device.get());
  EXPECT_EQ(state.StageState(0, D3DTSS_MAGFILTER), static_cast<DWORD>(D3DTEXF_LINEAR));
  EXPECT_EQ(state.RenderState(D3DRS_ALPHAFUNC), static_cast<DWORD>(D3DCMP_NOTEQUAL));
  EXPECT_EQ(state.StageState(1, D3DTSS_COLOROP), static_cast<DWORD>(D3DTOP_DISABLE));
}

}  // namespace
}  // namespace device_test
