// The text of the CException a piece of code raises, for tests that pin what
// a failure names:
//
//   EXPECT_THAT(vorn_test::ExceptionText([&] { Load("gone.bmap"); }), HasSubstr("NotFound gone.bmap"));
#pragma once

#include <string>
#include <utility>

#include "Common/vornException.h"

namespace vorn_test {

// What `run` raised, or "no exception" when it returned.
template <class Run>
std::string ExceptionText(Run&& run) {
  try {
    std::forward<Run>(run)();
  } catch (const vornSDK::Common::CException& e) {
    return e.what();
  }
  return "no exception";
}

}  // namespace vorn_test
