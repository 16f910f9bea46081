// COM apartments: the system only brackets its run with CoInitializeEx and
// CoUninitialize, so a per-thread count is all that is needed.
#include <windows.h>

namespace {
thread_local int apartmentCount = 0;
thread_local DWORD apartmentModel = 0;
}

HRESULT WINAPI CoInitializeEx(LPVOID, DWORD coInit) {
  if (apartmentCount > 0) {
    if ((coInit & COINIT_APARTMENTTHREADED) != apartmentModel) return RPC_E_CHANGED_MODE;
    ++apartmentCount;
    return S_FALSE;
  }
  apartmentModel = coInit & COINIT_APARTMENTTHREADED;
  ++apartmentCount;
  return S_OK;
}

HRESULT WINAPI CoInitialize(LPVOID reserved) { return CoInitializeEx(reserved, COINIT_APARTMENTTHREADED); }

void WINAPI CoUninitialize() {
  if (apartmentCount > 0) --apartmentCount;
}
