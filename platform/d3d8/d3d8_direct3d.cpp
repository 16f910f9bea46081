// The Direct3D object: adapters, display modes, format checks, capabilities and
// device creation; Direct3DCreate8 and the choice of backend.
#include <SDL.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <mutex>

#include <platform/sdl_window.h>

#include "d3d8_internal.h"

// Interface identifiers of the stand-in (only compared with each other).
#define VORN_DEFINE_IID(name, n) const GUID name = {0x766f726e, 0xd3d8, n, {0x8a, 0x3d, 0, 0, 0, 0, 0, n}}
// The number lands in both the third field and the last byte of the GUID, so two identifiers
// differ as long as their numbers do. It has to fit in a byte: a constant above 255 would be a
// narrowing error in the braces. Constants at namespace scope are private to their source file in
// C++ unless an extern declaration comes first, so other files can link to these only while such a
// declaration is visible here.
VORN_DEFINE_IID(IID_IDirect3D8, 1);
VORN_DEFINE_IID(IID_IDirect3DDevice8, 2);
VORN_DEFINE_IID(IID_IDirect3DResource8, 3);
VORN_DEFINE_IID(IID_IDirect3DBaseTexture8, 4);
VORN_DEFINE_IID(IID_IDirect3DTexture8, 5);
VORN_DEFINE_IID(IID_IDirect3DCubeTexture8, 6);
VORN_DEFINE_IID(IID_IDirect3DVolumeTexture8, 7);
VORN_DEFINE_IID(IID_IDirect3DVertexBuffer8, 8);
VORN_DEFINE_IID(IID_IDirect3DIndexBuffer8, 9);
VORN_DEFINE_IID(IID_IDirect3DSurface8, 10);
VORN_DEFINE_IID(IID_IDirect3DVolume8, 11);
VORN_DEFINE_IID(IID_IDirect3DSwapChain8, 12);
// This one is spelled out because it is the fixed, published COM identifier. A caller that brings
// its own definition of IUnknown's id must still match it in QueryInterface.
const GUID IID_IUnknown = {0x00000000, 0x0000, 0x0000, {0xC0, 0, 0, 0, 0, 0, 0, 0x46}};

