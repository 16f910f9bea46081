// The Win32 stand-in: kernel, user and GDI declarations over POSIX, SDL2 and
// FreeType. Each part of the API lives in its own header under win32/.
#pragma once

#include "win32/base.h"
#include "win32/errors.h"
#include "win32/kernel_string.h"
#include "win32/kernel_files.h"
#include "win32/kernel_module.h"
#include "win32/kernel_sync.h"
#include "win32/kernel_time.h"
#include "win32/kernel_profile.h"
#include "win32/crt.h"
#include "win32/com.h"
#include "win32/user.h"
#include "win32/gdi.h"
