// Map event loading: the old map's event state goes, the new map's records
// become objects (field placements do not), load statements run.
#include "Event/TScriptManager.h"
#include "Map/TMapPart.h"
#include "dx/dx8_3d/vornFrame.h"
#include "map_event_fixture.h"

namespace map_event_test {
namespace {

class MapLoadingTest : public MapEventTest {
 protected:
  static smart_ptr<vornSDK::DX8::CFrame> Frame(const char* name) {
    D3DXMATRIX identity;
    D3DXMatrixIdentity(&identity);
    return vornSDK::DX8::CreateFrame(name, identity);
  }
};

// Every record gets a trigger of kind 1 with radius 1, so the records differ only in number, file
// and settings.
TMapEventRecord Record(uint32_t number, const char* file, const char* settings) {
  TMapEventRecord record = TriggerRecord(1, 1);
  record.number = number;
  record.fileName = file;
  record.settingsText = settings;
  return record;
}

TEST_F(MapLoadingTest, TheNewMapsRecordsReplaceTheOldState) {
  smart_ptr<vornSDK::DX8::CFrame> oldScene = Frame("Scene");
  smart_ptr<vornSDK::DX8::CFrame> child = Frame("old");
  oldScene->AddChild(child);
  Manager().SetScene(oldScene);
  Place(99, TriggerRecord(1, 1));
  // Both flags get the same number and value, so the load can show which kind it clears.
  Manager().SetLocalFlag(3, 1);
  Manager().SetDungeonFlag(3, 1);
  // The first record's condition holds only once local flag 3 is cleared. If the old map's 1
  // survived the load, A would not start below.
  const std::vector<TMapEventRecord> records = {Record(1, "dun01.pev", "ifLocal(3==0)\r\nA:loaded"),
                                                Record(2, "PopPoint.pev", "TYPE0"), Record(3, "dun01.pev", "B")};
  const std::map<uint32_t, TPlacementRecord> points = {{5, TPlacementRecord{5, {1, 2, 3}, {0, 0, 1}}}};
  smart_ptr<vornSDK::DX8::CFrame> scene = Frame("Scene");
  Manager().LoadMapEvents(records, points, nullptr, scene, Frame("Camera"), Frame("Target"));
  // The old scene is emptied and its child loses its parent, although the test still holds both
  // nodes.
  EXPECT_TRUE(oldScene->GetChildren().empty());
  EXPECT_EQ(child->GetParent(), nullptr);
  EXPECT_FALSE(Manager().HasEventObject(99));
  EXPECT_TRUE(Manager().HasEventObject(1));
  EXPECT_FALSE(Manager().HasEventObject(2)) << "a field placement";
  EXPECT_TRUE(Manager().HasEventObject(3));
  // Local flags end with their map, while dungeon flags carry over to the next one.
  EXPECT_EQ(Manager().GetLocalFlag(3), 0);
  EXPECT_EQ(Manager().GetDungeonFlag(3), 1);
  EXPECT_EQ(Manager().GetEventPoint(5).position, D3DXVECTOR3(1, 2, 3));
  EXPECT_EQ(Manager().GetScene(), scene);
  // Loading alone does not run the load statements; this separate call does, here object 1 before
  // object 3.
  Manager().RunLoadScripts();
  EXPECT_EQ(TakeStarts(), (std::vector<Start>{{"A", 1, "loaded"}, {"B", 3, ""}}));
}

}  // namespace
}  // namespace map_event_test
