// Local memory blocks and the memory status.
#include <windows.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <string>

// Provides local memory blocks from the C heap and a memory report read from /proc. A request for
// 0 bytes takes 1, so a null result means failure. Blocks must go back through LocalFree, which
// frees them with the matching C call.
HLOCAL WINAPI LocalAlloc(UINT flags, SIZE_T bytes) {
  void* block = (flags & LMEM_ZEROINIT) ? std::calloc(bytes ? bytes : 1, 1) : std::malloc(bytes ? bytes : 1);
  if (!block) SetLastError(ERROR_NOT_ENOUGH_MEMORY);
  return block;
}

HLOCAL WINAPI LocalFree(HLOCAL memory) {
  std::free(memory);
  return nullptr;
}

void WINAPI GlobalMemoryStatus(LPMEMORYSTATUS buffer) {
  if (!buffer) return;
  std::map<std::string, uint64_t> kib;  // /proc/meminfo gives kB
  std::ifstream info("/proc/meminfo");
  std::string key;
  uint64_t value;
  std::string unit;
  while (info >> key >> value) {
    // Takes the unit off the line, so that the next key starts on a fresh one.
    std::getline(info, unit);
    if (!key.empty() && key.back() == ':') key.pop_back();
    kib[key] = value;
  }
  // A key missing from the file reads as 0 through the map.
  const uint64_t total = kib["MemTotal"] * 1024;
  const uint64_t available = (kib.count("MemAvailable") ? kib["MemAvailable"] : kib["MemFree"]) * 1024;
  const uint64_t swapTotal = kib["SwapTotal"] * 1024;
  const uint64_t swapFree = kib["SwapFree"] * 1024;
  // A 32-bit program sees at most 4 GiB - 1 in each field and a 2 GiB
  // address space.
  const auto clamp = [](uint64_t bytes) { return static_cast<SIZE_T>(bytes > 0xFFFFFFFFull ? 0xFFFFFFFFull : bytes); };
  constexpr uint64_t kAddressSpace = 0x7FFE0000ull;
  uint64_t resident = 0;
  std::ifstream status("/proc/self/status");
  while (status >> key) {
    if (key == "VmRSS:") {
      status >> resident;
      resident *= 1024;
      break;
    }
    std::getline(status, unit);
  }
  std::memset(buffer, 0, sizeof *buffer);
  buffer->dwLength = sizeof *buffer;
  // With 8 GiB in total and 2 GiB available this gives 100 - 25 = 75 percent.
  buffer->dwMemoryLoad = total ? static_cast<DWORD>(100 - (available * 100) / total) : 0;
  buffer->dwTotalPhys = clamp(total);
  buffer->dwAvailPhys = clamp(available);
  buffer->dwTotalPageFile = clamp(total + swapTotal);
  buffer->dwAvailPageFile = clamp(available + swapFree);
  buffer->dwTotalVirtual = clamp(kAddressSpace);
  // Address space in use is estimated by the resident size.
  buffer->dwAvailVirtual = clamp(resident < kAddressSpace ? kAddressSpace - resident : 0);
}
