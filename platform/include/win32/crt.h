// The corner of the C runtime that code written for Windows expects: path
// splitting and joining, case-blind comparisons, and file streams opened by
// Windows path.
#pragma once

#include <istream>
#include <memory>
#include <ostream>

#include "base.h"

#define _MAX_PATH 260
#define _MAX_DRIVE 3
#define _MAX_DIR 256
#define _MAX_FNAME 256
#define _MAX_EXT 256

// Splits a path into drive ("C:"), folder (with its trailing separator), file
// name and extension (with its dot). Any part pointer may be null. Both '\'
// and '/' separate; Shift_JIS second bytes are never taken for separators.
// Parts longer than their _MAX_ size are cut to fit.
void _splitpath(const char* path, char* drive, char* dir, char* fname, char* ext);
// Joins the parts; a separator is added after a folder that lacks one and a
// dot before an extension given without one. `path` holds _MAX_PATH bytes.
void _makepath(char* path, const char* drive, const char* dir, const char* fname, const char* ext);

// Comparisons that ignore ASCII letter case.
int _stricmp(const char* a, const char* b);
int _strnicmp(const char* a, const char* b, size_t count);

namespace platform {
// Opens a file by Windows path for output, truncating it. In text mode every
// LF written reaches the file as CR LF. On failure the stream is returned in
// its failed state (never null), so writes to it are dropped.
std::unique_ptr<std::ostream> OpenOutputFileStream(const char* windowsPath, bool textMode);
// Opens a file by Windows path for input. In text mode CR LF reads as LF.
// On failure the stream is returned in its failed state (never null).
std::unique_ptr<std::istream> OpenInputFileStream(const char* windowsPath, bool textMode);
}  // namespace platform
