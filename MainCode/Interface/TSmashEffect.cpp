/*
 * Builds the pieces and cracks of a captured picture once, in the constructor, then steps them
 * through three phases and draws them with fixed-function Direct3D 8 states. Cutter polygons
 * become pieces and its crack lines become cracks, and both are placed through the root frame that
 * AttachScene hangs under a camera frame. Update runs the current phase and decides when to move
 * on, while Draw reads that phase to choose what to show. Drawing and falling raise without a
 * camera, so AttachScene has to come before either.
 */
#include "Interface/TSmashEffect.h"

#include "Common/vornException.h"
#include "Interface/TInterfaceDrawing.h"
#include "Interface/TSmashCutter.h"
#include "dx/dx8_3d/vornD3D8.h"

using vornSDK::DX8::CD3D8;
using vornSDK::DX8::CFrame;
using vornSDK::DX8::CSprite;
using vornSDK::DX8::CTexture8;

namespace {

constexpr DWORD LinearMagnification = 0x02000000;  // D3DPTFILTERCAPS_MAGFLINEAR
constexpr DWORD LinearMinification = 0x00000200;   // D3DPTFILTERCAPS_MINFLINEAR
constexpr float FlashPeak = 0.7f;
constexpr int32_t FlashInFrames = 4;
constexpr int32_t FlashOutFrames = 8;

// The fog the shatter draws under: off, white, far away.
struct FogSettings {
  bool enabled;
  D3DCOLOR colour;
  float start;
  float end;
};

// Returns the settings it replaces, so the same function both sets the fog and puts the old one
// back.
FogSettings SwapFog(const FogSettings& with) {
  CD3D8& d3d = CD3D8::GetInstance();
  const FogSettings before{d3d.fogEnabled, d3d.fogColor, d3d.fogStart, d3d.fogEnd};
  d3d.fogEnabled = with.enabled;
  d3d.fogColor = with.colour;
  d3d.fogStart = with.start;
  d3d.fogEnd = with.end;
  return before;
}


IDirect3DDevice8* Device() { return CD3D8::GetInstance().device.get(); }

}  // namespace

TSmashEffect::TSmashEffect(const CTexture8& captured, float uScale, float vScale, int32_t cuts)
    : capture(captured),
      light0(CTexture8::Load("smash.ptx/screenLight00", TextureLevels, TexturePool, TextureUsage)),
      light1(CTexture8::Load("smash.ptx/screenLight01", TextureLevels, TexturePool, TextureUsage)),
      root(vornSDK::DX8::CreateFrame("smshroot", vornSDK::DX8::IdentityMatrix())),
      flash(vornSDK::DX8::SpriteModeAlpha, 0) {
  // Both filters start as point sampling and become linear only where the device reports support.
  const DWORD filters = CD3D8::GetInstance().caps.TextureFilterCaps;
  if (filters & LinearMagnification) magFilter = D3DTEXF_LINEAR;
  if (filters & LinearMinification) minFilter = D3DTEXF_LINEAR;
  // White, and clear until the first crack frame sets it.
  CSprite::SetAlpha(flash, 0);
  flashIn.Set(0.0f, FlashPeak, FlashInFrames, 0);
  flashOut.Set(FlashPeak, 0.0f, FlashOutFrames, 0);

  TSmashCutter cutter;
  cutter.Cut(cuts);
  const uint32_t width = CD3D8::GetInstance().GetBackBufferWidth();
  const uint32_t height = CD3D8::GetInstance().GetBackBufferHeight();
  cracks.resize(cutter.GetCracks().size());
  for (size_t i = 0; i < cracks.size(); ++i) cracks[i].Build(cutter.GetCracks()[i], width, height);
  // Reserved up front, so that growing the vector never moves pieces that are already built.
  pieces.reserve(cutter.GetPolygons().size());
  for (const TSmashPolygon& polygon : cutter.GetPolygons()) {
    pieces.emplace_back();
    pieces.back().Build(polygon, width, height, uScale, vScale);
  }
}

TSmashEffect::~TSmashEffect() {
  startCallback.reset();
  endCallback.reset();
  pieces.clear();
  cracks.clear();
  // The root leaves its parent before it is released, so the camera frame does not go on holding a
  // child of a destroyed effect.
  if (CFrame* parent = root->GetParent()) parent->RemoveChild(root.get());
  root.reset();
}

