// The device: its state with Direct3D 8's defaults, state blocks, resource
// creation, the swap chain with simulated loss and reset, and the draw calls,
// validated here and handed to the backend.
#include <algorithm>
#include <cstring>

#include <d3dx8math.h>

#include "d3d8_internal.h"

namespace platform::d3d8 {

namespace {

// Kept out of the token numbers: the counter in EndStateBlock and CreateStateBlock jumps to 1 when
// it reaches this value or 0.
constexpr DWORD kNoStateBlock = 0xFFFFFFFFu;

// Render states are stored as DWORDs, so a float state travels as its bit pattern: 1.0f becomes
// 0x3F800000. A cast would convert the number instead and store 1.
DWORD FloatBits(float f) {
  DWORD d;
  std::memcpy(&d, &f, 4);
  return d;
}

D3DMATRIX Identity() {
  D3DMATRIX m{};
  m._11 = m._22 = m._33 = m._44 = 1.0f;
  return m;
}

// D3DMATRIX holds its sixteen floats row by row from _11 on, so they are read as one run. A null
// matrix gives the word "null", which lets a call with a bad pointer still be written down before
// it is refused.
std::string MatrixText(const D3DMATRIX* m) {
  if (!m) return "null";
  std::string text = "[";
  for (int i = 0; i < 16; ++i) {
    if (i) text += ",";
    text += FormatArg(static_cast<double>((&m->_11)[i]));
  }
  return text + "]";
}

std::string ViewportText(const D3DVIEWPORT8* v) {
  if (!v) return "null";
  return "{" + std::to_string(v->X) + "," + std::to_string(v->Y) + "," + std::to_string(v->Width) + "," +
         std::to_string(v->Height) + "," + FormatArg(static_cast<double>(v->MinZ)) + "," +
         FormatArg(static_cast<double>(v->MaxZ)) + "}";
}

std::string ColorValueText(const D3DCOLORVALUE& c) {
  return "(" + FormatArg(static_cast<double>(c.r)) + "," + FormatArg(static_cast<double>(c.g)) + "," +
         FormatArg(static_cast<double>(c.b)) + "," + FormatArg(static_cast<double>(c.a)) + ")";
}

std::string MaterialText(const D3DMATERIAL8* m) {
  if (!m) return "null";
  return "{" + ColorValueText(m->Diffuse) + "," + ColorValueText(m->Ambient) + "," + ColorValueText(m->Specular) +
         "," + ColorValueText(m->Emissive) + "," + FormatArg(static_cast<double>(m->Power)) + "}";
}

std::string PresentationText(const D3DPRESENT_PARAMETERS* p) {
  if (!p) return "null";
  char text[256];
  // snprintf cuts the text at 255 characters and still terminates it, so long values cannot run
  // past the buffer.
  std::snprintf(text, sizeof text,
                "{%u x %u, format %d, count %u, ms %d, swap %d, windowed %d, depth %d/%d, flags %u, %u Hz, "
                "interval 0x%X}",
                p->BackBufferWidth, p->BackBufferHeight, p->BackBufferFormat, p->BackBufferCount, p->MultiSampleType,
                p->SwapEffect, p->Windowed, p->EnableAutoDepthStencil, p->AutoDepthStencilFormat, p->Flags,
                p->FullScreen_RefreshRateInHz, p->FullScreen_PresentationInterval);
  return text;
}

// How many vertices a draw consumes. Strips and fans share vertices between neighbours: 4
// triangles take 12 vertices as a list but 6 as a strip or fan. With no primitives a strip still
// answers 1 or 2, so a nonzero answer does not mean that something is drawn. An unknown type gives
// 0, which DrawCommon uses to recognise it.
UINT VertexCountOf(D3DPRIMITIVETYPE type, UINT primitives) {
  switch (type) {
    case D3DPT_POINTLIST: return primitives;
    case D3DPT_LINELIST: return primitives * 2;
    case D3DPT_LINESTRIP: return primitives + 1;
    case D3DPT_TRIANGLELIST: return primitives * 3;
    case D3DPT_TRIANGLESTRIP:
    case D3DPT_TRIANGLEFAN: return primitives + 2;
    default: return 0;
  }
}

// Render states that a pixel state block and a vertex state block hold.
const std::vector<int>& PixelRenderStates() {
  // Built once, at the first call. The shade mode and the fog start, end and density stand in the
  // vertex list as well, so blocks of either kind carry them.
  static const std::vector<int> list = {
      D3DRS_ZENABLE, D3DRS_FILLMODE, D3DRS_SHADEMODE, D3DRS_LINEPATTERN, D3DRS_ZWRITEENABLE, D3DRS_ALPHATESTENABLE,
      D3DRS_LASTPIXEL, D3DRS_SRCBLEND, D3DRS_DESTBLEND, D3DRS_ZFUNC, D3DRS_ALPHAREF, D3DRS_ALPHAFUNC,
      D3DRS_DITHERENABLE, D3DRS_FOGSTART, D3DRS_FOGEND, D3DRS_FOGDENSITY, D3DRS_ALPHABLENDENABLE, D3DRS_EDGEANTIALIAS,
      D3DRS_ZBIAS, D3DRS_STENCILENABLE, D3DRS_STENCILFAIL, D3DRS_STENCILZFAIL, D3DRS_STENCILPASS, D3DRS_STENCILFUNC,
      D3DRS_STENCILREF, D3DRS_STENCILMASK, D3DRS_STENCILWRITEMASK, D3DRS_TEXTUREFACTOR, D3DRS_WRAP0, D3DRS_WRAP1,
      D3DRS_WRAP2, D3DRS_WRAP3, D3DRS_WRAP4, D3DRS_WRAP5, D3DRS_WRAP6, D3DRS_WRAP7, D3DRS_COLORWRITEENABLE,
      D3DRS_BLENDOP};
  return list;
}

const std::vector<int>& VertexRenderStates() {
  static const std::vector<int> list = {
      D3DRS_SHADEMODE, D3DRS_SPECULARENABLE, D3DRS_CULLMODE, D3DRS_FOGENABLE, D3DRS_FOGCOLOR, D3DRS_FOGTABLEMODE,
      D3DRS_FOGSTART, D3DRS_FOGEND, D3DRS_FOGDENSITY, D3DRS_RANGEFOGENABLE, D3DRS_AMBIENT, D3DRS_COLORVERTEX,
      D3DRS_FOGVERTEXMODE, D3DRS_CLIPPING, D3DRS_LIGHTING, D3DRS_NORMALIZENORMALS, D3DRS_LOCALVIEWER,
      D3DRS_EMISSIVEMATERIALSOURCE, D3DRS_AMBIENTMATERIALSOURCE, D3DRS_DIFFUSEMATERIALSOURCE,
      D3DRS_SPECULARMATERIALSOURCE, D3DRS_VERTEXBLEND, D3DRS_CLIPPLANEENABLE, D3DRS_SOFTWAREVERTEXPROCESSING,
      D3DRS_POINTSIZE, D3DRS_POINTSIZE_MIN, D3DRS_POINTSPRITEENABLE, D3DRS_POINTSCALEENABLE, D3DRS_POINTSCALE_A,
      D3DRS_POINTSCALE_B, D3DRS_POINTSCALE_C, D3DRS_MULTISAMPLEANTIALIAS, D3DRS_MULTISAMPLEMASK,
      D3DRS_PATCHEDGESTYLE, D3DRS_PATCHSEGMENTS, D3DRS_POINTSIZE_MAX, D3DRS_INDEXEDVERTEXBLENDENABLE,
      D3DRS_TWEENFACTOR};
  return list;
}

// Accepts 7 to 60 and 128 to 173 and refuses the gap between them. SetRenderState checks a
// caller's number with it, and CreateStateBlock uses it to pick the states that a block of the
// full kind holds.
bool IsKnownRenderState(DWORD s) {
  return (s >= 7 && s <= 60) || (s >= 128 && s <= 173);
}

}  // namespace

// Packs the sparse transform numbers into consecutive slots: view is 0, projection 1, the texture
// matrices 2 to 9 and the world matrices 10 to 13. For example 256 becomes 10 and 257 becomes 11.
// Everything else answers -1, which callers must test before they index. Snapshot reads the slots
// by these same numbers, so a change here has to be made there too.
int TransformSlot(D3DTRANSFORMSTATETYPE state) {
  DWORD s = state;
  if (s == D3DTS_VIEW) return 0;
  if (s == D3DTS_PROJECTION) return 1;
  if (s >= D3DTS_TEXTURE0 && s <= D3DTS_TEXTURE7) return 2 + static_cast<int>(s - D3DTS_TEXTURE0);
  if (s >= 256 && s <= 259) return 10 + static_cast<int>(s - 256);
  return -1;
}

// An unchecked downcast: the pointer must come from this implementation. Null stays null.
Device* AsDevice(IDirect3DDevice8* device) { return static_cast<Device*>(device); }

Device::Device(Direct3D8* d3d, UINT adapter, D3DDEVTYPE type, HWND focusWindow, DWORD behavior,
               const D3DPRESENT_PARAMETERS& parameters, std::unique_ptr<Renderer> renderer)
    : d3d_(d3d),
      d3dImpl_(d3d),
      adapter_(adapter),
      type_(type),
      focusWindow_(focusWindow),
      behavior_(behavior),
      presentation_(parameters),
      recording_(d3d->Recording()),
      label_(MakeLabel("device")),
      renderer_(std::move(renderer)) {
  // Registered under the interface pointer, the same address the destructor uses to take the label
  // back.
  RegisterLabel(static_cast<IDirect3DDevice8*>(this), label_);
  // The capabilities are a copy, so the type and ordinal can be set for this device without
  // changing the adapter's own record.
  caps_ = d3d->Adapter(adapter).caps;
  caps_.DeviceType = type;
  caps_.AdapterOrdinal = adapter;
  for (int i = 0; i < 256; ++i) {
    // Multiplying by 257 spreads 0 to 255 over the full 16 bits: 0 stays 0, 128 becomes 32896 and
    // 255 becomes 65535. The result is a straight ramp that changes nothing.
    WORD v = static_cast<WORD>(i * 257);
    gamma_.red[i] = gamma_.green[i] = gamma_.blue[i] = v;
  }
}

// The part of the setup that can fail, kept out of the constructor. The order matters:
// BuildSwapChain reports its surfaces to the renderer, so that must be running, and ResetState
// takes the viewport size from the render target that BuildSwapChain sets. After false the device
// is not ready for use.
bool Device::Start() {
  if (!renderer_->Start(*this)) return false;
  if (FAILED(BuildSwapChain())) return false;
  renderer_->SwapChainChanged(*this);
  ResetState();
  return true;
}

Device::~Device() {
  renderer_->MakeCurrent();
  // Assigning an empty state lets go of the bound textures, streams and indices while the renderer
  // still exists. The blocks and swap chain surfaces follow for the same reason; what then remains
  // in resources_ is held from elsewhere.
  state_ = DeviceState();
  recordingBlock_.reset();
  stateBlocks_.clear();
  renderTarget_.Reset();
  depthStencil_.Reset();
  backBuffer_.Reset();
  autoDepth_.Reset();
  // What the application still holds outlives the device without its GPU data.
  auto live = resources_;
  for (auto& [resource, orphan] : live) orphan(resource);
  resources_.clear();
  // Must come after the orphan calls, which cut the remaining resources loose from this device.
  renderer_.reset();
  UnregisterLabel(static_cast<IDirect3DDevice8*>(this));
}

// The map holds plain pointers and takes no reference. A resource therefore has to be untracked
// before it dies, or the destructor would call its orphan function on a dead object. Tracking the
// same address again replaces the function.
void Device::Track(void* resource, void (*orphan)(void*)) { resources_[resource] = orphan; }
void Device::Untrack(void* resource) { resources_.erase(resource); }

// Creates the back buffer and, when asked for, the automatic depth buffer from presentation_, then
// makes them the current targets. Start and Reset both use it, and both must have presentation_
// filled in first. The renderer hears of each surface as soon as it exists.
HRESULT Device::BuildSwapChain() {
  D3DSURFACE_DESC desc{};
  desc.Format = presentation_.BackBufferFormat;
  desc.Usage = D3DUSAGE_RENDERTARGET;
  desc.Pool = D3DPOOL_DEFAULT;
  desc.MultiSampleType = presentation_.MultiSampleType;
  desc.Width = presentation_.BackBufferWidth;
  desc.Height = presentation_.BackBufferHeight;
  Surface* back = new Surface(this, nullptr, 0, desc, (presentation_.Flags & D3DPRESENTFLAG_LOCKABLE_BACKBUFFER) != 0);
  backBuffer_ = ComPtr<IDirect3DSurface8>::Adopt(back);
  renderer_->SurfaceCreated(*back);
  autoDepth_.Reset();
  if (presentation_.EnableAutoDepthStencil) {
    // The description is reused, so the depth buffer has the back buffer's size and multisample
    // type by construction; only its format and usage differ.
    desc.Format = presentation_.AutoDepthStencilFormat;
    desc.Usage = D3DUSAGE_DEPTHSTENCIL;
    Surface* depth = new Surface(this, nullptr, 0, desc, desc.Format == D3DFMT_D16_LOCKABLE);
    autoDepth_ = ComPtr<IDirect3DSurface8>::Adopt(depth);
    renderer_->SurfaceCreated(*depth);
  }
  // Targets chosen earlier with SetRenderTarget are replaced here. Without an automatic depth
  // buffer the current depth surface becomes null, and Clear then refuses depth and stencil flags.
  renderTarget_ = backBuffer_;
  depthStencil_ = autoDepth_;
  return D3D_OK;
}

// Puts the whole device state back to its defaults. Replacing state_ drops all bindings, lights
// and clip planes at once; states that are not set below keep what a new DeviceState holds. The
// render target must already be in place, because the viewport is taken from it at the end.
void Device::ResetState() {
  state_ = DeviceState();
  auto& rs = state_.rs;
  // Depth testing starts switched on only when the device made its own depth buffer. An
  // application that attaches one later has to enable the test itself.
  rs[D3DRS_ZENABLE] = presentation_.EnableAutoDepthStencil ? D3DZB_TRUE : D3DZB_FALSE;
  rs[D3DRS_FILLMODE] = D3DFILL_SOLID;
  rs[D3DRS_SHADEMODE] = D3DSHADE_GOURAUD;
  rs[D3DRS_LINEPATTERN] = 0;
  rs[D3DRS_ZWRITEENABLE] = TRUE;
  rs[D3DRS_ALPHATESTENABLE] = FALSE;
  rs[D3DRS_LASTPIXEL] = TRUE;
  rs[D3DRS_SRCBLEND] = D3DBLEND_ONE;
  rs[D3DRS_DESTBLEND] = D3DBLEND_ZERO;
  rs[D3DRS_CULLMODE] = D3DCULL_CCW;
  rs[D3DRS_ZFUNC] = D3DCMP_LESSEQUAL;
  rs[D3DRS_ALPHAREF] = 0;
  rs[D3DRS_ALPHAFUNC] = D3DCMP_ALWAYS;
  rs[D3DRS_DITHERENABLE] = FALSE;
  rs[D3DRS_ALPHABLENDENABLE] = FALSE;
  rs[D3DRS_FOGENABLE] = FALSE;
  rs[D3DRS_SPECULARENABLE] = FALSE;
  rs[D3DRS_ZVISIBLE] = FALSE;
  rs[D3DRS_FOGCOLOR] = 0;
  rs[D3DRS_FOGTABLEMODE] = D3DFOG_NONE;
  // The fog, point and patch values are floats in the interface, so they are stored as bit
  // patterns and not as whole numbers.
  rs[D3DRS_FOGSTART] = FloatBits(0.0f);
  rs[D3DRS_FOGEND] = FloatBits(1.0f);
  rs[D3DRS_FOGDENSITY] = FloatBits(1.0f);
  rs[D3DRS_EDGEANTIALIAS] = FALSE;
  rs[D3DRS_ZBIAS] = 0;
  rs[D3DRS_RANGEFOGENABLE] = FALSE;
  rs[D3DRS_STENCILENABLE] = FALSE;
  rs[D3DRS_STENCILFAIL] = D3DSTENCILOP_KEEP;
  rs[D3DRS_STENCILZFAIL] = D3DSTENCILOP_KEEP;
  rs[D3DRS_STENCILPASS] = D3DSTENCILOP_KEEP;
  rs[D3DRS_STENCILFUNC] = D3DCMP_ALWAYS;
  rs[D3DRS_STENCILREF] = 0;
  rs[D3DRS_STENCILMASK] = 0xFFFFFFFFu;
  rs[D3DRS_STENCILWRITEMASK] = 0xFFFFFFFFu;
  rs[D3DRS_TEXTUREFACTOR] = 0xFFFFFFFFu;
  for (int i = 0; i < 8; ++i) rs[D3DRS_WRAP0 + i] = 0;
  rs[D3DRS_CLIPPING] = TRUE;
  rs[D3DRS_LIGHTING] = TRUE;
  rs[D3DRS_AMBIENT] = 0;
  rs[D3DRS_FOGVERTEXMODE] = D3DFOG_NONE;
  rs[D3DRS_COLORVERTEX] = TRUE;
  rs[D3DRS_LOCALVIEWER] = TRUE;
  rs[D3DRS_NORMALIZENORMALS] = FALSE;
  rs[D3DRS_DIFFUSEMATERIALSOURCE] = D3DMCS_COLOR1;
  rs[D3DRS_SPECULARMATERIALSOURCE] = D3DMCS_COLOR2;
  rs[D3DRS_AMBIENTMATERIALSOURCE] = D3DMCS_MATERIAL;
  rs[D3DRS_EMISSIVEMATERIALSOURCE] = D3DMCS_MATERIAL;
  rs[D3DRS_VERTEXBLEND] = D3DVBF_DISABLE;
  rs[D3DRS_CLIPPLANEENABLE] = 0;
  // Follows the flags the device was created with, so the value is the same again after each
  // Reset.
  rs[D3DRS_SOFTWAREVERTEXPROCESSING] = (behavior_ & D3DCREATE_SOFTWARE_VERTEXPROCESSING) ? TRUE : FALSE;
  rs[D3DRS_POINTSIZE] = FloatBits(1.0f);
  rs[D3DRS_POINTSIZE_MIN] = FloatBits(0.0f);
  rs[D3DRS_POINTSPRITEENABLE] = FALSE;
  rs[D3DRS_POINTSCALEENABLE] = FALSE;
  rs[D3DRS_POINTSCALE_A] = FloatBits(1.0f);
  rs[D3DRS_POINTSCALE_B] = FloatBits(0.0f);
  rs[D3DRS_POINTSCALE_C] = FloatBits(0.0f);
  rs[D3DRS_MULTISAMPLEANTIALIAS] = TRUE;
  rs[D3DRS_MULTISAMPLEMASK] = 0xFFFFFFFFu;
  rs[D3DRS_PATCHEDGESTYLE] = D3DPATCHEDGE_DISCRETE;
  rs[D3DRS_PATCHSEGMENTS] = FloatBits(1.0f);
  rs[D3DRS_POINTSIZE_MAX] = FloatBits(64.0f);
  rs[D3DRS_INDEXEDVERTEXBLENDENABLE] = FALSE;
  // The four low bits stand for red, green, blue and alpha, so all channels are written.
  rs[D3DRS_COLORWRITEENABLE] = 0x0000000Fu;
  rs[D3DRS_TWEENFACTOR] = FloatBits(0.0f);
  rs[D3DRS_BLENDOP] = D3DBLENDOP_ADD;
  for (DWORD stage = 0; stage < kMaxStages; ++stage) {
    auto& t = state_.tss[stage];
    // Only stage 0 is active. Direct3D ends the texture cascade at the first stage whose colour
    // operation is disabled, so the later stages add nothing until the application turns them on.
    t[D3DTSS_COLOROP] = stage == 0 ? D3DTOP_MODULATE : D3DTOP_DISABLE;
    t[D3DTSS_COLORARG1] = D3DTA_TEXTURE;
    t[D3DTSS_COLORARG2] = D3DTA_CURRENT;
    t[D3DTSS_ALPHAOP] = stage == 0 ? D3DTOP_SELECTARG1 : D3DTOP_DISABLE;
    t[D3DTSS_ALPHAARG1] = D3DTA_TEXTURE;
    t[D3DTSS_ALPHAARG2] = D3DTA_CURRENT;
    // Each stage reads the texture coordinate set with its own number: stage 0 uses set 0, stage 1
    // uses set 1.
    t[D3DTSS_TEXCOORDINDEX] = stage;
    t[D3DTSS_ADDRESSU] = D3DTADDRESS_WRAP;
    t[D3DTSS_ADDRESSV] = D3DTADDRESS_WRAP;
    t[D3DTSS_ADDRESSW] = D3DTADDRESS_WRAP;
    t[D3DTSS_MAGFILTER] = D3DTEXF_POINT;
    t[D3DTSS_MINFILTER] = D3DTEXF_POINT;
    t[D3DTSS_MIPFILTER] = D3DTEXF_NONE;
    t[D3DTSS_MAXANISOTROPY] = 1;
    t[D3DTSS_TEXTURETRANSFORMFLAGS] = D3DTTFF_DISABLE;
    t[D3DTSS_COLORARG0] = D3DTA_CURRENT;
    t[D3DTSS_ALPHAARG0] = D3DTA_CURRENT;
    t[D3DTSS_RESULTARG] = D3DTA_CURRENT;
  }
  for (D3DMATRIX& m : state_.transforms) m = Identity();
  Surface* target = RenderTarget();
  // Covers the whole render target with the full depth range of 0 to 1. Without a target the size
  // is 0 by 0.
  state_.viewport = {0, 0, target ? target->Desc().Width : 0, target ? target->Desc().Height : 0, 0.0f, 1.0f};
}

// ---- IUnknown -----------------------------------------------------------------------------

HRESULT Device::QueryInterface(REFIID riid, void** object) {
  if (!object) return E_POINTER;
  if (riid == IID_IDirect3DDevice8 || riid == IID_IUnknown) {
    // By the COM rule the pointer handed out carries a reference of its own, which the caller
    // releases. An unknown interface takes none and sets the caller's pointer to null.
    AddRef();
    *object = static_cast<IDirect3DDevice8*>(this);
    return S_OK;
  }
  *object = nullptr;
  return E_NOINTERFACE;
}

ULONG Device::AddRef() { return ++refs_; }

ULONG Device::Release() {
  // The count is kept in a local variable because no member may be read once the object has
  // deleted itself.
  ULONG n = --refs_;
  if (n == 0) delete this;
  return n;
}

// ---- device-wide ------------------------------------------------------------------------------

HRESULT Device::TestCooperativeLevel() {
  // Most interface methods here open in this way. A Call object takes the method's name and
  // arguments, and if a result was injected for the call, that result is returned at once and the
  // device state stays untouched.
  Call call(recording_, "IDirect3DDevice8::TestCooperativeLevel");
  if (call.Injected()) return call.InjectedResult();
  // Tells a lost device from one that can be reset. While the answer is D3DERR_DEVICELOST, Reset
  // refuses as well; D3DERR_DEVICENOTRESET means that the application may try it now.
  switch (cooperation_) {
    case Cooperation::Lost: return call.Return(D3DERR_DEVICELOST);
    case Cooperation::NotReset: return call.Return(D3DERR_DEVICENOTRESET);
    default: return call.Return(D3D_OK);
  }
}

UINT Device::GetAvailableTextureMem() {
  Call call(recording_, "IDirect3DDevice8::GetAvailableTextureMem");
  // A constant 256 MiB, that is 268435456 bytes. It does not shrink as resources are created, so
  // it cannot be used to measure them. The return type has no room for a failure code, and so no
  // injected result is looked for.
  return 256u * 1024u * 1024u;
}

HRESULT Device::ResourceManagerDiscardBytes(DWORD bytes) {
  Call call(recording_, "IDirect3DDevice8::ResourceManagerDiscardBytes", bytes);
  if (call.Injected()) return call.InjectedResult();
  return call.Return(D3D_OK);
}

HRESULT Device::GetDirect3D(IDirect3D8** d3d8) {
  Call call(recording_, "IDirect3DDevice8::GetDirect3D");
  if (call.Injected()) return call.InjectedResult();
  if (!d3d8) return call.Return(D3DERR_INVALIDCALL);
  // The caller receives its own reference and has to release it.
  d3d_->AddRef();
  *d3d8 = d3d_.Get();
  return call.Return(D3D_OK);
}

HRESULT Device::GetDeviceCaps(D3DCAPS8* caps) {
  Call call(recording_, "IDirect3DDevice8::GetDeviceCaps");
  if (call.Injected()) return call.InjectedResult();
  if (!caps) return call.Return(D3DERR_INVALIDCALL);
  *caps = caps_;
  return call.Return(D3D_OK);
}

HRESULT Device::GetDisplayMode(D3DDISPLAYMODE* mode) {
  Call call(recording_, "IDirect3DDevice8::GetDisplayMode");
  if (call.Injected()) return call.InjectedResult();
  if (!mode) return call.Return(D3DERR_INVALIDCALL);
  // In a window the mode is the adapter's desktop mode, since the device does not change the
  // display. In full screen it is looked up in the adapter's list by what presentation_ asks for.
  const D3DFakeAdapter& a = d3dImpl_->Adapter(adapter_);
  if (presentation_.Windowed) {
    *mode = a.desktop;
    return call.Return(D3D_OK);
  }
  // The first mode that fits wins. With 640 by 480 and a refresh rate of 0 this is the first 640
  // by 480 mode whose format goes with the back buffer, at whatever rate it has; with a rate of 75
  // the mode must also run at 75 Hz. When nothing fits, the answer is put together from the
  // presentation parameters below.
  for (const D3DDISPLAYMODE& m : a.modes) {
    if (m.Width == presentation_.BackBufferWidth && m.Height == presentation_.BackBufferHeight &&
        (presentation_.FullScreen_RefreshRateInHz == 0 || m.RefreshRate == presentation_.FullScreen_RefreshRateInHz) &&
        SUCCEEDED(d3dImpl_->DeviceTypeAnswer(adapter_, type_, m.Format, presentation_.BackBufferFormat, FALSE))) {
      *mode = m;
      return call.Return(D3D_OK);
    }
  }
  *mode = {presentation_.BackBufferWidth, presentation_.BackBufferHeight, presentation_.FullScreen_RefreshRateInHz,
           presentation_.BackBufferFormat};
  return call.Return(D3D_OK);
}

HRESULT Device::GetCreationParameters(D3DDEVICE_CREATION_PARAMETERS* parameters) {
  Call call(recording_, "IDirect3DDevice8::GetCreationParameters");
  if (call.Injected()) return call.InjectedResult();
  if (!parameters) return call.Return(D3DERR_INVALIDCALL);
  parameters->AdapterOrdinal = adapter_;
  parameters->DeviceType = type_;
  parameters->hFocusWindow = focusWindow_;
  parameters->BehaviorFlags = behavior_;
  return call.Return(D3D_OK);
}

HRESULT Device::SetCursorProperties(UINT xHotSpot, UINT yHotSpot, IDirect3DSurface8* cursorBitmap) {
  Call call(recording_, "IDirect3DDevice8::SetCursorProperties", xHotSpot, yHotSpot, cursorBitmap);
  if (call.Injected()) return call.InjectedResult();
  NotSupported("IDirect3DDevice8::SetCursorProperties", "device cursors");
  return call.Return(D3DERR_INVALIDCALL);
}

void Device::SetCursorPosition(int x, int y, DWORD flags) {
  Call call(recording_, "IDirect3DDevice8::SetCursorPosition", x, y, flags);
  NotSupported("IDirect3DDevice8::SetCursorPosition", "device cursors");
}

BOOL Device::ShowCursor(BOOL show) {
  Call call(recording_, "IDirect3DDevice8::ShowCursor", show);
  // The interface answers with the previous setting, so it is saved before it is overwritten. Only
  // the flag is kept.
  BOOL old = cursorShown_;
  cursorShown_ = show;
  if (show) NotSupported("IDirect3DDevice8::ShowCursor", "device cursors (nothing is shown)");
  return old;
}

HRESULT Device::CreateAdditionalSwapChain(D3DPRESENT_PARAMETERS* parameters, IDirect3DSwapChain8** swapChain) {
  // The argument text is passed as a lambda, so no formatting is done on this line itself. The
  // lambda copies the pointer and not the structure, which must therefore still be valid when the
  // text is made.
  Call call(recording_, "IDirect3DDevice8::CreateAdditionalSwapChain",
            Defer([=] { return PresentationText(parameters); }));
  // Cleared before the first return, injected results included, so a caller that overlooks the
  // failure finds null and not a stale pointer. The other methods that create an object or hand
  // one out mostly do the same.
  if (swapChain) *swapChain = nullptr;
  if (call.Injected()) return call.InjectedResult();
  NotSupported("IDirect3DDevice8::CreateAdditionalSwapChain", "additional swap chains");
  return call.Return(D3DERR_INVALIDCALL);
}

// Rebuilds the swap chain with new parameters and returns the device to its default state. A lost
// device refuses without any change. Resources still held in the default pool, or parameters that
// do not pass, leave the device in the NotReset state, so drawing stays off until a later Reset
// succeeds. Nothing is torn down before these checks are through.
HRESULT Device::Reset(D3DPRESENT_PARAMETERS* parameters) {
  Call call(recording_, "IDirect3DDevice8::Reset", Defer([=] { return PresentationText(parameters); }));
  if (call.Injected()) return call.InjectedResult();
  if (!parameters) return call.Return(D3DERR_INVALIDCALL);
  if (cooperation_ == Cooperation::Lost) return call.Return(D3DERR_DEVICELOST);
  // Surfaces from CreateRenderTarget and CreateDepthStencilSurface are counted through
  // CountAsDefaultPool. BuildSwapChain makes no such call for its own surfaces, which would
  // otherwise block every Reset.
  if (defaultPoolResources.load() > 0) {
    ReportInvalid("IDirect3DDevice8::Reset", std::to_string(defaultPoolResources.load()) +
                                                 " D3DPOOL_DEFAULT resources are still held");
    cooperation_ = Cooperation::NotReset;
    return call.Return(D3DERR_INVALIDCALL);
  }
  // A missing window means the one used so far. The value is filled into the caller's structure
  // before validation, so the check and the copy below both see the final window.
  if (!parameters->hDeviceWindow) parameters->hDeviceWindow = presentation_.hDeviceWindow;
  HRESULT hr = d3dImpl_->ValidatePresentation(adapter_, type_, parameters, focusWindow_, "IDirect3DDevice8::Reset");
  if (FAILED(hr)) {
    cooperation_ = Cooperation::NotReset;
    return call.Return(hr);
  }
  renderer_->MakeCurrent();
  // The current targets may be the swap chain's own surfaces, so all four references have to go
  // before the old surfaces can be freed. This happens before the new ones are made, so the two
  // sets need not exist side by side.
  renderTarget_.Reset();
  depthStencil_.Reset();
  backBuffer_.Reset();
  autoDepth_.Reset();
  presentation_ = *parameters;
  BuildSwapChain();
  renderer_->SwapChainChanged(*this);
  renderer_->DeviceReset(*this);
  // A state block whose recording was not finished is thrown away. Otherwise the setters would go
  // on writing into it after the reset.
  recordingBlock_.reset();
  // Has to follow BuildSwapChain: the viewport takes the size of the new back buffer, and the
  // depth test depends on the new parameters.
  ResetState();
  inScene_ = false;
  // Set last, so drawing resumes only when surfaces and state are complete.
  cooperation_ = Cooperation::Operational;
  return call.Return(D3D_OK);
}

HRESULT Device::Present(const RECT* sourceRect, const RECT* destRect, HWND destWindowOverride,
                        const RGNDATA* dirtyRegion) {
  Call call(recording_, "IDirect3DDevice8::Present", Defer([=] { return RectText(sourceRect); }),
            Defer([=] { return RectText(destRect); }), destWindowOverride,
            dirtyRegion);
  if (call.Injected()) return call.InjectedResult();
  // A device that waits for its reset gives the same answer as a lost one. The application learns
  // the difference from TestCooperativeLevel.
  if (cooperation_ != Cooperation::Operational) return call.Return(D3DERR_DEVICELOST);
  if (inScene_) {
    ReportInvalid("IDirect3DDevice8::Present", "called between BeginScene and EndScene");
    return call.Return(D3DERR_INVALIDCALL);
  }
  // Rectangles and another window are reported, and the frame is then presented without them; the
  // call does not fail on their account.
  if (sourceRect || destRect) NotSupported("IDirect3DDevice8::Present", "source and destination rectangles");
  if (destWindowOverride) NotSupported("IDirect3DDevice8::Present", "another destination window");
  HRESULT hr = renderer_->Present(*this);
  // Closes the frame's counters whatever the renderer answered. D3DLastFrameCounters reads the
  // closed set.
  tally_.EndFrame();
  return call.Return(hr);
}

HRESULT Device::GetBackBuffer(UINT backBuffer, D3DBACKBUFFER_TYPE type, IDirect3DSurface8** surface) {
  Call call(recording_, "IDirect3DDevice8::GetBackBuffer", backBuffer, type);
  if (surface) *surface = nullptr;
  if (call.Injected()) return call.InjectedResult();
  // Indices count from 0, so with a BackBufferCount of 1 only index 0 is accepted.
  if (!surface || backBuffer >= presentation_.BackBufferCount || type != D3DBACKBUFFER_TYPE_MONO)
    return call.Return(D3DERR_INVALIDCALL);
  backBuffer_->AddRef();
  *surface = backBuffer_.Get();
  // The label of the surface goes into the record after the call's own arguments, because it is
  // known only now.
  call.AddArg(LabelOf(*surface));
  return call.Return(D3D_OK);
}

HRESULT Device::GetRasterStatus(D3DRASTER_STATUS* rasterStatus) {
  Call call(recording_, "IDirect3DDevice8::GetRasterStatus");
  if (call.Injected()) return call.InjectedResult();
  // The structure is zeroed although the call fails, so a caller that ignores the result does not
  // work with leftover memory.
  if (rasterStatus) *rasterStatus = D3DRASTER_STATUS{};
  NotSupported("IDirect3DDevice8::GetRasterStatus", "scan-line reads");
  return call.Return(D3DERR_INVALIDCALL);
}

void Device::SetGammaRamp(DWORD flags, const D3DGAMMARAMP* ramp) {
  Call call(recording_, "IDirect3DDevice8::SetGammaRamp", flags);
  if (!ramp) return;
  // The ramp is kept so that GetGammaRamp can return it. It does not alter the picture.
  gamma_ = *ramp;
  NotSupported("IDirect3DDevice8::SetGammaRamp", "gamma ramps are kept but not shown");
}

void Device::GetGammaRamp(D3DGAMMARAMP* ramp) {
  Call call(recording_, "IDirect3DDevice8::GetGammaRamp");
  if (ramp) *ramp = gamma_;
}

// ---- resources ----------------------------------------------------------------------------------

HRESULT Device::CreateTexture(UINT width, UINT height, UINT levels, DWORD usage, D3DFORMAT format, D3DPOOL pool,
                              IDirect3DTexture8** texture) {
  Call call(recording_, "IDirect3DDevice8::CreateTexture", width, height, levels, usage, format, pool);
  if (texture) *texture = nullptr;
  if (call.Injected()) return call.InjectedResult();
  if (!texture || width == 0 || height == 0) return call.Return(D3DERR_INVALIDCALL);
  if (width > caps_.MaxTextureWidth || height > caps_.MaxTextureHeight) {
    ReportInvalid("IDirect3DDevice8::CreateTexture", std::to_string(width) + " x " + std::to_string(height) +
                                                         " exceeds the device's largest texture");
    return call.Return(D3DERR_INVALIDCALL);
  }
  // A power of two has a single bit set, and subtracting 1 clears it while setting all lower bits.
  // 256 & 255 is 0, so 256 passes; 300 & 299 is 296, so 300 does not. A size of 0 would pass as
  // well, but it has been refused above.
  bool pow2 = (width & (width - 1)) == 0 && (height & (height - 1)) == 0;
  if ((caps_.TextureCaps & D3DPTEXTURECAPS_POW2) && !(caps_.TextureCaps & D3DPTEXTURECAPS_NONPOW2CONDITIONAL) &&
      !pow2) {
    ReportInvalid("IDirect3DDevice8::CreateTexture", "the device takes only power-of-two sizes");
    return call.Return(D3DERR_INVALIDCALL);
  }
  if ((caps_.TextureCaps & D3DPTEXTURECAPS_SQUAREONLY) && width != height) {
    ReportInvalid("IDirect3DDevice8::CreateTexture", "the device takes only square textures");
    return call.Return(D3DERR_INVALIDCALL);
  }
  D3DDISPLAYMODE display{};
  const D3DFakeAdapter& a = d3dImpl_->Adapter(adapter_);
  display.Format = a.desktop.Format;
  // In full screen the display format is derived from the back buffer, because a display mode has
  // no alpha channel. A 32-bit back buffer stands for X8R8G8B8 and A1R5G5B5 for X1R5G5B5; other
  // formats are taken as they are. In a window the desktop's format from the line above stays.
  if (!presentation_.Windowed) display.Format = ColorBits(presentation_.BackBufferFormat) == 32
                                                    ? D3DFMT_X8R8G8B8
                                                    : (presentation_.BackBufferFormat == D3DFMT_A1R5G5B5
                                                           ? D3DFMT_X1R5G5B5
                                                           : presentation_.BackBufferFormat);
  const FormatInfo* info = FindFormat(format);
  // The unknown format is tested first, since info is null in that case and must not be read.
  // Depth formats are turned away before the adapter is asked. Of the usage flags only the
  // render-target bit goes into the question.
  if (!info || info->depth ||
      FAILED(d3dImpl_->FormatAnswer(adapter_, type_, display.Format, usage & D3DUSAGE_RENDERTARGET, D3DRTYPE_TEXTURE,
                                    format))) {
    ReportInvalid("IDirect3DDevice8::CreateTexture", "format " + std::to_string(format) + " is not a texture format here");
    return call.Return(D3DERR_INVALIDCALL);
  }
  if ((usage & D3DUSAGE_RENDERTARGET) && pool != D3DPOOL_DEFAULT) {
    ReportInvalid("IDirect3DDevice8::CreateTexture", "render-target textures live in D3DPOOL_DEFAULT");
    return call.Return(D3DERR_INVALIDCALL);
  }
  if (pool != D3DPOOL_DEFAULT && pool != D3DPOOL_MANAGED && pool != D3DPOOL_SYSTEMMEM)
    return call.Return(D3DERR_INVALIDCALL);
  // A device without mipmaps gets the top level only, whatever number of levels was asked for. The
  // call does not fail over it.
  if (!(caps_.TextureCaps & D3DPTEXTURECAPS_MIPMAP)) levels = 1;
  Texture* made = new Texture(this, width, height, levels, usage, format, pool);
  // The renderer is told before the pointer is handed out, so the application cannot use a texture
  // that the backend has not heard of. The device keeps no reference here; the new object belongs
  // to the caller.
  renderer_->TextureCreated(*made);
  *texture = made;
  call.AddArg(made->Label());
  return call.Return(D3D_OK);
}

HRESULT Device::CreateVolumeTexture(UINT width, UINT height, UINT depth, UINT levels, DWORD usage, D3DFORMAT format,
                                    D3DPOOL pool, IDirect3DVolumeTexture8** volumeTexture) {
  Call call(recording_, "IDirect3DDevice8::CreateVolumeTexture", width, height, depth, levels, usage, format, pool);
  if (volumeTexture) *volumeTexture = nullptr;
  if (call.Injected()) return call.InjectedResult();
  NotSupported("IDirect3DDevice8::CreateVolumeTexture", "volume textures");
  return call.Return(D3DERR_INVALIDCALL);
}

HRESULT Device::CreateCubeTexture(UINT edgeLength, UINT levels, DWORD usage, D3DFORMAT format, D3DPOOL pool,
                                  IDirect3DCubeTexture8** cubeTexture) {
  Call call(recording_, "IDirect3DDevice8::CreateCubeTexture", edgeLength, levels, usage, format, pool);
  if (cubeTexture) *cubeTexture = nullptr;
  if (call.Injected()) return call.InjectedResult();
  NotSupported("IDirect3DDevice8::CreateCubeTexture", "cube textures");
  return call.Return(D3DERR_INVALIDCALL);
}

HRESULT Device::CreateVertexBuffer(UINT length, DWORD usage, DWORD fvf, D3DPOOL pool,
                                   IDirect3DVertexBuffer8** vertexBuffer) {
  Call call(recording_, "IDirect3DDevice8::CreateVertexBuffer", length, usage, fvf, pool);
  if (vertexBuffer) *vertexBuffer = nullptr;
  if (call.Injected()) return call.InjectedResult();
  if (!vertexBuffer || length == 0) return call.Return(D3DERR_INVALIDCALL);
  // A vertex format of 0 skips the check, as there is no known vertex size to compare with.
  // Otherwise at least one whole vertex must fit: position plus diffuse colour takes 12 + 4 = 16
  // bytes, so a length of 15 is refused and 16 is accepted.
  if (fvf) {
    FvfLayout layout = LayoutOfFvf(fvf);
    if (!layout.valid || length < layout.stride) {
      ReportInvalid("IDirect3DDevice8::CreateVertexBuffer", "length " + std::to_string(length) +
                                                                " holds no vertex of format " + std::to_string(fvf));
      return call.Return(D3DERR_INVALIDCALL);
    }
  }
  if (pool != D3DPOOL_DEFAULT && pool != D3DPOOL_MANAGED && pool != D3DPOOL_SYSTEMMEM)
    return call.Return(D3DERR_INVALIDCALL);
  VertexBuffer* made = new VertexBuffer(this, length, usage, fvf, pool);
  renderer_->BufferCreated(*made);
  *vertexBuffer = made;
  call.AddArg(made->Label());
  return call.Return(D3D_OK);
}

HRESULT Device::CreateIndexBuffer(UINT length, DWORD usage, D3DFORMAT format, D3DPOOL pool,
                                  IDirect3DIndexBuffer8** indexBuffer) {
  Call call(recording_, "IDirect3DDevice8::CreateIndexBuffer", length, usage, format, pool);
  if (indexBuffer) *indexBuffer = nullptr;
  if (call.Injected()) return call.InjectedResult();
  // An index buffer holds either 16-bit or 32-bit indices. DrawIndexedPrimitive later takes its
  // index size from this format, so nothing else may get through.
  if (!indexBuffer || length == 0 || (format != D3DFMT_INDEX16 && format != D3DFMT_INDEX32))
    return call.Return(D3DERR_INVALIDCALL);
  if (pool != D3DPOOL_DEFAULT && pool != D3DPOOL_MANAGED && pool != D3DPOOL_SYSTEMMEM)
    return call.Return(D3DERR_INVALIDCALL);
  IndexBuffer* made = new IndexBuffer(this, length, usage, format, pool);
  renderer_->BufferCreated(*made);
  *indexBuffer = made;
  call.AddArg(made->Label());
  return call.Return(D3D_OK);
}

HRESULT Device::CreateRenderTarget(UINT width, UINT height, D3DFORMAT format, D3DMULTISAMPLE_TYPE multiSample,
                                   BOOL lockable, IDirect3DSurface8** surface) {
  Call call(recording_, "IDirect3DDevice8::CreateRenderTarget", width, height, format, multiSample, lockable);
  if (surface) *surface = nullptr;
  if (call.Injected()) return call.InjectedResult();
  const D3DFakeAdapter& a = d3dImpl_->Adapter(adapter_);
  // The adapter is asked two things: whether the format can be a render target next to the desktop
  // format, and whether the multisample type works with it in the current window mode. The null
  // and size tests stand first, so bad arguments do not reach the adapter.
  if (!surface || width == 0 || height == 0 || !FindFormat(format) ||
      FAILED(d3dImpl_->FormatAnswer(adapter_, type_, a.desktop.Format, D3DUSAGE_RENDERTARGET, D3DRTYPE_SURFACE,
                                    format)) ||
      FAILED(d3dImpl_->MultiSampleAnswer(adapter_, type_, format, presentation_.Windowed, multiSample)))
    return call.Return(D3DERR_INVALIDCALL);
  D3DSURFACE_DESC desc{format, D3DRTYPE_SURFACE, D3DUSAGE_RENDERTARGET, D3DPOOL_DEFAULT, 0, multiSample, width, height};
  Surface* made = new Surface(this, nullptr, 0, desc, lockable != FALSE);
  // Counted as a default-pool resource, so Reset fails for as long as the application holds the
  // surface.
  made->CountAsDefaultPool();
  renderer_->SurfaceCreated(*made);
  *surface = made;
  call.AddArg(made->Label());
  return call.Return(D3D_OK);
}

HRESULT Device::CreateDepthStencilSurface(UINT width, UINT height, D3DFORMAT format, D3DMULTISAMPLE_TYPE multiSample,
                                          IDirect3DSurface8** surface) {
  Call call(recording_, "IDirect3DDevice8::CreateDepthStencilSurface", width, height, format, multiSample);
  if (surface) *surface = nullptr;
  if (call.Injected()) return call.InjectedResult();
  const D3DFakeAdapter& a = d3dImpl_->Adapter(adapter_);
  if (!surface || width == 0 || height == 0 || !IsDepthFormat(format) ||
      FAILED(d3dImpl_->FormatAnswer(adapter_, type_, a.desktop.Format, D3DUSAGE_DEPTHSTENCIL, D3DRTYPE_SURFACE,
                                    format)))
    return call.Return(D3DERR_INVALIDCALL);
  D3DSURFACE_DESC desc{format, D3DRTYPE_SURFACE, D3DUSAGE_DEPTHSTENCIL, D3DPOOL_DEFAULT, 0, multiSample, width, height};
  // D3DFMT_D16_LOCKABLE is the one depth format here whose pixels the application may lock, so the
  // lockable flag follows from the format alone.
  Surface* made = new Surface(this, nullptr, 0, desc, format == D3DFMT_D16_LOCKABLE);
  made->CountAsDefaultPool();
  renderer_->SurfaceCreated(*made);
  *surface = made;
  call.AddArg(made->Label());
  return call.Return(D3D_OK);
}

HRESULT Device::CreateImageSurface(UINT width, UINT height, D3DFORMAT format, IDirect3DSurface8** surface) {
  Call call(recording_, "IDirect3DDevice8::CreateImageSurface", width, height, format);
  if (surface) *surface = nullptr;
  if (call.Injected()) return call.InjectedResult();
  const FormatInfo* info = FindFormat(format);
  if (!surface || width == 0 || height == 0 || !info || info->depth) return call.Return(D3DERR_INVALIDCALL);
  // Image surfaces live in system memory. They can be locked whatever their format and are not
  // counted against Reset, so an application may keep them across a lost device.
  D3DSURFACE_DESC desc{format, D3DRTYPE_SURFACE, 0, D3DPOOL_SYSTEMMEM, 0, D3DMULTISAMPLE_NONE, width, height};
  Surface* made = new Surface(this, nullptr, 0, desc, true);
  renderer_->SurfaceCreated(*made);
  *surface = made;
  call.AddArg(made->Label());
  return call.Return(D3D_OK);
}

HRESULT Device::CopyRects(IDirect3DSurface8* sourceSurface, const RECT* sourceRects, UINT rectCount,
                          IDirect3DSurface8* destinationSurface, const POINT* destPoints) {
  Call call(recording_, "IDirect3DDevice8::CopyRects", sourceSurface, Defer([=] { return RectText(sourceRects); }),
            rectCount,
            destinationSurface, destPoints ? "points" : "null");
  if (call.Injected()) return call.InjectedResult();
  Surface* src = AsSurface(sourceSurface);
  Surface* dst = AsSurface(destinationSurface);
  // Null surfaces are caught first, so the later tests can read the descriptions. No conversion
  // takes place, hence the formats must be equal. Copying within one surface is refused too.
  if (!src || !dst || src == dst || src->Desc().Format != dst->Desc().Format || src->IsDepth() || dst->IsDepth() ||
      src->IsLocked() || dst->IsLocked() || src->Desc().MultiSampleType != D3DMULTISAMPLE_NONE) {
    ReportInvalid("IDirect3DDevice8::CopyRects", "surfaces must differ, share one format and not be locked or depth");
    return call.Return(D3DERR_INVALIDCALL);
  }
  std::vector<RECT> rects;
  std::vector<POINT> points;
  // No rectangles, or a count of 0, means the whole source. Only the first destination point is
  // read then, so the caller's array needs just one entry.
  if (!sourceRects || rectCount == 0) {
    rects.push_back({0, 0, static_cast<LONG>(src->Desc().Width), static_cast<LONG>(src->Desc().Height)});
    points.push_back(destPoints ? destPoints[0] : POINT{0, 0});
  } else {
    for (UINT i = 0; i < rectCount; ++i) {
      rects.push_back(sourceRects[i]);
      // Without destination points a rectangle lands at its own left and top: one that starts at
      // 32, 16 in the source also starts at 32, 16 in the destination.
      points.push_back(destPoints ? destPoints[i] : POINT{sourceRects[i].left, sourceRects[i].top});
    }
  }
  // All rectangles are checked before the first is copied, so a bad one at the end of the list
  // leaves the destination unchanged. For example a rectangle 64 wide placed at x 200 of a
  // destination 256 wide would end at 264 and is refused. Empty and reversed rectangles fail the
  // size test.
  for (size_t i = 0; i < rects.size(); ++i) {
    const RECT& r = rects[i];
    LONG w = r.right - r.left, h = r.bottom - r.top;
    if (r.left < 0 || r.top < 0 || w <= 0 || h <= 0 || r.right > static_cast<LONG>(src->Desc().Width) ||
        r.bottom > static_cast<LONG>(src->Desc().Height) || points[i].x < 0 || points[i].y < 0 ||
        points[i].x + w > static_cast<LONG>(dst->Desc().Width) ||
        points[i].y + h > static_cast<LONG>(dst->Desc().Height)) {
      ReportInvalid("IDirect3DDevice8::CopyRects", "rectangle " + RectText(&r) + " does not fit");
      return call.Return(D3DERR_INVALIDCALL);
    }
  }
  renderer_->MakeCurrent();
  UINT bpp = FindFormat(src->Desc().Format)->bytesPerPixel;
  for (size_t i = 0; i < rects.size(); ++i) {
    const RECT& r = rects[i];
    // The renderer is offered each rectangle first. Only when it declines are the rows copied
    // through memory below, so one call may use both ways.
    if (renderer_->CopySurface(*src, r, *dst, points[i])) continue;
    // Both copies in memory are brought up to date before use: the source because it is read, the
    // destination because its pixels around the rectangle have to stay as they are.
    src->SyncToCpu();
    dst->SyncToCpu();
    UINT rowBytes = static_cast<UINT>(r.right - r.left) * bpp;
    // The copy goes row by row because the two surfaces may have different pitches. With 4 bytes
    // per pixel a rectangle 64 pixels wide moves 256 bytes per row, and the rest of each
    // destination row is left alone.
    for (LONG y = r.top; y < r.bottom; ++y) {
      const BYTE* from = src->Bits() + static_cast<size_t>(y) * src->Pitch() + static_cast<size_t>(r.left) * bpp;
      BYTE* to = dst->Bits() + static_cast<size_t>(points[i].y + (y - r.top)) * dst->Pitch() +
                 static_cast<size_t>(points[i].x) * bpp;
      std::memmove(to, from, rowBytes);
    }
    // The changed area is given in destination coordinates: a 10 by 10 rectangle copied to 5, 5
    // reports 5, 5, 15, 15.
    RECT changed{points[i].x, points[i].y, points[i].x + (r.right - r.left), points[i].y + (r.bottom - r.top)};
    dst->CommitCpu(changed);
  }
  return call.Return(D3D_OK);
}

HRESULT Device::UpdateTexture(IDirect3DBaseTexture8* sourceTexture, IDirect3DBaseTexture8* destinationTexture) {
  Call call(recording_, "IDirect3DDevice8::UpdateTexture", sourceTexture, destinationTexture);
  if (call.Injected()) return call.InjectedResult();
  Texture* src = AsTexture(sourceTexture);
  Texture* dst = AsTexture(destinationTexture);
  // The direction is fixed: from a system-memory texture into a default-pool one of the same
  // format. The source needs at least as many levels as the destination, because each destination
  // level is filled.
  if (!src || !dst || src->Pool() != D3DPOOL_SYSTEMMEM || dst->Pool() != D3DPOOL_DEFAULT ||
      src->Format() != dst->Format() || src->Levels() < dst->Levels())
    return call.Return(D3DERR_INVALIDCALL);
  // Counts the source levels that are wider than the destination's top level. From a 256-wide
  // source with 9 levels to a 64-wide destination with 7, the levels of 256 and 128 are skipped
  // and the remaining 7 are just enough. The levels left over are tested again after the skip.
  UINT skip = 0;
  while (skip < src->Levels() && src->LevelSurface(skip)->Desc().Width > dst->LevelSurface(0)->Desc().Width) ++skip;
  if (src->Levels() - skip < dst->Levels()) return call.Return(D3DERR_INVALIDCALL);
  renderer_->MakeCurrent();
  for (UINT i = 0; i < dst->Levels(); ++i) {
    Surface* s = src->LevelSurface(i + skip);
    Surface* d = dst->LevelSurface(i);
    if (s->Desc().Width != d->Desc().Width || s->Desc().Height != d->Desc().Height)
      return call.Return(D3DERR_INVALIDCALL);
    // Format, width and height agree at this point, so the level is copied as one block of the
    // source's size.
    std::memcpy(d->Bits(), s->Bits(), s->Desc().Size);
    d->CommitCpu({0, 0, static_cast<LONG>(d->Desc().Width), static_cast<LONG>(d->Desc().Height)});
  }
  return call.Return(D3D_OK);
}

HRESULT Device::GetFrontBuffer(IDirect3DSurface8* destSurface) {
  Call call(recording_, "IDirect3DDevice8::GetFrontBuffer", destSurface);
  if (call.Injected()) return call.InjectedResult();
  NotSupported("IDirect3DDevice8::GetFrontBuffer", "front-buffer reads");
  return call.Return(D3DERR_INVALIDCALL);
}

HRESULT Device::SetRenderTarget(IDirect3DSurface8* renderTarget, IDirect3DSurface8* newZStencil) {
  Call call(recording_, "IDirect3DDevice8::SetRenderTarget", renderTarget, newZStencil);
  if (call.Injected()) return call.InjectedResult();
  // The two arguments treat null differently: a null render target keeps the current one, while a
  // null depth surface removes the depth buffer.
  Surface* target = renderTarget ? AsSurface(renderTarget) : RenderTarget();
  Surface* depth = AsSurface(newZStencil);
  if (!target->IsRenderTarget() || (depth && !depth->IsDepth())) return call.Return(D3DERR_INVALIDCALL);
  // A larger depth buffer is fine: 1024 by 768 serves a target of 800 by 600. It must not be
  // smaller in either direction, since each pixel of the target needs a depth value.
  if (depth && (depth->Desc().Width < target->Desc().Width || depth->Desc().Height < target->Desc().Height)) {
    ReportInvalid("IDirect3DDevice8::SetRenderTarget", "the depth buffer is smaller than the render target");
    return call.Return(D3DERR_INVALIDCALL);
  }
  renderTarget_ = static_cast<IDirect3DSurface8*>(target);
  depthStencil_ = newZStencil;
  // A change of target opens the viewport to its full size. This goes straight into the live
  // state, even while a state block is being recorded, so an application sets its own viewport
  // after this call.
  state_.viewport = {0, 0, target->Desc().Width, target->Desc().Height, 0.0f, 1.0f};
  return call.Return(D3D_OK);
}

HRESULT Device::GetRenderTarget(IDirect3DSurface8** renderTarget) {
  Call call(recording_, "IDirect3DDevice8::GetRenderTarget");
  if (renderTarget) *renderTarget = nullptr;
  if (call.Injected()) return call.InjectedResult();
  if (!renderTarget) return call.Return(D3DERR_INVALIDCALL);
  renderTarget_->AddRef();
  *renderTarget = renderTarget_.Get();
  return call.Return(D3D_OK);
}

HRESULT Device::GetDepthStencilSurface(IDirect3DSurface8** zStencilSurface) {
  Call call(recording_, "IDirect3DDevice8::GetDepthStencilSurface");
  if (zStencilSurface) *zStencilSurface = nullptr;
  if (call.Injected()) return call.InjectedResult();
  if (!zStencilSurface) return call.Return(D3DERR_INVALIDCALL);
  // A missing depth buffer is a normal state with its own answer, D3DERR_NOTFOUND, apart from the
  // one for a null argument.
  if (!depthStencil_) return call.Return(D3DERR_NOTFOUND);
  depthStencil_->AddRef();
  *zStencilSurface = depthStencil_.Get();
  return call.Return(D3D_OK);
}

HRESULT Device::BeginScene() {
  Call call(recording_, "IDirect3DDevice8::BeginScene");
  if (call.Injected()) return call.InjectedResult();
  if (inScene_) {
    ReportInvalid("IDirect3DDevice8::BeginScene", "a scene is open already");
    return call.Return(D3DERR_INVALIDCALL);
  }
  // Scenes do not nest. The flag is what lets DrawCommon draw and what makes Present refuse;
  // EndScene and Reset clear it.
  inScene_ = true;
  return call.Return(D3D_OK);
}

HRESULT Device::EndScene() {
  Call call(recording_, "IDirect3DDevice8::EndScene");
  if (call.Injected()) return call.InjectedResult();
  if (!inScene_) {
    ReportInvalid("IDirect3DDevice8::EndScene", "no scene is open");
    return call.Return(D3DERR_INVALIDCALL);
  }
  inScene_ = false;
  return call.Return(D3D_OK);
}

HRESULT Device::Clear(DWORD count, const D3DRECT* rects, DWORD flags, D3DCOLOR color, float z, DWORD stencil) {
  Call call(recording_, "IDirect3DDevice8::Clear", count, rects ? "rects" : "null", flags, color, z, stencil);
  if (call.Injected()) return call.InjectedResult();
  Surface* depth = DepthStencil();
  // The order of the tests matters: the clause on missing depth surfaces comes before the one that
  // reads the depth format, so depth is not null there. Flags other than the three known ones, a
  // count without rectangles, and a depth outside 0 to 1 are refused too. Clearing the stencil
  // needs a format that has stencil bits.
  if ((flags & ~(D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER | D3DCLEAR_STENCIL)) || (count && !rects) ||
      ((flags & (D3DCLEAR_ZBUFFER | D3DCLEAR_STENCIL)) && !depth) ||
      ((flags & D3DCLEAR_STENCIL) && !FindFormat(depth->Desc().Format)->stencil) || z < 0.0f || z > 1.0f) {
    ReportInvalid("IDirect3DDevice8::Clear", "flags " + std::to_string(flags) + " do not fit the surfaces");
    return call.Return(D3DERR_INVALIDCALL);
  }
  // While the device is lost a valid clear succeeds and does nothing. DrawCommon treats draws in
  // the same way, so an application may finish its frame and learn of the loss from Present.
  if (cooperation_ != Cooperation::Operational) return call.Return(D3D_OK);
  const D3DVIEWPORT8& vp = state_.viewport;
  RECT view{static_cast<LONG>(vp.X), static_cast<LONG>(vp.Y), static_cast<LONG>(vp.X + vp.Width),
            static_cast<LONG>(vp.Y + vp.Height)};
  // The vector is a member, so its memory is used again and a frame with many clears does not
  // allocate each time.
  std::vector<RECT>& areas = clearAreas_;
  areas.clear();
  if (count == 0) {
    areas.push_back(view);
  } else {
    for (DWORD i = 0; i < count; ++i) {
      // Clears stay within the viewport. With a viewport of 640 by 480 at the origin, a rectangle
      // from x 600 to 700 is cut to 600 to 640, and one that lies wholly outside comes out
      // reversed and is dropped by the next test.
      RECT r{std::max(rects[i].x1, view.left), std::max(rects[i].y1, view.top), std::min(rects[i].x2, view.right),
             std::min(rects[i].y2, view.bottom)};
      if (r.left < r.right && r.top < r.bottom) areas.push_back(r);
    }
  }
  // With rectangles given but none left inside the viewport, the renderer is not called. An empty
  // list must not be mistaken for a clear of everything.
  if (!areas.empty()) renderer_->Clear(*this, areas, flags, color, z, stencil);
  return call.Return(D3D_OK);
}

// ---- state ---------------------------------------------------------------------------------------

HRESULT Device::SetTransform(D3DTRANSFORMSTATETYPE state, const D3DMATRIX* matrix) {
  Call call(recording_, "IDirect3DDevice8::SetTransform", state, Defer([=] { return MatrixText(matrix); }));
  if (call.Injected()) return call.InjectedResult();
  int slot = TransformSlot(state);
  if (slot < 0) NotSupported("IDirect3DDevice8::SetTransform", "transform " + std::to_string(state));
  if (slot < 0 || !matrix) return call.Return(D3DERR_INVALIDCALL);
  // While a state block is being recorded, the value goes into the block together with its mask
  // bit and the device itself does not change. The other state setters follow the same rule. The
  // getters read state_, so they do not show a value that was just recorded.
  if (recordingBlock_) {
    recordingBlock_->values.transforms[slot] = *matrix;
    recordingBlock_->mask.transforms.set(slot);
  } else {
    state_.transforms[slot] = *matrix;
  }
  return call.Return(D3D_OK);
}

HRESULT Device::GetTransform(D3DTRANSFORMSTATETYPE state, D3DMATRIX* matrix) {
  Call call(recording_, "IDirect3DDevice8::GetTransform", state);
  if (call.Injected()) return call.InjectedResult();
  int slot = TransformSlot(state);
  if (slot < 0 || !matrix) return call.Return(D3DERR_INVALIDCALL);
  *matrix = state_.transforms[slot];
  return call.Return(D3D_OK);
}

HRESULT Device::MultiplyTransform(D3DTRANSFORMSTATETYPE state, const D3DMATRIX* matrix) {
  Call call(recording_, "IDirect3DDevice8::MultiplyTransform", state, Defer([=] { return MatrixText(matrix); }));
  if (call.Injected()) return call.InjectedResult();
  int slot = TransformSlot(state);
  if (slot < 0 || !matrix) return call.Return(D3DERR_INVALIDCALL);
  D3DXMATRIX current(state_.transforms[slot]), by(*matrix), product;
  // The new matrix stands on the left. Direct3D multiplies row vectors from the left, so it acts
  // on a vertex before the transform that was already set. The starting value comes from the live
  // state even while recording, and the product then goes into the block.
  D3DXMatrixMultiply(&product, &by, &current);
  if (recordingBlock_) {
    recordingBlock_->values.transforms[slot] = product;
    recordingBlock_->mask.transforms.set(slot);
  } else {
    state_.transforms[slot] = product;
  }
  return call.Return(D3D_OK);
}

HRESULT Device::SetViewport(const D3DVIEWPORT8* viewport) {
  Call call(recording_, "IDirect3DDevice8::SetViewport", Defer([=] { return ViewportText(viewport); }));
  if (call.Injected()) return call.InjectedResult();
  if (!viewport) return call.Return(D3DERR_INVALIDCALL);
  Surface* target = RenderTarget();
  // The sums are made in 64 bits because X and Width come straight from the caller. In 32 bits an
  // X of 0xFFFFFFFF and a Width of 2 would wrap to 1 and look as if they fitted. The viewport must
  // lie wholly inside the render target, also when it is only being recorded.
  if (viewport->Width == 0 || viewport->Height == 0 ||
      static_cast<unsigned long long>(viewport->X) + viewport->Width > target->Desc().Width ||
      static_cast<unsigned long long>(viewport->Y) + viewport->Height > target->Desc().Height ||
      viewport->MinZ < 0.0f || viewport->MaxZ > 1.0f || viewport->MinZ > viewport->MaxZ) {
    ReportInvalid("IDirect3DDevice8::SetViewport", ViewportText(viewport) + " does not fit the render target");
    return call.Return(D3DERR_INVALIDCALL);
  }
  if (recordingBlock_) {
    recordingBlock_->values.viewport = *viewport;
    recordingBlock_->mask.viewport = true;
  } else {
    state_.viewport = *viewport;
  }
  return call.Return(D3D_OK);
}

HRESULT Device::GetViewport(D3DVIEWPORT8* viewport) {
  Call call(recording_, "IDirect3DDevice8::GetViewport");
  if (call.Injected()) return call.InjectedResult();
  if (!viewport) return call.Return(D3DERR_INVALIDCALL);
  *viewport = state_.viewport;
  return call.Return(D3D_OK);
}

HRESULT Device::SetMaterial(const D3DMATERIAL8* material) {
  Call call(recording_, "IDirect3DDevice8::SetMaterial", Defer([=] { return MaterialText(material); }));
  if (call.Injected()) return call.InjectedResult();
  if (!material) return call.Return(D3DERR_INVALIDCALL);
  if (recordingBlock_) {
    recordingBlock_->values.material = *material;
    recordingBlock_->mask.material = true;
  } else {
    state_.material = *material;
  }
  return call.Return(D3D_OK);
}

HRESULT Device::GetMaterial(D3DMATERIAL8* material) {
  Call call(recording_, "IDirect3DDevice8::GetMaterial");
  if (call.Injected()) return call.InjectedResult();
  if (!material) return call.Return(D3DERR_INVALIDCALL);
  *material = state_.material;
  return call.Return(D3D_OK);
}

HRESULT Device::SetLight(DWORD index, const D3DLIGHT8* light) {
  Call call(recording_, "IDirect3DDevice8::SetLight", index, light ? static_cast<int>(light->Type) : 0);
  if (call.Injected()) return call.InjectedResult();
  // Point, spot and directional are the accepted types, numbered 1 to 3, so a zeroed structure is
  // refused.
  if (!light || light->Type < D3DLIGHT_POINT || light->Type > D3DLIGHT_DIRECTIONAL)
    return call.Return(D3DERR_INVALIDCALL);
  DeviceState& target = recordingBlock_ ? recordingBlock_->values : state_;
  // Replaces the light's values but not its enabled flag, so a light that is on stays on with new
  // values. Lights live in a map, so the index may be any number and need not follow on from the
  // others.
  target.lights[index].light = *light;
  if (recordingBlock_) recordingBlock_->mask.lights.insert(index);
  return call.Return(D3D_OK);
}

HRESULT Device::GetLight(DWORD index, D3DLIGHT8* light) {
  Call call(recording_, "IDirect3DDevice8::GetLight", index);
  if (call.Injected()) return call.InjectedResult();
  // Uses find and not the index operator, which would create an entry and make an unset light look
  // as if it had been set.
  auto it = state_.lights.find(index);
  if (!light || it == state_.lights.end()) return call.Return(D3DERR_INVALIDCALL);
  *light = it->second.light;
  return call.Return(D3D_OK);
}

HRESULT Device::LightEnable(DWORD index, BOOL enable) {
  Call call(recording_, "IDirect3DDevice8::LightEnable", index, enable);
  if (call.Injected()) return call.InjectedResult();
  DeviceState& target = recordingBlock_ ? recordingBlock_->values : state_;
  // Without a recording, target is state_ itself, so the second branch is reached only while a
  // block is recorded.
  if (!target.lights.count(index) && !state_.lights.count(index)) {
    // Enabling a light that was never set makes the default white directional light.
    LightState fresh;
    fresh.light.Type = D3DLIGHT_DIRECTIONAL;
    fresh.light.Diffuse = {1.0f, 1.0f, 1.0f, 0.0f};
    fresh.light.Direction = {0.0f, 0.0f, 1.0f};
    target.lights[index] = fresh;
    if (recordingBlock_) recordingBlock_->mask.lights.insert(index);
  } else if (!target.lights.count(index)) {
    // The light exists on the device but not in the block yet, so its values are copied along.
    // They are not marked in the light mask: ApplyBlock uses them only when the device no longer
    // knows the light, and otherwise changes just the enabled flag.
    target.lights[index] = state_.lights[index];
  }
  target.lights[index].enabled = enable != FALSE;
  if (recordingBlock_) recordingBlock_->mask.lightEnable.insert(index);
  return call.Return(D3D_OK);
}

HRESULT Device::GetLightEnable(DWORD index, BOOL* enable) {
  Call call(recording_, "IDirect3DDevice8::GetLightEnable", index);
  if (call.Injected()) return call.InjectedResult();
  auto it = state_.lights.find(index);
  if (!enable || it == state_.lights.end()) return call.Return(D3DERR_INVALIDCALL);
  *enable = it->second.enabled ? TRUE : FALSE;
  return call.Return(D3D_OK);
}

HRESULT Device::SetClipPlane(DWORD index, const float* plane) {
  Call call(recording_, "IDirect3DDevice8::SetClipPlane", index);
  if (call.Injected()) return call.InjectedResult();
  // Checked before the planes are indexed. A plane is four floats, and the caller's array must
  // hold all of them.
  if (!plane || index >= kMaxClipPlanes) return call.Return(D3DERR_INVALIDCALL);
  DeviceState& target = recordingBlock_ ? recordingBlock_->values : state_;
  for (int i = 0; i < 4; ++i) target.clipPlanes[index][i] = plane[i];
  if (recordingBlock_) recordingBlock_->mask.clipPlanes.set(index);
  return call.Return(D3D_OK);
}

HRESULT Device::GetClipPlane(DWORD index, float* plane) {
  Call call(recording_, "IDirect3DDevice8::GetClipPlane", index);
  if (call.Injected()) return call.InjectedResult();
  if (!plane || index >= kMaxClipPlanes) return call.Return(D3DERR_INVALIDCALL);
  for (int i = 0; i < 4; ++i) plane[i] = state_.clipPlanes[index][i];
  return call.Return(D3D_OK);
}

// Writes without a range check, so callers must pass a number inside the table. SetRenderState
// tests it first, and ApplyBlock counts through the table itself.
void Device::SetRenderStateValue(D3DRENDERSTATETYPE state, DWORD value) { state_.rs[state] = value; }

HRESULT Device::SetRenderState(D3DRENDERSTATETYPE state, DWORD value) {
  Call call(recording_, "IDirect3DDevice8::SetRenderState", state, value);
  if (call.Injected()) return call.InjectedResult();
  // The table size is tested as well as the known ranges, because the number is used as an index
  // right below.
  if (static_cast<DWORD>(state) >= VORN_D3DRS_COUNT || !IsKnownRenderState(state)) {
    ReportInvalid("IDirect3DDevice8::SetRenderState", "unknown render state " + std::to_string(state));
    return call.Return(D3DERR_INVALIDCALL);
  }
  if (recordingBlock_) {
    recordingBlock_->values.rs[state] = value;
    recordingBlock_->mask.rs.set(state);
  } else {
    SetRenderStateValue(state, value);
  }
  return call.Return(D3D_OK);
}

HRESULT Device::GetRenderState(D3DRENDERSTATETYPE state, DWORD* value) {
  Call call(recording_, "IDirect3DDevice8::GetRenderState", state);
  if (call.Injected()) return call.InjectedResult();
  // Any number inside the table can be read, even one that SetRenderState refuses; such an entry
  // still holds its initial value.
  if (!value || static_cast<DWORD>(state) >= VORN_D3DRS_COUNT) return call.Return(D3DERR_INVALIDCALL);
  *value = state_.rs[state];
  return call.Return(D3D_OK);
}

HRESULT Device::BeginStateBlock() {
  Call call(recording_, "IDirect3DDevice8::BeginStateBlock");
  if (call.Injected()) return call.InjectedResult();
  if (recordingBlock_) {
    ReportInvalid("IDirect3DDevice8::BeginStateBlock", "a state block is being recorded already");
    return call.Return(D3DERR_INVALIDCALL);
  }
  // From here to EndStateBlock the setters write into this block and not to the device. There is
  // one recording at most, which is why a second begin is refused.
  recordingBlock_ = std::make_unique<StateBlock>();
  return call.Return(D3D_OK);
}

HRESULT Device::EndStateBlock(DWORD* token) {
  Call call(recording_, "IDirect3DDevice8::EndStateBlock");
  if (call.Injected()) return call.InjectedResult();
  // A null token fails without ending the recording, so the application can call again with a
  // valid pointer.
  if (!token || !recordingBlock_) {
    ReportInvalid("IDirect3DDevice8::EndStateBlock", "no state block is being recorded");
    return call.Return(D3DERR_INVALIDCALL);
  }
  // Tokens count upwards from 1. When the counter has wrapped to 0 or reached the reserved value,
  // it starts over, so neither is handed out as a token.
  if (nextStateBlock_ == 0 || nextStateBlock_ == kNoStateBlock) nextStateBlock_ = 1;
  DWORD id = nextStateBlock_++;
  // Moving the block into the table leaves recordingBlock_ null, and this is what ends the
  // recording.
  stateBlocks_[id] = std::move(recordingBlock_);
  *token = id;
  call.AddArg(std::to_string(id));
  return call.Return(D3D_OK);
}

// Copies the masked values of a block into the device and leaves all others as they are.
// CaptureInto below does the reverse with the same fields. A state that is added to StateMask has
// to be handled in both, or blocks would keep or restore only part of what they claim to hold.
void Device::ApplyBlock(const StateBlock& block) {
  const StateMask& m = block.mask;
  const DeviceState& v = block.values;
  for (int i = 0; i < VORN_D3DRS_COUNT; ++i)
    if (m.rs.test(i)) SetRenderStateValue(static_cast<D3DRENDERSTATETYPE>(i), v.rs[i]);
  for (int s = 0; s < kMaxStages; ++s) {
    for (int i = 0; i < VORN_D3DTSS_COUNT; ++i)
      if (m.tss[s].test(i)) state_.tss[s][i] = v.tss[s][i];
    if (m.textures.test(s)) state_.textures[s] = v.textures[s];
  }
  for (int i = 0; i < kTransformSlots; ++i)
    if (m.transforms.test(i)) state_.transforms[i] = v.transforms[i];
  if (m.material) state_.material = v.material;
  if (m.viewport) state_.viewport = v.viewport;
  // Light values and enabled flags have masks of their own, because SetLight and LightEnable can
  // be recorded separately. A recorded SetLight therefore does not switch a light on or off.
  for (DWORD index : m.lights) {
    auto it = v.lights.find(index);
    if (it != v.lights.end()) state_.lights[index].light = it->second.light;
  }
  for (DWORD index : m.lightEnable) {
    auto it = v.lights.find(index);
    if (it != v.lights.end()) {
      // A light that the device does not know gets the values stored in the block first. Otherwise
      // the line below would create an empty light and switch that on.
      if (!state_.lights.count(index)) state_.lights[index].light = it->second.light;
      state_.lights[index].enabled = it->second.enabled;
    }
  }
  for (int i = 0; i < kMaxClipPlanes; ++i)
    if (m.clipPlanes.test(i)) state_.clipPlanes[i] = v.clipPlanes[i];
  if (m.vertexShader) state_.vertexShader = v.vertexShader;
  for (int i = 0; i < kMaxStreams; ++i) {
    // A stream and its stride travel together, as they were set by one call; a buffer read with
    // the stride of another would give wrong vertices.
    if (m.streams.test(i)) {
      state_.streams[i] = v.streams[i];
      state_.strides[i] = v.strides[i];
    }
  }
  if (m.indices) {
    state_.indices = v.indices;
    state_.baseVertexIndex = v.baseVertexIndex;
  }
}

// Refreshes the values of a block from the device. The mask decides what is read and is not
// changed, so a block keeps the same set of states over all captures. CreateStateBlock uses it to
// fill a new block, CaptureStateBlock to update an old one.
void Device::CaptureInto(StateBlock& block) const {
  const StateMask& m = block.mask;
  DeviceState& v = block.values;
  for (int i = 0; i < VORN_D3DRS_COUNT; ++i)
    if (m.rs.test(i)) v.rs[i] = state_.rs[i];
  for (int s = 0; s < kMaxStages; ++s) {
    for (int i = 0; i < VORN_D3DTSS_COUNT; ++i)
      if (m.tss[s].test(i)) v.tss[s][i] = state_.tss[s][i];
    if (m.textures.test(s)) v.textures[s] = state_.textures[s];
  }
  for (int i = 0; i < kTransformSlots; ++i)
    if (m.transforms.test(i)) v.transforms[i] = state_.transforms[i];
  if (m.material) v.material = state_.material;
  if (m.viewport) v.viewport = state_.viewport;
  for (DWORD index : m.lights) {
    auto it = state_.lights.find(index);
    // A light that is no longer in the live state is passed over, and the block keeps the values
    // it had for it.
    if (it != state_.lights.end()) v.lights[index].light = it->second.light;
  }
  for (DWORD index : m.lightEnable) {
    auto it = state_.lights.find(index);
    if (it != state_.lights.end()) v.lights[index].enabled = it->second.enabled;
  }
  for (int i = 0; i < kMaxClipPlanes; ++i)
    if (m.clipPlanes.test(i)) v.clipPlanes[i] = state_.clipPlanes[i];
  if (m.vertexShader) v.vertexShader = state_.vertexShader;
  for (int i = 0; i < kMaxStreams; ++i) {
    if (m.streams.test(i)) {
      v.streams[i] = state_.streams[i];
      v.strides[i] = state_.strides[i];
    }
  }
  if (m.indices) {
    v.indices = state_.indices;
    v.baseVertexIndex = state_.baseVertexIndex;
  }
}

HRESULT Device::ApplyStateBlock(DWORD token) {
  Call call(recording_, "IDirect3DDevice8::ApplyStateBlock", token);
  if (call.Injected()) return call.InjectedResult();
  auto it = stateBlocks_.find(token);
  // Blocks cannot be applied while another is being recorded. An unknown token and an open
  // recording give the same failure.
  if (recordingBlock_ || it == stateBlocks_.end()) {
    ReportInvalid("IDirect3DDevice8::ApplyStateBlock", "no state block " + std::to_string(token));
    return call.Return(D3DERR_INVALIDCALL);
  }
  ApplyBlock(*it->second);
  return call.Return(D3D_OK);
}

HRESULT Device::CaptureStateBlock(DWORD token) {
  Call call(recording_, "IDirect3DDevice8::CaptureStateBlock", token);
  if (call.Injected()) return call.InjectedResult();
  auto it = stateBlocks_.find(token);
  if (recordingBlock_ || it == stateBlocks_.end()) {
    ReportInvalid("IDirect3DDevice8::CaptureStateBlock", "no state block " + std::to_string(token));
    return call.Return(D3DERR_INVALIDCALL);
  }
  CaptureInto(*it->second);
  return call.Return(D3D_OK);
}

HRESULT Device::DeleteStateBlock(DWORD token) {
  Call call(recording_, "IDirect3DDevice8::DeleteStateBlock", token);
  if (call.Injected()) return call.InjectedResult();
  // erase answers how many entries it removed, so 0 means that the token was unknown. Removing the
  // block also drops the references it held to textures and buffers.
  if (recordingBlock_ || !stateBlocks_.erase(token)) {
    ReportInvalid("IDirect3DDevice8::DeleteStateBlock", "no state block " + std::to_string(token));
    return call.Return(D3DERR_INVALIDCALL);
  }
  return call.Return(D3D_OK);
}

// Makes a block without a recording: first the mask is filled according to the type, then
// CaptureInto copies the present values. Only the full kind holds textures, transforms, material,
// viewport, clip planes, streams and indices.
HRESULT Device::CreateStateBlock(D3DSTATEBLOCKTYPE type, DWORD* token) {
  Call call(recording_, "IDirect3DDevice8::CreateStateBlock", type);
  if (call.Injected()) return call.InjectedResult();
  if (!token || recordingBlock_ || type < D3DSBT_ALL || type > D3DSBT_VERTEXSTATE)
    return call.Return(D3DERR_INVALIDCALL);
  auto block = std::make_unique<StateBlock>();
  StateMask& m = block->mask;
  if (type == D3DSBT_ALL) {
    for (int i = 0; i < VORN_D3DRS_COUNT; ++i)
      if (IsKnownRenderState(i)) m.rs.set(i);
    for (auto& stage : m.tss) stage.set();
    m.textures.set();
    m.transforms.set();
    m.material = m.viewport = m.vertexShader = m.indices = true;
    m.clipPlanes.set();
    m.streams.set();
    // Takes the lights that exist at this moment. One that is set later is not part of the block,
    // even after a new capture.
    for (const auto& [index, light] : state_.lights) {
      m.lights.insert(index);
      m.lightEnable.insert(index);
    }
  } else if (type == D3DSBT_PIXELSTATE) {
    for (int s : PixelRenderStates()) m.rs.set(s);
    for (auto& stage : m.tss) {
      // All stage states are set first, and then the two that steer texture coordinates are taken
      // out again. Those two belong to the vertex kind below, so the two kinds share no stage
      // state.
      stage.set();
      stage.reset(D3DTSS_TEXCOORDINDEX);
      stage.reset(D3DTSS_TEXTURETRANSFORMFLAGS);
    }
  } else {
    for (int s : VertexRenderStates()) m.rs.set(s);
    for (auto& stage : m.tss) {
      stage.set(D3DTSS_TEXCOORDINDEX);
      stage.set(D3DTSS_TEXTURETRANSFORMFLAGS);
    }
    m.vertexShader = true;
    for (const auto& [index, light] : state_.lights) {
      m.lights.insert(index);
      m.lightEnable.insert(index);
    }
  }
  // Has to come after the mask is complete, because only masked values are copied.
  CaptureInto(*block);
  if (nextStateBlock_ == 0 || nextStateBlock_ == kNoStateBlock) nextStateBlock_ = 1;
  DWORD id = nextStateBlock_++;
  stateBlocks_[id] = std::move(block);
  *token = id;
  call.AddArg(std::to_string(id));
  return call.Return(D3D_OK);
}

HRESULT Device::SetClipStatus(const D3DCLIPSTATUS8* clipStatus) {
  Call call(recording_, "IDirect3DDevice8::SetClipStatus");
  if (call.Injected()) return call.InjectedResult();
  if (!clipStatus) return call.Return(D3DERR_INVALIDCALL);
  clipStatus_ = *clipStatus;
  return call.Return(D3D_OK);
}

HRESULT Device::GetClipStatus(D3DCLIPSTATUS8* clipStatus) {
  Call call(recording_, "IDirect3DDevice8::GetClipStatus");
  if (call.Injected()) return call.InjectedResult();
  if (!clipStatus) return call.Return(D3DERR_INVALIDCALL);
  *clipStatus = clipStatus_;
  return call.Return(D3D_OK);
}

HRESULT Device::GetTexture(DWORD stage, IDirect3DBaseTexture8** texture) {
  Call call(recording_, "IDirect3DDevice8::GetTexture", stage);
  if (texture) *texture = nullptr;
  if (call.Injected()) return call.InjectedResult();
  if (!texture || !ValidStage(stage)) return call.Return(D3DERR_INVALIDCALL);
  *texture = state_.textures[stage].Get();
  // An empty stage is a success with a null pointer, so the reference is added only when there is
  // a texture.
  if (*texture) (*texture)->AddRef();
  return call.Return(D3D_OK);
}

HRESULT Device::SetTexture(DWORD stage, IDirect3DBaseTexture8* texture) {
  Call call(recording_, "IDirect3DDevice8::SetTexture", stage, texture);
  if (call.Injected()) return call.InjectedResult();
  if (!ValidStage(stage)) return call.Return(D3DERR_INVALIDCALL);
  if (recordingBlock_) {
    // The binding is stored in the block and does not show on the device until the block is
    // applied. Null is a valid value here and records that the stage is to be emptied.
    recordingBlock_->values.textures[stage] = texture;
    recordingBlock_->mask.textures.set(stage);
  } else {
    state_.textures[stage] = texture;
  }
  return call.Return(D3D_OK);
}

HRESULT Device::GetTextureStageState(DWORD stage, D3DTEXTURESTAGESTATETYPE type, DWORD* value) {
  Call call(recording_, "IDirect3DDevice8::GetTextureStageState", stage, type);
  if (call.Injected()) return call.InjectedResult();
  if (!value || !ValidStage(stage) || static_cast<DWORD>(type) >= VORN_D3DTSS_COUNT)
    return call.Return(D3DERR_INVALIDCALL);
  *value = state_.tss[stage][type];
  return call.Return(D3D_OK);
}

HRESULT Device::SetTextureStageState(DWORD stage, D3DTEXTURESTAGESTATETYPE type, DWORD value) {
  Call call(recording_, "IDirect3DDevice8::SetTextureStageState", stage, type, value);
  if (call.Injected()) return call.InjectedResult();
  // 0 and 12 lie inside the table but name no texture stage state in Direct3D 8, so they are
  // refused along with numbers past its end.
  if (!ValidStage(stage) || static_cast<DWORD>(type) >= VORN_D3DTSS_COUNT || type == 0 || type == 12) {
    ReportInvalid("IDirect3DDevice8::SetTextureStageState",
                  "stage " + std::to_string(stage) + " state " + std::to_string(type));
    return call.Return(D3DERR_INVALIDCALL);
  }
  if (recordingBlock_) {
    recordingBlock_->values.tss[stage][type] = value;
    recordingBlock_->mask.tss[stage].set(type);
  } else {
    state_.tss[stage][type] = value;
  }
  return call.Return(D3D_OK);
}

// The answer is one pass for any state; the texture stages are not looked at.
HRESULT Device::ValidateDevice(DWORD* numPasses) {
  Call call(recording_, "IDirect3DDevice8::ValidateDevice");
  if (call.Injected()) return call.InjectedResult();
  if (!numPasses) return call.Return(D3DERR_INVALIDCALL);
  *numPasses = 1;
  return call.Return(D3D_OK);
}

HRESULT Device::GetInfo(DWORD devInfoId, void* devInfoStruct, DWORD devInfoStructSize) {
  Call call(recording_, "IDirect3DDevice8::GetInfo", devInfoId, devInfoStructSize);
  if (call.Injected()) return call.InjectedResult();
  // The caller's buffer is zeroed so that it does not read leftover memory. S_FALSE tells that
  // there is no information, yet it passes the SUCCEEDED test, so a caller has to compare the
  // value itself.
  if (devInfoStruct && devInfoStructSize) std::memset(devInfoStruct, 0, devInfoStructSize);
  return call.Return(S_FALSE);
}

HRESULT Device::SetPaletteEntries(UINT paletteNumber, const PALETTEENTRY* entries) {
  Call call(recording_, "IDirect3DDevice8::SetPaletteEntries", paletteNumber);
  if (call.Injected()) return call.InjectedResult();
  if (!entries) return call.Return(D3DERR_INVALIDCALL);
  // A palette has 256 entries, and the caller's array must hold all of them. The index operator
  // creates the palette at its first use and replaces it later.
  std::copy(entries, entries + 256, palettes_[paletteNumber].begin());
  return call.Return(D3D_OK);
}

HRESULT Device::GetPaletteEntries(UINT paletteNumber, PALETTEENTRY* entries) {
  Call call(recording_, "IDirect3DDevice8::GetPaletteEntries", paletteNumber);
  if (call.Injected()) return call.InjectedResult();
  auto it = palettes_.find(paletteNumber);
  if (!entries || it == palettes_.end()) return call.Return(D3DERR_INVALIDCALL);
  std::copy(it->second.begin(), it->second.end(), entries);
  return call.Return(D3D_OK);
}

HRESULT Device::SetCurrentTexturePalette(UINT paletteNumber) {
  Call call(recording_, "IDirect3DDevice8::SetCurrentTexturePalette", paletteNumber);
  if (call.Injected()) return call.InjectedResult();
  // Only a palette that was given with SetPaletteEntries can be selected.
  if (!palettes_.count(paletteNumber)) return call.Return(D3DERR_INVALIDCALL);
  currentPalette_ = paletteNumber;
  return call.Return(D3D_OK);
}

HRESULT Device::GetCurrentTexturePalette(UINT* paletteNumber) {
  Call call(recording_, "IDirect3DDevice8::GetCurrentTexturePalette");
  if (call.Injected()) return call.InjectedResult();
  if (!paletteNumber) return call.Return(D3DERR_INVALIDCALL);
  *paletteNumber = currentPalette_;
  return call.Return(D3D_OK);
}

// ---- drawing ---------------------------------------------------------------------------------------

D3DStateSnapshot Device::Snapshot() const {
  // Copies the state into a plain structure for recorded draws and for D3DCurrentState. Textures,
  // buffers and surfaces appear as labels and not as pointers, so a snapshot keeps no resource
  // alive and can outlast the device.
  D3DStateSnapshot s;
  s.renderStates = state_.rs;
  s.stageStates = state_.tss;
  for (int i = 0; i < kMaxStages; ++i) s.textures[i] = LabelOf(state_.textures[i].Get());
  s.view = state_.transforms[0];
  s.projection = state_.transforms[1];
  // Relies on the numbering of TransformSlot: 0 and 1 are view and projection, 2 to 9 the texture
  // matrices and 10 the first world matrix. The other world matrices are not part of the snapshot.
  for (int i = 0; i < 8; ++i) s.textureTransforms[i] = state_.transforms[2 + i];
  s.world = state_.transforms[10];
  s.material = state_.material;
  s.viewport = state_.viewport;
  s.vertexShader = state_.vertexShader;
  s.streamSource = LabelOf(state_.streams[0].Get());
  s.streamStride = state_.strides[0];
  s.indices = LabelOf(state_.indices.Get());
  s.baseVertexIndex = state_.baseVertexIndex;
  s.renderTarget = LabelOf(renderTarget_.Get());
  s.depthStencil = LabelOf(depthStencil_.Get());
  return s;
}

// The common end of the four draw methods. They fill in the primitive type and count, the stride
// and where vertices and indices come from, and check what depends on that source. Here the
// request gets its vertex layout and vertex count, and the rules that hold for all draws are
// tested before the renderer sees it.
HRESULT Device::DrawCommon(Call& call, const char* method, DrawRequest& request) {
  if (!inScene_) {
    ReportInvalid(method, "called outside BeginScene and EndScene");
    return call.Return(D3DERR_INVALIDCALL);
  }
  // The vertex shader handle is read as a fixed vertex format, because CreateVertexShader makes no
  // programmable shaders. A handle that is no valid format was accepted by SetVertexShader and is
  // caught here.
  request.fvf = state_.vertexShader;
  request.layout = LayoutOfFvf(request.fvf);
  if (!request.layout.valid) {
    ReportInvalid(method, "vertex shader " + std::to_string(request.fvf) + " is no drawable vertex format");
    return call.Return(D3DERR_INVALIDCALL);
  }
  // A stride above the vertex size is allowed and leaves unused bytes between vertices: 16-byte
  // vertices with a stride of 24 are fine. A stride of 12 would make neighbours overlap and is
  // refused.
  if (request.stride < request.layout.stride) {
    ReportInvalid(method, "stride " + std::to_string(request.stride) + " is below the vertex size " +
                              std::to_string(request.layout.stride));
    return call.Return(D3DERR_INVALIDCALL);
  }
  request.vertexCount = VertexCountOf(request.type, request.primitiveCount);
  // A count of 0 for a draw with primitives means that the primitive type is unknown.
  if (request.vertexCount == 0 && request.primitiveCount) return call.Return(D3DERR_INVALIDCALL);
  // On a lost device the draw has passed all checks and reports success but draws nothing. The
  // same goes for a draw with no primitives.
  if (cooperation_ == Cooperation::Operational && request.primitiveCount) renderer_->Draw(*this, request);
  // The snapshot copies the whole state and looks up labels, so it is taken only when the call is
  // being recorded.
  if (call.Recording()) return call.ReturnDraw(D3D_OK, Snapshot(), request.type, request.primitiveCount);
  return call.Return(D3D_OK);
}

HRESULT Device::DrawPrimitive(D3DPRIMITIVETYPE primitiveType, UINT startVertex, UINT primitiveCount) {
  Call call(recording_, "IDirect3DDevice8::DrawPrimitive", primitiveType, startVertex, primitiveCount);
  if (call.Injected()) return call.InjectedResult();
  // Vertices come from stream 0 only; buffers bound to other streams play no part in the draw.
  VertexBuffer* vb = state_.streams[0] ? AsVertexBuffer(state_.streams[0].Get()) : nullptr;
  if (!vb) {
    ReportInvalid("IDirect3DDevice8::DrawPrimitive", "no vertex buffer on stream 0");
    return call.Return(D3DERR_INVALIDCALL);
  }
  DrawRequest request;
  request.type = primitiveType;
  request.primitiveCount = primitiveCount;
  request.vertexBuffer = vb;
  request.stride = state_.strides[0];
  request.firstVertex = startVertex;
  UINT vertices = VertexCountOf(primitiveType, primitiveCount);
  // The last vertex must lie inside the buffer. Two triangles as a list from vertex 4 need 4 + 6 =
  // 10 vertices, which at a stride of 24 takes 240 bytes. A stride of 0 is left for the stride
  // check in DrawCommon.
  if (primitiveCount && request.stride &&
      static_cast<unsigned long long>(startVertex + vertices) * request.stride > vb->Length()) {
    ReportInvalid("IDirect3DDevice8::DrawPrimitive", "vertices beyond the end of " + vb->Label());
    return call.Return(D3DERR_INVALIDCALL);
  }
  return DrawCommon(call, "IDirect3DDevice8::DrawPrimitive", request);
}

HRESULT Device::DrawIndexedPrimitive(D3DPRIMITIVETYPE primitiveType, UINT minIndex, UINT numVertices,
                                     UINT startIndex, UINT primitiveCount) {
  Call call(recording_, "IDirect3DDevice8::DrawIndexedPrimitive", primitiveType, minIndex, numVertices, startIndex,
            primitiveCount);
  if (call.Injected()) return call.InjectedResult();
  VertexBuffer* vb = state_.streams[0] ? AsVertexBuffer(state_.streams[0].Get()) : nullptr;
  IndexBuffer* ib = state_.indices ? AsIndexBuffer(state_.indices.Get()) : nullptr;
  if (!vb || !ib) {
    ReportInvalid("IDirect3DDevice8::DrawIndexedPrimitive", "no vertex buffer on stream 0 or no index buffer");
    return call.Return(D3DERR_INVALIDCALL);
  }
  DrawRequest request;
  request.type = primitiveType;
  request.primitiveCount = primitiveCount;
  request.vertexBuffer = vb;
  request.stride = state_.strides[0];
  request.indexed = true;
  request.indexBuffer = ib;
  request.index32 = ib->Format() == D3DFMT_INDEX32;
  UINT size = request.index32 ? 4 : 2;
  // The offset is in bytes: start index 6 lies 12 bytes into a 16-bit buffer and 24 bytes into a
  // 32-bit one.
  request.indexOffset = startIndex * size;
  request.baseVertex = static_cast<INT>(state_.baseVertexIndex);
  UINT count = VertexCountOf(primitiveType, primitiveCount);
  // Has to come before the scan below, which reads the indices from the buffer and relies on their
  // being there.
  if (static_cast<unsigned long long>(startIndex + count) * size > ib->Length()) {
    ReportInvalid("IDirect3DDevice8::DrawIndexedPrimitive", "indices beyond the end of " + ib->Label());
    return call.Return(D3DERR_INVALIDCALL);
  }
  // Every index must name a vertex inside the buffer. The buffer's largest
  // index settles it at once; only when that one lies outside (or the indices
  // are being written) are the drawn ones read.
  const unsigned long long limit = request.stride ? vb->Length() / request.stride : 0;
  // The base is kept in 64 bits, so adding an index to it cannot wrap round and slip under the
  // limit.
  const unsigned long long base = state_.baseVertexIndex;
  // A buffer of 2400 bytes with a stride of 24 has a limit of 100. If the largest index is 90 and
  // the base 5, the sum of 95 is below it and nothing is read. With a base of 10 the sum reaches
  // 100, and the drawn indices are looked at one by one, since they may still all be smaller.
  if (request.stride && (ib->IsLocked() || ib->MaxIndex() + base >= limit)) {
    const BYTE* p = ib->Bytes() + request.indexOffset;
    // Lets a test see how often the slow way is taken and how many indices it reads.
    tally_.frame.indicesScanned += count;
    for (UINT i = 0; i < count; ++i) {
      // The index is put together from single bytes, lowest first, so the address needs no
      // alignment: the bytes 0x34 and 0x12 give 0x1234.
      UINT index = request.index32 ? (p[i * 4] | (p[i * 4 + 1] << 8) | (p[i * 4 + 2] << 16) |
                                      (static_cast<UINT>(p[i * 4 + 3]) << 24))
                                   : static_cast<UINT>(p[i * 2] | (p[i * 2 + 1] << 8));
      if (index + base >= limit) {
        ReportInvalid("IDirect3DDevice8::DrawIndexedPrimitive",
                      "index " + std::to_string(index) + " names a vertex beyond the end of " + vb->Label());
        return call.Return(D3DERR_INVALIDCALL);
      }
    }
  }
  return DrawCommon(call, "IDirect3DDevice8::DrawIndexedPrimitive", request);
}

HRESULT Device::DrawPrimitiveUP(D3DPRIMITIVETYPE primitiveType, UINT primitiveCount, const void* vertexStreamZeroData,
                                UINT vertexStreamZeroStride) {
  Call call(recording_, "IDirect3DDevice8::DrawPrimitiveUP", primitiveType, primitiveCount, "data",
            vertexStreamZeroStride);
  if (call.Injected()) return call.InjectedResult();
  if (!vertexStreamZeroData) return call.Return(D3DERR_INVALIDCALL);
  DrawRequest request;
  request.type = primitiveType;
  request.primitiveCount = primitiveCount;
  request.vertexMemory = static_cast<const BYTE*>(vertexStreamZeroData);
  request.stride = vertexStreamZeroStride;
  // Tells the backend how much of the caller's memory belongs to the draw: one triangle with a
  // stride of 20 covers 3 * 20 = 60 bytes. The interface passes no length, so the caller must
  // really provide that much.
  request.vertexMemorySize = VertexCountOf(primitiveType, primitiveCount) * vertexStreamZeroStride;
  // The result is kept and returned at the end, because the stream is unbound whether the draw
  // succeeded or not. A caller that mixes both kinds of draw has to call SetStreamSource again
  // afterwards.
  HRESULT hr = DrawCommon(call, "IDirect3DDevice8::DrawPrimitiveUP", request);
  // Drawing from memory unbinds stream 0.
  state_.streams[0].Reset();
  state_.strides[0] = 0;
  return hr;
}

HRESULT Device::DrawIndexedPrimitiveUP(D3DPRIMITIVETYPE primitiveType, UINT minVertexIndex, UINT numVertexIndices,
                                       UINT primitiveCount, const void* indexData, D3DFORMAT indexDataFormat,
                                       const void* vertexStreamZeroData, UINT vertexStreamZeroStride) {
  Call call(recording_, "IDirect3DDevice8::DrawIndexedPrimitiveUP", primitiveType, minVertexIndex, numVertexIndices,
            primitiveCount, "indices", indexDataFormat, "data", vertexStreamZeroStride);
  if (call.Injected()) return call.InjectedResult();
  if (!indexData || !vertexStreamZeroData || (indexDataFormat != D3DFMT_INDEX16 && indexDataFormat != D3DFMT_INDEX32))
    return call.Return(D3DERR_INVALIDCALL);
  DrawRequest request;
  request.type = primitiveType;
  request.primitiveCount = primitiveCount;
  request.vertexMemory = static_cast<const BYTE*>(vertexStreamZeroData);
  request.stride = vertexStreamZeroStride;
  // Indices count from the start of the vertex memory and not from minVertexIndex. With a minimum
  // of 4 and 8 vertices, memory for 12 vertices is taken as valid.
  request.vertexMemorySize = (minVertexIndex + numVertexIndices) * vertexStreamZeroStride;
  request.indexed = true;
  request.indexMemory = static_cast<const BYTE*>(indexData);
  request.index32 = indexDataFormat == D3DFMT_INDEX32;
  UINT count = VertexCountOf(primitiveType, primitiveCount);
  // All indices are read in advance, as there is no buffer with a known largest index to go by. In
  // the same example 11 is the highest index allowed and 12 fails. A failure here returns before
  // the bindings below are cleared.
  for (UINT i = 0; i < count; ++i) {
    UINT index = request.index32 ? static_cast<const UINT*>(indexData)[i] : static_cast<const WORD*>(indexData)[i];
    if (index >= minVertexIndex + numVertexIndices) {
      ReportInvalid("IDirect3DDevice8::DrawIndexedPrimitiveUP", "index " + std::to_string(index) + " out of range");
      return call.Return(D3DERR_INVALIDCALL);
    }
  }
  HRESULT hr = DrawCommon(call, "IDirect3DDevice8::DrawIndexedPrimitiveUP", request);
  // This kind of draw unbinds the index buffer as well as stream 0 and sets the base vertex to 0,
  // again whatever the result of the draw was.
  state_.streams[0].Reset();
  state_.strides[0] = 0;
  state_.indices.Reset();
  state_.baseVertexIndex = 0;
  return hr;
}

HRESULT Device::ProcessVertices(UINT srcStartIndex, UINT destIndex, UINT vertexCount,
                                IDirect3DVertexBuffer8* destBuffer, DWORD flags) {
  Call call(recording_, "IDirect3DDevice8::ProcessVertices", srcStartIndex, destIndex, vertexCount, destBuffer, flags);
  if (call.Injected()) return call.InjectedResult();
  NotSupported("IDirect3DDevice8::ProcessVertices", "vertex processing into buffers");
  return call.Return(D3DERR_INVALIDCALL);
}

HRESULT Device::CreateVertexShader(const DWORD* declaration, const DWORD* function, DWORD* handle, DWORD usage) {
  Call call(recording_, "IDirect3DDevice8::CreateVertexShader", usage);
  if (call.Injected()) return call.InjectedResult();
  NotSupported("IDirect3DDevice8::CreateVertexShader", "programmable vertex shaders");
  (void)declaration;
  (void)function;
  // The handle is set to 0 so that a caller that ignores the failure does not go on with an
  // undefined number.
  if (handle) *handle = 0;
  return call.Return(D3DERR_INVALIDCALL);
}

HRESULT Device::SetVertexShader(DWORD handle) {
  Call call(recording_, "IDirect3DDevice8::SetVertexShader", handle);
  if (call.Injected()) return call.InjectedResult();
  if (recordingBlock_) {
    recordingBlock_->values.vertexShader = handle;
    recordingBlock_->mask.vertexShader = true;
  } else {
    // Any number is accepted here. Whether it is a vertex format that can be drawn is found out at
    // the draw, so an error in the handle shows up there and not in this call.
    state_.vertexShader = handle;
  }
  return call.Return(D3D_OK);
}

HRESULT Device::GetVertexShader(DWORD* handle) {
  Call call(recording_, "IDirect3DDevice8::GetVertexShader");
  if (call.Injected()) return call.InjectedResult();
  if (!handle) return call.Return(D3DERR_INVALIDCALL);
  *handle = state_.vertexShader;
  return call.Return(D3D_OK);
}

HRESULT Device::DeleteVertexShader(DWORD handle) {
  Call call(recording_, "IDirect3DDevice8::DeleteVertexShader", handle);
  if (call.Injected()) return call.InjectedResult();
  // No programmable shader can have been created, so there is no handle that could be deleted.
  return call.Return(D3DERR_INVALIDCALL);
}

HRESULT Device::SetVertexShaderConstant(DWORD reg, const void* constantData, DWORD constantCount) {
  Call call(recording_, "IDirect3DDevice8::SetVertexShaderConstant", reg, constantCount);
  if (call.Injected()) return call.InjectedResult();
  (void)constantData;
  NotSupported("IDirect3DDevice8::SetVertexShaderConstant", "programmable vertex shaders");
  return call.Return(D3DERR_INVALIDCALL);
}

HRESULT Device::GetVertexShaderConstant(DWORD reg, void* constantData, DWORD constantCount) {
  Call call(recording_, "IDirect3DDevice8::GetVertexShaderConstant", reg, constantCount);
  if (call.Injected()) return call.InjectedResult();
  (void)constantData;
  return call.Return(D3DERR_INVALIDCALL);
}

HRESULT Device::GetVertexShaderDeclaration(DWORD handle, void* data, DWORD* sizeOfData) {
  Call call(recording_, "IDirect3DDevice8::GetVertexShaderDeclaration", handle);
  if (call.Injected()) return call.InjectedResult();
  (void)data;
  (void)sizeOfData;
  return call.Return(D3DERR_INVALIDCALL);
}

HRESULT Device::GetVertexShaderFunction(DWORD handle, void* data, DWORD* sizeOfData) {
  Call call(recording_, "IDirect3DDevice8::GetVertexShaderFunction", handle);
  if (call.Injected()) return call.InjectedResult();
  (void)data;
  (void)sizeOfData;
  return call.Return(D3DERR_INVALIDCALL);
}

HRESULT Device::SetStreamSource(UINT streamNumber, IDirect3DVertexBuffer8* streamData, UINT stride) {
  Call call(recording_, "IDirect3DDevice8::SetStreamSource", streamNumber, streamData, stride);
  if (call.Injected()) return call.InjectedResult();
  if (streamNumber >= kMaxStreams) return call.Return(D3DERR_INVALIDCALL);
  // Picks the block under recording or the live state once, so that both fields go to the same
  // place. The mask bit below belongs to the recording case alone.
  DeviceState& target = recordingBlock_ ? recordingBlock_->values : state_;
  target.streams[streamNumber] = streamData;
  target.strides[streamNumber] = stride;
  if (recordingBlock_) recordingBlock_->mask.streams.set(streamNumber);
  return call.Return(D3D_OK);
}

HRESULT Device::GetStreamSource(UINT streamNumber, IDirect3DVertexBuffer8** streamData, UINT* stride) {
  Call call(recording_, "IDirect3DDevice8::GetStreamSource", streamNumber);
  if (streamData) *streamData = nullptr;
  if (call.Injected()) return call.InjectedResult();
  if (streamNumber >= kMaxStreams || !streamData || !stride) return call.Return(D3DERR_INVALIDCALL);
  *streamData = state_.streams[streamNumber].Get();
  // The caller gets its own reference to the buffer. An empty stream is a success with null, and
  // the stride is then returned as it was stored.
  if (*streamData) (*streamData)->AddRef();
  *stride = state_.strides[streamNumber];
  return call.Return(D3D_OK);
}

HRESULT Device::SetIndices(IDirect3DIndexBuffer8* indexData, UINT baseVertexIndex) {
  Call call(recording_, "IDirect3DDevice8::SetIndices", indexData, baseVertexIndex);
  if (call.Injected()) return call.InjectedResult();
  DeviceState& target = recordingBlock_ ? recordingBlock_->values : state_;
  target.indices = indexData;
  // In Direct3D 8 the base vertex is set together with the index buffer and not given to the draw
  // call. DrawIndexedPrimitive adds it to each index when it checks the range.
  target.baseVertexIndex = baseVertexIndex;
  if (recordingBlock_) recordingBlock_->mask.indices = true;
  return call.Return(D3D_OK);
}

HRESULT Device::GetIndices(IDirect3DIndexBuffer8** indexData, UINT* baseVertexIndex) {
  Call call(recording_, "IDirect3DDevice8::GetIndices");
  if (indexData) *indexData = nullptr;
  if (call.Injected()) return call.InjectedResult();
  if (!indexData || !baseVertexIndex) return call.Return(D3DERR_INVALIDCALL);
  *indexData = state_.indices.Get();
  if (*indexData) (*indexData)->AddRef();
  *baseVertexIndex = state_.baseVertexIndex;
  return call.Return(D3D_OK);
}

HRESULT Device::CreatePixelShader(const DWORD* function, DWORD* handle) {
  Call call(recording_, "IDirect3DDevice8::CreatePixelShader");
  if (call.Injected()) return call.InjectedResult();
  (void)function;
  if (handle) *handle = 0;
  NotSupported("IDirect3DDevice8::CreatePixelShader", "programmable pixel shaders");
  return call.Return(D3DERR_INVALIDCALL);
}

HRESULT Device::SetPixelShader(DWORD handle) {
  Call call(recording_, "IDirect3DDevice8::SetPixelShader", handle);
  if (call.Injected()) return call.InjectedResult();
  // 0 stands for no pixel shader and is the one handle accepted. GetPixelShader answers 0 to
  // match.
  return call.Return(handle == 0 ? D3D_OK : D3DERR_INVALIDCALL);
}

HRESULT Device::GetPixelShader(DWORD* handle) {
  Call call(recording_, "IDirect3DDevice8::GetPixelShader");
  if (call.Injected()) return call.InjectedResult();
  if (!handle) return call.Return(D3DERR_INVALIDCALL);
  *handle = 0;
  return call.Return(D3D_OK);
}

HRESULT Device::DeletePixelShader(DWORD handle) {
  Call call(recording_, "IDirect3DDevice8::DeletePixelShader", handle);
  if (call.Injected()) return call.InjectedResult();
  // As with vertex shaders, none can exist, so each handle is invalid.
  return call.Return(D3DERR_INVALIDCALL);
}

HRESULT Device::SetPixelShaderConstant(DWORD reg, const void* constantData, DWORD constantCount) {
  Call call(recording_, "IDirect3DDevice8::SetPixelShaderConstant", reg, constantCount);
  if (call.Injected()) return call.InjectedResult();
  (void)constantData;
  NotSupported("IDirect3DDevice8::SetPixelShaderConstant", "programmable pixel shaders");
  return call.Return(D3DERR_INVALIDCALL);
}

HRESULT Device::GetPixelShaderConstant(DWORD reg, void* constantData, DWORD constantCount) {
  Call call(recording_, "IDirect3DDevice8::GetPixelShaderConstant", reg, constantCount);
  if (call.Injected()) return call.InjectedResult();
  (void)constantData;
  return call.Return(D3DERR_INVALIDCALL);
}

HRESULT Device::GetPixelShaderFunction(DWORD handle, void* data, DWORD* sizeOfData) {
  Call call(recording_, "IDirect3DDevice8::GetPixelShaderFunction", handle);
  if (call.Injected()) return call.InjectedResult();
  (void)data;
  (void)sizeOfData;
  return call.Return(D3DERR_INVALIDCALL);
}

HRESULT Device::DrawRectPatch(UINT handle, const float* numSegs, const D3DRECTPATCH_INFO* rectPatchInfo) {
  Call call(recording_, "IDirect3DDevice8::DrawRectPatch", handle);
  if (call.Injected()) return call.InjectedResult();
  (void)numSegs;
  (void)rectPatchInfo;
  NotSupported("IDirect3DDevice8::DrawRectPatch", "patches");
  return call.Return(D3DERR_INVALIDCALL);
}

HRESULT Device::DrawTriPatch(UINT handle, const float* numSegs, const D3DTRIPATCH_INFO* triPatchInfo) {
  Call call(recording_, "IDirect3DDevice8::DrawTriPatch", handle);
  if (call.Injected()) return call.InjectedResult();
  (void)numSegs;
  (void)triPatchInfo;
  NotSupported("IDirect3DDevice8::DrawTriPatch", "patches");
  return call.Return(D3DERR_INVALIDCALL);
}

HRESULT Device::DeletePatch(UINT handle) {
  Call call(recording_, "IDirect3DDevice8::DeletePatch", handle);
  if (call.Injected()) return call.InjectedResult();
  // Neither patch method stores anything under a handle, so there is nothing to delete.
  return call.Return(D3DERR_INVALIDCALL);
}

}  // namespace platform::d3d8

