// An event object's presence in the map: its nodes, visual mesh or character,
// ground shadow and collision, the shadow laid onto the ground after the
// load, and the fade of its mesh as the camera comes near.
#include <cmath>

#include "Animation/TAnimationList.h"
#include "Char/TCharacter.h"
#include "Char/TCharacterModel.h"
#include "Char/charstate/TEventCharState.h"
#include "Event/TEventObject.h"
#include "Field/TBodyRegistry.h"
#include "Field/TFieldManager.h"
#include "Field/TFieldRecord.h"
#include "Map/TCollisionModel.h"
#include "Map/TIMap.h"
#include "Map/TMapCollision.h"
#include "Map/TMapEventRecord.h"
#include "dx/dx8_3d/vornCollisionMesh.h"
#include "dx/dx8_3d/vornDrawPass.h"
#include "dx/dx8_3d/vornFrame.h"
#include "dx/dx8_3d/vornMesh8.h"
#include "dx/dx8_3d/vornTexture8.h"

using vornSDK::DX8::CFrame;
using vornSDK::DX8::CMesh8;
using vornSDK::VTL::smart_ptr;

namespace {

constexpr uint32_t AllSubsets = vornSDK::DX8::AllSubsets;
constexpr float Epsilon = 1.1920929e-07f;
// Both lifts keep the shadow just above the surface it lies on, where two coplanar faces would
// flicker.
constexpr float BuiltShadowLift = 0.001f;
constexpr float ProjectedShadowLift = 0.01f;
constexpr float GroundSearchHeight = 1.0f;
constexpr float FadeNear = 0.5f;
constexpr float FadeFar = 7.0f;
constexpr float FadeFactor = 0.15384616f;  // 1 / (FadeFar - FadeNear)
// This value also serves as the fade state while the mesh is partly faded, beside FadeOff and
// FadeHidden.
constexpr uint16_t FadeMode = 2200;
constexpr uint16_t OpaqueFadeMode = 2300;
constexpr int32_t FadeOff = -1;
constexpr int32_t FadeHidden = 0;

// Render modes by the record's render kind (1-11); 0xFFFF keeps the mesh's.
uint16_t RenderModeOf(uint32_t kind) {
  // Kind 1 picks mode 0 and kind 11 picks 4100; kinds 0 and 12 fall outside. Since 0 is a mode in
  // the table, "keep" needs the separate value 0xFFFF.
  static constexpr uint16_t modes[] = {0, 1100, 1200, 1300, 2000, 2100, 2200, 2300, 3000, 4000, 4100};
  return kind >= 1 && kind <= 11 ? modes[kind - 1] : 0xFFFF;
}

// Subsets drawn in these modes fade in the opaque-fade mode.
bool FadesOpaque(uint16_t mode) {
  return mode == 1300 || mode == 2100 || mode == 2300 || mode == 3000 || mode == 4000 || mode == 4100;
}

bool IsZero(const D3DXVECTOR3& v) {
  return std::fabs(v.x) <= Epsilon && std::fabs(v.y) <= Epsilon && std::fabs(v.z) <= Epsilon;
}

smart_ptr<CFrame> IdentityNode(const std::string& name) {
  D3DXMATRIX identity;
  D3DXMatrixIdentity(&identity);
  return vornSDK::DX8::CreateFrame(name, identity);
}

bool IsAnimated(const CMesh8& mesh) {
  const smart_ptr<vornSDK::DX8::CMeshAnimation>& animation = mesh.GetMeshData().animation;
  if (!animation) return false;
  // One motion with more than a single frame is enough; a mesh whose motions all hold one frame
  // counts as static.
  for (uint32_t motion = 0; motion < animation->GetMotionCount(); ++motion) {
    if (animation->GetMotion(motion).GetFrameCount() > 1) return true;
  }
  return false;
}

// The draw pass the selector's low 16 bits choose (null: keep the mesh's).
smart_ptr<vornSDK::DX8::CDrawPass> DrawPassOf(uint32_t selector, bool animated) {
  using namespace vornSDK::DX8;
  const uint32_t pass = selector & 0xFFFF;
  // Bits 16 and 17 of the selector become option bits 1 and 2, which only the morph passes take.
  // Selector 0x00020001 on an animated mesh thus gives an emissive morph pass with PositionsOnly
  // and 2; a pass number above 6 gives null.
  const uint32_t option =
      CMeshPartPass::PositionsOnly | ((selector >> 16) & 1 ? 1u : 0u) | ((selector >> 17) & 1 ? 2u : 0u);
  CDrawPass* made = nullptr;
  if (pass == 0) {
    made = animated ? static_cast<CDrawPass*>(new CCopyMorphPass(option)) : new CCopyPass;
  } else if (pass == 1 || pass == 3) {
    made = animated ? static_cast<CDrawPass*>(new CEmissiveMorphPass(option)) : new CEmissivePass;
  } else if (pass == 2 || pass == 4 || pass == 5 || pass == 6) {
    made = animated ? static_cast<CDrawPass*>(new CModulateMorphPass(option)) : new CModulatePass;
  }
  return smart_ptr<CDrawPass>(made);
}

// Takes the node out of its parent and appends it under the new one.
void HangUnder(CFrame& parent, const smart_ptr<CFrame>& node) {
  // The caller's holder keeps the node alive between leaving the old parent and joining the new
  // one.
  if (node->GetParent() != nullptr) node->GetParent()->RemoveChild(node.get());
  parent.AddChild(node);
}

}  // namespace

