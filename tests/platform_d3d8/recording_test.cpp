// The recording backend: fake adapters and their answers, the call log with
// draw snapshots, state blocks, injected failures, device loss and reset, and
// the checks that keep callers within the device's limits.
#include <gtest/gtest.h>

#include <d3d8.h>
#include <d3dx8.h>
#include <platform/d3d8_testing.h>

#include <cstdlib>
#include <cstring>
#include <vector>

#include "support/d3d_present.h"

namespace {

using platform::D3DBackend;

// Drives the recording backend through the ordinary Direct3D 8 interfaces, then inspects the
// outcome through the platform's test functions: logged calls, draw snapshots, counters and
// pixels. Adapters, injected failures and the log live outside the fixture, so it resets them
// around a test. A test that installs its own adapters does so before D3D() creates the interface,
// and Create then makes the device that TearDown releases. The closing test checks D3DX texture
// filtering on a device of its own.
class RecordingTest : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::ResetD3DFakeAdapters();
    platform::ClearD3DFailures();
    platform::ClearD3DCalls();
  }

  void TearDown() override {
    // Either pointer is null when the test did not create it or has released the device itself.
    if (device_) device_->Release();
    if (d3d_) d3d_->Release();
    // A failed ASSERT can leave a test before it turns logging back on, so it is restored here for
    // the next one.
    platform::SetD3DCallLogging(true);
    platform::ClearD3DFailures();
    platform::ResetD3DFakeAdapters();
  }

  // Created on first use, which leaves a test time to install fake adapters first. The fixture
  // keeps the reference; callers don't release it.
  IDirect3D8* D3D() {
    if (!d3d_) d3d_ = platform::CreateDirect3D8(D3DBackend::Recording);
    return d3d_;
  }

  static D3DPRESENT_PARAMETERS Windowed(UINT width = 64, UINT height = 48) {
    return vorn_test::WindowedPresentation(width, height, D3DFMT_D16);
  }

  // The parameters are taken by value, so what CreateDevice writes into them is lost to the
  // caller; a test that needs those values calls CreateDevice itself. The result overwrites
  // device_, so an earlier device must be released first.
  HRESULT Create(D3DPRESENT_PARAMETERS pp, DWORD behavior = D3DCREATE_HARDWARE_VERTEXPROCESSING) {
    return D3D()->CreateDevice(D3DADAPTER_DEFAULT, D3DDEVTYPE_HAL, nullptr, behavior, &pp, &device_);
  }

  IDirect3D8* d3d_ = nullptr;
  IDirect3DDevice8* device_ = nullptr;
};

TEST_F(RecordingTest, BackendComesFromTheSettingThenTheEnvironment) {
  // Clears the explicit setting; while one is present it wins over the environment variable.
  platform::SetD3DBackend(std::nullopt);
  setenv("VORN_D3D_BACKEND", "recording", 1);
  EXPECT_EQ(platform::CurrentD3DBackend(), D3DBackend::Recording);
  unsetenv("VORN_D3D_BACKEND");
  // With neither a setting nor the variable, OpenGL is the default.
  EXPECT_EQ(platform::CurrentD3DBackend(), D3DBackend::Gl);
  platform::SetD3DBackend(D3DBackend::Recording);
  IDirect3D8* d3d = Direct3DCreate8(D3D_SDK_VERSION);
  ASSERT_NE(d3d, nullptr);
  // The log was emptied in SetUp, so this one entry comes from the call above.
  EXPECT_EQ(platform::CountD3DCalls("Direct3DCreate8"), 1u);
  d3d->Release();
  // A version other than the SDK's yields no interface.
  EXPECT_EQ(Direct3DCreate8(D3D_SDK_VERSION - 1), nullptr);
  // The setting outlives the test unless it is cleared.
  platform::SetD3DBackend(std::nullopt);
}