// ---- test API: device controls ----------------------------------------------------------------------
namespace platform {

// Gives a test the state without going through the interface, so the query does not show up as a
// recorded call. A null device gives an empty snapshot; the counter functions below treat null in
// the same way.
D3DStateSnapshot D3DCurrentState(IDirect3DDevice8* device) {
  return device ? d3d8::AsDevice(device)->Snapshot() : D3DStateSnapshot{};
}

// Counts for the frame that is still being built, so the numbers grow until Present closes the
// frame.
D3DBackendCounters D3DFrameCounters(IDirect3DDevice8* device) {
  return device ? d3d8::AsDevice(device)->Tally().frame : D3DBackendCounters{};
}

// Counts for the frame closed by the latest Present. Use these when a whole frame is to be judged
// and drawing has already gone on.
D3DBackendCounters D3DLastFrameCounters(IDirect3DDevice8* device) {
  return device ? d3d8::AsDevice(device)->Tally().lastFrame : D3DBackendCounters{};
}

void TraceD3DGlCalls(IDirect3DDevice8* device, bool on) {
  if (!device) return;
  d3d8::BackendTally& tally = d3d8::AsDevice(device)->Tally();
  tally.tracing = on;
  // Switching off throws away the names collected so far, so take the trace before that. Switching
  // on keeps what is there.
  if (!on) tally.trace.clear();
}

std::vector<std::string> TakeD3DGlCallTrace(IDirect3DDevice8* device) {
  if (!device) return {};
  d3d8::BackendTally& tally = d3d8::AsDevice(device)->Tally();
  // The names are copied out and the trace is emptied, so the next call returns only what came
  // after this one. Tracing itself stays as it was.
  std::vector<std::string> names(tally.trace.begin(), tally.trace.end());
  tally.trace.clear();
  return names;
}

// Simulates the loss of the device. Valid draws and clears then succeed without effect, Present
// answers D3DERR_DEVICELOST and Reset refuses, until MakeD3DDeviceResettable moves the device on.
void LoseD3DDevice(IDirect3DDevice8* device) {
  if (device) d3d8::AsDevice(device)->SetCooperation(d3d8::Cooperation::Lost);
}

// The second step of a simulated loss: drawing stays off, but Reset may now succeed and bring the
// device back. Called on a working device, it forces a reset without the lost phase.
void MakeD3DDeviceResettable(IDirect3DDevice8* device) {
  if (device) d3d8::AsDevice(device)->SetCooperation(d3d8::Cooperation::NotReset);
}

// Returns the current render target as ARGB pixels, row by row from the top without gaps. For a
// null device the result is empty and width and height are left as the caller had them.
std::vector<D3DCOLOR> ReadD3DRenderTarget(IDirect3DDevice8* device, UINT* width, UINT* height) {
  std::vector<D3DCOLOR> pixels;
  if (!device) return pixels;
  d3d8::Device* d = d3d8::AsDevice(device);
  d3d8::Surface* target = d->RenderTarget();
  // The renderer is made current before the surface is synchronised, since the pixels may have to
  // be fetched from it.
  d->Backend().MakeCurrent();
  target->SyncToCpu();
  UINT w = target->Desc().Width, h = target->Desc().Height;
  pixels.resize(static_cast<size_t>(w) * h);
  // Source rows lie a pitch apart, while the rows of the result lie exactly the width apart. At a
  // width of 100, row 2 starts at pixel 200 of the result.
  for (UINT y = 0; y < h; ++y)
    d3d8::RowToArgb(target->Desc().Format, target->Bits() + static_cast<size_t>(y) * target->Pitch(), w,
                    pixels.data() + static_cast<size_t>(y) * w);
  if (width) *width = w;
  if (height) *height = h;
  return pixels;
}

D3DCOLOR ReadD3DPixel(IDirect3DDevice8* device, UINT x, UINT y) {
  // The sizes start at 0, so with a null device each coordinate counts as outside and the empty
  // vector is not read.
  UINT w = 0, h = 0;
  // The whole target is read for one pixel. A test that looks at many pixels does better to call
  // ReadD3DRenderTarget once.
  std::vector<D3DCOLOR> pixels = ReadD3DRenderTarget(device, &w, &h);
  // A point outside the target answers 0, which is also the value of a transparent black pixel, so
  // the two cannot be told apart from the result.
  if (x >= w || y >= h) return 0;
  return pixels[static_cast<size_t>(y) * w + x];
}

}  // namespace platform
