// The device of the Direct3D benchmarks: CD3D8 on the recording or the OpenGL
// backend with a windowed back buffer of the given size and no settings file.
#pragma once

#include <benchmark/benchmark.h>
#include <platform/d3d8_testing.h>

#include <string>

#include "dx/dx8_3d/vornD3D8.h"
#include "support/d3d_builder.h"

namespace vorn_bench {

// False, with the benchmark skipped, when the device does not start.
inline bool StartDevice(benchmark::State& state, platform::D3DBackend backend, UINT width, UINT height,
                        D3DFORMAT depth = D3DFMT_UNKNOWN) {
  platform::SetD3DBackend(backend);
  auto* builder = new vorn_test::WindowedDeviceBuilder(width, height, depth);
  if (!vornSDK::DX8::CD3D8::GetInstance().Initialize(vornSDK::VTL::smart_ptr<vornSDK::DX8::ID3DDeviceBuilder>(builder),
                                                     std::string(), D3D_SDK_VERSION)) {
    state.SkipWithError("the device did not start");
    return false;
  }
  return true;
}

inline bool StartRecordingDevice(benchmark::State& state, UINT width, UINT height) {
  return StartDevice(state, platform::D3DBackend::Recording, width, height);
}

// Offscreen through EGL without a display.
inline bool StartGlDevice(benchmark::State& state, UINT width, UINT height) {
  return StartDevice(state, platform::D3DBackend::Gl, width, height, D3DFMT_D24S8);
}

}  // namespace vorn_bench
