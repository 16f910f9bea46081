// Drawing a scene into a surface other than the back buffer: the object swaps
// the device's targets and viewport for the scene and gives them back after it.
#include <d3dx8.h>

#include <new>

#include "d3d8_internal.h"

namespace platform::d3d8 {

namespace {

class RenderToSurface final : public ID3DXRenderToSurface {
 public:
  RenderToSurface(IDirect3DDevice8* device, const D3DXRTS_DESC& desc) : device_(device), desc_(desc) {}

  // Makes only the depth surface, both at creation and after a reset; BeginScene makes the
  // offscreen target when a surface first needs it. Without a depth buffer there is nothing to do
  // and the result is success.
  HRESULT MakeSurfaces() {
    if (!desc_.DepthStencil) return D3D_OK;
    IDirect3DSurface8* depth = nullptr;
    HRESULT hr = device_->CreateDepthStencilSurface(desc_.Width, desc_.Height, desc_.DepthStencilFormat,
                                                    D3DMULTISAMPLE_NONE, &depth);
    if (SUCCEEDED(hr)) depth_ = ComPtr<IDirect3DSurface8>::Adopt(depth);
    return hr;
  }

  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** object) override {
    return QueryUnknownOnly(this, riid, object);
  }
  ULONG STDMETHODCALLTYPE AddRef() override { return ++refs_; }
  ULONG STDMETHODCALLTYPE Release() override {
    // Kept in a local because refs_ no longer exists after the delete.
    ULONG left = --refs_;
    if (left == 0) {
      // An open scene is ended first, while the saved target and viewport still exist to be given
      // back to the device.
      if (inScene_) EndScene();
      delete this;
    }
    return left;
  }

  HRESULT STDMETHODCALLTYPE GetDevice(IDirect3DDevice8** device) override {
    if (!device) return D3DERR_INVALIDCALL;
    // The caller gets a reference of its own and must release it.
    device_->AddRef();
    *device = device_.Get();
    return D3D_OK;
  }

  HRESULT STDMETHODCALLTYPE GetDesc(D3DXRTS_DESC* desc) override {
    if (!desc) return D3DERR_INVALIDCALL;
    *desc = desc_;
    return D3D_OK;
  }

  HRESULT STDMETHODCALLTYPE BeginScene(IDirect3DSurface8* surface, const D3DVIEWPORT8* viewport) override {
    const char* method = "ID3DXRenderToSurface::BeginScene";
    Call call(Recording(), method, surface);
    if (call.Injected()) return call.InjectedResult();
    if (!surface || inScene_ || lost_) {
      ReportInvalid(method, !surface ? "no surface" : inScene_ ? "a scene is open already" : "the device is lost");
      return call.Return(D3DERR_INVALIDCALL);
    }
    D3DSURFACE_DESC d{};
    surface->GetDesc(&d);
    // The match has to be exact: the depth and offscreen surfaces are made to desc_, and CopyRects
    // does not convert between formats.
    if (d.Width != desc_.Width || d.Height != desc_.Height || d.Format != desc_.Format) {
      ReportInvalid(method, "the surface's size or format is not the object's");
      return call.Return(D3DERR_INVALIDCALL);
    }
    IDirect3DSurface8* target = surface;
    if (!(d.Usage & D3DUSAGE_RENDERTARGET)) {
      // Made once and kept for later scenes, until OnLostDevice drops it.
      if (!offscreen_) {
        IDirect3DSurface8* made = nullptr;
        HRESULT hr =
            device_->CreateRenderTarget(desc_.Width, desc_.Height, desc_.Format, D3DMULTISAMPLE_NONE, FALSE, &made);
        if (FAILED(hr)) return call.Return(hr);
        offscreen_ = ComPtr<IDirect3DSurface8>::Adopt(made);
      }
      target = offscreen_.Get();
    }
    IDirect3DSurface8* oldTarget = nullptr;
    IDirect3DSurface8* oldDepth = nullptr;
    // The old state is read before SetRenderTarget replaces it. The getters hand out references,
    // which Adopt takes over.
    device_->GetRenderTarget(&oldTarget);
    device_->GetDepthStencilSurface(&oldDepth);  // none: stays null
    savedTarget_ = ComPtr<IDirect3DSurface8>::Adopt(oldTarget);
    savedDepth_ = ComPtr<IDirect3DSurface8>::Adopt(oldDepth);
    device_->GetViewport(&savedViewport_);
    HRESULT hr = device_->SetRenderTarget(target, depth_.Get());
    // SetRenderTarget resets the viewport to the full target, so the caller's viewport has to come
    // after it. A null viewport leaves the full target in use.
    if (SUCCEEDED(hr) && viewport) hr = device_->SetViewport(viewport);
    if (SUCCEEDED(hr)) hr = device_->BeginScene();
    // Whichever of the three steps failed, the device goes back to its old target and inScene_
    // stays false.
    if (FAILED(hr)) {
      Restore();
      return call.Return(hr);
    }
    // Held until EndScene, which needs it as the destination of the copy.
    surface_ = surface;
    inScene_ = true;
    return call.Return(D3D_OK);
  }

