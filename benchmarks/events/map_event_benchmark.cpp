// One idle dungeon frame of a map's events: 300 event objects, 100 of them
// with triggers of mixed kinds (spheres, boxes, the check button, pushes,
// looks), 10 damage floors, 100 fading meshes; the hero stands inside some
// volumes and no event runs. A frame is the update, the damage floors and the
// draw side's visual update. The figure is the CPU time per frame.
#include <benchmark/benchmark.h>

#include <d3dx8.h>

#include <vector>

#include "Char/TCharacter.h"
#include "Char/TCharacterModel.h"
#include "Event/TEventManager.h"
#include "Event/TEventObject.h"
#include "Event/TMessageWindow.h"
#include "Global/GameState.h"
#include "Global/SharedServices.h"
#include "Map/TIMap.h"
#include "Map/TMapEventRecord.h"
#include "dx/dx8_3d/vornFont8.h"
#include "dx/dx8_3d/vornFrame.h"
#include "dx/dx8_3d/vornMesh8.h"
#include "dx/dx8_3d/vornTextCache8.h"
#include "support/interface_bench.h"
#include "support/empty_field_tables.h"

namespace {

using namespace vornSDK;

// Numbers 1 to 100 get triggers, 101 to 110 damage floors and 111 to 210 fading meshes; the last
// 90 stay plain. The three groups together must not exceed this count.
constexpr uint32_t Objects = 300;
constexpr uint32_t Triggers = 100;
constexpr uint32_t Floors = 10;
constexpr uint32_t Fading = 100;

VTL::smart_ptr<DX8::CFrame> Node(const char* name) {
  D3DXMATRIX identity;
  D3DXMatrixIdentity(&identity);
  return DX8::CreateFrame(name, identity);
}

DX8::CMesh8 FadingMesh() {
  DX8::CMesh8 mesh;
  for (int i = 0; i < 3; ++i) {
    DX8::CMeshSubset subset;
    subset.name = "part";
    subset.material.Emissive = {1, 1, 1, 1};
    mesh.subsets.push_back(subset);
  }
  return mesh;
}

// Object n on a grid around the origin, its trigger (if any) by n.
TMapEventRecord Record(uint32_t n) {
  TMapEventRecord record;
  record.number = n;
  record.name = "event";
  // Twenty to a row, one unit apart: x runs from -10 to 9 and z from -7 to 8. Number 150 lands on
  // the origin, close to the hero.
  record.position = D3DXVECTOR3(static_cast<float>(n % 20) - 10.0f, 0, static_cast<float>(n / 20) - 7.0f);
  record.direction = {0, 0, 1};
  record.scale = {1, 1, 1};
  if (n <= Triggers) {
    // Cycles through kinds 1 to 7; number 1 gets kind 2 and number 7 gets kind 1.
    record.triggerKind = 1 + n % 7;
    record.triggerRadius = 1.5f;
    record.boxSize = {2, 2, 2};
    record.facing = {0, 0, 1};
    // Every fourth trigger, 25 of the 100, also carries settings text, with its entries split by a
    // line break.
    if (n % 4 == 0) record.settingsText = "TriggerLocalFlg:3:1:0\r\nTYPE1:20";
  } else if (n <= Triggers + Floors) {
    record.triggerKind = 4;
    record.boxSize = {3, 1, 3};
    record.settingsText = "DamageFloor:1";
  } else if (n <= Triggers + Floors + Fading) {
    record.fadeKind = 1 + n % 3;
    record.renderKind = 2;
  }
  return record;
}

void MapEventFrames(benchmark::State& state) {
  vorn_test::TempDir dir;
  // Leaves before any of the globals below are set, so the clean-up at the end is skipped as well.
  if (!vorn_bench::StartWithInterfacePacks(state, dir)) return;
  vorn_test::InstallEmptyFieldTables();
  GameFontId = DX8::CreateTextCache(DX8::CFont8(6, 12, "ＭＳ ゴシック"), 512, 512);
  SharedInput = VTL::smart_ptr<AppFrame::CInput>(new AppFrame::CInput("", 2));
  FieldStopFlag = 0;
  GameOverFlag = 0;
  {
    // The inner block bounds the lifetime of the map, the hero and their frames: they are gone
    // before the shared managers and the device are shut down.
    TIMap map(nullptr, Node("Scene"), Node("Camera"), Node("Target"));
    // Translation sits in the fourth matrix row, so this moves the camera node to z = -4.
    map.GetCameraNode()->localMatrix._43 = -4.0f;
    TEventManager& events = *GetEventManager();
    events.LoadMapEvents({}, {}, &map, Node("Scene"), Node("Camera"), Node("Target"));
    for (uint32_t n = 1; n <= Objects; ++n) {
      const TMapEventRecord record = Record(n);
      VTL::smart_ptr<TEventObject> object(new TEventObject(record, &map));
      if (record.fadeKind != 0) {
        // Each fading object gets a mesh of its own, built for it here, so the 100 objects do not
        // start from one shared mesh.
        DX8::CMesh8 mesh = FadingMesh();
        object->AttachVisualMesh(mesh, record);
      }
      events.AddEventObject(object);
    }
    VTL::smart_ptr<DX8::CFrame> body = Node("body");
    VTL::smart_ptr<DX8::CFrame> visual = Node("visual");
    body->AddChild(visual);
    // A pointer to the mesh held by the visual frame, handed on to the model; it has to stay valid
    // for as long as the model uses it.
    DX8::CMesh8* main = &visual->AddMesh(DX8::CMesh8());
    VTL::smart_ptr<TCharacterModel> model(new TCharacterModel(body, visual, main, Node("shadow"), nullptr, {}));
    VTL::smart_ptr<TCharacter> hero(new TCharacter(body, model, 0.5f, {}, {}));
    hero->SetPosition(D3DXVECTOR3(0.2f, 0, 0.1f));
    events.SetHero(hero);

    // One iteration is one frame, which is why the counter below divides by the plain iteration
    // count. The scene request is taken each frame, as part of the cost, and its result is not
    // used.
    for (auto _ : state) {
      events.Update();
      events.CheckTriggers();
      events.UpdateCharacters();
      events.UpdateObjectVisuals();
      events.TakeSceneRequest();
    }
    state.counters["cpu_per_frame"] = benchmark::Counter(static_cast<double>(state.iterations()),
                                                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    // Done while the map and the hero still exist, because the event manager was given both and
    // outlives this block.
    events.Reset();
  }
  // Event manager and message window go before the text caches, and the Direct3D device is
  // terminated last.
  ReleaseEventManager();
  ReleaseMessageWindow();
  SharedInput.reset();
  DX8::ReleaseTextCaches();
  DX8::CD3D8::GetInstance().Terminate();
}
BENCHMARK(MapEventFrames)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
