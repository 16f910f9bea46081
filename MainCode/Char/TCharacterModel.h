// The visible body of a character: the body node in the scene, a "visual"
// node holding up to five part meshes that play in step with the main mesh
// (part 0), a planar shadow on its own node beside the body node, and the
// cloth model (an extension frame) whose nodes carry attachments: fixed ones
// (the weapon) and animated ones that loop their own motion (the face).
//
// Part meshes come from a process-wide cache (ModelCache.h): every part is a
// copy of the cached mesh that shares its geometry but draws through its own
// vertex buffer, so a texture or an alpha set on one character reaches neither
// the cache nor any other character.
#pragma once

#include <d3dx8.h>

#include <array>
#include <cstdint>
#include <map>
#include <string>

#include "Map/TCollisionModel.h"
#include "VTL/smart_ptr.h"
#include "dx/dx8_3d/vornExtensionFrame.h"
#include "dx/dx8_3d/vornFrame.h"
#include "dx/dx8_3d/vornMesh8.h"

class TCharacterModel {
 public:
  static constexpr uint32_t PartCount = 5;
  // Draw-order tags of the subsets; parts 3 and 4 keep the tags they were
  // loaded with.
  static constexpr uint16_t MainPartTag = 23000;
  static constexpr uint16_t SecondPartTag = 22000;
  static constexpr uint16_t ThirdPartTag = 21000;
  static constexpr uint16_t AnimatedAttachmentTag = 24000;
  static constexpr uint16_t FixedAttachmentTag = 25000;
  // Lifted this far above the ground so that the shadow does not flicker in it.
  static constexpr float ShadowLift = 0.01f;

  using AttachmentMap = std::map<uint8_t, vornSDK::DX8::CMesh8*>;
  using FrameHolder = vornSDK::VTL::smart_ptr<vornSDK::DX8::CFrame>;

  // The main mesh and the shadow mesh may be null; the main mesh and the
  // shadow mesh must live in the visual and the shadow node's mesh lists.
  TCharacterModel(FrameHolder bodyNode, FrameHolder visualNode, vornSDK::DX8::CMesh8* mainMesh,
                  FrameHolder shadowNode, vornSDK::DX8::CMesh8* shadowMesh,
                  vornSDK::VTL::smart_ptr<vornSDK::DX8::CExtensionFrame> extensionFrame);
  virtual ~TCharacterModel();
  TCharacterModel(const TCharacterModel&) = delete;
  TCharacterModel& operator=(const TCharacterModel&) = delete;

  // Part 0 to 4 from a .tob with its motions; an empty texture name keeps the
  // texture it was loaded with.
  void SetTob(uint32_t part, const std::string& tob, const std::string& animation, const std::string& texture);
  // An animated attachment on the cloth node of the id; an id without a node
  // raises CNullPointerException "null" and changes nothing.
  void SetPart(uint8_t id, const std::string& tob, const std::string& animation, const std::string& texture);
  // A fixed attachment (no motions) on the cloth node of the id.
  void SetWeapon(uint8_t id, const std::string& mesh, const std::string& texture);

  // Once a frame: the cloth, parts 1 to 4 and the attachments follow the main
  // mesh (unless frozen), and the shadow is cast on the floor the query found.
  void Update(const TCollisionQuery& query, bool mapCollision);
  // 0.0 transparent to 1.0 opaque; the first call gives every mesh the alpha
  // pass.
  void SetAlpha(float alpha);
  // Turns the visual node to face the direction given in the body node's space.
  void SetDirection(const D3DXVECTOR3& direction);

  void RemoveFromScene();
  void ReturnToScene();
  bool IsInScene() const { return inScene != 0; }
  // Takes the body and shadow nodes off their parents for good.
  void DetachFrames();
  // The parts stop following the main mesh; never undone.
  void Freeze() { frozen = 1; }
  bool IsFrozen() const { return frozen != 0; }

  const FrameHolder& GetBodyNode() const { return bodyNode; }
  const FrameHolder& GetVisualNode() const { return visualNode; }
  const FrameHolder& GetShadowNode() const { return shadowNode; }
  // Null for an empty slot or an index past the slots.
  vornSDK::DX8::CMesh8* GetPart(uint32_t part) const { return part < PartCount ? parts[part] : nullptr; }
  vornSDK::DX8::CMesh8* GetShadowMesh() const { return shadowParts[0]; }
  // The address of part 0's slot: the character reads its main mesh through it.
  vornSDK::DX8::CMesh8** GetMainMeshLink() { return &parts[0]; }
  const vornSDK::VTL::smart_ptr<vornSDK::DX8::CExtensionFrame>& GetExtensionFrame() const { return extensionFrame; }
  void SetExtensionFrame(vornSDK::VTL::smart_ptr<vornSDK::DX8::CExtensionFrame> frame) {
    extensionFrame = std::move(frame);
  }
  const AttachmentMap& GetFixedAttachments() const { return fixedAttachments; }
  const AttachmentMap& GetAnimatedAttachments() const { return animatedAttachments; }
  bool HasAlphaPass() const { return alphaPassInstalled != 0; }

 private:
  // The cloth node of the id, emptied of its meshes and of both maps.
  vornSDK::DX8::CFrame& ClearAttachmentNode(uint8_t id);
  template <class Visit>
  void ForEachMesh(Visit visit);

  vornSDK::DX8::CFrame* rememberedParent = nullptr;
  FrameHolder bodyNode;
  FrameHolder visualNode;
  std::array<vornSDK::DX8::CMesh8*, PartCount> parts{};
  FrameHolder shadowNode;
  std::array<vornSDK::DX8::CMesh8*, PartCount> shadowParts{};
  vornSDK::VTL::smart_ptr<vornSDK::DX8::CExtensionFrame> extensionFrame;
  AttachmentMap fixedAttachments;
  AttachmentMap animatedAttachments;
  uint8_t alphaPassInstalled = 0;
  uint8_t inScene = 1;
  uint8_t frozen = 0;
};

// A part follows the main mesh: a part with motions takes its motion and
// frame, one without only the frame number.
void FollowMainMesh(vornSDK::DX8::CMesh8& part, const vornSDK::DX8::CMesh8& mainMesh);
// Poses the cloth from the main mesh's current motion and frame; nothing when
// the mesh has no motions.
void PoseFromMainMesh(vornSDK::DX8::CExtensionFrame& frame, const vornSDK::DX8::CMesh8& mainMesh);
