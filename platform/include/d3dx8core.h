// D3DX 8 core: result codes of the utility library, its byte buffers and the
// render-to-surface helper.
#pragma once

#include "d3d8.h"

// Utility-library result codes.
#define D3DXERR_CANNOTMODIFYINDEXBUFFER MAKE_D3DHRESULT(2900)
#define D3DXERR_INVALIDMESH MAKE_D3DHRESULT(2901)
#define D3DXERR_CANNOTATTRSORT MAKE_D3DHRESULT(2902)
#define D3DXERR_SKINNINGNOTSUPPORTED MAKE_D3DHRESULT(2903)
#define D3DXERR_TOOMANYINFLUENCES MAKE_D3DHRESULT(2904)
#define D3DXERR_INVALIDDATA MAKE_D3DHRESULT(2905)
#define D3DXERR_LOADEDMESHASNODATA MAKE_D3DHRESULT(2906)

// A block of bytes handed out by the library (vertex remaps and the like).
struct ID3DXBuffer : public IUnknown {
  virtual LPVOID STDMETHODCALLTYPE GetBufferPointer() = 0;
  virtual DWORD STDMETHODCALLTYPE GetBufferSize() = 0;
};
typedef ID3DXBuffer* LPD3DXBUFFER;

// A zero-filled buffer of `numBytes` bytes.
HRESULT WINAPI D3DXCreateBuffer(DWORD numBytes, LPD3DXBUFFER* buffer);

struct D3DXRTS_DESC {
  UINT Width;
  UINT Height;
  D3DFORMAT Format;
  BOOL DepthStencil;
  D3DFORMAT DepthStencilFormat;
};

// Draws a scene into a surface other than the back buffer. BeginScene makes the
// surface (and the object's own depth-stencil surface, when it has one) the
// device's targets with the given viewport (null: the whole surface) and opens a
// scene; EndScene closes it and gives the device back its targets and viewport.
// A surface that is no render target is drawn through a render target of the
// object's and copied at EndScene. OnLostDevice frees the object's default-pool
// surfaces so that the device can be reset; OnResetDevice makes them again.
struct ID3DXRenderToSurface : public IUnknown {
  virtual HRESULT STDMETHODCALLTYPE GetDevice(IDirect3DDevice8** device) = 0;
  virtual HRESULT STDMETHODCALLTYPE GetDesc(D3DXRTS_DESC* desc) = 0;
  virtual HRESULT STDMETHODCALLTYPE BeginScene(IDirect3DSurface8* surface, const D3DVIEWPORT8* viewport) = 0;
  virtual HRESULT STDMETHODCALLTYPE EndScene() = 0;
  virtual HRESULT STDMETHODCALLTYPE OnLostDevice() = 0;
  virtual HRESULT STDMETHODCALLTYPE OnResetDevice() = 0;
};
typedef ID3DXRenderToSurface* LPD3DXRENDERTOSURFACE;

HRESULT WINAPI D3DXCreateRenderToSurface(IDirect3DDevice8* device, UINT width, UINT height, D3DFORMAT format,
                                         BOOL depthStencil, D3DFORMAT depthStencilFormat,
                                         LPD3DXRENDERTOSURFACE* renderToSurface);
