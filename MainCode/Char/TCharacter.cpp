/*
 * Runs a character's frame and its life on the field. Update lets the current state decide, move
 * and animate, in that order; movements gather in the displacement, which the body pass turns into
 * a position. States are exchanged through ChangeState, even from inside one of their own steps.
 * The battle method is optional: without it there are no no-hit frames and the body counts as a
 * single sphere.
 */
#include "Char/TCharacter.h"

#include "Animation/TAnimationList.h"
#include "Char/BattleEffectServices.h"
#include "Char/TCharacterControl.h"
#include "Char/TCharacterModel.h"
#include "Char/THeroInput.h"
#include "Char/charstate/TCharState.h"
#include "Char/composite/TBattleMethod.h"
#include "Char/composite/TButtonEvent.h"
#include "Common/vornException.h"
#include "Field/TBodyRegistry.h"
#include "Field/TFieldManager.h"
#include "Field/TFieldModel.h"
#include "Global/EventServices.h"
#include "Global/HitServices.h"
#include "Global/StatusServices.h"
#include "HitEffect/THitEffect.h"
#include "dx/dx8_sound/vornSoundEffectBank8.h"

using namespace vornSDK;
using namespace vornSDK::DX8;

namespace {

uint32_t nextId = 0;

}  // namespace

// Members are initialised in the order of their declaration, not the order written here: the mesh
// link is read from the model argument before that argument is moved into the member. The
// declaration of mainMesh must therefore stay ahead of that of model.
TCharacter::TCharacter(VTL::smart_ptr<CFrame> bodyNode, VTL::smart_ptr<TCharacterModel> model, float radius,
                       VTL::smart_ptr<TAnimationList> animationList, VTL::smart_ptr<CExtensionFrame> extensionFrame)
    : bodyNode(std::move(bodyNode)),
      mainMesh(model->GetMainMeshLink()),
      animationList(std::move(animationList)),
      extensionFrame(std::move(extensionFrame)),
      radius(radius),
      model(std::move(model)),
      id(AllocateId()) {
  if (this->animationList) {
    effectSetId = EffectSetIdOf(this->animationList->fileName);
  }
  collisionQuery.Clear();
  // CollideWithMap puts the body back on this point when it finds no floor, so it needs a usable
  // value before the first run.
  collisionQuery.groundPoint = GetPosition();
  collisionQuery.groundFound = 1;
  collisionQuery.hitFloor = 1;
  // Comes last because the controller's constructor reads the body node and the mesh link from
  // this object.
  control = VTL::smart_ptr<TCharacterControl>(new TCharacterControl(this));
}

// The explicit resets fix the order of release, which would otherwise be the reverse of the
// declarations. The body node goes last, after everything that may still refer to it.
TCharacter::~TCharacter() {
  voiceBank.reset();
  battleMethod.reset();
  heroInput.reset();
  buttonEvent.reset();
  control.reset();
  model.reset();
  // Effects may outlive their character: they must not reach back to it.
  for (THitEffect* effect : attachedEffects) effect->ForgetOwner();
  attachedEffects.clear();
  extensionFrame.reset();
  animationList.reset();
  state.reset();
  bodyNode.reset();
}

uint32_t TCharacter::AllocateId() { return nextId++; }

void TCharacter::ResetIdCounter(uint32_t next) { nextId = next; }

TCharacterModel& TCharacter::GetModel() const { return *model; }
TCharacterControl& TCharacter::GetControl() const { return *control; }
TButtonEvent& TCharacter::GetButtonEvent() const { return *buttonEvent; }
THeroInput& TCharacter::GetHeroInput() const { return *heroInput; }
TBattleMethod& TCharacter::GetBattleMethod() const { return *battleMethod; }
TAnimationList& TCharacter::GetAnimationList() const { return *animationList; }

D3DXVECTOR3 TCharacter::GetPosition() const { return bodyNode->GetPosition(); }

// Writes only the translation row, so the facing stays; the node has to be marked dirty because
// its matrix is changed directly.
void TCharacter::SetPosition(const D3DXVECTOR3& position) {
  D3DXMATRIX& m = bodyNode->localMatrix;
  m._41 = position.x;
  m._42 = position.y;
  m._43 = position.z;
  bodyNode->SetDirty();
}

D3DXVECTOR3 TCharacter::GetDirection() const { return -bodyNode->GetAxis(FrameAxisZ); }

bool TCharacter::HasPart(uint16_t partId) const { return extensionFrame->GetFrames().count(partId) != 0; }

VTL::smart_ptr<CFrame> TCharacter::GetPart(uint16_t partId) const {
  const auto& frames = extensionFrame->GetFrames();
  const auto found = frames.find(partId);
  return found == frames.end() ? VTL::smart_ptr<CFrame>() : found->second;
}

void TCharacter::SetButtonEvent(VTL::smart_ptr<TButtonEvent> queue) { buttonEvent = std::move(queue); }

void TCharacter::SetBattleMethod(VTL::smart_ptr<TBattleMethod> method) { battleMethod = std::move(method); }

void TCharacter::CreateHeroInput() { heroInput = VTL::smart_ptr<THeroInput>(new THeroInput(this)); }

float TCharacter::GetEffectScale() const { return battleMethod ? battleMethod->GetEffectScale() : 1.0f; }

