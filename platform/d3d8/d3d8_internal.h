// Shared pieces of the Direct3D 8 stand-in: reference counting, the call log and
// injected failures, formats and vertex layouts, the objects and the renderer
// interface that the two backends implement.
#pragma once

#include <d3d8.h>
#include <platform/d3d8_testing.h>

#include "d3d8_resource_methods.h"

#include <array>
#include <atomic>
#include <bitset>
#include <cstdio>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace platform::d3d8 {

// ---- reference counting --------------------------------------------------------
template <class T>
class ComPtr {
 public:
  ComPtr() = default;
  ComPtr(T* p) : p_(p) { if (p_) p_->AddRef(); }  // NOLINT: implicit on purpose
  ComPtr(const ComPtr& o) : p_(o.p_) { if (p_) p_->AddRef(); }
  ComPtr(ComPtr&& o) noexcept : p_(o.p_) { o.p_ = nullptr; }
  ~ComPtr() { if (p_) p_->Release(); }
  ComPtr& operator=(const ComPtr& o) { Reset(o.p_); return *this; }
  ComPtr& operator=(ComPtr&& o) noexcept {
    if (this != &o) { T* old = p_; p_ = o.p_; o.p_ = nullptr; if (old) old->Release(); }
    return *this;
  }
  ComPtr& operator=(T* p) { Reset(p); return *this; }
  void Reset(T* p = nullptr) {
    if (p) p->AddRef();
    T* old = p_;
    p_ = p;
    if (old) old->Release();
  }
  // Takes over a reference the caller already owns.
  static ComPtr Adopt(T* p) { ComPtr c; c.p_ = p; return c; }
  T* Get() const { return p_; }
  T* operator->() const { return p_; }
  explicit operator bool() const { return p_ != nullptr; }
  bool operator==(const ComPtr& o) const { return p_ == o.p_; }

 private:
  T* p_ = nullptr;
};

// ---- diagnostics ------------------------------------------------------------------
// "platform: <function>: not supported: <what>" on stderr, once per distinct text.
void NotSupported(const char* function, const std::string& what);
// "platform: <function>: <what>" on stderr (an invalid call the caller made).
void ReportInvalid(const char* function, const std::string& what);

// ---- labels -----------------------------------------------------------------------
std::string MakeLabel(const char* kind);
void RegisterLabel(const void* object, const std::string& label);
void UnregisterLabel(const void* object);
std::string LabelOf(const void* object);

// ---- call log and injected failures -------------------------------------------------
std::string FormatArg(long long v);
std::string FormatArg(unsigned long long v);
std::string FormatArg(double v);
std::string FormatArg(const void* object);
std::string FormatArg(const char* text);
std::string FormatArg(const std::string& text);
// An argument whose text is made only when the call is logged.
template <class Make>
struct DeferredText {
  Make make;
};
template <class Make>
DeferredText<Make> Defer(Make make) {
  return {make};
}
template <class T>
struct IsDeferredText : std::false_type {};
template <class Make>
struct IsDeferredText<DeferredText<Make>> : std::true_type {};

template <class T>
std::string FormatArgAny(const T& v) {
  if constexpr (IsDeferredText<T>::value) {
    return v.make();
  } else if constexpr (std::is_enum_v<T>) {
    return FormatArg(static_cast<long long>(v));
  } else if constexpr (std::is_same_v<T, bool>) {
    return FormatArg(static_cast<long long>(v ? 1 : 0));
  } else if constexpr (std::is_integral_v<T> && std::is_signed_v<T>) {
    return FormatArg(static_cast<long long>(v));
  } else if constexpr (std::is_integral_v<T>) {
    return FormatArg(static_cast<unsigned long long>(v));
  } else if constexpr (std::is_floating_point_v<T>) {
    return FormatArg(static_cast<double>(v));
  } else {
    return FormatArg(v);
  }
}

// True when an armed failure of the method fires now; *hr gets its result.
bool ConsumeInjectedFailure(const char* method, HRESULT* hr);
// SetD3DCallLogging's switch.
bool CallLogging();
void AppendCall(D3DCall call, const D3DStateSnapshot* drawState, D3DPRIMITIVETYPE type, UINT primitiveCount);
std::string RectText(const RECT* rect);

// One call of an interface method: answers an armed failure, and records the
// call with its result when the object belongs to the recording backend.
class Call {
 public:
  template <class... Args>
  Call(bool recording, const char* method, const Args&... args)
      : recording_(recording && CallLogging()), method_(method) {
    injected_ = ConsumeInjectedFailure(method, &injectedResult_);
    if (recording_) (args_.push_back(FormatArgAny(args)), ...);
  }
  ~Call() {
    if (recording_ && !done_) Finish(result_, nullptr, D3DPT_TRIANGLELIST, 0);
  }
  Call(const Call&) = delete;
  Call& operator=(const Call&) = delete;

  bool Injected() const { return injected_; }
  HRESULT InjectedResult() { return Return(injectedResult_); }
  HRESULT Return(HRESULT hr) {
    result_ = hr;
    return hr;
  }
  // Records a draw with the state it used.
  HRESULT ReturnDraw(HRESULT hr, const D3DStateSnapshot& state, D3DPRIMITIVETYPE type, UINT count) {
    result_ = hr;
    if (recording_) Finish(hr, &state, type, count);
    return hr;
  }
  void AddArg(const std::string& text) { if (recording_) args_.push_back(text); }
  bool Recording() const { return recording_; }

 private:
  void Finish(HRESULT hr, const D3DStateSnapshot* state, D3DPRIMITIVETYPE type, UINT count);

