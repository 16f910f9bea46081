// The holder of the running screen shatter: the capture into "!efSC" with its
// format fallback, failures caught and logged, replacement, stepping to the
// end, and the hand-off to the next dungeon loop from a town or from the
// frame in which a dungeon loop hands over.
#include <platform/d3d8_testing.h>

#include <tuple>
#include <vector>

#include "Loop/ScreenSmash.h"
#include "dx/dx8_3d/vornD3D8.h"
#include "interface_fixture.h"
#include "smash_callbacks.h"
#include "support/d3dx_matrices.h"
#include "support/log_in_temp_dir.h"

using interface_test::CallbackOf;
using interface_test::CallCounter;
using interface_test::InterfaceTest;
using vornSDK::DX8::CD3D8;
using vornSDK::DX8::CFrame;
using vornSDK::DX8::CTexture8;
using vornSDK::VTL::smart_ptr;

namespace {

// One texture creation as the device was asked for it.
using Creation = std::tuple<D3DFORMAT, D3DPOOL, DWORD>;

std::vector<Creation> CaptureCreations() {
  std::vector<Creation> made;
  for (const platform::D3DCall& call : platform::D3DCalls()) {
    if (call.method != "IDirect3DDevice8::CreateTexture") continue;
    // Width, height, levels, usage, format, pool: each halving of a size
    // counts once.
    const Creation c{static_cast<D3DFORMAT>(call.Arg(4)), static_cast<D3DPOOL>(call.Arg(5)), call.Arg(3)};
    if (made.empty() || made.back() != c) made.push_back(c);
  }
  return made;
}

class ScreenSmashTest : public InterfaceTest {
 protected:
  void SetUp() override {
    InterfaceTest::SetUp();
    // A capture happens in the frame's update, outside its scene.
    device->EndScene();
    DetachScreenSmash();
    scene = vornSDK::DX8::CreateFrame("Scene", vorn_test::Identity());
    eye = vornSDK::DX8::CreateFrame("Camera", vorn_test::Identity());
    scene->AddChild(eye);
    camera.SetPerspective(0.1f, 100.0f, 60.0f, 640, 480);
    ASSERT_TRUE(camera.Update(*eye));
  }
  void TearDown() override {
    DetachScreenSmash();
    platform::ClearD3DFailures();
    CD3D8::GetInstance().builder->presentParameters.BackBufferFormat = D3DFMT_X8R8G8B8;
    eye.reset();
    scene.reset();
    InterfaceTest::TearDown();
  }
  // The dungeon loop is built.
  void AttachDungeon() { AttachScreenSmash(&camera, scene.get(), eye.get(), CallbackOf(started), CallbackOf(ended)); }

