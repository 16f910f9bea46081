// The timed loop of the menu benchmarks: each iteration runs `prepare`
// untimed, then one Execute of the menu command and the draw of the
// interface's lists with the sprite flush on the recording device. The lists
// are emptied afterwards.
#pragma once

#include <benchmark/benchmark.h>

#include <platform/d3d8_testing.h>

#include "Interface/TInterfaceManager.h"
#include "dx/dx8_3d/vornD3D8.h"
#include "dx/dx8_3d/vornSprite8.h"

namespace vorn_bench {

// The interface's lists drawn and flushed as one frame of the device.
inline void DrawMenuLists() {
  IDirect3DDevice8* device = vornSDK::DX8::CD3D8::GetInstance().device.get();
  device->BeginScene();
  GetInterfaceManager()->Draw();
  vornSDK::DX8::FlushSprites();
  device->EndScene();
}

template <class Menu, class Prepare>
void TimeMenuFrames(benchmark::State& state, Menu& menu, Prepare prepare) {
  for (auto _ : state) {
    state.PauseTiming();
    prepare(menu);
    platform::ClearD3DCalls();
    state.ResumeTiming();
    menu.Execute();
    DrawMenuLists();
  }
  GetInterfaceManager()->ClearLists();
}

}  // namespace vorn_bench
