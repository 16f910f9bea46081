// The log of these tests lies in a folder of its own per process (the
// development switch points the module directory at it), so that parallel
// test processes do not share one file.
#pragma once

#include <string>

namespace thread_lock_test {

// The whole log file as written so far.
std::string ReadLog();

}  // namespace thread_lock_test
