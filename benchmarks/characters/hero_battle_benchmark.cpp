// One frame of the hero's battle method on the recording device: its per-frame
// steps with an 8-point weapon trail, both charge effects held, the kind-5
// lasting effect and a class skill's lasting effect, then 20 hits received
// from behind (each a contact effect, the damage roll and a knock-back).
// Goal: at most 50 us of CPU time a frame.
#include <benchmark/benchmark.h>

#include "Char/CharacterCreation.h"
#include "Char/composite/THeroBattleMethod.h"
#include "Event/TEventManager.h"
#include "Field/TFieldManager.h"
#include "Global/GameState.h"
#include "Global/SharedServices.h"
#include "Sound/TSoundManager.h"
#include "Hit/THit.h"
#include "HitEffect/TAfterImage.h"
#include "HitEffect/THitEffect.h"
#include "Input/TButtonTracker.h"
#include "Item/TItemManager.h"
#include "Status/TStatusManager.h"
#include "dx/dx8_3d/vornDrawPass.h"
#include "dx/dx8_3d/vornRenderMode.h"
#include "dx/dx8_3d/vornTexture8.h"
#include "sample_world/character_model_files.h"
#include "formats/msh_writer.h"
#include "support/bench_device.h"
#include "support/d3dx_matrices.h"
#include "support/empty_field_tables.h"
#include "support/sound_world.h"
#include "formats/sound_mapping_table_writer.h"
#include "support/mounted_archive.h"

