/*
 * Runs a treasure box from its closed state to its removal from the scene. The shared base builds
 * the nodes, takes the hero's button press and steps the motions, while each kind's Update decides
 * what the press yields. The motion number together with the finished flag is the state: closed
 * and unfinished waits for a press, anything else is already opened. Item and money boxes pay at
 * the press and then open and vanish; the enemy box springs its trap only when the opening ends.
 * When Update returns true the box has already detached itself.
 */
#include "Field/TTreasureBox.h"

#include "Char/ModelDrawPasses.h"
#include "Char/TCharacter.h"
#include "Char/composite/TButtonEvent.h"
#include "Common/vornString.h"
#include "Field/FieldNodes.h"
#include "Field/TDroppedItem.h"
#include "Field/TFieldManager.h"
#include "Global/EventServices.h"
#include "Global/ItemServices.h"
#include "Interface/TInterfaceManager.h"
#include "Sound/TSoundManager.h"
#include "Status/TStatusManager.h"
#include "dx/dx8_3d/vornTexture8.h"

using namespace vornSDK;
using namespace vornSDK::DX8;
using field_nodes::NewNode;
using field_nodes::Unhang;

namespace {

constexpr uint32_t OpenEffect = 702;
constexpr uint32_t ItemSe = 29;
constexpr uint32_t MoneySe = 31;
constexpr uint32_t TrapSe = 25;

void PlaySe(uint32_t id) { GetSoundManager()->PlaySe(id, 0, false, true); }

const char* FullPocketNotice(uint32_t kind) {
  switch (kind) {
    case TItem::KindWeapon:
      return "武器はもう持てない";
    case TItem::KindRing:
      return "指輪はもう持てない";
    case TItem::KindArmour:
      return "防具はもう持てない";
    default:
      return "アイテムはもう持てない";
  }
}

}  // namespace

TTreasureBox::TTreasureBox(const D3DXVECTOR3& position, const D3DXVECTOR3& direction,
                           const VTL::smart_ptr<CFrame>& scene, uint8_t grade, uint8_t random)
    : rootNode(NewNode("TreasureBox")), visualNode(NewNode("TreasureBoxVisual")),
      shadowNode(NewNode("TreasureBoxShadow")), grade(grade), random(random) {
  // The shadow hangs beside the root rather than under it, so it is placed separately here, and
  // Attach and Detach must handle both nodes. The visual node follows the root.
  CFrame& parent = *scene;
  rootNode->AddChild(visualNode);
  parent.AddChild(rootNode);
  parent.AddChild(shadowNode);
  rootNode->SetWorldPosition(&parent, position);
  rootNode->SetDirection(&parent, direction, D3DXVECTOR3(0, 1, 0));
  shadowNode->SetWorldPosition(&parent, position);
  D3DXMATRIX lift;
  // Lifts the shadow by 0.01 so that it does not share a plane with a floor at the box's height.
  D3DXMatrixTranslation(&lift, 0, 0.01f, 0);
  shadowNode->MultiplyMatrix(lift, true);

  CMesh8 box("treasure00.tob", "treasure00.ani", false);
  // Grade 0 keeps the model's own texture, 1 takes the "_b" one and any other grade the "_c" one.
  // A model without subsets has nothing to replace.
  if (grade != 0 && !box.subsets.empty()) {
    box.subsets[0].texture =
        CTexture8::Load(grade == 1 ? "treasure00.ptx/treasure00_b" : "treasure00.ptx/treasure00_c");
  }
  box.SetDrawPass(CreatePartPass());
  // The motion steps work through the mesh that AddMesh returns, because the local box ends with
  // this constructor.
  boxMesh = &visualNode->AddMesh(box);
  shadowMesh = &shadowNode->AddMesh(LoadFieldShadowMesh());
}

TTreasureBox::~TTreasureBox() = default;

void TTreasureBox::Attach(const VTL::smart_ptr<CFrame>& scene) {
  CFrame& parent = *scene;
  parent.AddChild(rootNode);
  parent.AddChild(shadowNode);
}

// Only takes the nodes out of the scene. The members still hold them, so Attach can hang them
// again and the enemy box can still read its position.
void TTreasureBox::Detach() {
  Unhang(rootNode);
  Unhang(shadowNode);
}

bool TTreasureBox::HasMotions() const {
  const auto& animation = boxMesh->GetMeshData().animation;
  return animation && animation->GetMotionCount() != 0;
}

// The frame goes back to 0 because the previous motion leaves it at its own end.
void TTreasureBox::StartMotion(uint32_t motion) {
  boxMesh->motion = motion;
  boxMesh->SetFrame(0);
}

// The press is used up only after the reach test, so one made too far away is left for other
// objects. Clearing it keeps the same press from opening a second box.
bool TTreasureBox::TakeOpeningPress() {
  TCharacter* hero = GetEventHero();
  if (hero == nullptr || !hero->HasButtonEvent() || !hero->GetButtonEvent().IsCheckPressed()) return false;
  if (!WithinCheckReach(hero->GetPosition(), rootNode->GetPosition())) return false;
  hero->GetButtonEvent().checkPress = 0;
  return true;
}

