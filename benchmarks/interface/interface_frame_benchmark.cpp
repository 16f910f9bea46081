// One frame of every interface part queued and flushed on the recording
// device: the cursor, the seven arrows, the notice banner, the damage figures,
// the status panel with its ten charge rings, the target label and 30 popups.
// One draw of the whole interface manager with 300 window records and 300
// text lines in 20 lists besides every widget, the clock and the fade. Both on
// the recording device with its call log off, counting the frame's heap
// allocations (allocs_per_frame). And the animation-sound lookup of every
// character's sound key, 1,000 a pass, which must allocate nothing.
#include <benchmark/benchmark.h>

#include "Global/GameState.h"
#include "Global/SharedServices.h"
#include "Field/TFieldManager.h"
#include "Interface/TInterfaceManager.h"
#include "Item/TItemManager.h"
#include "Map/TMapMarker.h"
#include "Status/TStatusManager.h"
#include "Sound/TSoundManager.h"
#include "dx/dx8_3d/vornFont8.h"
#include "dx/dx8_3d/vornTextCache8.h"
#include "formats/sound_mapping_table_writer.h"
#include "support/counted_allocations.h"
#include "support/interface_bench.h"
#include "support/empty_field_tables.h"
#include "support/sound_world.h"

namespace {

using namespace vornSDK;

bool StartInterface(benchmark::State& state, vorn_test::TempDir& dir) {
  if (!vorn_bench::StartWithInterfacePacks(state, dir)) return false;
  DX8::SetSpriteScreenSize(640, 480, 640, 480);
  GameFontId = DX8::CreateTextCache(DX8::CFont8(6, 12, "ＭＳ ゴシック"), 512, 512);
  FieldKind = 0;
  return true;
}

// At the origin, looking along +z over the whole screen.
void PlaceCamera(DX8::CCamera& camera) {
  camera.SetPerspective(0.1f, 100.0f, 60.0f, 640, 480);
  D3DXMATRIX eye;
  D3DXMatrixIdentity(&eye);
  camera.Update(*DX8::CreateFrame("eye", eye));
}

// Every part has something to show in every frame: a notice at rest, figures
// in, the target label and 30 popups.
void KeepEveryPartBusy(TInterfaceManager& manager) {
  manager.ShowNotice("宝箱を開けた", true);
  manager.ShowDamage(1234, 12, 56);
  manager.ShowTarget(1);
  manager.GetTargetLabel().SetInfo({"スライム", 3, 37, 100});
  while (manager.GetPopups().size() < 30) {
    manager.AddDamagePopup(static_cast<int32_t>(manager.GetPopups().size() * 37), 0.1f, 0.0f, 10.0f);
  }
  for (int i = 0; i < 12; ++i) manager.GetNoticeBanner().Update(), manager.GetDamageDisplay().Update();
}

// Times `frame` with every part kept busy untimed, after one frame that makes
// what the later ones keep, counting the timed frames' allocations.
template <class Frame>
void TimeFrames(benchmark::State& state, TInterfaceManager& manager, Frame frame) {
  KeepEveryPartBusy(manager);
  frame();
  long allocated = 0;
  for (auto _ : state) {
    state.PauseTiming();
    KeepEveryPartBusy(manager);
    state.ResumeTiming();
    allocated += vorn_bench::CountAllocations(frame);
  }
  state.counters["allocs_per_frame"] =
      benchmark::Counter(static_cast<double>(allocated), benchmark::Counter::kAvgIterations);
}

void InterfaceFrame(benchmark::State& state) {
  InstallEmptyItemManager();  // hand-made items, no item tables
  vorn_test::TempDir dir;
  if (!StartInterface(state, dir)) return;
  TInterfaceManager& manager = *GetInterfaceManager();
  DX8::CCamera camera;
  PlaceCamera(camera);
  manager.SetCamera(&camera);
  manager.menuActive = true;
  for (auto& arrow : manager.arrowMarkers) arrow.opacity = 1.0f;
  TStatusPanelView view;
  for (TStatusPanelSide* side : {&view.weapon, &view.ring}) {
    side->equipped = true;
    side->level = 5;
    side->holdFrames = 60;
    side->holdGrade = 5;
    side->durability = 0.1f;
    for (auto& socket : side->sockets) socket = manager.GetSprite("hole_void00");
  }
  view.hpRatio = 0.6f;
  view.healPoolRatio = 0.2f;
  view.hp = 456;
  IDirect3DDevice8* device = DX8::CD3D8::GetInstance().device.get();
  // The recording device's log of calls is not the frame's work.
  platform::SetD3DCallLogging(false);
  auto frame = [&] {
    manager.menuCursor.Update();
    for (auto& arrow : manager.arrowMarkers) arrow.Update();
    manager.menuCursor.Draw();
    for (auto& arrow : manager.arrowMarkers) arrow.Draw();
    manager.GetTargetLabel().Draw();
    for (const auto& popup : manager.GetPopups()) popup->Draw(camera);
    device->BeginScene();
    manager.statusPanel.Draw(view);
    manager.GetDamageDisplay().Draw();
    manager.GetNoticeBanner().Draw();
    DX8::FlushSprites();
    device->EndScene();
  };
  TimeFrames(state, manager, frame);
  platform::SetD3DCallLogging(true);
  TInterfaceManager::Release();
  DX8::ReleaseTextCaches();
  DX8::CD3D8::GetInstance().Terminate();
}
BENCHMARK(InterfaceFrame)->Unit(benchmark::kMicrosecond);

void InterfaceManagerDraw(benchmark::State& state) {
  InstallEmptyItemManager();  // hand-made items, no item tables
  vorn_test::TempDir dir;
  if (!StartInterface(state, dir)) return;
  vorn_test::InstallEmptyFieldTables();
  platform::SetD3DCallLogging(false);
  TInterfaceManager& manager = *GetInterfaceManager();
  DX8::CCamera camera;
  PlaceCamera(camera);
  manager.Setup(&camera, VTL::smart_ptr<TMapMarker>(new TTownMapMarker(16, 16, "")));
  MapAllowedFlag = 1;
  MinimapMode = 0;
  const char* frames[] = {"256x32", "160x32", "128x32", "hole", "wepon8", "green", "m96x32"};
  for (int list = 0; list < 20; ++list) {
    const std::string name = "list" + std::to_string(list);
    TWindowList& windows = *manager.GetWindowList(name);
    TTextList& texts = *manager.GetTextList(name);
    for (int i = 0; i < 15; ++i) {
      const float y = static_cast<float>(16 * i);
      windows.emplace_back("w", frames[(list + i) % 7], static_cast<float>(30 * list), y, 0.8f, 0, 48);
      if (i % 3 == 0) {
        texts.emplace_back("アイテム" + std::to_string(list * 15 + i), static_cast<float>(30 * list), y, 1.0f, 128.0f,
                           16.0f, 0);
      } else {
        texts.emplace_back("ロングソード +" + std::to_string(i), 1.0f, 0.8f, 0.2f, 0.9f, 30 * list, 16 * i, 0);
      }
    }
  }
  manager.menuActive = true;
  for (auto& arrow : manager.arrowMarkers) arrow.opacity = 1.0f;
  manager.fadeLevel = 0.3f;
  GetStatusManager()->GetHeroStatus()->EnterExtraClass();
  GetFieldManager()->SetTimeLeft(8400);
  IDirect3DDevice8* device = DX8::CD3D8::GetInstance().device.get();
  auto frame = [&] {
    device->BeginScene();
    manager.Draw();
    DX8::FlushSprites();
    device->EndScene();
  };
  TimeFrames(state, manager, frame);
  platform::SetD3DCallLogging(true);
  GetStatusManager()->GetHeroStatus()->ChangeClass(GetStatusManager()->GetHeroStatus()->GetCurrentClassBit());
  TInterfaceManager::Release();
  ReleaseFieldManager();
  ReleaseItemManager();
  ReleaseStatusManager();
  DX8::ReleaseTextCaches();
  DX8::CD3D8::GetInstance().Terminate();
}
BENCHMARK(InterfaceManagerDraw)->Unit(benchmark::kMicrosecond);

void FindAnimationSeLookups(benchmark::State& state) {
  vorn_test::SoundWorld world;
  ThreadObserverId = world.ObserverId();
  std::vector<vorn_tools::AniSeRow> rows;
  const char* animations[] = {"bt00.ani", "bt01.ani", "en000.ani", "en001.ani", "en002.ani", "en003.ani"};
  for (const char* animation : animations) {
    for (uint16_t motion = 0; motion < 40; ++motion) {
      for (uint8_t value = 1; value <= 3; ++value) rows.push_back({animation, motion, value, 3u + value, 1});
    }
  }
  if (!world.Mount({{"se.tbl", vorn_tools::MakeSoundTable({})},
                    {"AniToSeMapingTable.tbl", vorn_tools::MakeAniSeTable(rows)},
                    {"MtaToSeMapingTable.tbl", vorn_tools::MakeMtaSeTable({})}})) {
    state.SkipWithError("the sound files did not mount");
    return;
  }
  const TSoundManager& manager = *GetSoundManager();
  const std::vector<std::string> names(std::begin(animations), std::end(animations));
  size_t found = 0;
  long counted = 0;
  for (auto _ : state) {
    counted += vorn_bench::CountAllocations([&] {
      for (uint32_t i = 0; i < 1000; ++i) {
        found += manager.FindAnimationSe(names[i % names.size()], i % 44, i % 4) != nullptr;
      }
    });
  }
  benchmark::DoNotOptimize(found);
  state.counters["allocations"] = static_cast<double>(counted);
  if (counted != 0) state.SkipWithError("the lookups allocated");
  TSoundManager::Release();
}
BENCHMARK(FindAnimationSeLookups)->Unit(benchmark::kMicrosecond);

}  // namespace
