// A script whose body is not written yet: it says so once in the log and
// files no command, so the event it starts ends on the next frame.
#pragma once

#include <cstdint>
#include <string>

#include "Global/PartialNotice.h"

#define NISE_PARTIAL_SCRIPT(name)                                                          \
  void name(uint32_t, std::string) {                                                       \
    LogPartialOnce(#name, "the script is not written yet; it files no command");           \
  }