  bool recording_;
  bool done_ = false;
  bool injected_ = false;
  HRESULT injectedResult_ = D3D_OK;
  HRESULT result_ = D3D_OK;
  const char* method_;
  std::vector<std::string> args_;
};

// ---- backend counters -------------------------------------------------------------------
// A device's counters of the current and the last frame, and the names of the
// OpenGL calls while a trace is on. Counting is a plain increment: the backend
// counts every call it makes.
struct BackendTally {
  D3DBackendCounters frame, lastFrame;
  bool tracing = false;
  std::vector<const char*> trace;

  void Count(const char* name) {
    ++frame.glCalls;
    if (tracing) trace.push_back(name);
  }
  void CountState(const char* name) {
    Count(name);
    ++frame.stateChanges;
  }
  void EndFrame() {
    lastFrame = frame;
    frame = D3DBackendCounters{};
  }
};

// ---- formats ---------------------------------------------------------------------
struct FormatInfo {
  UINT bytesPerPixel = 0;
  bool depth = false;
  bool stencil = false;
  bool alpha = false;
};
// Formats the stand-in can hold as textures or surfaces; null for the others
// (palettes, bump maps, video and compressed formats).
const FormatInfo* FindFormat(D3DFORMAT format);
bool IsDepthFormat(D3DFORMAT format);
// One row of pixels to ARGB (alpha 0xFF for formats without alpha) and back.
void RowToArgb(D3DFORMAT format, const BYTE* src, UINT count, DWORD* dst);
void RowFromArgb(D3DFORMAT format, const DWORD* src, UINT count, BYTE* dst);
// 32-bit (A8R8G8B8, X8R8G8B8) or 16-bit colour formats of display modes and back buffers.
int ColorBits(D3DFORMAT format);

// ---- flexible vertex format ---------------------------------------------------------
struct FvfLayout {
  bool valid = false;
  bool rhw = false;
  UINT stride = 0;
  UINT positionOffset = 0;
  UINT blendWeights = 0;
  int normal = -1, psize = -1, diffuse = -1, specular = -1;
  UINT texCount = 0;
  std::array<UINT, 8> texOffset{};
  std::array<UINT, 8> texSize{};
};
FvfLayout LayoutOfFvf(DWORD fvf);

// ---- objects -----------------------------------------------------------------------
class Device;
class Texture;
class Surface;
class Buffer;

// Backend data of one resource (GL objects); the device frees it.
struct GpuData {
  virtual ~GpuData() = default;
};

class Direct3D8 final : public IDirect3D8 {
 public:
  Direct3D8(D3DBackend backend, std::vector<D3DFakeAdapter> adapters);

  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** object) override;
  ULONG STDMETHODCALLTYPE AddRef() override;
  ULONG STDMETHODCALLTYPE Release() override;
  HRESULT STDMETHODCALLTYPE RegisterSoftwareDevice(void* initializeFunction) override;
  UINT STDMETHODCALLTYPE GetAdapterCount() override;
  HRESULT STDMETHODCALLTYPE GetAdapterIdentifier(UINT adapter, DWORD flags, D3DADAPTER_IDENTIFIER8* id) override;
  UINT STDMETHODCALLTYPE GetAdapterModeCount(UINT adapter) override;
  HRESULT STDMETHODCALLTYPE EnumAdapterModes(UINT adapter, UINT mode, D3DDISPLAYMODE* displayMode) override;
  HRESULT STDMETHODCALLTYPE GetAdapterDisplayMode(UINT adapter, D3DDISPLAYMODE* displayMode) override;
  HRESULT STDMETHODCALLTYPE CheckDeviceType(UINT adapter, D3DDEVTYPE type, D3DFORMAT displayFormat,
                                            D3DFORMAT backBufferFormat, BOOL windowed) override;
  HRESULT STDMETHODCALLTYPE CheckDeviceFormat(UINT adapter, D3DDEVTYPE type, D3DFORMAT adapterFormat, DWORD usage,
                                              D3DRESOURCETYPE resourceType, D3DFORMAT checkFormat) override;
  HRESULT STDMETHODCALLTYPE CheckDeviceMultiSampleType(UINT adapter, D3DDEVTYPE type, D3DFORMAT surfaceFormat,
                                                       BOOL windowed, D3DMULTISAMPLE_TYPE multiSample) override;
  HRESULT STDMETHODCALLTYPE CheckDepthStencilMatch(UINT adapter, D3DDEVTYPE type, D3DFORMAT adapterFormat,
                                                   D3DFORMAT renderTargetFormat,
                                                   D3DFORMAT depthStencilFormat) override;
  HRESULT STDMETHODCALLTYPE GetDeviceCaps(UINT adapter, D3DDEVTYPE type, D3DCAPS8* caps) override;
  HMONITOR STDMETHODCALLTYPE GetAdapterMonitor(UINT adapter) override;
  HRESULT STDMETHODCALLTYPE CreateDevice(UINT adapter, D3DDEVTYPE type, HWND focusWindow, DWORD behaviorFlags,
                                         D3DPRESENT_PARAMETERS* parameters, IDirect3DDevice8** device) override;

  bool Recording() const { return backend_ == D3DBackend::Recording; }
  D3DBackend Backend() const { return backend_; }
  const D3DFakeAdapter& Adapter(UINT index) const { return adapters_[index]; }
  // The checks without logging, for the device's own validation.
  HRESULT DeviceTypeAnswer(UINT adapter, D3DDEVTYPE type, D3DFORMAT display, D3DFORMAT backBuffer,
                           BOOL windowed) const;
  HRESULT FormatAnswer(UINT adapter, D3DDEVTYPE type, D3DFORMAT adapterFormat, DWORD usage, D3DRESOURCETYPE rtype,
                       D3DFORMAT format) const;
  HRESULT MultiSampleAnswer(UINT adapter, D3DDEVTYPE type, D3DFORMAT surface, BOOL windowed,
                            D3DMULTISAMPLE_TYPE multiSample) const;
  HRESULT DepthMatchAnswer(UINT adapter, D3DDEVTYPE type, D3DFORMAT adapterFormat, D3DFORMAT renderTarget,
                           D3DFORMAT depth) const;
  // Validates (and completes) presentation parameters for CreateDevice and Reset.
  HRESULT ValidatePresentation(UINT adapter, D3DDEVTYPE type, D3DPRESENT_PARAMETERS* p, HWND focusWindow,
                               const char* method) const;

 private:
  ~Direct3D8();
  std::atomic<ULONG> refs_{1};
  D3DBackend backend_;
  std::vector<D3DFakeAdapter> adapters_;
  std::string label_;
};

