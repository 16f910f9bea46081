// Direct3D 8: the Direct3D object, the device and its resources as COM-style
// interfaces with reference counting, the error codes and Direct3DCreate8.
// The backend (OpenGL or recording) is chosen by VORN_D3D_BACKEND=gl|recording
// when Direct3DCreate8 runs; gl is the default.
#pragma once

#include "win32/base.h"
#include "win32/com.h"
#include "d3d8types.h"
#include "d3d8caps.h"

#define DIRECT3D_VERSION 0x0800
// Callers pass this value to Direct3DCreate8 as sdkVersion.
#define D3D_SDK_VERSION 220

// Given to EnumAdapterModes in place of a mode index, to ask for the mode the adapter is in now.
#define D3DCURRENT_DISPLAY_MODE 0x00EFFFFFL

// The D3DCREATE values are single bits that callers combine into the behaviorFlags of
// CreateDevice. Exactly one of the software, hardware and mixed vertex processing bits belongs in
// the combination.
#define D3DCREATE_FPU_PRESERVE 0x00000002L
#define D3DCREATE_MULTITHREADED 0x00000004L
// Goes together with hardware vertex processing; a pure device also gives up many of the Get calls
// for device state.
#define D3DCREATE_PUREDEVICE 0x00000010L
#define D3DCREATE_SOFTWARE_VERTEXPROCESSING 0x00000020L
#define D3DCREATE_HARDWARE_VERTEXPROCESSING 0x00000040L
#define D3DCREATE_MIXED_VERTEXPROCESSING 0x00000080L

#define D3DADAPTER_DEFAULT 0
#define D3DENUM_NO_WHQL_LEVEL 0x00000002L

// Flag for SetPrivateData: the data is an IUnknown pointer rather than plain bytes, so the holder
// keeps a reference to the object until the entry is freed or replaced.
#define D3DSPD_IUNKNOWN 0x00000001L

#define D3DMAXNUMPRIMITIVES 0xFFFF
#define D3DMAXNUMVERTICES 0xFFFF

#ifndef VORN_PALETTEENTRY_DEFINED
#define VORN_PALETTEENTRY_DEFINED
// The guard macro lets another header supply the same struct first without a redefinition error.
// Both definitions must then agree on four single bytes in this order, since palettes are passed
// as plain arrays of them.
typedef struct tagPALETTEENTRY {
  BYTE peRed;
  BYTE peGreen;
  BYTE peBlue;
  // In a texture palette Direct3D 8 reads this byte as alpha, on devices that support palettes
  // with alpha.
  BYTE peFlags;
} PALETTEENTRY, *PPALETTEENTRY, *LPPALETTEENTRY;
#endif

// Present takes a dirty region; the stand-in presents the whole back buffer.
struct _RGNDATA;
// The type stays incomplete here, which is enough for Present because it takes only a pointer.
typedef struct _RGNDATA RGNDATA;

// The interfaces refer to each other, for example the device hands out textures and a texture
// hands back its device, so the names have to exist before the first definition.
struct IDirect3D8;
struct IDirect3DDevice8;
struct IDirect3DResource8;
struct IDirect3DBaseTexture8;
struct IDirect3DTexture8;
struct IDirect3DVolumeTexture8;
struct IDirect3DCubeTexture8;
struct IDirect3DVertexBuffer8;
struct IDirect3DIndexBuffer8;
struct IDirect3DSurface8;
struct IDirect3DVolume8;
struct IDirect3DSwapChain8;

// Plain pointer aliases: copying one does not touch the reference count, so AddRef and Release
// remain the holder's job.
typedef IDirect3D8* LPDIRECT3D8;
typedef IDirect3DDevice8* LPDIRECT3DDEVICE8;
typedef IDirect3DResource8* LPDIRECT3DRESOURCE8;
typedef IDirect3DBaseTexture8* LPDIRECT3DBASETEXTURE8;
typedef IDirect3DTexture8* LPDIRECT3DTEXTURE8;
typedef IDirect3DVolumeTexture8* LPDIRECT3DVOLUMETEXTURE8;
typedef IDirect3DCubeTexture8* LPDIRECT3DCUBETEXTURE8;
typedef IDirect3DVertexBuffer8* LPDIRECT3DVERTEXBUFFER8;
typedef IDirect3DIndexBuffer8* LPDIRECT3DINDEXBUFFER8;
typedef IDirect3DSurface8* LPDIRECT3DSURFACE8;
typedef IDirect3DVolume8* LPDIRECT3DVOLUME8;
typedef IDirect3DSwapChain8* LPDIRECT3DSWAPCHAIN8;

