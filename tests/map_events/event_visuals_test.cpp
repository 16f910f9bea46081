// Event object visuals without files: placement and scale of the nodes, the
// prepared visual mesh (render kinds, fade flags, draw passes), the camera
// fade, and the extra dungeon's exits drawn from their candidates.
#include <vector>

#include "Common/vornRandom.h"
#include "Field/TFieldManager.h"
#include "Field/TFieldRecord.h"
#include "Map/TIMap.h"
#include "Map/TMapPart.h"
#include "Status/TStatusManager.h"
#include "dx/dx8_3d/vornDrawPass.h"
#include "dx/dx8_3d/vornFrame.h"
#include "dx/dx8_3d/vornMesh8.h"
#include "map_event_fixture.h"

namespace map_event_test {
namespace {

using vornSDK::DX8::CFrame;
using vornSDK::DX8::CMesh8;

// With an identity matrix the node adds no offset, so a test can place it by writing the
// translation alone.
smart_ptr<CFrame> Node(const char* name) {
  D3DXMATRIX identity;
  D3DXMatrixIdentity(&identity);
  return vornSDK::DX8::CreateFrame(name, identity);
}

// A mesh without geometry whose subsets carry the modes and emissive colour.
CMesh8 SubsetMesh(std::vector<uint16_t> modes, D3DCOLORVALUE emissive = {0.2f, 0.4f, 0.6f, 0.8f}) {
  CMesh8 mesh;
  for (const uint16_t mode : modes) {
    vornSDK::DX8::CMeshSubset subset;
    subset.name = "part";
    subset.renderMode = mode;
    subset.material.Emissive = emissive;
    mesh.subsets.push_back(subset);
  }
  return mesh;
}

// Objects are built with a pointer to the fixture's map. The map is declared before the list, so
// the objects are destroyed first. Each object has its own allocation, which keeps a reference
// from Build valid when a later Build grows the list.
class EventVisualsTest : public MapEventTest {
 protected:
  EventVisualsTest() : map(nullptr, Node("Scene"), Node("Camera"), Node("Target")) {}
  TEventObject& Build(const TMapEventRecord& record) {
    objects.emplace_back(new TEventObject(record, &map));
    return *objects.back();
  }
  void CameraAt(float x, float z) {
    map.GetCameraNode()->localMatrix._41 = x;
    map.GetCameraNode()->localMatrix._43 = z;
    // The translation is written straight into the matrix, so the node is marked dirty for the new
    // place to be picked up.
    map.GetCameraNode()->SetDirty();
  }

