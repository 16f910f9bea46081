// Test controls of the Direct3D 8 stand-in: which backend Direct3DCreate8
// uses, the fake adapters of the recording backend, the log of calls with state
// snapshots at every draw, injected failures, simulated device loss and a
// read-back of the render target.
//
// Backends: D3DBackend::Gl draws with OpenGL (offscreen through EGL when the
// device window has no SDL window); D3DBackend::Recording keeps resources in
// memory, draws nothing, fills cleared surfaces and records every call.
// Direct3DCreate8 takes VORN_D3D_BACKEND=gl|recording unless SetD3DBackend
// chose one.
#pragma once

#include <d3d8.h>

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

enum class D3DBackend { Gl, Recording };

// The backend of Direct3DCreate8 from now on; nullopt goes back to the
// environment variable (and its default, gl).
void SetD3DBackend(std::optional<D3DBackend> backend);
// The backend Direct3DCreate8 would use now.
D3DBackend CurrentD3DBackend();
// A Direct3D object of the given backend regardless of the setting.
IDirect3D8* CreateDirect3D8(D3DBackend backend, UINT sdkVersion = D3D_SDK_VERSION);

// ---- adapters ------------------------------------------------------------------
// One adapter as the recording backend reports it (the OpenGL backend reports
// DefaultD3DAdapter() with its own identifier and texture limits). The Check*
// answers come from the lists unless a hook is set; a hook answers instead.
struct D3DFakeAdapter {
  D3DADAPTER_IDENTIFIER8 identifier{};
  HRESULT identifierResult = D3D_OK;  // what GetAdapterIdentifier answers
  D3DDISPLAYMODE desktop{};           // GetAdapterDisplayMode
  std::vector<D3DDISPLAYMODE> modes;  // EnumAdapterModes, in this order
  D3DCAPS8 caps{};                    // GetDeviceCaps (DeviceType and AdapterOrdinal are filled in)
  HRESULT capsResult = D3D_OK;
  bool referenceDevice = false;       // D3DDEVTYPE_REF passes CheckDeviceType and CreateDevice
  UINT maxBackBufferCount = 3;        // CreateDevice / Reset lower a larger count and fail
  // CheckDeviceType: the back-buffer format must be listed and match the display
  // format's depth (32-bit with 32-bit, 16-bit with 16-bit); windowed needs the
  // desktop format as the display format; full screen a format of the modes.
  std::vector<D3DFORMAT> backBufferFormats;
  // CheckDeviceFormat by usage and resource type.
  std::vector<D3DFORMAT> textureFormats;        // usage 0, D3DRTYPE_TEXTURE
  std::vector<D3DFORMAT> cubeTextureFormats;    // usage 0, D3DRTYPE_CUBETEXTURE
  std::vector<D3DFORMAT> volumeTextureFormats;  // usage 0, D3DRTYPE_VOLUMETEXTURE
  std::vector<D3DFORMAT> renderTargetFormats;   // D3DUSAGE_RENDERTARGET, surface or texture
  std::vector<D3DFORMAT> depthStencilFormats;   // D3DUSAGE_DEPTHSTENCIL; also CheckDepthStencilMatch
  std::vector<D3DMULTISAMPLE_TYPE> multiSampleTypes;  // CheckDeviceMultiSampleType
  std::function<HRESULT(D3DDEVTYPE, D3DFORMAT display, D3DFORMAT backBuffer, BOOL windowed)> checkDeviceType;
  std::function<HRESULT(D3DDEVTYPE, D3DFORMAT adapterFormat, DWORD usage, D3DRESOURCETYPE, D3DFORMAT)>
      checkDeviceFormat;
  std::function<HRESULT(D3DDEVTYPE, D3DFORMAT surface, BOOL windowed, D3DMULTISAMPLE_TYPE)> checkMultiSample;
  std::function<HRESULT(D3DDEVTYPE, D3DFORMAT adapterFormat, D3DFORMAT renderTarget, D3DFORMAT depth)>
      checkDepthStencilMatch;
};

// A plain hardware adapter: desktop 1024 x 768 X8R8G8B8 at 60 Hz; modes 640 x 480,
// 800 x 600 and 1024 x 768 in X8R8G8B8 and R5G6B5 at 60 Hz; the back buffers,
// textures and render targets of 16 and 32 bits; D16, D24S8, D24X8 and D32
// depth; no multisampling; caps of a hardware transform-and-light device with
// 2048 x 2048 textures, mip maps and every filter up to linear.
D3DFakeAdapter DefaultD3DAdapter();
// The adapters of recording Direct3D objects created from now on (one default
// adapter unless set; an empty list gives no adapter at all).
void SetD3DFakeAdapters(std::vector<D3DFakeAdapter> adapters);
void ResetD3DFakeAdapters();

// ---- call log ---------------------------------------------------------------------
// One call of the recording backend. Numbers are decimal, floats "%g", objects
// their labels ("null", "device#1", "texture#3", "surface#4", "vb#5", "ib#6").
struct D3DCall {
  std::string method;             // "IDirect3DDevice8::SetRenderState"
  std::vector<std::string> args;  // "7", "1"
  HRESULT result = D3D_OK;
  std::string Text() const;       // "IDirect3DDevice8::SetRenderState(7, 1) = 0x00000000"
  DWORD Arg(size_t i) const;      // args[i] read as a number (0 when it is not one)
};

