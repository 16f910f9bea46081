// One field frame of 60 characters with two body spheres each: every
// character's Update with a state that only falls, then the body pass: every
// ordered pair through CollideWithBody and every body through CollideWithMap
// on a flat world. Goal: at most 0.5 ms of CPU time a frame.
#include <benchmark/benchmark.h>

#include <vector>

#include "Animation/TAnimationList.h"
#include "Char/TCharacter.h"
#include "Char/TCharacterModel.h"
#include "Char/charstate/TCharState.h"
#include "Char/composite/TBattleMethod.h"
#include "Common/vornMemoryStream.h"
#include "Map/TMapCollision.h"
#include "collision/collision_fixtures.h"
#include "formats/ani_writer.h"
#include "support/d3dx_matrices.h"
#include "support/memory_stream.h"
#include "support/two_sphere_method.h"

namespace {

using namespace vornSDK;
using namespace vornSDK::DX8;
using VTL::smart_ptr;

// Has no logic of its own: it starts motion 0 and leaves the frame's work to the inherited Fall
// and StepBodyMotion.
class TFallingState : public TCharState {
 public:
  using TCharState::TCharState;
  void Enter() override { StartMotion(0); }
  bool UpdateLogic() override { return false; }
  bool UpdateMovement() override { return Fall(TCharacter::Gravity); }
  bool UpdateMotion() override { return StepBodyMotion(true); }
  void Leave() override {}
};

using vorn_bench::TTwoSphereMethod;

// Writes a one-motion animation to memory and reads it back through CMeshAnimation, so no file is
// needed. The names P0 and P1 in the motion appear again in the table that pairs them with 0 and
// 1; rename them together.
CMesh8 WalkingMesh() {
  Common::CMemoryStream stream =
      vorn_test::MemoryStreamOf(vorn_tools::WriteAni({{0, "walk", {{0, "P0"}, {39, "P1"}}, {}}}));
  CMesh8 mesh;
  mesh.GetMeshData().animation = smart_ptr<CMeshAnimation>(new CMeshAnimation(stream, {{"P0", 0}, {"P1", 1}}));
  return mesh;
}

void BM_CharacterFrame(benchmark::State& bench) {
  smart_ptr<CCollisionMesh> floor(new CCollisionMesh);
  // The floor reaches 50 each way from the origin, while the block starts within x 0 to 8.1 and z
  // 0 to 4.5, which leaves room for characters to be pushed outwards.
  collision_test::Collect(*floor, collision_test::FloorQuad(-50, -50, 50, 50));
  TMapCollision world(floor, 2.5f, 2.5f);
  world.Build();
  smart_ptr<CFrame> scene = CreateFrame("Scene", vorn_test::Identity());
  const CMesh8 walking = WalkingMesh();
  const smart_ptr<TAnimationList> list = TAnimationList::Create("walk.ani");
  std::vector<smart_ptr<TCharacter>> characters;
  for (int i = 0; i < 60; ++i) {
    // A 10 x 6 block 0.9 apart: neighbours overlap and push.
    smart_ptr<CFrame> body = CreateFrame("body", vorn_test::Translation(0.9f * (i % 10), 0.0f, 0.9f * (i / 10)));
    smart_ptr<CFrame> visual = CreateFrame("visual", vorn_test::Identity());
    body->AddChild(visual);
    scene->AddChild(body);
    // The model gets the mesh that AddMesh returns, not walking, which is const and serves all 60
    // characters.
    CMesh8* main = &visual->AddMesh(walking);
    smart_ptr<TCharacterModel> model(
        new TCharacterModel(body, visual, main, CreateFrame("shadow", vorn_test::Identity()), nullptr, {}));
    smart_ptr<TCharacter> character(new TCharacter(body, model, 0.5f, list, {}));
    // Ranks alternate 2, 3 along a row. Characters i and i + 10 have the same parity, so
    // neighbours in x differ in rank while neighbours in z share it.
    character->SetBodyRank(static_cast<uint8_t>(2 + i % 2));
    character->SetBattleMethod(smart_ptr<TBattleMethod>(new TTwoSphereMethod(character.get())));
    character->ChangeState(smart_ptr<TCharState>(new TFallingState(character.get())));
    characters.push_back(character);
  }
  // Nothing is reset between iterations: each frame starts from the positions the last one left.
  for (auto _ : bench) {
    for (const auto& character : characters) character->Update();
    // 60 x 59 = 3540 calls a frame; each pair is met twice, once from either side.
    for (const auto& a : characters) {
      for (const auto& b : characters) {
        if (a.get() != b.get()) a->CollideWithBody(b.get());
      }
    }
    // Runs after the pushes, so the map check sees the positions they left.
    for (const auto& character : characters) character->CollideWithMap(&world);
  }
  bench.SetLabel("60 characters, 2 spheres each");
}
BENCHMARK(BM_CharacterFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
