// Win32 declarations: kernel_profile (filled in as the system needs them).
#pragma once

#include "base.h"