void TEventObject::SetScale(const D3DXVECTOR3& value) {
  scale = value;
  if (!visualNode) return;
  // This overwrites the whole local matrix, so a rotation or offset held in the visual node would
  // be lost; placement belongs to the event node.
  D3DXMatrixScaling(&visualNode->localMatrix, value.x, value.y, value.z);
  visualNode->SetDirty();
}

CMesh8* TEventObject::AttachVisualMesh(CMesh8& mesh, const TMapEventRecord& record) {
  mesh.name = "EventVisual";
  if (!record.textureName.empty()) {
    const vornSDK::DX8::CTexture8 texture = vornSDK::DX8::CTexture8::Load(record.textureName);
    for (auto& subset : mesh.subsets) subset.texture = texture;
  }
  const uint16_t mode = RenderModeOf(record.renderKind);
  if (mode != 0xFFFF) mesh.SetRenderMode(mode, AllSubsets);
  // Taken after the record's render mode is set, because the flag depends on the mode each subset
  // ends up with. The flags keep subset order, and UpdateCameraFade reads them by index.
  for (const auto& subset : mesh.subsets) fadeFlags.push_back(FadesOpaque(subset.renderMode) ? 0 : 1);
  if (record.subsetTagFlag != 0) mesh.SetSubsetTag(record.subsetTag, AllSubsets);
  if (smart_ptr<vornSDK::DX8::CDrawPass> pass = DrawPassOf(record.drawPassSelector, IsAnimated(mesh))) {
    mesh.SetDrawPass(pass);
  }
  // The node receives a copy, so every change to the mesh has to be made before this call; the
  // copy is then found again by the name given above.
  visualNode->AddMesh(mesh);
  visualMesh = visualNode->FindMesh("EventVisual", false);
  // What the camera fade scales.
  if (!visualMesh->subsets.empty()) baseEmissive = visualMesh->subsets[0].material.Emissive;
  return visualMesh;
}