// Counts down before it looks at the effect. SetNoHit with 3 frames leaves 2, 1 and 0 over three
// updates: the effect starts in the first and ends in the third. With 1 frame the count is 0 at
// once and no effect starts. Needs a battle method, which Update checks.
void TCharacter::RunNoHitCountdown() {
  TBattleMethod& method = *battleMethod;
  if (method.noHitCountdown != 0) --method.noHitCountdown;
  if (method.noHitCountdown == 0 && method.noHitEffect) {
    method.noHitEffect->End();
    method.noHitEffect.reset();
  }
  if (method.noHitEffectFlag != 0 && method.noHitCountdown != 0 && !method.noHitEffect) {
    const D3DXVECTOR3 offset(0.0f, 0.0f, 0.0f);
    const D3DXVECTOR3 direction(0.0f, 0.0f, 1.0f);
    CFrame* body = bodyNode.get();
    method.noHitEffect = PlayEventEffect(NoHitEffect, nullptr, body, body, body, &offset, &direction,
                                                      method.GetEffectScale(), this);
  }
  method.BeginFrame();
}

void TCharacter::PoseExtensionFrame() const {
  // The link points to the model's own mesh pointer, so it is followed anew on each call and may
  // lead to null.
  if (extensionFrame && *mainMesh != nullptr) PoseFromMainMesh(*extensionFrame, **mainMesh);
}

bool TCharacter::Update() {
  if (battleMethod) RunNoHitCountdown();
  bool remove = false;
  {
    // The counted copy keeps a state that hands over inside its own step
    // alive until the step has returned.
    const VTL::smart_ptr<TCharState> logic = state;
    remove |= logic->UpdateLogic();
    // Fetched again because the logic step may have changed the state; the new state then does the
    // movement of this same frame. The motion step below does likewise.
    const VTL::smart_ptr<TCharState> movement = state;
    remove |= movement->UpdateMovement();
  }
  // Comes before the keys and the motion step so that it cannot overwrite a direction they give
  // the model.
  model->SetDirection(D3DXVECTOR3(0.0f, 0.0f, 1.0f));
  if (keyFlag != 0) ApplyAnimationKeys();
  {
    const VTL::smart_ptr<TCharState> motion = state;
    remove |= motion->UpdateMotion();
  }
  // The steps above all run even when one of them has asked for removal; only the work from here
  // on is skipped.
  if (!remove) {
    if (keyFlag != 0) PoseExtensionFrame();
    if (battleMethod) battleMethod->Update();
  }
  return remove;
}

void TCharacter::ChangeState(VTL::smart_ptr<TCharState> next) {
  if (!next) VORN_THROW(Common::CNullPointerException, "null");
  // The old state leaves while it is still the current one, and the new one is already in place
  // when its Enter runs, so GetState answers correctly in both.
  if (state) state->Leave();
  state = std::move(next);
  state->Enter();
}

void TCharacter::UpdateModel() { model->Update(collisionQuery, mapCollision != 0); }

void TCharacter::Move(const D3DXVECTOR3& delta) {
  D3DXVECTOR3 world;
  // Transforms as a normal, so the matrix turns the vector without adding the node's position. The
  // result is added up, so several calls in one frame combine.
  D3DXVec3TransformNormal(&world, &delta, &bodyNode->localMatrix);
  displacement += world;
}

uint16_t TCharacter::GetBodySphereCount() const { return battleMethod ? battleMethod->GetColCharCount() : 1; }

void TCharacter::GetBodySphere(uint16_t index, D3DXVECTOR3* centre, float* sphereRadius) const {
  if (battleMethod) {
    battleMethod->GetColCharInfo(index, centre, sphereRadius);
    return;
  }
  *centre = GetPosition();
  // Raised by the radius so that the sphere rests on the position: at height 2 with radius 0.5 the
  // centre lies at 2.5.
  centre->y += radius;
  *sphereRadius = radius;
}

void TCharacter::Terminate() {
  model->DetachFrames();
  if (eventObject != nullptr) {
    RemoveEventObject(eventObject);
    // Cleared so that a second call does not remove the object again.
    eventObject = nullptr;
  }
  UnregisterBody(id);
  // Only a character with a battle method is taken off these three managers; the body registry
  // above applies to all.
  if (battleMethod) {
    RemoveCharacterStatus(id);
    RemoveHitTarget(id);
    GetFieldManager()->RemoveCharacter(id);
  }
  // An ending effect detaches itself, so the walk goes over a copy.
  const std::set<THitEffect*> effects = attachedEffects;
  for (THitEffect* effect : effects) effect->End();
}

void TCharacter::SetNoHit(bool withEffect, uint16_t frames) {
  if (!battleMethod) return;
  TBattleMethod& method = *battleMethod;
  // While a marked no-hit time is running only its length changes, to a longer or a shorter one.
  // The mark stays even if this call asks for none.
  if (method.noHitCountdown != 0 && method.noHitEffectFlag != 0) {
    method.noHitCountdown = frames;
    return;
  }
  method.noHitEffectFlag = withEffect ? 1 : 0;
  method.noHitCountdown = frames;
}

void TCharacter::ShowAfterImage(uint8_t value) {
  if (battleMethod) battleMethod->SetAfterImage(value);
}

void TCharacter::PutAfterImage() {
  if (model->IsInScene()) CreateFieldModel(*model, GetEventScene());
}

void TCharacter::LoadExtensionFrame(const std::string& file) {
  if (extensionFrame) return;
  extensionFrame = CExtensionFrame::Load(file, model->GetVisualNode().get(), "exmdef");
  model->SetExtensionFrame(extensionFrame);
  // Posed at once, so the new cloth does not wait for the next Update to follow the main mesh.
  PoseExtensionFrame();
}