void TSmashEffect::AttachScene(const vornSDK::DX8::CCamera* loopCamera, CFrame* sceneFrame, CFrame* cameraFrame,
                               const TSmashCallback& start, const TSmashCallback& end) {
  camera = loopCamera;
  // Taken off an earlier camera frame first.
  cameraFrame->AddChild(root);
  // Rebuilt from identity, so a second attach does not add to the turn left by the first. The
  // distance goes into _43, the z translation of a row-vector matrix.
  root->localMatrix = vornSDK::DX8::IdentityMatrix();
  root->localMatrix._43 = RootDistance;
  root->SetDirty();
  D3DXVECTOR3 eye(0.0f, 0.0f, 0.0f);
  cameraFrame->GetPositionRelativeTo(nullptr, eye);
  root->LookAt(sceneFrame, eye, vornSDK::DX8::LookAtAimKeepY);
  startCallback = start;
  endCallback = end;
}

// Cracks and the wait can still step after this, since neither reads the camera, but with the
// callbacks gone their phase changes notify nobody.
void TSmashEffect::DetachScene() {
  if (CFrame* parent = root->GetParent()) parent->RemoveChild(root.get());
  camera = nullptr;
  startCallback.reset();
  endCallback.reset();
}

// An empty callback is skipped, which lets UpdateCracks call this every frame: the first call
// empties the member. The local copy keeps the function alive while it runs, even if it clears or
// replaces that member.
void TSmashEffect::Call(TSmashCallback& callback) {
  if (!callback) return;
  // Released first: the callback runs once even if it raises.
  TSmashCallback once = callback;
  callback.reset();
  once->invoke();
}

// One phase runs per call, so a phase change made here takes effect on the next update.
void TSmashEffect::Update() {
  switch (phase) {
    case Phase::Crack: UpdateCracks(); break;
    case Phase::Wait: UpdateWait(); break;
    case Phase::Fall: UpdateFall(); break;
  }
}

void TSmashEffect::UpdateCracks() {
  Call(startCallback);
  bool running = false;
  // The step stands left of the ||, so every crack advances even after one has reported that it is
  // still running.
  for (TSmashCrack& crack : cracks) running = crack.Update() || running;
  // The rise is read after its step and the decline before, so the first frame of the decline
  // shows the value flashOut holds before it has moved.
  if (flashIn.frame < flashIn.frames) {
    flashIn.Step();
    flashAlpha = flashIn.current;
  } else {
    flashAlpha = flashOut.current;
    flashOut.Step();
  }
  CSprite::SetAlpha(flash, static_cast<uint32_t>(static_cast<int32_t>(flashAlpha * 255.0f)));
  // The cracks alone end the phase. The flash has no say, and Draw stops showing it once the phase
  // changes.
  if (!running) phase = Phase::Wait;
}

void TSmashEffect::UpdateWait() {
  if (waitRamp.Step(true)) return;
  // Called before the phase changes: if the callback raises, the phase stays at Wait with the
  // callback already released.
  Call(endCallback);
  phase = Phase::Fall;
}

void TSmashEffect::UpdateFall() {
  // Counts 5, 4, 3, 2, 1, 0, so IsHoldingField turns false during the fifth fall update.
  if (holdCounter > 0) --holdCounter;
  if (camera == nullptr) VORN_THROW(vornSDK::Common::CNullPointerException, "null");
  const D3DXMATRIX rootWorld = *root->GetWorldMatrix();
  bool anyVisible = false;
  // As with the cracks, the step comes first in the ||, so pieces behind the first visible one
  // still move. With no piece in view, or none at all, the effect is finished.
  for (TSmashPiece& piece : pieces) anyVisible = piece.Update(rootWorld, camera->GetFrustum()) || anyVisible;
  if (!anyVisible) finished = true;
}

// ---- drawing ---------------------------------------------------------------------------

void TSmashEffect::SetCameraTransforms() const {
  // Relies on the caller for a camera; Draw has checked it before either Begin method gets here.
  IDirect3DDevice8* device = Device();
  device->SetTransform(D3DTS_VIEW, &camera->GetViewMatrix());
  device->SetTransform(D3DTS_PROJECTION, &camera->GetProjectionMatrix());
}