// The state that Set* calls change and state blocks record.
constexpr int kTransformSlots = 14;  // view, projection, texture 0-7, world 0-3
int TransformSlot(D3DTRANSFORMSTATETYPE state);
constexpr int kMaxStages = 8;
constexpr int kMaxStreams = 8;
constexpr int kMaxClipPlanes = 6;

struct LightState {
  D3DLIGHT8 light{};
  bool enabled = false;
};

struct DeviceState {
  std::array<DWORD, VORN_D3DRS_COUNT> rs{};
  std::array<std::array<DWORD, VORN_D3DTSS_COUNT>, kMaxStages> tss{};
  std::array<ComPtr<IDirect3DBaseTexture8>, kMaxStages> textures;
  std::array<D3DMATRIX, kTransformSlots> transforms{};
  D3DMATERIAL8 material{};
  D3DVIEWPORT8 viewport{};
  std::map<DWORD, LightState> lights;
  std::array<std::array<float, 4>, kMaxClipPlanes> clipPlanes{};
  DWORD vertexShader = 0;
  std::array<ComPtr<IDirect3DVertexBuffer8>, kMaxStreams> streams;
  std::array<UINT, kMaxStreams> strides{};
  ComPtr<IDirect3DIndexBuffer8> indices;
  UINT baseVertexIndex = 0;
};

struct StateMask {
  std::bitset<VORN_D3DRS_COUNT> rs;
  std::array<std::bitset<VORN_D3DTSS_COUNT>, kMaxStages> tss;
  std::bitset<kMaxStages> textures;
  std::bitset<kTransformSlots> transforms;
  bool material = false;
  bool viewport = false;
  std::set<DWORD> lights;       // light records
  std::set<DWORD> lightEnable;  // enable flags
  std::bitset<kMaxClipPlanes> clipPlanes;
  bool vertexShader = false;
  std::bitset<kMaxStreams> streams;
  bool indices = false;
};

struct StateBlock {
  DeviceState values;
  StateMask mask;
};

// A surface: a texture level or a stand-alone surface (back buffer, depth
// buffer, render target, image surface). It holds its pixels in system memory;
// for surfaces the GPU draws into, `cpuStale` says that memory is behind.
class Surface final : public PrivateDataMethods<IDirect3DSurface8, Surface> {
 public:
  Surface(Device* device, Texture* container, UINT level, const D3DSURFACE_DESC& desc, bool lockable);
  // Set for D3DPOOL_DEFAULT surfaces the application made (they block Reset).
  void CountAsDefaultPool();

  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** object) override;
  ULONG STDMETHODCALLTYPE AddRef() override;
  ULONG STDMETHODCALLTYPE Release() override;
  HRESULT STDMETHODCALLTYPE GetContainer(REFIID riid, void** container) override;
  HRESULT STDMETHODCALLTYPE GetDesc(D3DSURFACE_DESC* desc) override;
  HRESULT STDMETHODCALLTYPE LockRect(D3DLOCKED_RECT* locked, const RECT* rect, DWORD flags) override;
  HRESULT STDMETHODCALLTYPE UnlockRect() override;

  // Shared by the surface and its texture's LockRect.
  HRESULT DoLock(const char* method, D3DLOCKED_RECT* locked, const RECT* rect, DWORD flags);
  HRESULT DoUnlock(const char* method);
  // Brings the system copy up to date (read back from the GPU when stale).
  void SyncToCpu();
  // Hands CPU changes of the rectangle to the GPU copy.
  void CommitCpu(const RECT& rect);

  const D3DSURFACE_DESC& Desc() const { return desc_; }
  // The pixels in system memory, with a pending whole-surface fill written first.
  BYTE* Bits() {
    if (fillSize_) WriteFill();
    return bits_.data();
  }
  // Every pixel is to hold `pixel` (one pixel's bytes): kept as that value
  // until the pixels are read, since the recording device clears its whole
  // targets each frame and is seldom read back.
  void FillLater(const BYTE* pixel, UINT size);
  // The value of a pending whole-surface fill, or null.
  const BYTE* PendingFill() const { return fillSize_ ? fill_.data() : nullptr; }
  UINT Pitch() const { return pitch_; }
  Texture* Container() const { return container_; }
  UINT Level() const { return level_; }
  Device* Owner() const { return device_; }
  void Orphan();
  bool Recording() const;
  bool IsRenderTarget() const { return (desc_.Usage & D3DUSAGE_RENDERTARGET) != 0; }
  bool IsDepth() const { return (desc_.Usage & D3DUSAGE_DEPTHSTENCIL) != 0; }
  bool IsLocked() const { return locked_; }
  const std::string& Label() const { return label_; }

  bool cpuStale = false;
  std::unique_ptr<GpuData> gpu;

 private:
  friend class Texture;
  ~Surface();
  std::atomic<ULONG> refs_{1};
  Device* device_;
  Texture* container_;
  UINT level_;
  D3DSURFACE_DESC desc_;
  bool lockable_;
  UINT pitch_ = 0;
  void WriteFill();
  std::vector<BYTE> bits_;
  std::array<BYTE, 4> fill_{};
  UINT fillSize_ = 0;
  bool locked_ = false;
  bool lockReadOnly_ = false;
  bool countedDefault_ = false;
  RECT lockRect_{};
  std::string label_;
};

