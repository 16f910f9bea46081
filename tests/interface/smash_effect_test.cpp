// The screen shatter over the recording device: its cracks, flash and phases,
// its pieces' motion, and the states of one recorded draw.
#include <platform/d3d8_testing.h>

#include <cmath>
#include <cstring>
#include <memory>

#include "Common/vornRandom.h"
#include "Interface/TSmashEffect.h"
#include "interface_fixture.h"
#include "smash_callbacks.h"
#include "support/d3dx_matrices.h"

using interface_test::CallbackOf;
using interface_test::CallCounter;
using interface_test::InterfaceTest;
using vornSDK::Common::CRandomScript;
using vornSDK::DX8::CCamera;
using vornSDK::DX8::CFrame;
using vornSDK::DX8::CTexture8;
using vornSDK::VTL::smart_ptr;

namespace {

// Runs one screen shatter from its scripted cut to its last falling piece and checks the numbers
// on the way. Build makes the effect from chosen random numbers, and Attach, which needs that
// effect, hangs it on a camera frame and hands it two counting callbacks. Update then moves it
// through the Crack, Wait and Fall phases, and Draw is judged by the device calls it records or by
// the sprites an observer sees flushed. Single cracks are stepped on copies, which leaves the
// effect's own cracks as they were.
float Distance(const D3DXVECTOR3& a, const D3DXVECTOR3& b) {
  const D3DXVECTOR3 d = a - b;
  return D3DXVec3Length(&d);
}

bool SameMatrix(const D3DMATRIX& a, const D3DMATRIX& b) { return std::memcmp(&a, &b, sizeof(D3DMATRIX)) == 0; }

// Holds the scene, eye frame, camera and captured picture that an effect is given, plus the
// counters its callbacks write to. The effect refers to them after Attach, so they have to outlive
// it.
class SmashEffectTest : public InterfaceTest {
 protected:
  void SetUp() override {
    InterfaceTest::SetUp();
    scene = vornSDK::DX8::CreateFrame("Scene", vorn_test::Identity());
    eye = vornSDK::DX8::CreateFrame("Camera", vorn_test::Identity());
    scene->AddChild(eye);
    camera.SetPerspective(0.1f, 100.0f, 60.0f, 640, 480);
    ASSERT_TRUE(camera.Update(*eye));
    vornSDK::DX8::CD3D8& d3d = vornSDK::DX8::CD3D8::GetInstance();
    capture = CTexture8::Register("capture", d3d.CreateTexture(512, 512, D3DFMT_X8R8G8B8, 1, D3DPOOL_MANAGED, 0));
  }
  void TearDown() override {
    // The effect goes first, because destroying it takes its root out of the eye frame's children.
    // The frames and the texture handle follow before the base fixture is torn down.
    effect.reset();
    eye.reset();
    scene.reset();
    capture = CTexture8();
    InterfaceTest::TearDown();
  }
  // One diagonal cut whose crack has the head, tail and life numbers given;
  // the pieces take the generator's own numbers.
  void Build(uint32_t headNumber, uint32_t tailNumber, uint32_t lifeNumber) {
    CRandomScript script;
    // The numbers stand in the order they are drawn: four place the two points of the line, the
    // fifth sets the crack's direction and the last three its head, tail and life. The even fifth
    // number runs the crack from (-0.5, -0.5) to (0.5, 0.5). The script must stay in scope until
    // the constructor has drawn them.
    script.Queue({0u, 0u, 0xFFFFFFFFu, 0xFFFFFFFFu, 0u, headNumber, tailNumber, lifeNumber});
    effect.reset(new TSmashEffect(capture, 1.0f, 1.0f, 1));
  }
  void Attach(CFrame* cameraFrame) {
    effect->AttachScene(&camera, scene.get(), cameraFrame, CallbackOf(started), CallbackOf(ended));
    effect->OnAttach();
  }
  // Updates until the phase changes; how many that took.
  int UpdatesInPhase() {
    const TSmashEffect::Phase phase = effect->GetPhase();
    int updates = 0;
    // The limit of 100 ends the loop if the phase never changes. The update that causes the change
    // is counted too.
    while (effect->GetPhase() == phase && updates < 100) {
      effect->Update();
      ++updates;
    }
    return updates;
  }

