/*
 * Puts meshes on a character, keeps them in step and casts its shadow. SetTob, SetPart and
 * SetWeapon copy a cached mesh, texture the copy, add it to a frame and detach its vertex buffer.
 * The parts array and the two attachment maps hold raw pointers into the frames' mesh lists, so a
 * mesh and its pointer have to go together. Update passes the main mesh's motion and frame on to
 * the cloth and the other parts, then flattens the body's matrix onto the ground for the shadow
 * node.
 */
#include "Char/TCharacterModel.h"

#include "Char/ModelCache.h"
#include "Char/ModelDrawPasses.h"
#include "Common/vornException.h"
#include "Common/vornString.h"
#include "Global/GameState.h"
#include "Global/Settings.h"
#include "dx/dx8_3d/vornTexture8.h"

using namespace vornSDK;
using namespace vornSDK::DX8;

namespace {

// The light of the planar shadow: leaning with real shadows, straight down
// otherwise; w 0 makes it a direction.
const D3DXVECTOR4 RealShadowLight(2.0f, 5.0f, 0.0f, 0.0f);
const D3DXVECTOR4 BlobShadowLight(0.0f, 5.0f, 0.0f, 0.0f);

bool HasMotions(const CMesh8& mesh) {
  const auto& animation = mesh.GetMeshData().animation;
  return animation && animation->GetMotionCount() > 0;
}

// Only subset 0 is changed; further subsets keep their loaded textures.
void SetFirstTexture(CMesh8& mesh, const std::string& texture) {
  if (texture.empty() || mesh.subsets.empty()) return;
  mesh.subsets[0].texture = CTexture8::Load(texture);
}

// The cached mesh of the key, loaded and given its pass on a miss.
CMesh8& CachedPart(const std::string& key, const std::string& file, const std::string& animation, bool build,
                   const VTL::smart_ptr<CDrawPass>& pass) {
  // The key alone decides a hit: the file, build flag and pass are used only when the mesh has to
  // be loaded.
  if (CMesh8* cached = FindCachedPart(key)) return *cached;
  CMesh8 loaded(file, animation, build);
  loaded.SetDrawPass(pass);
  return CachePart(key, loaded);
}

}  // namespace

void FollowMainMesh(CMesh8& part, const CMesh8& mainMesh) {
  if (HasMotions(part)) {
    part.motion = mainMesh.motion;
    part.SetFrame(0);
    part.SetFrame(mainMesh.frame);
  } else {
    part.frame = mainMesh.frame;
  }
}

void PoseFromMainMesh(CExtensionFrame& frame, const CMesh8& mainMesh) {
  if (!HasMotions(mainMesh)) return;
  frame.SetAnimationFrame(*mainMesh.GetMeshData().animation, mainMesh.motion, mainMesh.frame);
}

TCharacterModel::TCharacterModel(FrameHolder bodyNode, FrameHolder visualNode, CMesh8* mainMesh,
                                 FrameHolder shadowNode, CMesh8* shadowMesh,
                                 VTL::smart_ptr<CExtensionFrame> extensionFrame)
    : bodyNode(std::move(bodyNode)),
      visualNode(std::move(visualNode)),
      shadowNode(std::move(shadowNode)),
      extensionFrame(std::move(extensionFrame)) {
  // Slots 1 to 4 stay null until SetTob fills them. The slots do not own their meshes; the nodes
  // do.
  parts[0] = mainMesh;
  shadowParts[0] = shadowMesh;
}

TCharacterModel::~TCharacterModel() {
  // The maps point at meshes inside the extension frame's nodes, so they are emptied before the
  // frame is released.
  fixedAttachments.clear();
  animatedAttachments.clear();
  extensionFrame.reset();
  shadowNode.reset();
  visualNode.reset();
  bodyNode.reset();
}

void TCharacterModel::SetTob(uint32_t part, const std::string& tob, const std::string& animation,
                             const std::string& texture) {
  if (part >= PartCount) VORN_THROW(Common::CIndexOutOfBoundsException, "out of Index");
  CMesh8& cached = CachedPart(tob + animation, tob, animation, true, CreatePartPass());
  CMesh8 copy = cached;
  SetFirstTexture(copy, texture);
  // The slot is nulled as soon as the old mesh leaves the node, so no pointer to a removed mesh
  // remains if adding the new one fails.
  if (parts[part] != nullptr) visualNode->RemoveMesh(parts[part]);
  parts[part] = nullptr;
  CMesh8& added = visualNode->AddMesh(copy);
  // Points at the mesh in the node, not at the local copy, which ends with this method. For part 0
  // the slot's address is what GetMainMeshLink hands out, so its holder sees the new main mesh
  // without being told.
  parts[part] = &added;
  added.Detach(CMesh8::DetachVertexBuffer);
  added.name = Common::MakeString("SetTob:%d:%s:%s", static_cast<int>(part), tob.c_str(), texture.c_str());
  static constexpr uint16_t Tags[] = {MainPartTag, SecondPartTag, ThirdPartTag};
  if (part < 3) added.SetSubsetTag(Tags[part], AllSubsets);
}

CFrame& TCharacterModel::ClearAttachmentNode(uint8_t id) {
  CFrame* node = extensionFrame->GetFrame(id);
  if (node == nullptr) VORN_THROW(Common::CNullPointerException, "null");
  // Clearing the node removes the meshes the maps point at, so the id must leave both maps or
  // ForEachMesh would visit a mesh that is gone. An id therefore holds either a fixed or an
  // animated attachment.
  node->GetMeshes().clear();
  fixedAttachments.erase(id);
  animatedAttachments.erase(id);
  return *node;
}

