// Win32 declarations: user (filled in as the system needs them).
#pragma once

#include "base.h"