namespace {

using namespace vornSDK;
using namespace vornSDK::DX8;
using namespace vorn_tools;
using VTL::smart_ptr;

constexpr int HitsPerFrame = 20;

// The archive the hero is built from, held in memory. The motion list has 135 entries of 24, and
// the trail's mesh is filed under TAfterImage::MeshName, so it follows that constant if the name
// changes.
vorn_test::ArchiveFiles HeroFiles() {
  return {
      {"bt00.ani", WriteAni(MakeMotionList(std::vector<uint16_t>(135, 24), 2))},
      {"cloth00.exm", WriteExm(MakeClothFile(8, 2))},
      {"shadow00_00.msh", WriteMsh(MakePartMesh("shadow00_00", "", 1))},
      {TAfterImage::MeshName, WriteMsh(MakeStripMsh("ef_swd", "strip", "", 22))},
  };
}

// Makes an item by hand and puts it in slot 0 of its kind with the item manager. Callers pass
// distinct serials, so the weapon and the ring stay apart.
smart_ptr<TItem> Equip(uint32_t kind, uint32_t serial) {
  smart_ptr<TItem> item(new TItem);
  item->kind = kind;
  item->serial = serial;
  item->durability = item->maxDurability = 1000;
  item->weaponValues[0] = 1.5f;
  item->weaponValues[1] = 0.5f;
  GetItemManager()->SetEquipped(kind, 0, item);
  return item;
}

void BM_HeroBattleFrame(benchmark::State& bench) {
  InstallEmptyItemManager();  // hand-made items, no item tables
  platform::SetD3DCallLogging(false);
  if (!vorn_bench::StartRecordingDevice(bench, 640, 480)) return;
  InstallRenderModeService();
  InstallDrawPassService();
  vorn_test::TempDir dir;
  if (!vorn_test::MountArchive(dir, HeroFiles())) {
    bench.SkipWithError("the hero's files did not mount");
    return;
  }
  vorn_test::InstallEmptyFieldTables();
  // The hits' sounds go to an empty effect bank.
  vorn_test::SoundWorld sound;
  ThreadObserverId = sound.ObserverId();
  if (!sound.Mount({{"se.tbl", vorn_tools::MakeSoundTable({})},
                    {"AniToSeMapingTable.tbl", vorn_tools::MakeAniSeTable({})},
                    {"MtaToSeMapingTable.tbl", vorn_tools::MakeMtaSeTable({})}})) {
    bench.SkipWithError("the sound files did not mount");
    return;
  }
  // The tracker is built on the input's raw pointer, so the input has to exist first and is reset
  // after the tracker at the end.
  SharedInput = smart_ptr<AppFrame::CInput>(new AppFrame::CInput("", 2));
  SharedButtonTracker = smart_ptr<TButtonTracker>(new TButtonTracker(SharedInput.get()));
  {
    // This block ends the lives of the scene, hero, items and hits before the managers and the
    // device are released below.
    smart_ptr<CFrame> scene = CreateFrame("Scene", vorn_test::Identity());
    smart_ptr<TCharacter> hero = CreateHero(true, {0, 0, 0}, {0, 0, 1}, scene);
    // The cast is to a reference, so a hero created with another battle method throws
    // std::bad_cast here instead of being measured.
    auto& method = dynamic_cast<THeroBattleMethod&>(hero->GetBattleMethod());
    const smart_ptr<TItem> weapon = Equip(TItem::KindWeapon, 1);
    const smart_ptr<TItem> ring = Equip(TItem::KindRing, 2);
    THeroStatus& status = *GetStatusManager()->GetHeroStatus();
    status.SetMaxHp(1000);

    // One record serves all the hits, which keep only its address. It is declared before them and
    // so outlives them.
    THitRecord row;
    row.reactionKind = 1;
    row.damageFactor = 1.0f;
    row.pushMode = 1;
    std::vector<smart_ptr<THit>> hits;
    for (int k = 0; k < HitsPerFrame; ++k) {
      smart_ptr<THit> hit(new THit);
      hit->record = &row;
      hit->side = 1;
      hit->level = 1;
      hit->basePower = 0;  // no damage: the status panel does not flash
      // Both points coincide, and the hits line up at z -2 with x running from 0 to 1.9 in steps
      // of 0.1.
      hit->pointA = hit->pointB = D3DXVECTOR3(0.1f * k, 0.0f, -2.0f);
      hits.push_back(hit);
    }
    method.SetAfterImage(1);
    // Fills the trail to its 8 points before timing starts, so that the first timed frame already
    // carries the full trail.
    for (int i = 0; i < 8; ++i) method.UpdateAfterImage();
    // Set by hand, since the loop below does not call the tracker's Update; the two counts stand
    // for buttons held long enough to charge.
    SharedButtonTracker->holdFrames[0] = 50;
    SharedButtonTracker->holdFrames[1] = 50;
    method.AddClassEffect(smart_ptr<THitEffect>(new THitEffect(552)));
    status.SetClassSkillCountdown(60000);
    TEventManager& events = *GetEventManager();
    for (auto _ : bench) {
      // Hit points and the kind-5 values are put back each time, so the drain of one iteration
      // does not carry into the next and the lasting effect does not run out however many
      // iterations are run.
      status.SetHp(1000);
      method.kind5Timer = 900;
      method.kind5Damage = 0;
      method.Update();
      for (const smart_ptr<THit>& hit : hits) method.ReceiveHit(hit.get());
      // Each iteration creates contact effects for 20 hits; without clearing both lists they would
      // pile up and later frames would measure a different load.
      events.ClearCreatedEffects();
      events.ClearPlayedEffects();
    }
    // Checked after the loop: a run whose trail is not at 8 points, or which lacks either charge
    // effect, is reported as an error, because its time would not cover the work named in the
    // label.
    if (!method.GetTrail() || method.GetTrail()->GetSampleCount() != 8) bench.SkipWithError("no 8-point trail");
    if (!method.weaponChargeEffect || !method.ringChargeEffect) bench.SkipWithError("no charge effects");
    bench.SetLabel("8-point trail, two charge effects, lasting effects, 20 hits");
    // The hero is ended while its scene and the managers still exist.
    hero->Terminate();
  }
  // The tracker goes before the input it points to, and the textures go before the device is
  // terminated.
  SharedButtonTracker.reset();
  SharedInput.reset();
  ReleaseItemManager();
  ReleaseEventManager();
  ReleaseFieldManager();
  TSoundManager::Release();
  vorn_test::UnmountArchive();
  CTexture8::ReleaseTextures(0);
  CD3D8::GetInstance().Terminate();
}
BENCHMARK(BM_HeroBattleFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
