/*
 * Gives an item on the dungeon floor its looks, its end and its pick-up. The constructor finds the
 * item by serial, hangs a mesh node and a shadow node under the scene and flattens the item's
 * transform onto the ground for the shadow. Update then runs once a frame and Elapse once a night;
 * true from either means the item is in the bag or its serial is deleted. Update detaches the
 * nodes in that case, Elapse does not.
 */
#include "Field/TDroppedItem.h"

#include <cmath>
#include <map>

#include "Char/TCharacter.h"
#include "Char/composite/TButtonEvent.h"
#include "Common/vornString.h"
#include "Field/FieldDraws.h"
#include "Field/FieldNodes.h"
#include "Field/FieldObjectMeshes.h"
#include "Global/EventServices.h"
#include "Global/ItemServices.h"
#include "Interface/TInterfaceManager.h"
#include "dx/dx8_3d/vornTexture8.h"

using namespace vornSDK;
using namespace vornSDK::DX8;
using field_nodes::NewNode;
using field_nodes::Unhang;

namespace {

// Prepared meshes by item id; each dropped item draws its own copy.
std::map<uint32_t, CMesh8> meshCache;

constexpr uint32_t KindVanishingByFrames = 1;
constexpr uint32_t KindNeverVanishing = 4;
// Half a degree in radians: a full turn takes 720 frames.
constexpr float SpinStep = 0.008726646f;
constexpr float FadeStep = 0.016666668f;

// Lays a weapon on its side: blade types lift by the weapon's lift, the
// others lie at 0.3.
D3DXMATRIX LayDownMatrix(const TItem& weapon) {
  D3DXMATRIX m;
  D3DXMatrixIdentity(&m);
  const bool blade = weapon.weaponKind == 1 || weapon.weaponKind == 2 || weapon.weaponKind == 4 ||
                     weapon.weaponKind == 8 || weapon.weaponKind == 16;
  // A quarter turn about x: blades send +y to -z, the others +y to +z.
  m._22 = 0;
  m._23 = blade ? -1.0f : 1.0f;
  m._32 = blade ? 1.0f : -1.0f;
  m._33 = 0;
  m._42 = blade ? weapon.weaponLift : 0.3f;
  return m;
}

}  // namespace

void ClearDroppedItemMeshes() { meshCache.clear(); }

size_t GetDroppedItemMeshCount() { return meshCache.size(); }

CMesh8 LoadFieldShadowMesh() {
  CMesh8 shadow("shadow00_00.msh", "", false);
  shadow.name = "ShadowMesh";
  shadow.SetRenderMode(2000, AllSubsets);
  shadow.ScaleVertices(D3DXVECTOR3(1, 1, 1));
  return shadow;
}

bool WithinCheckReach(const D3DXVECTOR3& hero, const D3DXVECTOR3& point) {
  const float dy = hero.y - point.y;
  const float dx = hero.x - point.x, dz = hero.z - point.z;
  return dy >= -2.0f && dy <= 2.0f && std::sqrt(dx * dx + dz * dz) <= 1.0f;
}

TDroppedItem::TDroppedItem(uint32_t serial, const D3DXVECTOR3& position, const D3DXVECTOR3& normal,
                           const VTL::smart_ptr<CFrame>& scene)
    : itemNode(NewNode("item")), shadowNode(NewNode("itemshadow")),
      groundNormal(normal) {
  item = ItemOfSerial(serial);
  const uint32_t kind = item->kind;  // an unknown serial raises "null"
  // 0 days marks an item whose end Update counts in frames; the others draw 1 to 3 nights, which
  // Elapse ignores for kind 4.
  daysLeft = kind == KindVanishingByFrames ? 0 : 1 + field_draws::Draw() % 3;
  CFrame& parent = *scene;
  parent.AddChild(itemNode);
  parent.AddChild(shadowNode);
  BuildVisual();
  itemNode->localMatrix._41 = position.x;
  itemNode->localMatrix._42 = position.y;
  itemNode->localMatrix._43 = position.z;
  itemNode->SetDirty();

  D3DXPLANE ground;
  D3DXPlaneFromPointNormal(&ground, &position, &normal);
  // With w 0 the light is a direction along y, so _44 comes to 5 times the unit normal's y: 5 on
  // level ground. Dividing by it makes _44 1 again; a vertical plane gives 0 and skips the
  // division.
  const D3DXVECTOR4 light(0, 5, 0, 0);
  D3DXMATRIX flatten;
  D3DXMatrixShadow(&flatten, &light, &ground);
  const float w = flatten._44;
  if (w != 0) {
    for (int i = 0; i < 16; ++i) flatten.m[i / 4][i % 4] /= w;
  }
  D3DXMATRIX placed;
  D3DXMatrixMultiply(&placed, &itemNode->localMatrix, &flatten);
  placed._42 += 0.01f;
  shadowNode->localMatrix = placed;
  shadowNode->SetDirty();
}

