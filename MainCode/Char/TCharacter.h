// A figure on a field: the hero, a monster on either side, or the figure of an
// event. It owns its scene node ("body": the position, and the facing along
// the node's negated z axis), its model, its motion controller, its collision
// query against the map and its current state; where it has them, its battle
// method, the hero's attack-input queue and pad input, and a voice bank.
//
// Once a frame the owner calls Update, which runs the state's steps and the
// current motion's keys; the states move the character (Move, the motion
// controller) and the body pass then applies the frame's displacement with
// CollideWithBody and CollideWithMap. A character is always held in a
// smart_ptr; Terminate takes it off every manager before it is dropped.
//
// Neither copyable nor movable: every state keeps the addresses of the main-
// mesh link, the displacement, the velocity and the collision query.
#pragma once

#include <d3dx8.h>

#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "Map/TCollisionModel.h"
#include "VTL/smart_ptr.h"
#include "dx/dx8_3d/vornExtensionFrame.h"
#include "dx/dx8_3d/vornFrame.h"
#include "dx/dx8_3d/vornMesh8.h"
#include "dx/dx8_sound/vornSoundEffectBank8.h"

class TAnimationList;
class TBattleMethod;
class TButtonEvent;
class TCharState;
class TCharacterControl;
class TCharacterModel;
class TEventObject;
class THeroInput;
class THitEffect;
class TMapCollision;

class TCharacter {
 public:
  // Body-collision ranks: the lower yields, equal ranks share the push, two
  // event figures never push each other, rank 0 takes no part.
  static constexpr uint8_t RankNone = 0;
  static constexpr uint8_t RankCharacter = 2;
  static constexpr uint8_t RankFieldMonster = 3;
  static constexpr uint8_t RankEventFigure = 4;
  // Falling speed gained per frame in the air.
  static constexpr float Gravity = 0.02f;
  // The effects the character plays itself: the no-hit mark and the slot-255
  // added effect; and the added effect placed along the weapon.
  static constexpr uint32_t NoHitEffect = 278;
  static constexpr uint32_t FixedAddedEffect = 681;
  static constexpr uint32_t WeaponLengthEffect = 440;

  // Keeps the arguments; the id comes from the process-wide counter. The
  // character counts as standing on found floor where the body node is now.
  TCharacter(vornSDK::VTL::smart_ptr<vornSDK::DX8::CFrame> bodyNode, vornSDK::VTL::smart_ptr<TCharacterModel> model,
             float radius, vornSDK::VTL::smart_ptr<TAnimationList> animationList,
             vornSDK::VTL::smart_ptr<vornSDK::DX8::CExtensionFrame> extensionFrame);
  virtual ~TCharacter();
  TCharacter(const TCharacter&) = delete;
  TCharacter& operator=(const TCharacter&) = delete;
  TCharacter(TCharacter&&) = delete;
  TCharacter& operator=(TCharacter&&) = delete;

  // The id counter, shared with the event hit objects: the value now, then
  // one more. Ids only grow for the life of the process.
  static uint32_t AllocateId();
  // Tests start the counter over.
  static void ResetIdCounter(uint32_t next = 0);
  uint32_t GetId() const { return id; }

  // Guarded: an empty member raises CNullPointerException "null".
  TCharacterModel& GetModel() const;
  TCharacterControl& GetControl() const;
  TButtonEvent& GetButtonEvent() const;
  THeroInput& GetHeroInput() const;
  TBattleMethod& GetBattleMethod() const;
  TAnimationList& GetAnimationList() const;
  bool HasBattleMethod() const { return static_cast<bool>(battleMethod); }
  bool HasButtonEvent() const { return static_cast<bool>(buttonEvent); }
  bool HasHeroInput() const { return static_cast<bool>(heroInput); }
  // A counted copy of the state holder.
  vornSDK::VTL::smart_ptr<TCharState> GetState() const { return state; }

  const vornSDK::VTL::smart_ptr<vornSDK::DX8::CFrame>& GetBodyNode() const { return bodyNode; }
  // The body node's translation row.
  D3DXVECTOR3 GetPosition() const;
  void SetPosition(const D3DXVECTOR3& position);
  // The negated z axis of the body node.
  D3DXVECTOR3 GetDirection() const;
  float GetRadius() const { return radius; }
  float GetScale() const { return scale; }
  void SetScale(float value) { scale = value; }
  uint16_t GetEffectSetId() const { return effectSetId; }

  // The members every state keeps the address of.
  vornSDK::DX8::CMesh8** GetMainMeshLink() const { return mainMesh; }
  vornSDK::DX8::CMesh8* GetMainMesh() const { return *mainMesh; }
  D3DXVECTOR3* GetDisplacement() { return &displacement; }
  D3DXVECTOR3* GetVelocity() { return &velocity; }
  TCollisionQuery* GetCollisionQuery() { return &collisionQuery; }

  uint8_t GetBodyRank() const { return bodyRank; }
  void SetBodyRank(uint8_t rank) { bodyRank = rank; }
  uint8_t GetMapCollisionFlag() const { return mapCollision; }
  void SetMapCollisionFlag(uint8_t flag) { mapCollision = flag; }
  // While 0 Update neither runs the motion keys nor poses the cloth.
  uint8_t GetKeyFlag() const { return keyFlag; }
  void SetKeyFlag(uint8_t flag) { keyFlag = flag; }

