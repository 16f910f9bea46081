// Lazy creation of process-wide objects, with and without the initializer.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "Thread/vornProcessWide.h"

using namespace vornSDK::Thread;

namespace {

// Counts constructions and destructions in statics, so the tests can still read them once the
// object is gone.
struct Registry {
  static std::atomic<int> made;
  static std::atomic<int> destroyed;
  Registry() { ++made; }
  ~Registry() { ++destroyed; }
};
std::atomic<int> Registry::made{0};
std::atomic<int> Registry::destroyed{0};

// Never defined: it serves only as a template argument that picks a lock.
struct RegistryLockTag;

class ProcessWide : public ::testing::Test {
 protected:
  void SetUp() override {
    Registry::made = 0;
    Registry::destroyed = 0;
  }
  void TearDown() override {
    // The flag is process-wide and would otherwise carry over into the next test.
    InitializerActive = false;
    // Removes what a test left behind. A test may already have destroyed the object, so this also
    // runs with a null pointer.
    DestroyProcessWide(registry, ProcessWideLock<RegistryLockTag>());
  }
  std::atomic<Registry*> registry{nullptr};
};

TEST_F(ProcessWide, OneLockPerTag) {
  // A second tag, local to the test, has to give a lock at a different address.
  struct OtherTag;
  EXPECT_EQ(&ProcessWideLock<RegistryLockTag>(), &ProcessWideLock<RegistryLockTag>());
  EXPECT_NE(static_cast<void*>(&ProcessWideLock<RegistryLockTag>()),
            static_cast<void*>(&ProcessWideLock<OtherTag>()));
}

TEST_F(ProcessWide, CreatedOnceWithAndWithoutTheInitializer) {
  for (const bool active : {false, true}) {
    InitializerActive = active;
    // The first call makes the object. The second has a factory of its own, but made staying at 1
    // shows that it was not called.
    Registry* first = EnsureProcessWide(registry, ProcessWideLock<RegistryLockTag>(), [] { return new Registry; });
    Registry* second = EnsureProcessWide(registry, ProcessWideLock<RegistryLockTag>(), [] { return new Registry; });
    EXPECT_EQ(first, second);
    EXPECT_EQ(Registry::made.load(), 1);
    DestroyProcessWide(registry, ProcessWideLock<RegistryLockTag>());
    EXPECT_EQ(registry.load(), nullptr);
    EXPECT_EQ(Registry::destroyed.load(), 1);
    // Back to zero, so the second round with the flag set again expects exactly 1.
    Registry::made = 0;
    Registry::destroyed = 0;
  }
}

TEST_F(ProcessWide, ConcurrentFirstUsesCreateOneObjectWhileTheInitializerLives) {
  // Set before any thread starts, so all eight calls run with the initializer active.
  InitializerActive = true;
  std::atomic<bool> go{false};
  // One slot per thread, so the writes need no lock. They are read after the joins.
  std::vector<Registry*> seen(8, nullptr);
  std::vector<std::thread> threads;
  for (std::size_t t = 0; t < seen.size(); ++t) {
    threads.emplace_back([&, t] {
      while (!go) std::this_thread::yield();
      seen[t] = EnsureProcessWide(registry, ProcessWideLock<RegistryLockTag>(), [] { return new Registry; });
    });
  }
  // The threads spin until this point, which makes their first calls overlap as closely as
  // possible.
  go = true;
  for (auto& thread : threads) thread.join();
  EXPECT_EQ(Registry::made.load(), 1);
  for (Registry* r : seen) EXPECT_EQ(r, seen[0]);
}

}  // namespace
