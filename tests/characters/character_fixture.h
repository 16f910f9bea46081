// Characters on small fixtures: bare characters under a scene frame, a main
// mesh that has motions and no geometry, a state that writes what it is asked
// into a shared trace, and a battle method with spheres of the test's choice.
// Every test starts with the id counter, the part cache, the managers the
// character reaches and the shared pad (nothing held) set back.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "Char/TCharacter.h"
#include "Char/TCharacterControl.h"
#include "Char/TCharacterModel.h"
#include "Char/charstate/TCharState.h"
#include "Char/composite/TBattleMethod.h"
#include "VTL/smart_ptr.h"
#include "dx/dx8_3d/vornFrame.h"
#include "dx/dx8_3d/vornMesh8.h"
#include "support/d3dx_matrices.h"

namespace character_test {

using vornSDK::VTL::smart_ptr;
using vornSDK::DX8::CFrame;
using vornSDK::DX8::CMesh8;

// A mesh without geometry whose animation has one motion a frame count, the
// motions' frames blending the poses "P0" and "P1".
CMesh8 MotionMesh(const std::vector<uint16_t>& frameCounts);

// Cloth nodes for the parts 0 to 7, posed by "P0" and "P1".
smart_ptr<vornSDK::DX8::CExtensionFrame> PartCloth();

// A character with a model of the given main mesh (none when null) under the
// parent, at the position, with the body rank given.
smart_ptr<TCharacter> MakeCharacter(const smart_ptr<CFrame>& parent, const D3DXVECTOR3& position,
                                    float radius = 0.5f, uint8_t rank = TCharacter::RankCharacter,
                                    const CMesh8* mainMesh = nullptr,
                                    smart_ptr<vornSDK::DX8::CExtensionFrame> cloth = {},
                                    const std::string& animationList = "test.ani");

// A state whose slots write "<name>.<slot>" into the trace, and whose
// destructor writes "<name>.~". Each slot can be given something to do and
// an answer.
class TTraceState : public TCharState {
 public:
  TTraceState(TCharacter* owner, std::string name, std::vector<std::string>& trace);
  ~TTraceState() override;

  void Enter() override { Note("Enter"); }
  bool UpdateLogic() override;
  bool UpdateMovement() override;
  bool UpdateMotion() override;
  void Leave() override { Note("Leave"); }
  uint32_t GetVoiceId() const override { return voice; }

  std::function<void()> onLogic;
  bool logicAnswer = false;
  bool movementAnswer = false;
  bool motionAnswer = false;
  uint32_t voice = 0;

  // The protected helpers, for the tests.
  using TCharState::Fall;
  using TCharState::StartMotion;

 private:
  void Note(const char* slot) { trace.push_back(name + "." + slot); }

  std::string name;
  std::vector<std::string>& trace;
};

// A battle method whose collision spheres are the body position raised by
// each height (the offsets can be changed afterwards), with the radius given;
// it counts its frames and the questions for its spheres and its level.
class TSphereBattleMethod : public TBattleMethod {
 public:
  TSphereBattleMethod(TCharacter* owner, const std::vector<float>& heights, float radius);

  bool IsNoHit() override { return noHitCountdown != 0; }
  void ReceiveHit(THit*) override {}
  void AddHit(uint8_t) override {}
  void AddMagic(uint8_t) override {}
  uint32_t GetHitSphereCount() override { return static_cast<uint32_t>(offsets.size()); }
  void GetHitSphere(uint32_t& index, D3DXVECTOR3* centre, float* sphereRadius) override;
  uint16_t GetColCharCount() override { return static_cast<uint16_t>(offsets.size()); }
  void GetColCharInfo(uint16_t index, D3DXVECTOR3* centre, float* sphereRadius) override;
  uint32_t GetSide() override { return 0; }
  TCharStatus* GetStatus() override { return status; }
  void SetAfterImage(uint8_t value) override { afterImage = value; }
  void UpdateAfterImage() override { ++steps; }
  void UpdateChargeEffects() override {}
  void UpdateAilments() override {}
  void TakeFloorDamage(uint8_t kind) override { floorKinds.push_back(kind); }
  float GetEffectScale() override { return effectScale; }
  uint32_t GetLevel() override {
    ++levelQueries;
    return level;
  }
  void BeginFrame() override { ++beginFrames; }
  bool AcceptsHit(uint32_t, uint8_t) override { return true; }

  std::vector<D3DXVECTOR3> offsets;
  float radius;
  TCharStatus* status = nullptr;  // the test's, when its hits read the owner's figures
  uint32_t level = 1;
  int levelQueries = 0;
  int sphereQueries = 0;
  float effectScale = 1.0f;
  int steps = 0;
  int beginFrames = 0;
  uint8_t afterImage = 0;
  std::vector<uint8_t> floorKinds;  // the damage floors' kinds, in order
};

// Resets what characters reach; the scene frame "Scene" is the parent.
class CharacterTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  smart_ptr<CFrame> scene;
};

// Resets the process-wide state characters reach.
void ResetCharacterWorld();

}  // namespace character_test