void TSmashEffect::BeginPieces() const {
  IDirect3DDevice8* device = Device();
  CD3D8::GetInstance().ResetRenderStates(false);
  // Pieces are drawn in array order, not sorted by distance, so the depth buffer decides which one
  // covers another.
  device->SetRenderState(D3DRS_ZENABLE, TRUE);
  device->SetRenderState(D3DRS_ZWRITEENABLE, TRUE);
  device->SetRenderState(D3DRS_ALPHABLENDENABLE, TRUE);
  device->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
  device->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA);
  // A tumbling piece turns either side to the viewer, so neither winding may be culled.
  device->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
  device->SetRenderState(D3DRS_FOGENABLE, FALSE);
  // Clamped, so that linear filtering at the picture's border does not blend in the opposite edge.
  device->SetTextureStageState(0, D3DTSS_ADDRESSU, D3DTADDRESS_CLAMP);
  device->SetTextureStageState(0, D3DTSS_ADDRESSV, D3DTADDRESS_CLAMP);
  device->SetTextureStageState(0, D3DTSS_MAGFILTER, magFilter);
  device->SetTextureStageState(0, D3DTSS_MINFILTER, minFilter);
  device->SetTextureStageState(0, D3DTSS_MIPFILTER, D3DTEXF_NONE);
  device->SetTextureStageState(0, D3DTSS_TEXCOORDINDEX, 0);
  capture.SetStage(0);
  SetCameraTransforms();
  device->SetVertexShader(SmashVertexFormat);
  device->SetIndices(nullptr, 0);
}

void TSmashEffect::EndPieces() const {
  IDirect3DDevice8* device = Device();
  const D3DXMATRIX identity = vornSDK::DX8::IdentityMatrix();
  device->SetTransform(D3DTS_VIEW, &identity);
  device->SetTransform(D3DTS_PROJECTION, &identity);
  CD3D8::GetInstance().ResetRenderStates(false);
}

void TSmashEffect::BeginCracks(const D3DXMATRIX& rootWorld) const {
  IDirect3DDevice8* device = Device();
  CD3D8::GetInstance().ResetRenderStates(false);
  // No depth test, so the streaks show over the pieces whatever their depth.
  device->SetRenderState(D3DRS_ZENABLE, FALSE);
  device->SetRenderState(D3DRS_ZWRITEENABLE, FALSE);
  device->SetRenderState(D3DRS_ALPHABLENDENABLE, TRUE);
  // One plus one adds the streak to what is there: black texels change nothing and bright ones
  // lighten.
  device->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_ONE);
  device->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_ONE);
  device->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
  device->SetRenderState(D3DRS_FOGENABLE, FALSE);
  device->SetTextureStageState(0, D3DTSS_ADDRESSU, D3DTADDRESS_WRAP);
  device->SetTextureStageState(0, D3DTSS_ADDRESSV, D3DTADDRESS_WRAP);
  device->SetTextureStageState(0, D3DTSS_MAGFILTER, magFilter);
  device->SetTextureStageState(0, D3DTSS_MINFILTER, minFilter);
  device->SetTextureStageState(0, D3DTSS_MIPFILTER, D3DTEXF_NONE);
  device->SetTextureStageState(0, D3DTSS_TEXCOORDINDEX, 0);
  SetCameraTransforms();
  // All cracks share the root's matrix, so it is set once here, whereas Draw sets a new one for
  // each piece.
  device->SetTransform(D3DTS_WORLD, &rootWorld);
  device->SetVertexShader(SmashVertexFormat);
  device->SetIndices(nullptr, 0);
  light1.SetStage(0);
}

void TSmashEffect::EndCracks() const { CD3D8::GetInstance().ResetRenderStates(false); }

void TSmashEffect::Draw() {
  if (camera == nullptr) VORN_THROW(vornSDK::Common::CNullPointerException, "null");
  const FogSettings saved = SwapFog({false, 0xFFFFFFFF, 10000.0f, 100000.0f});
  // Put back however the drawing ends.
  struct FogRestore {
    FogSettings saved;
    ~FogRestore() { SwapFog(saved); }
  } restore{saved};

  IDirect3DDevice8* device = Device();
  const D3DXMATRIX rootWorld = *root->GetWorldMatrix();
  BeginPieces();
  for (const TSmashPiece& piece : pieces) {
    D3DXMATRIX placed;
    // With row vectors the left matrix applies first: the piece is placed in the root's space,
    // then the root places it in the world.
    D3DXMatrixMultiply(&placed, &piece.world, &rootWorld);
    device->SetTransform(D3DTS_WORLD, &placed);
    piece.Draw(device);
  }
  EndPieces();
  // Past the crack phase the pieces are all there is to draw; the fog is still restored on this
  // return.
  if (phase != Phase::Crack) return;
  BeginCracks(rootWorld);
  for (const TSmashCrack& crack : cracks) crack.Draw(device);
  EndCracks();
  CD3D8& d3d = CD3D8::GetInstance();
  flash.Draw(0.0f, 0.0f, static_cast<float>(d3d.GetBackBufferWidth()), static_cast<float>(d3d.GetBackBufferHeight()),
             nullptr, false);
  // Flushed before the function ends, so the queued flash is drawn while the swapped fog is still
  // in force.
  vornSDK::DX8::FlushSprites();
}
