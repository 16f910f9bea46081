// One THitManager::Update: 100 live hits (never finishing, one re-hit a frame
// allowed) against 60 characters of four hit spheres each and 20 event hit
// objects, on the recording device. The characters stand in a 10 x 6 block,
// sides alternating like a chessboard; the hits hang under their owners'
// nodes and reach forward, so each hit reaches a few
// neighbours and passes the others by side or distance. Goal: at most 0.25 ms
// of CPU time a frame and no allocation once every contact is booked.
#include <benchmark/benchmark.h>

#include <vector>

#include "Animation/TAnimationList.h"
#include "Char/TCharacter.h"
#include "Char/TCharacterModel.h"
#include "Char/composite/TBattleMethod.h"
#include "Global/GameState.h"
#include "Hit/TEventHit.h"
#include "Hit/THit.h"
#include "Hit/THitManager.h"
#include "support/bare_character.h"
#include "support/bench_device.h"
#include "support/counted_allocations.h"
#include "support/d3dx_matrices.h"
#include "support/empty_field_tables.h"
#include "support/fixed_status.h"
#include "support/two_sphere_method.h"

namespace {

using namespace vornSDK;
using namespace vornSDK::DX8;
using VTL::smart_ptr;

constexpr int Columns = 10;
constexpr int Rows = 6;
constexpr int Hits = 100;
constexpr int EventHits = 20;

class TFourSphereMethod : public vorn_bench::TTwoSphereMethod {
 public:
  TFourSphereMethod(TCharacter* owner, uint32_t side) : TTwoSphereMethod(owner), side(side) {}
  void ReceiveHit(THit*) override { ++received; }
  uint32_t GetHitSphereCount() override { return 4; }
  uint16_t GetColCharCount() override { return 4; }
  void GetColCharInfo(uint16_t index, D3DXVECTOR3* centre, float* radius) override {
    *centre = owner->GetPosition();
    centre->y += 0.4f * static_cast<float>(index);
    *radius = 0.3f;
  }
  uint32_t GetSide() override { return side; }
  TCharStatus* GetStatus() override { return &status; }

  uint32_t side;
  long received = 0;
  vorn_test::TFixedStatus status;
};

class TSphereBody : public TEventHit {
 public:
  TSphereBody(uint32_t id, const D3DXVECTOR3& centre) : TEventHit(1, 0, 1, ModeElement, 1u << 1), centre(centre) {
    SetOwnerId(id);
  }
  bool HitCheckBody(THit& hit) override { return hit.TouchesSphere(centre, 0.5f); }
  // Never struck for good, so that every frame tests it again.
  void ReceiveHit(THit&) override {}
  D3DXVECTOR3 centre;
};

D3DXVECTOR3 Spot(int i) { return D3DXVECTOR3(1.5f * static_cast<float>(i % Columns), 0.0f, -1.5f * static_cast<float>(i / Columns)); }

void BM_HitManagerUpdate(benchmark::State& state) {
  if (!vorn_bench::StartRecordingDevice(state, 640, 480)) return;
  platform::SetD3DCallLogging(false);
  vorn_test::InstallEmptyFieldTables();
  GameOverFlag = 0;
  ReleaseHitManager();
  {
    THitManager& manager = *GetHitManager();
    THitRecord row;
    row.key = 1;
    row.frameSelector = 1;
    row.element = 1;
    row.unlimited = 1;
    row.rehitInterval = 1;
    manager.FileRecord(row);

    smart_ptr<CFrame> scene = CreateFrame("Scene", vorn_test::Identity());
    const smart_ptr<TAnimationList> motions = TAnimationList::CreateEmpty("bench.ani");
    std::vector<smart_ptr<TCharacter>> characters;
    for (int i = 0; i < Columns * Rows; ++i) {
      smart_ptr<TCharacter> character = vorn_bench::MakeBareCharacter(scene, Spot(i), motions);
      character->SetBattleMethod(smart_ptr<TBattleMethod>(new TFourSphereMethod(character.get(), (i + i / Columns) % 2)));
      manager.AddCharacter(character.get());
      characters.push_back(character);
    }
    for (int i = 0; i < EventHits; ++i) {
      manager.AddEventHit(smart_ptr<TEventHit>(new TSphereBody(100000u + i, Spot(i * 3) + D3DXVECTOR3(0.75f, 0, 0))));
    }
    std::vector<smart_ptr<THit>> hits;
    for (int i = 0; i < Hits; ++i) {
      smart_ptr<THit> hit;
      manager.CreateHit(hit, 1, characters[i % characters.size()].get(), nullptr, D3DXVECTOR3(0, 0.5f, 0),
                        D3DXVECTOR3(0, 0.5f, -1.2f), 0.5f);
      hits.push_back(hit);
    }
    // Every contact booked before the count starts.
    for (int frame = 0; frame < 3; ++frame) manager.Update();
    vorn_bench::allocations = 0;
    vorn_bench::counting = true;
    for (auto _ : state) manager.Update();
    vorn_bench::counting = false;
    long contacts = 0;
    for (const auto& character : characters) {
      contacts += static_cast<TFourSphereMethod&>(character->GetBattleMethod()).received;
    }
    state.counters["allocations"] = static_cast<double>(vorn_bench::allocations.load());
    state.counters["contacts/frame"] =
        benchmark::Counter(static_cast<double>(contacts), benchmark::Counter::kAvgIterations);
    state.SetLabel("100 hits, 60 characters of 4 spheres, 20 event hits");
    hits.clear();
    manager.Clear();
    characters.clear();
  }
  ReleaseHitManager();
  CD3D8::GetInstance().Terminate();
}
BENCHMARK(BM_HitManagerUpdate)->Unit(benchmark::kMicrosecond);

}  // namespace