TEST_F(RecordingTest, FakeAdapterAnswersFromItsLists) {
  platform::D3DFakeAdapter a = platform::DefaultD3DAdapter();
  a.desktop = {800, 600, 75, D3DFMT_R5G6B5};
  a.modes = {{640, 480, 60, D3DFMT_R5G6B5}, {640, 480, 60, D3DFMT_X8R8G8B8}};
  a.multiSampleTypes = {D3DMULTISAMPLE_2_SAMPLES};
  a.depthStencilFormats = {D3DFMT_D16};
  a.identifier.VendorId = 0x1234;
  platform::D3DFakeAdapter failing = a;
  // The second adapter is a copy in which just the identifier query fails, so its other answers
  // can still be checked below.
  failing.identifierResult = D3DERR_NOTAVAILABLE;
  platform::SetD3DFakeAdapters({a, failing});
  IDirect3D8* d3d = D3D();
  ASSERT_EQ(d3d->GetAdapterCount(), 2u);
  D3DADAPTER_IDENTIFIER8 id;
  ASSERT_EQ(d3d->GetAdapterIdentifier(0, 0, &id), D3D_OK);
  EXPECT_EQ(id.VendorId, 0x1234u);
  EXPECT_EQ(d3d->GetAdapterIdentifier(1, 0, &id), D3DERR_NOTAVAILABLE);
  ASSERT_EQ(d3d->GetAdapterModeCount(0), 2u);
  D3DDISPLAYMODE mode;
  // Modes are numbered from 0: index 1 is the last of the two, and index 2 is an invalid call.
  ASSERT_EQ(d3d->EnumAdapterModes(0, 1, &mode), D3D_OK);
  EXPECT_EQ(mode.Format, D3DFMT_X8R8G8B8);
  EXPECT_EQ(d3d->EnumAdapterModes(0, 2, &mode), D3DERR_INVALIDCALL);
  ASSERT_EQ(d3d->GetAdapterDisplayMode(0, &mode), D3D_OK);
  EXPECT_EQ(mode.Width, 800u);

  // Full-screen rows are judged by the display format they name, windowed rows also by the
  // desktop, here R5G6B5. An A8R8G8B8 back buffer goes with an X8R8G8B8 display, but a 16-bit one
  // does not, and the reference device is not offered.
  struct Case {
    D3DDEVTYPE type;
    D3DFORMAT display, back;
    BOOL windowed;
    HRESULT expected;
  } cases[] = {
      {D3DDEVTYPE_HAL, D3DFMT_X8R8G8B8, D3DFMT_A8R8G8B8, FALSE, D3D_OK},
      {D3DDEVTYPE_HAL, D3DFMT_X8R8G8B8, D3DFMT_R5G6B5, FALSE, D3DERR_NOTAVAILABLE},
      {D3DDEVTYPE_HAL, D3DFMT_R5G6B5, D3DFMT_R5G6B5, TRUE, D3D_OK},
      {D3DDEVTYPE_HAL, D3DFMT_X8R8G8B8, D3DFMT_X8R8G8B8, TRUE, D3DERR_NOTAVAILABLE},  // not the desktop
      {D3DDEVTYPE_REF, D3DFMT_R5G6B5, D3DFMT_R5G6B5, FALSE, D3DERR_NOTAVAILABLE},
  };
  for (const Case& c : cases)
    EXPECT_EQ(d3d->CheckDeviceType(0, c.type, c.display, c.back, c.windowed), c.expected)
        << c.display << " " << c.back << " " << c.windowed;
  // These texture formats come from the default adapter's list, which the copy kept: A4R4G4B4 is
  // in it and DXT1 is not.
  EXPECT_EQ(d3d->CheckDeviceFormat(0, D3DDEVTYPE_HAL, D3DFMT_R5G6B5, 0, D3DRTYPE_TEXTURE, D3DFMT_A4R4G4B4), D3D_OK);
  EXPECT_EQ(d3d->CheckDeviceFormat(0, D3DDEVTYPE_HAL, D3DFMT_R5G6B5, 0, D3DRTYPE_TEXTURE, D3DFMT_DXT1),
            D3DERR_NOTAVAILABLE);
  EXPECT_EQ(d3d->CheckDeviceFormat(0, D3DDEVTYPE_HAL, D3DFMT_R5G6B5, 0, D3DRTYPE_CUBETEXTURE, D3DFMT_A8R8G8B8),
            D3DERR_NOTAVAILABLE);
  // D16 is the one depth format listed above, so D24S8 is refused.
  EXPECT_EQ(d3d->CheckDeviceFormat(0, D3DDEVTYPE_HAL, D3DFMT_R5G6B5, D3DUSAGE_DEPTHSTENCIL, D3DRTYPE_SURFACE,
                                   D3DFMT_D24S8),
            D3DERR_NOTAVAILABLE);
  EXPECT_EQ(d3d->CheckDepthStencilMatch(0, D3DDEVTYPE_HAL, D3DFMT_R5G6B5, D3DFMT_R5G6B5, D3DFMT_D16), D3D_OK);
  EXPECT_EQ(d3d->CheckDeviceMultiSampleType(0, D3DDEVTYPE_HAL, D3DFMT_R5G6B5, FALSE, D3DMULTISAMPLE_2_SAMPLES),
            D3D_OK);
  EXPECT_EQ(d3d->CheckDeviceMultiSampleType(0, D3DDEVTYPE_HAL, D3DFMT_R5G6B5, FALSE, D3DMULTISAMPLE_4_SAMPLES),
            D3DERR_NOTAVAILABLE);
  D3DCAPS8 caps;
  // The adapter whose identifier fails still reports its capabilities, under its own ordinal.
  ASSERT_EQ(d3d->GetDeviceCaps(1, D3DDEVTYPE_HAL, &caps), D3D_OK);
  EXPECT_EQ(caps.AdapterOrdinal, 1u);
  EXPECT_EQ(d3d->GetDeviceCaps(0, D3DDEVTYPE_REF, &caps), D3DERR_NOTAVAILABLE);
}

TEST_F(RecordingTest, HooksAnswerInsteadOfTheLists) {
  platform::D3DFakeAdapter a = platform::DefaultD3DAdapter();
  // Replaces the format list as a whole: L8 is accepted because the hook says so, and A8R8G8B8,
  // which the default adapter accepts, is now refused.
  a.checkDeviceFormat = [](D3DDEVTYPE, D3DFORMAT, DWORD, D3DRESOURCETYPE, D3DFORMAT f) {
    return f == D3DFMT_L8 ? D3D_OK : D3DERR_NOTAVAILABLE;
  };
  platform::SetD3DFakeAdapters({a});
  EXPECT_EQ(D3D()->CheckDeviceFormat(0, D3DDEVTYPE_HAL, D3DFMT_X8R8G8B8, 0, D3DRTYPE_TEXTURE, D3DFMT_L8), D3D_OK);
  EXPECT_EQ(D3D()->CheckDeviceFormat(0, D3DDEVTYPE_HAL, D3DFMT_X8R8G8B8, 0, D3DRTYPE_TEXTURE, D3DFMT_A8R8G8B8),
            D3DERR_NOTAVAILABLE);
}

TEST_F(RecordingTest, CallsAreLoggedWithTheirArguments) {
  ASSERT_EQ(Create(Windowed()), D3D_OK);
  // Drops the creation calls, so the two calls below are entries 0 and 1.
  platform::ClearD3DCalls();
  device_->SetRenderState(D3DRS_ZENABLE, D3DZB_FALSE);
  device_->SetTextureStageState(1, D3DTSS_COLOROP, D3DTOP_DISABLE);
  std::vector<platform::D3DCall> calls = platform::D3DCalls();
  ASSERT_EQ(calls.size(), 2u);
  // The text form gives the arguments in decimal and the result in hexadecimal; 7 is the value of
  // D3DRS_ZENABLE.
  EXPECT_EQ(calls[0].Text(), "IDirect3DDevice8::SetRenderState(7, 0) = 0x00000000");
  EXPECT_EQ(calls[1].method, "IDirect3DDevice8::SetTextureStageState");
  // Arguments are counted from 0 without the device itself: 0 is the stage, 1 the state and 2 the
  // value.
  EXPECT_EQ(calls[1].Arg(0), 1u);
  EXPECT_EQ(calls[1].Arg(2), static_cast<DWORD>(D3DTOP_DISABLE));
  // Part of a name is enough: SetRender finds SetRenderState and leaves out SetTextureStageState.
  EXPECT_EQ(platform::D3DCallNames("IDirect3DDevice8::SetRender").size(), 1u);
}

