// What the OpenGL backend sends: a draw sends only the states that changed
// since the last one, a draw wholly out of view sends nothing, a lock uploads
// only the bytes it locked, a discarding lock gives fresh storage while
// earlier draws keep theirs, draws from small buffers of one format keep
// their vertex array, and a reset drops the caches and makes them again
// without changing the picture.
#include <gtest/gtest.h>

#include <d3d8.h>
#include <d3dx8.h>
#include <platform/d3d8_testing.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "gl_fixture.h"

namespace {

using gl_test::kMeshFvf;
using gl_test::kRhwFvf;
using gl_test::MeshVertex;
using gl_test::Near;
using gl_test::RhwVertex;
using Trace = std::vector<std::string>;

// Starts each test with a textured full-target quad bound and ready to draw, but not yet drawn:
// the states set here are still pending. Tests that count calls therefore draw once first, and
// then trace only what follows.
class GlCallsTest : public gl_test::GlDeviceTest {
 protected:
  void SetUp() override {
    GlDeviceTest::SetUp();
    // A fatal failure in the base SetUp returns from that function only, so it has to be checked
    // here before the device is used.
    if (HasFatalFailure()) return;
    // A quad over the whole target in clip space, textured, from a buffer.
    ASSERT_EQ(
        device_->CreateVertexBuffer(4 * sizeof(MeshVertex), D3DUSAGE_WRITEONLY, kMeshFvf, D3DPOOL_MANAGED, &quad_),
        D3D_OK);
    const MeshVertex v[4] = {{-1, 1, 0.5f, 0xFFFFFFFF, 0, 0},
                             {1, 1, 0.5f, 0xFFFFFFFF, 1, 0},
                             {-1, -1, 0.5f, 0xFFFFFFFF, 0, 1},
                             {1, -1, 0.5f, 0xFFFFFFFF, 1, 1}};
    Fill(quad_, 0, v, sizeof v, 0);
    red_ = SolidTexture(0xFFFF0000);
    blue_ = SolidTexture(0xFF0000FF);
    device_->SetVertexShader(kMeshFvf);
    device_->SetStreamSource(0, quad_, sizeof(MeshVertex));
    device_->SetTexture(0, red_);
  }

  // Unbinds before releasing, and leaves the base TearDown for last because the objects came from
  // its device. The null checks cover a SetUp that stopped halfway.
  void TearDown() override {
    if (device_) {
      device_->SetTexture(0, nullptr);
      device_->SetStreamSource(0, nullptr, 0);
    }
    for (IUnknown* object : std::initializer_list<IUnknown*>{quad_, red_, blue_})
      if (object) object->Release();
    GlDeviceTest::TearDown();
  }

  // Returns void because the ASSERT macros need it; a failed lock ends only this helper, not the
  // calling test. The lock flags are passed straight on, since they decide how the bytes are
  // uploaded.
  static void Fill(IDirect3DVertexBuffer8* buffer, UINT offset, const void* bytes, UINT size, DWORD flags) {
    BYTE* to = nullptr;
    ASSERT_EQ(buffer->Lock(offset, size, &to, flags), D3D_OK);
    std::memcpy(to, bytes, size);
    ASSERT_EQ(buffer->Unlock(), D3D_OK);
  }

  // Two triangles from four vertices, in the strip order top left, top right, bottom left, bottom
  // right.
  void DrawQuad() { ASSERT_EQ(device_->DrawPrimitive(D3DPT_TRIANGLESTRIP, 0, 2), D3D_OK); }

  // The GL calls of `work`, by name.
  Trace Traced(const std::function<void()>& work) {
    platform::TraceD3DGlCalls(device_, true);
    // Takes and throws away whatever was recorded before, so the second take returns only the
    // calls of the work.
    platform::TakeD3DGlCallTrace(device_);
    work();
    Trace names = platform::TakeD3DGlCallTrace(device_);
    platform::TraceD3DGlCalls(device_, false);
    return names;
  }

