// Win32 declarations: gdi (filled in as the system needs them).
#pragma once

#include "base.h"
