/*
 * Copies a character's part meshes and its extension frame into new nodes at the current pose,
 * tints them, and lowers their emissive alpha frame by frame until the body node leaves its
 * parent. CreateFieldModel is the way in: it builds the copy, files it with the field manager and
 * hangs it in the scene. From then on Update has to run once per frame, and its true answer means
 * the model is finished.
 */
#include "Field/TFieldModel.h"

#include "Char/ModelDrawPasses.h"
#include "Char/TCharacterModel.h"
#include "Field/TFieldManager.h"

using namespace vornSDK;
using namespace vornSDK::DX8;

namespace {

// One fifteenth, matching Lifetime: the first Update leaves 14 and alpha 0.93, the fourteenth
// leaves 1 and alpha 0.07, and the fifteenth removes the model.
constexpr float FadeStep = 0.06666667f;


// A copy of the mesh added to the node, drawn on its own as an after-image.
CMesh8& AddCopy(CFrame& node, const CMesh8& source) {
  CMesh8& copy = node.AddMesh(source);
  // A mesh without geometry has no vertex buffer to make its own.
  if (copy.vertexBuffer) copy.Detach(CMesh8::DetachVertexBuffer);
  copy.SetRenderMode(TFieldModel::RenderMode, AllSubsets);
  copy.SetSubsetTag(TFieldModel::SubsetTag, AllSubsets);
  copy.SetDrawPass(CreatePartPass());
  return copy;
}

// Walks the node's own meshes, then its children to any depth, so attachments on the cloned
// extension frame are reached too.
template <class Change>
void ForEachMeshBelow(CFrame& node, Change change) {
  for (CMesh8& mesh : node.GetMeshes()) change(mesh);
  for (const VTL::smart_ptr<CFrame>& child : node.GetChildren()) ForEachMeshBelow(*child, change);
}

}  // namespace

TFieldModel::TFieldModel(const TCharacterModel& source)
    : bodyNode(CreateFrame("body", IdentityMatrix())), visualNode(CreateFrame("visual", IdentityMatrix())) {
  // The source's scale node sits between body and visual node when there is one; leaving it out
  // would show the copy at the wrong size.
  const CFrame* sourceScale = source.GetVisualNode()->GetParent();
  if (sourceScale != nullptr && sourceScale->GetName() == "scale") {
    VTL::smart_ptr<CFrame> scale = CreateFrame("scale", sourceScale->localMatrix);
    bodyNode->AddChild(scale);
    scale->AddChild(visualNode);
  } else {
    bodyNode->AddChild(visualNode);
  }
  // Part 0 must exist, as it is dereferenced unchecked and the other parts are tied to it; those
  // may be null and are skipped.
  const CMesh8& sourceMain = *source.GetPart(0);
  mainMesh = &AddCopy(*visualNode, sourceMain);
  for (uint32_t i = 1; i < TCharacterModel::PartCount; ++i) {
    const CMesh8* part = source.GetPart(i);
    if (part == nullptr) continue;
    CMesh8& copy = AddCopy(*visualNode, *part);
    FollowMainMesh(copy, sourceMain);
    copiedMeshes.push_back(&copy);
  }
  if (source.GetExtensionFrame()) {
    extensionFrame = source.GetExtensionFrame()->Clone();
    extensionFrame->AttachTo(*visualNode);
    PoseFromMainMesh(*extensionFrame, sourceMain);
    for (const auto* attachments : {&source.GetFixedAttachments(), &source.GetAnimatedAttachments()}) {
      for (const auto& [id, mesh] : *attachments) {
        // An attachment whose frame id is not in the clone is left out.
        if (CFrame* node = extensionFrame->GetFrame(id)) AddCopy(*node, *mesh);
      }
    }
  }
  // Runs last because it tints only what already hangs below the body node.
  ForEachMeshBelow(*bodyNode, [](CMesh8& mesh) { mesh.SetEmissive(0.5f, 1.0f, 1.0f, 1.0f, AllSubsets); });
}

TFieldModel::~TFieldModel() {
  extensionFrame.reset();
  // These are bare pointers to meshes held by the visual node, so they are dropped before it.
  copiedMeshes.clear();
  visualNode.reset();
  bodyNode.reset();
}

bool TFieldModel::Update() {
  if (countdown != 0) --countdown;
  if (countdown == 0) {
    if (CFrame* parent = bodyNode->GetParent()) parent->RemoveChild(bodyNode.get());
    return true;
  }
  const float alpha = static_cast<float>(countdown) * FadeStep;
  ForEachMeshBelow(*bodyNode, [alpha](CMesh8& mesh) { mesh.SetEmissiveAlpha(alpha, AllSubsets); });
  return false;
}

VTL::smart_ptr<TFieldModel> CreateFieldModel(const TCharacterModel& source, const VTL::smart_ptr<CFrame>& scene) {
  // Without a scene this raises "null" before anything is filed.
  CFrame& frame = *scene;
  VTL::smart_ptr<TFieldModel> model(new TFieldModel(source));
  GetFieldManager()->AddFieldModel(model);
  frame.AddChild(model->GetBodyNode());
  // The local matrix is taken over as it stands, so the copy matches the source's place only if
  // both body nodes have equivalent parents.
  model->GetBodyNode()->localMatrix = source.GetBodyNode()->localMatrix;
  model->GetBodyNode()->SetDirty();
  return model;
}