TEST_F(RecordingTest, DrawsKeepTheStateTheyUsed) {
  ASSERT_EQ(Create(Windowed()), D3D_OK);
  IDirect3DVertexBuffer8* vb = nullptr;
  // Room for three vertices of 24 bytes: 0x142 is position, diffuse and one pair of texture
  // coordinates.
  ASSERT_EQ(device_->CreateVertexBuffer(3 * 24, 0, 0x142, D3DPOOL_MANAGED, &vb), D3D_OK);
  platform::ClearD3DCalls();
  device_->BeginScene();
  device_->SetVertexShader(0x142);
  device_->SetStreamSource(0, vb, 24);
  device_->SetRenderState(D3DRS_ALPHABLENDENABLE, TRUE);
  ASSERT_EQ(device_->DrawPrimitive(D3DPT_TRIANGLELIST, 0, 1), D3D_OK);
  // Changed after the draw on purpose: the snapshot must still say 1, while the device's current
  // state says 0.
  device_->SetRenderState(D3DRS_ALPHABLENDENABLE, FALSE);
  device_->EndScene();
  std::vector<platform::D3DDraw> draws = platform::D3DDraws();
  ASSERT_EQ(draws.size(), 1u);
  EXPECT_EQ(draws[0].method, "IDirect3DDevice8::DrawPrimitive");
  EXPECT_EQ(draws[0].state.RenderState(D3DRS_ALPHABLENDENABLE), 1u);
  EXPECT_EQ(draws[0].state.vertexShader, 0x142u);
  // A snapshot names a buffer by its label, so the test compares labels rather than pointers.
  EXPECT_EQ(draws[0].state.streamSource, platform::D3DLabelOf(vb));
  EXPECT_EQ(draws[0].state.streamStride, 24u);
  // callIndex ties a draw to its entry in the call log.
  EXPECT_EQ(platform::D3DCalls()[draws[0].callIndex].method, "IDirect3DDevice8::DrawPrimitive");
  EXPECT_EQ(platform::D3DCurrentState(device_).RenderState(D3DRS_ALPHABLENDENABLE), 0u);
  // Unbinds the buffer before the test gives up its own reference.
  device_->SetStreamSource(0, nullptr, 0);
  vb->Release();
}

TEST_F(RecordingTest, DefaultStatesAreDirect3Ds) {
  ASSERT_EQ(Create(Windowed()), D3D_OK);
  platform::D3DStateSnapshot s = platform::D3DCurrentState(device_);
  // Depth testing starts enabled because Windowed asks for a D16 depth buffer; Direct3D starts it
  // disabled on a device without one.
  EXPECT_EQ(s.RenderState(D3DRS_ZENABLE), static_cast<DWORD>(D3DZB_TRUE));  // auto depth buffer
  EXPECT_EQ(s.RenderState(D3DRS_CULLMODE), static_cast<DWORD>(D3DCULL_CCW));
  EXPECT_EQ(s.RenderState(D3DRS_LIGHTING), 1u);
  EXPECT_EQ(s.RenderState(D3DRS_DIFFUSEMATERIALSOURCE), static_cast<DWORD>(D3DMCS_COLOR1));
  EXPECT_EQ(s.RenderState(D3DRS_AMBIENTMATERIALSOURCE), static_cast<DWORD>(D3DMCS_MATERIAL));
  EXPECT_EQ(s.StageState(0, D3DTSS_COLOROP), static_cast<DWORD>(D3DTOP_MODULATE));
  EXPECT_EQ(s.StageState(0, D3DTSS_ALPHAOP), static_cast<DWORD>(D3DTOP_SELECTARG1));
  EXPECT_EQ(s.StageState(1, D3DTSS_COLOROP), static_cast<DWORD>(D3DTOP_DISABLE));
  // A stage reads the coordinate set of its own number by default.
  EXPECT_EQ(s.StageState(3, D3DTSS_TEXCOORDINDEX), 3u);
  // The viewport starts as the whole 64 x 48 back buffer.
  EXPECT_EQ(s.viewport.Width, 64u);
  EXPECT_EQ(s.viewport.MaxZ, 1.0f);
  EXPECT_EQ(s.world._11, 1.0f);
}

TEST_F(RecordingTest, StateBlocksRecordWithoutChangingTheDevice) {
  ASSERT_EQ(Create(Windowed()), D3D_OK);
  ASSERT_EQ(device_->BeginStateBlock(), D3D_OK);
  // Recording cannot be nested, and the refused call leaves the first recording running.
  EXPECT_EQ(device_->BeginStateBlock(), D3DERR_INVALIDCALL);
  // Between begin and end, states go into the block and not to the device, which is why fog still
  // reads 0 further down.
  device_->SetRenderState(D3DRS_FOGENABLE, TRUE);
  device_->SetTextureStageState(0, D3DTSS_MAGFILTER, D3DTEXF_LINEAR);
  DWORD token = 0;
  ASSERT_EQ(device_->EndStateBlock(&token), D3D_OK);
  // Neither 0 nor 0xFFFFFFFF may be a token, so both values are free to stand for no block.
  EXPECT_NE(token, 0u);
  EXPECT_NE(token, 0xFFFFFFFFu);
  // Starts at a value the state never has here, so a getter that wrote nothing would be noticed.
  DWORD fog = 9;
  device_->GetRenderState(D3DRS_FOGENABLE, &fog);
  EXPECT_EQ(fog, 0u);
  ASSERT_EQ(device_->ApplyStateBlock(token), D3D_OK);
  device_->GetRenderState(D3DRS_FOGENABLE, &fog);
  EXPECT_EQ(fog, 1u);
  DWORD filter = 0;
  device_->GetTextureStageState(0, D3DTSS_MAGFILTER, &filter);
  EXPECT_EQ(filter, static_cast<DWORD>(D3DTEXF_LINEAR));

  // Capture takes the device's values of the recorded states only.
  device_->SetRenderState(D3DRS_FOGENABLE, FALSE);
  // Not recorded in the block, so the capture must pass it over.
  device_->SetRenderState(D3DRS_ZWRITEENABLE, FALSE);
  ASSERT_EQ(device_->CaptureStateBlock(token), D3D_OK);
  device_->SetRenderState(D3DRS_FOGENABLE, TRUE);
  device_->SetRenderState(D3DRS_ZWRITEENABLE, TRUE);
  device_->ApplyStateBlock(token);
  device_->GetRenderState(D3DRS_FOGENABLE, &fog);
  EXPECT_EQ(fog, 0u);
  DWORD zwrite = 0;
  device_->GetRenderState(D3DRS_ZWRITEENABLE, &zwrite);
  // Had the capture taken this state as well, applying the block would have brought back FALSE.
  EXPECT_EQ(zwrite, 1u);

  ASSERT_EQ(device_->DeleteStateBlock(token), D3D_OK);
  // A deleted token is dead for applying and for deleting again.
  EXPECT_EQ(device_->ApplyStateBlock(token), D3DERR_INVALIDCALL);
  EXPECT_EQ(device_->DeleteStateBlock(token), D3DERR_INVALIDCALL);

  DWORD all = 0;
  // Unlike the recorded block, this one takes the device's values at creation, so it holds
  // ZWRITEENABLE as TRUE and applying it undoes the change made below.
  ASSERT_EQ(device_->CreateStateBlock(D3DSBT_ALL, &all), D3D_OK);
  device_->SetRenderState(D3DRS_ZWRITEENABLE, FALSE);
  device_->ApplyStateBlock(all);
  device_->GetRenderState(D3DRS_ZWRITEENABLE, &zwrite);
  EXPECT_EQ(zwrite, 1u);
}