namespace platform {

namespace {

// Process-wide choices, read when a Direct3D object is created; the mutex guards both optionals.
// No value in chosen leaves the decision to the environment, and no value in fakeAdapters means
// the single default adapter. An adapter list that is present but empty is different: it gives an
// object with no adapters.
struct BackendSettings {
  std::mutex mutex;
  std::optional<D3DBackend> chosen;
  std::optional<std::vector<D3DFakeAdapter>> fakeAdapters;
};

// Built on first use, which C++ makes thread-safe, and never deleted, so the settings stay usable
// while other static objects are being destroyed at exit.
BackendSettings& Settings() {
  static BackendSettings* settings = new BackendSettings;
  return *settings;
}

// T is deduced from both arguments, so the value must have exactly the element type of the list.
// An empty list contains nothing and therefore refuses whatever is asked of it.
template <class T>
bool Contains(const std::vector<T>& list, T value) {
  return std::find(list.begin(), list.end(), value) != list.end();
}

}  // namespace

// Returns a fresh value on each call, so callers such as GlAdapter can alter their copy freely.
// Members that are not assigned here keep what the struct's own initializers give them.
D3DFakeAdapter DefaultD3DAdapter() {
  D3DFakeAdapter a;
  std::strcpy(a.identifier.Driver, "vorn_d3d8");
  std::strcpy(a.identifier.Description, "Direct3D 8 stand-in");
  // The high half holds product and version, the low half subversion and build, 16 bits each, so
  // this reads as 8.0.0.1. The cast comes before the shift because shifting a 32-bit value by 32
  // would be undefined.
  a.identifier.DriverVersion.QuadPart = (static_cast<LONGLONG>(0x00080000) << 32) | 0x00000001;
  a.identifier.DeviceIdentifier = GUID{0x766f726e, 0x0001, 0x0001, {0x56, 0x4f, 0x52, 0x4e, 0x44, 0x33, 0x44, 0x38}};
  // The desktop is also one of the modes listed below, so full-screen device creation at the
  // desktop size finds a match.
  a.desktop = {1024, 768, 60, D3DFMT_X8R8G8B8};
  // Two formats times three sizes give six modes, and their order is what EnumAdapterModes
  // exposes: indices 0 to 2 are X8R8G8B8 and 3 to 5 are R5G6B5, so index 4 is 800 x 600 in R5G6B5.
  for (D3DFORMAT f : {D3DFMT_X8R8G8B8, D3DFMT_R5G6B5})
    for (auto [w, h] : {std::pair<UINT, UINT>{640, 480}, {800, 600}, {1024, 768}}) a.modes.push_back({w, h, 60, f});
  // Being listed is necessary but not sufficient: DeviceTypeAnswer also requires the back buffer
  // to agree with the display format.
  a.backBufferFormats = {D3DFMT_A8R8G8B8, D3DFMT_X8R8G8B8, D3DFMT_R5G6B5, D3DFMT_X1R5G5B5, D3DFMT_A1R5G5B5};
  a.textureFormats = {D3DFMT_A8R8G8B8, D3DFMT_X8R8G8B8, D3DFMT_R5G6B5, D3DFMT_X1R5G5B5, D3DFMT_A1R5G5B5,
                      D3DFMT_A4R4G4B4, D3DFMT_R3G3B2,   D3DFMT_A8,     D3DFMT_A8R3G3B2, D3DFMT_X4R4G4B4,
                      D3DFMT_L8,       D3DFMT_A8L8,     D3DFMT_A4L4};
  a.renderTargetFormats = {D3DFMT_A8R8G8B8, D3DFMT_X8R8G8B8, D3DFMT_R5G6B5, D3DFMT_X1R5G5B5};
  a.depthStencilFormats = {D3DFMT_D16, D3DFMT_D24S8, D3DFMT_D24X8, D3DFMT_D32};
  a.multiSampleTypes = {D3DMULTISAMPLE_NONE};

  D3DCAPS8& c = a.caps;
  c.DeviceType = D3DDEVTYPE_HAL;
  c.Caps2 = D3DCAPS2_CANRENDERWINDOWED;
  c.PresentationIntervals = D3DPRESENT_INTERVAL_IMMEDIATE | D3DPRESENT_INTERVAL_ONE;
  c.DevCaps = D3DDEVCAPS_EXECUTESYSTEMMEMORY | D3DDEVCAPS_EXECUTEVIDEOMEMORY | D3DDEVCAPS_TLVERTEXSYSTEMMEMORY |
              D3DDEVCAPS_TLVERTEXVIDEOMEMORY | D3DDEVCAPS_TEXTURESYSTEMMEMORY | D3DDEVCAPS_TEXTUREVIDEOMEMORY |
              D3DDEVCAPS_DRAWPRIMTLVERTEX | D3DDEVCAPS_CANRENDERAFTERFLIP | D3DDEVCAPS_DRAWPRIMITIVES2 |
              D3DDEVCAPS_DRAWPRIMITIVES2EX | D3DDEVCAPS_HWTRANSFORMANDLIGHT | D3DDEVCAPS_HWRASTERIZATION |
              D3DDEVCAPS_PUREDEVICE;
  c.PrimitiveMiscCaps = D3DPMISCCAPS_MASKZ | D3DPMISCCAPS_CULLNONE | D3DPMISCCAPS_CULLCW | D3DPMISCCAPS_CULLCCW |
                        D3DPMISCCAPS_COLORWRITEENABLE | D3DPMISCCAPS_TSSARGTEMP | D3DPMISCCAPS_BLENDOP;
  c.RasterCaps = D3DPRASTERCAPS_ZTEST | D3DPRASTERCAPS_FOGVERTEX | D3DPRASTERCAPS_FOGTABLE |
                 D3DPRASTERCAPS_MIPMAPLODBIAS | D3DPRASTERCAPS_ZBIAS | D3DPRASTERCAPS_FOGRANGE;
  // All eight comparison functions, from never to always, one bit each.
  c.ZCmpCaps = c.AlphaCmpCaps = 0xFF;
  // Thirteen bits, one for each Direct3D 8 blend factor.
  c.SrcBlendCaps = c.DestBlendCaps = 0x1FFF;
  c.ShadeCaps = D3DPSHADECAPS_COLORGOURAUDRGB | D3DPSHADECAPS_SPECULARGOURAUDRGB | D3DPSHADECAPS_ALPHAGOURAUDBLEND |
                D3DPSHADECAPS_FOGGOURAUD;
  // The restriction bits for power-of-two and square-only sizes are left clear, which tells a
  // caller that neither limit applies. The cube and volume map bits are clear too.
  c.TextureCaps = D3DPTEXTURECAPS_PERSPECTIVE | D3DPTEXTURECAPS_ALPHA | D3DPTEXTURECAPS_MIPMAP |
                  D3DPTEXTURECAPS_PROJECTED;
  c.TextureFilterCaps = D3DPTFILTERCAPS_MINFPOINT | D3DPTFILTERCAPS_MINFLINEAR | D3DPTFILTERCAPS_MIPFPOINT |
                        D3DPTFILTERCAPS_MIPFLINEAR | D3DPTFILTERCAPS_MAGFPOINT | D3DPTFILTERCAPS_MAGFLINEAR;
  c.TextureAddressCaps = D3DPTADDRESSCAPS_WRAP | D3DPTADDRESSCAPS_MIRROR | D3DPTADDRESSCAPS_CLAMP |
                         D3DPTADDRESSCAPS_BORDER | D3DPTADDRESSCAPS_INDEPENDENTUV | D3DPTADDRESSCAPS_MIRRORONCE;
  c.LineCaps = D3DLINECAPS_TEXTURE | D3DLINECAPS_ZTEST | D3DLINECAPS_BLEND | D3DLINECAPS_ALPHACMP | D3DLINECAPS_FOG;
  c.MaxTextureWidth = c.MaxTextureHeight = 2048;
  c.MaxTextureRepeat = 8192;
  c.MaxTextureAspectRatio = 2048;
  c.MaxAnisotropy = 1;
  c.MaxVertexW = 1e10f;
  c.GuardBandLeft = c.GuardBandTop = -8192.0f;
  c.GuardBandRight = c.GuardBandBottom = 8192.0f;
  // All eight stencil operations, one bit each.
  c.StencilCaps = 0xFF;
  // The low 16 bits of FVFCaps count the texture coordinate sets a vertex may carry, here eight,
  // the same number as the blend stages below.
  c.FVFCaps = 8;
  // Direct3D 8 defines 26 texture operation bits, which the mask covers; the two bump mapping
  // operations and premodulate are then taken out, leaving 23.
  c.TextureOpCaps = 0x03FFFFFF & ~(D3DTEXOPCAPS_BUMPENVMAP | D3DTEXOPCAPS_BUMPENVMAPLUMINANCE | D3DTEXOPCAPS_PREMODULATE);
  c.MaxTextureBlendStages = 8;
  c.MaxSimultaneousTextures = 8;
  c.VertexProcessingCaps = D3DVTXPCAPS_TEXGEN | D3DVTXPCAPS_MATERIALSOURCE7 | D3DVTXPCAPS_DIRECTIONALLIGHTS |
                           D3DVTXPCAPS_POSITIONALLIGHTS | D3DVTXPCAPS_LOCALVIEWER;
  c.MaxActiveLights = 8;
  c.MaxPointSize = 64.0f;
  c.MaxPrimitiveCount = 0xFFFFF;
  // A value above 0xFFFF announces 32-bit indices, in step with FormatAnswer, which accepts
  // D3DFMT_INDEX32 for index buffers.
  c.MaxVertexIndex = 0xFFFFFF;
  c.MaxStreams = 1;
  c.MaxStreamStride = 255;
  return a;
}

// Affects only recording objects created afterwards, because each Direct3D8 owns a copy of its
// list. The OpenGL backend ignores it. An empty vector is kept as given and stands for a machine
// without adapters.
void SetD3DFakeAdapters(std::vector<D3DFakeAdapter> adapters) {
  std::lock_guard<std::mutex> lock(Settings().mutex);
  Settings().fakeAdapters = std::move(adapters);
}

// Clears the optional rather than the vector inside it, so the next recording object gets the
// default adapter instead of none.
void ResetD3DFakeAdapters() {
  std::lock_guard<std::mutex> lock(Settings().mutex);
  Settings().fakeAdapters.reset();
}

// An explicit choice outranks the environment variable; passing no value hands the decision back
// to it. Objects that already exist keep their backend.
void SetD3DBackend(std::optional<D3DBackend> backend) {
  std::lock_guard<std::mutex> lock(Settings().mutex);
  Settings().chosen = backend;
}

// Looks first at the explicit choice, then at the environment variable, and falls back to OpenGL.
// The inner block releases the lock before the environment is read or a message is reported.
D3DBackend CurrentD3DBackend() {
  {
    std::lock_guard<std::mutex> lock(Settings().mutex);
    if (Settings().chosen) return *Settings().chosen;
  }
  const char* env = std::getenv("VORN_D3D_BACKEND");
  if (env && std::strcmp(env, "recording") == 0) return D3DBackend::Recording;
  // An unset or empty variable and "gl" select OpenGL silently. The comparison is case-sensitive,
  // so "GL" or a misspelling is reported, and OpenGL is used all the same.
  if (env && *env && std::strcmp(env, "gl") != 0)
    d3d8::ReportInvalid("Direct3DCreate8", std::string("unknown VORN_D3D_BACKEND \"") + env + "\"; using gl");
  return D3DBackend::Gl;
}

namespace {

// The adapter the OpenGL backend reports: the default one, with the desktop of
// the SDL display when SDL video runs.
D3DFakeAdapter GlAdapter() {
  D3DFakeAdapter a = DefaultD3DAdapter();
  std::strcpy(a.identifier.Description, "OpenGL");
  // The display can only be queried while SDL's video subsystem is running. Otherwise the default
  // 1024 x 768 desktop stays.
  if (SDL_WasInit(SDL_INIT_VIDEO)) {
    SDL_DisplayMode mode;
    // Only display 0 is consulted; a failed query or an empty size also leaves the defaults in
    // place.
    if (SDL_GetDesktopDisplayMode(0, &mode) == 0 && mode.w > 0 && mode.h > 0) {
      // SDL reports a refresh rate of 0 when it does not know it, and 60 takes its place. The
      // format is X8R8G8B8 whatever pixel format SDL names.
      a.desktop = {static_cast<UINT>(mode.w), static_cast<UINT>(mode.h),
                   static_cast<UINT>(mode.refresh_rate > 0 ? mode.refresh_rate : 60), D3DFMT_X8R8G8B8};
      // Makes the desktop size selectable for full screen in both formats, comparing size and
      // format but not refresh rate. A 1920 x 1080 desktop grows the list from six modes to eight;
      // an 800 x 600 one adds nothing.
      for (D3DFORMAT f : {D3DFMT_X8R8G8B8, D3DFMT_R5G6B5}) {
        bool listed = false;
        for (const D3DDISPLAYMODE& m : a.modes)
          if (m.Width == a.desktop.Width && m.Height == a.desktop.Height && m.Format == f) listed = true;
        if (!listed) a.modes.push_back({a.desktop.Width, a.desktop.Height, a.desktop.RefreshRate, f});
      }
    }
  }
  return a;
}

}  // namespace

// Takes the backend as an argument, so a caller can bypass both the environment and the injected
// failures that Direct3DCreate8 looks at. A wrong SDK version is refused before anything is
// allocated. The caller owns the returned reference.
IDirect3D8* CreateDirect3D8(D3DBackend backend, UINT sdkVersion) {
  if (sdkVersion != D3D_SDK_VERSION) {
    d3d8::ReportInvalid("Direct3DCreate8", "SDK version " + std::to_string(sdkVersion) + " is not " +
                                               std::to_string(D3D_SDK_VERSION));
    return nullptr;
  }
  std::vector<D3DFakeAdapter> adapters;
  if (backend == D3DBackend::Recording) {
    // The list is copied while the lock is held, so a later SetD3DFakeAdapters cannot change what
    // this object reports.
    std::lock_guard<std::mutex> lock(Settings().mutex);
    adapters = Settings().fakeAdapters ? *Settings().fakeAdapters : std::vector<D3DFakeAdapter>{DefaultD3DAdapter()};
  } else {
    adapters.push_back(GlAdapter());
  }
  return new d3d8::Direct3D8(backend, std::move(adapters));
}

}  // namespace platform