  IDirect3DVertexBuffer8* quad_ = nullptr;
  IDirect3DTexture8* red_ = nullptr;
  IDirect3DTexture8* blue_ = nullptr;
};

TEST_F(GlCallsTest, ADrawWithTheStateOfTheLastSendsOnlyTheDraw) {
  // Sends the states left pending by SetUp; without it the traced draw would carry them.
  DrawQuad();
  // The counters keep running, so the tests compare differences and not totals.
  const platform::D3DBackendCounters before = platform::D3DFrameCounters(device_);
  EXPECT_EQ(Traced([&] { DrawQuad(); }), (Trace{"glDrawArrays"}));
  const platform::D3DBackendCounters after = platform::D3DFrameCounters(device_);
  EXPECT_EQ(after.glCalls - before.glCalls, 1u);
  EXPECT_EQ(after.stateChanges - before.stateChanges, 0u);
  EXPECT_EQ(after.drawCalls - before.drawCalls, 1u);
  EXPECT_EQ(after.uploadedBytes - before.uploadedBytes, 0u);
}

TEST_F(GlCallsTest, AChangeBetweenTwoDrawsSendsExactlyThatState) {
  // A sampler state seen once has its sampler object from then on.
  device_->SetTextureStageState(0, D3DTSS_MAGFILTER, D3DTEXF_LINEAR);
  DrawQuad();
  // Back to point filtering, so that the sampling case further down is a real change, yet finds
  // its linear sampler already made and only has to bind it.
  device_->SetTextureStageState(0, D3DTSS_MAGFILTER, D3DTEXF_POINT);
  D3DXMATRIX moved;
  // A quarter unit keeps part of the quad in view; a larger move could have the draw left out
  // altogether.
  D3DXMatrixTranslation(&moved, 0.25f, 0.0f, 0.0f);
  const D3DVIEWPORT8 half{0, 0, 32, 64, 0.0f, 1.0f};
  // The rows build on each other, as no state is put back between them. Turning culling off sends
  // glDisable only because the row before turned it on, and the blend factor is sent only because
  // blending is already enabled. Their order matters.
  const struct {
    const char* what;
    std::function<void(IDirect3DDevice8*)> change;
    Trace sent;
  } cases[] = {
      {"depth function", [](auto* d) { d->SetRenderState(D3DRS_ZFUNC, D3DCMP_LESS); }, {"glDepthFunc"}},
      {"colour writes", [](auto* d) { d->SetRenderState(D3DRS_COLORWRITEENABLE, 7); }, {"glColorMask"}},
      {"culling", [](auto* d) { d->SetRenderState(D3DRS_CULLMODE, D3DCULL_CW); }, {"glEnable", "glCullFace"}},
      {"no culling", [](auto* d) { d->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE); }, {"glDisable"}},
      {"blending",
       [](auto* d) { d->SetRenderState(D3DRS_ALPHABLENDENABLE, TRUE); },
       {"glEnable", "glBlendFunc", "glBlendEquation"}},
      {"blend factor", [](auto* d) { d->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_ONE); }, {"glBlendFunc"}},
      {"world matrix", [&](auto* d) { d->SetTransform(D3DTS_WORLD, &moved); }, {"glUniformMatrix4fv"}},
      {"a value the program does not read", [](auto* d) { d->SetRenderState(D3DRS_TEXTUREFACTOR, 0x80808080); }, {}},
      {"texture", [&](auto* d) { d->SetTexture(0, blue_); }, {"glBindTexture"}},
      {"sampling", [](auto* d) { d->SetTextureStageState(0, D3DTSS_MAGFILTER, D3DTEXF_LINEAR); }, {"glBindSampler"}},
      {"viewport", [&](auto* d) { d->SetViewport(&half); }, {"glUniform4fv", "glViewport", "glScissor"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Settles everything still pending, so the trace holds just this row's change.
    DrawQuad();
    Trace expected = c.sent;
    // Names are compared in order, so the state has to go out before the draw that needs it.
    expected.push_back("glDrawArrays");
    EXPECT_EQ(Traced([&] {
                c.change(device_);
                DrawQuad();
              }),
              expected);
  }
}

TEST_F(GlCallsTest, ALockUploadsOnlyTheRangeItLockedTheWayItsFlagsAllow) {
  IDirect3DVertexBuffer8* big = nullptr;
  ASSERT_EQ(device_->CreateVertexBuffer(64 * 1024, D3DUSAGE_WRITEONLY, kMeshFvf, D3DPOOL_MANAGED, &big), D3D_OK);
  const BYTE bytes[64] = {};
  Fill(big, 0, bytes, sizeof bytes, 0);  // binds the buffer for updates
  const struct {
    DWORD flags;
    Trace sent;
  } cases[] = {
      {0, {"glBufferSubData"}},                                      // after the draws made before
      {D3DLOCK_DISCARD, {"glBufferData", "glBufferSubData"}},        // fresh storage first
      {D3DLOCK_NOOVERWRITE, {"glMapBufferRange", "glUnmapBuffer"}},  // without waiting
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.flags);
    const uint64_t before = platform::D3DFrameCounters(device_).uploadedBytes;
    // Locks 64 bytes at offset 4096 of a 65536-byte buffer. All three ways must count 64 uploaded
    // bytes, so the fresh storage of a discard is not counted as an upload.
    EXPECT_EQ(Traced([&] { Fill(big, 4096, bytes, sizeof bytes, c.flags); }), c.sent);
    EXPECT_EQ(platform::D3DFrameCounters(device_).uploadedBytes - before, 64u);
  }
  big->Release();
}