TEST_F(RecordingTest, InjectedFailuresSkipAndCount) {
  // The last two arguments are how many calls fail and how many pass first: the first creation
  // succeeds, the second fails and the third succeeds again.
  platform::InjectD3DFailure("IDirect3D8::CreateDevice", D3DERR_NOTAVAILABLE, 1, 1);
  ASSERT_EQ(Create(Windowed()), D3D_OK);  // skipped
  device_->Release();
  // Reset to null, so the check after the failing creation shows that no pointer was written.
  device_ = nullptr;
  EXPECT_EQ(Create(Windowed()), D3DERR_NOTAVAILABLE);
  EXPECT_EQ(device_, nullptr);
  ASSERT_EQ(Create(Windowed()), D3D_OK);
  // A count of -1 keeps failing until the failures are cleared, hence the two attempts.
  platform::InjectD3DFailure("IDirect3DDevice8::CreateTexture", E_OUTOFMEMORY, -1);
  IDirect3DTexture8* texture = nullptr;
  EXPECT_EQ(device_->CreateTexture(8, 8, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &texture), E_OUTOFMEMORY);
  EXPECT_EQ(device_->CreateTexture(8, 8, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &texture), E_OUTOFMEMORY);
  platform::ClearD3DFailures();
  ASSERT_EQ(device_->CreateTexture(8, 8, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &texture), D3D_OK);
  texture->Release();
}

TEST_F(RecordingTest, TooManyBackBuffersAreLoweredAndRefused) {
  platform::D3DFakeAdapter a = platform::DefaultD3DAdapter();
  a.maxBackBufferCount = 2;
  platform::SetD3DFakeAdapters({a});
  D3DPRESENT_PARAMETERS pp = Windowed();
  pp.BackBufferCount = 3;
  // Calls CreateDevice directly because Create works on a copy, and the count written back is the
  // point of this test.
  EXPECT_EQ(D3D()->CreateDevice(0, D3DDEVTYPE_HAL, nullptr, D3DCREATE_HARDWARE_VERTEXPROCESSING, &pp, &device_),
            D3DERR_INVALIDCALL);
  EXPECT_EQ(pp.BackBufferCount, 2u);
  // The same parameters, lowered from 3 to 2 by the refused call, are accepted now. A caller can
  // retry this way without knowing the limit.
  EXPECT_EQ(D3D()->CreateDevice(0, D3DDEVTYPE_HAL, nullptr, D3DCREATE_HARDWARE_VERTEXPROCESSING, &pp, &device_),
            D3D_OK);
}

TEST_F(RecordingTest, CreationChecksTheParameters) {
  struct Case {
    const char* what;
    // Lambdas without captures convert to this plain function pointer, so a case is just a label
    // and one change.
    void (*change)(D3DPRESENT_PARAMETERS&);
  } cases[] = {
      {"full-screen size without a mode", [](D3DPRESENT_PARAMETERS& p) { p.Windowed = FALSE; }},
      {"windowed refresh rate", [](D3DPRESENT_PARAMETERS& p) { p.FullScreen_RefreshRateInHz = 60; }},
      {"multisampling with copy", [](D3DPRESENT_PARAMETERS& p) {
         p.MultiSampleType = D3DMULTISAMPLE_2_SAMPLES;
         p.SwapEffect = D3DSWAPEFFECT_COPY;
       }},
      {"unsupported multisampling", [](D3DPRESENT_PARAMETERS& p) { p.MultiSampleType = D3DMULTISAMPLE_2_SAMPLES; }},
      {"unsupported depth format", [](D3DPRESENT_PARAMETERS& p) { p.AutoDepthStencilFormat = D3DFMT_D15S1; }},
      {"16-bit back buffer on a 32-bit desktop", [](D3DPRESENT_PARAMETERS& p) { p.BackBufferFormat = D3DFMT_R5G6B5; }},
  };
  for (const Case& c : cases) {
    // Starts afresh for each case, so one change never carries over into the next.
    D3DPRESENT_PARAMETERS pp = Windowed();
    c.change(pp);
    EXPECT_EQ(Create(pp), D3DERR_INVALIDCALL) << c.what;
  }
  // Full screen needs a listed mode, and 800 x 600 in R5G6B5 is one on the default adapter. The
  // 16-bit format refused in a window on the 32-bit desktop is allowed here.
  D3DPRESENT_PARAMETERS full = Windowed(800, 600);
  full.Windowed = FALSE;
  full.BackBufferFormat = D3DFMT_R5G6B5;
  EXPECT_EQ(Create(full), D3D_OK);
  D3DDISPLAYMODE mode;
  ASSERT_EQ(device_->GetDisplayMode(&mode), D3D_OK);
  // In full screen the display mode takes the back buffer's format.
  EXPECT_EQ(mode.Format, D3DFMT_R5G6B5);
  IDirect3DDevice8* second = nullptr;
  // A behaviour of 0 names neither hardware, software nor mixed vertex processing, and Direct3D
  // wants one of them.
  EXPECT_EQ(D3D()->CreateDevice(0, D3DDEVTYPE_HAL, nullptr, 0, &full, &second), D3DERR_INVALIDCALL);  // no processing flag
  EXPECT_EQ(second, nullptr);
}

TEST_F(RecordingTest, CreationParametersKeepTheBehaviour) {
  ASSERT_EQ(Create(Windowed(), D3DCREATE_SOFTWARE_VERTEXPROCESSING | D3DCREATE_FPU_PRESERVE), D3D_OK);
  D3DDEVICE_CREATION_PARAMETERS cp;
  ASSERT_EQ(device_->GetCreationParameters(&cp), D3D_OK);
  // The flags come back as they were passed, with the FPU flag next to the processing mode.
  EXPECT_EQ(cp.BehaviorFlags, static_cast<DWORD>(D3DCREATE_SOFTWARE_VERTEXPROCESSING | D3DCREATE_FPU_PRESERVE));
  EXPECT_EQ(cp.DeviceType, D3DDEVTYPE_HAL);
}

