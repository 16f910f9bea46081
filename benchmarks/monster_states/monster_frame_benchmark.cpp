// One dungeon frame with the hero and 60 monsters of the first sample kind:
// 40 field enemies and 20 monsters on the hero's side, each with its real
// battle method, status and AI (the sample game's tables), started in a mix of
// states (searching, moving, dashing, attacking, flinching, lying, idling and
// following) and then left to their own decisions. A frame is the field
// manager's update (every character's state, motion keys and battle method),
// the body pass in the sample's walled arena and the hit manager's update, on
// the recording device. The bodies carry no motions, so every motion ends at once
// and the monsters decide every frame: the heavy end of a real frame.
// Goal: at most 2 ms of CPU time a frame.
#include <benchmark/benchmark.h>

#include <vector>

#include "Animation/TAnimationList.h"
#include "Char/TCharacter.h"
#include "Enemy/AllyStates.h"
#include "Enemy/EnemyActionStates.h"
#include "Enemy/EnemyAiAction.h"
#include "Enemy/EnemyAiTables.h"
#include "Enemy/EnemyReactionStates.h"
#include "Enemy/EnemySearchStates.h"
#include "Enemy/TAllyBattleMethod.h"
#include "Enemy/TEnemyBattleMethod.h"
#include "Event/TEventManager.h"
#include "Field/TBodyRegistry.h"
#include "Field/TFieldManager.h"
#include "Global/GameState.h"
#include "Global/SharedServices.h"
#include "Hit/THitManager.h"
#include "Map/TMapCollision.h"
#include "Map/TMapPart.h"
#include "Status/TStatusManager.h"
#include "dx/dx8_3d/vornCollisionMesh.h"
#include "enemy_ai/action_kind_state.h"
#include "support/bare_character.h"
#include "support/bench_device.h"
#include "support/empty_field_tables.h"
#include "support/sample_game_dir.h"
#include "support/two_sphere_method.h"

