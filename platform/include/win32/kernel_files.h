// Win32 declarations: kernel_files (filled in as the system needs them).
#pragma once

#include "base.h"
