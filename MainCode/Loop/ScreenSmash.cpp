#include "Loop/ScreenSmash.h"

#include <dxerr8.h>

#include <vector>

#include "Common/vornException.h"
#include "Common/vornLog.h"
#include "dx/dx8_3d/vornD3D8.h"
#include "dx/dx8_3d/vornRenderToSurface8.h"

using vornSDK::Common::WriteLogLine;
using vornSDK::DX8::CD3D8;
using vornSDK::DX8::CTexture8;
using vornSDK::VTL::smart_ptr;

namespace {

// The scene of the dungeon loop that runs, kept for shatters started later.
struct TSmashScene {
  const vornSDK::DX8::CCamera* camera = nullptr;
  vornSDK::DX8::CFrame* sceneFrame = nullptr;
  vornSDK::DX8::CFrame* cameraFrame = nullptr;
  TSmashCallback start;
  TSmashCallback end;
};

smart_ptr<TSmashEffect>& Holder() {
  static smart_ptr<TSmashEffect> holder;
  return holder;
}

// Whether the held shatter has run a frame over the scene it is attached to:
// until then it belongs to no map yet and may be handed over.
bool& HeldHasRun() {
  static bool run = false;
  return run;
}

TSmashScene& KeptScene() {
  static TSmashScene scene;
  return scene;
}

bool HasKeptScene() { return KeptScene().camera != nullptr; }

void AttachToKeptScene(TSmashEffect& effect) {
  const TSmashScene& scene = KeptScene();
  effect.AttachScene(scene.camera, scene.sceneFrame, scene.cameraFrame, scene.start, scene.end);
  effect.OnAttach();
}

std::vector<D3DFORMAT> CaptureFormats(D3DFORMAT backBuffer) {
  if (backBuffer == D3DFMT_R5G6B5 || backBuffer == D3DFMT_X1R5G5B5) {
    return {D3DFMT_R5G6B5, D3DFMT_X1R5G5B5, D3DFMT_X8R8G8B8, D3DFMT_A8R8G8B8};
  }
  // 32-bit back buffers, and any other format, try the 32-bit order.
  return {D3DFMT_X8R8G8B8, D3DFMT_A8R8G8B8, D3DFMT_R5G6B5, D3DFMT_X1R5G5B5};
}

// The cached capture texture, made on first use: each candidate format as a
// render target in the default pool, then each as a managed texture. The
// empty texture when no format can be made.
CTexture8 CaptureTexture() {
  CTexture8 capture = CTexture8::Find(ScreenSmashCaptureName);
  if (capture.GetTexture() != nullptr) return capture;
  CD3D8& d3d = CD3D8::GetInstance();
  const std::vector<D3DFORMAT> formats = CaptureFormats(d3d.builder->presentParameters.BackBufferFormat);
  struct Kind {
    D3DPOOL pool;
    DWORD usage;
  };
  for (const Kind kind : {Kind{D3DPOOL_DEFAULT, D3DUSAGE_RENDERTARGET}, Kind{D3DPOOL_MANAGED, 0}}) {
    for (const D3DFORMAT format : formats) {
      uint32_t width = ScreenSmashCaptureSize;
      uint32_t height = ScreenSmashCaptureSize;
      if (IDirect3DTexture8* texture = d3d.CreateTextureFitted(width, height, format, 1, kind.pool, kind.usage)) {
        return CTexture8::Register(ScreenSmashCaptureName, texture);
      }
    }
  }
  return capture;
}

// Draws the scene into the capture texture's level 0; nothing when the
// texture or a render-to-surface object for it is missing.
void CaptureScene(const CTexture8& capture, const TSmashCallback& draw, uint32_t clearColour) {
  D3DSURFACE_DESC desc{};
  if (capture.GetTexture() == nullptr || !capture.GetLevelDesc(desc, 0)) return;
  CD3D8& d3d = CD3D8::GetInstance();
  const smart_ptr<vornSDK::DX8::CRenderToSurface> target = vornSDK::DX8::GetRenderToSurface(
      desc.Width, desc.Height, desc.Format, d3d.builder->presentParameters.AutoDepthStencilFormat);
  if (!target || target->IsEmpty()) return;
  const smart_ptr<IDirect3DSurface8> surface = capture.GetSurfaceLevel(0);
  const D3DVIEWPORT8 viewport{0, 0, desc.Width, desc.Height, 0.0f, 1.0f};
  const HRESULT begun = target->BeginScene(surface.get(), &viewport);
  if (FAILED(begun)) VORN_THROW(vornSDK::Common::CException, DXGetErrorString8(begun));
  // The scene is ended even when the drawing raises, or every later frame
  // would be drawn into the capture.
  struct SceneEnd {
    vornSDK::DX8::CRenderToSurface& target;
    ~SceneEnd() { target.EndScene(); }
  } ending{*target};
  d3d.device->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, clearColour, 1.0f, 0);
  if (draw) draw->invoke();
}

}  // namespace

void StartScreenSmash(const TSmashCallback& draw, uint32_t clearColour) {
  bool started = false;
  try {
    const CTexture8 capture = CaptureTexture();
    CaptureScene(capture, draw, clearColour);
    smart_ptr<TSmashEffect> effect(new TSmashEffect(capture, 1.0f, 1.0f, ScreenSmashCuts));
    if (HasKeptScene()) AttachToKeptScene(*effect);
    Holder() = effect;
    HeldHasRun() = false;
    started = true;
  }
  VORN_CATCH_REPORT(WriteLogLine)
  if (!started) ReleaseScreenSmash();
}

bool StepScreenSmash() {
  smart_ptr<TSmashEffect>& holder = Holder();
  if (!holder) return true;
  try {
    if (holder->IsFinished()) {
      ReleaseScreenSmash();
    } else if (holder->IsAttached()) {
      HeldHasRun() = true;
      holder->Update();
    }
  }
  VORN_CATCH_REPORT(WriteLogLine)
  // An effect never attached neither runs nor holds the field.
  if (!holder || !holder->IsAttached()) return true;
  return !holder->IsHoldingField();
}

void DrawScreenSmash() {
  smart_ptr<TSmashEffect>& holder = Holder();
  if (!holder || !holder->IsAttached()) return;
  try {
    holder->Draw();
  }
  VORN_CATCH_REPORT(WriteLogLine)
}

void AttachScreenSmash(const vornSDK::DX8::CCamera* camera, vornSDK::DX8::CFrame* sceneFrame,
                       vornSDK::DX8::CFrame* cameraFrame, const TSmashCallback& start, const TSmashCallback& end) {
  KeptScene() = TSmashScene{camera, sceneFrame, cameraFrame, start, end};
  smart_ptr<TSmashEffect>& holder = Holder();
  if (!holder) return;
  try {
    AttachToKeptScene(*holder);
  }
  VORN_CATCH_REPORT(WriteLogLine)
}

void ReleaseScreenSmash() {
  smart_ptr<TSmashEffect>& holder = Holder();
  if (!holder) return;
  try {
    holder.reset();
  }
  VORN_CATCH_REPORT(WriteLogLine)
}

void HandOverScreenSmash() {
  smart_ptr<TSmashEffect>& holder = Holder();
  if (!holder || HeldHasRun()) return;
  try {
    holder->DetachScene();
  }
  VORN_CATCH_REPORT(WriteLogLine)
}

void DetachScreenSmash() {
  const smart_ptr<TSmashEffect>& holder = Holder();
  if (holder && holder->IsAttached()) ReleaseScreenSmash();
  KeptScene() = TSmashScene{};
}

TSmashEffect* GetScreenSmash() { return Holder().get(); }
