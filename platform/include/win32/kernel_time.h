// Win32 declarations: kernel_time (filled in as the system needs them).
#pragma once

#include "base.h"
