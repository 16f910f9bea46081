// Reading every entry of a CRFS archive of about 100 MB of compressible data
// through the file-system manager, against inflating the same zlib entries
// already in memory. The archive is built in a temporary folder at start.
// Goal: the archive path at 90% or more of the raw inflate throughput.
#include <benchmark/benchmark.h>
#include <stdlib.h>
#include <windows.h>
#include <zlib.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "Utility/vornFileSystemManager.h"
#include "formats/crfs_writer.h"

using vornSDK::Utility::CFileSystemManager;
using vornSDK::Utility::CRFileSystem;
using vornSDK::VTL::smart_ptr;

namespace {

constexpr size_t kTotalBytes = 100u << 20;

struct Entry {
  std::string name;
  vorn_tools::Bytes packed;  // the zlib stream as stored
  size_t size = 0;
};

struct Fixture {
  std::filesystem::path folder;
  std::vector<Entry> entries;
  size_t totalBytes = 0;
  CFileSystemManager manager;

  Fixture() {
    std::string pattern = (std::filesystem::temp_directory_path() / "vorn-bench-XXXXXX").string();
    if (!mkdtemp(pattern.data())) std::abort();
    folder = pattern;
    // Text-like data from a small vocabulary: compresses about 3:1, like the
    // game's tables, meshes and scripts.
    std::mt19937 gen(12345);
    const char* words[] = {"mesh ", "frame ", "0.250000 ", "texture ", "-1.000 ", "vertex ", "index ", "ベル ",
                           "12 ", "animation ", "key ", "3.141593 ", "scene ", "\r\n", "effect ", "255 "};
    vorn_tools::CrfsWriter writer(vorn_tools::CrfsWriter::Options{0x10000, 0, 0, 0, 6});
    for (int i = 0; totalBytes < kTotalBytes; ++i) {
      const size_t size = (64u << 10) << (i % 6);  // 64 KB to 2 MB
      std::string data;
      data.reserve(size + 16);
      while (data.size() < size) {
        data += words[gen() % 16];
        if (gen() % 8 == 0) data += std::to_string(gen() % 100000);
      }
      data.resize(size);
      Entry e;
      e.name = "entry" + std::to_string(i) + ".msh";
      e.size = size;
      writer.AddFile(e.name, vorn_tools::Bytes(data.begin(), data.end()), vorn_tools::kCrfsZlib);
      e.packed = writer.Groups().back().entries.back().stored;
      entries.push_back(std::move(e));
      totalBytes += size;
    }
    writer.WriteFile(folder / "bench.cr");
    smart_ptr<CRFileSystem> fs(new CRFileSystem);
    if (!fs->Open((folder / "bench.cr").string()) || !manager.AddFileSystem(fs)) std::abort();
  }
  ~Fixture() {
    std::error_code ec;
    std::filesystem::remove_all(folder, ec);
  }
};

Fixture& Data() {
  static Fixture fixture;
  return fixture;
}

void BM_ArchiveThroughManager(benchmark::State& state) {
  Fixture& f = Data();
  std::vector<uint8_t> out(4u << 20);
  for (auto _ : state) {
    for (const auto& e : f.entries) {
      const auto stream = f.manager.OpenByName(e.name);
      if (!stream || stream->GetSize() != e.size || !stream->Read(out.data(), static_cast<uint32_t>(e.size))) {
        state.SkipWithError(("cannot read " + e.name).c_str());
        return;
      }
      benchmark::DoNotOptimize(out.data());
    }
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * f.totalBytes));
}

void BM_RawInflate(benchmark::State& state) {
  Fixture& f = Data();
  std::vector<uint8_t> out(4u << 20);
  for (auto _ : state) {
    for (const auto& e : f.entries) {
      uLongf size = static_cast<uLongf>(out.size());
      if (uncompress(out.data(), &size, e.packed.data(), static_cast<uLong>(e.packed.size())) != Z_OK ||
          size != e.size) {
        state.SkipWithError("inflate failed");
        return;
      }
      benchmark::DoNotOptimize(out.data());
    }
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * f.totalBytes));
}

// Repetitions of the two run interleaved in random order and the ratio is
// taken from their medians, so that load on the machine hits both alike.
BENCHMARK(BM_ArchiveThroughManager)->Unit(benchmark::kMillisecond)->MinTime(1)->Repetitions(9);
BENCHMARK(BM_RawInflate)->Unit(benchmark::kMillisecond)->MinTime(1)->Repetitions(9);

// Prints the throughput of the archive path relative to raw inflate (medians).
class RatioReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const auto& run : runs) {
      if (run.error_occurred) continue;
      // The median when repeated, else the single run.
      if (run.run_type == Run::RT_Aggregate ? run.aggregate_name != "median" : run.repetitions > 1) continue;
      const double seconds = run.GetAdjustedRealTime();
      if (run.benchmark_name().find("Archive") != std::string::npos) archive = seconds;
      if (run.benchmark_name().find("Raw") != std::string::npos) raw = seconds;
    }
  }
  void Finalize() override {
    ConsoleReporter::Finalize();
    if (archive > 0 && raw > 0) {
      std::printf("archive path throughput = %.1f%% of raw inflate (goal >= 90%%)\n", 100.0 * raw / archive);
    }
  }

 private:
  double archive = 0;
  double raw = 0;
};

}  // namespace

int main(int argc, char** argv) {
  platform::SetProgramArguments(argc, argv);
  std::vector<char*> args(argv, argv + argc);
  char interleave[] = "--benchmark_enable_random_interleaving=true";
  args.insert(args.begin() + 1, interleave);  // given flags still override
  int count = static_cast<int>(args.size());
  benchmark::Initialize(&count, args.data());
  const Fixture& f = Data();
  size_t packed = 0;
  for (const auto& e : f.entries) packed += e.packed.size();
  std::printf("%zu entries, %.1f MB of data in a %.1f MB archive\n", f.entries.size(), f.totalBytes / 1048576.0,
              packed / 1048576.0);
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  return 0;
}