class Texture final : public ResourceMethods<IDirect3DTexture8, Texture> {
 public:
  Texture(Device* device, UINT width, UINT height, UINT levels, DWORD usage, D3DFORMAT format, D3DPOOL pool);

  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** object) override;
  ULONG STDMETHODCALLTYPE AddRef() override;
  ULONG STDMETHODCALLTYPE Release() override;
  D3DRESOURCETYPE STDMETHODCALLTYPE GetType() override;
  DWORD STDMETHODCALLTYPE SetLOD(DWORD lod) override;
  DWORD STDMETHODCALLTYPE GetLOD() override;
  DWORD STDMETHODCALLTYPE GetLevelCount() override;
  HRESULT STDMETHODCALLTYPE GetLevelDesc(UINT level, D3DSURFACE_DESC* desc) override;
  HRESULT STDMETHODCALLTYPE GetSurfaceLevel(UINT level, IDirect3DSurface8** surface) override;
  HRESULT STDMETHODCALLTYPE LockRect(UINT level, D3DLOCKED_RECT* locked, const RECT* rect, DWORD flags) override;
  HRESULT STDMETHODCALLTYPE UnlockRect(UINT level) override;
  HRESULT STDMETHODCALLTYPE AddDirtyRect(const RECT* rect) override;

  UINT Levels() const { return static_cast<UINT>(levels_.size()); }
  Surface* LevelSurface(UINT level) const { return levels_[level]; }
  D3DFORMAT Format() const { return format_; }
  DWORD Usage() const { return usage_; }
  D3DPOOL Pool() const { return pool_; }
  DWORD Lod() const { return lod_; }
  Device* Owner() const { return device_; }
  void Orphan();
  bool Recording() const;
  const std::string& Label() const { return label_; }

  std::unique_ptr<GpuData> gpu;

 private:
  ~Texture();
  std::atomic<ULONG> refs_{1};
  Device* device_;
  D3DFORMAT format_;
  DWORD usage_;
  D3DPOOL pool_;
  DWORD lod_ = 0;
  std::vector<Surface*> levels_;  // owned; their counts forward to the texture
  std::string label_;
};

// Vertex and index buffers share one implementation.
class Buffer {
 public:
  Buffer(Device* device, D3DRESOURCETYPE type, UINT length, DWORD usage, DWORD fvf, D3DFORMAT format,
         D3DPOOL pool);
  virtual ~Buffer();

  HRESULT DoLock(const char* method, UINT offset, UINT size, BYTE** data, DWORD flags);
  HRESULT DoUnlock(const char* method);

  D3DRESOURCETYPE Type() const { return type_; }
  UINT Length() const { return static_cast<UINT>(bytes_.size()); }
  DWORD Usage() const { return usage_; }
  DWORD Fvf() const { return fvf_; }
  D3DFORMAT Format() const { return format_; }
  D3DPOOL Pool() const { return pool_; }
  const BYTE* Bytes() const { return bytes_.data(); }
  Device* Owner() const { return device_; }
  void Orphan();
  bool RecordingBuffer() const;
  const std::string& Label() const { return label_; }
  bool IsLocked() const { return lockCount_ > 0; }
  // Index buffers: the largest index they hold, brought up to date from each
  // range written when its lock ends.
  UINT MaxIndex() const { return maxIndex_; }

  std::unique_ptr<GpuData> gpu;

 protected:
  Device* device_;
  D3DRESOURCETYPE type_;
  DWORD usage_;
  DWORD fvf_;
  D3DFORMAT format_;
  D3DPOOL pool_;
  std::vector<BYTE> bytes_;
  int lockCount_ = 0;
  bool lockWrites_ = false;
  UINT dirtyBegin_ = 0, dirtyEnd_ = 0;
  DWORD writeFlags_ = 0;  // D3DLOCK_DISCARD or D3DLOCK_NOOVERWRITE as the locks since the first asked
  std::string label_;

 private:
  void NoteIndices(UINT begin, UINT end);

  // The largest index of each block of kIndexBlockBytes, and of them all.
  static constexpr UINT kIndexBlockBytes = 1024;
  std::vector<UINT> blockMaxIndex_;
  UINT maxIndex_ = 0;
};

class VertexBuffer final : public ResourceMethods<IDirect3DVertexBuffer8, VertexBuffer>, public Buffer {
 public:
  VertexBuffer(Device* device, UINT length, DWORD usage, DWORD fvf, D3DPOOL pool);
  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** object) override;
  ULONG STDMETHODCALLTYPE AddRef() override;
  ULONG STDMETHODCALLTYPE Release() override;
  D3DRESOURCETYPE STDMETHODCALLTYPE GetType() override;
  HRESULT STDMETHODCALLTYPE Lock(UINT offset, UINT size, BYTE** data, DWORD flags) override;
  HRESULT STDMETHODCALLTYPE Unlock() override;
  HRESULT STDMETHODCALLTYPE GetDesc(D3DVERTEXBUFFER_DESC* desc) override;

 private:
  ~VertexBuffer() override = default;
  std::atomic<ULONG> refs_{1};
};

