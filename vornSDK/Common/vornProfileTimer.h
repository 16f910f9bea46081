// Named stopwatches for profiling, on the fastest tick source of the machine:
// the time-stamp counter when the processor has one, else the performance
// counter.
#pragma once

#include <cstdint>
#include <string>

namespace vornSDK::Common {

class CProfileClock {
 public:
  // Probes the machine; with a time-stamp counter this takes one second.
  CProfileClock();
  // A clock with a given source and rate.
  CProfileClock(bool useTSC, uint64_t rate);

  bool UsesTSC() const { return useTSC_ != 0; }
  // Ticks per second.
  uint64_t GetRate() const { return rate_; }
  uint64_t GetTicks() const;

 private:
  int32_t useTSC_ = 0;
  uint64_t rate_ = 0;
};

// The process-wide clock, probed on first use (never before the program's
// entry, so no program start waits for the probe).
const CProfileClock& GetProfileClock();

class CProfileTimer {
 public:
  // A null format stands for "%f". The clock defaults to the process-wide one.
  explicit CProfileTimer(const char* name, const char* format = nullptr);
  CProfileTimer(const char* name, const char* format, const CProfileClock& clock);

  void SetFormat(const char* format);
  void Reset();
  void Start();
  void Stop();
  // Adds one measured interval, in ticks of the clock.
  void Add(int64_t ticks);

  const std::string& GetName() const { return name_; }
  const std::string& GetFormat() const { return format_; }
  uint32_t GetCount() const { return count_; }
  // Milliseconds.
  float GetMinimum() const { return minimum_; }
  float GetMaximum() const { return maximum_; }
  float GetTotal() const { return total_; }

 private:
  const CProfileClock* clock_;
  std::string name_;
  std::string format_;
  uint32_t count_ = 0;
  float minimum_ = 0;
  float maximum_ = 0;
  float total_ = 0;
  uint64_t startTicks_ = 0;
  uint64_t stopTicks_ = 0;
};

}  // namespace vornSDK::Common
