// The storage keeper's two services in a new game (or the sample save): the
// top menu's option decided, the service's screen settled, the message
// window's lines as they stood fully typed, and the classes a test opens.
#pragma once

#include <initializer_list>
#include <string>
#include <vector>

#include "barn_fixture.h"

namespace barn_test {

class ServiceTest : public BarnTest {
 protected:
  static constexpr uint16_t SkillsOption = 1, ClassChangeOption = 2;

  // The top menu opened, the option decided, the service settled.
  TBarnMenu& OpenService(uint16_t option);
  // The first `count` classes of the class table open, the others closed.
  static void OpenClasses(size_t count);
  // Frames until the message window's queue has run: the lines of the last
  // frame that showed any (a message's lines stand typed out during its wait).
  std::vector<std::string> TypedLines();
  // The allocations of the menu's own part of an idle frame (the field
  // around it is no concern of the menu's).
  static long AllocationsOfAnIdleFrame(TBarnMenu& menu);
  // Frames until the menu waits again.
  void SettleService() { Settle(); }
};

}  // namespace barn_test
