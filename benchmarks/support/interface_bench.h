// Start of the benchmarks that draw the interface: the recording device at
// 640 x 480 with the interface's texture packs mounted from `dir`.
#pragma once

#include <benchmark/benchmark.h>

#include "support/bench_device.h"
#include "support/interface_textures.h"
#include "support/mounted_archive.h"
#include "support/temp_dir.h"

namespace vorn_bench {

// False (and the benchmark skipped with the reason) when either fails.
inline bool StartWithInterfacePacks(benchmark::State& state, const vorn_test::TempDir& dir) {
  if (!StartRecordingDevice(state, 640, 480)) return false;
  vorn_test::ArchiveFiles files;
  for (auto& [pack, bytes] : vorn_test::InterfacePacks()) files.push_back({pack, bytes});
  if (!vorn_test::MountArchive(dir, files)) {
    state.SkipWithError("the texture archive did not mount");
    return false;
  }
  return true;
}

}  // namespace vorn_bench