TDroppedItem::~TDroppedItem() = default;

void TDroppedItem::BuildVisual() {
  const auto cached = meshCache.find(item->itemId);
  CMesh8 copy;
  if (cached != meshCache.end()) {
    copy = cached->second.DetachGeometry(0);
  } else {
    CMesh8 built(item->meshName, "", false);
    built.name = "item";
    if (!item->textureName.empty() && !built.subsets.empty()) {
      built.subsets[0].texture = CTexture8::Load(item->textureName);
    }
    // Turned before caching, so once per item id; a cached mesh must not be turned again.
    if (item->kind == TItem::KindWeapon) built.TransformVertices(LayDownMatrix(*item));
    copy = meshCache.emplace(item->itemId, built).first->second.DetachGeometry(0);
  }
  itemMesh = &itemNode->AddMesh(copy);
  shadowMesh = &shadowNode->AddMesh(LoadFieldShadowMesh());
}

bool TDroppedItem::Update() {
  // Only a frame-counted item reaches the decrement, and the test for 0 before it keeps the count
  // from wrapping. For the others framesLeft stays at 2800, so they do not fade.
  if (daysLeft == 0 && item->kind != KindNeverVanishing && framesLeft != 0 && --framesLeft == 0) {
    Detach();
    DeleteItemSerial(item->serial);
    return true;
  }
  if (framesLeft < FadeFrames) {
    const float alpha = static_cast<float>(framesLeft) * FadeStep;
    itemMesh->SetEmissiveAlpha(alpha, AllSubsets);
    shadowMesh->SetEmissiveAlpha(alpha, AllSubsets);
  }
  D3DXMATRIX spin;
  D3DXMatrixRotationY(&spin, SpinStep);
  itemNode->MultiplyMatrix(spin, true);

  TCharacter* hero = GetEventHero();
  if (hero == nullptr || !hero->HasButtonEvent() || !hero->GetButtonEvent().IsCheckPressed()) return false;
  const D3DXVECTOR3 at(itemNode->localMatrix._41, itemNode->localMatrix._42, itemNode->localMatrix._43);
  if (!WithinCheckReach(hero->GetPosition(), at)) return false;
  // The press is used up before the bag is tested, so a full bag costs it too.
  hero->GetButtonEvent().checkPress = 0;
  if (!BagHasRoom(item->kind)) {
    GetInterfaceManager()->ShowNotice(Common::MakeString("%s が落ちている", item->name.c_str()), false);
    return false;
  }
  AddItemToBag(item);
  GetInterfaceManager()->ShowNotice(Common::MakeString("%s を手に入れた", item->name.c_str()), true);
  Detach();
  return true;
}

bool TDroppedItem::Elapse() {
  // A frame-counted item returns before the decrement could wrap its 0. Three nights answer false,
  // false, true.
  if (item->kind == KindNeverVanishing || daysLeft == 0 || --daysLeft != 0) return false;
  DeleteItemSerial(item->serial);
  return true;
}

void TDroppedItem::Attach(const VTL::smart_ptr<CFrame>& scene) {
  CFrame& parent = *scene;
  parent.AddChild(itemNode);
  parent.AddChild(shadowNode);
}

void TDroppedItem::Detach() {
  Unhang(itemNode);
  Unhang(shadowNode);
}
