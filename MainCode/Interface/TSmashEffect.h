// The screen shatter: a still image of the scene cut into convex pieces along
// random lines; light streaks run along the cuts under a white flash (crack),
// the pieces hold a moment (wait) and then tumble toward and past the camera
// until none is left in view (fall), revealing the live scene behind. The
// world is held still from the start until the fifth fall frame.
//
// It is drawn in the space of a root frame just in front of the loop's camera
// frame, facing the camera; it must be attached to a scene (AttachScene)
// before it is drawn or falls. Main thread only.
#pragma once

#include <cstdint>
#include <vector>

#include "Interface/TIntRamp.h"
#include "Interface/TScreenEffect.h"
#include "Interface/TSmashCrack.h"
#include "Interface/TSmashPiece.h"
#include "Interface/TTween.h"
#include "VTL/function_callback.h"
#include "VTL/smart_ptr.h"
#include "dx/dx8_3d/vornCamera.h"
#include "dx/dx8_3d/vornFrame.h"
#include "dx/dx8_3d/vornSprite8.h"
#include "dx/dx8_3d/vornTexture8.h"

using TSmashCallback = vornSDK::VTL::smart_ptr<vornSDK::VTL::function_callback<void()>>;

class TSmashEffect : public TScreenEffect {
 public:
  enum class Phase { Crack, Wait, Fall };
  static constexpr int32_t HoldFrames = 5;
  // How far in front of the camera frame the root frame stands.
  static constexpr float RootDistance = 0.91f;

  // Cuts the square `cuts` times and builds one crack per cut line and one
  // piece per polygon, over the back buffer's proportions. A texture missing
  // from its pack or a vertex buffer that cannot be made raises.
  TSmashEffect(const vornSDK::DX8::CTexture8& capture, float uScale, float vScale, int32_t cuts);
  ~TSmashEffect() override;
  TSmashEffect(const TSmashEffect&) = delete;
  TSmashEffect& operator=(const TSmashEffect&) = delete;

  // The loop's camera (not owned); the root frame becomes a child of the
  // camera frame, turned toward it with the scene frame as the reference. The
  // callbacks are copied; each is called once (when the cracks start, when
  // the pieces start to fall) and then released. The effect keeps its phase.
  void AttachScene(const vornSDK::DX8::CCamera* camera, vornSDK::DX8::CFrame* sceneFrame,
                   vornSDK::DX8::CFrame* cameraFrame, const TSmashCallback& start, const TSmashCallback& end);
  bool IsAttached() const { return camera != nullptr; }
  // Taken off the scene it was attached to, which is going away: the root
  // frame leaves its camera frame, the camera and the callbacks are
  // forgotten. The effect keeps its phase until it is attached again.
  void DetachScene();

  void OnAttach() override {}
  // The current phase once.
  void Update() override;
  // Pieces in every phase; in the crack phase the streaks and the flash over
  // the whole back buffer, then every queued sprite is flushed.
  void Draw() override;
  bool IsFinished() override { return finished; }
  bool IsHoldingField() override { return holdCounter > 0; }

  Phase GetPhase() const { return phase; }
  float GetFlashAlpha() const { return flashAlpha; }
  const vornSDK::DX8::CSprite& GetFlash() const { return flash; }
  const std::vector<TSmashPiece>& GetPieces() const { return pieces; }
  std::vector<TSmashPiece>& GetPieces() { return pieces; }
  const std::vector<TSmashCrack>& GetCracks() const { return cracks; }
  const vornSDK::VTL::smart_ptr<vornSDK::DX8::CFrame>& GetRoot() const { return root; }
  const vornSDK::DX8::CTexture8& GetCapture() const { return capture; }

 private:
  void UpdateCracks();
  void UpdateWait();
  void UpdateFall();
  void BeginPieces() const;
  void EndPieces() const;
  void BeginCracks(const D3DXMATRIX& rootWorld) const;
  void EndCracks() const;
  void SetCameraTransforms() const;
  static void Call(TSmashCallback& callback);

  const vornSDK::DX8::CCamera* camera = nullptr;
  vornSDK::DX8::CTexture8 capture;
  vornSDK::DX8::CTexture8 light0;
  vornSDK::DX8::CTexture8 light1;
  vornSDK::VTL::smart_ptr<vornSDK::DX8::CFrame> root;
  uint32_t magFilter = D3DTEXF_POINT;
  uint32_t minFilter = D3DTEXF_POINT;
  std::vector<TSmashPiece> pieces;
  std::vector<TSmashCrack> cracks;
  TSmashCallback startCallback;
  TSmashCallback endCallback;
  TIntRamp waitRamp{0, 0, 5, 1, 0};
  int32_t holdCounter = HoldFrames;
  vornSDK::DX8::CSprite flash;
  TTween flashIn;
  TTween flashOut;
  float flashAlpha = 0.0f;
  bool finished = false;
  Phase phase = Phase::Crack;
};