// An injected failure is consumed before the version check and the backend choice. Since this
// entry point returns a pointer, the injected HRESULT is dropped and the caller sees only null.
IDirect3D8* WINAPI Direct3DCreate8(UINT sdkVersion) {
  HRESULT hr;
  if (platform::d3d8::ConsumeInjectedFailure("Direct3DCreate8", &hr)) return nullptr;
  return platform::CreateDirect3D8(platform::CurrentD3DBackend(), sdkVersion);
}

namespace platform::d3d8 {

// The object keeps its own adapter list for life, and the answers of the methods below are
// computed from it. When recording, it also logs its own creation, with D3D_SDK_VERSION as the
// argument because CreateDirect3D8 lets no other version through.
Direct3D8::Direct3D8(D3DBackend backend, std::vector<D3DFakeAdapter> adapters)
    : backend_(backend), adapters_(std::move(adapters)), label_(MakeLabel("d3d")) {
  // The label is filed under the IDirect3D8 pointer, the address callers hold. The destructor has
  // to make the same cast, or it would look up a different key.
  RegisterLabel(static_cast<IDirect3D8*>(this), label_);
  // Ordinals follow the position in the list and overwrite whatever the supplied caps held.
  for (UINT i = 0; i < adapters_.size(); ++i) adapters_[i].caps.AdapterOrdinal = i;
  if (Recording()) {
    D3DCall call;
    call.method = "Direct3DCreate8";
    call.args = {std::to_string(D3D_SDK_VERSION)};
    AppendCall(std::move(call), nullptr, D3DPT_TRIANGLELIST, 0);
  }
}

Direct3D8::~Direct3D8() { UnregisterLabel(static_cast<IDirect3D8*>(this)); }

// Both accepted identifiers yield the same pointer, as COM identity requires, with a reference the
// caller must release. An unknown identifier sets the output to null, so no stale pointer survives
// a failure.
HRESULT Direct3D8::QueryInterface(REFIID riid, void** object) {
  if (!object) return E_POINTER;
  if (riid == IID_IDirect3D8 || riid == IID_IUnknown) {
    AddRef();
    *object = static_cast<IDirect3D8*>(this);
    return S_OK;
  }
  *object = nullptr;
  return E_NOINTERFACE;
}

ULONG Direct3D8::AddRef() { return ++refs_; }

// The new count is held in a local because the member is gone once the object deletes itself. This
// also means the object must have been created with new.
ULONG Direct3D8::Release() {
  ULONG n = --refs_;
  if (n == 0) delete this;
  return n;
}

HRESULT Direct3D8::RegisterSoftwareDevice(void* initializeFunction) {
  // The HRESULT methods share this shape: a Call is made first, an injected result returns before
  // the arguments are checked, and other results leave through call.Return. Methods that return a
  // count or a handle do not consult the injection.
  Call call(Recording(), "IDirect3D8::RegisterSoftwareDevice", initializeFunction);
  if (call.Injected()) return call.InjectedResult();
  NotSupported("IDirect3D8::RegisterSoftwareDevice", "software rasterizers");
  return call.Return(D3DERR_INVALIDCALL);
}

UINT Direct3D8::GetAdapterCount() {
  Call call(Recording(), "IDirect3D8::GetAdapterCount");
  return static_cast<UINT>(adapters_.size());
}

HRESULT Direct3D8::GetAdapterIdentifier(UINT adapter, DWORD flags, D3DADAPTER_IDENTIFIER8* id) {
  Call call(Recording(), "IDirect3D8::GetAdapterIdentifier", adapter, flags, id);
  if (call.Injected()) return call.InjectedResult();
  // The index is unsigned, so one upper bound covers it. On each failure path the caller's
  // structure is left untouched, and flags plays no part in the answer.
  if (adapter >= adapters_.size() || !id) return call.Return(D3DERR_INVALIDCALL);
  // Lets a configured adapter fail this query with a code of its own.
  if (FAILED(adapters_[adapter].identifierResult)) return call.Return(adapters_[adapter].identifierResult);
  *id = adapters_[adapter].identifier;
  return call.Return(D3D_OK);
}

UINT Direct3D8::GetAdapterModeCount(UINT adapter) {
  Call call(Recording(), "IDirect3D8::GetAdapterModeCount", adapter);
  // Zero for an unknown adapter makes a caller's enumeration loop end without running.
  if (adapter >= adapters_.size()) return 0;
  return static_cast<UINT>(adapters_[adapter].modes.size());
}

HRESULT Direct3D8::EnumAdapterModes(UINT adapter, UINT mode, D3DDISPLAYMODE* displayMode) {
  Call call(Recording(), "IDirect3D8::EnumAdapterModes", adapter, mode, displayMode);
  if (call.Injected()) return call.InjectedResult();
  // The order matters: the adapter index must be proved valid before the last test uses it to
  // reach the mode list.
  if (adapter >= adapters_.size() || !displayMode || mode >= adapters_[adapter].modes.size())
    return call.Return(D3DERR_INVALIDCALL);
  *displayMode = adapters_[adapter].modes[mode];
  return call.Return(D3D_OK);
}

HRESULT Direct3D8::GetAdapterDisplayMode(UINT adapter, D3DDISPLAYMODE* displayMode) {
  Call call(Recording(), "IDirect3D8::GetAdapterDisplayMode", adapter, displayMode);
  if (call.Injected()) return call.InjectedResult();
  if (adapter >= adapters_.size() || !displayMode) return call.Return(D3DERR_INVALIDCALL);
  *displayMode = adapters_[adapter].desktop;
  return call.Return(D3D_OK);
}

// The decision behind CheckDeviceType, kept apart from it so that ValidatePresentation can ask the
// same question without creating a Call. Both therefore agree on which combinations exist.
HRESULT Direct3D8::DeviceTypeAnswer(UINT adapter, D3DDEVTYPE type, D3DFORMAT display, D3DFORMAT backBuffer,
                                    BOOL windowed) const {
  if (adapter >= adapters_.size()) return D3DERR_INVALIDCALL;
  const D3DFakeAdapter& a = adapters_[adapter];
  // When set, this callback replaces all the rules below, including the device type test. Only the
  // adapter bound is still checked first.
  if (a.checkDeviceType) return a.checkDeviceType(type, display, backBuffer, windowed);
  if (type != D3DDEVTYPE_HAL && !(type == D3DDEVTYPE_REF && a.referenceDevice)) return D3DERR_NOTAVAILABLE;
  // A windowed device has to live with the current desktop format, while a full-screen one may use
  // the format of any listed mode.
  if (windowed) {
    if (display != a.desktop.Format) return D3DERR_NOTAVAILABLE;
  } else {
    bool listed = false;
    for (const D3DDISPLAYMODE& m : a.modes) listed = listed || m.Format == display;
    if (!listed) return D3DERR_NOTAVAILABLE;
  }
  if (!Contains(a.backBufferFormats, backBuffer)) return D3DERR_NOTAVAILABLE;
  // When ColorBits gives 32 for the display, it must give 32 for the back buffer too, so alpha may
  // differ: A8R8G8B8 goes with X8R8G8B8. Other displays need the identical format, except that
  // X1R5G5B5 also takes its alpha twin. An R5G6B5 display thus refuses an X1R5G5B5 back buffer.
  bool matches = ColorBits(display) == 32 ? ColorBits(backBuffer) == 32
                                          : (backBuffer == display ||
                                             (display == D3DFMT_X1R5G5B5 && backBuffer == D3DFMT_A1R5G5B5));
  return matches ? D3D_OK : D3DERR_NOTAVAILABLE;
}

HRESULT Direct3D8::CheckDeviceType(UINT adapter, D3DDEVTYPE type, D3DFORMAT displayFormat,
                                   D3DFORMAT backBufferFormat, BOOL windowed) {
  Call call(Recording(), "IDirect3D8::CheckDeviceType", adapter, type, displayFormat, backBufferFormat, windowed);
  if (call.Injected()) return call.InjectedResult();
  return call.Return(DeviceTypeAnswer(adapter, type, displayFormat, backBufferFormat, windowed));
}

// Decides CheckDeviceFormat and the automatic depth buffer test in ValidatePresentation. The tests
// run in order: adapter bound, callback, device type, display format, and finally the list that
// suits the usage and resource type.
HRESULT Direct3D8::FormatAnswer(UINT adapter, D3DDEVTYPE type, D3DFORMAT adapterFormat, DWORD usage,
                                D3DRESOURCETYPE rtype, D3DFORMAT format) const {
  if (adapter >= adapters_.size()) return D3DERR_INVALIDCALL;
  const D3DFakeAdapter& a = adapters_[adapter];
  if (a.checkDeviceFormat) return a.checkDeviceFormat(type, adapterFormat, usage, rtype, format);
  if (type != D3DDEVTYPE_HAL && !(type == D3DDEVTYPE_REF && a.referenceDevice)) return D3DERR_NOTAVAILABLE;
  // The desktop format counts even when no listed mode has it, so windowed use does not depend on
  // the mode list.
  bool display = adapterFormat == a.desktop.Format;
  for (const D3DDISPLAYMODE& m : a.modes) display = display || m.Format == adapterFormat;
  if (!display) return D3DERR_NOTAVAILABLE;
  bool ok = false;
  // Depth-stencil usage is tested first and wins if both usage bits are set. Depth formats are
  // accepted for surfaces only.
  if (usage & D3DUSAGE_DEPTHSTENCIL) {
    ok = rtype == D3DRTYPE_SURFACE && Contains(a.depthStencilFormats, format);
  } else if (usage & D3DUSAGE_RENDERTARGET) {
    // Cube and volume textures are refused as render targets, whatever their own lists contain.
    ok = (rtype == D3DRTYPE_SURFACE || rtype == D3DRTYPE_TEXTURE) && Contains(a.renderTargetFormats, format);
  } else {
    switch (rtype) {
      case D3DRTYPE_TEXTURE: ok = Contains(a.textureFormats, format); break;
      case D3DRTYPE_CUBETEXTURE: ok = Contains(a.cubeTextureFormats, format); break;
      case D3DRTYPE_VOLUMETEXTURE: ok = Contains(a.volumeTextureFormats, format); break;
      // A plain surface may hold what either a texture or a render target can.
      case D3DRTYPE_SURFACE:
        ok = Contains(a.textureFormats, format) || Contains(a.renderTargetFormats, format);
        break;
      // Buffers have no format list; they accept just their own marker formats.
      case D3DRTYPE_VERTEXBUFFER: ok = format == D3DFMT_VERTEXDATA; break;
      case D3DRTYPE_INDEXBUFFER: ok = format == D3DFMT_INDEX16 || format == D3DFMT_INDEX32; break;
      default: ok = false; break;
    }
  }
  return ok ? D3D_OK : D3DERR_NOTAVAILABLE;
}

HRESULT Direct3D8::CheckDeviceFormat(UINT adapter, D3DDEVTYPE type, D3DFORMAT adapterFormat, DWORD usage,
                                     D3DRESOURCETYPE resourceType, D3DFORMAT checkFormat) {
  Call call(Recording(), "IDirect3D8::CheckDeviceFormat", adapter, type, adapterFormat, usage, resourceType,
            checkFormat);
  if (call.Injected()) return call.InjectedResult();
  return call.Return(FormatAnswer(adapter, type, adapterFormat, usage, resourceType, checkFormat));
}

// Without a callback, the surface format and the windowed flag have no influence on the answer.
HRESULT Direct3D8::MultiSampleAnswer(UINT adapter, D3DDEVTYPE type, D3DFORMAT surface, BOOL windowed,
                                     D3DMULTISAMPLE_TYPE multiSample) const {
  if (adapter >= adapters_.size()) return D3DERR_INVALIDCALL;
  const D3DFakeAdapter& a = adapters_[adapter];
  if (a.checkMultiSample) return a.checkMultiSample(type, surface, windowed, multiSample);
  if (type != D3DDEVTYPE_HAL && !(type == D3DDEVTYPE_REF && a.referenceDevice)) return D3DERR_NOTAVAILABLE;
  // No multisampling is accepted even if the adapter's list omits it or is empty, so ordinary
  // device creation does not depend on that list.
  if (multiSample == D3DMULTISAMPLE_NONE) return D3D_OK;
  return Contains(a.multiSampleTypes, multiSample) ? D3D_OK : D3DERR_NOTAVAILABLE;
}

HRESULT Direct3D8::CheckDeviceMultiSampleType(UINT adapter, D3DDEVTYPE type, D3DFORMAT surfaceFormat,
                                              BOOL windowed, D3DMULTISAMPLE_TYPE multiSample) {
  Call call(Recording(), "IDirect3D8::CheckDeviceMultiSampleType", adapter, type, surfaceFormat, windowed,
            multiSample);
  if (call.Injected()) return call.InjectedResult();
  return call.Return(MultiSampleAnswer(adapter, type, surfaceFormat, windowed, multiSample));
}

// Checks that each format is listed, not that the two suit each other: R5G6B5 with D24S8 passes on
// the default adapter. The adapter format matters only to the callback.
HRESULT Direct3D8::DepthMatchAnswer(UINT adapter, D3DDEVTYPE type, D3DFORMAT adapterFormat,
                                    D3DFORMAT renderTarget, D3DFORMAT depth) const {
  if (adapter >= adapters_.size()) return D3DERR_INVALIDCALL;
  const D3DFakeAdapter& a = adapters_[adapter];
  if (a.checkDepthStencilMatch) return a.checkDepthStencilMatch(type, adapterFormat, renderTarget, depth);
  if (type != D3DDEVTYPE_HAL && !(type == D3DDEVTYPE_REF && a.referenceDevice)) return D3DERR_NOTAVAILABLE;
  // Back-buffer formats count as colour targets as well. The default adapter needs this for
  // A1R5G5B5, which it lists as a back buffer but not as a render target.
  bool ok = Contains(a.depthStencilFormats, depth) &&
            (Contains(a.renderTargetFormats, renderTarget) || Contains(a.backBufferFormats, renderTarget));
  return ok ? D3D_OK : D3DERR_NOTAVAILABLE;
}

HRESULT Direct3D8::CheckDepthStencilMatch(UINT adapter, D3DDEVTYPE type, D3DFORMAT adapterFormat,
                                          D3DFORMAT renderTargetFormat, D3DFORMAT depthStencilFormat) {
  Call call(Recording(), "IDirect3D8::CheckDepthStencilMatch", adapter, type, adapterFormat, renderTargetFormat,
            depthStencilFormat);
  if (call.Injected()) return call.InjectedResult();
  return call.Return(DepthMatchAnswer(adapter, type, adapterFormat, renderTargetFormat, depthStencilFormat));
}

HRESULT Direct3D8::GetDeviceCaps(UINT adapter, D3DDEVTYPE type, D3DCAPS8* caps) {
  Call call(Recording(), "IDirect3D8::GetDeviceCaps", adapter, type, caps);
  if (call.Injected()) return call.InjectedResult();
  if (adapter >= adapters_.size() || !caps) return call.Return(D3DERR_INVALIDCALL);
  const D3DFakeAdapter& a = adapters_[adapter];
  if (type != D3DDEVTYPE_HAL && !(type == D3DDEVTYPE_REF && a.referenceDevice))
    return call.Return(D3DERR_NOTAVAILABLE);
  if (FAILED(a.capsResult)) return call.Return(a.capsResult);
  *caps = a.caps;
  // The stored caps describe one device type, so the requested one is written over it; a reference
  // device then reports itself as such.
  caps->DeviceType = type;
  caps->AdapterOrdinal = adapter;
  return call.Return(D3D_OK);
}

HMONITOR Direct3D8::GetAdapterMonitor(UINT adapter) {
  Call call(Recording(), "IDirect3D8::GetAdapterMonitor", adapter);
  if (adapter >= adapters_.size()) return nullptr;
  // One is added so that adapter 0 gives a non-null handle, null being the answer for an unknown
  // adapter. The value is just a token made from the index, not a handle obtained from the window
  // system.
  return reinterpret_cast<HMONITOR>(static_cast<UINT_PTR>(adapter + 1));
}

// Checks the presentation parameters and fills in defaults in the caller's structure as it goes.
// The adapter index must already be valid, since it is used unchecked. Defaults written before a
// later test fails stay in the structure. Every refusal returns D3DERR_INVALIDCALL.
HRESULT Direct3D8::ValidatePresentation(UINT adapter, D3DDEVTYPE type, D3DPRESENT_PARAMETERS* p, HWND focusWindow,
                                        const char* method) const {
  if (!p) return D3DERR_INVALIDCALL;
  const D3DFakeAdapter& a = adapters_[adapter];
  if (p->BackBufferCount == 0) p->BackBufferCount = 1;
  // Too many buffers is still a failure, but the largest allowed count is written back so the
  // caller can simply retry. With a limit of 3, a request for 5 fails and leaves 3 behind.
  if (p->BackBufferCount > a.maxBackBufferCount) {
    ReportInvalid(method, "back-buffer count " + std::to_string(p->BackBufferCount) + " lowered to " +
                              std::to_string(a.maxBackBufferCount));
    p->BackBufferCount = a.maxBackBufferCount;
    return D3DERR_INVALIDCALL;
  }
  // A range test suffices because the swap effects are consecutive, from 1 to 4. A zeroed
  // structure is caught here.
  if (p->SwapEffect < D3DSWAPEFFECT_DISCARD || p->SwapEffect > D3DSWAPEFFECT_COPY_VSYNC) {
    ReportInvalid(method, "unknown swap effect " + std::to_string(p->SwapEffect));
    return D3DERR_INVALIDCALL;
  }
  // Relies on the count having been normalized above: a request for 0 has become 1 by now and
  // passes.
  if ((p->SwapEffect == D3DSWAPEFFECT_COPY || p->SwapEffect == D3DSWAPEFFECT_COPY_VSYNC) && p->BackBufferCount > 1) {
    ReportInvalid(method, "a copy swap effect takes one back buffer");
    return D3DERR_INVALIDCALL;
  }
  if (p->MultiSampleType != D3DMULTISAMPLE_NONE && p->SwapEffect != D3DSWAPEFFECT_DISCARD) {
    ReportInvalid(method, "multisampling needs D3DSWAPEFFECT_DISCARD");
    return D3DERR_INVALIDCALL;
  }
  if ((p->Flags & D3DPRESENTFLAG_LOCKABLE_BACKBUFFER) && p->MultiSampleType != D3DMULTISAMPLE_NONE) {
    ReportInvalid(method, "a multisampled back buffer cannot be lockable");
    return D3DERR_INVALIDCALL;
  }
  D3DFORMAT display;
  if (p->Windowed) {
    display = a.desktop.Format;
    // Only a windowed device may leave the format open. In full screen, an unknown format goes to
    // DeviceTypeAnswer as it stands.
    if (p->BackBufferFormat == D3DFMT_UNKNOWN) p->BackBufferFormat = display;
    if (p->FullScreen_RefreshRateInHz != 0 || p->FullScreen_PresentationInterval != D3DPRESENT_INTERVAL_DEFAULT) {
      ReportInvalid(method, "a windowed device takes refresh rate 0 and the default interval");
      return D3DERR_INVALIDCALL;
    }
    // Only the dimension that is zero gets replaced: 640 x 0 in a window with an 800 x 600 client
    // area becomes 640 x 600. The device window is preferred to the focus window, and an empty
    // client area is refused.
    if (p->BackBufferWidth == 0 || p->BackBufferHeight == 0) {
      RECT client{};
      HWND window = p->hDeviceWindow ? p->hDeviceWindow : focusWindow;
      if (window && GetClientRect(window, &client) && client.right > client.left &&
          client.bottom > client.top) {
        if (p->BackBufferWidth == 0) p->BackBufferWidth = static_cast<UINT>(client.right - client.left);
        if (p->BackBufferHeight == 0) p->BackBufferHeight = static_cast<UINT>(client.bottom - client.top);
      } else {
        ReportInvalid(method, "no back-buffer size and no window client size");
        return D3DERR_INVALIDCALL;
      }
    }
  } else {
    // Takes the first mode with the right size, a fitting refresh rate and a format the back
    // buffer can go with. On the default adapter, 800 x 600 with an R5G6B5 back buffer passes over
    // the X8R8G8B8 mode at index 1 and settles on index 4, which makes R5G6B5 the display format.
    const D3DDISPLAYMODE* found = nullptr;
    for (const D3DDISPLAYMODE& m : a.modes) {
      if (m.Width != p->BackBufferWidth || m.Height != p->BackBufferHeight) continue;
      // A requested rate of 0 accepts the mode's own rate; other values must match exactly.
      if (p->FullScreen_RefreshRateInHz != 0 && m.RefreshRate != p->FullScreen_RefreshRateInHz) continue;
      if (SUCCEEDED(DeviceTypeAnswer(adapter, type, m.Format, p->BackBufferFormat, FALSE))) {
        found = &m;
        break;
      }
    }
    if (!found) {
      ReportInvalid(method, "no display mode " + std::to_string(p->BackBufferWidth) + " x " +
                                std::to_string(p->BackBufferHeight) + " for format " +
                                std::to_string(p->BackBufferFormat));
      return D3DERR_INVALIDCALL;
    }
    display = found->Format;
  }
  // Decisive for windowed devices, which have not been asked yet. A full-screen request already
  // passed this test in the mode search, so a callback sees that question twice.
  HRESULT hr = DeviceTypeAnswer(adapter, type, display, p->BackBufferFormat, p->Windowed);
  if (FAILED(hr)) {
    ReportInvalid(method, "back-buffer format " + std::to_string(p->BackBufferFormat) + " refused");
    return D3DERR_INVALIDCALL;
  }
  if (FAILED(MultiSampleAnswer(adapter, type, p->BackBufferFormat, p->Windowed, p->MultiSampleType))) {
    ReportInvalid(method, "multisample type " + std::to_string(p->MultiSampleType) + " refused");
    return D3DERR_INVALIDCALL;
  }
  // The depth format is looked at only when the automatic buffer is requested. It must be usable
  // as a depth surface and also be accepted together with the back buffer, whose format has been
  // filled in by now.
  if (p->EnableAutoDepthStencil) {
    if (FAILED(FormatAnswer(adapter, type, display, D3DUSAGE_DEPTHSTENCIL, D3DRTYPE_SURFACE,
                            p->AutoDepthStencilFormat)) ||
        FAILED(DepthMatchAnswer(adapter, type, display, p->BackBufferFormat, p->AutoDepthStencilFormat))) {
      ReportInvalid(method, "depth-stencil format " + std::to_string(p->AutoDepthStencilFormat) + " refused");
      return D3DERR_INVALIDCALL;
    }
  }
  return D3D_OK;
}

namespace {

// Renders the parameters for the recorded call. A null pointer has its own text, and snprintf cuts
// the result to fit the buffer.
std::string PresentationText(const D3DPRESENT_PARAMETERS* p) {
  if (!p) return "null";
  char text[256];
  std::snprintf(text, sizeof text, "{%u x %u, format %d, count %u, ms %d, swap %d, windowed %d, depth %d/%d, flags %u, %u Hz, interval 0x%X}",
                p->BackBufferWidth, p->BackBufferHeight, p->BackBufferFormat, p->BackBufferCount, p->MultiSampleType,
                p->SwapEffect, p->Windowed, p->EnableAutoDepthStencil, p->AutoDepthStencilFormat, p->Flags,
                p->FullScreen_RefreshRateInHz, p->FullScreen_PresentationInterval);
  return text;
}

}  // namespace

// Filters the request in stages: pointers and adapter, device type, vertex processing flags, then
// the presentation parameters. Only after that are a renderer and a device built.
HRESULT Direct3D8::CreateDevice(UINT adapter, D3DDEVTYPE type, HWND focusWindow, DWORD behaviorFlags,
                                D3DPRESENT_PARAMETERS* parameters, IDirect3DDevice8** device) {
  Call call(Recording(), "IDirect3D8::CreateDevice", adapter, type, focusWindow, behaviorFlags);
  // The text is taken before ValidatePresentation fills in defaults, so the record shows what the
  // caller passed.
  call.AddArg(PresentationText(parameters));
  // Cleared ahead of every return, injected ones included, so a failed call leaves null rather
  // than an old pointer.
  if (device) *device = nullptr;
  if (call.Injected()) return call.InjectedResult();
  if (adapter >= adapters_.size() || !device || !parameters) return call.Return(D3DERR_INVALIDCALL);
  if (type != D3DDEVTYPE_HAL && !(type == D3DDEVTYPE_REF && adapters_[adapter].referenceDevice))
    return call.Return(D3DERR_NOTAVAILABLE);
  DWORD processing = behaviorFlags & (D3DCREATE_SOFTWARE_VERTEXPROCESSING | D3DCREATE_HARDWARE_VERTEXPROCESSING |
                                      D3DCREATE_MIXED_VERTEXPROCESSING);
  // Comparing the masked bits with each single flag rejects both none and several: software and
  // hardware together equal neither value.
  if (processing != D3DCREATE_SOFTWARE_VERTEXPROCESSING && processing != D3DCREATE_HARDWARE_VERTEXPROCESSING &&
      processing != D3DCREATE_MIXED_VERTEXPROCESSING) {
    ReportInvalid("IDirect3D8::CreateDevice", "exactly one vertex-processing flag is needed");
    return call.Return(D3DERR_INVALIDCALL);
  }
  if ((behaviorFlags & D3DCREATE_PUREDEVICE) && processing != D3DCREATE_HARDWARE_VERTEXPROCESSING) {
    ReportInvalid("IDirect3D8::CreateDevice", "a pure device needs hardware vertex processing");
    return call.Return(D3DERR_INVALIDCALL);
  }
  // This may change the caller's structure, and the device below is built from the completed
  // values, so it has to come first.
  HRESULT hr = ValidatePresentation(adapter, type, parameters, focusWindow, "IDirect3D8::CreateDevice");
  if (FAILED(hr)) return call.Return(hr);
  std::unique_ptr<Renderer> renderer = Recording() ? CreateRecordingRenderer() : CreateGlRenderer();
  Device* made = new Device(this, adapter, type, focusWindow, behaviorFlags, *parameters, std::move(renderer));
  // A device that cannot start gives up its reference through Release, as it is a counted object,
  // and it is never handed out; the output stays null.
  if (!made->Start()) {
    made->Release();
    return call.Return(D3DERR_NOTAVAILABLE);
  }
  *device = made;
  // Added only on success, this ties the recorded creation to the label of the new device.
  call.AddArg(made->Label());
  return call.Return(D3D_OK);
}

}  // namespace platform::d3d8
