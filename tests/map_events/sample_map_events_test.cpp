// The map events in tk00 on the sample game: the first dungeon floor's and the
// town's records become objects with their meshes, shadows laid on the
// ground, characters, collision and triggers, as the field loops set a map up;
// the extra dungeon's floors choose their exits among the candidates.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "Char/TCharacter.h"
#include "Char/TCharacterModel.h"
#include "Event/TEventManager.h"
#include "Event/TEventObject.h"
#include "Event/TEventStatement.h"
#include "Field/TBodyRegistry.h"
#include "Field/TFieldManager.h"
#include "Hit/TEventHit.h"
#include "Hit/THitManager.h"
#include "Map/TIMap.h"
#include "Status/TStatusManager.h"
#include "dx/dx8_3d/vornCamera.h"
#include "dx/dx8_3d/vornFrame.h"
#include "dx/dx8_3d/vornMesh8.h"
#include "support/d3dx_matrices.h"
#include "support/game/headless_game.h"

namespace {

using vorn_test::HeadlessGame;
using vornSDK::DX8::CFrame;
using vornSDK::VTL::smart_ptr;

smart_ptr<CFrame> Node(const char* name) { return vornSDK::DX8::CreateFrame(name, vorn_test::Identity()); }

// A map set up as a field loop sets it up: loaded, its worlds made current,
// the events loaded, the worlds built, shadows laid and load statements run.
struct FieldMap {
  explicit FieldMap(const std::string& name) {
    GetFieldManager()->SetCurrentMap(name);
    map = std::make_unique<TIMap>(&camera, scene, eye, target);
    map->Load(name);
    SetCurrentCollisions(map->GetBodyCollision(), map->GetCameraCollision(), map->GetHitCollision());
    TEventManager& events = *GetEventManager();
    events.LoadMapEvents(*map, scene, eye, target);
    map->GetBodyCollision()->Build();
    map->GetCameraCollision()->Build();
    map->GetHitCollision()->Build();
    events.ProjectShadows();
    events.RunLoadScripts();
  }
  TEventObject& Object(uint32_t number) const {
    TEventObject* object = GetEventManager()->GetEventObject(number);
    if (object == nullptr) throw std::runtime_error("no event object " + std::to_string(number));
    return *object;
  }

