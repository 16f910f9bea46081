// The frame-trace harness of the event tests: probe commands that note each
// execution and their end into one trace as (frame, command, what), and a
// driver that runs frames the way the field loops do (the manager's Update,
// or only its queues while the field is stopped, then the scene request).
// Traces are compared as tables.
#pragma once

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "Event/TEventCommand.h"
#include "Event/TEventManager.h"
#include "VTL/smart_ptr.h"

namespace event_test {

using vornSDK::VTL::smart_ptr;

enum class Step { Executed, Done };

struct TraceRow {
  uint32_t frame;
  std::string command;
  Step step;
  bool operator==(const TraceRow&) const = default;
};
using Trace = std::vector<TraceRow>;
std::ostream& operator<<(std::ostream& out, const TraceRow& row);

// The frame counter and the rows noted since the last Take.
class FrameTrace {
 public:
  void Note(const std::string& command, Step step) { rows.push_back({frame, command, step}); }
  Trace Take() {
    Trace taken;
    taken.swap(rows);
    return taken;
  }
  uint32_t frame = 0;

 private:
  Trace rows;
};

// A command that is done at its `executions`-th execution (1: at once). With
// `instant` it answers IsDone by executing, as commands that take effect at
// the front of their queue do.
class ProbeCommand : public TEventCommand {
 public:
  ProbeCommand(FrameTrace& trace, std::string name, uint32_t channel, uint32_t executions = 1, bool instant = false)
      : trace(trace), name(std::move(name)), channel(channel), left(executions), instant(instant) {}

  bool Execute() override;
  uint32_t GetChannel() const override { return channel; }
  TEventObject* GetEventObject() const override { return object; }
  TEventActor* GetActor() const override { return actor; }
  bool IsDone() override { return instant ? Execute() : done; }

  TEventObject* object = nullptr;
  TEventActor* actor = nullptr;
  // Run inside the execution that finishes the command.
  void (*onDone)() = nullptr;

 private:
  FrameTrace& trace;
  std::string name;
  uint32_t channel;
  uint32_t left;
  bool instant;
};

// Files a probe with the manager; answers its serial.
uint32_t File(FrameTrace& trace, const std::string& name, uint32_t channel, uint32_t executions = 1);

// One frame of a field loop: Update (RunQueues while the field is stopped),
// then the scene request, then the frame counter.
SceneRequest RunFrame(FrameTrace& trace);
// Frames until no event runs (at most `limit`); the frames run.
uint32_t RunUntilIdle(FrameTrace& trace, uint32_t limit = 1000);

}  // namespace event_test