// Interface identifiers for QueryInterface and GetContainer.
extern const GUID IID_IDirect3D8;
// These are declarations only. Each identifier needs exactly one definition in some source file,
// or code that uses it fails to link.
extern const GUID IID_IDirect3DDevice8;
extern const GUID IID_IDirect3DResource8;
extern const GUID IID_IDirect3DBaseTexture8;
extern const GUID IID_IDirect3DTexture8;
extern const GUID IID_IDirect3DCubeTexture8;
extern const GUID IID_IDirect3DVolumeTexture8;
extern const GUID IID_IDirect3DVertexBuffer8;
extern const GUID IID_IDirect3DIndexBuffer8;
extern const GUID IID_IDirect3DSurface8;
extern const GUID IID_IDirect3DVolume8;
extern const GUID IID_IDirect3DSwapChain8;
extern const GUID IID_IUnknown;

// Callers reach these methods through the vtable: the IUnknown slots come first, then the methods
// in the order written. Inserting, removing or reordering a method shifts the later slots and
// breaks code built against the old layout. The same holds for the other interfaces below.
struct IDirect3D8 : public IUnknown {
  virtual HRESULT STDMETHODCALLTYPE RegisterSoftwareDevice(void* initializeFunction) = 0;
  virtual UINT STDMETHODCALLTYPE GetAdapterCount() = 0;
  virtual HRESULT STDMETHODCALLTYPE GetAdapterIdentifier(UINT adapter, DWORD flags,
                                                         D3DADAPTER_IDENTIFIER8* identifier) = 0;
  // Gives the bound for EnumAdapterModes, whose mode index runs from 0 to this count minus 1.
  virtual UINT STDMETHODCALLTYPE GetAdapterModeCount(UINT adapter) = 0;
  virtual HRESULT STDMETHODCALLTYPE EnumAdapterModes(UINT adapter, UINT mode, D3DDISPLAYMODE* displayMode) = 0;
  virtual HRESULT STDMETHODCALLTYPE GetAdapterDisplayMode(UINT adapter, D3DDISPLAYMODE* displayMode) = 0;
  // Asks about a display format and back buffer format as a pair, while CheckDeviceFormat asks
  // whether one format can serve a given usage and resource type.
  virtual HRESULT STDMETHODCALLTYPE CheckDeviceType(UINT adapter, D3DDEVTYPE checkType, D3DFORMAT displayFormat,
                                                    D3DFORMAT backBufferFormat, BOOL windowed) = 0;
  virtual HRESULT STDMETHODCALLTYPE CheckDeviceFormat(UINT adapter, D3DDEVTYPE deviceType, D3DFORMAT adapterFormat,
                                                      DWORD usage, D3DRESOURCETYPE resourceType,
                                                      D3DFORMAT checkFormat) = 0;
  virtual HRESULT STDMETHODCALLTYPE CheckDeviceMultiSampleType(UINT adapter, D3DDEVTYPE deviceType,
                                                               D3DFORMAT surfaceFormat, BOOL windowed,
                                                               D3DMULTISAMPLE_TYPE multiSampleType) = 0;
  // A depth format that CheckDeviceFormat accepts may still not work with a particular render
  // target format, which is why the combination has its own query.
  virtual HRESULT STDMETHODCALLTYPE CheckDepthStencilMatch(UINT adapter, D3DDEVTYPE deviceType,
                                                           D3DFORMAT adapterFormat, D3DFORMAT renderTargetFormat,
                                                           D3DFORMAT depthStencilFormat) = 0;
  virtual HRESULT STDMETHODCALLTYPE GetDeviceCaps(UINT adapter, D3DDEVTYPE deviceType, D3DCAPS8* caps) = 0;
  virtual HMONITOR STDMETHODCALLTYPE GetAdapterMonitor(UINT adapter) = 0;
  // The parameters are not const because the call may write back values it settled on, such as a
  // back buffer size given as 0. On success the caller owns one reference to the returned device.
  virtual HRESULT STDMETHODCALLTYPE CreateDevice(UINT adapter, D3DDEVTYPE deviceType, HWND focusWindow,
                                                 DWORD behaviorFlags, D3DPRESENT_PARAMETERS* presentationParameters,
                                                 IDirect3DDevice8** returnedDevice) = 0;

 protected:
  // Protected, so that deleting through an interface pointer does not compile and lifetime goes
  // through Release. It is not virtual because a virtual destructor would add slots to the vtable
  // and change the layout.
  ~IDirect3D8() = default;
};

