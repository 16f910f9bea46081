/*
 * Checks how a stack of game loops runs one pass, reacts to the flags each loop returns, and keeps
 * its order. Scripted loops record their names as they run, so a test can compare who ran, who is
 * left and what RunFrame answered. A pass goes from the front, the newest loop, towards the back.
 * AddLoop appends at the back, while PushLoop puts a loop in front and pauses the one it covers.
 * The list of names is shared by pointer and has to outlive the loops.
 */
#include "AppFrame/vornGameLoopStack.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

using namespace vornSDK::AppFrame;
using vornSDK::VTL::make_member_result_callback;

// A loop whose update answers scripted flags and records that it ran. Pacing
// is off (0 frames a second), so frames do not sleep.
class ScriptedLoop : public CGameLoop {
 public:
  ScriptedLoop(int name, std::vector<int>* ran, uint32_t flags = 0) : CGameLoop(0), name(name), ran(ran), flags(flags) {
    // The updater is bound to this object's address, so a loop must stay where it was created. The
    // tests allocate each one and hand it over in a LoopPointer.
    SetUpdater(make_member_result_callback(this, &ScriptedLoop::Update));
  }
  uint32_t Update() {
    ran->push_back(name);
    // The action runs inside the update, while the stack is in the middle of its pass. That lets a
    // test change the stack from within a loop.
    if (action) action();
    return flags;
  }
  int name;
  std::vector<int>* ran;
  uint32_t flags;
  std::function<void()> action;
};

// Reads the order by taking the stack apart from the back and rebuilding it. The pointers in kept
// hold the loops alive meanwhile, and walking them in reverse adds the front loop first again. The
// cast requires every loop on the stack to be a ScriptedLoop.
std::vector<int> Names(CGameLoopStack& stack) {
  std::vector<int> out;
  std::vector<LoopPointer> kept;
  while (!stack.IsEmpty()) {
    kept.push_back(stack.Back());
    out.insert(out.begin(), static_cast<ScriptedLoop*>(stack.Back().get())->name);
    stack.PopBackLoop(-1);
  }
  for (auto it = kept.rbegin(); it != kept.rend(); ++it) stack.AddLoop(*it);
  return out;
}

// One pass over a stack: the flags each loop answers, the expected result of RunFrame, the names
// that ran and the names that remain, front first.
struct FlagCase {
  const char* what;
  std::vector<uint32_t> flags;  // front first
  uint32_t result;
  std::vector<int> ran;
  std::vector<int> left;
};

