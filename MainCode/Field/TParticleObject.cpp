/*
 * Flies an orb from its start point to a character and credits an amount of recovery on arrival.
 * The constructors place the node and pick a random launch direction, Attach hangs it in the
 * scene, and Update then steers it frame by frame. Update answers true once the orb has ended,
 * with its node already detached.
 */
#include "Field/TParticleObject.h"

#include "Char/TCharacter.h"
#include "Char/composite/TBattleMethod.h"
#include "Common/vornLog.h"
#include "Common/vornString.h"
#include "Field/FieldNodes.h"
#include "Field/FieldObjectMeshes.h"
#include "Field/TBattleEffectObject.h"
#include "Field/TFieldManager.h"
#include "Global/EventServices.h"
#include "Status/TCharStatus.h"
#include "dx/dx8_3d/vornD3D8Step.h"

using namespace vornSDK;
using namespace vornSDK::DX8;
using field_nodes::NewNode;
using field_nodes::Unhang;

namespace {

// Loaded on the first orb, kept until the shut-down.
VTL::smart_ptr<CMesh8> orbMesh;

}  // namespace

// The constructor tests this holder, so an orb made after the release loads the mesh again.
void ReleaseBattleEffectMesh() { orbMesh.reset(); }

TParticleObject::TParticleObject(const D3DXVECTOR3& start, uint32_t characterId)
    : characterId(characterId), particleNode(NewNode("particle")) {
  particleNode->localMatrix._41 = start.x;
  particleNode->localMatrix._42 = start.y;
  particleNode->localMatrix._43 = start.z;
  particleNode->SetDirty();
}

void TParticleObject::Attach(const VTL::smart_ptr<CFrame>& scene, const VTL::smart_ptr<CFrame>& camera) {
  CFrame& parent = *scene;
  // The scene must not be empty; without a camera the node is not aimed but still gets the tenth
  // scale below.
  parent.AddChild(particleNode);
  if (camera) {
    D3DXVECTOR3 eye;
    if (camera->GetPositionRelativeTo(&parent, eye)) particleNode->LookAt(&parent, eye, LookAtAimKeepY);
  }
  D3DXMATRIX shrink;
  D3DXMatrixScaling(&shrink, 0.1f, 0.1f, 0.1f);
  particleNode->MultiplyMatrix(shrink, true);
  cameraFrame = camera;
}

void TParticleObject::Detach() { Unhang(particleNode); }

TBattleEffectObject::TBattleEffectObject(const D3DXVECTOR3& start, uint32_t characterId, uint32_t amount)
    : TParticleObject(start, characterId), amount(amount) {
  if (!orbMesh) {
    orbMesh = VTL::smart_ptr<CMesh8>(new CMesh8("dark0012.msh", "", false));
    orbMesh->SetRenderMode(4000, AllSubsets);
  }
  mesh = &particleNode->AddMesh(orbMesh->HasGeometry() ? orbMesh->DetachGeometry(0) : *orbMesh);
  RandomDirection(&velocity);
  velocity *= 0.1f;
}

bool TBattleEffectObject::Update() {
  TFieldManager* fields = GetFieldManager();
  // The hero's side first; an enemy that drains is found among the enemies.
  TCharacter* receiver = fields->FindCharacter(characterId);
  if (receiver == nullptr) receiver = fields->FindEnemy(characterId);
  // The receiver is looked up by id on each update, so one that disappears in mid-flight ends the
  // orb without recovery.
  if (receiver == nullptr) {
    Common::WriteLogLine(Common::MakeString("NotChar : %d", static_cast<int>(characterId)), "TBattleEffectObject");
    Detach();
    return true;
  }
  // A receiver without the part is aimed at its body.
  const VTL::smart_ptr<CFrame> part =
      receiver->HasExtensionFrame() && receiver->HasPart(7) ? receiver->GetPart(7) : receiver->GetBodyNode();
  D3DXVECTOR3 target;
  part->GetPositionRelativeTo(nullptr, target);
  const D3DXVECTOR3 at = particleNode->GetPosition();
  D3DXVECTOR3 toward = target - at;
  D3DXVec3Normalize(&toward, &toward);
  // Pull and speed both grow with age: at age 0 the orb keeps its launch direction at speed 0.1,
  // and at age 50 the pull is 0.1 and the speed 0.2.
  const float a = static_cast<float>(age) * 0.002f;
  D3DXVECTOR3 turned = velocity + toward * a;
  D3DXVec3Normalize(&turned, &turned);
  velocity = turned * (0.1f + a);
  const D3DXVECTOR3 next = at + velocity;
  const D3DXVECTOR3 left = target - next;
  // Arrival is tested on the next position before the node moves there, with the receiver's radius
  // as the hit distance.
  if (receiver->GetRadius() > D3DXVec3Length(&left)) {
    Detach();
    if (receiver->HasBattleMethod()) {
      if (TCharStatus* status = receiver->GetBattleMethod().GetStatus()) status->AddRecovery(amount);
    }
    const D3DXVECTOR3 offset(0, 0, 0), facing(0, 0, 1);
    PlayEventEffect(ArrivalEffect, nullptr, part.get(), nullptr, nullptr, &offset,
                                  &facing, 1.0f, receiver);
    return true;
  }
  ++age;
  particleNode->localMatrix._41 = next.x;
  particleNode->localMatrix._42 = next.y;
  particleNode->localMatrix._43 = next.z;
  particleNode->SetDirty();
  // An orb that runs out of lifetime ends here without giving its recovery or playing the arrival
  // effect.
  if (age < Lifetime) return false;
  Detach();
  return true;
}