// The device holds the current state (transforms, render states, textures, streams, shaders), and
// a draw call uses whatever was set last. The order of Set calls before a draw is therefore mostly
// free, but state left by one draw carries over to the next.
struct IDirect3DDevice8 : public IUnknown {
  // The polling half of device recovery: D3DERR_DEVICELOST means wait, D3DERR_DEVICENOTRESET means
  // Reset may now be called, and D3D_OK means rendering can go on.
  virtual HRESULT STDMETHODCALLTYPE TestCooperativeLevel() = 0;
  virtual UINT STDMETHODCALLTYPE GetAvailableTextureMem() = 0;
  virtual HRESULT STDMETHODCALLTYPE ResourceManagerDiscardBytes(DWORD bytes) = 0;
  // As with the other getters that return an interface through a pointer, COM rules make the
  // caller release the reference it receives.
  virtual HRESULT STDMETHODCALLTYPE GetDirect3D(IDirect3D8** d3d8) = 0;
  virtual HRESULT STDMETHODCALLTYPE GetDeviceCaps(D3DCAPS8* caps) = 0;
  virtual HRESULT STDMETHODCALLTYPE GetDisplayMode(D3DDISPLAYMODE* mode) = 0;
  virtual HRESULT STDMETHODCALLTYPE GetCreationParameters(D3DDEVICE_CREATION_PARAMETERS* parameters) = 0;
  virtual HRESULT STDMETHODCALLTYPE SetCursorProperties(UINT xHotSpot, UINT yHotSpot,
                                                        IDirect3DSurface8* cursorBitmap) = 0;
  virtual void STDMETHODCALLTYPE SetCursorPosition(int x, int y, DWORD flags) = 0;
  virtual BOOL STDMETHODCALLTYPE ShowCursor(BOOL show) = 0;
  virtual HRESULT STDMETHODCALLTYPE CreateAdditionalSwapChain(D3DPRESENT_PARAMETERS* presentationParameters,
                                                              IDirect3DSwapChain8** swapChain) = 0;
  // Resources in the default pool, and extra references such as a fetched back buffer, must be
  // released before this call or it fails. Afterwards device state is back at its defaults and has
  // to be set again.
  virtual HRESULT STDMETHODCALLTYPE Reset(D3DPRESENT_PARAMETERS* presentationParameters) = 0;
  // Null rectangles stand for the whole source and the whole client area, and a null window for
  // the one chosen in the presentation parameters.
  virtual HRESULT STDMETHODCALLTYPE Present(const RECT* sourceRect, const RECT* destRect, HWND destWindowOverride,
                                            const RGNDATA* dirtyRegion) = 0;
  virtual HRESULT STDMETHODCALLTYPE GetBackBuffer(UINT backBuffer, D3DBACKBUFFER_TYPE type,
                                                  IDirect3DSurface8** surface) = 0;
  virtual HRESULT STDMETHODCALLTYPE GetRasterStatus(D3DRASTER_STATUS* rasterStatus) = 0;
  virtual void STDMETHODCALLTYPE SetGammaRamp(DWORD flags, const D3DGAMMARAMP* ramp) = 0;
  virtual void STDMETHODCALLTYPE GetGammaRamp(D3DGAMMARAMP* ramp) = 0;
  // A levels value of 0 asks for the full mipmap chain down to 1x1: a 256x64 texture gets 9
  // levels, counted from the larger side.
  virtual HRESULT STDMETHODCALLTYPE CreateTexture(UINT width, UINT height, UINT levels, DWORD usage,
                                                  D3DFORMAT format, D3DPOOL pool, IDirect3DTexture8** texture) = 0;
  virtual HRESULT STDMETHODCALLTYPE CreateVolumeTexture(UINT width, UINT height, UINT depth, UINT levels,
                                                        DWORD usage, D3DFORMAT format, D3DPOOL pool,
                                                        IDirect3DVolumeTexture8** volumeTexture) = 0;
  virtual HRESULT STDMETHODCALLTYPE CreateCubeTexture(UINT edgeLength, UINT levels, DWORD usage, D3DFORMAT format,
                                                      D3DPOOL pool, IDirect3DCubeTexture8** cubeTexture) = 0;
  // The length is in bytes, not vertices. An fvf of 0 creates a buffer whose layout is described
  // by a shader declaration instead.
  virtual HRESULT STDMETHODCALLTYPE CreateVertexBuffer(UINT length, DWORD usage, DWORD fvf, D3DPOOL pool,
                                                       IDirect3DVertexBuffer8** vertexBuffer) = 0;
  // The length is in bytes here too: 300 indices of 16 bits need 600. The format fixes the index
  // width for later draws.
  virtual HRESULT STDMETHODCALLTYPE CreateIndexBuffer(UINT length, DWORD usage, D3DFORMAT format, D3DPOOL pool,
                                                      IDirect3DIndexBuffer8** indexBuffer) = 0;
  virtual HRESULT STDMETHODCALLTYPE CreateRenderTarget(UINT width, UINT height, D3DFORMAT format,
                                                       D3DMULTISAMPLE_TYPE multiSample, BOOL lockable,
                                                       IDirect3DSurface8** surface) = 0;
  virtual HRESULT STDMETHODCALLTYPE CreateDepthStencilSurface(UINT width, UINT height, D3DFORMAT format,
                                                              D3DMULTISAMPLE_TYPE multiSample,
                                                              IDirect3DSurface8** surface) = 0;
  // Creates a surface in system memory that the processor can lock, usable as a source or
  // destination of CopyRects and as the destination of GetFrontBuffer.
  virtual HRESULT STDMETHODCALLTYPE CreateImageSurface(UINT width, UINT height, D3DFORMAT format,
                                                       IDirect3DSurface8** surface) = 0;
  // Rectangles and points pair up by position. Null rectangles copy the whole surface. Nothing is
  // stretched or converted, so both surfaces must have the same format.
  virtual HRESULT STDMETHODCALLTYPE CopyRects(IDirect3DSurface8* sourceSurface, const RECT* sourceRects,
                                              UINT rectCount, IDirect3DSurface8* destinationSurface,
                                              const POINT* destPoints) = 0;
  // Copies from a system memory texture to one in the default pool, limited to the regions marked
  // dirty in the source.
  virtual HRESULT STDMETHODCALLTYPE UpdateTexture(IDirect3DBaseTexture8* sourceTexture,
                                                  IDirect3DBaseTexture8* destinationTexture) = 0;
  virtual HRESULT STDMETHODCALLTYPE GetFrontBuffer(IDirect3DSurface8* destSurface) = 0;
  // Sets colour and depth together: a null renderTarget keeps the current colour surface, but a
  // null newZStencil detaches the depth buffer. To change only the colour target, pass the current
  // depth surface again.
  virtual HRESULT STDMETHODCALLTYPE SetRenderTarget(IDirect3DSurface8* renderTarget,
                                                    IDirect3DSurface8* newZStencil) = 0;
  virtual HRESULT STDMETHODCALLTYPE GetRenderTarget(IDirect3DSurface8** renderTarget) = 0;
  virtual HRESULT STDMETHODCALLTYPE GetDepthStencilSurface(IDirect3DSurface8** zStencilSurface) = 0;
  // Drawing belongs between BeginScene and EndScene. The two must pair up, and scenes do not nest.
  virtual HRESULT STDMETHODCALLTYPE BeginScene() = 0;
  virtual HRESULT STDMETHODCALLTYPE EndScene() = 0;
  // With a count of 0 and null rects the whole viewport is cleared. Only the buffers named in
  // flags are touched, so z and stencil are ignored unless their flags are set.
  virtual HRESULT STDMETHODCALLTYPE Clear(DWORD count, const D3DRECT* rects, DWORD flags, D3DCOLOR color, float z,
                                          DWORD stencil) = 0;
  virtual HRESULT STDMETHODCALLTYPE SetTransform(D3DTRANSFORMSTATETYPE state, const D3DMATRIX* matrix) = 0;
  virtual HRESULT STDMETHODCALLTYPE GetTransform(D3DTRANSFORMSTATETYPE state, D3DMATRIX* matrix) = 0;
  virtual HRESULT STDMETHODCALLTYPE MultiplyTransform(D3DTRANSFORMSTATETYPE state, const D3DMATRIX* matrix) = 0;
  virtual HRESULT STDMETHODCALLTYPE SetViewport(const D3DVIEWPORT8* viewport) = 0;
  virtual HRESULT STDMETHODCALLTYPE GetViewport(D3DVIEWPORT8* viewport) = 0;
  virtual HRESULT STDMETHODCALLTYPE SetMaterial(const D3DMATERIAL8* material) = 0;
  virtual HRESULT STDMETHODCALLTYPE GetMaterial(D3DMATERIAL8* material) = 0;
  // Defining a light does not switch it on; LightEnable does that for the same index.
  virtual HRESULT STDMETHODCALLTYPE SetLight(DWORD index, const D3DLIGHT8* light) = 0;
  virtual HRESULT STDMETHODCALLTYPE GetLight(DWORD index, D3DLIGHT8* light) = 0;
  virtual HRESULT STDMETHODCALLTYPE LightEnable(DWORD index, BOOL enable) = 0;
  virtual HRESULT STDMETHODCALLTYPE GetLightEnable(DWORD index, BOOL* enable) = 0;
  // Points to four floats a, b, c, d; points with ax + by + cz + dw >= 0 are kept. The plane (0,
  // 1, 0, 0) keeps y >= 0. It takes effect only once enabled through the render state.
  virtual HRESULT STDMETHODCALLTYPE SetClipPlane(DWORD index, const float* plane) = 0;
  virtual HRESULT STDMETHODCALLTYPE GetClipPlane(DWORD index, float* plane) = 0;
  virtual HRESULT STDMETHODCALLTYPE SetRenderState(D3DRENDERSTATETYPE state, DWORD value) = 0;
  virtual HRESULT STDMETHODCALLTYPE GetRenderState(D3DRENDERSTATETYPE state, DWORD* value) = 0;
  // Until EndStateBlock, state-setting calls are recorded instead of applied. EndStateBlock
  // returns the token that stands for the recording.
  virtual HRESULT STDMETHODCALLTYPE BeginStateBlock() = 0;
  virtual HRESULT STDMETHODCALLTYPE EndStateBlock(DWORD* token) = 0;
  virtual HRESULT STDMETHODCALLTYPE ApplyStateBlock(DWORD token) = 0;
  // Refreshes the block with the device's current values, but only for the states it already
  // contains; ApplyStateBlock goes the other way.
  virtual HRESULT STDMETHODCALLTYPE CaptureStateBlock(DWORD token) = 0;
  virtual HRESULT STDMETHODCALLTYPE DeleteStateBlock(DWORD token) = 0;
  virtual HRESULT STDMETHODCALLTYPE CreateStateBlock(D3DSTATEBLOCKTYPE type, DWORD* token) = 0;
  virtual HRESULT STDMETHODCALLTYPE SetClipStatus(const D3DCLIPSTATUS8* clipStatus) = 0;
  virtual HRESULT STDMETHODCALLTYPE GetClipStatus(D3DCLIPSTATUS8* clipStatus) = 0;
  // Returns the base interface; GetType on it tells which kind of texture it is before a cast.
  virtual HRESULT STDMETHODCALLTYPE GetTexture(DWORD stage, IDirect3DBaseTexture8** texture) = 0;
  // Null empties the stage. A bound texture is referenced by the device, so a caller's last
  // Release does not destroy it until the stage is cleared or changed.
  virtual HRESULT STDMETHODCALLTYPE SetTexture(DWORD stage, IDirect3DBaseTexture8* texture) = 0;
  virtual HRESULT STDMETHODCALLTYPE GetTextureStageState(DWORD stage, D3DTEXTURESTAGESTATETYPE type,
                                                         DWORD* value) = 0;
  virtual HRESULT STDMETHODCALLTYPE SetTextureStageState(DWORD stage, D3DTEXTURESTAGESTATETYPE type,
                                                         DWORD value) = 0;
  virtual HRESULT STDMETHODCALLTYPE ValidateDevice(DWORD* numPasses) = 0;
  virtual HRESULT STDMETHODCALLTYPE GetInfo(DWORD devInfoId, void* devInfoStruct, DWORD devInfoStructSize) = 0;
  // The array holds 256 entries, and no count is passed to check it.
  virtual HRESULT STDMETHODCALLTYPE SetPaletteEntries(UINT paletteNumber, const PALETTEENTRY* entries) = 0;
  virtual HRESULT STDMETHODCALLTYPE GetPaletteEntries(UINT paletteNumber, PALETTEENTRY* entries) = 0;
  virtual HRESULT STDMETHODCALLTYPE SetCurrentTexturePalette(UINT paletteNumber) = 0;
  virtual HRESULT STDMETHODCALLTYPE GetCurrentTexturePalette(UINT* paletteNumber) = 0;
  // Counts primitives, not vertices: 2 triangles read 6 vertices from a list but 4 from a strip.
  virtual HRESULT STDMETHODCALLTYPE DrawPrimitive(D3DPRIMITIVETYPE primitiveType, UINT startVertex,
                                                  UINT primitiveCount) = 0;
  // minIndex and numVertices describe the span of vertices used, before the base index from
  // SetIndices is added: indices between 10 and 19 give 10 and 10. startIndex counts indices, not
  // bytes.
  virtual HRESULT STDMETHODCALLTYPE DrawIndexedPrimitive(D3DPRIMITIVETYPE primitiveType, UINT minIndex,
                                                         UINT numVertices, UINT startIndex,
                                                         UINT primitiveCount) = 0;
  // Reads vertices straight from the caller's memory. Stream 0 is left unset afterwards, so
  // SetStreamSource is needed again before a DrawPrimitive.
  virtual HRESULT STDMETHODCALLTYPE DrawPrimitiveUP(D3DPRIMITIVETYPE primitiveType, UINT primitiveCount,
                                                    const void* vertexStreamZeroData,
                                                    UINT vertexStreamZeroStride) = 0;
  // Takes the indices from caller memory as well, so both stream 0 and the index buffer have to be
  // set again afterwards.
  virtual HRESULT STDMETHODCALLTYPE DrawIndexedPrimitiveUP(D3DPRIMITIVETYPE primitiveType, UINT minVertexIndex,
                                                           UINT numVertexIndices, UINT primitiveCount,
                                                           const void* indexData, D3DFORMAT indexDataFormat,
                                                           const void* vertexStreamZeroData,
                                                           UINT vertexStreamZeroStride) = 0;
  virtual HRESULT STDMETHODCALLTYPE ProcessVertices(UINT srcStartIndex, UINT destIndex, UINT vertexCount,
                                                    IDirect3DVertexBuffer8* destBuffer, DWORD flags) = 0;
  // A null function creates a handle for fixed-function processing with the given vertex
  // declaration.
  virtual HRESULT STDMETHODCALLTYPE CreateVertexShader(const DWORD* declaration, const DWORD* function,
                                                       DWORD* handle, DWORD usage) = 0;
  // One DWORD carries either a flexible vertex format code or a handle from CreateVertexShader, so
  // this call also selects the vertex layout for fixed-function drawing.
  virtual HRESULT STDMETHODCALLTYPE SetVertexShader(DWORD handle) = 0;
  virtual HRESULT STDMETHODCALLTYPE GetVertexShader(DWORD* handle) = 0;
  virtual HRESULT STDMETHODCALLTYPE DeleteVertexShader(DWORD handle) = 0;
  // Counts registers of four floats: a 4x4 matrix is a constantCount of 4 and reads 64 bytes.
  virtual HRESULT STDMETHODCALLTYPE SetVertexShaderConstant(DWORD reg, const void* constantData,
                                                            DWORD constantCount) = 0;
  virtual HRESULT STDMETHODCALLTYPE GetVertexShaderConstant(DWORD reg, void* constantData, DWORD constantCount) = 0;
  // Meant to be called twice: with null data it reports the needed byte count through sizeOfData,
  // then with a buffer of that size it copies the data.
  virtual HRESULT STDMETHODCALLTYPE GetVertexShaderDeclaration(DWORD handle, void* data, DWORD* sizeOfData) = 0;
  virtual HRESULT STDMETHODCALLTYPE GetVertexShaderFunction(DWORD handle, void* data, DWORD* sizeOfData) = 0;
  virtual HRESULT STDMETHODCALLTYPE SetStreamSource(UINT streamNumber, IDirect3DVertexBuffer8* streamData,
                                                    UINT stride) = 0;
  virtual HRESULT STDMETHODCALLTYPE GetStreamSource(UINT streamNumber, IDirect3DVertexBuffer8** streamData,
                                                    UINT* stride) = 0;
  // In Direct3D 8 the base vertex is set here rather than per draw. It is added to each index:
  // index 5 with base 100 reads vertex 105.
  virtual HRESULT STDMETHODCALLTYPE SetIndices(IDirect3DIndexBuffer8* indexData, UINT baseVertexIndex) = 0;
  virtual HRESULT STDMETHODCALLTYPE GetIndices(IDirect3DIndexBuffer8** indexData, UINT* baseVertexIndex) = 0;
  virtual HRESULT STDMETHODCALLTYPE CreatePixelShader(const DWORD* function, DWORD* handle) = 0;
  // A handle of 0 turns pixel shading off and returns to the texture stage states.
  virtual HRESULT STDMETHODCALLTYPE SetPixelShader(DWORD handle) = 0;
  virtual HRESULT STDMETHODCALLTYPE GetPixelShader(DWORD* handle) = 0;
  virtual HRESULT STDMETHODCALLTYPE DeletePixelShader(DWORD handle) = 0;
  virtual HRESULT STDMETHODCALLTYPE SetPixelShaderConstant(DWORD reg, const void* constantData,
                                                           DWORD constantCount) = 0;
  virtual HRESULT STDMETHODCALLTYPE GetPixelShaderConstant(DWORD reg, void* constantData, DWORD constantCount) = 0;
  virtual HRESULT STDMETHODCALLTYPE GetPixelShaderFunction(DWORD handle, void* data, DWORD* sizeOfData) = 0;
  // A nonzero handle lets the tessellated patch be cached and drawn again; 0 draws it without
  // caching. DeletePatch frees a cached one.
  virtual HRESULT STDMETHODCALLTYPE DrawRectPatch(UINT handle, const float* numSegs,
                                                  const D3DRECTPATCH_INFO* rectPatchInfo) = 0;
  virtual HRESULT STDMETHODCALLTYPE DrawTriPatch(UINT handle, const float* numSegs,
                                                 const D3DTRIPATCH_INFO* triPatchInfo) = 0;
  virtual HRESULT STDMETHODCALLTYPE DeletePatch(UINT handle) = 0;

