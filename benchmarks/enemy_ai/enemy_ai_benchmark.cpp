// 10,000 ChooseEnemyAiAction decisions on the sample game's tables: three
// field enemies chase one target (first, middle and last chaser), each
// decision from a different enemy, band and state of its partner, so every
// AI id of the first sample monster is drawn. Goal: at most 200 ns a
// decision and no allocation.
#include <benchmark/benchmark.h>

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
#include "enemy_ai/action_kind_state.h"
#include "support/counted_allocations.h"
#include "support/d3dx_matrices.h"
#include "support/empty_field_tables.h"
#include "support/sample_game_dir.h"
#include "support/two_sphere_method.h"

namespace {

using enemy_ai_test::TKindState;
using namespace vornSDK;
using VTL::smart_ptr;

constexpr int Decisions = 10000;

// Builds the frame chain scene, body, visual and a character on top of it. The battle method is
// set last because its constructor needs the pointer of the finished character.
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
  // Has to be in place before the two AI tables are loaded and before the status manager below is
  // built from it.
  ResourceFileSystems = game.OpenArchives({"main.cr"});
  LoadEnemyAiTable();
  LoadEnemyAttackAiTable();
  {
    TStatusManager statuses(*ResourceFileSystems);
    // Takes the first entry without a check, so the sample table must not be empty. The enemy
    // statuses keep only a plain pointer to this data, so kind has to outlive their use.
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
      status->MonsterData = kind.get();
      status->TargetFound = 1;
      status->TargetId = target->GetId();
      // The status manager and enemyStatuses share one status object, so what the loop writes
      // through the vector is what a lookup by id finds.
      GetStatusManager()->AddEnemyStatus(enemy->GetId(), status);
      field->AddChaser(target->GetId(), enemy->GetId(), 0);
      enemies.push_back(enemy);
      enemyStatuses.push_back(status);
    }
    // Unchecked casts that rely on the TKindState objects set above. The loop changes kind in
    // place; a ChangeState call would allocate and could leave these references dangling.
    auto& last = static_cast<TKindState&>(*enemies[2]->GetState());
    auto& targetState = static_cast<TKindState&>(*target->GetState());
    EnemyAiAction action;
    uint64_t codes = 0;
    // Zeroed and switched on only now, so that allocations of the setup are not counted.
    vorn_bench::allocations = 0;
    vorn_bench::counting = true;
    for (auto _ : state) {
      for (int i = 0; i < Decisions; ++i) {
        // The steps are nested: the enemy changes with each decision, the band every 3 and the
        // last chaser's kind every 12. Decision 100 has enemy 1, band 1, a clear view, a rethink,
        // last kind 3 and target kind 0. The inputs repeat after 7,140 decisions, so one iteration
        // covers the full cycle.
        const int who = i % 3;
        TEnemyStatus& status = *enemyStatuses[who];
        status.DistanceBand = static_cast<uint16_t>((i / 3) % 4);
        status.ViewBlocked = (i % 17) == 0 ? 1 : 0;
        status.Rethink = (i % 5) == 0 ? 1 : 0;
        last.kind = static_cast<uint8_t>((i / 12) % 5);
        targetState.kind = static_cast<uint8_t>((i / 7) % 2);
        ChooseEnemyAiAction(action, status, enemies[who]->GetId());
        // Summing the codes gives each decision a visible use; the sum goes to DoNotOptimize after
        // the loop.
        codes += action.code;
      }
    }
    // Switched off before the counters and the label are stored, since those may allocate
    // themselves.
    vorn_bench::counting = false;
    benchmark::DoNotOptimize(codes);
    // A total over the whole run, not a figure per decision.
    state.counters["allocations"] = static_cast<double>(vorn_bench::allocations.load());
    // An iteration of 2 ms gives 5 million decisions a second, inverted 200 ns, which is exactly
    // the goal.
    state.counters["s/decision"] = benchmark::Counter(static_cast<double>(Decisions),
                                                       benchmark::Counter::kIsIterationInvariantRate |
                                                           benchmark::Counter::kInvert);
    state.SetLabel("10,000 decisions, sample tables");
    // The field's references go first, then the local ones, and the block ends before the file
    // systems and managers are released.
    field->GetEnemies()->clear();
    enemies.clear();
  }
  ResourceFileSystems.reset();
  ReleaseStatusManager();
  ReleaseFieldManager();
}
BENCHMARK(BM_ChooseEnemyAiAction)->Unit(benchmark::kMicrosecond);

}  // namespace