  vornSDK::DX8::CCamera camera;
  smart_ptr<CFrame> scene = Node("Scene"), eye = Node("Camera"), target = Node("Target");
  std::unique_ptr<TIMap> map;
};

D3DXVECTOR3 Translation(const D3DXMATRIX& m) { return D3DXVECTOR3(m._41, m._42, m._43); }

TEST(SampleMapEvents, TheFirstFloorsRecordsStandWithTheirVisualsCollisionAndTriggers) {
  HeadlessGame game;
  ASSERT_TRUE(game.Start()) << game.Log();
  FieldMap floor("dun01_01_00.bmap");
  TEventManager& events = *GetEventManager();
  EXPECT_FALSE(events.HasEventObject(200)) << "the treasure box is the field manager's";

  // Every trigger kind, one damage floor, three bodies attacks can strike.
  std::set<uint32_t> kinds;
  for (uint32_t number : {210u, 211u, 212u, 213u, 214u, 215u, 216u, 217u, 218u, 219u, 220u, 222u, 223u}) {
    if (floor.Object(number).HasTrigger()) kinds.insert(floor.Object(number).GetTrigger()->GetKind());
  }
  EXPECT_EQ(kinds, (std::set<uint32_t>{1, 2, 3, 4, 5, 6, 7}));
  for (uint32_t number : {212u, 213u, 216u}) {
    const TEventHit* body = floor.Object(number).GetTrigger()->GetHitBody();
    ASSERT_NE(body, nullptr) << number;
    EXPECT_EQ(GetHitManager()->GetEventHits().count(body->GetId()), 1u) << number;
  }

  // The pillar: its mesh, and its shadow laid on the floor below it.
  TEventObject& pillar = floor.Object(210);
  ASSERT_NE(pillar.GetVisualMesh(), nullptr);
  EXPECT_EQ(pillar.GetVisualMesh()->name, "EventVisual");
  ASSERT_NE(pillar.GetShadowMesh(), nullptr);
  const D3DXVECTOR3 shadowAt = Translation(pillar.GetShadowNode()->localMatrix);
  EXPECT_NEAR(shadowAt.x, 4.5f, 1e-4f);
  EXPECT_NEAR(shadowAt.y, 0.01f, 1e-4f) << "0.01 above the ground";
  EXPECT_NEAR(shadowAt.z, -5.0f, 1e-4f);
  // It fades as the camera comes near.
  floor.eye->localMatrix._41 = 4.5f;
  floor.eye->localMatrix._43 = -5.0f + 3.75f;
  floor.eye->SetDirty();
  events.UpdateObjectVisuals();
  EXPECT_EQ(pillar.GetFadeState(), 2200);
  floor.eye->localMatrix._43 = -5.0f + 0.25f;
  floor.eye->SetDirty();
  events.UpdateObjectVisuals();
  EXPECT_EQ(pillar.GetFadeState(), 0);

  // The villager: a half-size character whose load statements gave it the
  // cloth model's part nodes and motion 3 of its 28.
  TEventObject& villager = floor.Object(211);
  ASSERT_TRUE(villager.HasCharacter());
  TCharacter& figure = *villager.GetCharacter();
  ASSERT_NE(villager.GetVisualNode()->GetParent(), nullptr);
  EXPECT_NEAR(villager.GetVisualNode()->GetParent()->localMatrix._11, 0.5f, 1e-6f) << "the model's scale node";
  // Hidden and shown again (as every warp does), it keeps that node.
  CFrame* scaleNode = villager.GetVisualNode()->GetParent();
  villager.Hide();
  villager.Show();
  EXPECT_EQ(villager.GetVisualNode()->GetParent(), scaleNode);
  EXPECT_TRUE(figure.HasExtensionFrame());
  EXPECT_TRUE(figure.HasPart(6));
  ASSERT_NE(figure.GetMainMesh(), nullptr);
  EXPECT_EQ(figure.GetMainMesh()->motion, 3u);
  EXPECT_NE(villager.GetShadowMesh(), nullptr);

  // The door: movable collision in the body world, and the hit world's model
  // carries its hit body.
  TEventObject& door = floor.Object(212);
  EXPECT_TRUE(door.IsDoor());
  EXPECT_EQ(floor.map->GetBodyCollision()->GetModels().size(), 1u);
  ASSERT_EQ(floor.map->GetHitCollision()->GetModels().size(), 1u);
  EXPECT_EQ(floor.map->GetHitCollision()->GetModels().front()->GetObject().get(),
            door.GetTrigger()->GetHitBody());

  // The crate's body mesh joins the static world: a walk through it is blocked.
  TCollisionQuery through = MakeCollisionQuery(D3DXVECTOR3(1, 0.5f, -8), D3DXVECTOR3(0, 0, -2), 0.1f);
  EXPECT_TRUE(floor.map->GetBodyCollision()->IsBlocked(through, 255));
  TCollisionQuery beside = MakeCollisionQuery(D3DXVECTOR3(3.5f, 0.5f, -8), D3DXVECTOR3(0, 0, -2), 0.1f);
  EXPECT_FALSE(floor.map->GetBodyCollision()->IsBlocked(beside, 255));

  // The gate's gimmick mesh carries its 10-frame motion; the trap and the
  // barrel keep their settings.
  TEventObject& gate = floor.Object(217);
  ASSERT_NE(gate.GetVisualMesh(), nullptr);
  ASSERT_TRUE(gate.GetVisualMesh()->GetMeshData().animation);
  EXPECT_EQ(gate.GetVisualMesh()->GetMeshData().animation->GetMotion(0).GetFrameCount(), 10u);
  EXPECT_TRUE(floor.Object(215).IsTrap());
  EXPECT_EQ(floor.Object(215).GetTrapValues().first, 30u);
  EXPECT_TRUE(floor.Object(216).IsVisible()) << "a whole barrel stays";
  // No way leads from the well onto the labyrinth's floors: only the barn
  // room does.
  for (const auto& [number, object] : events.GetEventObjects()) {
    for (const TEventStatement& statement : object->GetEventStatements()) {
      EXPECT_FALSE(statement.argument.starts_with("dun05_")) << "object " << number << ": " << statement.scriptName
                                                             << ":" << statement.argument;
    }
  }
  EXPECT_EQ(game.Close(), 0);
}

TEST(SampleMapEvents, TheTownsVillagerAndFountainStandOnTheSquare) {
  HeadlessGame game;
  ASSERT_TRUE(game.Start()) << game.Log();
  FieldMap town("id_00.bmap");
  TEventObject& villager = town.Object(102);
  ASSERT_TRUE(villager.HasCharacter());
  EXPECT_TRUE(villager.GetCharacter()->HasPart(6));
  EXPECT_EQ(villager.GetCharacter()->GetMainMesh()->motion, 4u);
  EXPECT_EQ(villager.GetTrigger()->GetKind(), 7u);
  TEventObject& fountain = town.Object(103);
  EXPECT_NEAR(Translation(fountain.GetShadowNode()->localMatrix).y, 0.01f, 1e-4f);
  EXPECT_EQ(fountain.GetTrigger()->GetKind(), 5u);
  EXPECT_EQ(game.Close(), 0);
}

TEST(SampleMapEvents, TheExtraFloorsPlaceTheirExitsFromTheCandidates) {
  HeadlessGame game;
  ASSERT_TRUE(game.Start()) << game.Log();
  TEventManager& events = *GetEventManager();
  // The maps stay alive while the manager holds objects built on them.
  std::vector<std::unique_ptr<FieldMap>> maps;
  GetFieldManager()->SetFloor(7);
  const FieldMap& floor = *maps.emplace_back(new FieldMap("dun05_06_00.bmap"));
  int exits = 0;
  for (uint32_t number : {1u, 2u, 3u}) {
    if (!events.HasEventObject(number)) continue;
    ++exits;
    EXPECT_EQ(floor.Object(number).GetEventStatements().at(0).scriptName, "ExtraMapChange") << number;
  }
  EXPECT_EQ(exits, 1) << "floor 7 is not the drop slot's floor";

  const uint32_t level = GetStatusManager()->GetHeroStatus()->GetClassLevel();
  for (const uint16_t floorNumber : {uint16_t(0), uint16_t(level)}) {
    GetFieldManager()->SetFloor(floorNumber);
    const FieldMap& last = *maps.emplace_back(new FieldMap("dun05_49_00.bmap"));
    const uint32_t chosen = floorNumber < level ? 90000u : 90001u;
    ASSERT_TRUE(events.HasEventObject(chosen)) << floorNumber;
    EXPECT_FALSE(events.HasEventObject(chosen == 90000u ? 90001u : 90000u)) << floorNumber;
    EXPECT_EQ(last.Object(chosen).GetEventStatements().at(0).scriptName,
              chosen == 90000u ? "ExtraMapChange" : "ExtraDropDungeon");
  }
  EXPECT_EQ(game.Close(), 0);
}

}  // namespace