// What the device held when it drew (recording backend).
struct D3DStateSnapshot {
  std::array<DWORD, VORN_D3DRS_COUNT> renderStates{};
  std::array<std::array<DWORD, VORN_D3DTSS_COUNT>, 8> stageStates{};
  std::array<std::string, 8> textures;  // labels
  D3DMATRIX world{}, view{}, projection{};
  std::array<D3DMATRIX, 8> textureTransforms{};
  D3DMATERIAL8 material{};
  D3DVIEWPORT8 viewport{};
  DWORD vertexShader = 0;
  std::string streamSource;  // stream 0
  UINT streamStride = 0;
  std::string indices;
  UINT baseVertexIndex = 0;
  std::string renderTarget, depthStencil;
  DWORD RenderState(D3DRENDERSTATETYPE state) const { return renderStates[state]; }
  DWORD StageState(DWORD stage, D3DTEXTURESTAGESTATETYPE type) const { return stageStates[stage][type]; }
};

struct D3DDraw {
  size_t callIndex = 0;  // into D3DCalls()
  std::string method;    // "IDirect3DDevice8::DrawIndexedPrimitive", ...
  D3DPRIMITIVETYPE primitiveType = D3DPT_TRIANGLELIST;
  UINT primitiveCount = 0;
  D3DStateSnapshot state;
};

// Off: recording objects keep no log of their calls and draws (so that drawing
// benchmarks measure the caller, not the log); failures can still be injected.
// On from the start.
void SetD3DCallLogging(bool on);
bool D3DCallLogging();

// Every recorded call and draw of every recording object since the last clear.
std::vector<D3DCall> D3DCalls();
std::vector<D3DDraw> D3DDraws();
// The method names of D3DCalls() in order; with a prefix only those that start
// with it ("IDirect3DDevice8::" keeps the device's calls).
std::vector<std::string> D3DCallNames(std::string_view prefix = {});
size_t CountD3DCalls(std::string_view method);
void ClearD3DCalls();

// The device's state now (either backend).
D3DStateSnapshot D3DCurrentState(IDirect3DDevice8* device);
// The label of an object of the stand-in ("null" for null).
std::string D3DLabelOf(const void* object);

// ---- failures -----------------------------------------------------------------------
// The next `times` calls of `method` (a name as in the log, e.g.
// "IDirect3D8::CreateDevice", "IDirect3DDevice8::CreateTexture",
// "IDirect3DVertexBuffer8::Lock") answer `hr` without effect, after `skip`
// calls that go through. times < 0: every call. Either backend.
void InjectD3DFailure(std::string method, HRESULT hr, int times = 1, int skip = 0);
void ClearD3DFailures();

// Device loss, simulated on either backend: LoseD3DDevice makes
// TestCooperativeLevel, Present and Reset answer D3DERR_DEVICELOST;
// MakeD3DDeviceResettable then makes TestCooperativeLevel answer
// D3DERR_DEVICENOTRESET and lets Reset succeed, which ends the loss.
void LoseD3DDevice(IDirect3DDevice8* device);
void MakeD3DDeviceResettable(IDirect3DDevice8* device);

// ---- backend counters ------------------------------------------------------------------
// What a device's backend did, counted per frame; a frame ends at Present.
// The recording backend makes no OpenGL calls; its index checks count alike.
struct D3DBackendCounters {
  uint64_t glCalls = 0;         // every OpenGL call of the backend
  uint64_t stateChanges = 0;    // those that change what later draws use: enables, blend, depth, stencil,
                                // masks, viewport, scissor, bindings, programs, uniforms, attributes
  uint64_t drawCalls = 0;       // OpenGL draw calls
  uint64_t culledDraws = 0;     // draws left out whole: every vertex beyond one side of the view
  uint64_t uploadedBytes = 0;   // vertex and index bytes handed to OpenGL
  uint64_t indicesScanned = 0;  // indices that draw checks read one by one
};
// The frame being drawn (since the last Present) and the last presented one.
D3DBackendCounters D3DFrameCounters(IDirect3DDevice8* device);
D3DBackendCounters D3DLastFrameCounters(IDirect3DDevice8* device);
// While on, the device keeps the names of its OpenGL calls ("glDepthFunc", ...)
// in order; off from the start.
void TraceD3DGlCalls(IDirect3DDevice8* device, bool on);
// The names kept since tracing began or since the last take; taking empties the list.
std::vector<std::string> TakeD3DGlCallTrace(IDirect3DDevice8* device);

// ---- pixels ---------------------------------------------------------------------------
// The current render target as ARGB values, rows from the top (either backend;
// the back buffer need not be lockable).
std::vector<D3DCOLOR> ReadD3DRenderTarget(IDirect3DDevice8* device, UINT* width = nullptr, UINT* height = nullptr);
D3DCOLOR ReadD3DPixel(IDirect3DDevice8* device, UINT x, UINT y);

}  // namespace platform