TEST_F(RecordingTest, LossAndResetFollowTheCooperativeLevel) {
  ASSERT_EQ(Create(Windowed()), D3D_OK);
  EXPECT_EQ(device_->TestCooperativeLevel(), D3D_OK);
  platform::LoseD3DDevice(device_);
  EXPECT_EQ(device_->TestCooperativeLevel(), D3DERR_DEVICELOST);
  D3DPRESENT_PARAMETERS pp = Windowed();
  // A lost device cannot be reset yet; it first has to reach the not-reset state.
  EXPECT_EQ(device_->Reset(&pp), D3DERR_DEVICELOST);
  EXPECT_EQ(device_->Present(nullptr, nullptr, nullptr, nullptr), D3DERR_DEVICELOST);
  // Stands for the moment when the display becomes available again.
  platform::MakeD3DDeviceResettable(device_);
  EXPECT_EQ(device_->TestCooperativeLevel(), D3DERR_DEVICENOTRESET);

  // A held default-pool texture blocks the reset, as does an injected failure.
  IDirect3DTexture8* target = nullptr;
  // Creating a resource still works while the device waits for its reset.
  ASSERT_EQ(device_->CreateTexture(16, 16, 1, D3DUSAGE_RENDERTARGET, D3DFMT_X8R8G8B8, D3DPOOL_DEFAULT, &target),
            D3D_OK);
  EXPECT_EQ(device_->Reset(&pp), D3DERR_INVALIDCALL);
  // Released first, so the next refusal can come only from the injected failure.
  target->Release();
  // Without counts the failure hits the next call once; the Reset after that goes through.
  platform::InjectD3DFailure("IDirect3DDevice8::Reset", D3DERR_INVALIDCALL);
  EXPECT_EQ(device_->Reset(&pp), D3DERR_INVALIDCALL);
  // A failed reset does not move the device on: it keeps asking for one.
  EXPECT_EQ(device_->TestCooperativeLevel(), D3DERR_DEVICENOTRESET);

  device_->SetRenderState(D3DRS_FOGENABLE, TRUE);
  ASSERT_EQ(device_->Reset(&pp), D3D_OK);
  EXPECT_EQ(device_->TestCooperativeLevel(), D3D_OK);
  // Starts at 1, so the 0 checked below must have been written by the getter.
  DWORD fog = 1;
  device_->GetRenderState(D3DRS_FOGENABLE, &fog);
  EXPECT_EQ(fog, 0u);  // a reset restores every default state
}

TEST_F(RecordingTest, ClearFillsTheViewportOfTheTarget) {
  ASSERT_EQ(Create(Windowed(8, 8)), D3D_OK);
  ASSERT_EQ(device_->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF112233, 1.0f, 0), D3D_OK);
  // The viewport covers pixels 2 to 5 in both directions.
  D3DVIEWPORT8 vp{2, 2, 4, 4, 0.0f, 1.0f};
  ASSERT_EQ(device_->SetViewport(&vp), D3D_OK);
  // Clear rectangles count from the target's corner, not the viewport's, and exclude their right
  // and bottom edges. Pixels 0 to 2 meet the viewport's 2 to 5 in the single pixel (2, 2).
  D3DRECT rect{0, 0, 3, 3};
  ASSERT_EQ(device_->Clear(1, &rect, D3DCLEAR_TARGET, 0xFFFFFFFF, 1.0f, 0), D3D_OK);
  // Pixel (1, 1) is in the rectangle but outside the viewport, and (3, 3) is the reverse, so both
  // keep the first colour.
  EXPECT_EQ(platform::ReadD3DPixel(device_, 1, 1), 0xFF112233u);
  EXPECT_EQ(platform::ReadD3DPixel(device_, 2, 2), 0xFFFFFFFFu);
  EXPECT_EQ(platform::ReadD3DPixel(device_, 3, 3), 0xFF112233u);
  EXPECT_EQ(device_->Clear(0, nullptr, D3DCLEAR_STENCIL, 0, 1.0f, 0), D3DERR_INVALIDCALL);  // D16 has none
  // Starts at 4 with a size of 8, so it would end at 12 on an 8 x 8 target.
  D3DVIEWPORT8 outside{4, 4, 8, 8, 0.0f, 1.0f};
  EXPECT_EQ(device_->SetViewport(&outside), D3DERR_INVALIDCALL);
}

// A whole-surface clear is kept as one value until the pixels are read: reads
// and later partial clears see it as if it had been written.
TEST_F(RecordingTest, WholeClearsAreSeenByEveryRead) {
  ASSERT_EQ(Create(Windowed(8, 8)), D3D_OK);
  ASSERT_EQ(device_->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF445566, 1.0f, 0), D3D_OK);
  // A second whole clear replaces the first before anything has read it.
  ASSERT_EQ(device_->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF112233, 1.0f, 0), D3D_OK);
  EXPECT_EQ(platform::ReadD3DPixel(device_, 7, 7), 0xFF112233u);
  D3DRECT corner{0, 0, 2, 2};
  // The first partial clear has to write the pending colour to the surface before its own, or the
  // pixels outside the corner would be lost.
  ASSERT_EQ(device_->Clear(1, &corner, D3DCLEAR_TARGET, 0xFFFFFFFF, 1.0f, 0), D3D_OK);
  ASSERT_EQ(device_->Clear(1, &corner, D3DCLEAR_TARGET, 0xFF0000FF, 1.0f, 0), D3D_OK);
  UINT width = 0, height = 0;
  const std::vector<D3DCOLOR> pixels = platform::ReadD3DRenderTarget(device_, &width, &height);
  ASSERT_EQ(pixels.size(), 64u);
  // The index is y * 8 + x: 0 and 9 are (0, 0) and (1, 1) inside the corner, 2 is (2, 0) just
  // right of it and 63 is the last pixel.
  EXPECT_EQ(pixels[0], 0xFF0000FFu);
  EXPECT_EQ(pixels[9], 0xFF0000FFu);
  EXPECT_EQ(pixels[2], 0xFF112233u);
  EXPECT_EQ(pixels[63], 0xFF112233u);
}

