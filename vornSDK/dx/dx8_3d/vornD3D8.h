// The one Direct3D 8 device of the program: the Direct3D object, the device a
// builder chose and made, its capabilities, a state block of the default
// render states, one texture format per texture kind and the device-wide fog.
// It carries the device over loss and reset by telling the services that hold
// device resources (vornD3D8Services.h), presents frames, creates the
// buffers and textures of the whole program, and opens resources through the
// mounted file systems.
#pragma once

#include <d3d8.h>

#include <cstdint>
#include <string>

#include "Common/vornByteStream.h"
#include "Utility/vornFileSystemManager.h"
#include "VTL/smart_ptr.h"
#include "dx/dx8_3d/vornDGEnumMode.h"
#include "dx/dx8_3d/vornFpuControlWord.h"

namespace vornSDK::DX8 {

inline constexpr uint32_t NoIndex = 0xFFFFFFFF;
inline constexpr DWORD NoStateBlock = 0xFFFFFFFF;
inline constexpr uint32_t NoTextureSizeBorder = 0xFFFFFFFF;
// The pool value that asks for the builder's buffer pool.
inline constexpr D3DPOOL BuilderBufferPool = static_cast<D3DPOOL>(0x7FFFFFFF);

// Chooses and creates the device and keeps the presentation parameters that
// the device and game code read.
class ID3DDeviceBuilder {
 public:
  // Presentation parameters all zero except the device window; no entry, no mode.
  explicit ID3DDeviceBuilder(HWND window);
  virtual ~ID3DDeviceBuilder() = default;

  // A mask of result bits (see CD3D8Setting).
  virtual uint32_t CreateDevice(IDirect3DDevice8** device) = 0;
  // Writes what the mask says to the log; false when the device is unusable.
  virtual bool ReportResult(uint32_t mask) = 0;
  virtual uint32_t SetDefaultStates() { return 0; }
  virtual uint32_t GetUsage() { return 0; }
  virtual uint32_t GetBufferUsage() { return 0; }
  virtual D3DPOOL GetBufferPool() { return D3DPOOL_MANAGED; }
  virtual D3DTEXTUREFILTERTYPE GetMagFilter() { return D3DTEXF_NONE; }
  virtual D3DTEXTUREFILTERTYPE GetMinFilter() { return D3DTEXF_NONE; }
  virtual D3DTEXTUREFILTERTYPE GetMipFilter() { return D3DTEXF_NONE; }
  // Adapts the builder's choices to the device's capabilities.
  virtual void ApplyCaps() {}

  D3DPRESENT_PARAMETERS presentParameters;
  uint32_t adapterEntry = NoIndex;  // into the enumeration's device records
  uint32_t displayMode = NoIndex;   // into that record's modes
};

class CD3D8 {
 public:
  static CD3D8& GetInstance();

  CD3D8(const CD3D8&) = delete;
  CD3D8& operator=(const CD3D8&) = delete;

  // Creates everything; false (everything released again) after any failure,
  // which is logged. An empty report name writes no device report.
  bool Initialize(const VTL::smart_ptr<ID3DDeviceBuilder>& builder, const std::string& reportFileName,
                  uint32_t sdkVersion);
  // Releases everything; never throws. A second call only logs.
  void Terminate();
  bool IsInitialized() const { return static_cast<bool>(direct3d); }

  // True when this frame may be drawn. A device waiting for reset is reset
  // here (the services told before and after), and that frame is not drawn.
  bool TestCooperativeLevel();
  void Present();
  // Presents once when the front parity differs from the wanted one.
  void SetFrontParity(bool wanted);
  bool GetFrontParity() const { return frontParity; }
  // Applies the recorded default states unless forced or none was recorded;
  // then the builder sets them.
  void ResetRenderStates(bool force);
  bool ApplyFog(bool enable);
  // Kind 0 opaque, 1 and 2 with alpha, 3 the fourth list; 0 for other kinds.
  D3DFORMAT GetTextureFormat(uint32_t kind) const;