class IndexBuffer final : public ResourceMethods<IDirect3DIndexBuffer8, IndexBuffer>, public Buffer {
 public:
  IndexBuffer(Device* device, UINT length, DWORD usage, D3DFORMAT format, D3DPOOL pool);
  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** object) override;
  ULONG STDMETHODCALLTYPE AddRef() override;
  ULONG STDMETHODCALLTYPE Release() override;
  D3DRESOURCETYPE STDMETHODCALLTYPE GetType() override;
  HRESULT STDMETHODCALLTYPE Lock(UINT offset, UINT size, BYTE** data, DWORD flags) override;
  HRESULT STDMETHODCALLTYPE Unlock() override;
  HRESULT STDMETHODCALLTYPE GetDesc(D3DINDEXBUFFER_DESC* desc) override;

 private:
  ~IndexBuffer() override = default;
  std::atomic<ULONG> refs_{1};
};

VertexBuffer* AsVertexBuffer(IDirect3DVertexBuffer8* vb);
IndexBuffer* AsIndexBuffer(IDirect3DIndexBuffer8* ib);
Texture* AsTexture(IDirect3DBaseTexture8* texture);
Surface* AsSurface(IDirect3DSurface8* surface);

// One draw as the renderer sees it: the vertices (from a buffer or from memory),
// optional indices, and the device state to draw with.
struct DrawRequest {
  D3DPRIMITIVETYPE type = D3DPT_TRIANGLELIST;
  UINT primitiveCount = 0;
  UINT vertexCount = 0;  // vertices drawn (not indexed) or indices read (indexed)
  FvfLayout layout;
  DWORD fvf = 0;
  // Vertices: a buffer and the first vertex drawn (not indexed), or memory.
  Buffer* vertexBuffer = nullptr;
  UINT firstVertex = 0;
  const BYTE* vertexMemory = nullptr;
  UINT vertexMemorySize = 0;
  UINT stride = 0;
  // Indices (indexed draws): a buffer and the byte offset of the first index, or memory.
  bool indexed = false;
  Buffer* indexBuffer = nullptr;
  UINT indexOffset = 0;
  const BYTE* indexMemory = nullptr;
  bool index32 = false;
  INT baseVertex = 0;
};

// What a backend does with the device's work.
class Renderer {
 public:
  virtual ~Renderer() = default;
  // Creates the context and the swap chain's GPU objects; false fails the device.
  virtual bool Start(Device& device) = 0;
  // The swap chain's surfaces were made again (CreateDevice, Reset).
  virtual void SwapChainChanged(Device& device) = 0;
  virtual void Clear(Device& device, const std::vector<RECT>& rects, DWORD flags, D3DCOLOR color, float z,
                     DWORD stencil) = 0;
  virtual void Draw(Device& device, const DrawRequest& request) = 0;
  virtual HRESULT Present(Device& device) = 0;
  // Resources: made, CPU changes to hand over, GPU content to read back.
  virtual void SurfaceCreated(Surface& surface) = 0;
  virtual void TextureCreated(Texture& texture) = 0;
  virtual void BufferCreated(Buffer& buffer) = 0;
  virtual void UploadSurface(Surface& surface, const RECT& rect) = 0;
  virtual void DownloadSurface(Surface& surface) = 0;
  // `flags`: D3DLOCK_DISCARD (fresh storage: draws made before keep the old
  // bytes), D3DLOCK_NOOVERWRITE (no draw made before reads the range: no need
  // to wait for them), or 0.
  virtual void UploadBuffer(Buffer& buffer, UINT offset, UINT size, DWORD flags) = 0;
  // GPU-side copy between two GPU-owned surfaces of one format; false: the caller copies through memory.
  virtual bool CopySurface(Surface& source, const RECT& rect, Surface& dest, POINT at) = 0;
  // Makes the backend's context current before resource data is freed.
  virtual void MakeCurrent() = 0;
  // The device was reset: whatever the backend keeps for later draws is dropped and made again.
  virtual void DeviceReset(Device& device) = 0;
};

std::unique_ptr<Renderer> CreateRecordingRenderer();
std::unique_ptr<Renderer> CreateGlRenderer();

enum class Cooperation { Operational, Lost, NotReset };