TEST_F(RecordingTest, ResourcesStayWithinTheDevicesLimits) {
  ASSERT_EQ(Create(Windowed()), D3D_OK);
  D3DCAPS8 caps;
  device_->GetDeviceCaps(&caps);
  IDirect3DTexture8* texture = nullptr;
  // Twice the reported maximum, so the test follows the capabilities instead of a fixed size.
  EXPECT_EQ(device_->CreateTexture(caps.MaxTextureWidth * 2, 8, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &texture),
            D3DERR_INVALIDCALL);
  EXPECT_EQ(device_->CreateTexture(8, 8, 1, 0, D3DFMT_DXT1, D3DPOOL_MANAGED, &texture), D3DERR_INVALIDCALL);
  // Render targets belong in the default pool, so the managed pool is refused.
  EXPECT_EQ(device_->CreateTexture(8, 8, 1, D3DUSAGE_RENDERTARGET, D3DFMT_X8R8G8B8, D3DPOOL_MANAGED, &texture),
            D3DERR_INVALIDCALL);
  // A level count of 0 asks for the full chain: 8 x 4, 4 x 2, 2 x 1 and 1 x 1. A side that has
  // reached 1 stays there.
  ASSERT_EQ(device_->CreateTexture(8, 4, 0, 0, D3DFMT_A4R4G4B4, D3DPOOL_MANAGED, &texture), D3D_OK);
  EXPECT_EQ(texture->GetLevelCount(), 4u);
  D3DSURFACE_DESC desc;
  ASSERT_EQ(texture->GetLevelDesc(3, &desc), D3D_OK);
  EXPECT_EQ(desc.Width, 1u);
  EXPECT_EQ(desc.Height, 1u);
  D3DLOCKED_RECT locked;
  // One pixel wider than the level.
  RECT outside{0, 0, 9, 4};
  EXPECT_EQ(texture->LockRect(0, &locked, &outside, 0), D3DERR_INVALIDCALL);
  ASSERT_EQ(texture->LockRect(0, &locked, nullptr, 0), D3D_OK);
  // Eight texels of 2 bytes each.
  EXPECT_EQ(locked.Pitch, 16);
  EXPECT_EQ(texture->LockRect(0, &locked, nullptr, 0), D3DERR_INVALIDCALL);  // locked already
  EXPECT_EQ(texture->UnlockRect(0), D3D_OK);
  // An unlock without a matching lock is an error as well.
  EXPECT_EQ(texture->UnlockRect(0), D3DERR_INVALIDCALL);
  texture->Release();

  IDirect3DTexture8* target = nullptr;
  ASSERT_EQ(device_->CreateTexture(8, 8, 1, D3DUSAGE_RENDERTARGET, D3DFMT_X8R8G8B8, D3DPOOL_DEFAULT, &target), D3D_OK);
  // The default pool texture cannot be locked; its pixels have to be read another way, such as
  // through CopyRects.
  EXPECT_EQ(target->LockRect(0, &locked, nullptr, 0), D3DERR_INVALIDCALL);
  target->Release();

  IDirect3DVertexBuffer8* vb = nullptr;
  ASSERT_EQ(device_->CreateVertexBuffer(48, 0, 0x142, D3DPOOL_MANAGED, &vb), D3D_OK);
  BYTE* bytes = nullptr;
  // Offset 40 plus 16 bytes ends at 56, beyond the 48 bytes of the buffer.
  EXPECT_EQ(vb->Lock(40, 16, &bytes, 0), D3DERR_INVALIDCALL);
  IDirect3DVertexBuffer8* tooShort = nullptr;
  // 20 bytes cannot hold even one vertex of 24.
  EXPECT_EQ(device_->CreateVertexBuffer(20, 0, 0x142, D3DPOOL_MANAGED, &tooShort), D3DERR_INVALIDCALL);
  D3DVERTEXBUFFER_DESC vbDesc;
  ASSERT_EQ(vb->GetDesc(&vbDesc), D3D_OK);
  EXPECT_EQ(vbDesc.Size, 48u);
  EXPECT_EQ(vbDesc.FVF, 0x142u);
  vb->Release();
}

TEST_F(RecordingTest, DrawsAreCheckedBeforeTheyRun) {
  ASSERT_EQ(Create(Windowed()), D3D_OK);
  IDirect3DVertexBuffer8* vb = nullptr;
  IDirect3DIndexBuffer8* ib = nullptr;
  ASSERT_EQ(device_->CreateVertexBuffer(3 * 24, 0, 0x142, D3DPOOL_MANAGED, &vb), D3D_OK);
  // Six bytes are three 16-bit indices, just enough for one triangle.
  ASSERT_EQ(device_->CreateIndexBuffer(6, 0, D3DFMT_INDEX16, D3DPOOL_MANAGED, &ib), D3D_OK);
  WORD* indices = nullptr;
  ib->Lock(0, 0, reinterpret_cast<BYTE**>(&indices), 0);
  indices[0] = 0;
  indices[1] = 1;
  indices[2] = 3;  // beyond the three vertices
  ib->Unlock();
  device_->SetVertexShader(0x142);
  device_->SetStreamSource(0, vb, 24);
  device_->SetIndices(ib, 0);
  EXPECT_EQ(device_->DrawPrimitive(D3DPT_TRIANGLELIST, 0, 1), D3DERR_INVALIDCALL);  // outside a scene
  device_->BeginScene();
  EXPECT_EQ(device_->DrawPrimitive(D3DPT_TRIANGLELIST, 0, 1), D3D_OK);
  // Starting at vertex 1 needs vertices 1 to 3, and the buffer ends with 2.
  EXPECT_EQ(device_->DrawPrimitive(D3DPT_TRIANGLELIST, 1, 1), D3DERR_INVALIDCALL);
  // The call promises vertices 0 to 2, but the third index is 3.
  EXPECT_EQ(device_->DrawIndexedPrimitive(D3DPT_TRIANGLELIST, 0, 3, 0, 1), D3DERR_INVALIDCALL);
  device_->SetStreamSource(0, vb, 16);
  EXPECT_EQ(device_->DrawPrimitive(D3DPT_TRIANGLELIST, 0, 1), D3DERR_INVALIDCALL);  // stride below the vertex

  // Drawing from memory unbinds stream 0.
  BYTE vertices[3 * 24] = {};
  // Accepted although the bound stream has a bad stride: this draw brings its own data and stride.
  EXPECT_EQ(device_->DrawPrimitiveUP(D3DPT_TRIANGLELIST, 1, vertices, 24), D3D_OK);
  // Preset to a real pointer, so a null result shows that the getter wrote it.
  IDirect3DVertexBuffer8* bound = vb;
  UINT stride = 1;
  device_->GetStreamSource(0, &bound, &stride);
  EXPECT_EQ(bound, nullptr);
  device_->EndScene();
  device_->SetIndices(nullptr, 0);
  vb->Release();
  ib->Release();
}

