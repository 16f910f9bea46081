// The loop holder: ending a loop sweeps the texture cache of what only that
// loop used.
#include <gtest/gtest.h>

#include "AppFrame/vornGameLoopStack.h"
#include "AppFrame/vornLoopHolder.h"
#include "device_fixture.h"
#include "dx/dx8_3d/vornTexture8.h"

namespace device_test {
namespace {

using vornSDK::AppFrame::CGameLoop;
using vornSDK::AppFrame::CGameLoopStack;
using vornSDK::DX8::CTexture8;

// A screen holding a texture.
class TexturedLoop : public CGameLoop {
 public:
  explicit TexturedLoop(const CTexture8& texture, bool* destroyed) : CGameLoop(40), texture(texture), destroyed(destroyed) {}
  // The flag belongs to the test and must outlive the loop.
  ~TexturedLoop() override { *destroyed = true; }
  CTexture8 texture;
  bool* destroyed;
};

// Needs a started device. A failed creation is reported with EXPECT because ASSERT cannot be used
// in a function that returns a value.
CTexture8 RegisterTexture(const char* name) {
  IDirect3DTexture8* texture = nullptr;
  EXPECT_EQ(vornSDK::DX8::CD3D8::GetInstance().device->CreateTexture(4, 4, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED,
                                                                     &texture),
            D3D_OK);
  return CTexture8::Register(name, texture);
}

class LoopHolderTest : public DeviceTest {};

TEST_F(LoopHolderTest, EndingALoopReleasesTheTexturesOnlyItUsed) {
  ASSERT_TRUE(StartDevice(NewBuilder()));
  // This local copy holds the texture throughout the test, whatever happens to the loops.
  const CTexture8 kept = RegisterTexture("shared/kept");
  bool destroyed = false;
  {
    CGameLoopStack stack;
    // The temporary texture handle dies with this statement, leaving the loop as the one holder in
    // this test.
    stack.PushLoop(vornSDK::AppFrame::make_smart_ptr(new TexturedLoop(RegisterTexture("screen/only"), &destroyed)));
    stack.PushLoop(vornSDK::AppFrame::make_smart_ptr(new TexturedLoop(kept, &destroyed)));
    // Removes the upper loop, which shares the kept texture; the lower one still holds
    // "screen/only", so the sweep must pass over it.
    stack.PopLoop(-1);
    EXPECT_TRUE(destroyed);
    EXPECT_NE(CTexture8::FindInCache("screen/only").get(), nullptr) << "still held by the loop beneath";
    // Ends the lower loop, and with it the last hold on "screen/only".
    stack.Clear();
  }
  EXPECT_EQ(CTexture8::FindInCache("screen/only").get(), nullptr) << "swept when its loop ended";
  EXPECT_EQ(CTexture8::Find("shared/kept").GetEntry(), kept.GetEntry()) << "a texture still held stays";
  EXPECT_NE(kept.GetTexture(), nullptr);
  // A null loop gives an empty pointer.
  EXPECT_FALSE(vornSDK::AppFrame::make_smart_ptr<TexturedLoop>(nullptr));
}

}  // namespace
}  // namespace device_test