TEST_F(GlCallsTest, ADrawWhollyBeyondOneSideOfTheViewIsLeftOutAndOneReachingIntoItIsDrawn) {
  // The quad spans clip space; moved by the world matrix (the other
  // transforms are identities, so depth runs over [0, 1] in clip units).
  const struct {
    const char* what;
    float x, y, z;
    bool drawn;
    UINT litX;  // a column the quad covers when drawn
  } cases[] = {
      {"left of the view", -2.5f, 0, 0, false, 0},
      {"right of the view", 2.5f, 0, 0, false, 0},
      {"above the view", 0, 2.5f, 0, false, 0},
      {"below the view", 0, -2.5f, 0, false, 0},
      {"before the near plane", 0, 0, -0.75f, false, 0},
      {"beyond the far plane", 0, 0, 0.75f, false, 0},
      {"over the right edge", 1.5f, 0, 0, true, 60},
      {"over the left edge", -1.5f, 0, 0, true, 3},
      {"inside", 0, 0, 0.25f, true, 32},
  };
  // The quad covers -1 to 1 in x and y at depth 0.5. Moved by -2.5 it ends at x = -1.5, left of
  // the view; moved by 0.75 in depth it lies at 1.25, beyond 1. Moved by 1.5 it covers x from 0.5,
  // which is column 48 of 64, so column 60 is lit; moved by -1.5 it ends at column 16, so column 3
  // is.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case starts from black, so a quad drawn by the case before cannot pass for this one's.
    ASSERT_EQ(device_->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFF000000, 1.0f, 0), D3D_OK);
    D3DXMATRIX world;
    D3DXMatrixTranslation(&world, c.x, c.y, c.z);
    device_->SetTransform(D3DTS_WORLD, &world);
    const uint64_t culled = platform::D3DFrameCounters(device_).culledDraws;
    const Trace sent = Traced([&] { DrawQuad(); });
    const bool drew = std::find(sent.begin(), sent.end(), "glDrawArrays") != sent.end();
    EXPECT_EQ(drew, c.drawn);
    EXPECT_EQ(platform::D3DFrameCounters(device_).culledDraws - culled, c.drawn ? 0u : 1u);
    // The new world matrix must not be sent either: a draw that is left out makes no GL call at
    // all.
    if (!c.drawn) EXPECT_EQ(sent, Trace{});
    // Left out or not, the picture is what GL's clipping makes of the quad.
    EXPECT_TRUE(Near(Pixel(c.litX, 32), c.drawn ? 0xFFFF0000 : 0xFF000000));
    // The next round needs an open scene again after the pixel was read, and the flag keeps the
    // fixture's record in step.
    ASSERT_EQ(device_->BeginScene(), D3D_OK);
    inScene_ = true;
  }
}