namespace {

using namespace vornSDK;
using VTL::smart_ptr;

constexpr int Enemies = 40;
constexpr int Allies = 20;

TCharState* EnemyState(TCharacter* enemy, int i) {
  switch (i % 6) {
    case 0:
      return new TEnemyFindState(enemy);
    case 1:
      return new TEnemyMoveState(enemy, ENEMY_FRONT, 2);
    case 2:
      return new TEnemyDashState(enemy, 3);
    case 3:
      return new TEnemyAttackState(enemy, 20);
    case 4:
      return new TEnemyDamageState(enemy, 1, 1.0f, 0);
    default:
      return new TEnemyDownState(enemy, 20);
  }
}

TCharState* AllyState(TCharacter* ally, int i) {
  switch (i % 5) {
    case 0:
      return new TAllyFollowState(ally);
    case 1:
      return new TAllyNeutralState(ally);
    case 2:
      return new TAllyMoveState(ally, ENEMY_FRONT, 2);
    case 3:
      return new TAllyAttackState(ally, 20);
    default:
      return new TAllyGuardState(ally);
  }
}

// Ten columns by six rows, 1.5 apart, in front of the hero and inside the
// arena's walls (8 from its centre).
D3DXVECTOR3 Place(int i) {
  return D3DXVECTOR3(static_cast<float>(i % 10) * 1.5f - 6.75f, 0.0f, static_cast<float>(i / 10) * 1.5f - 6.0f);
}

void BM_MonsterFrame(benchmark::State& state) {
  if (!vorn_bench::StartRecordingDevice(state, 640, 480)) return;
  platform::SetD3DCallLogging(false);
  vorn_test::SampleGameDir game(VORN_SAMPLE_MANIFEST);
  vorn_test::InstallEmptyFieldTables();
  ReleaseHitManager();
  ReleaseFieldManager();
  ReleaseStatusManager();
  TrainingFlag = 0;
  GameOverFlag = 0;
  TFieldManager* field = GetFieldManager();
  field->CreateObjectManager("arena.bmap");
  ResourceFileSystems = game.OpenArchives({"main.cr"});
  // The sample arena's walled body form.
  const TMapPart arena("arena.bmap", *ResourceFileSystems);
  DX8::CMesh8 walls(*ResourceFileSystems->OpenByName("0_" + arena.meshName), "", false);
  smart_ptr<DX8::CCollisionMesh> collision(new DX8::CCollisionMesh);
  collision->SetMesh(walls);
  smart_ptr<TMapCollision> world(
      new TMapCollision(collision, arena.GetCollisionCellWidth(), arena.GetCollisionCellDepth()));
  world->Build();
  SetCurrentCollisions(world, world, world);
  LoadEnemyAiTable();
  LoadEnemyAttackAiTable();
  {
    TStatusManager sample(*ResourceFileSystems);
    // The bare bodies have no model parts: the kind's spheres sit on the body.
    const smart_ptr<TMonsterData> kind(new TMonsterData(*sample.GetMonsterDataTable().begin()->second));
    for (auto& sphere : kind->CollisionSpheres) sphere.part = 0;
    GetStatusManager()->GetMonsterDataTable()[kind->MonsterId] = kind;
    smart_ptr<DX8::CFrame> scene = DX8::CreateFrame("Scene", vorn_test::Identity());
    const smart_ptr<TAnimationList> motions = TAnimationList::CreateEmpty("bench.ani");
    smart_ptr<TCharacter> hero = vorn_bench::MakeBareCharacter(scene, D3DXVECTOR3(0, 0, 6), motions);
    hero->SetBattleMethod(smart_ptr<TBattleMethod>(new vorn_bench::TTwoSphereMethod(hero.get())));
    hero->ChangeState(smart_ptr<TCharState>(new enemy_ai_test::TKindState(hero.get(), 0)));
    field->AddCharacter(hero.get());
    GetHitManager()->AddCharacter(hero.get());
    RegisterBody(hero.get());
    std::vector<smart_ptr<TCharacter>> monsters;
    for (int i = 0; i < Enemies + Allies; ++i) {
      smart_ptr<TCharacter> monster = vorn_bench::MakeBareCharacter(scene, Place(i), motions);
      monster->SetBodyRank(TCharacter::RankCharacter);
      const uint32_t id = monster->GetId();
      if (i < Enemies) {
        smart_ptr<TEnemyStatus> status(new TEnemyStatus(kind->MonsterId, 5, nullptr, Place(i)));
        GetStatusManager()->AddEnemyStatus(id, status);
        monster->SetBattleMethod(smart_ptr<TBattleMethod>(new TEnemyBattleMethod(monster.get())));
        status->TargetFound = 1;
        status->TargetId = hero->GetId();
        monster->ChangeState(smart_ptr<TCharState>(EnemyState(monster.get(), i)));
        field->GetObjectManager()->GetCharacters()[id] = monster;
      } else {
        smart_ptr<TAllyStatus> status(new TAllyStatus(hero->GetId(), kind->MonsterId, 5, 0));
        GetStatusManager()->AddAllyStatus(id, status);
        monster->SetBattleMethod(smart_ptr<TBattleMethod>(new TAllyBattleMethod(monster.get())));
        monster->ChangeState(smart_ptr<TCharState>(AllyState(monster.get(), i)));
        (*field->GetAllies())[id] = monster;
      }
      GetHitManager()->AddCharacter(monster.get());
      RegisterBody(monster.get());
      monsters.push_back(monster);
    }
    for (auto _ : state) {
      field->Update();
      UpdateBodies();
      GetHitManager()->Update();
      // Effects are only noted without a loaded effect set; keep the list short.
      GetEventManager()->ClearPlayedEffects();
    }
    state.counters["monsters"] = static_cast<double>(field->GetObjectManager()->GetCharacters().size() +
                                                     field->GetAllies()->size());
    state.SetLabel("hero and 60 monsters, sample AI");
    field->GetObjectManager()->GetCharacters().clear();
    field->GetAllies()->clear();
    monsters.clear();
  }
  ReleaseCurrentCollisions();
  ResourceFileSystems.reset();
  ReleaseHitManager();
  ReleaseStatusManager();
  ReleaseFieldManager();
  DX8::CD3D8::GetInstance().Terminate();
}
BENCHMARK(BM_MonsterFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