  smart_ptr<CFrame> scene;
  smart_ptr<CFrame> eye;
  vornSDK::DX8::CCamera camera;
  CallCounter drawn, started, ended;
};

TEST_F(ScreenSmashTest, TheCaptureTriesTheFormatsOfTheBackBufferAsRenderTargetsThenManaged) {
  const std::vector<D3DFORMAT> sixteen = {D3DFMT_R5G6B5, D3DFMT_X1R5G5B5, D3DFMT_X8R8G8B8, D3DFMT_A8R8G8B8};
  const std::vector<D3DFORMAT> thirtyTwo = {D3DFMT_X8R8G8B8, D3DFMT_A8R8G8B8, D3DFMT_R5G6B5, D3DFMT_X1R5G5B5};
  struct Case {
    D3DFORMAT backBuffer;
    const std::vector<D3DFORMAT>* order;
  };
  // The shatter's own pictures are loaded before the device refuses textures.
  CTexture8::Load("smash.ptx/screenLight00");
  CTexture8::Load("smash.ptx/screenLight01");
  for (const Case& c : {Case{D3DFMT_R5G6B5, &sixteen}, Case{D3DFMT_X1R5G5B5, &sixteen},
                        Case{D3DFMT_X8R8G8B8, &thirtyTwo}, Case{D3DFMT_A8R8G8B8, &thirtyTwo},
                        Case{D3DFMT_A1R5G5B5, &thirtyTwo}}) {
    SCOPED_TRACE(c.backBuffer);
    CD3D8::GetInstance().builder->presentParameters.BackBufferFormat = c.backBuffer;
    platform::InjectD3DFailure("IDirect3DDevice8::CreateTexture", E_OUTOFMEMORY, -1);
    platform::ClearD3DCalls();
    StartScreenSmash(CallbackOf(drawn), 0);
    platform::ClearD3DFailures();
    std::vector<Creation> expected;
    for (const D3DFORMAT format : *c.order) expected.emplace_back(format, D3DPOOL_DEFAULT, D3DUSAGE_RENDERTARGET);
    for (const D3DFORMAT format : *c.order) expected.emplace_back(format, D3DPOOL_MANAGED, 0);
    EXPECT_EQ(CaptureCreations(), expected);
    // Nothing to capture into: the shatter starts on the empty texture.
    ASSERT_NE(GetScreenSmash(), nullptr);
    EXPECT_EQ(GetScreenSmash()->GetCapture().GetTexture(), nullptr);
    EXPECT_EQ(drawn.calls, 0);
  }
  // The first format that the device makes is kept.
  platform::InjectD3DFailure("IDirect3DDevice8::CreateTexture", E_OUTOFMEMORY, 9 * 3);
  StartScreenSmash(CallbackOf(drawn), 0);
  D3DSURFACE_DESC desc{};
  ASSERT_TRUE(CTexture8::Find(ScreenSmashCaptureName).GetLevelDesc(desc, 0));
  EXPECT_EQ(desc.Format, D3DFMT_X1R5G5B5);  // the fourth of the order of a back buffer of another format
  EXPECT_EQ(desc.Pool, D3DPOOL_DEFAULT);
  EXPECT_EQ(desc.Usage, static_cast<DWORD>(D3DUSAGE_RENDERTARGET));
}

TEST_F(ScreenSmashTest, AShatterInADungeonCapturesTheSceneOnceAndASecondReplacesIt) {
  AttachDungeon();
  platform::ClearD3DCalls();
  StartScreenSmash(CallbackOf(drawn), 0xFF112233);
  EXPECT_EQ(drawn.calls, 1);
  const CTexture8 capture = CTexture8::Find(ScreenSmashCaptureName);
  D3DSURFACE_DESC desc{};
  ASSERT_TRUE(capture.GetLevelDesc(desc, 0));
  EXPECT_EQ(desc.Width, 512u);
  EXPECT_EQ(desc.Height, 512u);
  EXPECT_EQ(desc.Format, D3DFMT_X8R8G8B8);
  EXPECT_EQ(desc.Usage, static_cast<DWORD>(D3DUSAGE_RENDERTARGET));
  bool cleared = false;
  for (const platform::D3DCall& call : platform::D3DCalls()) {
    if (call.method == "IDirect3DDevice8::Clear") {
      cleared = call.Arg(2) == (D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER) && call.Arg(3) == 0xFF112233u;
    }
  }
  EXPECT_TRUE(cleared);
  EXPECT_EQ(platform::CountD3DCalls("ID3DXRenderToSurface::BeginScene"), 1u);
  EXPECT_EQ(platform::CountD3DCalls("ID3DXRenderToSurface::EndScene"), 1u);
  // Attached at once to the running dungeon's scene.
  TSmashEffect* first = GetScreenSmash();
  ASSERT_NE(first, nullptr);
  EXPECT_TRUE(first->IsAttached());
  EXPECT_EQ(first->GetCapture().GetTexture(), capture.GetTexture());
  EXPECT_EQ(eye->GetChildren().size(), 1u);

  platform::ClearD3DCalls();
  StartScreenSmash(CallbackOf(drawn), 0);
  EXPECT_EQ(drawn.calls, 2);
  EXPECT_EQ(CaptureCreations().size(), 0u);  // "!efSC" is made once
  ASSERT_NE(GetScreenSmash(), nullptr);
  EXPECT_EQ(GetScreenSmash()->GetCapture().GetTexture(), capture.GetTexture());
  // The first is gone with its root frame.
  ASSERT_EQ(eye->GetChildren().size(), 1u);
  EXPECT_EQ(eye->GetChildren()[0].get(), GetScreenSmash()->GetRoot().get());
}

TEST_F(ScreenSmashTest, ACaptureThatCannotBeginRaisesItsDirectXNameIsLoggedAndLeavesNoShatter) {
  AttachDungeon();
  StartScreenSmash(CallbackOf(drawn), 0);
  ASSERT_NE(GetScreenSmash(), nullptr);
  platform::InjectD3DFailure("ID3DXRenderToSurface::BeginScene", D3DERR_INVALIDCALL);
  StartScreenSmash(CallbackOf(drawn), 0);
  EXPECT_EQ(GetScreenSmash(), nullptr);  // the running one is dropped too
  EXPECT_EQ(drawn.calls, 1);
  const std::string log = vorn_test::ReadLog();
  EXPECT_NE(log.find("D3DERR_INVALIDCALL"), std::string::npos) << log;
  EXPECT_NE(log.find("exception CatchHandler ScreenSmash.cpp("), std::string::npos) << log;
  // The field goes on: the other operations find nothing to do.
  EXPECT_TRUE(StepScreenSmash());
  DrawScreenSmash();
}

TEST_F(ScreenSmashTest, ADrawingThatRaisesEndsTheCaptureSoTheFrameDrawsToTheBackBufferAgain) {
  const std::string backBuffer = platform::D3DCurrentState(CD3D8::GetInstance().device.get()).renderTarget;
  drawn.raise = true;
  StartScreenSmash(CallbackOf(drawn), 0);
  EXPECT_EQ(drawn.calls, 1);
  EXPECT_EQ(GetScreenSmash(), nullptr);
  EXPECT_EQ(platform::D3DCurrentState(CD3D8::GetInstance().device.get()).renderTarget, backBuffer);
  EXPECT_NE(vorn_test::ReadLog().find("std::string CatchHandler ScreenSmash.cpp("), std::string::npos);
}

TEST_F(ScreenSmashTest, AShatterStartedInATownWaitsForTheNextDungeonLoop) {
  StartScreenSmash(CallbackOf(drawn), 0);
  TSmashEffect* waiting = GetScreenSmash();
  ASSERT_NE(waiting, nullptr);
  EXPECT_FALSE(waiting->IsAttached());
  // Never attached: it neither runs, holds nor draws.
  EXPECT_TRUE(StepScreenSmash());
  EXPECT_EQ(waiting->GetFlashAlpha(), 0.0f);
  platform::ClearD3DCalls();
  DrawScreenSmash();
  EXPECT_EQ(platform::D3DDraws().size(), 0u);

  AttachDungeon();
  EXPECT_EQ(GetScreenSmash(), waiting);
  EXPECT_TRUE(waiting->IsAttached());
  EXPECT_EQ(waiting->GetRoot()->GetParent(), eye.get());
  EXPECT_FALSE(StepScreenSmash());  // the cracks hold the field
  EXPECT_EQ(started.calls, 1);
  EXPECT_GT(waiting->GetFlashAlpha(), 0.0f);
}

TEST_F(ScreenSmashTest, StepsRunTheShatterToItsEndHoldingTheFieldUntilItsPiecesFall) {
  AttachDungeon();
  StartScreenSmash(CallbackOf(drawn), 0);
  int held = 0, frames = 0;
  while (GetScreenSmash() != nullptr && frames < 5000) {
    if (!StepScreenSmash()) ++held;
    DrawScreenSmash();
    ++frames;
  }
  EXPECT_EQ(GetScreenSmash(), nullptr);
  EXPECT_EQ(started.calls, 1);
  EXPECT_EQ(ended.calls, 1);
  // Cracks (6 to 12), the wait (6) and the first four falls.
  EXPECT_GE(held, 6 + 6 + 4);
  EXPECT_LE(held, 12 + 6 + 4);
  EXPECT_GT(frames, held);
  EXPECT_TRUE(eye->GetChildren().empty());
}

TEST_F(ScreenSmashTest, TheDungeonLoopsEndDropsTheShatterAndForgetsItsScene) {
  AttachDungeon();
  StartScreenSmash(CallbackOf(drawn), 0);
  DetachScreenSmash();
  EXPECT_EQ(GetScreenSmash(), nullptr);
  EXPECT_TRUE(eye->GetChildren().empty());
  StartScreenSmash(CallbackOf(drawn), 0);
  ASSERT_NE(GetScreenSmash(), nullptr);
  EXPECT_FALSE(GetScreenSmash()->IsAttached());
}

TEST_F(ScreenSmashTest, AShatterStartedInTheFrameItsDungeonHandsOverRunsOverTheNextDungeonLoop) {
  AttachDungeon();
  StartScreenSmash(CallbackOf(drawn), 0);
  TSmashEffect* closing = GetScreenSmash();
  ASSERT_NE(closing, nullptr);
  HandOverScreenSmash();
  DetachScreenSmash();  // the dungeon loop ends
  ASSERT_EQ(GetScreenSmash(), closing);
  EXPECT_FALSE(closing->IsAttached());
  EXPECT_TRUE(eye->GetChildren().empty()) << "off the ended loop's camera frame";
  EXPECT_TRUE(StepScreenSmash()) << "between the loops nothing holds";
  EXPECT_EQ(closing->GetFlashAlpha(), 0.0f);

  // The next dungeon loop.
  const smart_ptr<CFrame> nextScene = vornSDK::DX8::CreateFrame("Scene", vorn_test::Identity());
  const smart_ptr<CFrame> nextEye = vornSDK::DX8::CreateFrame("Camera", vorn_test::Identity());
  nextScene->AddChild(nextEye);
  CallCounter nextStarted, nextEnded;
  AttachScreenSmash(&camera, nextScene.get(), nextEye.get(), CallbackOf(nextStarted), CallbackOf(nextEnded));
  EXPECT_EQ(GetScreenSmash(), closing);
  EXPECT_EQ(closing->GetRoot()->GetParent(), nextEye.get());
  EXPECT_FALSE(StepScreenSmash()) << "the cracks hold the new field";
  EXPECT_EQ(started.calls, 0);
  EXPECT_EQ(nextStarted.calls, 1);
  DetachScreenSmash();
  EXPECT_EQ(GetScreenSmash(), nullptr) << "running over its map, it ends with that loop";
}

TEST_F(ScreenSmashTest, AShatterAlreadyRunningOverItsMapEndsWithItsLoopOnTheHandOver) {
  AttachDungeon();
  StartScreenSmash(CallbackOf(drawn), 0);
  StepScreenSmash();
  HandOverScreenSmash();
  EXPECT_TRUE(GetScreenSmash()->IsAttached());
  DetachScreenSmash();
  EXPECT_EQ(GetScreenSmash(), nullptr);
  EXPECT_TRUE(eye->GetChildren().empty());
}

}  // namespace
