/*
 * Owns the Direct3D 8 object and its device and takes them through start, loss, reset and
 * shutdown. Initialize creates them through a builder, reads the caps, records the default states
 * and starts the dependent services; a failure on the way is reported and followed by Terminate.
 * TestCooperativeLevel brings a lost device back once it can be reset. The services are called in
 * a fixed order for each of these phases. The functions that create or clone buffers and textures
 * hand back null on failure.
 */
#include "dx/dx8_3d/vornD3D8.h"

#include <d3dx8.h>
#include <dxerr8.h>
#include <platform/handles.h>

#include <cstring>
#include <memory>
#include <ostream>

#include "Common/vornBasicFile.h"
#include "Common/vornException.h"
#include "Common/vornLog.h"
#include "Common/vornString.h"
#include "Thread/vornMessageBox.h"
#include "dx/dx8_3d/vornD3D8Services.h"
#include "dx/dx8_3d/vornD3D8TextureDevice.h"

namespace vornSDK::DX8 {

using Common::CException;

namespace {

// Start, end, loss and reset each have an order of their own, so a new service needs a place in
// each list whose phase concerns it. Textures and RenderToSurface, for example, are told of loss,
// reset and release but not of the start.
constexpr DeviceService StartOrder[] = {DeviceService::TexturePixels, DeviceService::Text, DeviceService::RenderModes,
                                        DeviceService::DrawPasses, DeviceService::Sprites};
constexpr DeviceService EndOrder[] = {DeviceService::Text,       DeviceService::Sprites,
                                      DeviceService::Textures,   DeviceService::DrawPasses,
                                      DeviceService::RenderModes, DeviceService::RenderToSurface};
// Called before Reset, which Direct3D 8 refuses while resources in the default pool are still
// alive.
constexpr DeviceService LostOrder[] = {DeviceService::RenderToSurface, DeviceService::Textures, DeviceService::Sprites,
                                       DeviceService::DrawPasses, DeviceService::RenderModes};
constexpr DeviceService ResetOrder[] = {DeviceService::RenderToSurface, DeviceService::Textures,
                                        DeviceService::RenderModes, DeviceService::DrawPasses,
                                        DeviceService::Sprites};

template <size_t N>
void Call(DevicePhase phase, const DeviceService (&order)[N]) {
  CallDeviceServices(phase, order, N);
}

void LogLine(const std::string& text) {
  Common::CLogStreamLock lock;
  Common::GetLogStream() << text << std::endl;
}

// Float render states travel as raw bits in a DWORD: 10000.0f becomes 0x461C4000, where a cast
// would give 10000.
DWORD FloatBits(float value) {
  DWORD bits;
  std::memcpy(&bits, &value, sizeof(bits));
  return bits;
}

// Preference lists of the texture kinds, by display depth.
constexpr D3DFORMAT Kinds32[4][9] = {
    {D3DFMT_X8R8G8B8, D3DFMT_A8R8G8B8, D3DFMT_R5G6B5, D3DFMT_X1R5G5B5, D3DFMT_A1R5G5B5, D3DFMT_X4R4G4B4,
     D3DFMT_A4R4G4B4, D3DFMT_R3G3B2, D3DFMT_A8R3G3B2},
    {D3DFMT_A8R8G8B8, D3DFMT_A4R4G4B4, D3DFMT_A8R3G3B2, D3DFMT_A1R5G5B5},
    {D3DFMT_A8R8G8B8, D3DFMT_A1R5G5B5, D3DFMT_A4R4G4B4, D3DFMT_A8R3G3B2},
    {D3DFMT_A4R4G4B4, D3DFMT_A8R8G8B8, D3DFMT_A8R3G3B2, D3DFMT_R5G6B5, D3DFMT_X1R5G5B5, D3DFMT_A1R5G5B5}};
// Rows are indexed by texture kind. Places left out are 0, which is D3DFMT_UNKNOWN, and end the
// row in ChooseTextureFormats; the first row fills all nine places and ends with the array. Here
// 16-bit formats mostly come before their 32-bit counterparts.
constexpr D3DFORMAT Kinds16[4][9] = {
    {D3DFMT_R5G6B5, D3DFMT_X1R5G5B5, D3DFMT_A1R5G5B5, D3DFMT_X4R4G4B4, D3DFMT_A4R4G4B4, D3DFMT_X8R8G8B8,
     D3DFMT_A8R8G8B8, D3DFMT_R3G3B2, D3DFMT_A8R3G3B2},
    {D3DFMT_A4R4G4B4, D3DFMT_A8R8G8B8, D3DFMT_A8R3G3B2, D3DFMT_A1R5G5B5},
    {D3DFMT_A1R5G5B5, D3DFMT_A4R4G4B4, D3DFMT_A8R8G8B8, D3DFMT_A8R3G3B2},
    {D3DFMT_A4R4G4B4, D3DFMT_A8R8G8B8, D3DFMT_A8R3G3B2, D3DFMT_R5G6B5, D3DFMT_X1R5G5B5, D3DFMT_A1R5G5B5}};

// Copies a whole buffer's bytes into another of the same size.
template <class Buffer>
bool CopyBufferBytes(Buffer* destination, Buffer* source, UINT sourceSize, UINT destinationSize) {
  if (sourceSize != destinationSize) return false;
  BYTE* from = nullptr;
  if (FAILED(source->Lock(0, 0, &from, D3DLOCK_READONLY))) return false;
  BYTE* to = nullptr;
  if (FAILED(destination->Lock(0, 0, &to, 0))) {
    // The source is already locked at this point, so this way out has to unlock it too.
    source->Unlock();
    return false;
  }
  if (sourceSize > 0) std::memcpy(to, from, sourceSize);
  destination->Unlock();
  source->Unlock();
  return true;
}

}  // namespace

ID3DDeviceBuilder::ID3DDeviceBuilder(HWND window) {
  std::memset(&presentParameters, 0, sizeof(presentParameters));
  presentParameters.hDeviceWindow = window;
}

CD3D8& CD3D8::GetInstance() {
  static CD3D8 instance;
  return instance;
}

CD3D8::CD3D8() : fileSystems(new Utility::CFileSystemManager) {}

// Releases what is left when Terminate was not called, but tells no service. The device goes
// before the Direct3D object that created it.
CD3D8::~CD3D8() {
  if (direct3d) LogLine("CD3D8::Terminate is not called");
  fileSystems.reset();
  builder.reset();
  enumeration.reset();
  device.reset();
  direct3d.reset();
}

// An exception raised in InitializeBody is reported, and Terminate then releases the part already
// built.
bool CD3D8::Initialize(const VTL::smart_ptr<ID3DDeviceBuilder>& newBuilder, const std::string& reportFileName,
                       uint32_t sdkVersion) {
  try {
    InitializeBody(newBuilder, reportFileName, sdkVersion);
    return true;
  }
  VORN_CATCH_REPORT(&Common::WriteLogLine)
  Terminate();
  return false;
}

void CD3D8::InitializeBody(const VTL::smart_ptr<ID3DDeviceBuilder>& newBuilder, const std::string& reportFileName,
                           uint32_t sdkVersion) {
  if (!(builder == newBuilder)) builder = newBuilder;
  direct3d = VTL::make_released_ptr(Direct3DCreate8(sdkVersion));
  if (!direct3d) VORN_THROW(CException, "Failed ::Direct3DCreate8");

  enumeration = VTL::smart_ptr<CDGEnumMode>(new CDGEnumMode(direct3d.get()));
  // The report is optional: an empty name, or a file that cannot be opened, skips it without
  // failing the start.
  if (!reportFileName.empty()) {
    std::unique_ptr<std::ostream> report = platform::OpenOutputFileStream(reportFileName.c_str(), true);
    if (report) enumeration->BuildDeviceInfoText(*report);
  }

  IDirect3DDevice8* created = nullptr;
  const uint32_t mask = builder->CreateDevice(&created);
  // Held before the verdict so that a refused device is still released.
  device = VTL::make_released_ptr(created);
  if (!builder->ReportResult(mask)) VORN_THROW(CException, "Failed ID3DDeviceBuilder::CreateDevice");
  if (!device) VORN_THROW(CException, "Failed ID3DDeviceBuilder::CreateDevice");

  const HRESULT capsResult = device->GetDeviceCaps(&caps);
  if (FAILED(capsResult)) {
    VORN_THROW(CException, Common::MakeString("Failed GetDeviceCaps %s", DXGetErrorString8A(capsResult)));
  }
  // Keep this order: the caps are filled before ApplyCaps, the default states and texture formats
  // follow, and the services start last, on a device that is ready.
  builder->ApplyCaps();
  RecordStateBlock();
  ChooseTextureFormats();
  AttachTextureDevice(*this);
  Call(DevicePhase::Initialize, StartOrder);

  fogEnabled = false;
  fogColor = 0xFFFFFFFF;
  fogStart = 10000.0f;
  fogEnd = 11000.0f;

  D3DDEVICE_CREATION_PARAMETERS creation{};
  // With D3DCREATE_FPU_PRESERVE Direct3D leaves the floating-point precision to the application,
  // so another control word is chosen here; Terminate sets 0x003F.
  if (SUCCEEDED(device->GetCreationParameters(&creation)) && (creation.BehaviorFlags & D3DCREATE_FPU_PRESERVE)) {
    fpuControlWord.SetMasked(0x023F);
  }
  fpuControlWord.Apply();

  Thread::EnsureMessageBoxFunction();
  Thread::SetMessageBoxFunction(&DeviceMessageBox);
}

// Between BeginStateBlock and EndStateBlock the device records states instead of applying them.
// The reset is forced so that it sets the defaults one by one rather than applying a block. If
// recording fails stateBlock is not changed, and while it is NoStateBlock each reset goes through
// the builder.
void CD3D8::RecordStateBlock() {
  if (FAILED(device->BeginStateBlock())) return;
  ResetRenderStates(true);
  DWORD token = NoStateBlock;
  if (SUCCEEDED(device->EndStateBlock(&token))) stateBlock = token;
}

// Has two nested guards. The inner one covers the services and the first release; whatever it
// reports, the steps after it still put the fields back to their idle values. After a normal run
// the second reset of the pointers finds them empty. Calling again without a Direct3D object only
// logs a line.
void CD3D8::Terminate() {
  try {
    if (!direct3d) {
      LogLine("CD3D8::Terminate already Terminated");
      return;
    }
    try {
      if (device) {
        IDirect3DDevice8* d = device.get();
        // The device holds references to the bound buffers; unbinding them lets the releases made
        // by their owners free them.
        d->SetStreamSource(0, nullptr, 0);
        d->SetIndices(nullptr, 0);
        Call(DevicePhase::Release, EndOrder);
        if (stateBlock != NoStateBlock) {
          d->DeleteStateBlock(stateBlock);
          stateBlock = NoStateBlock;
        }
      }
      enumeration.reset();
      device.reset();
      direct3d.reset();
    }
    VORN_CATCH_REPORT(&Common::WriteLogLine)
    // Whatever a service raised, the device ends not initialised.
    DetachTextureDevice();
    stateBlock = NoStateBlock;
    enumeration.reset();
    device.reset();
    direct3d.reset();
    builder.reset();
    frontParity = true;
    fpuControlWord.SetMasked(0x003F);
    for (D3DFORMAT& format : textureFormats) format = D3DFMT_UNKNOWN;
    std::memset(&caps, 0, sizeof(caps));
    textureSizeBorder = NoTextureSizeBorder;
    // A fresh manager drops the file systems set so far and keeps the pointer non-null for
    // OpenFile.
    fileSystems = VTL::smart_ptr<Utility::CFileSystemManager>(new Utility::CFileSystemManager);
    Thread::MessageBoxFunctionCell* cell = Thread::MessageBoxFunctionHolder.load();
    // Takes out this device's own function only; one installed since then by other code stays.
    if (cell != nullptr && cell->load() == &DeviceMessageBox) Thread::SetMessageBoxFunction(nullptr);
  }
  VORN_CATCH_REPORT(&Common::WriteLogLine)
}

// True only when the device can be used right now. A device that is lost but cannot be reset yet
// gives false and is left alone. After a successful reset the answer is still false; a later call
// gives true once the device reports itself ready.
bool CD3D8::TestCooperativeLevel() {
  const HRESULT level = device->TestCooperativeLevel();
  if (SUCCEEDED(level)) return true;
  if (level != D3DERR_DEVICENOTRESET) return false;

  // When Reset fails below, a later call can come through here again, so services must bear
  // LostDevice several times before one ResetDevice.
  Call(DevicePhase::LostDevice, LostOrder);
  if (stateBlock != NoStateBlock) {
    device->DeleteStateBlock(stateBlock);
    stateBlock = NoStateBlock;
  }
  // Works on a copy, so a failed Reset leaves the builder's parameters as they were. In a window
  // the back buffer takes the desktop format, which may have changed in the meantime.
  D3DPRESENT_PARAMETERS parameters = builder->presentParameters;
  if (parameters.Windowed) {
    D3DDISPLAYMODE desktop{};
    if (FAILED(direct3d->GetAdapterDisplayMode(D3DADAPTER_DEFAULT, &desktop))) return false;
    parameters.BackBufferFormat = desktop.Format;
  }
  if (FAILED(device->Reset(&parameters))) return false;
  builder->presentParameters = parameters;
  RecordStateBlock();
  Call(DevicePhase::ResetDevice, ResetOrder);
  return false;
}

// Each successful present flips the parity: starting from true, three frames leave it false, and
// SetFrontParity(true) then presents once more.
void CD3D8::Present() {
  if (SUCCEEDED(device->Present(nullptr, nullptr, nullptr, nullptr))) frontParity = !frontParity;
}

void CD3D8::SetFrontParity(bool wanted) {
  if (frontParity == wanted) return;
  frontParity = wanted;
  device->Present(nullptr, nullptr, nullptr, nullptr);
}

// The recorded block sets the defaults in one call; the builder's way is needed while recording
// and when there is no block.
void CD3D8::ResetRenderStates(bool force) {
  if (!force && stateBlock != NoStateBlock) {
    device->ApplyStateBlock(stateBlock);
  } else {
    builder->SetDefaultStates();
  }
}

// Fog is on only when both fogEnabled and the argument say so, but colour and range are written
// either way. It is computed per vertex, linearly from fogStart to fogEnd, with table fog off.
bool CD3D8::ApplyFog(bool enable) {
  IDirect3DDevice8* d = device.get();
  d->SetRenderState(D3DRS_FOGCOLOR, fogColor);
  d->SetRenderState(D3DRS_FOGENABLE, (fogEnabled && enable) ? TRUE : FALSE);
  d->SetRenderState(D3DRS_FOGTABLEMODE, D3DFOG_NONE);
  d->SetRenderState(D3DRS_FOGVERTEXMODE, D3DFOG_LINEAR);
  d->SetRenderState(D3DRS_RANGEFOGENABLE, FALSE);
  d->SetRenderState(D3DRS_FOGSTART, FloatBits(fogStart));
  d->SetRenderState(D3DRS_FOGEND, FloatBits(fogEnd));
  return true;
}

D3DFORMAT CD3D8::GetTextureFormat(uint32_t kind) const { return kind < 4 ? textureFormats[kind] : D3DFMT_UNKNOWN; }

// Takes for each kind the first format of its row that the adapter entry offers. On a 32-bit
// display offering only A4R4G4B4 and A1R5G5B5, kind 1 passes over A8R8G8B8 and gets A4R4G4B4,
// while kind 2 gets A1R5G5B5. Without a format list each kind becomes D3DFMT_UNKNOWN; with a
// display format not handled here the old values stay.
void CD3D8::ChooseTextureFormats() {
  D3DDISPLAYMODE mode{};
  if (FAILED(device->GetDisplayMode(&mode))) return;
  const D3DFORMAT(*lists)[9] = nullptr;
  switch (mode.Format) {
    case D3DFMT_A8R8G8B8:
    case D3DFMT_X8R8G8B8: lists = Kinds32; break;
    case D3DFMT_R5G6B5:
    case D3DFMT_X1R5G5B5:
    case D3DFMT_A1R5G5B5: lists = Kinds16; break;
    default: return;
  }
  const CDGEnumDevice::FormatList* available = nullptr;
  if (enumeration && builder && builder->adapterEntry < enumeration->GetDeviceCount()) {
    available = enumeration->GetDevice(builder->adapterEntry).GetTextureFormats(mode.Format, false);
  }
  for (int kind = 0; kind < 4; ++kind) {
    textureFormats[kind] = D3DFMT_UNKNOWN;
    if (available == nullptr) continue;
    for (D3DFORMAT candidate : lists[kind]) {
      if (candidate == D3DFMT_UNKNOWN) break;
      bool found = false;
      for (D3DFORMAT format : *available) found = found || format == candidate;
      if (found) {
        textureFormats[kind] = candidate;
        break;
      }
    }
  }
}

IDirect3DVertexBuffer8* CD3D8::CreateVertexBuffer(uint32_t vertexCount, DWORD fvf, D3DPOOL pool, DWORD extraUsage) {
  const UINT length = vertexCount * D3DXGetFVFVertexSize(fvf);
  const DWORD usage = builder->GetBufferUsage() | extraUsage;
  // BuilderBufferPool is a marker that asks for the pool the builder uses.
  if (pool == BuilderBufferPool) pool = builder->GetBufferPool();
  IDirect3DVertexBuffer8* buffer = nullptr;
  if (FAILED(device->CreateVertexBuffer(length, usage, fvf, pool, &buffer))) return nullptr;
  return buffer;
}

IDirect3DIndexBuffer8* CD3D8::CreateIndexBuffer(uint32_t triangleCount, D3DFORMAT indexFormat, D3DPOOL pool,
                                                DWORD extraUsage) {
  // Three indices per triangle: 100 triangles take 600 bytes with 16-bit indices and 1200
  // otherwise.
  const UINT length = triangleCount * 3 * (indexFormat == D3DFMT_INDEX16 ? 2 : 4);
  const DWORD usage = builder->GetBufferUsage() | extraUsage;
  if (pool == BuilderBufferPool) pool = builder->GetBufferPool();
  IDirect3DIndexBuffer8* buffer = nullptr;
  if (FAILED(device->CreateIndexBuffer(length, usage, indexFormat, pool, &buffer))) return nullptr;
  return buffer;
}

IDirect3DTexture8* CD3D8::CreateTexture(uint32_t width, uint32_t height, D3DFORMAT format, uint32_t levels,
                                        D3DPOOL pool, DWORD usage) {
  if ((caps.TextureCaps & D3DPTEXTURECAPS_MIPMAP) == 0) levels = 1;
  IDirect3DTexture8* texture = nullptr;
  if (FAILED(device->CreateTexture(width, height, levels, usage, format, pool, &texture))) return nullptr;
  return texture;
}

// width and height come back changed to the last size reached. With a border of 1024 and large
// enough caps, 1024 x 512 becomes 512 x 512; if that cannot be created, 256 x 256 is tried, and so
// on. The halving ends when a side falls below 2, and the result is then null.
IDirect3DTexture8* CD3D8::CreateTextureFitted(uint32_t& width, uint32_t& height, D3DFORMAT format, uint32_t levels,
                                              D3DPOOL pool, DWORD usage) {
  if (width > caps.MaxTextureWidth) {
    LogLine(Common::MakeString("Clamp TextureWidth:%lu -> %lu", static_cast<unsigned long>(width),
                               static_cast<unsigned long>(caps.MaxTextureWidth)));
    width = caps.MaxTextureWidth;
  }
  if (height > caps.MaxTextureHeight) {
    LogLine(Common::MakeString("Clamp TextureHeight:%lu -> %lu", static_cast<unsigned long>(height),
                               static_cast<unsigned long>(caps.MaxTextureHeight)));
    height = caps.MaxTextureHeight;
  }
  if (width >= textureSizeBorder) width >>= 1;
  if (height >= textureSizeBorder) height >>= 1;
  if (width < 2) return nullptr;
  IDirect3DTexture8* texture = nullptr;
  while (width > 1) {
    if (height < 2) break;
    if (SUCCEEDED(device->CreateTexture(width, height, levels, usage, format, pool, &texture)) && texture != nullptr) {
      break;
    }
    texture = nullptr;
    width >>= 1;
    height >>= 1;
  }
  return texture;
}

// Size, usage, vertex format and pool come from the source. If the bytes cannot be copied the new
// buffer is released, so the caller gets a filled copy or null.
IDirect3DVertexBuffer8* CD3D8::CloneVertexBuffer(IDirect3DVertexBuffer8* source) {
  D3DVERTEXBUFFER_DESC from{};
  if (source == nullptr || FAILED(source->GetDesc(&from))) return nullptr;
  IDirect3DVertexBuffer8* copy = nullptr;
  if (FAILED(device->CreateVertexBuffer(from.Size, from.Usage, from.FVF, from.Pool, &copy))) return nullptr;
  D3DVERTEXBUFFER_DESC to{};
  if (FAILED(copy->GetDesc(&to)) || !CopyBufferBytes(copy, source, from.Size, to.Size)) {
    copy->Release();
    return nullptr;
  }
  return copy;
}

IDirect3DIndexBuffer8* CD3D8::CloneIndexBuffer(IDirect3DIndexBuffer8* source) {
  D3DINDEXBUFFER_DESC from{};
  if (source == nullptr || FAILED(source->GetDesc(&from))) return nullptr;
  IDirect3DIndexBuffer8* copy = nullptr;
  if (FAILED(device->CreateIndexBuffer(from.Size, from.Usage, from.Format, from.Pool, &copy))) return nullptr;
  D3DINDEXBUFFER_DESC to{};
  if (FAILED(copy->GetDesc(&to)) || !CopyBufferBytes(copy, source, from.Size, to.Size)) {
    copy->Release();
    return nullptr;
  }
  return copy;
}

// Only level 0 is read from the source; lower levels of the copy are filtered from it in
// CopyTexture.
IDirect3DTexture8* CD3D8::CloneTexture(IDirect3DTexture8* source, uint32_t levels, D3DPOOL pool) {
  if (source == nullptr) return nullptr;
  D3DSURFACE_DESC desc{};
  if (FAILED(source->GetLevelDesc(0, &desc))) return nullptr;
  IDirect3DTexture8* copy = CreateTexture(desc.Width, desc.Height, desc.Format, levels, pool, desc.Usage);
  if (copy == nullptr) return nullptr;
  if (FAILED(CopyTexture(copy, source, nullptr, 0, nullptr))) {
    copy->Release();
    return nullptr;
  }
  return copy;
}

HRESULT CD3D8::CopyTexture(IDirect3DTexture8* destination, IDirect3DTexture8* source, const RECT* sourceRects,
                           UINT rectCount, const POINT* destinationPoints) {
  IDirect3DSurface8* raw = nullptr;
  HRESULT hr = source->GetSurfaceLevel(0, &raw);
  if (FAILED(hr)) return hr;
  VTL::smart_ptr<IDirect3DSurface8> from = VTL::make_released_ptr(raw);
  raw = nullptr;
  hr = destination->GetSurfaceLevel(0, &raw);
  if (FAILED(hr)) return hr;
  VTL::smart_ptr<IDirect3DSurface8> to = VTL::make_released_ptr(raw);
  // With null rectangles and a count of 0, as CloneTexture passes, CopyRects copies the whole
  // surface. It neither stretches nor converts, so both textures need the same format.
  hr = device->CopyRects(from.get(), sourceRects, rectCount, to.get(), destinationPoints);
  if (SUCCEEDED(hr) && destination->GetLevelCount() > 1) {
    D3DXFilterTexture(destination, nullptr, D3DX_DEFAULT, D3DX_DEFAULT);
  }
  return hr;
}

// Null is refused because OpenFile uses the manager without checking it.
bool CD3D8::SetFileSystem(const VTL::smart_ptr<Utility::CFileSystemManager>& manager) {
  if (!manager) return false;
  fileSystems = manager;
  return true;
}

// The file systems are asked first, so their entries hide disk files of the same name. An empty
// pointer means that neither way gave a stream.
VTL::smart_ptr<Common::IByteStream> CD3D8::OpenFile(const std::string& name) {
  VTL::smart_ptr<Common::IByteStream> stream = fileSystems->OpenByName(name);
  if (stream) return stream;
  auto file = std::make_unique<Common::CBasicFile>(name);
  if (!file->Open(true, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE)) return {};
  return VTL::smart_ptr<Common::IByteStream>(file.release());
}

bool CD3D8::IsWindowed() const { return !builder || builder->presentParameters.Windowed != FALSE; }

uint32_t CD3D8::GetBackBufferWidth() const { return builder->presentParameters.BackBufferWidth; }

uint32_t CD3D8::GetBackBufferHeight() const { return builder->presentParameters.BackBufferHeight; }

// In full screen the parity is first brought to true and the box is asked to be topmost, so that
// it is not left behind the device window. In a window, or without an initialised device, the call
// goes straight to Windows.
int WINAPI DeviceMessageBox(HWND owner, LPCSTR text, LPCSTR caption, UINT style) {
  CD3D8& d3d = CD3D8::GetInstance();
  if (d3d.IsInitialized() && !d3d.IsWindowed()) {
    d3d.SetFrontParity(true);
    style |= MB_TOPMOST;
  }
  return MessageBoxA(owner, text, caption, style);
}

}  // namespace vornSDK::DX8