 protected:
  ~IDirect3DDevice8() = default;
};

struct IDirect3DSwapChain8 : public IUnknown {
  virtual HRESULT STDMETHODCALLTYPE Present(const RECT* sourceRect, const RECT* destRect, HWND destWindowOverride,
                                            const RGNDATA* dirtyRegion) = 0;
  virtual HRESULT STDMETHODCALLTYPE GetBackBuffer(UINT backBuffer, D3DBACKBUFFER_TYPE type,
                                                  IDirect3DSurface8** backBufferSurface) = 0;

 protected:
  ~IDirect3DSwapChain8() = default;
};

// Shared base of textures and buffers, which lets code manage them without knowing the concrete
// kind.
struct IDirect3DResource8 : public IUnknown {
  virtual HRESULT STDMETHODCALLTYPE GetDevice(IDirect3DDevice8** device) = 0;
  virtual HRESULT STDMETHODCALLTYPE SetPrivateData(REFGUID refguid, const void* data, DWORD sizeOfData,
                                                   DWORD flags) = 0;
  // sizeOfData goes both ways: buffer size in, stored size out.
  virtual HRESULT STDMETHODCALLTYPE GetPrivateData(REFGUID refguid, void* data, DWORD* sizeOfData) = 0;
  virtual HRESULT STDMETHODCALLTYPE FreePrivateData(REFGUID refguid) = 0;
  // Returns the previous priority, so a caller can restore it later. Priority matters only for
  // managed resources.
  virtual DWORD STDMETHODCALLTYPE SetPriority(DWORD priorityNew) = 0;
  virtual DWORD STDMETHODCALLTYPE GetPriority() = 0;
  virtual void STDMETHODCALLTYPE PreLoad() = 0;
  virtual D3DRESOURCETYPE STDMETHODCALLTYPE GetType() = 0;