void TTreasureBox::BeginOpening() {
  opened = 1;
  if (HasMotions()) {
    StartMotion(MotionOpening);
  } else {
    // Without motions the motion number stays at closed, so this flag alone tells Update that the
    // box has been opened.
    finished = true;
  }
}

// Called once a frame after the opening press. The end of the opening starts the vanishing and
// still returns false; the end of the vanishing detaches the box.
bool TTreasureBox::StepOpenedMotions() {
  if (finished) {
    Detach();
    return true;
  }
  const bool running = boxMesh->NextFrame(false);
  if (boxMesh->motion == MotionVanishing) {
    // Fades the box as the motion runs: the value is 20 at frame 0, 15 at frame 100 and 0 at frame
    // 400.
    boxMesh->SetEmissiveAlpha(20.0f - 0.05f * static_cast<float>(boxMesh->frame), AllSubsets);
  }
  if (running) return false;
  if (boxMesh->motion == MotionOpening) {
    StartMotion(MotionVanishing);
    return false;
  }
  Detach();
  return true;
}

void TTreasureBox::PlayOpenEffect() {
  const D3DXVECTOR3 offset(0, 0, 0), facing(0, 0, 1);
  PlayEventEffect(OpenEffect, nullptr, rootNode.get(), nullptr, nullptr, &offset, &facing, 1.0f,
                                nullptr);
}

// ---- the item box -------------------------------------------------------------------

TItemTreasureBox::TItemTreasureBox(uint32_t serial, const D3DXVECTOR3& position, const D3DXVECTOR3& direction,
                                   const VTL::smart_ptr<CFrame>& scene, uint8_t grade, uint8_t random)
    : TTreasureBox(position, direction, scene, grade, random), item(ItemOfSerial(serial)) {}

bool TItemTreasureBox::Update() {
  if (boxMesh->motion != MotionClosed || finished) return StepOpenedMotions();
  if (!TakeOpeningPress()) return false;
  if (!item) {
    // Opened before by a box without motions: nothing is left to give.
    BeginOpening();
    return false;
  }
  // Room is checked before anything changes, so with a full bag the box stays closed and keeps its
  // item. The press is already used up, so the notice appears once per press.
  if (!BagHasRoom(item->kind)) {
    GetInterfaceManager()->ShowNotice(FullPocketNotice(item->kind), false);
    return false;
  }
  AddItemToBag(item);
  GetInterfaceManager()->ShowNotice(Common::MakeString("%s を手に入れた", item->name.c_str()), true);
  // The bag has the item now. Letting go of it here keeps a later Discard from deleting its
  // serial, and it must come after the notice, which reads the name.
  item.reset();
  BeginOpening();
  PlayOpenEffect();
  PlaySe(ItemSe);
  return false;
}

// Deletes the serial only while the box still holds its item, so an emptied box or a second call
// does nothing.
void TItemTreasureBox::Discard() {
  if (item) DeleteItemSerial(item->serial);
  item.reset();
}

// ---- the money box ------------------------------------------------------------------

TMoneyTreasureBox::TMoneyTreasureBox(const D3DXVECTOR3& position, const D3DXVECTOR3& direction,
                                     const VTL::smart_ptr<CFrame>& scene, uint8_t grade, uint32_t amount,
                                     uint8_t random)
    : TTreasureBox(position, direction, scene, grade, random), amount(amount) {}

// Pays once: after BeginOpening either the motion or the finished flag sends later calls to the
// test on the first line.
bool TMoneyTreasureBox::Update() {
  if (boxMesh->motion != MotionClosed || finished) return StepOpenedMotions();
  if (!TakeOpeningPress()) return false;
  GetStatusManager()->GetHeroStatus()->AddMoney(amount);
  GetInterfaceManager()->ShowNotice(Common::MakeString("%dベル手に入れた", static_cast<int>(amount)), true);
  PlaySe(MoneySe);
  PlayOpenEffect();
  BeginOpening();
  return false;
}

// ---- the enemy box ------------------------------------------------------------------

TEnemyTreasureBox::TEnemyTreasureBox(const D3DXVECTOR3& position, const D3DXVECTOR3& direction,
                                     const VTL::smart_ptr<CFrame>& scene, uint8_t grade, uint16_t level,
                                     uint8_t random)
    : TTreasureBox(position, direction, scene, grade, random), level(level) {}

// Does not use StepOpenedMotions, since this box has no vanishing phase. With motions it waits for
// the opening to end; without them BeginOpening finishes it at once and the trap springs in the
// same call as the press.
bool TEnemyTreasureBox::Update() {
  if (boxMesh->motion == MotionClosed && !finished) {
    if (!TakeOpeningPress()) return false;
    BeginOpening();
    if (!finished) return false;
  } else if (!finished && boxMesh->NextFrame(false)) {
    return false;
  }
  // The end of the opening: the trap springs at the box.
  Detach();
  const D3DXVECTOR3 at = rootNode->GetPosition();
  const D3DXVECTOR3 facing = -rootNode->GetAxis(DX8::FrameAxisZ);
  // Passing the same point as both corners shrinks the spawn area to the box's position. The null
  // pop point means that no point tracks this enemy, and it faces against the box's Z axis.
  GetFieldManager()->GetObjectManager()->SpawnEnemyInArea(TrapMonster, level, at, at, facing, nullptr);
  PlaySe(TrapSe);
  return true;
}