  TIMap map;
  std::vector<smart_ptr<TEventObject>> objects;
};

TEST_F(EventVisualsTest, TheRecordPlacesTheNodeAndScalesTheVisualNode) {
  TMapEventRecord record;
  record.name = "lamp";
  record.position = {1, 2, 3};
  record.direction = {1, 0, 0};
  record.scale = {2, 3, 4};
  TEventObject& object = Build(record);
  EXPECT_EQ(object.GetFrame()->GetPosition(), D3DXVECTOR3(1, 2, 3));
  EXPECT_EQ(object.GetFrame()->GetParent(), map.GetRootNode());
  EXPECT_EQ(object.GetVisualNode()->GetParent(), object.GetFrame());
  // Position and scale sit on different nodes: the frame carries the place, and its child carries
  // the scale, which can be read straight off the diagonal.
  const D3DXMATRIX& scaled = object.GetVisualNode()->localMatrix;
  EXPECT_EQ(D3DXVECTOR3(scaled._11, scaled._22, scaled._33), D3DXVECTOR3(2, 3, 4));
  EXPECT_EQ(object.GetShadowNode(), nullptr) << "no shadow size, no shadow";
  EXPECT_EQ(object.GetVisualMesh(), nullptr) << "no mesh name, no mesh";
}

TEST_F(EventVisualsTest, RenderKindsSetTheModesAndTheFadeFlags) {
  const struct {
    uint32_t kind;
    uint16_t mode;
    // There is one flag per subset. Kinds 4, 7 and 1 give both subsets the same mode and so the
    // same flag. Kind 12 leaves 2100 and 1100 in place, and the flags then differ: 0 for the
    // first, 1 for the second.
    std::vector<uint8_t> flags;
  } cases[] = {{4, 1300, {0, 0}}, {7, 2200, {1, 1}}, {1, 0, {1, 1}}, {12, 0, {0, 1}}};
  for (const auto& c : cases) {
    TMapEventRecord record;
    record.renderKind = c.kind;
    TEventObject& object = Build(record);
    CMesh8 mesh = SubsetMesh({2100, 1100});
    CMesh8* attached = object.AttachVisualMesh(mesh, record);
    ASSERT_EQ(attached, object.GetVisualMesh());
    EXPECT_EQ(attached->name, "EventVisual");
    if (c.kind == 12) {
      EXPECT_EQ(attached->subsets[0].renderMode, 2100) << "the mesh's own modes stay";
    } else {
      // The second subset starts at 1100, which is none of the expected modes, so a match proves
      // that the kind replaced it.
      EXPECT_EQ(attached->subsets[1].renderMode, c.mode) << c.kind;
    }
    EXPECT_EQ(object.GetFadeFlags(), c.flags) << c.kind;
  }
}

TEST_F(EventVisualsTest, TheSelectorChoosesTheDrawPass) {
  using namespace vornSDK::DX8;
  TMapEventRecord record;
  record.subsetTagFlag = 1;
  record.subsetTag = 77;
  const struct {
    // 0x20003 taken whole is far above 7, yet it picks the emissive pass as 1 does: its low 16
    // bits are 3, and the higher bits do not take part in the choice.
    uint32_t selector;
    bool emissive;
    bool modulate;
  } cases[] = {{1, true, false}, {0x20003, true, false}, {5, false, true}, {0, false, false}};
  for (const auto& c : cases) {
    record.drawPassSelector = c.selector;
    CMesh8 mesh = SubsetMesh({0});
    CMesh8* attached = Build(record).AttachVisualMesh(mesh, record);
    EXPECT_EQ(dynamic_cast<CEmissivePass*>(attached->drawPass.get()) != nullptr, c.emissive) << c.selector;
    EXPECT_EQ(dynamic_cast<CModulatePass*>(attached->drawPass.get()) != nullptr, c.modulate) << c.selector;
    // The record's tag becomes the draw order because its tag flag is set, whichever pass is
    // chosen.
    EXPECT_EQ(attached->subsets[0].drawOrder, 77);
  }
  record.drawPassSelector = 9;
  CMesh8 kept = SubsetMesh({0});
  const smart_ptr<CDrawPass> own(new CCopyPass);
  kept.drawPass = own;
  // Comparing the pointers shows that the very same pass is still there, not a new one of the same
  // type.
  EXPECT_EQ(Build(record).AttachVisualMesh(kept, record)->drawPass.get(), own.get()) << "7 and above keep the pass";
}

TEST_F(EventVisualsTest, TheMeshFadesAsTheCameraComesNear) {
  TMapEventRecord record;
  record.fadeKind = 1;
  record.renderKind = 4;
  // Both objects stand at the origin, so the camera's offset is its distance. The expected numbers
  // fit a factor of (distance - 0.5) / 6.5: nothing is left at 0.5 and the full value is reached
  // at 7.
  TEventObject& object = Build(record);
  CMesh8 mesh = SubsetMesh({1300, 1300});
  object.AttachVisualMesh(mesh, record);
  // The base colour is the first subset's, taken when the visuals are built.
  TMapEventRecord kindTwo = record;
  kindTwo.fadeKind = 2;
  TEventObject& dark = Build(kindTwo);
  CMesh8 darkMesh = SubsetMesh({1100});
  dark.AttachVisualMesh(darkMesh, kindTwo);

  // (3.75 - 0.5) / 6.5 is 0.5, so the alpha of 0.8 falls to 0.4. The state is 2200, but a subset
  // whose fade flag is 0 takes 2300 instead.
  CameraAt(3.75f, 0);
  object.UpdateCameraFade();
  EXPECT_EQ(object.GetFadeState(), 2200);
  EXPECT_EQ(object.GetVisualMesh()->subsets[1].renderMode, 2300) << "fade flag 0";
  EXPECT_NEAR(object.GetVisualMesh()->subsets[1].material.Emissive.a, 0.4f, 1e-6f) << "half the base alpha";
  EXPECT_NEAR(object.GetVisualMesh()->subsets[1].material.Emissive.r, 0.2f, 1e-6f) << "kind 1: alpha only";
  // The distance is about 0.28, nearer than the 0.5 at which the factor reaches zero.
  CameraAt(0.2f, 0.2f);
  object.UpdateCameraFade();
  EXPECT_EQ(object.GetFadeState(), 0);
  // Beyond 7 the fade ends: state -1, with the modes and the colour put back.
  CameraAt(8, 0);
  object.UpdateCameraFade();
  EXPECT_EQ(object.GetFadeState(), -1);
  // The expected mode comes from resetting a subset of the same name, so the test does not depend
  // on what that name maps to.
  CMesh8 reference = SubsetMesh({1300});
  reference.ResetRenderMode(vornSDK::DX8::AllSubsets);
  EXPECT_EQ(object.GetVisualMesh()->subsets[0].renderMode, reference.subsets[0].renderMode) << "the name's mode";
  EXPECT_NEAR(object.GetVisualMesh()->subsets[1].material.Emissive.a, 0.8f, 1e-6f) << "the base colour";
  // The camera is still at 8 and this object has not faded yet, so there is nothing to put back
  // and it keeps the 1300 that render kind 4 gave it.
  dark.UpdateCameraFade();
  EXPECT_EQ(dark.GetVisualMesh()->subsets[0].renderMode, 1300) << "far from the start: no change of modes";
  CameraAt(4.5f, 0);
  dark.UpdateCameraFade();
  const D3DCOLORVALUE& darkened = dark.GetVisualMesh()->subsets[0].material.Emissive;
  // 0.15384616 is 1 / 6.5 and 4.5 - 0.5 is 4, so the factor is about 0.615 and green falls from
  // 0.4 to about 0.246.
  EXPECT_NEAR(darkened.g, 0.4f * (4.0f * 0.15384616f), 1e-6f);
  EXPECT_NEAR(darkened.a, 0.8f, 1e-6f) << "kind 2: colour only";
}

// ---- the extra dungeon's exits ----------------------------------------------------------

class ExtraExitTest : public MapEventTest {
 protected:
  void SetUp() override {
    MapEventTest::SetUp();
    level = GetStatusManager()->GetHeroStatus()->GetLevel();
    // The two map rows go in after the base SetUp, which installs empty field tables.
    TFieldManager& field = *GetFieldManager();
    for (const char* name : {"dun05_12_00.bmap", "dun05_49_00.bmap"}) {
      TFieldRecord row;
      row.mapFile = name;
      (*field.GetFieldRecords())[name] = row;
    }
  }
  void TearDown() override {
    GetStatusManager()->GetHeroStatus()->GetCurrentClass().level = level;
    MapEventTest::TearDown();
  }
  static TMapEventRecord Candidate(uint32_t number) {
    TMapEventRecord record;
    record.number = number;
    record.fileName = "ExtraMapChange.pev";
    // This line is no setting, so it would show up as the first load statement if loading kept the
    // candidate's own text. The expected results hold replacement settings instead.
    record.settingsText = "TriggerKindIsLost";
    return record;
  }
  // The objects a load on the floor of the map builds: (number, settings, event text).
  std::vector<std::tuple<uint32_t, std::string, std::string>> Load(const char* mapFile, uint16_t floor,
                                                                  std::vector<uint32_t> numbers) {
    // The map and the floor must be set before the load, because the choice of exits depends on
    // both.
    GetFieldManager()->SetCurrentMap(mapFile);
    *GetFieldManager()->GetFloor() = floor;
    std::vector<TMapEventRecord> records;
    for (const uint32_t number : numbers) records.push_back(Candidate(number));
    Manager().LoadMapEvents(records, {}, nullptr, Node("Scene"), {}, {});
    std::vector<std::tuple<uint32_t, std::string, std::string>> built;
    for (uint32_t number : numbers) {
      // Candidates that were not chosen have no object and are left out, so the result lists the
      // chosen ones in the order of the numbers given.
      if (TEventObject* object = Manager().GetEventObject(number)) {
        const auto& loads = object->GetLoadStatements();
        const auto& events = object->GetEventStatements();
        // Only the first statement of each list is reported. A statement without an argument keeps
        // its colon, as in "TriggerOff:".
        built.emplace_back(number, loads.empty() ? "" : loads[0].scriptName + ":" + loads[0].argument,
                           events.empty() ? "" : events[0].scriptName);
      }
    }
    return built;
  }
  uint32_t level = 0;
};

TEST_F(ExtraExitTest, TheLastFloorTakesItsFixedExitByTheClassLevel) {
  GetStatusManager()->GetHeroStatus()->GetCurrentClass().level = 30;
  using Built = std::vector<std::tuple<uint32_t, std::string, std::string>>;
  // Floor 12 is below the class level of 30 and takes 90000; floor 30 has reached it and takes
  // 90001. Candidate 5 is dropped both times.
  EXPECT_EQ(Load("dun05_49_00.bmap", 12, {5, 90001, 90000}), (Built{{90000, "TriggerOff:", "ExtraMapChange"}}));
  EXPECT_EQ(Load("dun05_49_00.bmap", 30, {5, 90001, 90000}), (Built{{90001, "TriggerOff:", "ExtraDropDungeon"}}));
}

TEST_F(ExtraExitTest, OtherFloorsDrawAnExitAndOnTheSlotsFloorASecond) {
  // Draws: the exit, the slot (floor 6 is 1 mod 5), the second exit.
  vornSDK::Common::GetRandom().Seed(11);
  // The first two draws are read ahead, then the same seed is set again so that the load repeats
  // them. This holds only while loading draws the exit before the slot and nothing else draws in
  // between.
  const uint32_t first = vornSDK::Common::GetRandom().Next();
  const uint32_t slot = vornSDK::Common::GetRandom().Next() % 5;
  vornSDK::Common::GetRandom().Seed(11);
  const auto built = Load("dun05_12_00.bmap", 6, {1, 2, 3});
  EXPECT_EQ(TEventManager::GetDropSlot(), slot);
  // A second exit appears only if the drawn slot equals 6 % 5, which is 1.
  ASSERT_EQ(built.size(), slot == 1 ? 2u : 1u);
  // The candidates are numbered from 1, so a draw with remainder 2 means number 3. The third draw
  // is not predicted: any other object must be the second exit.
  const uint32_t exit = 1 + first % 3;
  for (const auto& [number, settings, script] : built) {
    if (number == exit) {
      EXPECT_EQ(settings, "MapEffect:602:0:0:0:1");
      EXPECT_EQ(script, "ExtraMapChange");
    } else {
      EXPECT_EQ(settings, "MapEffect:615:0:0:0:1");
      EXPECT_EQ(script, "ExtraDropDungeon");
    }
  }
  // 7 % 5 is 2, so this slot gives floor 7 its second exit. The slot is still 2 afterwards: this
  // floor uses it without drawing a new one, as floor 6 did.
  TEventManager::SetDropSlot(2);
  const auto seventh = Load("dun05_12_00.bmap", 7, {1, 2, 3});
  EXPECT_EQ(seventh.size(), 2u) << "floor 7 is the slot's floor";
  EXPECT_EQ(TEventManager::GetDropSlot(), 2);
  EXPECT_EQ(Load("dun05_12_00.bmap", 7, {4}).size(), 1u) << "one candidate: no second exit";
  // The slot belongs to the class, not to one manager, so it is set to 0 rather than left at 2 for
  // later tests.
  TEventManager::SetDropSlot(0);
}

}  // namespace
}  // namespace map_event_test
