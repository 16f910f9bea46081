// Replays inputs through a fuzz target without libFuzzer (after its
// LLVMFuzzerInitialize, where it has one): every file named on
// the command line, and every file below every folder named there (the
// target's corpus and the inputs that once found a fault). A sanitizer report
// or a crash ends the program; an input that takes longer than the time bound
// or raises the peak memory past the memory bound fails the replay.
#include <sys/resource.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "fuzz_support.h"

// The optional set-up libFuzzer runs before the first input.
extern "C" __attribute__((weak)) int LLVMFuzzerInitialize(int* argc, char*** argv);

namespace {

constexpr double TimeBoundSeconds = 2.0;
constexpr long MemoryBoundKiB = 512L * 1024;

long PeakKiB() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_maxrss;
}

std::vector<std::filesystem::path> InputsOf(int argc, char** argv) {
  std::vector<std::filesystem::path> inputs;
  for (int i = 1; i < argc; ++i) {
    const std::filesystem::path named(argv[i]);
    if (std::filesystem::is_directory(named)) {
      for (const auto& entry : std::filesystem::recursive_directory_iterator(named)) {
        if (entry.is_regular_file()) inputs.push_back(entry.path());
      }
    } else if (std::filesystem::exists(named)) {
      inputs.push_back(named);
    }
  }
  std::sort(inputs.begin(), inputs.end());
  return inputs;
}

}  // namespace

int main(int argc, char** argv) {
  const std::vector<std::filesystem::path> inputs = InputsOf(argc, argv);
  if (inputs.empty()) {
    std::fprintf(stderr, "no inputs to replay\n");
    return 2;
  }
  if (LLVMFuzzerInitialize != nullptr) LLVMFuzzerInitialize(&argc, &argv);
  const long baseline = PeakKiB();
  int failed = 0;
  for (const auto& path : inputs) {
    std::ifstream in(path, std::ios::binary);
    const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const std::clock_t start = std::clock();
    LLVMFuzzerTestOneInput(bytes.data(), bytes.size());
    const double seconds = static_cast<double>(std::clock() - start) / CLOCKS_PER_SEC;
    const long grown = PeakKiB() - baseline;
    if (seconds > TimeBoundSeconds || grown > MemoryBoundKiB) {
      std::fprintf(stderr, "%s: %.2f s of CPU, peak memory %ld KiB above the start: over the bound\n",
                   path.c_str(), seconds, grown);
      ++failed;
    }
  }
  std::printf("%zu passed, %d failed\n", inputs.size() - failed, failed);
  return failed == 0 ? 0 : 1;
}
