// The device of the Direct3D benchmarks: CD3D8 on the recording backend with a
// windowed back buffer of the given size and no settings file.
#pragma once

#include <benchmark/benchmark.h>
#include <platform/d3d8_testing.h>

#include <string>

#include "dx/dx8_3d/vornD3D8.h"
#include "support/d3d_builder.h"

namespace vorn_bench {

// False, with the benchmark skipped, when the device does not start.
inline bool StartRecordingDevice(benchmark::State& state, UINT width, UINT height) {
  platform::SetD3DBackend(platform::D3DBackend::Recording);
  auto* builder = new vorn_test::WindowedDeviceBuilder(width, height);
  if (!vornSDK::DX8::CD3D8::GetInstance().Initialize(vornSDK::VTL::smart_ptr<vornSDK::DX8::ID3DDeviceBuilder>(builder),
                                                     std::string(), D3D_SDK_VERSION)) {
    state.SkipWithError("the recording device did not start");
    return false;
  }
  return true;
}

}  // namespace vorn_bench