 protected:
  ~IDirect3DResource8() = default;
};

struct IDirect3DBaseTexture8 : public IDirect3DResource8 {
  // Sets the most detailed mipmap level a managed texture may use and returns the previous one: 1
  // skips the full-size level.
  virtual DWORD STDMETHODCALLTYPE SetLOD(DWORD lodNew) = 0;
  virtual DWORD STDMETHODCALLTYPE GetLOD() = 0;
  virtual DWORD STDMETHODCALLTYPE GetLevelCount() = 0;

 protected:
  ~IDirect3DBaseTexture8() = default;
};

struct IDirect3DTexture8 : public IDirect3DBaseTexture8 {
  virtual HRESULT STDMETHODCALLTYPE GetLevelDesc(UINT level, D3DSURFACE_DESC* desc) = 0;
  // Level 0 is the full-size image and the last valid level is GetLevelCount() - 1. The returned
  // surface must be released like any other interface.
  virtual HRESULT STDMETHODCALLTYPE GetSurfaceLevel(UINT level, IDirect3DSurface8** surfaceLevel) = 0;
  // Rows have to be stepped by the returned pitch, which can exceed width times pixel size. A null
  // rect locks the whole level.
  virtual HRESULT STDMETHODCALLTYPE LockRect(UINT level, D3DLOCKED_RECT* lockedRect, const RECT* rect,
                                             DWORD flags) = 0;
  virtual HRESULT STDMETHODCALLTYPE UnlockRect(UINT level) = 0;
  virtual HRESULT STDMETHODCALLTYPE AddDirtyRect(const RECT* dirtyRect) = 0;

