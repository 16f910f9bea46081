// 10,000 ChooseEnemyAiAction decisions on the sample game's tables: three
// field enemies chase one target (first, middle and last chaser), each
// decision from a different enemy, band and state of its partner, so every
// AI id of the first sample monster is drawn. Goal: at most 200 ns a
// decision and no allocation.
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <new>
#include <vector>

#include "Animation/TAnimationList.h"
#include "Char/TCharacter.h"
#include "Char/TCharacterModel.h"
#include "Char/charstate/TCharState.h"
#include "Enemy/EnemyAiDecisions.h"
#include "Enemy/EnemyAiTables.h"
#include "Field/TFieldManager.h"
#include "Global/SharedServices.h"
#include "Status/TStatusManager.h"
#include "support/d3dx_matrices.h"
#include "support/empty_field_tables.h"
#include "support/sample_game_dir.h"
#include "support/two_sphere_method.h"

namespace {

std::atomic<bool> counting{false};
std::atomic<long> allocations{0};

}  // namespace

void* operator new(std::size_t size) {
  if (counting.load(std::memory_order_relaxed)) allocations.fetch_add(1, std::memory_order_relaxed);
  if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
  throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

namespace {

using namespace vornSDK;
using VTL::smart_ptr;

constexpr int Decisions = 10000;

class TKindState : public TCharState {
 public:
  TKindState(TCharacter* owner, uint8_t kind) : TCharState(owner), kind(kind) {}
  void Enter() override {}
  bool UpdateLogic() override { return false; }
  bool UpdateMovement() override { return false; }
  bool UpdateMotion() override { return false; }
  void Leave() override {}
  uint8_t GetActionKind() const override { return kind; }
  uint8_t kind;
};

smart_ptr<TCharacter> MakeCharacter(const smart_ptr<DX8::CFrame>& scene, const smart_ptr<TAnimationList>& motions) {
  smart_ptr<DX8::CFrame> body = DX8::CreateFrame("body", vorn_test::Identity());
  smart_ptr<DX8::CFrame> visual = DX8::CreateFrame("visual", vorn_test::Identity());
  body->AddChild(visual);
  scene->AddChild(body);
  smart_ptr<TCharacterModel> model(
      new TCharacterModel(body, visual, nullptr, DX8::CreateFrame("shadow", vorn_test::Identity()), nullptr, {}));
  smart_ptr<TCharacter> character(new TCharacter(body, model, 0.5f, motions, {}));
  character->SetBattleMethod(smart_ptr<TBattleMethod>(new vorn_bench::TTwoSphereMethod(character.get())));
  return character;
}

void BM_ChooseEnemyAiAction(benchmark::State& state) {
  vorn_test::SampleGameDir game(VORN_SAMPLE_MANIFEST);
  vorn_test::InstallEmptyFieldTables();
  ReleaseFieldManager();
  ReleaseStatusManager();
  TFieldManager* field = GetFieldManager();
  field->CreateObjectManager("bench.bmap");
  ResourceFileSystems = game.OpenArchives({"main.cr"});
  LoadEnemyAiTable();
  LoadEnemyAttackAiTable();
  {
    TStatusManager statuses(*ResourceFileSystems);
    const smart_ptr<TMonsterData> kind = statuses.GetMonsterDataTable().begin()->second;
    smart_ptr<DX8::CFrame> scene = DX8::CreateFrame("Scene", vorn_test::Identity());
    const smart_ptr<TAnimationList> motions = TAnimationList::CreateEmpty("bench.ani");
    smart_ptr<TCharacter> target = MakeCharacter(scene, motions);
    target->ChangeState(smart_ptr<TCharState>(new TKindState(target.get(), 0)));
    field->AddCharacter(target.get());
    std::vector<smart_ptr<TCharacter>> enemies;
    std::vector<smart_ptr<TEnemyStatus>> enemyStatuses;
    for (int i = 0; i < 3; ++i) {
      smart_ptr<TCharacter> enemy = MakeCharacter(scene, motions);
      enemy->ChangeState(smart_ptr<TCharState>(new TKindState(enemy.get(), 0)));
      (*field->GetEnemies())[enemy->GetId()] = enemy;
      smart_ptr<TEnemyStatus> status(new TEnemyStatus);
      status->monsterData = kind;
      status->targetFound = 1;
      status->TargetId = target->GetId();
      GetStatusManager()->AddEnemyStatus(enemy->GetId(), status);
      field->AddChaser(target->GetId(), enemy->GetId(), 0);
      enemies.push_back(enemy);
      enemyStatuses.push_back(status);
    }
    auto& last = static_cast<TKindState&>(*enemies[2]->GetState());
    auto& targetState = static_cast<TKindState&>(*target->GetState());
    EnemyAiAction action;
    uint64_t codes = 0;
    allocations = 0;
    counting = true;
    for (auto _ : state) {
      for (int i = 0; i < Decisions; ++i) {
        const int who = i % 3;
        TEnemyStatus& status = *enemyStatuses[who];
        status.DistanceBand = static_cast<uint16_t>((i / 3) % 4);
        status.ViewBlocked = (i % 17) == 0 ? 1 : 0;
        status.Rethink = (i % 5) == 0 ? 1 : 0;
        last.kind = static_cast<uint8_t>((i / 12) % 5);
        targetState.kind = static_cast<uint8_t>((i / 7) % 2);
        ChooseEnemyAiAction(action, status, enemies[who]->GetId());
        codes += action.code;
      }
    }
    counting = false;
    benchmark::DoNotOptimize(codes);
    state.counters["allocations"] = static_cast<double>(allocations.load());
    state.counters["s/decision"] = benchmark::Counter(static_cast<double>(Decisions),
                                                       benchmark::Counter::kIsIterationInvariantRate |
                                                           benchmark::Counter::kInvert);
    state.SetLabel("10,000 decisions, sample tables");
    field->GetEnemies()->clear();
    enemies.clear();
  }
  ResourceFileSystems.reset();
  ReleaseStatusManager();
  ReleaseFieldManager();
}
BENCHMARK(BM_ChooseEnemyAiAction)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
