// Names of DirectX result codes for log lines.
#pragma once

#include "win32/base.h"

// The identifier of the code ("D3DERR_DEVICELOST", "E_OUTOFMEMORY", ...), or
// "Unknown" for a code without a name. The text lives for the whole program.
const char* WINAPI DXGetErrorString8A(HRESULT hr);
// A short description of the code.
const char* WINAPI DXGetErrorDescription8A(HRESULT hr);

#define DXGetErrorString8 DXGetErrorString8A
#define DXGetErrorDescription8 DXGetErrorDescription8A
