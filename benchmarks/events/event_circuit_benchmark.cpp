// The event update of a busy town: 60 townspeople on endless circuits in
// their background queues (walk, turn, loop a motion, vanish and reappear at
// an event point), 10 doors swinging open and shut and 20 map effects
// repeating without end, for 2,000 frames. A stand-in for the body pass moves
// each figure by its frame's displacement. The figure is the CPU time of the
// event update (with the running effects' step) per frame.
#include <benchmark/benchmark.h>

#include <d3dx8.h>

#include <map>
#include <vector>

#include "Animation/TSceneKeyFactory.h"
#include "Char/TCharacter.h"
#include "Char/TCharacterControl.h"
#include "Event/TEventManager.h"
#include "Event/TEventObject.h"
#include "EventCommand/TCharacterCommands.h"
#include "EventCommand/TDoorCommand.h"
#include "EventCommand/TMapEffectCommand.h"
#include "Global/GameState.h"
#include "Map/TMapEventRecord.h"
#include "Map/TMapPart.h"
#include "characters/character_fixture.h"
#include "formats/effect_mta_writer.h"
#include "support/empty_field_tables.h"
#include "support/interface_bench.h"
#include "support/memory_stream.h"
#include "support/temp_dir.h"

namespace {

using namespace vornSDK;
using Command = VTL::smart_ptr<TEventCommand>;

constexpr uint32_t Townspeople = 60;
constexpr uint32_t Doors = 10;
constexpr uint32_t MapEffects = 20;
constexpr uint32_t EffectId = 120;
constexpr uint32_t Frames = 2000;

D3DXMATRIX Identity() {
  D3DXMATRIX m;
  D3DXMatrixIdentity(&m);
  return m;
}

// Walk out and back, turn, play a motion, vanish and reappear at the start.
void FileCircuit(TEventObject& object, uint32_t index) {
  const float x = static_cast<float>(index % 10) * 4.0f;
  const float z = static_cast<float>(index / 10) * 4.0f;
  object.AddCommand(Command(new TWalkToPointCommand(&object, D3DXVECTOR3(x + 3.0f, 0.0f, z), 1)), true);
  object.AddCommand(Command(new TTurnToDirectionCommand(&object, 0.0f, 0.0f, 1.0f, 20)), true);
  object.AddCommand(Command(new TLoopMotionCommand(&object, 1, 2, 1)), true);
  object.AddCommand(Command(new TWalkToPointCommand(&object, D3DXVECTOR3(x, 0.0f, z), 1)), true);
  object.AddCommand(Command(new TWarpEventObjectCommand(&object, 40, index)), true);
}

// One short effect of one null object: each play runs for a few frames.
void LoadEffects(TEventManager& events) {
  vorn_tools::EffectTable table{EffectId, "fx", 5, {}};
  table.rows.push_back(vorn_tools::MakeObjectNameRow({{0, "null"}}));
  const vorn_tools::MtaImage image = vorn_tools::WriteEffectMta({table});
  Common::CMemoryStream stream = vorn_test::MemoryStreamOf(image.bytes);
  events.LoadEffectSet(stream, new TSceneKeyFactory);
}

// Every 10 frames, without end, as a counted map-effect record asks.
void FileMapEffect(TEventObject& object, uint32_t index) {
  TMapEffectEntry entry;
  entry.effectId = EffectId;
  entry.offset = D3DXVECTOR3(0.0f, 1.0f, 0.0f);
  entry.factor = 1.0f;
  entry.playsLeft = TMapEffectEntry::Endless;
  entry.interval = 10;
  entry.countdown = static_cast<uint16_t>(index % 10);
  object.AddCommand(Command(new TMapEffectCommand(&object, false, 0, {entry})), true);
}

void EventCircuits(benchmark::State& state) {
  vorn_test::TempDir dir;
  if (!vorn_bench::StartWithInterfacePacks(state, dir)) return;
  // The doors play no sound: there is no sound device here.
  FieldStopFlag = 1;
  vorn_test::InstallEmptyFieldTables();
  TEventManager& events = *GetEventManager();
  LoadEffects(events);
  const VTL::smart_ptr<DX8::CFrame> scene = DX8::CreateFrame("Scene", Identity());
  std::map<uint32_t, TPlacementRecord> points;
  for (uint32_t i = 0; i < Townspeople; ++i) {
    points[i] = TPlacementRecord{i, D3DXVECTOR3(static_cast<float>(i % 10) * 4.0f, 0.0f, static_cast<float>(i / 10) * 4.0f),
                                 D3DXVECTOR3(0, 0, 1)};
  }
  events.LoadMapEvents({}, points, nullptr, scene, DX8::CreateFrame("Camera", Identity()),
                       DX8::CreateFrame("Target", Identity()));
  DX8::CMesh8 mesh = character_test::MotionMesh(std::vector<uint16_t>(30, 12));
  std::vector<TCharacter*> figures;
  for (uint32_t i = 0; i < Townspeople; ++i) {
    VTL::smart_ptr<TCharacter> figure =
        character_test::MakeCharacter(scene, points[i].position, 0.4f, TCharacter::RankEventFigure, &mesh);
    figure->GetCollisionQuery()->hitFloor = 0;
    VTL::smart_ptr<TEventObject> object(new TEventObject(100 + i, figure));
    events.AddEventObject(object);
    FileCircuit(*object, i);
    figures.push_back(figure.get());
  }
  std::vector<TEventObject*> doors;
  for (uint32_t i = 0; i < Doors; ++i) {
    TMapEventRecord record;
    record.number = 200 + i;
    record.name = "door";
    record.triggerKind = 2;
    record.triggerRadius = 1.0f;
    VTL::smart_ptr<TEventObject> door(new TEventObject(record, nullptr));
    events.AddEventObject(door);
    doors.push_back(door.get());
  }
  for (uint32_t i = 0; i < MapEffects; ++i) {
    TMapEventRecord record;
    record.number = 300 + i;
    record.name = "effect";
    VTL::smart_ptr<TEventObject> spot(new TEventObject(record, nullptr));
    spot->GetFrame()->localMatrix._41 = static_cast<float>(i) * 2.0f;
    spot->GetFrame()->SetDirty();
    events.AddEventObject(spot);
    FileMapEffect(*spot, i);
  }
  uint64_t frames = 0;
  for (auto _ : state) {
    for (uint32_t frame = 0; frame < Frames; ++frame) {
      for (TEventObject* door : doors) {
        if (!door->HasBackgroundCommands()) door->AddCommand(Command(new TDoorCommand(door, 1, 90.0f, 30, 0)), true);
      }
      events.Update();
      events.UpdateEffects();
      for (TCharacter* figure : figures) {
        // The body pass: the frame's way over the ground, the figure kept walking.
        const D3DXVECTOR3 way = *figure->GetDisplacement();
        figure->SetPosition(figure->GetPosition() + D3DXVECTOR3(way.x, 0.0f, way.z));
        *figure->GetVelocity() = D3DXVECTOR3(0.0f, TCharacter::Gravity, -0.08f);
      }
      ++frames;
    }
  }
  state.counters["cpu_per_frame"] =
      benchmark::Counter(static_cast<double>(frames), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
  // The map effects' plays still running at the end (each lasts a few frames).
  state.counters["effects_running"] = static_cast<double>(events.GetEffectSet().GetRunningEffects().size());
  ReleaseEventManager();
  FieldStopFlag = 0;
  DX8::CD3D8::GetInstance().Terminate();
}
BENCHMARK(EventCircuits)->Unit(benchmark::kMillisecond);

}  // namespace