  // Creating operations answer a raw pointer the caller owns, or null.
  IDirect3DVertexBuffer8* CreateVertexBuffer(uint32_t vertexCount, DWORD fvf, D3DPOOL pool, DWORD extraUsage);
  IDirect3DIndexBuffer8* CreateIndexBuffer(uint32_t triangleCount, D3DFORMAT indexFormat, D3DPOOL pool,
                                           DWORD extraUsage);
  IDirect3DTexture8* CreateTexture(uint32_t width, uint32_t height, D3DFORMAT format, uint32_t levels, D3DPOOL pool,
                                   DWORD usage);
  // Clamps to the device's maximum sides (logged), halves a side at or above
  // the texture size border, then halves both sides until creation succeeds.
  // The final size stays in the arguments.
  IDirect3DTexture8* CreateTextureFitted(uint32_t& width, uint32_t& height, D3DFORMAT format, uint32_t levels,
                                         D3DPOOL pool, DWORD usage);
  IDirect3DVertexBuffer8* CloneVertexBuffer(IDirect3DVertexBuffer8* source);
  IDirect3DIndexBuffer8* CloneIndexBuffer(IDirect3DIndexBuffer8* source);
  IDirect3DTexture8* CloneTexture(IDirect3DTexture8* source, uint32_t levels, D3DPOOL pool);
  // Level 0 to level 0; the other levels are filtered again.
  HRESULT CopyTexture(IDirect3DTexture8* destination, IDirect3DTexture8* source, const RECT* sourceRects,
                      UINT rectCount, const POINT* destinationPoints);

  // An empty manager changes nothing and answers false.
  bool SetFileSystem(const VTL::smart_ptr<Utility::CFileSystemManager>& fileSystems);
  const VTL::smart_ptr<Utility::CFileSystemManager>& GetFileSystem() const { return fileSystems; }
  // Through the file systems, else a plain file; empty when neither opens it.
  VTL::smart_ptr<Common::IByteStream> OpenFile(const std::string& name);

  CDGEnumMode* GetEnumeration() const { return enumeration.get(); }
  // Windowed also when there is no builder (the device never started).
  bool IsWindowed() const;
  uint32_t GetBackBufferWidth() const;
  uint32_t GetBackBufferHeight() const;
  void ApplyFpuControlWord() const { fpuControlWord.Apply(); }
  const CFpuControlWord& GetFpuControlWord() const { return fpuControlWord; }
  DWORD GetStateBlock() const { return stateBlock; }
  uint32_t GetTextureSizeBorder() const { return textureSizeBorder; }
  void SetTextureSizeBorder(uint32_t border) { textureSizeBorder = border; }
  IDirect3D8* GetDirect3D() const { return direct3d.get(); }

  // Read and written by other parts of the SDK and by game code.
  VTL::smart_ptr<IDirect3DDevice8> device;
  VTL::smart_ptr<ID3DDeviceBuilder> builder;
  bool fogEnabled = false;
  D3DCOLOR fogColor = 0;
  float fogStart = 0.0f;
  float fogEnd = 0.0f;
  D3DCAPS8 caps{};

 private:
  CD3D8();
  ~CD3D8();

  void InitializeBody(const VTL::smart_ptr<ID3DDeviceBuilder>& newBuilder, const std::string& reportFileName,
                      uint32_t sdkVersion);
  void RecordStateBlock();
  void ChooseTextureFormats();

  VTL::smart_ptr<IDirect3D8> direct3d;
  VTL::smart_ptr<CDGEnumMode> enumeration;
  bool frontParity = true;
  CFpuControlWord fpuControlWord{0x003F};
  DWORD stateBlock = NoStateBlock;
  D3DFORMAT textureFormats[4] = {D3DFMT_UNKNOWN, D3DFMT_UNKNOWN, D3DFMT_UNKNOWN, D3DFMT_UNKNOWN};
  uint32_t textureSizeBorder = NoTextureSizeBorder;
  VTL::smart_ptr<Utility::CFileSystemManager> fileSystems;
};

// The message-box function while the device lives: over a full-screen device
// the box is shown on the buffer that was in front when the device was made.
int WINAPI DeviceMessageBox(HWND owner, LPCSTR text, LPCSTR caption, UINT style);

}  // namespace vornSDK::DX8