  // The cloth model's parts by 16-bit part id; both need a cloth model.
  bool HasPart(uint16_t partId) const;
  // Empty for an id the cloth model does not know.
  vornSDK::VTL::smart_ptr<vornSDK::DX8::CFrame> GetPart(uint16_t partId) const;
  bool HasExtensionFrame() const { return static_cast<bool>(extensionFrame); }
  const vornSDK::VTL::smart_ptr<vornSDK::DX8::CExtensionFrame>& GetExtensionFrame() const { return extensionFrame; }

  void SetButtonEvent(vornSDK::VTL::smart_ptr<TButtonEvent> queue);
  void SetBattleMethod(vornSDK::VTL::smart_ptr<TBattleMethod> method);
  void CreateHeroInput();
  void SetEventObject(TEventObject* object) { eventObject = object; }
  TEventObject* GetEventObject() const { return eventObject; }
  bool HasVoiceBank() const { return static_cast<bool>(voiceBank); }
  vornSDK::Sound::CSoundEffectBank* GetVoiceBank() const { return voiceBank.get(); }

  // One frame: the no-hit countdown, the state's steps, the motion keys, the
  // cloth pose and the battle method's frame. True asks the caller to remove
  // the character (then neither the cloth pose nor the battle method runs).
  bool Update();
  // Leave on the current state, then Enter on the next. An empty next raises
  // "null" before anything changes.
  void ChangeState(vornSDK::VTL::smart_ptr<TCharState> next);
  // The model's frame update, with the collision query and the map flag.
  void UpdateModel();
  // A movement in the body node's axes, added to this frame's displacement.
  void Move(const D3DXVECTOR3& delta);

  // The body pass (both in TCharacterCollision.cpp).
  void CollideWithBody(TCharacter* other);
  void CollideWithMap(TMapCollision* world);
  // One sphere at the body's centre without a battle method; the battle
  // method's collision spheres with one.
  uint16_t GetBodySphereCount() const;
  void GetBodySphere(uint16_t index, D3DXVECTOR3* centre, float* sphereRadius) const;

  // Takes the character off the scene, the event manager, the body registry,
  // the status, hit and field managers, and ends its attached effects.
  void Terminate();

  // For the motion keys and the states (TCharacterEffects.cpp).
  // Every key of the current motion, in list order; a motion past the list
  // runs none.
  void ApplyAnimationKeys();
  void AddEffect(uint8_t slot);
  void PlayAnimationSe(const std::vector<uint32_t>& slots);
  void PlayVoice(uint32_t voice);
  void LoadVoices(const std::string& name);

  void SetNoHit(bool withEffect, uint16_t frames);
  void ShowAfterImage(uint8_t value);
  // A fading copy of the model in the event scene while the model is shown.
  void PutAfterImage();
  // A hit effect that plays on the character files itself here and takes
  // itself out again; an effect is filed once.
  void AttachEffect(THitEffect* effect) { attachedEffects.insert(effect); }
  void DetachEffect(THitEffect* effect) { attachedEffects.erase(effect); }
  const std::set<THitEffect*>& GetAttachedEffects() const { return attachedEffects; }
  // Loads a cloth model for a character that has none.
  void LoadExtensionFrame(const std::string& file);

 private:
  void RunNoHitCountdown();
  // The scale of effects played at the character: the battle method's, 1.0
  // without one.
  float GetEffectScale() const;
  vornSDK::DX8::CFrame* ResolveEffectNode(uint8_t selector, long line) const;
  void PoseExtensionFrame() const;

  vornSDK::VTL::smart_ptr<vornSDK::DX8::CFrame> bodyNode;
  vornSDK::DX8::CMesh8** mainMesh;
  D3DXVECTOR3 displacement{0.0f, 0.0f, 0.0f};
  D3DXVECTOR3 velocity{0.0f, 0.0f, 0.0f};
  uint8_t bodyRank = RankNone;
  uint8_t mapCollision = 1;
  vornSDK::VTL::smart_ptr<TCharState> state;
  vornSDK::VTL::smart_ptr<TAnimationList> animationList;
  vornSDK::VTL::smart_ptr<vornSDK::DX8::CExtensionFrame> extensionFrame;
  float radius;
  uint16_t effectSetId = 0;
  std::set<THitEffect*> attachedEffects;
  TCollisionQuery collisionQuery{};
  vornSDK::VTL::smart_ptr<TCharacterModel> model;
  vornSDK::VTL::smart_ptr<TCharacterControl> control;
  TEventObject* eventObject = nullptr;
  vornSDK::VTL::smart_ptr<TButtonEvent> buttonEvent;
  vornSDK::VTL::smart_ptr<THeroInput> heroInput;
  vornSDK::VTL::smart_ptr<TBattleMethod> battleMethod;
  vornSDK::VTL::smart_ptr<vornSDK::Sound::CSoundEffectBank> voiceBank;
  uint8_t keyFlag = 1;
  float scale = 1.0f;
  uint32_t id;
};
