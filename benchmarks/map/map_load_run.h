// One map loaded again and again from an archive on the recording device, its
// CPU time a load: cold, every load from a freshly opened archive and an empty
// texture cache, as a map's first visit is; warm, over one archive with the
// textures kept.
#pragma once

#include <benchmark/benchmark.h>

#include <functional>
#include <string>

#include "support/counting_file_system.h"

namespace vorn_bench {

class MapLoadRun {
 public:
  // The device, the field's services and the archive at `archive`; false, with
  // the benchmark skipped, when the device does not start or the archive does
  // not open.
  bool Start(benchmark::State& state, const std::string& archive);
  // Loads `map` once an iteration; `afterLoad` (timed, keep it cheap) sees the
  // archive's counts after each load.
  void Time(benchmark::State& state, const std::string& map, bool cold,
            const std::function<void(const vorn_test::CountingFileSystem&)>& afterLoad = {});
  const vorn_test::CountingFileSystem& Files() const { return *files_; }
  ~MapLoadRun();

 private:
  bool Mount();

  std::string archive_;
  vorn_test::CountingFileSystem* files_ = nullptr;  // owned by the file system manager
  bool started_ = false;
};

}  // namespace vorn_bench