TEST_F(GlCallsTest, AVertexBufferWrittenAgainIsMeasuredAgainBeforeItsDrawsAreLeftOut) {
  D3DXMATRIX world;
  D3DXMatrixTranslation(&world, 2.5f, 0, 0);
  device_->SetTransform(D3DTS_WORLD, &world);
  const uint64_t culled = platform::D3DFrameCounters(device_).culledDraws;
  // At 2.5 to the right the quad covers x from 1.5 to 3.5 and is left out. This draw also has the
  // buffer measured, which sets up the stale extent that the rewrite below must replace.
  DrawQuad();
  EXPECT_EQ(platform::D3DFrameCounters(device_).culledDraws - culled, 1u);
  // The same quad written 2.5 further left: the move brings it back into view.
  const MeshVertex v[4] = {{-3.5f, 1, 0.5f, 0xFFFFFFFF, 0, 0},
                           {-1.5f, 1, 0.5f, 0xFFFFFFFF, 1, 0},
                           {-3.5f, -1, 0.5f, 0xFFFFFFFF, 0, 1},
                           {-1.5f, -1, 0.5f, 0xFFFFFFFF, 1, 1}};
  // The new x range of -3.5 to -1.5 becomes -1 to 1 after the move. If the extent measured earlier
  // were kept, the draw would wrongly be left out.
  Fill(quad_, 0, v, sizeof v, 0);
  const Trace sent = Traced([&] { DrawQuad(); });
  EXPECT_NE(std::find(sent.begin(), sent.end(), "glDrawArrays"), sent.end());
  // Still one: the second draw added nothing to the count.
  EXPECT_EQ(platform::D3DFrameCounters(device_).culledDraws - culled, 1u);
  EXPECT_TRUE(Near(Pixel(32, 32), 0xFFFF0000));
}

TEST_F(GlCallsTest, DiscardGivesFreshStorageAndNoOverwriteLeavesEarlierDrawsTheirVertices) {
  // Three quads of the left, middle and right thirds, each written into a
  // buffer that two of them share, drawn before the next is written.
  IDirect3DVertexBuffer8* stream = nullptr;
  ASSERT_EQ(device_->CreateVertexBuffer(8 * sizeof(RhwVertex), D3DUSAGE_WRITEONLY | D3DUSAGE_DYNAMIC, kRhwFvf,
                                        D3DPOOL_DEFAULT, &stream),
            D3D_OK);
  // Direct3D 8 puts pixel centres at whole coordinates, so edges at -0.5 and 19.5 cover exactly
  // columns 0 to 19.
  auto quad = [](float left, float right, D3DCOLOR color) {
    std::vector<RhwVertex> v = {{left, -0.5f, 0.5f, 1, color},
                                {right, -0.5f, 0.5f, 1, color},
                                {left, 63.5f, 0.5f, 1, color},
                                {right, 63.5f, 0.5f, 1, color}};
    return v;
  };
  const UINT quadBytes = 4 * sizeof(RhwVertex);
  device_->SetTexture(0, nullptr);
  device_->SetVertexShader(kRhwFvf);
  device_->SetStreamSource(0, stream, sizeof(RhwVertex));
  // The temporary vector lives until the end of the full expression, so its data stays valid while
  // Fill copies it.
  Fill(stream, 0, quad(-0.5f, 19.5f, 0xFF00FF00).data(), quadBytes, D3DLOCK_DISCARD);
  DrawQuad();
  // Writes over the same offset that the green quad was drawn from. If the discard reused that
  // storage, the first draw could pick up the red vertices.
  Fill(stream, 0, quad(19.5f, 39.5f, 0xFFFF0000).data(), quadBytes, D3DLOCK_DISCARD);
  DrawQuad();
  // Goes into the second half of the buffer, leaving vertices 0 to 3 alone. That is what the flag
  // promises, since the red draw may still be reading them.
  Fill(stream, quadBytes, quad(39.5f, 63.5f, 0xFF0000FF).data(), quadBytes, D3DLOCK_NOOVERWRITE);
  ASSERT_EQ(device_->DrawPrimitive(D3DPT_TRIANGLESTRIP, 4, 2), D3D_OK);
  device_->SetStreamSource(0, nullptr, 0);
  stream->Release();
  // Columns 10, 30 and 50 lie inside the three strips 0 to 19, 20 to 39 and 40 to 63.
  EXPECT_TRUE(Near(Pixel(10, 32), 0xFF00FF00));
  EXPECT_TRUE(Near(Pixel(30, 32), 0xFFFF0000));
  EXPECT_TRUE(Near(Pixel(50, 32), 0xFF0000FF));
}

