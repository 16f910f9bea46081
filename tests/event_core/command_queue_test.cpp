// The command queue's frame, the serial numbers and the two waits.
#include <gtest/gtest.h>

#include "Event/TEventCommandQueue.h"
#include "Event/TWaitCommands.h"
#include "event_fixture.h"

namespace event_test {
namespace {

using Command = smart_ptr<TEventCommand>;

class CommandQueueTest : public EventTest {
 protected:
  // The probe records its steps in the trace. It is done after the given number of executions, and
  // an instant one executes itself when it is asked whether it is done.
  Command Probe(const std::string& name, uint32_t executions = 1, bool instant = false) {
    return Command(new ProbeCommand(trace, name, EventChannelMain, executions, instant));
  }
  // Runs the queue once a frame until it is empty; the frames it took.
  uint32_t RunToEmpty(TEventCommandQueue& queue, uint32_t limit = 100) {
    // The run that empties the queue is counted too. The trace's frame moves on after each run, so
    // steps are recorded under the frame in which they happened.
    uint32_t frames = 0;
    while (frames < limit) {
      ++frames;
      const bool empty = queue.Run();
      ++trace.frame;
      if (empty) break;
    }
    return frames;
  }
};

TEST_F(CommandQueueTest, OneRunDropsFinishedCommandsAndExecutesTheNextOnce) {
  TEventCommandQueue queue;
  EXPECT_TRUE(queue.Run()) << "an empty queue is idle";
  Command first = Probe("first"), second = Probe("second");
  // The first two are finished by hand before they are queued, and their steps are taken out of
  // the trace. Any further step of theirs would then show that the queue had executed them again.
  first->Execute();
  second->Execute();
  trace.Take();
  queue.Push(first, true);
  queue.Push(second, true);
  queue.Push(Probe("third", 2), true);
  EXPECT_FALSE(queue.Run());
  EXPECT_EQ(trace.Take(), (Trace{{0, "third", Step::Executed}}));
  EXPECT_EQ(queue.Size(), 1u);
  // Finishing on its execution, it leaves in the same run.
  EXPECT_TRUE(queue.Run());
  EXPECT_FALSE(queue.HasCommands());
}

TEST_F(CommandQueueTest, PushInFrontRunsNextAndInstantCommandsRunInThePoll) {
  TEventCommandQueue queue;
  // True adds at the back and false at the front, so the order becomes front, instant, back.
  queue.Push(Probe("back"), true);
  queue.Push(Probe("instant", 1, true), false);
  queue.Push(Probe("front"), false);
  // The poll executes nothing that answers its flag; "front" runs, then
  // "instant" is polled (and so executed) in the next run, and "back" runs.
  EXPECT_FALSE(queue.Run());
  EXPECT_TRUE(queue.Run());
  EXPECT_EQ(trace.Take(), (Trace{{0, "front", Step::Executed},
                                 {0, "front", Step::Done},
                                 {0, "instant", Step::Executed},
                                 {0, "instant", Step::Done},
                                 {0, "back", Step::Executed},
                                 {0, "back", Step::Done}}));
}

TEST_F(CommandQueueTest, SerialsFollowConstructionOrder) {
  const Command a = Probe("a"), b = Probe("b");
  EXPECT_EQ(b->GetSerial(), a->GetSerial() + 1);
  // Peeking must not use up a number, or the next command built would skip one.
  EXPECT_EQ(TEventCommand::PeekNextSerial(), b->GetSerial() + 1);
}

TEST_F(CommandQueueTest, WaitHoldsItsQueueForItsFramesPlusOne) {
  // The run that finds the wait over counts as well, so 0 frames still hold the queue for 1 run
  // and 20 hold it for 21.
  for (const auto& [frames, held] : {std::pair<uint16_t, uint32_t>{0, 1}, {1, 2}, {20, 21}}) {
    TEventCommandQueue queue;
    queue.Push(Command(new TWaitCommand(EventChannelMessage, frames)), true);
    EXPECT_EQ(RunToEmpty(queue), held) << frames << " frames";
  }
}

TEST_F(CommandQueueTest, WaitForCommandEndsWithTheAwaitedCommandOrWhenItIsNoLongerFiled) {
  // It needs three executions and no frame of the manager runs here, so it advances only through
  // the calls below. After two of them the wait still holds, and the third frees it.
  const uint32_t awaited = File(trace, "awaited", EventChannelMain, 3);
  TEventCommandQueue queue;
  queue.Push(Command(new TWaitForCommand(EventChannelMessage, awaited)), true);
  EXPECT_FALSE(queue.Run());
  GetEventManager()->GetCommand(awaited)->Execute();
  GetEventManager()->GetCommand(awaited)->Execute();
  EXPECT_FALSE(queue.Run());
  GetEventManager()->GetCommand(awaited)->Execute();
  EXPECT_TRUE(queue.Run()) << "the poll finds it done";

  queue.Push(Command(new TWaitForCommand(EventChannelMain, File(trace, "forgotten", EventChannelMain))), true);
  // Drops the awaited command before it has executed. If a serial that cannot be found counted as
  // unfinished, the wait would block its queue for good.
  GetEventManager()->Reset();
  EXPECT_TRUE(queue.Run()) << "a serial no longer filed counts as done";
}

}  // namespace
}  // namespace event_test
