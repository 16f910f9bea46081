// smart_ptr: ownership, copies and release, element access and its failures,
// reset with and without a block.
#include <gtest/gtest.h>

#include <string>

#include "VTL/smart_ptr.h"

using namespace vornSDK::Common;
using namespace vornSDK::VTL;

namespace {

// Checks who destroys the object behind a smart_ptr, and when, by counting constructions and
// destructions in static counters. The fixture sets both counters to zero before a test and
// demands afterwards that no object is left alive. The tests go from empty and shared pointers
// through non-owning ones and plain addresses to arrays with a position and blocks with their own
// way of destruction. Failures are checked by exception type and, for several, by the message cut
// out of the report.
struct Tracked {
  static int alive;
  static int destroyed;
  int value;
  explicit Tracked(int v = 0) : value(v) { ++alive; }
  virtual ~Tracked() {
    --alive;
    ++destroyed;
  }
};
int Tracked::alive = 0;
int Tracked::destroyed = 0;

struct Derived : Tracked {
  explicit Derived(int v) : Tracked(v) {}
};

class SmartPtr : public ::testing::Test {
 protected:
  void SetUp() override {
    Tracked::alive = 0;
    Tracked::destroyed = 0;
  }
  // The test body's pointers are gone when this runs, so a count above 0 is a leak and one below 0
  // a double destruction.
  void TearDown() override { EXPECT_EQ(Tracked::alive, 0) << "leaked or lost objects"; }
};

std::string MessageLine(const CException& caught) {
  // The report's last line before the final CR LF is the message.
  std::string report = caught.what();
  // Removes the closing CR LF, so that the next search finds the break before the message: a
  // report ending in CR LF, null, CR LF gives null.
  report.erase(report.size() - 2);
  return report.substr(report.rfind("\r\n") + 2);
}

TEST_F(SmartPtr, EmptyPointer) {
  smart_ptr<Tracked> empty;
  EXPECT_FALSE(empty);
  EXPECT_EQ(empty.get(), nullptr);
  EXPECT_EQ(empty.size(), 0u);
  try {
    empty->value = 1;
    FAIL();
  } catch (const CNullPointerException& caught) {
    EXPECT_EQ(MessageLine(caught), "null");
    EXPECT_NE(std::string(caught.what()).find("file : smart_ptr.h(131)"), std::string::npos);
  }
  EXPECT_THROW(empty[0], CNullPointerException);
  EXPECT_THROW(*empty, CNullPointerException);
}

TEST_F(SmartPtr, CopiesShareOneObjectDestroyedOnce) {
  smart_ptr<Tracked> first(new Tracked(5));
  EXPECT_EQ(first.size(), 1u);
  EXPECT_EQ(first.use_count(), 1);
  smart_ptr<Tracked> second(first);
  smart_ptr<Tracked> third;
  third = second;
  EXPECT_EQ(first.use_count(), 3);
  EXPECT_EQ(third->value, 5);
  first.release();
  EXPECT_EQ(first.get(), nullptr);
  second.release();
  EXPECT_EQ(Tracked::alive, 1);
  EXPECT_EQ(third->value, 5);
  third.release();
  EXPECT_EQ(Tracked::destroyed, 1);
  third.release();  // a second release does nothing
  EXPECT_EQ(Tracked::destroyed, 1);
}

TEST_F(SmartPtr, AssignmentReleasesTheOldObject) {
  smart_ptr<Tracked> a(new Tracked(1));
  smart_ptr<Tracked> b(new Tracked(2));
  a = b;
  EXPECT_EQ(Tracked::destroyed, 1);
  EXPECT_EQ(a->value, 2);
  a = a;
  EXPECT_EQ(a.use_count(), 2);
  smart_ptr<Tracked> moved(std::move(a));
  EXPECT_FALSE(a);
  // Moving hands over a's share instead of adding one: b and moved make 2.
  EXPECT_EQ(moved.use_count(), 2);
}

TEST_F(SmartPtr, DerivedToBase) {
  smart_ptr<Derived> derived(new Derived(9));
  smart_ptr<Tracked> base = derived;
  EXPECT_EQ(base.use_count(), 2);
  EXPECT_EQ(base->value, 9);
  derived.release();
  base.release();
  EXPECT_EQ(Tracked::destroyed, 1);
}

TEST_F(SmartPtr, NonOwningNeverDestroys) {
  Tracked local(3);
  {
    smart_ptr<Tracked> view;
    view.reset(&local, false, 1);
    smart_ptr<Tracked> copy = view;
    EXPECT_EQ(copy.use_count(), 2);
    EXPECT_EQ(copy->value, 3);
  }
  EXPECT_EQ(Tracked::destroyed, 0);
}

TEST_F(SmartPtr, CountZeroIsAPlainAddress) {
  Tracked local(4);
  smart_ptr<Tracked> plain;
  // With a count of 0 no block is made, even though the owner argument is true, so the local
  // object is never deleted.
  plain.reset(&local, true, 0);
  EXPECT_EQ(plain.get(), &local);
  EXPECT_EQ(plain.size(), 0u);
  EXPECT_EQ(plain.get_ref_object(), nullptr);
  try {
    plain->value = 1;
    FAIL();
  } catch (const CIndexOutOfBoundsException& caught) {
    EXPECT_EQ(MessageLine(caught), "out of Index");
    EXPECT_NE(std::string(caught.what()).find("file : smart_ptr.h(133)"), std::string::npos);
  }
  plain.release();  // no block: keeps its address
  EXPECT_EQ(plain.get(), &local);
  plain.reset();
  EXPECT_EQ(plain.get(), nullptr);
}

TEST_F(SmartPtr, ResetWithABlockButNoOwnerRaises) {
  Tracked local(1);
  auto* block = new ref_object_single<Tracked>;
  smart_ptr<Tracked> pointer;
  // The address is stored before the raise but the block is not taken, so the test still owns the
  // block: it can pass it again below and must delete it itself.
  EXPECT_THROW(pointer.reset(&local, false, 1, false, block), CSyntaxException);
  EXPECT_EQ(pointer.get(), &local);
  EXPECT_EQ(pointer.get_ref_object(), nullptr);
  try {
    pointer.reset(&local, false, 1, false, block);
  } catch (const CSyntaxException& caught) {
    EXPECT_EQ(MessageLine(caught), "Only when owner, ref_object can specified");
    EXPECT_NE(std::string(caught.what()).find("file : smart_ptr.h(510)"), std::string::npos);
  }
  delete block;
}

TEST_F(SmartPtr, ArrayAccessWithPosition) {
  struct Eight {
    uint32_t a, b;
  };
  static_assert(sizeof(Eight) == 8);
  smart_ptr<Eight> array;
  array.reset(new Eight[4], true, 4, true);
  EXPECT_EQ(array.size(), 4u);
  array.set_position(2);
  const auto base = reinterpret_cast<uintptr_t>(array.get_ref_object()->object);
  // Position 2 plus index 1 is element 3, and 3 * 8 bytes is 24.
  EXPECT_EQ(reinterpret_cast<uintptr_t>(&array[1]), base + 24);
  EXPECT_EQ(reinterpret_cast<uintptr_t>(array.get(1)), base + 24);
  array.set_position(4);  // at the element count
  EXPECT_THROW(array[0], CIndexOutOfBoundsException);
  // get does not apply the bounds check of operator[]: 4 + 0 equals the count, yet it returns an
  // address, which must not be read.
  EXPECT_NE(array.get(0), nullptr);
  array.set_position(0);
  array[3].a = 7;
  EXPECT_EQ(array.get(3)->a, 7u);
}

TEST_F(SmartPtr, ArrayBlockDeletesEveryElement) {
  smart_ptr<Tracked> array;
  array.reset(new Tracked[3], true, 3, true);
  EXPECT_EQ(Tracked::alive, 3);
  array.release();
  EXPECT_EQ(Tracked::destroyed, 3);
}

TEST_F(SmartPtr, CustomBlocks) {
  int destroyedBy = 0;
  {
    // The deleter reads value before deleting the object, and it runs once both copies are gone.
    auto pointer = make_smart_ptr_with(new Tracked(8), [&](Tracked* object) {
      destroyedBy = object->value;
      delete object;
    });
    auto copy = pointer;
  }
  EXPECT_EQ(destroyedBy, 8);

  struct Interface {
    int released = 0;
    void Release() { ++released; }
  } com;
  { auto held = make_released_ptr(&com); }
  EXPECT_EQ(com.released, 1);
  // nullptr carries no type to deduce from, so the template argument is given.
  EXPECT_FALSE(make_released_ptr<Interface>(nullptr));
}

}  // namespace