class Device final : public IDirect3DDevice8 {
 public:
  Device(Direct3D8* d3d, UINT adapter, D3DDEVTYPE type, HWND focusWindow, DWORD behavior,
         const D3DPRESENT_PARAMETERS& parameters, std::unique_ptr<Renderer> renderer);
  // Builds the swap chain and starts the renderer; false fails creation.
  bool Start();

  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** object) override;
  ULONG STDMETHODCALLTYPE AddRef() override;
  ULONG STDMETHODCALLTYPE Release() override;
  HRESULT STDMETHODCALLTYPE TestCooperativeLevel() override;
  UINT STDMETHODCALLTYPE GetAvailableTextureMem() override;
  HRESULT STDMETHODCALLTYPE ResourceManagerDiscardBytes(DWORD bytes) override;
  HRESULT STDMETHODCALLTYPE GetDirect3D(IDirect3D8** d3d8) override;
  HRESULT STDMETHODCALLTYPE GetDeviceCaps(D3DCAPS8* caps) override;
  HRESULT STDMETHODCALLTYPE GetDisplayMode(D3DDISPLAYMODE* mode) override;
  HRESULT STDMETHODCALLTYPE GetCreationParameters(D3DDEVICE_CREATION_PARAMETERS* parameters) override;
  HRESULT STDMETHODCALLTYPE SetCursorProperties(UINT xHotSpot, UINT yHotSpot,
                                                        IDirect3DSurface8* cursorBitmap) override;
  void STDMETHODCALLTYPE SetCursorPosition(int x, int y, DWORD flags) override;
  BOOL STDMETHODCALLTYPE ShowCursor(BOOL show) override;
  HRESULT STDMETHODCALLTYPE CreateAdditionalSwapChain(D3DPRESENT_PARAMETERS* presentationParameters,
                                                              IDirect3DSwapChain8** swapChain) override;
  HRESULT STDMETHODCALLTYPE Reset(D3DPRESENT_PARAMETERS* presentationParameters) override;
  HRESULT STDMETHODCALLTYPE Present(const RECT* sourceRect, const RECT* destRect, HWND destWindowOverride,
                                            const RGNDATA* dirtyRegion) override;
  HRESULT STDMETHODCALLTYPE GetBackBuffer(UINT backBuffer, D3DBACKBUFFER_TYPE type,
                                                  IDirect3DSurface8** surface) override;
  HRESULT STDMETHODCALLTYPE GetRasterStatus(D3DRASTER_STATUS* rasterStatus) override;
  void STDMETHODCALLTYPE SetGammaRamp(DWORD flags, const D3DGAMMARAMP* ramp) override;
  void STDMETHODCALLTYPE GetGammaRamp(D3DGAMMARAMP* ramp) override;
  HRESULT STDMETHODCALLTYPE CreateTexture(UINT width, UINT height, UINT levels, DWORD usage,
                                                  D3DFORMAT format, D3DPOOL pool, IDirect3DTexture8** texture) override;
  HRESULT STDMETHODCALLTYPE CreateVolumeTexture(UINT width, UINT height, UINT depth, UINT levels,
                                                        DWORD usage, D3DFORMAT format, D3DPOOL pool,
                                                        IDirect3DVolumeTexture8** volumeTexture) override;
  HRESULT STDMETHODCALLTYPE CreateCubeTexture(UINT edgeLength, UINT levels, DWORD usage, D3DFORMAT format,
                                                      D3DPOOL pool, IDirect3DCubeTexture8** cubeTexture) override;
  HRESULT STDMETHODCALLTYPE CreateVertexBuffer(UINT length, DWORD usage, DWORD fvf, D3DPOOL pool,
                                                       IDirect3DVertexBuffer8** vertexBuffer) override;
  HRESULT STDMETHODCALLTYPE CreateIndexBuffer(UINT length, DWORD usage, D3DFORMAT format, D3DPOOL pool,
                                                      IDirect3DIndexBuffer8** indexBuffer) override;
  HRESULT STDMETHODCALLTYPE CreateRenderTarget(UINT width, UINT height, D3DFORMAT format,
                                                       D3DMULTISAMPLE_TYPE multiSample, BOOL lockable,
                                                       IDirect3DSurface8** surface) override;
  HRESULT STDMETHODCALLTYPE CreateDepthStencilSurface(UINT width, UINT height, D3DFORMAT format,
                                                              D3DMULTISAMPLE_TYPE multiSample,
                                                              IDirect3DSurface8** surface) override;
  HRESULT STDMETHODCALLTYPE CreateImageSurface(UINT width, UINT height, D3DFORMAT format,
                                                       IDirect3DSurface8** surface) override;
  HRESULT STDMETHODCALLTYPE CopyRects(IDirect3DSurface8* sourceSurface, const RECT* sourceRects,
                                              UINT rectCount, IDirect3DSurface8* destinationSurface,
                                              const POINT* destPoints) override;
  HRESULT STDMETHODCALLTYPE UpdateTexture(IDirect3DBaseTexture8* sourceTexture,
                                                  IDirect3DBaseTexture8* destinationTexture) override;
  HRESULT STDMETHODCALLTYPE GetFrontBuffer(IDirect3DSurface8* destSurface) override;
  HRESULT STDMETHODCALLTYPE SetRenderTarget(IDirect3DSurface8* renderTarget,
                                                    IDirect3DSurface8* newZStencil) override;
  HRESULT STDMETHODCALLTYPE GetRenderTarget(IDirect3DSurface8** renderTarget) override;
  HRESULT STDMETHODCALLTYPE GetDepthStencilSurface(IDirect3DSurface8** zStencilSurface) override;
  HRESULT STDMETHODCALLTYPE BeginScene() override;
  HRESULT STDMETHODCALLTYPE EndScene() override;
  HRESULT STDMETHODCALLTYPE Clear(DWORD count, const D3DRECT* rects, DWORD flags, D3DCOLOR color, float z,
                                          DWORD stencil) override;
  HRESULT STDMETHODCALLTYPE SetTransform(D3DTRANSFORMSTATETYPE state, const D3DMATRIX* matrix) override;
  HRESULT STDMETHODCALLTYPE GetTransform(D3DTRANSFORMSTATETYPE state, D3DMATRIX* matrix) override;
  HRESULT STDMETHODCALLTYPE MultiplyTransform(D3DTRANSFORMSTATETYPE state, const D3DMATRIX* matrix) override;
  HRESULT STDMETHODCALLTYPE SetViewport(const D3DVIEWPORT8* viewport) override;
  HRESULT STDMETHODCALLTYPE GetViewport(D3DVIEWPORT8* viewport) override;
  HRESULT STDMETHODCALLTYPE SetMaterial(const D3DMATERIAL8* material) override;
  HRESULT STDMETHODCALLTYPE GetMaterial(D3DMATERIAL8* material) override;
  HRESULT STDMETHODCALLTYPE SetLight(DWORD index, const D3DLIGHT8* light) override;
  HRESULT STDMETHODCALLTYPE GetLight(DWORD index, D3DLIGHT8* light) override;
  HRESULT STDMETHODCALLTYPE LightEnable(DWORD index, BOOL enable) override;
  HRESULT STDMETHODCALLTYPE GetLightEnable(DWORD index, BOOL* enable) override;
  HRESULT STDMETHODCALLTYPE SetClipPlane(DWORD index, const float* plane) override;
  HRESULT STDMETHODCALLTYPE GetClipPlane(DWORD index, float* plane) override;
  HRESULT STDMETHODCALLTYPE SetRenderState(D3DRENDERSTATETYPE state, DWORD value) override;
  HRESULT STDMETHODCALLTYPE GetRenderState(D3DRENDERSTATETYPE state, DWORD* value) override;
  HRESULT STDMETHODCALLTYPE BeginStateBlock() override;
  HRESULT STDMETHODCALLTYPE EndStateBlock(DWORD* token) override;
  HRESULT STDMETHODCALLTYPE ApplyStateBlock(DWORD token) override;
  HRESULT STDMETHODCALLTYPE CaptureStateBlock(DWORD token) override;
  HRESULT STDMETHODCALLTYPE DeleteStateBlock(DWORD token) override;
  HRESULT STDMETHODCALLTYPE CreateStateBlock(D3DSTATEBLOCKTYPE type, DWORD* token) override;
  HRESULT STDMETHODCALLTYPE SetClipStatus(const D3DCLIPSTATUS8* clipStatus) override;
  HRESULT STDMETHODCALLTYPE GetClipStatus(D3DCLIPSTATUS8* clipStatus) override;
  HRESULT STDMETHODCALLTYPE GetTexture(DWORD stage, IDirect3DBaseTexture8** texture) override;
  HRESULT STDMETHODCALLTYPE SetTexture(DWORD stage, IDirect3DBaseTexture8* texture) override;
  HRESULT STDMETHODCALLTYPE GetTextureStageState(DWORD stage, D3DTEXTURESTAGESTATETYPE type,
                                                         DWORD* value) override;
  HRESULT STDMETHODCALLTYPE SetTextureStageState(DWORD stage, D3DTEXTURESTAGESTATETYPE type,
                                                         DWORD value) override;
  HRESULT STDMETHODCALLTYPE ValidateDevice(DWORD* numPasses) override;
  HRESULT STDMETHODCALLTYPE GetInfo(DWORD devInfoId, void* devInfoStruct, DWORD devInfoStructSize) override;
  HRESULT STDMETHODCALLTYPE SetPaletteEntries(UINT paletteNumber, const PALETTEENTRY* entries) override;
  HRESULT STDMETHODCALLTYPE GetPaletteEntries(UINT paletteNumber, PALETTEENTRY* entries) override;
  HRESULT STDMETHODCALLTYPE SetCurrentTexturePalette(UINT paletteNumber) override;
  HRESULT STDMETHODCALLTYPE GetCurrentTexturePalette(UINT* paletteNumber) override;
  HRESULT STDMETHODCALLTYPE DrawPrimitive(D3DPRIMITIVETYPE primitiveType, UINT startVertex,
                                                  UINT primitiveCount) override;
  HRESULT STDMETHODCALLTYPE DrawIndexedPrimitive(D3DPRIMITIVETYPE primitiveType, UINT minIndex,
                                                         UINT numVertices, UINT startIndex,
                                                         UINT primitiveCount) override;
  HRESULT STDMETHODCALLTYPE DrawPrimitiveUP(D3DPRIMITIVETYPE primitiveType, UINT primitiveCount,
                                                    const void* vertexStreamZeroData,
                                                    UINT vertexStreamZeroStride) override;
  HRESULT STDMETHODCALLTYPE DrawIndexedPrimitiveUP(D3DPRIMITIVETYPE primitiveType, UINT minVertexIndex,
                                                           UINT numVertexIndices, UINT primitiveCount,
                                                           const void* indexData, D3DFORMAT indexDataFormat,
                                                           const void* vertexStreamZeroData,
                                                           UINT vertexStreamZeroStride) override;
  HRESULT STDMETHODCALLTYPE ProcessVertices(UINT srcStartIndex, UINT destIndex, UINT vertexCount,
                                                    IDirect3DVertexBuffer8* destBuffer, DWORD flags) override;
  HRESULT STDMETHODCALLTYPE CreateVertexShader(const DWORD* declaration, const DWORD* function,
                                                       DWORD* handle, DWORD usage) override;
  HRESULT STDMETHODCALLTYPE SetVertexShader(DWORD handle) override;
  HRESULT STDMETHODCALLTYPE GetVertexShader(DWORD* handle) override;
  HRESULT STDMETHODCALLTYPE DeleteVertexShader(DWORD handle) override;
  HRESULT STDMETHODCALLTYPE SetVertexShaderConstant(DWORD reg, const void* constantData,
                                                            DWORD constantCount) override;
  HRESULT STDMETHODCALLTYPE GetVertexShaderConstant(DWORD reg, void* constantData, DWORD constantCount) override;
  HRESULT STDMETHODCALLTYPE GetVertexShaderDeclaration(DWORD handle, void* data, DWORD* sizeOfData) override;
  HRESULT STDMETHODCALLTYPE GetVertexShaderFunction(DWORD handle, void* data, DWORD* sizeOfData) override;
  HRESULT STDMETHODCALLTYPE SetStreamSource(UINT streamNumber, IDirect3DVertexBuffer8* streamData,
                                                    UINT stride) override;
  HRESULT STDMETHODCALLTYPE GetStreamSource(UINT streamNumber, IDirect3DVertexBuffer8** streamData,
                                                    UINT* stride) override;
  HRESULT STDMETHODCALLTYPE SetIndices(IDirect3DIndexBuffer8* indexData, UINT baseVertexIndex) override;
  HRESULT STDMETHODCALLTYPE GetIndices(IDirect3DIndexBuffer8** indexData, UINT* baseVertexIndex) override;
  HRESULT STDMETHODCALLTYPE CreatePixelShader(const DWORD* function, DWORD* handle) override;
  HRESULT STDMETHODCALLTYPE SetPixelShader(DWORD handle) override;
  HRESULT STDMETHODCALLTYPE GetPixelShader(DWORD* handle) override;
  HRESULT STDMETHODCALLTYPE DeletePixelShader(DWORD handle) override;
  HRESULT STDMETHODCALLTYPE SetPixelShaderConstant(DWORD reg, const void* constantData,
                                                           DWORD constantCount) override;
  HRESULT STDMETHODCALLTYPE GetPixelShaderConstant(DWORD reg, void* constantData, DWORD constantCount) override;
  HRESULT STDMETHODCALLTYPE GetPixelShaderFunction(DWORD handle, void* data, DWORD* sizeOfData) override;
  HRESULT STDMETHODCALLTYPE DrawRectPatch(UINT handle, const float* numSegs,
                                                  const D3DRECTPATCH_INFO* rectPatchInfo) override;
  HRESULT STDMETHODCALLTYPE DrawTriPatch(UINT handle, const float* numSegs,
                                                 const D3DTRIPATCH_INFO* triPatchInfo) override;
  HRESULT STDMETHODCALLTYPE DeletePatch(UINT handle) override;

  bool Recording() const { return recording_; }
  const DeviceState& State() const { return state_; }
  const D3DPRESENT_PARAMETERS& Presentation() const { return presentation_; }
  HWND Window() const { return presentation_.hDeviceWindow ? presentation_.hDeviceWindow : focusWindow_; }
  Surface* BackBuffer() const { return backBuffer_.Get() ? AsSurface(backBuffer_.Get()) : nullptr; }
  Surface* RenderTarget() const { return AsSurface(renderTarget_.Get()); }
  Surface* DepthStencil() const { return depthStencil_.Get() ? AsSurface(depthStencil_.Get()) : nullptr; }
  Renderer& Backend() { return *renderer_; }
  const std::string& Label() const { return label_; }
  D3DStateSnapshot Snapshot() const;
  void SetCooperation(Cooperation c) { cooperation_ = c; }
  const D3DCAPS8& Caps() const { return caps_; }
  BackendTally& Tally() { return tally_; }

  // Resources register so that the device can free their GPU data when it ends first.
  void Track(void* resource, void (*orphan)(void*));
  void Untrack(void* resource);
  // D3DPOOL_DEFAULT resources that the application holds (Reset needs none).
  std::atomic<int> defaultPoolResources{0};

 private:
  ~Device();
  void ResetState();
  HRESULT BuildSwapChain();
  void SetRenderStateValue(D3DRENDERSTATETYPE state, DWORD value);
  bool ValidStage(DWORD stage) const { return stage < kMaxStages; }
  HRESULT DrawCommon(Call& call, const char* method, DrawRequest& request);
  void CaptureInto(StateBlock& block) const;
  void ApplyBlock(const StateBlock& block);
  void MarkTargetsStale();

  std::atomic<ULONG> refs_{1};
  ComPtr<IDirect3D8> d3d_;
  Direct3D8* d3dImpl_;
  // The rectangles of the running Clear, kept so that a frame's clears allocate nothing.
  std::vector<RECT> clearAreas_;
  UINT adapter_;
  D3DDEVTYPE type_;
  HWND focusWindow_;
  DWORD behavior_;
  D3DPRESENT_PARAMETERS presentation_;
  D3DCAPS8 caps_{};
  bool recording_;
  std::string label_;
  BackendTally tally_;  // before the renderer, which counts into it
  std::unique_ptr<Renderer> renderer_;
  Cooperation cooperation_ = Cooperation::Operational;

  DeviceState state_;
  std::unique_ptr<StateBlock> recordingBlock_;
  std::map<DWORD, std::unique_ptr<StateBlock>> stateBlocks_;
  DWORD nextStateBlock_ = 1;
  bool inScene_ = false;
  BOOL cursorShown_ = FALSE;
  D3DGAMMARAMP gamma_{};
  D3DCLIPSTATUS8 clipStatus_{};
  std::map<UINT, std::array<PALETTEENTRY, 256>> palettes_;
  UINT currentPalette_ = 0xFFFF;

  ComPtr<IDirect3DSurface8> backBuffer_;
  ComPtr<IDirect3DSurface8> autoDepth_;
  ComPtr<IDirect3DSurface8> renderTarget_;
  ComPtr<IDirect3DSurface8> depthStencil_;

  std::map<void*, void (*)(void*)> resources_;
};

Device* AsDevice(IDirect3DDevice8* device);

}  // namespace platform::d3d8
