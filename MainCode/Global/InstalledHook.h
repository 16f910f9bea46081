// A hook that an upper library installs for a lower one: its call site asks for
// it through Installed, which raises CNullPointerException naming the hook when
// nothing was installed yet.
#pragma once

#include "Common/vornException.h"

template <class Hook>
Hook Installed(Hook hook, const char* name, const char* file, long line) {
  if (hook == nullptr) throw vornSDK::Common::CNullPointerException(name, file, line);
  return hook;
}

// The same at the caller's own file and line.
#define VORN_HOOK(hook, name) Installed(hook, name, __FILE__, __LINE__)