 protected:
  ~IDirect3DTexture8() = default;
};

struct IDirect3DVertexBuffer8 : public IDirect3DResource8 {
  // Offset and size are in bytes, and 0 for both locks the whole buffer. The pointer is valid only
  // until Unlock, which must come before drawing from the buffer.
  virtual HRESULT STDMETHODCALLTYPE Lock(UINT offsetToLock, UINT sizeToLock, BYTE** data, DWORD flags) = 0;
  virtual HRESULT STDMETHODCALLTYPE Unlock() = 0;
  virtual HRESULT STDMETHODCALLTYPE GetDesc(D3DVERTEXBUFFER_DESC* desc) = 0;

 protected:
  ~IDirect3DVertexBuffer8() = default;
};

struct IDirect3DIndexBuffer8 : public IDirect3DResource8 {
  virtual HRESULT STDMETHODCALLTYPE Lock(UINT offsetToLock, UINT sizeToLock, BYTE** data, DWORD flags) = 0;
  virtual HRESULT STDMETHODCALLTYPE Unlock() = 0;
  virtual HRESULT STDMETHODCALLTYPE GetDesc(D3DINDEXBUFFER_DESC* desc) = 0;

 protected:
  ~IDirect3DIndexBuffer8() = default;
};

// A surface is not a resource of its own: it counts references with its
// container (a texture level) when it has one.
struct IDirect3DSurface8 : public IUnknown {
  // The interface derives from IUnknown directly, so the device and private data methods are
  // declared again here, and a surface pointer does not convert to IDirect3DResource8.
  virtual HRESULT STDMETHODCALLTYPE GetDevice(IDirect3DDevice8** device) = 0;
  virtual HRESULT STDMETHODCALLTYPE SetPrivateData(REFGUID refguid, const void* data, DWORD sizeOfData,
                                                   DWORD flags) = 0;
  virtual HRESULT STDMETHODCALLTYPE GetPrivateData(REFGUID refguid, void* data, DWORD* sizeOfData) = 0;
  virtual HRESULT STDMETHODCALLTYPE FreePrivateData(REFGUID refguid) = 0;
  // The riid names the interface wanted from the owner, such as IID_IDirect3DTexture8 for a mipmap
  // level; a successful result carries a reference to release.
  virtual HRESULT STDMETHODCALLTYPE GetContainer(REFIID riid, void** container) = 0;
  virtual HRESULT STDMETHODCALLTYPE GetDesc(D3DSURFACE_DESC* desc) = 0;
  virtual HRESULT STDMETHODCALLTYPE LockRect(D3DLOCKED_RECT* lockedRect, const RECT* rect, DWORD flags) = 0;
  virtual HRESULT STDMETHODCALLTYPE UnlockRect() = 0;