  smart_ptr<CFrame> scene;
  smart_ptr<CFrame> eye;
  CCamera camera;
  CTexture8 capture;
  std::unique_ptr<TSmashEffect> effect;
  CallCounter started, ended;
};

// The count is the largest of the three: for the numbers 6, 0, 0 the head takes 2 + 6 = 8 frames,
// the tail 5 and the life 6, so the eighth Update is the first to return false.
TEST_F(SmashEffectTest, ACrackRunsForItsLongestCount) {
  struct Case {
    uint32_t head, tail, life;  // numbers drawn: frames 2 + n % 7, 5 + n % 6, 6 + n % 7
    int finishedOn;
  };
  for (const Case& c : {Case{0, 0, 0, 6}, Case{6, 5, 6, 12}, Case{6, 0, 0, 8}, Case{0, 5, 0, 10}}) {
    SCOPED_TRACE(c.finishedOn);
    Build(c.head, c.tail, c.life);
    ASSERT_EQ(effect->GetCracks().size(), 1u);
    TSmashCrack crack = effect->GetCracks()[0];
    int update = 1;
    while (crack.Update() && update < 50) ++update;
    EXPECT_EQ(update, c.finishedOn);
  }
}

TEST_F(SmashEffectTest, TheStreakShootsFromTheEndToTheStartBeyondTheSquare) {
  Build(0, 0, 0);
  TSmashCrack crack = effect->GetCracks()[0];
  const float aspect = 480.0f / 640.0f;
  // The diagonal from (-0.5, -0.5) to (0.5, 0.5), reaching 0.1 beyond both.
  D3DXVECTOR3 direction(1.0f, aspect, 0.0f);
  // The direction (1, 0.75) has length 1.25 and becomes (0.8, 0.6), so the start is (-0.58,
  // -0.435) and the end (0.58, 0.435).
  D3DXVec3Normalize(&direction, &direction);
  const D3DXVECTOR3 start = D3DXVECTOR3(-0.5f, -0.5f * aspect, 0.01f) - 0.1f * direction;
  const D3DXVECTOR3 end = D3DXVECTOR3(0.5f, 0.5f * aspect, 0.01f) + 0.1f * direction;
  EXPECT_NEAR(Distance(crack.start, start), 0.0f, 1e-6f);
  EXPECT_NEAR(Distance(crack.end, end), 0.0f, 1e-6f);
  EXPECT_NEAR(D3DXVec3Length(&crack.halfWidth), 0.06f, 1e-6f);
  EXPECT_NEAR(D3DXVec3Dot(&crack.halfWidth, &direction), 0.0f, 1e-6f);
  // First update: head and tail both at the end point.
  crack.Update();
  EXPECT_NEAR(Distance(crack.corners[0], (end + crack.halfWidth)), 0.0f, 1e-6f);
  EXPECT_NEAR(Distance(crack.corners[2], (end - crack.halfWidth)), 0.0f, 1e-6f);
  // The head (2 frames) reaches the start on the second step.
  crack.Update();
  // Three updates in all: the first is spent at the end point, and the two frames of the head
  // follow. The tail takes five frames, so it is still on its way when corner 3 has arrived.
  crack.Update();
  EXPECT_NEAR(Distance(crack.corners[3], (start + crack.halfWidth)), 0.0f, 1e-6f);
}

TEST_F(SmashEffectTest, TheFlashRisesOverFourCrackUpdatesAndFadesOverEight) {
  Build(6, 5, 6);  // a crack of 12 updates
  Attach(eye.get());
  // The steps are 0.7 / 4 = 0.175 up and 0.7 / 8 = 0.0875 down. The fade's first update still
  // shows the full 0.7, so the twelfth ends at 0.0875 and not at zero.
  const float expected[] = {0.175f, 0.35f, 0.525f, 0.7f, 0.7f, 0.6125f, 0.525f, 0.4375f, 0.35f, 0.2625f, 0.175f, 0.0875f};
  for (int update = 0; update < 12; ++update) {
    ASSERT_EQ(effect->GetPhase(), TSmashEffect::Phase::Crack) << update;
    effect->Update();
    EXPECT_NEAR(effect->GetFlashAlpha(), expected[update], 1e-6f) << update + 1;
    EXPECT_EQ(effect->GetFlash().corners[0].diffuse >> 24,
              static_cast<uint32_t>(static_cast<int32_t>(effect->GetFlashAlpha() * 255.0f)));
  }
  EXPECT_EQ(effect->GetPhase(), TSmashEffect::Phase::Wait);
}

TEST_F(SmashEffectTest, PhasesCallTheCallbacksOnceAndHoldTheFieldUntilTheFifthFall) {
  Build(0, 0, 0);  // a crack of 6 updates
  Attach(eye.get());
  EXPECT_TRUE(effect->IsHoldingField());
  effect->Update();
  EXPECT_EQ(started.calls, 1);
  EXPECT_EQ(UpdatesInPhase(), 5);  // the rest of the six crack updates
  EXPECT_EQ(effect->GetPhase(), TSmashEffect::Phase::Wait);
  // Five updates of waiting pass without the second callback; the sixth both calls it and enters
  // the fall.
  for (int update = 1; update <= 5; ++update) effect->Update();
  EXPECT_EQ(ended.calls, 0);
  effect->Update();
  EXPECT_EQ(ended.calls, 1);
  EXPECT_EQ(effect->GetPhase(), TSmashEffect::Phase::Fall);
  for (int fall = 1; fall <= 4; ++fall) {
    effect->Update();
    EXPECT_TRUE(effect->IsHoldingField()) << fall;
  }
  effect->Update();
  // The field is let go while pieces are still falling, so holding the field and being finished
  // are separate states.
  EXPECT_FALSE(effect->IsHoldingField());
  EXPECT_FALSE(effect->IsFinished());
  int falls = 5;
  while (!effect->IsFinished() && falls < 2000) {
    effect->Update();
    ++falls;
  }
  EXPECT_TRUE(effect->IsFinished());
  EXPECT_GT(falls, 5);
  EXPECT_EQ(started.calls, 1);
  EXPECT_EQ(ended.calls, 1);
}

TEST_F(SmashEffectTest, WithNoPieceInViewTheFirstFallFinishes) {
  Build(0, 0, 0);
  // The pieces hang in front of a frame far behind the camera's eye.
  smart_ptr<CFrame> behind = vornSDK::DX8::CreateFrame("behind", vorn_test::Translation(0, 0, -50));
  // The root hangs 0.91 in front of this frame, at z = -50 + 0.91 = -49.09, which is behind the
  // eye at the origin. With no piece in view, the fall ends at once.
  scene->AddChild(behind);
  Attach(behind.get());
  while (effect->GetPhase() != TSmashEffect::Phase::Fall) effect->Update();
  effect->Update();
  EXPECT_TRUE(effect->IsFinished());
}

TEST_F(SmashEffectTest, PiecesDriftOutwardByTheSideOfTheirCentre) {
  struct Case {
    TSmashPolygon polygon;
    int side;  // sign of the sideways acceleration
  };
  // The sign follows the x of the centre: the second polygon spans -0.5 to -0.1, has its centre at
  // -0.3 and is pushed left; the third is its mirror image; the first is centred on 0 and gets no
  // sideways push.
  const Case cases[] = {
      {{{-0.2f, -0.2f}, {-0.2f, 0.2f}, {0.2f, 0.2f}, {0.2f, -0.2f}}, 0},
      {{{-0.5f, -0.5f}, {-0.5f, 0.5f}, {-0.1f, 0.5f}, {-0.1f, -0.5f}}, -1},
      {{{0.1f, -0.5f}, {0.1f, 0.5f}, {0.5f, 0.5f}, {0.5f, -0.5f}}, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.side);
    TSmashPiece piece;
    piece.Build(c.polygon, 640, 480, 1.0f, 1.0f);
    EXPECT_EQ(piece.m, 4u);
    if (c.side == 0) {
      EXPECT_EQ(piece.acceleration.x, 0.0f);
    } else {
      EXPECT_EQ(piece.acceleration.x > 0.0f ? 1 : -1, c.side);
      EXPECT_EQ(piece.spin._23 != 0.0f, true);
    }
    EXPECT_EQ(piece.acceleration.y, -0.001f);
    EXPECT_EQ(piece.velocity.x, 0.0f);
    EXPECT_GE(piece.velocity.y, 0.01f);
    EXPECT_LT(piece.velocity.y, 0.03f);
    EXPECT_GE(piece.velocity.z, 0.002f);
    // Centred: the world matrix carries the centre.
    EXPECT_NEAR(piece.world._43, 0.0f, 1e-7f);
  }
}

TEST_F(SmashEffectTest, ADrawSavesTheFogDrawsPiecesThenCracksThenTheFlashAndFlushes) {
  Build(6, 5, 6);
  Attach(eye.get());
  effect->Update();
  vornSDK::DX8::CD3D8& d3d = vornSDK::DX8::CD3D8::GetInstance();
  d3d.fogEnabled = true;
  d3d.fogColor = 0xFF102030;
  d3d.fogStart = 5.0f;
  d3d.fogEnd = 50.0f;
  vornSDK::DX8::CSprite queued(vornSDK::DX8::SpriteModeAlpha, 0);
  queued.Draw(1, 2, 3, 4, nullptr, true);  // flushed with the flash
  platform::ClearD3DCalls();
  effect->Draw();
  EXPECT_TRUE(d3d.fogEnabled);
  EXPECT_EQ(d3d.fogColor, 0xFF102030u);
  EXPECT_EQ(d3d.fogStart, 5.0f);
  EXPECT_EQ(d3d.fogEnd, 50.0f);
  EXPECT_EQ(vornSDK::DX8::GetQueuedSpriteCount(), 0u);

  const std::string captureLabel = platform::D3DLabelOf(capture.GetTexture());
  const std::string lightLabel =
      platform::D3DLabelOf(CTexture8::Find("smash.ptx/screenLight01").GetTexture());
  size_t pieceDraws = 0, crackDraws = 0, spriteDraws = 0;
  bool cracksAfterPieces = true, spritesAfterCracks = true;
  for (const platform::D3DDraw& draw : platform::D3DDraws()) {
    const auto& st = draw.state;
    if (st.vertexShader == SmashVertexFormat && st.textures[0] == captureLabel) {
      ++pieceDraws;
      cracksAfterPieces = cracksAfterPieces && crackDraws == 0;
      EXPECT_EQ(draw.primitiveType, D3DPT_TRIANGLEFAN);
      EXPECT_EQ(st.RenderState(D3DRS_ZENABLE), 1u);
      EXPECT_EQ(st.RenderState(D3DRS_ZWRITEENABLE), 1u);
      EXPECT_EQ(st.RenderState(D3DRS_ALPHABLENDENABLE), 1u);
      EXPECT_EQ(st.RenderState(D3DRS_SRCBLEND), static_cast<DWORD>(D3DBLEND_SRCALPHA));
      EXPECT_EQ(st.RenderState(D3DRS_DESTBLEND), static_cast<DWORD>(D3DBLEND_INVSRCALPHA));
      EXPECT_EQ(st.RenderState(D3DRS_CULLMODE), static_cast<DWORD>(D3DCULL_NONE));
      EXPECT_EQ(st.RenderState(D3DRS_FOGENABLE), 0u);
      // Clamping keeps the linear filter at the picture's border from mixing in texels of the
      // opposite edge.
      EXPECT_EQ(st.StageState(0, D3DTSS_ADDRESSU), static_cast<DWORD>(D3DTADDRESS_CLAMP));
      EXPECT_EQ(st.StageState(0, D3DTSS_ADDRESSV), static_cast<DWORD>(D3DTADDRESS_CLAMP));
      EXPECT_EQ(st.StageState(0, D3DTSS_MAGFILTER), static_cast<DWORD>(D3DTEXF_LINEAR));
      EXPECT_EQ(st.StageState(0, D3DTSS_MINFILTER), static_cast<DWORD>(D3DTEXF_LINEAR));
      EXPECT_EQ(st.StageState(0, D3DTSS_MIPFILTER), static_cast<DWORD>(D3DTEXF_NONE));
      EXPECT_EQ(st.streamStride, 24u);
      EXPECT_TRUE(SameMatrix(st.view, camera.GetViewMatrix()));
      EXPECT_TRUE(SameMatrix(st.projection, camera.GetProjectionMatrix()));
    } else if (st.vertexShader == SmashVertexFormat && st.textures[0] == lightLabel) {
      ++crackDraws;
      spritesAfterCracks = spritesAfterCracks && spriteDraws == 0;
      EXPECT_EQ(draw.primitiveCount, 2u);
      EXPECT_EQ(st.RenderState(D3DRS_ZENABLE), 0u);
      EXPECT_EQ(st.RenderState(D3DRS_ZWRITEENABLE), 0u);
      EXPECT_EQ(st.RenderState(D3DRS_SRCBLEND), static_cast<DWORD>(D3DBLEND_ONE));
      EXPECT_EQ(st.RenderState(D3DRS_DESTBLEND), static_cast<DWORD>(D3DBLEND_ONE));
      EXPECT_EQ(st.RenderState(D3DRS_FOGENABLE), 0u);
      EXPECT_EQ(st.StageState(0, D3DTSS_ADDRESSU), static_cast<DWORD>(D3DTADDRESS_WRAP));
      // Crack corners are given in the root's space, so the root's world matrix alone places them.
      EXPECT_TRUE(SameMatrix(st.world, *effect->GetRoot()->GetWorldMatrix()));
    } else if (st.vertexShader == vornSDK::DX8::SpriteFVF) {
      ++spriteDraws;
    }
  }
  // The diagonal's two triangles: two faces and three walls each.
  ASSERT_EQ(effect->GetPieces().size(), 2u);
  EXPECT_EQ(effect->GetPieces()[0].m, 3u);
  EXPECT_EQ(pieceDraws, 10u);
  EXPECT_EQ(crackDraws, 1u);
  EXPECT_GE(spriteDraws, 1u);
  EXPECT_TRUE(cracksAfterPieces);
  EXPECT_TRUE(spritesAfterCracks);
}

TEST_F(SmashEffectTest, TheFlashCoversTheBackBufferInRealPixels) {
  Build(6, 5, 6);
  Attach(eye.get());
  effect->Update();
  struct Flash : vornSDK::DX8::ISpriteFlushObserver {
    std::vector<vornSDK::DX8::CSprite> seen;
    void OnSpriteFlushed(const vornSDK::DX8::CSprite& s) override { seen.push_back(s); }
  } observer;
  vornSDK::DX8::SetSpriteFlushObserver(&observer);
  effect->Draw();
  // The observer is a local object, so it must be unregistered before the test can return;
  // otherwise a failing ASSERT below would leave a dangling pointer behind.
  vornSDK::DX8::SetSpriteFlushObserver(nullptr);
  ASSERT_EQ(observer.seen.size(), 1u);
  const auto* c = observer.seen[0].corners;
  // Screen positions are shifted by half a pixel, since Direct3D 8 puts pixel centres on whole
  // coordinates: the corners lie at -0.5, 639.5 and 479.5, and adding 0.5 gives the back buffer's
  // edges.
  EXPECT_EQ(c[0].x + 0.5f, 0.0f);
  EXPECT_EQ(c[3].x + 0.5f, 640.0f);
  EXPECT_EQ(c[3].y + 0.5f, 480.0f);
  // The alpha is cut, not rounded: 0.175 * 255 = 44.6 becomes 44, which is 0x2C.
  EXPECT_EQ(c[0].diffuse, 0x2CFFFFFFu);  // white at 0.175
  // Past the crack phase only the pieces are drawn.
  while (effect->GetPhase() == TSmashEffect::Phase::Crack) effect->Update();
  observer.seen.clear();
  vornSDK::DX8::SetSpriteFlushObserver(&observer);
  effect->Draw();
  vornSDK::DX8::SetSpriteFlushObserver(nullptr);
  EXPECT_TRUE(observer.seen.empty());
}

TEST_F(SmashEffectTest, TheRootHangsBeforeTheCameraFrameFacingItAndLeavesWithTheEffect) {
  Build(0, 0, 0);
  Attach(eye.get());
  // This reference keeps the root alive past the effect, so its parent can still be asked for.
  const smart_ptr<CFrame> root = effect->GetRoot();
  EXPECT_EQ(root->GetParent(), eye.get());
  EXPECT_EQ(root->GetName(), "smshroot");
  D3DXVECTOR3 at;
  ASSERT_TRUE(root->GetPositionRelativeTo(nullptr, at));
  // The root faces back, so a crack's z of 0.01 lies nearer to the camera: 0.91 - 0.01 = 0.90.
  EXPECT_NEAR(at.z, 0.91f, 1e-6f);
  // Its z axis points back at the camera.
  EXPECT_NEAR(root->GetWorldMatrix()->_33, -1.0f, 1e-5f);
  effect.reset();
  EXPECT_EQ(root->GetParent(), nullptr);
  EXPECT_TRUE(eye->GetChildren().empty());
}

}  // namespace
