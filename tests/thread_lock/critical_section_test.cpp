// The recursive critical section: owner and count, misuse raising, destruction
// while held, the scoped lock and the releaser.
#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <thread>

#include "Common/vornException.h"
#include "Thread/vornCriticalSection.h"
#include "support/log_in_temp_dir.h"

using namespace vornSDK::Common;
using namespace vornSDK::Thread;

namespace {

// Cuts off what the log held before, so entries of earlier tests do not count. The log may only
// have grown since then, as substr throws when the old size lies past the end.
std::string LogGrowth(const std::string& before) {
  const std::string after = vorn_test::ReadLog();
  return after.substr(before.size());
}

TEST(CriticalSection, NestedEntersOnOneThread) {
  CCriticalSection section;
  EXPECT_FALSE(section.IsLocked());
  // 0xFFFFFFFF as the owner means that no thread holds the section.
  EXPECT_EQ(section.GetOwnerThreadId(), 0xFFFFFFFFu);
  // Enter answers the nesting depth it has reached, so the second call on the same thread gives 2
  // instead of blocking.
  EXPECT_EQ(section.Enter(), 1);
  EXPECT_EQ(section.Enter(), 2);
  EXPECT_EQ(section.GetOwnerThreadId(), GetCurrentThreadId());
  section.Leave();
  EXPECT_TRUE(section.IsLocked());
  EXPECT_EQ(section.GetEnterCount(), 1);
  section.Leave();
  EXPECT_FALSE(section.IsLocked());
  EXPECT_EQ(section.GetEnterCount(), 0);
  EXPECT_EQ(section.GetOwnerThreadId(), 0xFFFFFFFFu);
}

TEST(CriticalSection, LockableInterface) {
  CCriticalSection section;
  CLockable& lockable = section;
  // 0 is WAIT_OBJECT_0, the answer for a lock obtained within the time-out.
  EXPECT_EQ(lockable.Lock(10), 0u);
  EXPECT_TRUE(lockable.IsLocked());
  EXPECT_EQ(lockable.GetHandle(), nullptr);
  EXPECT_TRUE(lockable.Unlock());
  EXPECT_FALSE(lockable.IsLocked());
}

TEST(CriticalSection, LeaveWithoutEnterRaises) {
  CCriticalSection section;
  try {
    section.Leave();
    FAIL() << "no exception";
  } catch (const CRuntimeException& caught) {
    const std::string report = caught.what();
    // The report contains the header's line number, so moving the raising line in
    // vornCriticalSection.h breaks this expectation.
    EXPECT_NE(report.find("file : vornCriticalSection.h(49)\r\n"), std::string::npos) << report;
    EXPECT_NE(report.find("error : CRuntimeException\r\nCCriticalSectionをEnterしていないのにLeaveしている\r\n"),
              std::string::npos)
        << report;
  }
  // The refused Leave must not have taken the count down to -1, or the next Enter would start from
  // a wrong depth.
  EXPECT_EQ(section.GetEnterCount(), 0);
  EXPECT_FALSE(section.IsLocked());
  // Still usable.
  section.Enter();
  section.Leave();
  EXPECT_THROW(section.Unlock(), CRuntimeException);
}

TEST(CriticalSection, OtherThreadsSeeTheOwnerAndWait) {
  CCriticalSection section;
  section.Enter();
  std::atomic<bool> entered{false};
  // Needs no atomic: the other thread writes it before it ends, and it is read only after the
  // join.
  bool lockedSeenByOther = true;
  std::thread other([&] {
    // IsLocked asks whether the calling thread holds the section, so it answers false here
    // although the main thread is inside.
    lockedSeenByOther = section.IsLocked();
    section.Enter();
    entered = true;
    section.Leave();
  });
  // The other thread cannot get in while this one holds the section; joining
  // after the leave proves it got in then.
  for (int i = 0; i < 50 && !entered; ++i) std::this_thread::yield();
  EXPECT_FALSE(entered.load());
  section.Leave();
  other.join();
  EXPECT_TRUE(entered.load());
  EXPECT_FALSE(lockedSeenByOther);
}

TEST(CriticalSection, CountsStayConsistentUnderContention) {
  CCriticalSection section;
  // Deliberately not atomic. If two threads were ever inside together, additions could be lost and
  // the sum would fall short of 4 * 1000 = 4000.
  long counter = 0;
  std::vector<std::thread> threads;
  for (int t = 0; t < 4; ++t) {
    threads.emplace_back([&] {
      for (int i = 0; i < 1000; ++i) {
        CCriticalSectionLock outer(section);
        // A second level on the same section, this time through the pointer constructor, so each
        // addition happens at depth 2.
        CCriticalSectionLock inner(&section);
        ++counter;
      }
    });
  }
  for (auto& thread : threads) thread.join();
  EXPECT_EQ(counter, 4000);
  EXPECT_EQ(section.GetEnterCount(), 0);
  EXPECT_EQ(section.GetOwnerThreadId(), 0xFFFFFFFFu);
}

TEST(CriticalSection, DestroyedWhileHeldWritesOneLogEntry) {
  const std::string before = vorn_test::ReadLog();
  {
    // Held by pointer so that the destruction happens at a chosen statement and can be checked for
    // exceptions.
    auto section = std::make_unique<CCriticalSection>();
    section->Enter();
    EXPECT_NO_THROW(section.reset());
  }
  // The whole growth is compared, so a second entry or any extra text fails as well.
  EXPECT_EQ(LogGrowth(before),
            "vornCriticalSection.h(48)\r\nCCriticalSectionをEnterした回数だけLeaveしないまま終了している\r\n");

  // A new starting point, since the log now contains the entry from above.
  const std::string beforeFree = vorn_test::ReadLog();
  { CCriticalSection freeSection; }
  EXPECT_EQ(LogGrowth(beforeFree), "");
}

TEST(ScopedLock, EntersAndLeaves) {
  CCriticalSection section;
  {
    CCriticalSectionLock lock(&section);
    EXPECT_TRUE(section.IsLocked());
    EXPECT_EQ(section.GetEnterCount(), 1);
  }
  EXPECT_FALSE(section.IsLocked());
  {
    CCriticalSectionLock lock(nullptr);  // neither enters nor leaves
  }
  EXPECT_EQ(section.GetEnterCount(), 0);
}

TEST(ScopedLock, AFailedLeaveIsLoggedNotRaised) {
  CCriticalSection section;
  const std::string before = vorn_test::ReadLog();
  // The lock's destructor runs inside this block. An exception leaving it would end the process,
  // so the failed leave has to go to the log.
  EXPECT_NO_THROW({
    CCriticalSectionLock lock(section);
    section.Leave();  // misuse: the lock's own leave finds nothing entered
  });
  const std::string growth = LogGrowth(before);
  // rfind with position 0 tests for a prefix. The line number after the bracket is left open.
  EXPECT_EQ(growth.rfind("exception CatchHandler vornCriticalSection.cpp(", 0), 0u) << growth;
  EXPECT_NE(growth.find("CCriticalSectionをEnterしていないのにLeaveしている"), std::string::npos) << growth;
}

TEST(Releaser, LeavesAsOftenAsCounted) {
  struct Case {
    int entered;
    int32_t count;
    int32_t left;
  };
  // For example {3, 2, 1}: three enters and two counted leaves keep one level. A count of 0 or -1
  // leaves nothing, so both levels of the last two cases remain.
  const Case cases[] = {{3, 3, 0}, {3, 2, 1}, {2, 0, 2}, {2, -1, 2}};
  for (const auto& c : cases) {
    CCriticalSection section;
    for (int i = 0; i < c.entered; ++i) section.Enter();
    CCriticalSectionReleaser releaser(&section, c.count);
    releaser.LeaveAll();
    EXPECT_EQ(section.GetEnterCount(), c.left) << c.count;
    while (section.GetEnterCount() > 0) section.Leave();
  }
  // Without a section the count of 3 has no effect.
  CCriticalSectionReleaser nothing(nullptr, 3);
  EXPECT_NO_THROW(nothing.LeaveAll());
}

}  // namespace
