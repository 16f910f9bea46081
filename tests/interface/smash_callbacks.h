// The callbacks a screen shatter is handed in tests: each counts its calls
// and, when asked, raises a std::string.
#pragma once

#include <string>

#include "Interface/TSmashEffect.h"

namespace interface_test {

struct CallCounter {
  int calls = 0;
  bool raise = false;
  void Count() {
    ++calls;
    if (raise) throw std::string("the callback failed");
  }
};

inline TSmashCallback CallbackOf(CallCounter& counter) {
  return TSmashCallback(vornSDK::VTL::make_member_callback(&counter, &CallCounter::Count));
}

}  // namespace interface_test