TEST_F(RecordingTest, IndexChecksReadTheIndicesOnlyWhenTheLargestLiesOutside) {
  ASSERT_EQ(Create(Windowed()), D3D_OK);
  IDirect3DVertexBuffer8* vb = nullptr;
  IDirect3DIndexBuffer8* ib = nullptr;
  // The size matters: with so many indices, reading them again for each draw would show in the
  // counter.
  constexpr UINT kIndices = 30000;  // many blocks of the buffer's bookkeeping
  ASSERT_EQ(device_->CreateVertexBuffer(4 * 24, 0, 0x142, D3DPOOL_MANAGED, &vb), D3D_OK);
  ASSERT_EQ(device_->CreateIndexBuffer(kIndices * 2, 0, D3DFMT_INDEX16, D3DPOOL_MANAGED, &ib), D3D_OK);
  WORD* indices = nullptr;
  ASSERT_EQ(ib->Lock(0, 0, reinterpret_cast<BYTE**>(&indices), 0), D3D_OK);
  for (UINT i = 0; i < kIndices; ++i) indices[i] = static_cast<WORD>(i % 4);
  ib->Unlock();
  // Locks just the last two bytes, so the record of the largest index must be kept up by partial
  // writes as well.
  auto setLast = [&](WORD value) {
    WORD* at = nullptr;
    ASSERT_EQ(ib->Lock((kIndices - 1) * 2, 2, reinterpret_cast<BYTE**>(&at), 0), D3D_OK);
    *at = value;
    ib->Unlock();
  };
  auto scanned = [&] { return platform::D3DFrameCounters(device_).indicesScanned; };
  device_->SetVertexShader(0x142);
  device_->SetStreamSource(0, vb, 24);
  device_->SetIndices(ib, 0);
  device_->BeginScene();
  // The counter is compared with a starting value and not with 0, so earlier scans do not matter.
  const uint64_t before = scanned();
  // The indices run from 0 to 3 and four vertices are promised, so the largest index alone settles
  // these ten draws.
  for (int i = 0; i < 10; ++i)
    EXPECT_EQ(device_->DrawIndexedPrimitive(D3DPT_TRIANGLELIST, 0, 4, 0, kIndices / 3), D3D_OK);
  EXPECT_EQ(scanned(), before) << "valid draws are settled by the largest index";

  setLast(4);  // one index past the four vertices, written through a small lock
  EXPECT_EQ(device_->DrawIndexedPrimitive(D3DPT_TRIANGLELIST, 0, 4, 0, 1), D3D_OK);  // does not reach it
  // The buffer's largest index, 4, lies outside the range, so the check has to read the indices
  // this draw uses: exactly three. They are 0, 1 and 2, and the draw passes.
  EXPECT_EQ(scanned(), before + 3);
  // This one covers the whole buffer and reaches the 4 at its end.
  EXPECT_EQ(device_->DrawIndexedPrimitive(D3DPT_TRIANGLELIST, 0, 4, 0, kIndices / 3), D3DERR_INVALIDCALL);

  setLast(3);  // written back: the largest index falls again
  // Taken after the refused draw, whose check may have read indices too.
  const uint64_t rewritten = scanned();
  EXPECT_EQ(device_->DrawIndexedPrimitive(D3DPT_TRIANGLELIST, 0, 4, 0, kIndices / 3), D3D_OK);
  // No new scan: after the rewrite the largest index is 3 again, so a rise is not remembered for
  // good.
  EXPECT_EQ(scanned(), rewritten);
  // The base is added to an index before the check: 3 + 1 = 4 is past the last vertex.
  device_->SetIndices(ib, 1);  // the base vertex moves index 3 past the end
  EXPECT_EQ(device_->DrawIndexedPrimitive(D3DPT_TRIANGLELIST, 0, 4, 0, kIndices / 3), D3DERR_INVALIDCALL);
  device_->EndScene();
  device_->SetIndices(nullptr, 0);
  device_->SetStreamSource(0, nullptr, 0);
  vb->Release();
  ib->Release();
}

TEST_F(RecordingTest, TheCallLogTurnsOffWhileFailuresStillFire) {
  ASSERT_EQ(Create(Windowed()), D3D_OK);
  // Drops the creation calls, so an empty log below means that nothing was recorded while logging
  // was off.
  platform::ClearD3DCalls();
  platform::SetD3DCallLogging(false);
  EXPECT_FALSE(platform::D3DCallLogging());
  BYTE vertices[3 * 24] = {};
  device_->SetVertexShader(0x142);
  device_->BeginScene();
  EXPECT_EQ(device_->DrawPrimitiveUP(D3DPT_TRIANGLELIST, 1, vertices, 24), D3D_OK);
  device_->EndScene();
  EXPECT_TRUE(platform::D3DCalls().empty());
  EXPECT_TRUE(platform::D3DDraws().empty());
  // Failures are matched apart from the log, so they also fire while it is off.
  platform::InjectD3DFailure("IDirect3DDevice8::SetRenderState", D3DERR_INVALIDCALL);
  EXPECT_EQ(device_->SetRenderState(D3DRS_ZENABLE, FALSE), D3DERR_INVALIDCALL);
  platform::SetD3DCallLogging(true);
  EXPECT_EQ(device_->SetRenderState(D3DRS_ZENABLE, FALSE), D3D_OK);
  // Holds the one call made after logging came back; the refused call before it left no entry.
  EXPECT_EQ(platform::D3DCallNames(), (std::vector<std::string>{"IDirect3DDevice8::SetRenderState"}));
}

