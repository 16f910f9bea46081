/*
 * Copies a character model into a frame tree of its own and shows it beside the camera during an
 * event. The constructor builds the tree; CreateEventActor then files the actor with the event
 * manager, hangs it in the scene and gives it the place of its side. In each Update a queued
 * command or the idle command moves the main mesh first, and the other parts, the frame set and
 * the placement follow from that result.
 */
#include "Event/TEventActor.h"

#include "Camera/CurrentCamera.h"
#include "Char/TCharacterModel.h"
#include "Event/TEventManager.h"
#include "Event/TFilingObserver.h"

using namespace vornSDK;
using DX8::CFrame;
using DX8::CMesh8;

namespace {

// Offsets and facings are in the eye node's space. The facings are unit vectors turned 30 degrees
// from the z axis (sine 0.5, cosine 0.866).
const D3DXVECTOR3 LeftOffset(-3.0f, -1.2f, 2.5f);
const D3DXVECTOR3 RightOffset(3.0f, -1.2f, 2.5f);
const D3DXVECTOR3 LeftFacing(-0.5f, 0.0f, 0.866f);
const D3DXVECTOR3 RightFacing(0.5f, 0.0f, 0.866f);
const D3DXVECTOR3 Up(0.0f, 1.0f, 0.0f);

VTL::smart_ptr<CFrame> Node(const std::string& name) {
  D3DXMATRIX identity;
  D3DXMatrixIdentity(&identity);
  return DX8::CreateFrame(name, identity);
}

// This matrix is its own inverse, so a mesh mirrored here and again by the body comes out
// unmirrored.
D3DXMATRIX MirrorX() {
  D3DXMATRIX m;
  D3DXMatrixIdentity(&m);
  m._11 = -1.0f;
  return m;
}

bool HasMotions(const CMesh8& mesh) {
  const auto& animation = mesh.GetMeshData().animation;
  return animation && animation->GetMotionCount() > 0;
}

// A copy of the mesh in the node's list, drawn in the actors' render mode.
CMesh8* CopyInto(CFrame& node, const CMesh8& source, bool ownRenderer) {
  node.GetMeshes().push_back(source);
  // The constructor keeps these addresses in mainMesh and partMeshes while it appends more meshes
  // to the same node, so the list must not move its elements.
  CMesh8* copy = &node.GetMeshes().back();
  // A mesh without geometry has no renderer to own.
  if (ownRenderer && copy->HasGeometry()) copy->Detach(CMesh8::DetachVertexBuffer);
  copy->SetRenderMode(TEventActor::RenderMode, DX8::AllSubsets);
  return copy;
}

}  // namespace

TEventActor::TEventActor(TCharacterModel* model, uint8_t side) : body(Node("body")), visual(Node("visual")), side(side) {
  // Only a direct parent named "scale" counts; its local matrix is copied so that the actor keeps
  // the model's scaling.
  const CFrame* modelParent = model->GetVisualNode()->GetParent();
  if (modelParent != nullptr && modelParent->GetName() == "scale") {
    VTL::smart_ptr<CFrame> scale = Node("scale");
    scale->localMatrix = modelParent->localMatrix;
    body->AddChild(scale);
    scale->AddChild(visual);
  } else {
    body->AddChild(visual);
  }
  // Part 0 is required and becomes the main mesh that the others follow; later parts may be null
  // and are skipped.
  mainMesh = CopyInto(*visual, *model->GetPart(0), true);
  for (uint32_t part = 1; part < TCharacterModel::PartCount; ++part) {
    if (const CMesh8* mesh = model->GetPart(part)) partMeshes.push_back(CopyInto(*visual, *mesh, true));
  }
  frameSet = model->GetExtensionFrame()->Clone();
  frameSet->AttachTo(*visual);
  // Attachments go to the cloned nodes by id; one whose id has no node is left out.
  for (const auto& [id, mesh] : model->GetFixedAttachments()) {
    if (CFrame* node = frameSet->GetFrame(id)) CopyInto(*node, *mesh, false);
  }
  for (const auto& [id, mesh] : model->GetAnimatedAttachments()) {
    CFrame* node = frameSet->GetFrame(id);
    if (node == nullptr) continue;
    CMesh8* copy = CopyInto(*node, *mesh, false);
    // Mirrored twice, the face of a right-side actor reads the right way.
    if (id == FaceNode && side == RightSide) copy->TransformVertices(MirrorX());
  }
  if (HasMotions(*mainMesh)) {
    mainMesh->motion = 0;
    mainMesh->SetFrame(0);
  }
  // The mirror is assigned, not multiplied, so it must come before the scaling or it would wipe it
  // out.
  if (side == RightSide) body->localMatrix = MirrorX();
  D3DXMATRIX scaling;
  D3DXMatrixScaling(&scaling, 0.95f, 1.0f, 0.95f);
  body->MultiplyMatrix(scaling, true);
}

TEventActor::~TEventActor() {
  idleCommand.reset();
  queue.Clear();
  frameSet.reset();
}

bool TEventActor::Update() {
  bool idle = true;
  if (queue.HasCommands()) {
    idle = queue.Run();
  } else if (idleCommand) {
    // This reference keeps the command alive if its own Execute replaces the idle command.
    const VTL::smart_ptr<TEventCommand> running = idleCommand;
    running->Execute();
  }
  // Runs after the command, so that parts take this frame's motion and frame from the main mesh
  // and not the last one's.
  for (CMesh8* part : partMeshes) {
    if (HasMotions(*part)) {
      part->motion = mainMesh->motion;
      part->SetFrame(0);
    }
    part->SetFrame(mainMesh->frame);
  }
  PoseFromMainMesh(*frameSet, *mainMesh);
  UpdatePlacement();
  return idle;
}

void TEventActor::UpdatePlacement() {
  const VTL::smart_ptr<CFrame> eye = GetCameraEyeNode();
  body->SetWorldPosition(eye.get(), offset);
  body->SetDirection(eye.get(), facing, Up);
}

void TEventActor::AttachTo(const VTL::smart_ptr<CFrame>& scene) {
  if (CFrame* parent = body->GetParent()) parent->RemoveChild(body.get());
  scene->AddChild(body);
}

void TEventActor::SetIdleCommand(VTL::smart_ptr<TEventCommand> command) {
  // The observer must be told before the move below empties `command`.
  if (TFilingObserver* observer = GetFilingObserver()) observer->FiledIdle(nullptr, this, command.get());
  idleCommand = std::move(command);
}

void TEventActor::Detach() {
  if (CFrame* parent = body->GetParent()) parent->RemoveChild(body.get());
}

TEventActor* CreateEventActor(TCharacterModel* model, uint8_t side) {
  VTL::smart_ptr<TEventActor> actor(new TEventActor(model, side));
  TEventManager& manager = *GetEventManager();
  manager.AddActor(actor);
  actor->AttachTo(manager.GetScene());
  // Any side but 1 gets the right-hand place, while the constructor mirrors only for side 0.
  actor->offset = side == TEventActor::LeftSide ? LeftOffset : RightOffset;
  actor->facing = side == TEventActor::LeftSide ? LeftFacing : RightFacing;
  if (TFilingObserver* observer = GetFilingObserver()) observer->ActorMade(*actor, side);
  return actor.get();
}
