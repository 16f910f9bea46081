/*
 * Runs the event manager frame by frame and records what its commands do. Probes write rows
 * stamped with the trace's current frame; RunFrame picks the stopped or running path and advances
 * that stamp last, so all rows of a frame share its number.
 */
#include "frame_trace.h"

#include "Global/GameState.h"

namespace event_test {

std::ostream& operator<<(std::ostream& out, const TraceRow& row) {
  return out << "{" << row.frame << ", " << row.command << ", " << (row.step == Step::Done ? "done" : "executed")
             << "}";
}

bool ProbeCommand::Execute() {
  // An execution after the end notes nothing and keeps the unsigned count from wrapping below 0.
  if (done) return true;
  trace.Note(name, Step::Executed);
  if (--left == 0) {
    done = true;
    trace.Note(name, Step::Done);
    if (onDone != nullptr) onDone();
  }
  return done;
}

uint32_t File(FrameTrace& trace, const std::string& name, uint32_t channel, uint32_t executions) {
  return GetEventManager()->AddCommand(smart_ptr<TEventCommand>(new ProbeCommand(trace, name, channel, executions)));
}

SceneRequest RunFrame(FrameTrace& trace) {
  if (FieldStopFlag == 0) {
    GetEventManager()->Update();
  } else {
    GetEventManager()->RunQueues();
  }
  SceneRequest request = GetEventManager()->TakeSceneRequest();
  ++trace.frame;
  return request;
}

uint32_t RunUntilIdle(FrameTrace& trace, uint32_t limit) {
  uint32_t frames = 0;
  // The limit keeps a command that does not finish from hanging the test.
  while (GetEventManager()->IsBusy() && frames < limit) {
    RunFrame(trace);
    ++frames;
  }
  return frames;
}

}  // namespace event_test
