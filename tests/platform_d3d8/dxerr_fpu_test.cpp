// Result-code names for logs, and the x87 control word.
#include <gtest/gtest.h>

#include <d3dx8.h>
#include <dxerr8.h>
#include <platform/fpu.h>

#include <string>

namespace {

// D3D_OK and S_OK are both 0, so only one name can come back for them. A code the library does not
// know yields "Unknown" rather than null.
TEST(DxErrorTest, NamesAreTheIdentifiers) {
  struct Case {
    HRESULT hr;
    const char* name;
  } cases[] = {
      {D3D_OK, "S_OK"},
      {D3DERR_DEVICELOST, "D3DERR_DEVICELOST"},
      {D3DERR_DEVICENOTRESET, "D3DERR_DEVICENOTRESET"},
      {D3DERR_INVALIDCALL, "D3DERR_INVALIDCALL"},
      {D3DERR_NOTAVAILABLE, "D3DERR_NOTAVAILABLE"},
      {D3DERR_OUTOFVIDEOMEMORY, "D3DERR_OUTOFVIDEOMEMORY"},
      {E_OUTOFMEMORY, "E_OUTOFMEMORY"},
      {D3DXERR_INVALIDDATA, "D3DXERR_INVALIDDATA"},
      {static_cast<HRESULT>(0x88780078u), "DSERR_NODRIVER"},
      {static_cast<HRESULT>(0x88761234u), "Unknown"},
  };
  // Wrapped in a string so that the characters are compared, not the pointers.
  for (const Case& c : cases) EXPECT_EQ(std::string(DXGetErrorString8A(c.hr)), c.name);
  EXPECT_EQ(D3DERR_DEVICELOST, static_cast<HRESULT>(0x88760868u));
  EXPECT_EQ(D3DERR_INVALIDCALL, static_cast<HRESULT>(0x8876086Cu));
}

#if defined(__i386__) || defined(__x86_64__)
TEST(FpuControlWordTest, LoadsAndReadsTheRealWord) {
  WORD saved = platform::FpuGetControlWord();
  platform::FpuClearExceptions();
  // The mask keeps the bits outside the exception masks, precision and rounding fields; a saved
  // 0x037F gives 0x027F.
  WORD wanted = static_cast<WORD>((saved & 0xE0C0) | 0x023F);  // 53-bit precision, all exceptions masked
  platform::FpuInitialize();
  // 0x037F is the x87 default after initialisation.
  EXPECT_EQ(platform::FpuGetControlWord(), 0x037F);
  platform::FpuSetControlWord(wanted);
  EXPECT_EQ(platform::FpuGetControlWord(), wanted);
  EXPECT_EQ((platform::FpuGetControlWord() >> 8) & 3, 2);
  // The control word belongs to the thread, so later tests would otherwise run at the reduced
  // precision.
  platform::FpuSetControlWord(saved);
  EXPECT_EQ(platform::FpuGetControlWord(), saved);
}
#endif

}  // namespace
