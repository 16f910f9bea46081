/*
 * Prints each distinct notice once to stderr, remembers it, and passes it to an optional sink. A
 * sink set late first receives the notices already given.
 */
#include <platform/notices.h>

#include <algorithm>
#include <cstdio>
#include <mutex>

namespace platform {
namespace {

struct Notices {
  std::mutex mutex;
  std::vector<std::string> lines;
  NoticeSink sink = nullptr;
};

Notices& State() {
  static auto* state = new Notices;  // a notice may come while the process ends
  return *state;
}

}  // namespace

void Notice(const std::string& text) {
  const std::string line = "platform: " + text;
  NoticeSink sink = nullptr;
  {
    Notices& state = State();
    std::lock_guard<std::mutex> lock(state.mutex);
    if (std::find(state.lines.begin(), state.lines.end(), line) != state.lines.end()) return;
    state.lines.push_back(line);
    sink = state.sink;
    std::fprintf(stderr, "%s\n", line.c_str());
    std::fflush(stderr);
  }
  // Called after the lock is released, so a sink may itself call Notice or NoticesGiven without
  // deadlock.
  if (sink) sink(line);
}

void SetNoticeSink(NoticeSink sink) {
  std::vector<std::string> earlier;
  {
    Notices& state = State();
    std::lock_guard<std::mutex> lock(state.mutex);
    // Setting the sink and copying the lines under one lock means a concurrent notice reaches the
    // new sink exactly once, by replay or directly.
    state.sink = sink;
    earlier = state.lines;
  }
  if (sink)
    for (const std::string& line : earlier) sink(line);
}

std::vector<std::string> NoticesGiven() {
  Notices& state = State();
  std::lock_guard<std::mutex> lock(state.mutex);
  return state.lines;
}

}  // namespace platform