  HRESULT STDMETHODCALLTYPE EndScene() override {
    const char* method = "ID3DXRenderToSurface::EndScene";
    Call call(Recording(), method);
    if (call.Injected()) return call.InjectedResult();
    if (!inScene_) {
      ReportInvalid(method, "no scene is open");
      return call.Return(D3DERR_INVALIDCALL);
    }
    // Cleared before the steps that can fail, so the object accepts a new BeginScene even after an
    // error below.
    inScene_ = false;
    HRESULT hr = device_->EndScene();
    D3DSURFACE_DESC d{};
    surface_->GetDesc(&d);
    // The surface's own usage decides, as offscreen_ may be left over from an earlier scene while
    // this one drew straight into a render target.
    if (!(d.Usage & D3DUSAGE_RENDERTARGET) && offscreen_) {
      // A null rectangle list with a count of 0 copies the whole surface.
      HRESULT copied = device_->CopyRects(offscreen_.Get(), nullptr, 0, surface_.Get(), nullptr);
      if (SUCCEEDED(hr)) hr = copied;
    }
    // Runs even when the scene or the copy failed. The result is the first error in the order
    // scene, copy, restore.
    HRESULT restored = Restore();
    surface_.Reset();
    return call.Return(SUCCEEDED(hr) ? restored : hr);
  }

  HRESULT STDMETHODCALLTYPE OnLostDevice() override {
    Call call(Recording(), "ID3DXRenderToSurface::OnLostDevice");
    // Comes before the resets below, since EndScene still copies from offscreen_ and puts the
    // saved target back.
    if (inScene_) EndScene();
    // Default-pool surfaces keep the device from being reset.
    depth_.Reset();
    offscreen_.Reset();
    lost_ = true;
    return call.Return(D3D_OK);
  }

  HRESULT STDMETHODCALLTYPE OnResetDevice() override {
    Call call(Recording(), "ID3DXRenderToSurface::OnResetDevice");
    // Without a loss before it the call changes nothing, so the depth surface in use is not made
    // twice.
    if (!lost_) return call.Return(D3D_OK);
    HRESULT hr = MakeSurfaces();
    // On failure lost_ stays set: BeginScene keeps refusing, and a later call tries again.
    if (SUCCEEDED(hr)) lost_ = false;
    return call.Return(hr);
  }

 private:
  ~RenderToSurface() = default;
  bool Recording() const { return AsDevice(device_.Get())->Recording(); }

  HRESULT Restore() {
    // The viewport follows the target because SetRenderTarget overwrites it. The saved references
    // are dropped even on failure, so the object does not hold on to the device's surfaces.
    HRESULT hr = savedTarget_ ? device_->SetRenderTarget(savedTarget_.Get(), savedDepth_.Get()) : D3D_OK;
    if (SUCCEEDED(hr)) hr = device_->SetViewport(&savedViewport_);
    savedTarget_.Reset();
    savedDepth_.Reset();
    return hr;
  }

  std::atomic<ULONG> refs_{1};
  ComPtr<IDirect3DDevice8> device_;
  D3DXRTS_DESC desc_;
  ComPtr<IDirect3DSurface8> depth_;
  ComPtr<IDirect3DSurface8> offscreen_;  // for surfaces that are no render target
  ComPtr<IDirect3DSurface8> surface_;
  ComPtr<IDirect3DSurface8> savedTarget_, savedDepth_;
  D3DVIEWPORT8 savedViewport_{};
  bool inScene_ = false;
  bool lost_ = false;
};

}  // namespace

}  // namespace platform::d3d8

HRESULT WINAPI D3DXCreateRenderToSurface(IDirect3DDevice8* device, UINT width, UINT height, D3DFORMAT format,
                                         BOOL depthStencil, D3DFORMAT depthStencilFormat,
                                         LPD3DXRENDERTOSURFACE* renderToSurface) {
  using namespace platform::d3d8;
  if (renderToSurface) *renderToSurface = nullptr;
  Device* d = device ? AsDevice(device) : nullptr;
  Call call(d && d->Recording(), "D3DXCreateRenderToSurface", width, height, format, depthStencil ? 1 : 0,
            depthStencilFormat);
  if (call.Injected()) return call.InjectedResult();
  // The depth format counts only when a depth buffer is asked for; otherwise it may be anything
  // and is stored as D3DFMT_UNKNOWN.
  if (!device || !renderToSurface || width == 0 || height == 0 || !FindFormat(format) || IsDepthFormat(format) ||
      (depthStencil && !IsDepthFormat(depthStencilFormat))) {
    ReportInvalid("D3DXCreateRenderToSurface", "needs a device, a size, a colour format and a depth format if asked");
    return call.Return(D3DERR_INVALIDCALL);
  }
  D3DXRTS_DESC desc{width, height, format, depthStencil ? TRUE : FALSE,
                    depthStencil ? depthStencilFormat : D3DFMT_UNKNOWN};
  // The nothrow form turns a failed allocation into a result code instead of an exception leaving
  // the API call.
  auto* made = new (std::nothrow) RenderToSurface(device, desc);
  if (!made) return call.Return(E_OUTOFMEMORY);
  HRESULT hr = made->MakeSurfaces();
  if (FAILED(hr)) {
    // Drops the only reference, which deletes the object; its destructor is private, so a plain
    // delete would not compile here.
    made->Release();
    return call.Return(hr);
  }
  *renderToSurface = made;
  return call.Return(D3D_OK);
}