void TEventObject::BuildVisuals(const TMapEventRecord& record) {
  const bool characterEvent = record.characterFlag != 0;
  // Comes before the shadow, whose vertices are sized with the stored scale.
  SetScale(record.scale);
  // For a character event the mesh name is left alone here and goes to the character's model
  // further down.
  if (!characterEvent && !record.meshName.empty()) {
    CMesh8 loaded(record.meshName, record.animationName, true);
    visualMesh = AttachVisualMesh(loaded, record);
    const TFieldRecord* field = GetFieldManager()->GetCurrentField();
    if (field != nullptr && !field->texturePack.empty()) visualMesh->ReplaceTexturePack(field->texturePack, "");
  }

  CFrame* root = map != nullptr ? map->GetRootNode() : nullptr;
  // The fourth matrix row holds the translation. Position and direction must both be set before
  // the shadow and the static collision copy the node's world matrix.
  frame->localMatrix._41 = record.position.x;
  frame->localMatrix._42 = record.position.y;
  frame->localMatrix._43 = record.position.z;
  frame->SetDirty();
  frame->SetDirection(root, record.direction, D3DXVECTOR3(0, 1, 0));

  // With no shadow size both shadow members stay null, which Hide, Show and ProjectShadow test
  // for.
  if (!IsZero(record.shadowSize)) {
    shadowNode = IdentityNode("EventShadow");
    if (root != nullptr) HangUnder(*root, shadowNode);
    CMesh8 shadow("shadow00_00.msh", "", false);
    shadow.name = "ShadowMesh";
    shadow.SetEmissive(0.0f, 1.0f, 0.0f, 0.4f, AllSubsets);
    shadow.SetRenderMode(2000, AllSubsets);
    // The size is baked into the vertices because the node's matrix is replaced by the event
    // node's, which lacks the visual scale. A size of 1.5 with scale 2 gives 3.
    shadow.ScaleVertices(D3DXVECTOR3(record.shadowSize.x * scale.x, record.shadowSize.y * scale.y,
                                     record.shadowSize.z * scale.z));
    if (!record.shadowTextureName.empty() && !shadow.subsets.empty()) {
      shadow.subsets[0].texture = vornSDK::DX8::CTexture8::Load(record.shadowTextureName);
    }
    shadowNode->AddMesh(shadow);
    shadowMesh = shadowNode->FindMesh("ShadowMesh", false);
    // This is a snapshot: the shadow does not follow the event node when that moves later.
    shadowNode->localMatrix = *frame->GetWorldMatrix();
    shadowNode->localMatrix._42 += BuiltShadowLift;
    shadowNode->SetDirty();
  }

  if (characterEvent) {
    // A model scale of 0 means no extra node. Otherwise the chain is event node, "scale", visual
    // node, and Show relies on that name to hang the visual back in the same place.
    if (record.modelScale != 0.0f) {
      const smart_ptr<CFrame> scaleNode = IdentityNode("scale");
      HangUnder(*frame, scaleNode);
      HangUnder(*scaleNode, visualNode);
      D3DXMATRIX uniform;
      D3DXMatrixScaling(&uniform, record.modelScale, record.modelScale, record.modelScale);
      scaleNode->MultiplyMatrix(uniform, false);
    } else {
      HangUnder(*frame, visualNode);
    }
    smart_ptr<TCharacterModel> model(new TCharacterModel(frame, visualNode, visualMesh, shadowNode, shadowMesh, {}));
    model->SetTob(0, record.meshName, record.animationName, record.textureName);
    ownedCharacter = smart_ptr<TCharacter>(
        new TCharacter(frame, model, record.bodyRadius, TAnimationList::Create(record.animationName), {}));
    ownedCharacter->SetEventObject(this);
    ownedCharacter->ChangeState(smart_ptr<TCharState>(new TEventCharState(ownedCharacter.get(), 0)));
    RegisterBody(ownedCharacter.get());
    ownedCharacter->SetBodyRank(4);
    character = ownedCharacter.get();
  } else {
    HangUnder(*frame, visualNode);
  }

  if (record.collisionOff == 0 && map != nullptr) {
    const struct {
      smart_ptr<TMapCollision>& world;
      const std::string& meshName;
      bool hitWorld;
    } worlds[] = {{map->GetBodyCollision(), record.bodyCollisionMesh, false},
                  {map->GetCameraCollision(), record.cameraCollisionMesh, false},
                  {map->GetHitCollision(), record.hitCollisionMesh, true}};
    for (const auto& entry : worlds) {
      if (entry.meshName.empty() || !entry.world) continue;
      CMesh8 collision(entry.meshName, "", false);
      // A door's collision is tied to the visual node and the shared shown flag, so it can move
      // and be switched off. Other objects are added as static meshes at the event node's present
      // placement, without the visual scale, and Hide does not reach them.
      if (doorFlag != 0) {
        smart_ptr<TCollisionModel> model(new TCollisionModel(collision, visualNode, shown, doorValue));
        // Only the hit collision's model is linked to the trigger's hit body, and only if the
        // trigger has one.
        if (entry.hitWorld && trigger && trigger->GetHitBody() != nullptr) model->SetObject(trigger->GetHitBodyHolder());
        entry.world->AddModel(model);
      } else {
        entry.world->AddStaticMesh(collision, *frame->GetWorldMatrix());
      }
    }
  }
}