 protected:
  ~IDirect3DSurface8() = default;
};

// ---- result codes ---------------------------------------------------------------
#define _FACD3D 0x876
// Severity 1 sets the top bit, so FAILED() is true for each code built here. 2156 is 0x86C, which
// makes D3DERR_INVALIDCALL 0x8876086C.
#define MAKE_D3DHRESULT(code) MAKE_HRESULT(1, _FACD3D, code)

#define D3D_OK S_OK

#define D3DERR_WRONGTEXTUREFORMAT MAKE_D3DHRESULT(2072)
#define D3DERR_UNSUPPORTEDCOLOROPERATION MAKE_D3DHRESULT(2073)
#define D3DERR_UNSUPPORTEDCOLORARG MAKE_D3DHRESULT(2074)
#define D3DERR_UNSUPPORTEDALPHAOPERATION MAKE_D3DHRESULT(2075)
#define D3DERR_UNSUPPORTEDALPHAARG MAKE_D3DHRESULT(2076)
#define D3DERR_TOOMANYOPERATIONS MAKE_D3DHRESULT(2077)
#define D3DERR_CONFLICTINGTEXTUREFILTER MAKE_D3DHRESULT(2078)
#define D3DERR_UNSUPPORTEDFACTORVALUE MAKE_D3DHRESULT(2079)
#define D3DERR_CONFLICTINGRENDERSTATE MAKE_D3DHRESULT(2081)
#define D3DERR_UNSUPPORTEDTEXTUREFILTER MAKE_D3DHRESULT(2082)
#define D3DERR_CONFLICTINGTEXTUREPALETTE MAKE_D3DHRESULT(2086)
#define D3DERR_DRIVERINTERNALERROR MAKE_D3DHRESULT(2087)
#define D3DERR_NOTFOUND MAKE_D3DHRESULT(2150)
#define D3DERR_MOREDATA MAKE_D3DHRESULT(2151)
// Lost means the device cannot be reset yet; D3DERR_DEVICENOTRESET means it can. Code that treats
// both alike would call Reset too early.
#define D3DERR_DEVICELOST MAKE_D3DHRESULT(2152)
#define D3DERR_DEVICENOTRESET MAKE_D3DHRESULT(2153)
#define D3DERR_NOTAVAILABLE MAKE_D3DHRESULT(2154)
#define D3DERR_OUTOFVIDEOMEMORY MAKE_D3DHRESULT(380)
#define D3DERR_INVALIDDEVICE MAKE_D3DHRESULT(2155)
#define D3DERR_INVALIDCALL MAKE_D3DHRESULT(2156)
#define D3DERR_DRIVERINVALIDCALL MAKE_D3DHRESULT(2157)

// There is no HRESULT, so failure shows as a null pointer, which callers must test for. A non-null
// result carries one reference, to be given back with Release.
IDirect3D8* WINAPI Direct3DCreate8(UINT sdkVersion);
