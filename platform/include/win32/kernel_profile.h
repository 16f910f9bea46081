// Win32 declarations: reads of INI files (the "private profile" functions).
// Section and key names match without regard to ASCII letter case; the file is
// read afresh on every call, so a file written meanwhile is seen at once.
#pragma once

#include "base.h"

// Copies every section name, in file order, as NUL-ended texts followed by one
// more NUL. Answers the characters copied without the final NUL, 0 without a
// file or a section, and size - 2 when the list did not fit (it is then cut and
// still ends in two NULs).
DWORD WINAPI GetPrivateProfileSectionNamesA(LPSTR buffer, DWORD size, LPCSTR file_name);

// With a null section: the section names as above. With a null key: the key
// names of the section in the same list form (size - 2 when cut). With both: the
// key's value (surrounding quotes removed; empty for a key without a value), or
// the default when the key is absent; size - 1 when the text was cut.
DWORD WINAPI GetPrivateProfileStringA(LPCSTR section, LPCSTR key, LPCSTR default_text, LPSTR buffer,
                                      DWORD size, LPCSTR file_name);