// Small buffers are regions of one GL buffer each for vertices and indices:
// a draw from other small buffers binds nothing, and reads its own vertices.
TEST_F(GlCallsTest, DrawsFromSmallBuffersOfOneFormatShareTheVertexArrayAndEachReadsItsOwn) {
  device_->SetRenderState(D3DRS_LIGHTING, FALSE);
  device_->SetTexture(0, nullptr);
  struct Half {
    IDirect3DVertexBuffer8* vertices = nullptr;
    IDirect3DIndexBuffer8* indices = nullptr;
  };
  // Uses EXPECT throughout, because an ASSERT cannot be used in a lambda that returns a value.
  auto make = [&](float left, float right, D3DCOLOR colour) {
    Half half;
    EXPECT_EQ(device_->CreateVertexBuffer(4 * sizeof(MeshVertex), D3DUSAGE_WRITEONLY, kMeshFvf, D3DPOOL_MANAGED,
                                          &half.vertices),
              D3D_OK);
    const MeshVertex v[4] = {
        {left, 1, 0.5f, colour, 0, 0}, {right, 1, 0.5f, colour, 1, 0}, {left, -1, 0.5f, colour, 0, 1},
        {right, -1, 0.5f, colour, 1, 1}};
    Fill(half.vertices, 0, v, sizeof v, 0);
    EXPECT_EQ(device_->CreateIndexBuffer(6 * sizeof(WORD), D3DUSAGE_WRITEONLY, D3DFMT_INDEX16, D3DPOOL_MANAGED,
                                         &half.indices),
              D3D_OK);
    const WORD i[6] = {0, 1, 2, 2, 1, 3};
    BYTE* to = nullptr;
    EXPECT_EQ(half.indices->Lock(0, sizeof i, &to, 0), D3D_OK);
    std::memcpy(to, i, sizeof i);
    EXPECT_EQ(half.indices->Unlock(), D3D_OK);
    return half;
  };
  auto draw = [&](const Half& half) {
    device_->SetStreamSource(0, half.vertices, sizeof(MeshVertex));
    // Both halves pass a base vertex of 0, so the pixels checked below show whether each draw
    // really finds the vertices of its own buffer.
    device_->SetIndices(half.indices, 0);
    ASSERT_EQ(device_->DrawIndexedPrimitive(D3DPT_TRIANGLELIST, 0, 4, 0, 2), D3D_OK);
  };
  const Half left = make(-1, 0, 0xFF00FF00), right = make(0, 1, 0xFF0000FF);
  // Settles the shared state, so that the traced second draw has only its own buffers to change.
  draw(left);
  EXPECT_EQ(Traced([&] { draw(right); }), (Trace{"glDrawElementsBaseVertex"}));
  EXPECT_TRUE(Near(Pixel(16, 32), 0xFF00FF00));
  EXPECT_TRUE(Near(Pixel(48, 32), 0xFF0000FF));
  device_->SetStreamSource(0, nullptr, 0);
  device_->SetIndices(nullptr, 0);
  // Copying a Half copies the pointers without adding references, so each buffer is released
  // exactly once.
  for (const Half& half : {left, right}) {
    half.vertices->Release();
    half.indices->Release();
  }
}

