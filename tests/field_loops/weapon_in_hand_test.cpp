// The worn weapon in the hero's hand, as the dungeon draws it frame by frame
// on the recording device: through the stand, the walk and every frame of a
// swing the weapon's mesh is drawn once, placed and turned as the hand's
// cloth node (whose -z the swing's trail follows), that node stays on the
// drawn right hand, and the mesh shows its own colours; the trail's two
// edges run along its blade. Every weapon model of the sample's weapon rows,
// worn as the item menu wears it, is drawn the same way.
#include <gtest/gtest.h>

#include <platform/d3d8_testing.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "Char/TCharacter.h"
#include "Char/TCharacterModel.h"
#include "Event/TEventManager.h"
#include "Item/TItem.h"
#include "Item/TItemManager.h"
#include "Loop/TBattleLoop.h"
#include "Status/THeroStatus.h"
#include "Status/TStatusManager.h"
#include "field_steps.h"

namespace {

using vornSDK::DX8::CMesh8;
using vorn_test::HeadlessGame;
using namespace field_steps;

constexpr uint32_t WalkButton = 0x1, ConfirmButton = 0x10;
constexpr uint32_t StandMotion = 0, StepOffMotion = 1, FirstSwingMotion = 23, SwingRecoverMotion = 24;
// The hand's sphere is 0.13 across; its centre within this of the node.
constexpr float HandReach = 0.08f;
constexpr float AxisSlack = 0.05f;

// A vertex of the game's meshes as the passes write it.
struct Vertex {
  float x, y, z;
  D3DCOLOR colour;
  float u, v;
};
static_assert(sizeof(Vertex) == 24);

// The vertices the last draw of the mesh used, read back from its own
// vertex buffer.
std::vector<Vertex> DrawnVertices(const CMesh8& mesh) {
  IDirect3DVertexBuffer8* buffer = mesh.vertexBuffer->GetVertexBuffer();
  std::vector<Vertex> vertices(mesh.GetVertexCount());
  BYTE* data = nullptr;
  if (buffer == nullptr || FAILED(buffer->Lock(0, 0, &data, D3DLOCK_READONLY))) return {};
  std::copy_n(reinterpret_cast<const Vertex*>(data), vertices.size(), vertices.begin());
  buffer->Unlock();
  return vertices;
}

// The world matrices of this frame's draws of the mesh (by its own vertex buffer).
std::vector<D3DMATRIX> DrawsOf(const CMesh8& mesh) {
  const std::string buffer = platform::D3DLabelOf(mesh.vertexBuffer->GetVertexBuffer());
  std::vector<D3DMATRIX> worlds;
  for (const platform::D3DDraw& draw : platform::D3DDraws()) {
    if (draw.state.streamSource == buffer) worlds.push_back(draw.state.world);
  }
  return worlds;
}

D3DXVECTOR3 Transformed(const D3DXVECTOR3& point, const D3DMATRIX& world) {
  D3DXVECTOR3 out;
  D3DXVec3TransformCoord(&out, &point, reinterpret_cast<const D3DXMATRIX*>(&world));
  return out;
}

bool SameMatrix(const D3DMATRIX& a, const D3DXMATRIX& b) {
  for (int row = 0; row < 4; ++row) {
    for (int column = 0; column < 4; ++column) {
      if (std::fabs(a.m[row][column] - b.m[row][column]) > 1e-4f) return false;
    }
  }
  return true;
}

// What one frame drew of the worn weapon: drawn once, as the hand's node,
// lit in its own colours; "" when all holds.
std::string CheckWeaponFrame(TCharacter& hero) {
  TCharacterModel& model = hero.GetModel();
  const CMesh8& weapon = *model.GetFixedAttachments().at(0);
  const std::vector<D3DMATRIX> draws = DrawsOf(weapon);
  if (draws.size() != 1) return "the weapon drawn " + std::to_string(draws.size()) + " times";
  const D3DXMATRIX& hand = *hero.GetPart(0)->GetWorldMatrix();
  if (!SameMatrix(draws[0], hand)) return "the weapon not placed and turned as the hand's node";
  // The node on the right hand (the -x half of the hands part) as drawn.
  const CMesh8& hands = *model.GetPart(1);
  const std::vector<D3DMATRIX> handDraws = DrawsOf(hands);
  if (handDraws.size() != 1) return "the hands drawn " + std::to_string(handDraws.size()) + " times";
  D3DXVECTOR3 centre(0, 0, 0);
  int count = 0;
  for (const Vertex& v : DrawnVertices(hands)) {
    if (v.x >= 0) continue;
    centre += D3DXVECTOR3(v.x, v.y, v.z);
    ++count;
  }
  if (count == 0) return "no right hand";
  const D3DXVECTOR3 grip(hand._41, hand._42, hand._43);
  const D3DXVECTOR3 offset = Transformed(centre / static_cast<float>(count), handDraws[0]) - grip;
  if (D3DXVec3Length(&offset) > HandReach) {
    return "the grip " + std::to_string(D3DXVec3Length(&offset)) + " away from the right hand";
  }
  // Its own colours as the mesh file gives them, not multiplied away to
  // black (a vertex no face uses is never written).
  const auto* own = reinterpret_cast<const Vertex*>(weapon.GetMeshData().poses->GetPose(0));
  const std::vector<Vertex> vertices = DrawnVertices(weapon);
  int drawn = 0, changed = 0;
  for (size_t i = 0; i < vertices.size(); ++i) {
    const Vertex& v = vertices[i];
    if (v.x == 0 && v.y == 0 && v.z == 0 && v.colour == 0) continue;
    ++drawn;
    changed += v.colour != own[i].colour ? 1 : 0;
  }
  if (drawn == 0 || changed > 0) {
    return std::to_string(changed) + " of the weapon's " + std::to_string(drawn) + " vertices not in their colours";
  }
  return "";
}

// The faces of the mesh as index triples (16-bit indices, three a face).
std::vector<std::array<uint16_t, 3>> Faces(const CMesh8& mesh) {
  IDirect3DIndexBuffer8* buffer = mesh.GetMeshData().indexBuffer.get();
  std::vector<std::array<uint16_t, 3>> faces(mesh.GetFaceCount());
  BYTE* data = nullptr;
  if (buffer == nullptr || FAILED(buffer->Lock(0, 0, &data, D3DLOCK_READONLY))) return {};
  std::copy_n(reinterpret_cast<const std::array<uint16_t, 3>*>(data), faces.size(), faces.begin());
  buffer->Unlock();
  return faces;
}

// The grip is where the node is, and the trail's edges lie reach and blade
// along the node's -z: at those depths along -z (and half way between the
// edges) the mesh's cross-section (the extent of the faces that cross the
// depth) holds the axis, or passes it by less than a curved blade's bend.
// "" when all holds.
std::string CheckBladeAlongTrail(const CMesh8& weapon, float reach, float blade) {
  const std::vector<Vertex> vertices = DrawnVertices(weapon);
  const auto faces = Faces(weapon);
  if (vertices.empty() || faces.empty()) return "no faces";
  for (const float depth : {0.0f, blade, 0.5f * (blade + reach), reach}) {
    float x0 = 1e9f, x1 = -1e9f, y0 = 1e9f, y1 = -1e9f;
    for (const auto& face : faces) {
      float near = 1e9f, far = -1e9f;
      for (uint16_t i : face) near = std::min(near, -vertices[i].z), far = std::max(far, -vertices[i].z);
      if (depth < near - 0.02f || depth > far + 0.02f) continue;
      for (uint16_t i : face) {
        x0 = std::min(x0, vertices[i].x), x1 = std::max(x1, vertices[i].x);
        y0 = std::min(y0, vertices[i].y), y1 = std::max(y1, vertices[i].y);
      }
    }
    if (!(x0 <= AxisSlack && x1 >= -AxisSlack && y0 <= AxisSlack && y1 >= -AxisSlack)) {
      return depth == 0 ? "no grip at the hand's node"
                        : "no blade where the trail runs, " + std::to_string(depth) + " along the node's -z";
    }
  }
  return "";
}

TEST(WeaponInHand, TheWornWeaponIsDrawnInTheHandThroughTheStandTheWalkAndEverySwingFrame) {
  HeadlessGame game;
  ASSERT_NE(NewGameIn<TBattleLoop>(game, 0, DungeonMap), nullptr) << game.Log();
  TCharacter& hero = *GetEventManager()->GetHero();
  // The model's part 0 (the weapon) is read afresh each frame: the model may set its slot anew.
  auto main = [&hero] { return hero.GetModel().GetPart(0); };
  std::set<uint32_t> motions;
  auto frame = [&](const char* what) {
    platform::ClearD3DCalls();
    game.Step(1);
    motions.insert(main()->motion);
    SCOPED_TRACE(std::string(what) + ": motion " + std::to_string(main()->motion) + " frame " +
                 std::to_string(main()->frame));
    EXPECT_EQ(CheckWeaponFrame(hero), "");
  };
  for (int i = 0; i < 10; ++i) frame("stand");
  game.ScriptButtons({ConfirmButton});
  for (int i = 0; i < 6 && main()->motion != FirstSwingMotion; ++i) frame("swing");
  ASSERT_EQ(main()->motion, FirstSwingMotion);
  int swingFrames = 0;
  for (; main()->motion == FirstSwingMotion || main()->motion == SwingRecoverMotion; ++swingFrames) frame("swing");
  EXPECT_GE(swingFrames, 16) << "the swing and its recovery";
  // A few steps ahead (a longer walk reaches the floor's way down).
  game.HoldButtons(WalkButton);
  for (int i = 0; i < 15; ++i) frame("walk");
  game.HoldButtons(0);
  for (const uint32_t seen : {StandMotion, StepOffMotion, FirstSwingMotion, SwingRecoverMotion}) {
    EXPECT_EQ(motions.count(seen), 1u) << "motion " << seen;
  }
  const TItem& worn = *GetItemManager()->GetEquipped(TItem::KindWeapon, 0);
  EXPECT_EQ(CheckBladeAlongTrail(*hero.GetModel().GetFixedAttachments().at(0), worn.weaponValues[0],
                                 worn.weaponValues[1]),
            "");
  EXPECT_EQ(game.Close(), 0);
}

TEST(WeaponInHand, EveryWeaponModelOfTheSampleIsDrawnInTheHandAsWornFromTheItemMenu) {
  HeadlessGame game;
  ASSERT_NE(NewGameIn<TBattleLoop>(game, 0, DungeonMap), nullptr) << game.Log();
  TCharacter& hero = *GetEventManager()->GetHero();
  TItemManager& items = *GetItemManager();
  const uint32_t classBit = GetStatusManager()->GetHeroStatus()->GetCurrentClass().classBit;
  std::set<std::string> models;
  for (uint32_t id = 1; id < 20000; ++id) {
    const TItemRecord* record = items.GetItemRecord(id);
    if (record == nullptr || record->kind != TItem::KindWeapon) continue;
    const auto weapon = items.CreateItem(id);
    SCOPED_TRACE(std::to_string(id) + " " + weapon->meshName);
    weapon->classMask |= classBit;
    weapon->requiredLevel = 0;
    items.PutInBag(weapon);
    ASSERT_TRUE(items.EquipBySerial(weapon->serial));
    models.insert(weapon->meshName);
    platform::ClearD3DCalls();
    game.Step(1);
    const CMesh8& shown = *hero.GetModel().GetFixedAttachments().at(0);
    EXPECT_EQ(shown.name, weapon->meshName.substr(0, weapon->meshName.find('.')));
    EXPECT_EQ(CheckWeaponFrame(hero), "");
    EXPECT_EQ(CheckBladeAlongTrail(shown, weapon->weaponValues[0], weapon->weaponValues[1]), "");
  }
  EXPECT_GE(models.size(), 4u) << "the sword, the dagger, the axe and the staff";
  EXPECT_EQ(game.Close(), 0);
}

}  // namespace