void TEventObject::ProjectShadow() {
  if (shadowMesh == nullptr) return;
  D3DXVECTOR3 at(0, 0, 0);
  frame->GetPositionRelativeTo(nullptr, at);
  const vornSDK::DX8::CCollisionMesh* ground = GetCurrentBodyCollision()->GetStaticMesh();
  if (ground == nullptr) return;
  D3DXVECTOR3 groundPoint;
  D3DXPLANE plane;
  // The search point lies 1.0 above the object, so ground slightly higher than its origin can
  // still be found.
  if (!ground->FindGround(groundPoint, plane, D3DXVECTOR3(at.x, at.y + GroundSearchHeight, at.z))) return;
  D3DXPLANE unit;
  D3DXPlaneNormalize(&unit, &plane);
  // With w 0 this is a direction, not a point: the shadow falls straight along the y axis. The
  // length 5 drops out in the division by w below.
  const D3DXVECTOR4 light(0, 5, 0, 0);
  D3DXMATRIX flatten;
  D3DXMatrixShadow(&flatten, &light, &unit);
  // The light's matrix scales w by the plane's dot with the light; the node
  // takes an affine transform, so the scale is divided out. A face the light
  // runs along casts no shadow.
  if (std::fabs(flatten._44) <= Epsilon) return;
  const float w = flatten._44;
  for (int row = 0; row < 4; ++row) {
    for (int column = 0; column < 4; ++column) flatten.m[row][column] /= w;
  }
  D3DXMATRIX placed;
  // The object's placement applies first, then the flattening in world space. On level ground at
  // height 2 every vertex lands at y 2, and the lift makes it 2.01.
  D3DXMatrixMultiply(&placed, frame->GetWorldMatrix(), &flatten);
  placed._42 += ProjectedShadowLift;
  shadowNode->localMatrix = placed;
  shadowNode->SetDirty();
}

void TEventObject::UpdateCameraFade() {
  if (visualMesh == nullptr || fadeKind == 0 || map == nullptr || map->GetCameraNode() == nullptr) return;
  const D3DXVECTOR3 own = frame->GetPosition();
  const D3DXVECTOR3 eye = map->GetCameraNode()->GetPosition();
  const float dx = own.x - eye.x;
  const float dz = own.z - eye.z;
  // Height is left out, so a camera straight above the object counts as distance 0.
  const float distance = std::sqrt(dx * dx + dz * dz);
  int32_t state = FadeOff;
  float factor = 1.0f;
  if (distance < FadeNear) {
    state = FadeHidden;
    factor = 0.0f;
  } else if (distance < FadeFar) {
    state = FadeMode;
    // The factor rises from 0 at 0.5 to 1 at 7.0; a distance of 3.75 gives 3.25 / 6.5 = 0.5.
    factor = (distance - FadeNear) * FadeFactor;
  }
  // Render modes are touched only when the state changes, while the emissive values below are
  // written on each call outside the hidden range.
  if (state != fadeState) {
    fadeState = state;
    if (state == FadeOff) {
      visualMesh->ResetRenderMode(AllSubsets);
    } else {
      for (uint32_t i = 0; i < fadeFlags.size() && i < visualMesh->GetSubsetCount(); ++i) {
        visualMesh->SetRenderMode(fadeFlags[i] != 0 ? FadeMode : OpaqueFadeMode, i);
      }
    }
  }
  // Nothing is written while hidden, so the mesh keeps the emissive values of the last call that
  // set them.
  if (state == FadeHidden) return;
  const D3DCOLORVALUE& base = baseEmissive;
  // Kind 1 fades alpha, kind 2 the colour and kind 3 both. Beyond 7.0 the factor is 1, which
  // writes the base values back. The base comes from the first subset and goes to all of them.
  switch (fadeKind) {
    case 1: visualMesh->SetEmissiveAlpha(factor * base.a, AllSubsets); break;
    case 2: visualMesh->SetEmissiveColor(factor * base.r, factor * base.g, factor * base.b, AllSubsets); break;
    case 3: visualMesh->SetEmissive(factor * base.r, factor * base.g, factor * base.b, factor * base.a, AllSubsets); break;
    default: break;
  }
}
