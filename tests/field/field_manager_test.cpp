// The field manager's per-frame update, the object managers of the maps,
// leaving a map, the companions and the rest.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Animation/TAnimationList.h"
#include "Char/TCharacter.h"
#include "Char/TCharacterModel.h"
#include "Event/TEventManager.h"
#include "Field/TFieldModel.h"
#include "GameSeams.h"
#include "Global/FieldClock.h"
#include "Global/GameState.h"
#include "Status/TAllyStatus.h"
#include "Status/TStatusManager.h"
#include "field_fixture.h"
#include "support/empty_field_tables.h"
#include "support/monster_kinds.h"

namespace {

using namespace field_test;
using vornSDK::VTL::smart_ptr;

// Drives one TFieldManager through entering maps, running frames, resting and leaving, and checks
// what survives each step. SetUp sets keepState on kept.bmap alone and builds the manager last,
// because Build packs the tables as they stand. A test enters a map, changes state through the
// object manager it gets back, and calls LeaveMap. The event and status managers are shared beyond
// the fixture, so SetUp releases both before each test.
class FieldManagerTest : public FieldTest {
 protected:
  void SetUp() override {
    InstallGameSeams();
    // The status manager, which characters leave when they end, reads its
    // tables from the game's file systems.
    vorn_test::InstallEmptyFieldTables();
    ReleaseEventManager();
    ReleaseStatusManager();
    GameOverFlag = 0;
    vorn_tools::FieldTableRow kept = FieldRow("kept.bmap");
    kept.keepState = 1;
    tables.field = vorn_tools::MakeFieldTable({FieldRow("null.bmap"), FieldRow("fresh.bmap"), kept});
    Build();
  }
  // Enters the map as the dungeon loop does.
  TFieldObjectManager* Enter(const std::string& map) {
    // CreateObjectManager supplies the map's objects, then SetCurrentMap picks its field record.
    // LeaveMap goes by that record when it keeps or drops the objects, so both calls are needed
    // for a normal visit.
    TFieldObjectManager* objects = manager->CreateObjectManager(map);
    manager->SetCurrentMap(map);
    return objects;
  }
  std::vector<TEventManager::StartedEvent> Events() { return GetEventManager()->GetStartedEvents(); }
};

TEST_F(FieldManagerTest, KeptMapsGetTheirObjectManagerBack) {
  struct Case {
    const char* map;
    bool same;
  } cases[] = {{"fresh.bmap", false}, {"kept.bmap", true}};
  for (const Case& c : cases) {
    TFieldObjectManager* first = Enter(c.map);
    // Flag 1 is the marker: reading 7 after the return means the old object manager came back,
    // reading 0 means a new one was made.
    first->SetFieldFlag(1, 7);
    EXPECT_TRUE(manager->HasObjectManager());
    EXPECT_EQ(manager->GetEnemies(), &first->GetCharacters());
    manager->LeaveMap();
    EXPECT_FALSE(manager->HasObjectManager());
    EXPECT_EQ(manager->GetEnemies(), nullptr);
    EXPECT_EQ(manager->GetCurrentField(), nullptr);
    EXPECT_EQ(manager->GetKeptObjectManagers().count(c.map), c.same ? 1u : 0u) << c.map;
    // A new manager has no field flags (it may reuse the old one's address).
    TFieldObjectManager* again = Enter(c.map);
    if (c.same) EXPECT_EQ(again, first);
    EXPECT_EQ(again->GetFieldFlag(1), c.same ? 7 : 0) << c.map;
    manager->LeaveMap();
  }
  // Without a current field record the manager stays kept.
  manager->CreateObjectManager("fresh.bmap");
  // The previous LeaveMap cleared the current field and SetCurrentMap was not called again, so
  // even fresh.bmap is kept here, though the loop above saw it dropped.
  manager->LeaveMap();
  EXPECT_EQ(manager->GetKeptObjectManagers().count("fresh.bmap"), 1u);
}

TEST_F(FieldManagerTest, UpdateWithoutAMapRaises) {
  EXPECT_THROW(manager->Update(), vornSDK::Common::CNullPointerException);
  EXPECT_THROW(manager->GetObjectManager(), vornSDK::Common::CNullPointerException);
}

TEST_F(FieldManagerTest, LeavingAMapDropsFallenAndMapBoundCompanions) {
  // Three values vary: the hit points, the leave value, where 1 binds the companion to this map,
  // and the id of its global flag.
  auto companion = [](uint32_t hp, uint8_t leave, uint32_t flag) {
    vorn_test::FileMonsterKind(50);
    smart_ptr<TAllyStatus> status(new TAllyStatus(0, 50, 3, 0));
    status->Hp = static_cast<int32_t>(hp);
    status->SetHireInfo(leave, 1, 5, 0, 0, flag, 0);
    return status;
  };
  manager->AddCompanion(companion(10, 0, 5));  // stays
  manager->AddCompanion(companion(0, 0, 7));   // fallen
  manager->AddCompanion(companion(10, 1, 0));  // for this map only, no flag
  Enter("fresh.bmap");
  manager->LeaveMap();
  ASSERT_EQ(manager->GetCompanions()->size(), 1u);
  EXPECT_EQ(manager->GetCompanions()->front()->EndFlag, 5u);
  // The fallen companion's flag becomes 100 as it is dropped. Flag 5 stays 0 because its companion
  // is still there, and id 0 means no flag, so the third one writes nothing.
  EXPECT_EQ(GetEventManager()->GetGlobalFlag(7), 100);
  EXPECT_EQ(GetEventManager()->GetGlobalFlag(5), 0);
  EXPECT_EQ(GetEventManager()->GetGlobalFlag(0), 0);
}

// A figure without meshes of its own: the body and its model's nodes.
smart_ptr<TCharacter> Figure() {
  using vornSDK::DX8::CFrame;
  D3DXMATRIX identity;
  D3DXMatrixIdentity(&identity);
  smart_ptr<CFrame> body = vornSDK::DX8::CreateFrame("body", identity);
  smart_ptr<CFrame> visual = vornSDK::DX8::CreateFrame("visual", identity);
  body->AddChild(visual);
  vornSDK::DX8::CMesh8* main = &visual->AddMesh(vornSDK::DX8::CMesh8());
  smart_ptr<TCharacterModel> model(
      new TCharacterModel(body, visual, main, vornSDK::DX8::CreateFrame("shadow", identity), nullptr, {}));
  return smart_ptr<TCharacter>(new TCharacter(body, model, 0.5f, TAnimationList::CreateEmpty("figure.ani"), {}));
}

TEST_F(FieldManagerTest, CharactersByIdAndFieldModelsThatFinish) {
  Enter("fresh.bmap");
  auto hero = Figure();
  manager->AddCharacter(hero.get());
  // A second add of the same character must be harmless: the lookup still finds it, and the single
  // RemoveCharacter below is enough to make it vanish.
  manager->AddCharacter(hero.get());
  EXPECT_EQ(manager->FindCharacter(hero->GetId()), hero.get());
  EXPECT_EQ(manager->FindEnemy(hero->GetId()), nullptr);

  // After-images last 15 frames: the first ends 5 frames before the second.
  smart_ptr<TFieldModel> shortModel(new TFieldModel(hero->GetModel()));
  manager->AddFieldModel(shortModel);
  // Update raises without an object manager, hence the Enter above. These 5 frames age the first
  // model alone; the 10 below bring it to 15 and the second to 10.
  for (int frame = 0; frame < 5; ++frame) manager->Update();
  smart_ptr<TFieldModel> longModel(new TFieldModel(hero->GetModel()));
  manager->AddFieldModel(longModel);
  for (int frame = 0; frame < 10; ++frame) manager->Update();
  // The test holds one reference and the manager the other, so 1 means the manager let go and 2
  // that it still has the model.
  EXPECT_EQ(shortModel.use_count(), 1) << "the finished model is unlinked at once";
  EXPECT_EQ(longModel.use_count(), 2);
  manager->UpdateModels();

  manager->RemoveCharacter(hero->GetId());
  EXPECT_EQ(manager->FindCharacter(hero->GetId()), nullptr);
  manager->LeaveMap();
  EXPECT_EQ(longModel.use_count(), 1) << "leaving the map empties the field models";
}

TEST_F(FieldManagerTest, RestAndEndOfRunReachEveryKeptMap) {
  TFieldObjectManager* a = Enter("kept.bmap");
  a->SetBarrel(1, 1);
  manager->LeaveMap();
  // This map is created but not left, while a belongs to one already left. The pointer a stays
  // valid because kept.bmap's object manager is kept.
  TFieldObjectManager* b = manager->CreateObjectManager("other.bmap");
  b->SetBarrel(1, 1);
  vorn_test::FileMonsterKind(1);
  vorn_test::FileMonsterKind(2);
  smart_ptr<TAllyStatus> lasting(new TAllyStatus(0, 1, 1, 0));
  // The third argument is the contract in days: 2 outlasts one rest, 1 does not.
  lasting->SetHireInfo(0, 1, 2, 0, 0, 0, 0);
  smart_ptr<TAllyStatus> ending(new TAllyStatus(0, 2, 1, 0));
  ending->SetHireInfo(0, 1, 1, 0, 0, 0, 0);
  manager->AddCompanion(lasting);
  manager->AddCompanion(ending);
  manager->Rest();
  ASSERT_EQ(manager->GetCompanions()->size(), 1u);
  EXPECT_EQ(manager->GetCompanions()->front(), lasting);

  // Moves the clock off 0, so that the 0 read after EndExtraRun shows a reset.
  AdvanceFieldClock();
  manager->EndExtraRun();
  EXPECT_EQ(GetFieldClock(), 0u);
  EXPECT_EQ(a->GetBarrel(1), 0) << "the rest reached the map left";
  EXPECT_EQ(b->GetBarrel(1), 0);
}

TEST_F(FieldManagerTest, TreasureBoxesOpenOnceAndUnknownIdsChangeNothing) {
  EXPECT_EQ(manager->GetTreasureBox(1)->placed, 0);
  manager->OpenTreasureBox(1);
  // No row carries id 77: opening it neither raises nor files a box, as the null answer at the end
  // confirms.
  manager->OpenTreasureBox(77);
  EXPECT_EQ(manager->GetTreasureBox(1)->placed, 1);
  EXPECT_EQ(manager->GetTreasureBox(2)->placed, 0);
  EXPECT_EQ(manager->GetTreasureBox(77), nullptr);
}

}  // namespace