TEST_F(RecordingTest, CopyRectsCopiesBetweenSurfaces) {
  ASSERT_EQ(Create(Windowed()), D3D_OK);
  IDirect3DSurface8* image = nullptr;
  ASSERT_EQ(device_->CreateImageSurface(4, 4, D3DFMT_A8R8G8B8, &image), D3D_OK);
  D3DLOCKED_RECT locked;
  image->LockRect(&locked, nullptr, 0);
  // Gives a pixel its own index, y * 4 + x, so the copied pixels show where they came from. Rows
  // are taken to follow each other without gaps.
  for (int i = 0; i < 16; ++i) static_cast<DWORD*>(locked.pBits)[i] = 0xFF000000u | static_cast<DWORD>(i);
  image->UnlockRect();
  IDirect3DTexture8* texture = nullptr;
  ASSERT_EQ(device_->CreateTexture(8, 8, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &texture), D3D_OK);
  IDirect3DSurface8* level = nullptr;
  ASSERT_EQ(texture->GetSurfaceLevel(0, &level), D3D_OK);
  // Two pixels, (1, 1) and (2, 1), since right and bottom are excluded: values 5 and 6. They go to
  // (5, 6) and (6, 6) of the texture.
  RECT rect{1, 1, 3, 2};
  POINT at{5, 6};
  ASSERT_EQ(device_->CopyRects(image, &rect, 1, level, &at), D3D_OK);
  ASSERT_EQ(level->LockRect(&locked, nullptr, D3DLOCK_READONLY), D3D_OK);
  const DWORD* row = reinterpret_cast<const DWORD*>(static_cast<BYTE*>(locked.pBits) + 6 * locked.Pitch);
  EXPECT_EQ(row[5], 0xFF000005u);
  EXPECT_EQ(row[6], 0xFF000006u);
  // The pixel right after the copied pair was never written and still holds 0.
  EXPECT_EQ(row[7], 0u);
  level->UnlockRect();
  IDirect3DSurface8* other = nullptr;
  ASSERT_EQ(device_->CreateImageSurface(4, 4, D3DFMT_R5G6B5, &other), D3D_OK);
  // CopyRects does not convert, so both surfaces must share one format.
  EXPECT_EQ(device_->CopyRects(image, nullptr, 0, other, nullptr), D3DERR_INVALIDCALL);  // formats differ
  other->Release();
  level->Release();
  texture->Release();
  image->Release();
}

TEST_F(RecordingTest, SurfacesCountWithTheirTexture) {
  ASSERT_EQ(Create(Windowed()), D3D_OK);
  IDirect3DTexture8* texture = nullptr;
  ASSERT_EQ(device_->CreateTexture(4, 4, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &texture), D3D_OK);
  IDirect3DSurface8* level = nullptr;
  texture->GetSurfaceLevel(0, &level);
  // Gives up the test's own reference; the count of 1 that remains belongs to the surface.
  EXPECT_EQ(texture->Release(), 1u);  // the surface still holds the texture
  IDirect3DTexture8* container = nullptr;
  ASSERT_EQ(level->GetContainer(IID_IDirect3DTexture8, reinterpret_cast<void**>(&container)), D3D_OK);
  EXPECT_EQ(container, texture);
  // GetContainer added a reference, which has to be returned before the count can reach 0.
  container->Release();
  // The last reference to the pair: the texture goes with its surface.
  EXPECT_EQ(level->Release(), 0u);
}

TEST_F(RecordingTest, ResourcesOutliveTheirDevice) {
  ASSERT_EQ(Create(Windowed()), D3D_OK);
  IDirect3DVertexBuffer8* vb = nullptr;
  ASSERT_EQ(device_->CreateVertexBuffer(24, 0, 0x142, D3DPOOL_MANAGED, &vb), D3D_OK);
  // Leaves the buffer as the sole survivor; its memory must stay usable without the device.
  device_->Release();
  device_ = nullptr;
  BYTE* bytes = nullptr;
  EXPECT_EQ(vb->Lock(0, 0, &bytes, 0), D3D_OK);
  EXPECT_EQ(vb->Unlock(), D3D_OK);
  IDirect3DDevice8* owner = nullptr;
  // The buffer does not keep its device alive, so it reports an error instead of returning a
  // pointer to a released one.
  EXPECT_EQ(vb->GetDevice(&owner), D3DERR_INVALIDCALL);
  vb->Release();
}

}  // namespace

namespace {

// The top level is 2 x 2, so the level below is a single texel, and one value shows how the filter
// combined all four.
TEST(D3DXFilterTextureTest, LowerLevelsAverageTheLevelAbove) {
  IDirect3D8* d3d = platform::CreateDirect3D8(platform::D3DBackend::Recording);
  D3DPRESENT_PARAMETERS pp{};
  pp.BackBufferWidth = pp.BackBufferHeight = 8;
  pp.BackBufferFormat = D3DFMT_X8R8G8B8;
  pp.SwapEffect = D3DSWAPEFFECT_DISCARD;
  pp.Windowed = TRUE;
  IDirect3DDevice8* device = nullptr;
  ASSERT_EQ(d3d->CreateDevice(0, D3DDEVTYPE_HAL, nullptr, D3DCREATE_HARDWARE_VERTEXPROCESSING, &pp, &device), D3D_OK);
  IDirect3DTexture8* texture = nullptr;
  ASSERT_EQ(device->CreateTexture(2, 2, 0, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &texture), D3D_OK);
  ASSERT_EQ(texture->GetLevelCount(), 2u);
  D3DLOCKED_RECT locked;
  texture->LockRect(0, &locked, nullptr, 0);
  DWORD* row0 = static_cast<DWORD*>(locked.pBits);
  // The second row is found through the pitch, which counts bytes.
  DWORD* row1 = reinterpret_cast<DWORD*>(static_cast<BYTE*>(locked.pBits) + locked.Pitch);
  row0[0] = 0xFF000000;
  row0[1] = 0xFF0000FF;
  row1[0] = 0x00FF0000;
  row1[1] = 0xFF00FF04;
  texture->UnlockRect(0);
  ASSERT_EQ(D3DXFilterTexture(texture, nullptr, D3DX_DEFAULT, D3DX_DEFAULT), D3D_OK);
  texture->LockRect(1, &locked, nullptr, D3DLOCK_READONLY);
  // Channels are averaged one by one and rounded to nearest. Alpha is 3 * 255 / 4 = 191.25, or
  // 0xBF; red and green are 255 / 4 = 63.75, or 0x40; blue is (255 + 4) / 4 = 64.75, or 0x41.
  EXPECT_EQ(*static_cast<DWORD*>(locked.pBits), 0xBF404041u);
  texture->UnlockRect(1);
  // Rebuilds the same level from level 0 with point sampling, which takes the top-left texel
  // instead of an average.
  ASSERT_EQ(D3DXFilterTexture(texture, nullptr, 0, D3DX_FILTER_POINT), D3D_OK);
  texture->LockRect(1, &locked, nullptr, D3DLOCK_READONLY);
  EXPECT_EQ(*static_cast<DWORD*>(locked.pBits), 0xFF000000u);
  texture->UnlockRect(1);
  texture->Release();
  device->Release();
  d3d->Release();
}

}  // namespace