TEST_F(GlCallsTest, AResetDropsTheCachesAndMakesThemAgainForTheSamePicture) {
  // Sets all the state it relies on, because a reset puts the device's states back to their
  // defaults and the same scene has to come out afterwards.
  auto drawScene = [&] {
    device_->SetRenderState(D3DRS_LIGHTING, FALSE);
    device_->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
    device_->SetRenderState(D3DRS_ALPHABLENDENABLE, TRUE);
    device_->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_ONE);
    device_->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_ONE);
    device_->SetTextureStageState(0, D3DTSS_MAGFILTER, D3DTEXF_LINEAR);
    device_->SetTexture(0, nullptr);
    ClipRect(-1.0f, 1.0f, 0.0f, -1.0f, 0.5f, 0xFF00FF00);  // the left half green
    device_->SetTexture(0, red_);
    device_->SetVertexShader(kMeshFvf);
    device_->SetStreamSource(0, quad_, sizeof(MeshVertex));
    DrawQuad();  // red added over all
  };
  ASSERT_EQ(device_->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFF000040, 1.0f, 0), D3D_OK);
  drawScene();
  UINT width = 0, height = 0;
  device_->EndScene();
  const std::vector<D3DCOLOR> before = platform::ReadD3DRenderTarget(device_, &width, &height);
  // Blending adds source and target unscaled. On the left, green and red on the 0x40 blue of the
  // clear give 0xFFFFFF40; on the right, red alone gives 0xFFFF0040.
  ASSERT_TRUE(Near(before[32 * width + 10], 0xFFFFFF40));
  ASSERT_TRUE(Near(before[32 * width + 50], 0xFFFF0040));

  platform::LoseD3DDevice(device_);
  platform::MakeD3DDeviceResettable(device_);
  // Nothing stays bound across the reset. The quad is in the managed pool, so it outlives the
  // reset and is drawn again without being refilled.
  device_->SetTexture(0, nullptr);
  device_->SetStreamSource(0, nullptr, 0);
  D3DPRESENT_PARAMETERS pp = vorn_test::WindowedPresentation(kSize, kSize, D3DFMT_D24S8);
  pp.Flags = D3DPRESENTFLAG_LOCKABLE_BACKBUFFER;
  ASSERT_EQ(device_->Reset(&pp), D3D_OK);
  ASSERT_EQ(device_->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFF000040, 1.0f, 0), D3D_OK);
  ASSERT_EQ(device_->BeginScene(), D3D_OK);
  // The first scene after the reset must create its program, vertex array and sampler again;
  // finding none of these calls would mean a cache had survived.
  const Trace first = Traced(drawScene);
  for (const char* made : {"glCreateProgram", "glGenVertexArrays", "glGenSamplers"})
    EXPECT_NE(std::find(first.begin(), first.end(), made), first.end()) << made;
  // Shows that the new caches are used from here on. The extra quad adds red where red is already
  // at its maximum, so the picture does not change and the exact comparison below still holds.
  EXPECT_EQ(Traced([&] { DrawQuad(); }), (Trace{"glDrawArrays"}));
  device_->EndScene();
  EXPECT_EQ(platform::ReadD3DRenderTarget(device_), before);
}

}  // namespace