void TCharacterModel::SetPart(uint8_t id, const std::string& tob, const std::string& animation,
                              const std::string& texture) {
  // Checked here as well as in ClearAttachmentNode, so that an id without a node raises before
  // anything is loaded or cached.
  if (extensionFrame->GetFrame(id) == nullptr) VORN_THROW(Common::CNullPointerException, "null");
  // Loaded before anything is taken off, so that a missing file changes nothing.
  CMesh8 copy = CachedPart(tob + animation, tob, animation, false, CreatePartPass());
  SetFirstTexture(copy, texture);
  CMesh8& added = ClearAttachmentNode(id).AddMesh(copy);
  added.Detach(CMesh8::DetachVertexBuffer);
  added.SetSubsetTag(AnimatedAttachmentTag, AllSubsets);
  animatedAttachments[id] = &added;
}

void TCharacterModel::SetWeapon(uint8_t id, const std::string& mesh, const std::string& texture) {
  if (extensionFrame->GetFrame(id) == nullptr) VORN_THROW(Common::CNullPointerException, "null");
  CMesh8 copy;
  if (CMesh8* cached = FindCachedPart(mesh)) {
    copy = cached->DetachGeometry(0);
  } else {
    // The lookup above has missed, so this loads the file without an animation and caches it under
    // the mesh name alone.
    copy = CachedPart(mesh, mesh, "", false, CreateWeaponPass());
  }
  SetFirstTexture(copy, texture);
  CMesh8& added = ClearAttachmentNode(id).AddMesh(copy);
  added.Detach(CMesh8::DetachVertexBuffer);
  added.SetSubsetTag(FixedAttachmentTag, AllSubsets);
  fixedAttachments[id] = &added;
}

void TCharacterModel::Update(const TCollisionQuery& query, bool mapCollision) {
  const CMesh8* mainMesh = parts[0];
  // Freezing or a missing main mesh skips only this block; the shadow below is still cast.
  if (frozen == 0 && mainMesh != nullptr) {
    if (extensionFrame) PoseFromMainMesh(*extensionFrame, *mainMesh);
    for (uint32_t i = 1; i < PartCount; ++i) {
      if (parts[i] != nullptr) FollowMainMesh(*parts[i], *mainMesh);
    }
    // While the flag is set, the animated attachments hold their frame, but the cloth and parts
    // still copy the main mesh.
    if (FieldStopFlag == 0) {
      for (auto& [id, mesh] : animatedAttachments) mesh->NextFrame(true);
    }
  }
  // Without a floor or map collision, the shadow node keeps the matrix it had.
  if (query.groundFound == 0 || !mapCollision) return;
  D3DXMATRIX shadow;
  D3DXMatrixShadow(&shadow, RealShadow != 0 ? &RealShadowLight : &BlobShadowLight, &query.groundPlane);
  // Dividing by _44 brings it to 1, so that the matrix can serve as a plain node matrix. With the
  // straight light and flat ground at height 2, the point (3, 7, 1) lands on (3, 2, 1).
  const float w = shadow._44;
  for (auto& row : shadow.m) {
    for (float& element : row) element /= w;
  }
  D3DXMATRIX placed;
  // D3DX multiplies row vectors, so the body's placement comes first and the flattening second.
  // The product is a local matrix, which fits because body and shadow node hang under the same
  // parent.
  D3DXMatrixMultiply(&placed, &bodyNode->localMatrix, &shadow);
  placed._42 += ShadowLift;
  shadowNode->localMatrix = placed;
  shadowNode->SetDirty();
}

// Visits the filled part slots and both kinds of attachment but not the shadow mesh, so SetAlpha
// leaves the shadow alone.
template <class Visit>
void TCharacterModel::ForEachMesh(Visit visit) {
  for (CMesh8* part : parts) {
    if (part != nullptr) visit(*part);
  }
  for (auto& [id, mesh] : fixedAttachments) visit(*mesh);
  for (auto& [id, mesh] : animatedAttachments) visit(*mesh);
}

void TCharacterModel::SetAlpha(float alpha) {
  if (alphaPassInstalled == 0) {
    const VTL::smart_ptr<CDrawPass> pass = CreateAlphaPass();
    ForEachMesh([&](CMesh8& mesh) { mesh.SetDrawPass(pass); });
    alphaPassInstalled = 1;
  }
  ForEachMesh([&](CMesh8& mesh) { mesh.SetEmissiveAlpha(alpha, AllSubsets); });
}

void TCharacterModel::SetDirection(const D3DXVECTOR3& direction) {
  static const D3DXVECTOR3 up(0.0f, 1.0f, 0.0f);
  visualNode->SetDirection(bodyNode.get(), direction, up);
}

void TCharacterModel::RemoveFromScene() {
  // Read before DetachFrames takes the node off its parent. The pointer is raw, so the parent has
  // to outlive the character's time outside the scene.
  rememberedParent = bodyNode->GetParent();
  DetachFrames();
  inScene = 0;
}

void TCharacterModel::ReturnToScene() {
  if (rememberedParent == nullptr) return;
  rememberedParent->AddChild(bodyNode);
  rememberedParent->AddChild(shadowNode);
  // Forgetting the parent makes a second call do nothing instead of adding both nodes again.
  rememberedParent = nullptr;
  inScene = 1;
}

void TCharacterModel::DetachFrames() {
  for (const FrameHolder* node : {&bodyNode, &shadowNode}) {
    if (CFrame* parent = (*node)->GetParent()) parent->RemoveChild(node->get());
  }
}