TEST(LoopStackTest, FlagsOfOnePassAsATableOfCases) {
  // The result comes from the last loop that ran, without the flags for ending the pass or
  // removing itself. Newer means nearer the front and older nearer the back. With both removals
  // set on loop 1 of three, loop 0 goes and loop 2 stays, yet loop 2 does not run in that pass.
  const FlagCase cases[] = {
      {"nothing set: every loop runs", {0, 0, 0}, 0, {0, 1, 2}, {0, 1, 2}},
      {"end pass: the loops behind do not run", {FrameEndPass, 0}, 0, {0}, {0, 1}},
      {"remove self", {FrameRemoveSelf, 0}, 0, {0, 1}, {1}},
      {"skip draw, end pass, remove self", {0x2C, 0}, 0, {0}, {1}},
      {"the back loop removes the two in front", {0, 0, FrameRemoveNewer}, FrameRemoveNewer, {0, 1, 2}, {2}},
      {"remove older ends the pass", {0, FrameRemoveOlder, 0}, FrameRemoveOlder, {0, 1}, {0, 1}},
      {"remove older and self", {FrameRemoveOlder | FrameRemoveSelf, 0}, FrameRemoveOlder, {0}, {}},
      {"remove newer wins over remove older", {0, FrameRemoveNewer | FrameRemoveOlder, 0},
       FrameRemoveNewer | FrameRemoveOlder, {0, 1}, {1, 2}},
      {"clear all after the pass", {0, FrameClearAll}, FrameStackEmpty, {0, 1}, {}},
      {"quit passes through", {FrameQuit | FrameEndPass, 0}, FrameQuit, {0}, {0, 1}},
      {"only the last loop's flags are answered", {FrameQuit, 0}, 0, {0, 1}, {0, 1}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<int> ran;
    CGameLoopStack stack;
    // The index becomes the loop's name, and appending makes name 0 the front.
    for (size_t i = 0; i < c.flags.size(); ++i)
      stack.AddLoop(LoopPointer(new ScriptedLoop(static_cast<int>(i), &ran, c.flags[i])));
    EXPECT_EQ(stack.RunFrame(), c.result);
    EXPECT_EQ(ran, c.ran);
    EXPECT_EQ(Names(stack), c.left);
  }
}

// The last two calls have no result to compare: they have to return quietly when there is no loop
// to pop or pause.
TEST(LoopStackTest, AnEmptyStackAnswersStackEmptyAndHandlesNoMessage) {
  CGameLoopStack stack;
  EXPECT_EQ(stack.RunFrame(), FrameStackEmpty);
  LRESULT result = 0;
  EXPECT_FALSE(stack.OnMessage(&result, nullptr, 0, 0, 0));
  stack.PopLoop(-1);
  stack.PauseFront();
}

TEST(LoopStackTest, AScreenHandsOverByPushingTheNextLoopAndRemovingItself) {
  std::vector<int> ran;
  CGameLoopStack stack;
  // The raw pointer is kept only to set the action before the frame. The loop removes itself
  // during RunFrame, so it must not be used after that.
  auto* first = new ScriptedLoop(0, &ran, 0x2C);
  LoopPointer firstPointer(first);
  stack.PushLoop(firstPointer);
  first->action = [&] { stack.PushLoop(LoopPointer(new ScriptedLoop(1, &ran))); };
  // The test lets go of its own pointer first, so the removal happens with no reference held here.
  firstPointer.release();
  EXPECT_EQ(stack.RunFrame(), 0u);
  EXPECT_EQ(Names(stack), (std::vector<int>{1}));
  ran.clear();
  stack.RunFrame();
  EXPECT_EQ(ran, (std::vector<int>{1}));
}

TEST(LoopStackTest, PushAndPopPauseAndResumeTheFront) {
  std::vector<int> ran;
  CGameLoopStack stack;
  // Keeping a and b here allows their pause state to be read whatever the stack does with them.
  LoopPointer a(new ScriptedLoop(0, &ran)), b(new ScriptedLoop(1, &ran));
  stack.PushLoop(a);
  EXPECT_FALSE(a->IsPaused());
  stack.PushLoop(b);
  EXPECT_TRUE(a->IsPaused());
  EXPECT_FALSE(b->IsPaused());
  stack.PopLoop(-1);
  EXPECT_FALSE(a->IsPaused()) << "the new front resumes";
  EXPECT_EQ(stack.GetCount(), 1u);
  stack.PauseFront();
  EXPECT_TRUE(a->IsPaused());
  stack.ResumeFront();
  EXPECT_FALSE(a->IsPaused());
}

TEST(LoopStackTest, InsertPlacesLoopsByPositionAndByNeighbour) {
  std::vector<int> ran;
  CGameLoopStack stack;
  LoopPointer a(new ScriptedLoop(0, &ran)), b(new ScriptedLoop(1, &ran));
  stack.AddLoop(a);
  stack.AddLoop(b);
  // The stack holds two loops, so position 2 equals the count and is still a valid place to
  // insert.
  stack.InsertAt(2, LoopPointer(new ScriptedLoop(2, &ran)));
  EXPECT_EQ(Names(stack), (std::vector<int>{0, 1, 2})) << "the count appends at the back";
  stack.InsertAt(9, LoopPointer(new ScriptedLoop(3, &ran)));
  EXPECT_EQ(Names(stack), (std::vector<int>{0, 1, 2, 3})) << "past the count: added at the back";
  stack.InsertAt(0, LoopPointer(new ScriptedLoop(4, &ran)));
  EXPECT_TRUE(stack.InsertBefore(b.get(), LoopPointer(new ScriptedLoop(5, &ran))));
  EXPECT_TRUE(stack.InsertAfter(b.get(), LoopPointer(new ScriptedLoop(6, &ran))));
  // A null neighbour is not found, so the call answers false and loop 7 never shows up in the
  // order below.
  EXPECT_FALSE(stack.InsertAfter(nullptr, LoopPointer(new ScriptedLoop(7, &ran))));
  // From 0 1 2 3, position 0 gives 4 0 1 2 3. Loop 5 then goes in front of loop 1 and loop 6 right
  // behind it.
  EXPECT_EQ(Names(stack), (std::vector<int>{4, 0, 5, 1, 6, 2, 3}));
}

// Claims every message and answers with its own number, so the result tells which loop was asked.
class AnsweringLoop : public CGameLoop {
 public:
  explicit AnsweringLoop(LRESULT answer) : CGameLoop(0), answer(answer) {}
  bool OnMessage(LRESULT* result, HWND, UINT, WPARAM, LPARAM) override {
    *result = answer;
    return true;
  }
  LRESULT answer;
};

// Both loops would accept the message. The answer 1 belongs to the loop added first, which is the
// front.
TEST(LoopStackTest, OnlyTheFrontLoopIsAskedAboutMessages) {
  CGameLoopStack stack;
  stack.AddLoop(LoopPointer(new AnsweringLoop(1)));
  stack.AddLoop(LoopPointer(new AnsweringLoop(2)));
  LRESULT result = 0;
  EXPECT_TRUE(stack.OnMessage(&result, nullptr, WM_USER, 0, 0));
  EXPECT_EQ(result, 1);
}

}  // namespace
