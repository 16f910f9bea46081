// Win32 declarations: kernel_string (filled in as the system needs them).
#pragma once

#include "base.h"
