#include <platform/not_supported.h>

#include <cstdio>
#include <mutex>
#include <set>

namespace platform {

void LogNotSupported(const char* function, const std::string& what) {
  // Never destroyed: a note may come from another thread while the process ends.
  static std::mutex* mutex = new std::mutex;
  static std::set<std::string>* said = new std::set<std::string>;
  std::lock_guard<std::mutex> lock(*mutex);
  if (!said->insert(std::string(function) + ":" + what).second) return;
  std::fprintf(stderr, "platform: %s: not supported: %s\n", function, what.c_str());
}

}  // namespace platform
