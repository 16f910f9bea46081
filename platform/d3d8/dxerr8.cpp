// Names and descriptions of the result codes of Direct3D 8, D3DX 8,
// DirectSound 8 and the common COM codes.
#include <dxerr8.h>

#include <d3dx8.h>

namespace {

// Turns result codes into fixed text. Both exported functions look the code up with Find, which
// scans kErrors for an exact match, and use their own fallback string when there is none, so they
// never return null. The strings are literals: they stay valid for the whole run and callers must
// not free them. This macro puts a DirectSound error number into the low bits of a failure code,
// so 10 becomes 0x8878000A.
#define VORN_DS(code) (static_cast<HRESULT>(0x88780000u | (code)))

// One row of the table. Both pointers refer to string literals, so a row owns nothing and needs no
// cleanup.
struct ErrorName {
  // Compared as a whole value, severity and facility included; the low code number alone does not
  // match.
  HRESULT hr;
  // The symbol as it is spelled in source code, returned by DXGetErrorString8A.
  const char* name;
  // A sentence for people to read, returned by DXGetErrorDescription8A.
  const char* description;
};

// Rows need no sorting, but if two share a value only the first can be found. That affects
// aliases: DirectSound defines some of its errors as common COM codes, DSERR_OUTOFMEMORY as
// E_OUTOFMEMORY for example, and those appear under the COM name. The table also holds success
// codes such as S_FALSE and DS_NO_VIRTUALIZATION, so finding a row does not mean that the call
// failed.
const ErrorName kErrors[] = {
    {S_OK, "S_OK", "The function completed successfully"},
    {S_FALSE, "S_FALSE", "Call successful, but returned FALSE"},
    {E_FAIL, "E_FAIL", "An undetermined error occurred"},
    {E_NOTIMPL, "E_NOTIMPL", "The function called is not supported at this time"},
    {E_NOINTERFACE, "E_NOINTERFACE", "The requested COM interface is not available"},
    {E_POINTER, "E_POINTER", "Invalid pointer"},
    {E_OUTOFMEMORY, "E_OUTOFMEMORY", "Ran out of memory"},
    {E_INVALIDARG, "E_INVALIDARG", "An invalid parameter was passed to the returning function"},
    {static_cast<HRESULT>(0x80070005u), "E_ACCESSDENIED", "Access is denied"},
    {static_cast<HRESULT>(0x80040110u), "CLASS_E_NOAGGREGATION", "This object does not support aggregation"},
    {static_cast<HRESULT>(0x800401F0u), "CO_E_NOTINITIALIZED", "CoInitialize has not been called"},
    {D3DERR_WRONGTEXTUREFORMAT, "D3DERR_WRONGTEXTUREFORMAT", "Wrong texture format"},
    {D3DERR_UNSUPPORTEDCOLOROPERATION, "D3DERR_UNSUPPORTEDCOLOROPERATION", "Unsupported color operation"},
    {D3DERR_UNSUPPORTEDCOLORARG, "D3DERR_UNSUPPORTEDCOLORARG", "Unsupported color arg"},
    {D3DERR_UNSUPPORTEDALPHAOPERATION, "D3DERR_UNSUPPORTEDALPHAOPERATION", "Unsupported alpha operation"},
    {D3DERR_UNSUPPORTEDALPHAARG, "D3DERR_UNSUPPORTEDALPHAARG", "Unsupported alpha arg"},
    {D3DERR_TOOMANYOPERATIONS, "D3DERR_TOOMANYOPERATIONS", "Too many operations"},
    {D3DERR_CONFLICTINGTEXTUREFILTER, "D3DERR_CONFLICTINGTEXTUREFILTER", "Conflicting texture filter"},
    {D3DERR_UNSUPPORTEDFACTORVALUE, "D3DERR_UNSUPPORTEDFACTORVALUE", "Unsupported factor value"},
    {D3DERR_CONFLICTINGRENDERSTATE, "D3DERR_CONFLICTINGRENDERSTATE", "Conflicting render state"},
    {D3DERR_UNSUPPORTEDTEXTUREFILTER, "D3DERR_UNSUPPORTEDTEXTUREFILTER", "Unsupported texture filter"},
    {D3DERR_CONFLICTINGTEXTUREPALETTE, "D3DERR_CONFLICTINGTEXTUREPALETTE", "Conflicting texture palette"},
    {D3DERR_DRIVERINTERNALERROR, "D3DERR_DRIVERINTERNALERROR", "Driver internal error"},
    {D3DERR_NOTFOUND, "D3DERR_NOTFOUND", "Not found"},
    {D3DERR_MOREDATA, "D3DERR_MOREDATA", "More data"},
    {D3DERR_DEVICELOST, "D3DERR_DEVICELOST", "Device lost"},
    {D3DERR_DEVICENOTRESET, "D3DERR_DEVICENOTRESET", "Device not reset"},
    {D3DERR_NOTAVAILABLE, "D3DERR_NOTAVAILABLE", "Not available"},
    {D3DERR_OUTOFVIDEOMEMORY, "D3DERR_OUTOFVIDEOMEMORY", "Out of video memory"},
    {D3DERR_INVALIDDEVICE, "D3DERR_INVALIDDEVICE", "Invalid device"},
    {D3DERR_INVALIDCALL, "D3DERR_INVALIDCALL", "Invalid call"},
    {D3DERR_DRIVERINVALIDCALL, "D3DERR_DRIVERINVALIDCALL", "Driver invalid call"},
    {D3DXERR_CANNOTMODIFYINDEXBUFFER, "D3DXERR_CANNOTMODIFYINDEXBUFFER", "The index buffer cannot be modified"},
    {D3DXERR_INVALIDMESH, "D3DXERR_INVALIDMESH", "The mesh is invalid"},
    {D3DXERR_CANNOTATTRSORT, "D3DXERR_CANNOTATTRSORT", "Attribute sort is not supported as an optimization"},
    {D3DXERR_SKINNINGNOTSUPPORTED, "D3DXERR_SKINNINGNOTSUPPORTED", "Skinning is not supported"},
    {D3DXERR_TOOMANYINFLUENCES, "D3DXERR_TOOMANYINFLUENCES", "Too many influences specified"},
    {D3DXERR_INVALIDDATA, "D3DXERR_INVALIDDATA", "The data is invalid"},
    {D3DXERR_LOADEDMESHASNODATA, "D3DXERR_LOADEDMESHASNODATA", "The mesh has no data"},
    {static_cast<HRESULT>(0x0878000Au), "DS_NO_VIRTUALIZATION", "The buffer was created without 3D virtualization"},
    {VORN_DS(10), "DSERR_ALLOCATED", "The call failed because resources were already allocated"},
    {VORN_DS(30), "DSERR_CONTROLUNAVAIL", "The control requested is not available"},
    {VORN_DS(50), "DSERR_INVALIDCALL", "This call is not valid for the current state of this object"},
    {VORN_DS(70), "DSERR_PRIOLEVELNEEDED", "The caller does not have the priority level required"},
    {VORN_DS(100), "DSERR_BADFORMAT", "The specified wave format is not supported"},
    {VORN_DS(120), "DSERR_NODRIVER", "No sound driver is available for use"},
    {VORN_DS(130), "DSERR_ALREADYINITIALIZED", "This object is already initialized"},
    {VORN_DS(150), "DSERR_BUFFERLOST", "The buffer memory has been lost, and must be restored"},
    {VORN_DS(160), "DSERR_OTHERAPPHASPRIO", "Another application has a higher priority level"},
    {VORN_DS(170), "DSERR_UNINITIALIZED", "This object has not been initialized"},
    {VORN_DS(180), "DSERR_BUFFERTOOSMALL", "The buffer size is not great enough"},
    {VORN_DS(190), "DSERR_DS8_REQUIRED", "This object requires DirectSound 8"},
    {VORN_DS(200), "DSERR_SENDLOOP", "A circular loop of send effects was detected"},
    {VORN_DS(210), "DSERR_BADSENDBUFFERGUID", "The send buffer GUID is not valid"},
    {VORN_DS(220), "DSERR_FXUNAVAILABLE", "The effects requested could not be found"},
    {VORN_DS(4449), "DSERR_OBJECTNOTFOUND", "The requested object was not found"},
};

// The pointer refers into the static table, so it stays valid and callers need not copy the row.
const ErrorName* Find(HRESULT hr) {
  // A linear scan from the top, so the cost grows with the table and an unlisted code visits each
  // row.
  for (const ErrorName& e : kErrors)
    if (e.hr == hr) return &e;
  // Null means the code is not listed; callers must test for it before reading a field.
  return nullptr;
}

}  // namespace

// For 0x88780096, whose low part is 150, the result is "DSERR_BUFFERLOST".
const char* WINAPI DXGetErrorString8A(HRESULT hr) {
  const ErrorName* e = Find(hr);
  // An unlisted code gives a printable word rather than null, so the result can go straight into a
  // log message. The number itself is not part of the text, so a caller who needs it must print it
  // separately.
  return e ? e->name : "Unknown";
}

// Uses the same lookup as DXGetErrorString8A, so a code known to one is known to the other.
const char* WINAPI DXGetErrorDescription8A(HRESULT hr) {
  const ErrorName* e = Find(hr);
  // The fallback differs from the one for names: an unlisted code yields "Unknown" there and "n/a"
  // here.
  return e ? e->description : "n/a";
}
