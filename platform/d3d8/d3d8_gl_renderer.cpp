// The OpenGL backend. It draws by Direct3D's rules rather than OpenGL's:
// surfaces hold their rows from the top (so GL's window rows are Direct3D's),
// depth runs over [0, 1], culling follows Direct3D's winding, Clear ignores the
// write masks, and resources are uploaded from their system copies when a lock
// ends. Everything it sets goes through the state shadow, so a draw sends only
// what changed since the last; programs, vertex arrays and sampler objects are
// made once and kept until the device is reset.
#include <SDL.h>

#include <d3dx8math.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <optional>
#include <unordered_map>

#include "d3d8_gl_objects.h"
#include "d3d8_gl_samplers.h"
#include "d3d8_gl_uniforms.h"

namespace platform::d3d8 {

namespace {

// D3DCMP_ALWAYS takes the default, and so does an invalid value such as 0: a bad state lets
// fragments pass instead of losing them.
GLenum CompareFunc(DWORD f) {
  switch (f) {
    case D3DCMP_NEVER: return GL_NEVER;
    case D3DCMP_LESS: return GL_LESS;
    case D3DCMP_EQUAL: return GL_EQUAL;
    case D3DCMP_LESSEQUAL: return GL_LEQUAL;
    case D3DCMP_GREATER: return GL_GREATER;
    case D3DCMP_NOTEQUAL: return GL_NOTEQUAL;
    case D3DCMP_GREATEREQUAL: return GL_GEQUAL;
    default: return GL_ALWAYS;
  }
}

// The two BOTH factors of Direct3D set source and destination together, so SetFixedState resolves
// them before it calls this; here they would fall through to GL_ONE.
GLenum BlendFactor(DWORD b) {
  switch (b) {
    case D3DBLEND_ZERO: return GL_ZERO;
    case D3DBLEND_ONE: return GL_ONE;
    case D3DBLEND_SRCCOLOR: return GL_SRC_COLOR;
    case D3DBLEND_INVSRCCOLOR: return GL_ONE_MINUS_SRC_COLOR;
    case D3DBLEND_SRCALPHA: return GL_SRC_ALPHA;
    case D3DBLEND_INVSRCALPHA: return GL_ONE_MINUS_SRC_ALPHA;
    case D3DBLEND_DESTALPHA: return GL_DST_ALPHA;
    case D3DBLEND_INVDESTALPHA: return GL_ONE_MINUS_DST_ALPHA;
    case D3DBLEND_DESTCOLOR: return GL_DST_COLOR;
    case D3DBLEND_INVDESTCOLOR: return GL_ONE_MINUS_DST_COLOR;
    case D3DBLEND_SRCALPHASAT: return GL_SRC_ALPHA_SATURATE;
    default: return GL_ONE;
  }
}

GLenum BlendEquation(DWORD op) {
  switch (op) {
    case D3DBLENDOP_SUBTRACT: return GL_FUNC_SUBTRACT;
    case D3DBLENDOP_REVSUBTRACT: return GL_FUNC_REVERSE_SUBTRACT;
    case D3DBLENDOP_MIN: return GL_MIN;
    case D3DBLENDOP_MAX: return GL_MAX;
    default: return GL_FUNC_ADD;
  }
}

// The names cross over. Direct3D's plain INCR and DECR wrap round while GL's clamp, so INCRSAT
// becomes GL_INCR and INCR becomes GL_INCR_WRAP.
GLenum StencilOp(DWORD op) {
  switch (op) {
    case D3DSTENCILOP_ZERO: return GL_ZERO;
    case D3DSTENCILOP_REPLACE: return GL_REPLACE;
    case D3DSTENCILOP_INCRSAT: return GL_INCR;
    case D3DSTENCILOP_DECRSAT: return GL_DECR;
    case D3DSTENCILOP_INVERT: return GL_INVERT;
    case D3DSTENCILOP_INCR: return GL_INCR_WRAP;
    case D3DSTENCILOP_DECR: return GL_DECR_WRAP;
    default: return GL_KEEP;
  }
}

GLenum PrimitiveMode(D3DPRIMITIVETYPE t) {
  switch (t) {
    case D3DPT_POINTLIST: return GL_POINTS;
    case D3DPT_LINELIST: return GL_LINES;
    case D3DPT_LINESTRIP: return GL_LINE_STRIP;
    case D3DPT_TRIANGLESTRIP: return GL_TRIANGLE_STRIP;
    case D3DPT_TRIANGLEFAN: return GL_TRIANGLE_FAN;
    default: return GL_TRIANGLES;
  }
}

// Render states the pipeline below does not carry out, with their defaults.
struct Unhandled {
  D3DRENDERSTATETYPE state;
  // The value at which the state has no effect; ReportUnhandled reports a draw made with another
  // value, and the draw goes on without the feature.
  DWORD harmless;
  const char* name;
};
// Just the first two wrap states stand here; ReportUnhandled goes through the other six in a loop.
const Unhandled kUnhandled[] = {
    {D3DRS_LINEPATTERN, 0, "line patterns"},
    {D3DRS_EDGEANTIALIAS, FALSE, "edge antialiasing"},
    {D3DRS_WRAP0, 0, "texture wrapping"},
    {D3DRS_WRAP1, 0, "texture wrapping"},
    {D3DRS_CLIPPLANEENABLE, 0, "user clip planes"},
    {D3DRS_VERTEXBLEND, D3DVBF_DISABLE, "vertex blending"},
    {D3DRS_POINTSPRITEENABLE, FALSE, "point sprites"},
    {D3DRS_POINTSCALEENABLE, FALSE, "point scaling"},
    {D3DRS_INDEXEDVERTEXBLENDENABLE, FALSE, "indexed vertex blending"},
    {D3DRS_ZVISIBLE, FALSE, "visibility tests"},
};

// Start has to succeed before resources are made or drawn with. The Created callbacks hang a GL
// object on each resource's gpu member, the Upload and Download methods move pixels and bytes
// between it and the system copy, and Draw reads it. Work done on the GPU sets a surface's
// cpuStale flag, which DownloadSurface clears. Methods that use GL make the context current first,
// as another device's context may be current on the thread.
class GlRenderer final : public Renderer {
 public:
  ~GlRenderer() override {
    // A Start that failed early leaves context_ or state_ null, and then no GL object has been
    // made that needs deleting here.
    if (!context_) return;
    context_->MakeCurrent();
    if (!state_) return;
    // These delete their GL names through state_, so they have to go while it lives and the
    // context is current.
    DropPrograms();
    samplers_.reset();
    streamVertices_.reset();
    streamIndices_.reset();
    arenas_.clear();
    for (GLuint* framebuffer : {&framebuffer_, &readFramebuffer_, &drawFramebuffer_})
      if (*framebuffer) VORN_GL(*tally_, DeleteFramebuffers, 1, framebuffer);
  }

  bool Start(Device& device) override {
    tally_ = &device.Tally();
    context_ = CreateGlContext(device.Window());
    if (!context_) return false;
    BackendTally& t = *tally_;
    GLint major = 0, minor = 0;
    VORN_GL(t, GetIntegerv, GL_MAJOR_VERSION, &major);
    VORN_GL(t, GetIntegerv, GL_MINOR_VERSION, &minor);
    // Major and minor are folded into one number: 4.5 gives 45, while 3.2 gives 32 and is refused.
    if (major * 10 + minor < 33) {
      ReportInvalid("Direct3D (OpenGL)", "OpenGL 3.3 is needed, the context has " + std::to_string(major) + "." +
                                             std::to_string(minor));
      return false;
    }
    state_ = std::make_unique<GlState>(t);
    samplers_ = std::make_unique<GlSamplers>(*state_);
    // ClipControl is core from OpenGL 4.5 and gives clip depth Direct3D's range of 0 to w. On 3.3
    // to 4.4 it stays at GL's -w to w; Draw passes the flag to MakeShaderKey to tell which range
    // is in force.
    clipControl_ = major * 10 + minor >= 45;
    if (clipControl_) VORN_GL(t, ClipControl, GL_LOWER_LEFT, GL_ZERO_TO_ONE);
    VORN_GL(t, GenFramebuffers, 1, &framebuffer_);
    VORN_GL(t, GenFramebuffers, 1, &readFramebuffer_);
    VORN_GL(t, GenFramebuffers, 1, &drawFramebuffer_);
    // Length 0 makes just the name; Stream gives these two their storage when a draw brings its
    // own memory.
    streamVertices_ = MakeBuffer(0, nullptr, GL_STREAM_DRAW);
    streamIndices_ = MakeBuffer(0, nullptr, GL_STREAM_DRAW);
    // Flat shading in Direct3D takes a triangle's colour from its first vertex, where GL by
    // default takes it from the last.
    VORN_GL(t, ProvokingVertex, GL_FIRST_VERTEX_CONVENTION);
    VORN_GL(t, FrontFace, GL_CCW);
    VORN_GL(t, PixelStorei, GL_PACK_ALIGNMENT, 1);
    VORN_GL(t, PixelStorei, GL_UNPACK_ALIGNMENT, 1);
    return true;
  }

  void SwapChainChanged(Device& device) override {
    SDL_Window* window = context_->Window();
    // The desktop kind of fullscreen keeps the display's mode, so the window may differ in size
    // from the back buffer; Present scales for that.
    if (window) SDL_SetWindowFullscreen(window, device.Presentation().Windowed ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
  }

  void MakeCurrent() override {
    if (context_) context_->MakeCurrent();
  }

  void DeviceReset(Device&) override {
    MakeCurrent();
    // Textures, buffers and arenas live through a reset; programs, samplers and the remembered
    // uniform and GL state do not. ProgramFor builds the programs anew as draws ask for them.
    DropPrograms();
    samplers_->Drop();
    uniforms_.Forget();
    // Vertex arrays made before are made again as draws reach them.
    ++generation_;
    state_->Forget();
  }

  // ---- resources ----------------------------------------------------------------------

  void SurfaceCreated(Surface& surface) override {
    // A level of a texture has no GL object of its own: it shares the one that TextureCreated
    // makes for its container. A lone surface that is neither depth nor render target gets none
    // either, so TextureOf gives 0 for it and uploads to it return early.
    if (surface.Container()) return;
    MakeCurrent();
    BackendTally& t = *tally_;
    const D3DSURFACE_DESC& d = surface.Desc();
    if (surface.IsDepth()) {
      auto rb = std::make_unique<GlRenderbuffer>(*state_);
      VORN_GL(t, GenRenderbuffers, 1, &rb->name);
      VORN_GL(t, BindRenderbuffer, GL_RENDERBUFFER, rb->name);
      // One storage serves each depth format: 24 bits of depth and 8 of stencil, whatever the
      // description asks for.
      VORN_GL(t, RenderbufferStorage, GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, static_cast<GLsizei>(d.Width),
              static_cast<GLsizei>(d.Height));
      surface.gpu = std::move(rb);
    } else if (surface.IsRenderTarget()) {
      auto texture = std::make_unique<GlTexture>(*state_);
      VORN_GL(t, GenTextures, 1, &texture->name);
      state_->BindTextureForUpdate(texture->name);
      // GL's default maximum level is 1000, with which a one-level texture would be incomplete for
      // a sampler that filters between mipmaps.
      VORN_GL(t, TexParameteri, GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
      // BGRA bytes are what an ARGB DWORD looks like in little-endian memory, so pixels in
      // Direct3D's order go up and come back without swapping.
      VORN_GL(t, TexImage2D, GL_TEXTURE_2D, 0, GL_RGBA8, static_cast<GLsizei>(d.Width),
              static_cast<GLsizei>(d.Height), 0, GL_BGRA, GL_UNSIGNED_BYTE, nullptr);
      surface.gpu = std::move(texture);
      // Fresh surfaces read as black with the alpha their format implies.
      ClearTexture(surface, 0);
    }
  }

  // Gives storage to each level at once, so the texture is complete before its first upload and
  // UploadSurface can replace parts of a level. The GL format is RGBA8 whatever the Direct3D one,
  // so a format without alpha starts at 0xFF000000, opaque black, and one with alpha at 0,
  // transparent black.
  void TextureCreated(Texture& texture) override {
    MakeCurrent();
    BackendTally& t = *tally_;
    auto made = std::make_unique<GlTexture>(*state_);
    VORN_GL(t, GenTextures, 1, &made->name);
    state_->BindTextureForUpdate(made->name);
    VORN_GL(t, TexParameteri, GL_TEXTURE_2D, GL_TEXTURE_BASE_LEVEL, 0);
    VORN_GL(t, TexParameteri, GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, static_cast<GLint>(texture.Levels() - 1));
    for (UINT i = 0; i < texture.Levels(); ++i) {
      const D3DSURFACE_DESC& d = texture.LevelSurface(i)->Desc();
      std::vector<DWORD> black(static_cast<size_t>(d.Width) * d.Height,
                               FindFormat(d.Format)->alpha ? 0u : 0xFF000000u);
      VORN_GL(t, TexImage2D, GL_TEXTURE_2D, static_cast<GLint>(i), GL_RGBA8, static_cast<GLsizei>(d.Width),
              static_cast<GLsizei>(d.Height), 0, GL_BGRA, GL_UNSIGNED_BYTE, black.data());
    }
    texture.gpu = std::move(made);
  }

  void BufferCreated(Buffer& buffer) override {
    MakeCurrent();
    // With the limit at 16384 bytes, a buffer of that length still goes into an arena and one of
    // 16385 gets a GL buffer of its own. An empty buffer stays out of the arenas, as it has no
    // region to hold.
    if (buffer.Length() > 0 && buffer.Length() <= kArenaBufferLimit) {
      buffer.gpu = PlaceInArena(buffer);
    } else {
      buffer.gpu = MakeBuffer(buffer.Length(), buffer.Bytes(), GL_DYNAMIC_DRAW);
    }
  }

  void UploadBuffer(Buffer& buffer, UINT offset, UINT size, DWORD flags) override {
    auto* b = static_cast<GlBuffer*>(buffer.gpu.get());
    if (!b) return;
    MakeCurrent();
    BackendTally& t = *tally_;
    const BYTE* bytes = buffer.Bytes() + offset;
    // Equal ends mean that nothing is stale; the range then starts at this offset instead of at
    // the leftover 0. Writes to [64, 96) and then [32, 48) leave [32, 96): one range that also
    // covers the gap, so MeasureBounds may read some vertices again but misses none.
    b->staleBegin = b->staleEnd > b->staleBegin ? std::min(b->staleBegin, offset) : offset;
    b->staleEnd = std::max(b->staleEnd, offset + size);
    state_->BindBuffer(GL_COPY_WRITE_BUFFER, b->name);
    // b->offset is the region's start in an arena and 0 in a buffer of its own, so one sum serves
    // both.
    const GLintptr at = static_cast<GLintptr>(b->offset) + offset;
    // An arena's buffer must not be given fresh storage here: BufferData would throw away the
    // regions of its neighbours too.
    if ((flags & D3DLOCK_DISCARD) && !b->arena) {
      // Fresh storage: the draws made before keep reading the old one. A
      // region of an arena is written in place: GL orders the write after
      // the draws made before.
      VORN_GL(t, BufferData, GL_COPY_WRITE_BUFFER, b->size, nullptr, b->usage);
      VORN_GL(t, BufferSubData, GL_COPY_WRITE_BUFFER, offset, size, bytes);
    } else if (flags & D3DLOCK_NOOVERWRITE) {
      // No draw made before reads the range: nothing to wait for.
      void* to = VORN_GL(t, MapBufferRange, GL_COPY_WRITE_BUFFER, at, size,
                         GL_MAP_WRITE_BIT | GL_MAP_UNSYNCHRONIZED_BIT | GL_MAP_INVALIDATE_RANGE_BIT);
      // Mapping can fail and give null; the plain upload then does the work.
      if (to) {
        std::memcpy(to, bytes, size);
        VORN_GL(t, UnmapBuffer, GL_COPY_WRITE_BUFFER);
      } else {
        VORN_GL(t, BufferSubData, GL_COPY_WRITE_BUFFER, at, size, bytes);
      }
    } else {
      VORN_GL(t, BufferSubData, GL_COPY_WRITE_BUFFER, at, size, bytes);
    }
    t.frame.uploadedBytes += size;
  }

  // The GL texture is RGBA8, so the rectangle is first converted row by row into tightly packed
  // ARGB DWORDs. The rectangle must lie inside the surface. A source row starts at (top + y) *
  // pitch + left * bytes per pixel: with top 1, left 2, pitch 64 and 2 bytes a pixel, the first
  // one is at byte 68.
  void UploadSurface(Surface& surface, const RECT& rect) override {
    GLuint name = TextureOf(surface);
    if (!name) return;
    MakeCurrent();
    const D3DSURFACE_DESC& d = surface.Desc();
    UINT w = static_cast<UINT>(rect.right - rect.left), h = static_cast<UINT>(rect.bottom - rect.top);
    UINT bpp = FindFormat(d.Format)->bytesPerPixel;
    std::vector<DWORD> pixels(static_cast<size_t>(w) * h);
    for (UINT y = 0; y < h; ++y)
      RowToArgb(d.Format,
                surface.Bits() + static_cast<size_t>(rect.top + y) * surface.Pitch() + static_cast<size_t>(rect.left) * bpp,
                w, pixels.data() + static_cast<size_t>(y) * w);
    state_->BindTextureForUpdate(name);
    VORN_GL(*tally_, TexSubImage2D, GL_TEXTURE_2D, static_cast<GLint>(surface.Level()), rect.left, rect.top,
            static_cast<GLsizei>(w), static_cast<GLsizei>(h), GL_BGRA, GL_UNSIGNED_BYTE, pixels.data());
  }

  // Reads the whole level through readFramebuffer_ and converts it into the system copy.
  // ReadPixels into memory waits until the GPU has done the draws before it, so this is costly in
  // mid-frame. The rows need no turning over, as row 0 of the texture is already the top one.
  void DownloadSurface(Surface& surface) override {
    GLuint name = TextureOf(surface);
    if (!name) return;
    MakeCurrent();
    BackendTally& t = *tally_;
    const D3DSURFACE_DESC& d = surface.Desc();
    state_->BindFramebuffer(GL_READ_FRAMEBUFFER, readFramebuffer_);
    VORN_GL_STATE(t, FramebufferTexture2D, GL_READ_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, name,
                  static_cast<GLint>(surface.Level()));
    std::vector<DWORD> pixels(static_cast<size_t>(d.Width) * d.Height);
    VORN_GL(t, ReadPixels, 0, 0, static_cast<GLsizei>(d.Width), static_cast<GLsizei>(d.Height), GL_BGRA,
            GL_UNSIGNED_BYTE, pixels.data());
    // GL detaches a deleted texture from the framebuffers bound at that moment and no others; left
    // attached here, its memory could linger after the deletion.
    VORN_GL_STATE(t, FramebufferTexture2D, GL_READ_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, 0, 0);
    for (UINT y = 0; y < d.Height; ++y)
      RowFromArgb(d.Format, pixels.data() + static_cast<size_t>(y) * d.Width, d.Width,
                  surface.Bits() + static_cast<size_t>(y) * surface.Pitch());
    surface.cpuStale = false;
  }

  bool CopySurface(Surface& source, const RECT& rect, Surface& dest, POINT at) override {
    // False means that nothing was copied. The blit needs a render target to write and a colour
    // texture on both sides; it does not scale, as the destination rectangle takes its size from
    // the source's.
    if (!dest.IsRenderTarget()) return false;
    GLuint from = TextureOf(source), to = TextureOf(dest);
    if (!from || !to || source.IsDepth() || dest.IsDepth()) return false;
    // A source whose GPU copy lags behind would copy stale pixels.
    if (!source.IsRenderTarget() && source.IsLocked()) return false;
    MakeCurrent();
    BackendTally& t = *tally_;
    state_->BindFramebuffer(GL_READ_FRAMEBUFFER, readFramebuffer_);
    VORN_GL_STATE(t, FramebufferTexture2D, GL_READ_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, from,
                  static_cast<GLint>(source.Level()));
    state_->BindFramebuffer(GL_DRAW_FRAMEBUFFER, drawFramebuffer_);
    VORN_GL_STATE(t, FramebufferTexture2D, GL_DRAW_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, to,
                  static_cast<GLint>(dest.Level()));
    // A blit obeys the scissor test, which Draw and Clear leave on, but not the colour mask.
    state_->Enable(GlState::kScissorTest, false);
    VORN_GL(t, BlitFramebuffer, rect.left, rect.top, rect.right, rect.bottom, at.x, at.y,
            at.x + (rect.right - rect.left), at.y + (rect.bottom - rect.top), GL_COLOR_BUFFER_BIT, GL_NEAREST);
    VORN_GL_STATE(t, FramebufferTexture2D, GL_READ_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, 0, 0);
    VORN_GL_STATE(t, FramebufferTexture2D, GL_DRAW_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, 0, 0);
    // The newer pixels are now on the GPU alone, until DownloadSurface fetches them.
    dest.cpuStale = true;
    return true;
  }

  // ---- frame work -----------------------------------------------------------------------

  void Clear(Device& device, const std::vector<RECT>& rects, DWORD flags, D3DCOLOR color, float z,
             DWORD stencil) override {
    MakeCurrent();
    if (!BindTargets(device)) return;
    GLbitfield mask = 0;
    if (flags & D3DCLEAR_TARGET) {
      float c[4];
      GlColor(color, c);
      // The texture has an alpha channel even where the format has none, and blending by
      // destination alpha would read it, so it is cleared to 1.
      if (!FindFormat(device.RenderTarget()->Desc().Format)->alpha) c[3] = 1.0f;
      state_->ClearColor(c);
      // GL's Clear obeys the colour, depth and stencil masks, so each buffer's mask is opened
      // before the clear. The next draw sets the colour and depth masks to its own states again.
      state_->ColorMask(0xF);
      mask |= GL_COLOR_BUFFER_BIT;
    }
    if (flags & D3DCLEAR_ZBUFFER) {
      state_->ClearDepth(z);
      state_->DepthMask(true);  // Clear ignores the depth write state
      mask |= GL_DEPTH_BUFFER_BIT;
    }
    if (flags & D3DCLEAR_STENCIL) {
      state_->ClearStencil(static_cast<GLint>(stencil & 0xFF));
      state_->StencilMask(0xFF);
      mask |= GL_STENCIL_BUFFER_BIT;
    }
    // GL's Clear ignores the viewport but obeys the scissor, so the rectangles are cleared one at
    // a time as scissor boxes. An empty list clears nothing.
    state_->Enable(GlState::kScissorTest, true);
    for (const RECT& r : rects) {
      state_->Scissor(r.left, r.top, r.right - r.left, r.bottom - r.top);
      VORN_GL(*tally_, Clear, mask);
    }
    device.RenderTarget()->cpuStale = true;
  }

  void Draw(Device& device, const DrawRequest& request) override {
    MakeCurrent();
    // The steps run from cheap refusals to costly work: the target and the view test come before
    // programs, state and vertices. A step that fails drops the draw, and drawCalls is then not
    // raised.
    if (!BindTargets(device)) return;
    const DeviceState& st = device.State();
    ReportUnhandled(st);
    if (OutsideView(st, request)) {
      ++tally_->frame.culledDraws;
      return;
    }
    const ShaderKey key = MakeShaderKey(st, request.layout, clipControl_);
    GlProgram* program = ProgramFor(key);
    if (!program) return;
    state_->UseProgram(program->program);
    uniforms_.Apply(st, key, *program, *tally_);
    SetFixedState(device, request);
    BindTextures(st, key);
    Placement at;
    if (!BindVertices(request, &at)) return;
    BackendTally& t = *tally_;
    const GLenum mode = PrimitiveMode(request.type);
    const GLsizei count = static_cast<GLsizei>(request.vertexCount);
    if (!request.indexed) {
      // A stream buffer holds this draw's vertices alone, so they start at 0. In an arena the
      // region's own start is added: a region at byte 3200 with a stride of 32 begins at vertex
      // 100, so firstVertex 5 becomes 105.
      VORN_GL(t, DrawArrays, mode,
              request.vertexBuffer ? static_cast<GLint>(request.firstVertex) + at.firstVertex : 0, count);
    } else {
      const GLenum type = request.index32 ? GL_UNSIGNED_INT : GL_UNSIGNED_SHORT;
      // With an index buffer bound, GL takes this pointer as a byte offset, here the region's
      // start plus the draw's own. Streamed indices begin at byte 0.
      void* offset = request.indexBuffer
                         ? reinterpret_cast<void*>(static_cast<uintptr_t>(at.indexBytes + request.indexOffset))
                         : nullptr;
      // GL adds the base vertex to each index it fetches, so indices that count from the start of
      // a small buffer need no rewriting when its vertices lie further on in an arena.
      VORN_GL(t, DrawElementsBaseVertex, mode, count, type, offset, request.baseVertex + at.firstVertex);
    }
    ++t.frame.drawCalls;
    device.RenderTarget()->cpuStale = true;
  }

  HRESULT Present(Device& device) override {
    MakeCurrent();
    BackendTally& t = *tally_;
    SDL_Window* window = context_->Window();
    if (!window) {
      VORN_GL(t, Flush);
      return D3D_OK;
    }
    Surface* back = device.BackBuffer();
    int width = 0, height = 0;
    SDL_GL_GetDrawableSize(window, &width, &height);
    const D3DSURFACE_DESC& d = back->Desc();
    // Keep the aspect of the back buffer inside the window.
    double scale = std::min(static_cast<double>(width) / d.Width, static_cast<double>(height) / d.Height);
    // An 800x600 back buffer in a 1920x1080 window has the smaller ratio 1.8, which gives
    // 1440x1080 at x 240 and y 0, with black bars on the left and right.
    int w = static_cast<int>(d.Width * scale), h = static_cast<int>(d.Height * scale);
    int x = (width - w) / 2, y = (height - h) / 2;
    state_->BindFramebuffer(GL_READ_FRAMEBUFFER, readFramebuffer_);
    VORN_GL_STATE(t, FramebufferTexture2D, GL_READ_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, TextureOf(*back),
                  0);
    state_->BindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    // The clear that paints the bars obeys the scissor and the colour mask, both left by the last
    // draw, and has to reach the whole window.
    state_->Enable(GlState::kScissorTest, false);
    state_->ColorMask(0xF);
    const float black[4] = {0, 0, 0, 1};
    state_->ClearColor(black);
    VORN_GL(t, Clear, GL_COLOR_BUFFER_BIT);
    // Surface rows run from the top; the window's from the bottom.
    VORN_GL(t, BlitFramebuffer, 0, 0, static_cast<GLint>(d.Width), static_cast<GLint>(d.Height), x, y + h, x + w, y,
            GL_COLOR_BUFFER_BIT, scale == 1.0 ? GL_NEAREST : GL_LINEAR);
    VORN_GL_STATE(t, FramebufferTexture2D, GL_READ_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, 0, 0);
    const D3DPRESENT_PARAMETERS& p = device.Presentation();
    // A windowed device does not wait for the vertical blank. A fullscreen one waits for a single
    // blank unless it asked for immediate, even if its interval names more.
    int interval = p.Windowed || p.FullScreen_PresentationInterval == D3DPRESENT_INTERVAL_IMMEDIATE ? 0 : 1;
    context_->Swap(interval, t);
    return D3D_OK;
  }

 private:
  // A texture's level answers with its container's texture, so callers must pass the level number
  // along themselves. The depth test comes before the last cast because a depth surface's gpu is a
  // renderbuffer, not a GlTexture. 0 means that there is no colour texture to work on.
  static GLuint TextureOf(Surface& surface) {
    if (Texture* t = surface.Container()) return t->gpu ? static_cast<GlTexture*>(t->gpu.get())->name : 0;
    if (surface.IsDepth()) return 0;
    return surface.gpu ? static_cast<GlTexture*>(surface.gpu.get())->name : 0;
  }

  std::unique_ptr<GlBuffer> MakeBuffer(UINT length, const BYTE* bytes, GLenum usage) {
    BackendTally& t = *tally_;
    auto made = std::make_unique<GlBuffer>(*state_, ++lastBufferSerial_);
    VORN_GL(t, GenBuffers, 1, &made->name);
    made->size = length;
    made->usage = usage;
    if (length) {
      // Uploads go through GL_COPY_WRITE_BUFFER because binding to GL_ELEMENT_ARRAY_BUFFER would
      // change the index buffer of whichever vertex array is bound.
      state_->BindBuffer(GL_COPY_WRITE_BUFFER, made->name);
      VORN_GL(t, BufferData, GL_COPY_WRITE_BUFFER, length, bytes, usage);
      t.frame.uploadedBytes += length;
    }
    return made;
  }

  // A region for the buffer in an arena of its kind (vertices, indices),
  // starting on a whole vertex of its format so that draws at its own stride
  // share the arena's vertex arrays; a new arena when none has room.
  std::unique_ptr<GlBuffer> PlaceInArena(Buffer& buffer) {
    BackendTally& t = *tally_;
    const bool vertices = buffer.Type() == D3DRTYPE_VERTEXBUFFER;
    const FvfLayout layout = vertices ? LayoutOfFvf(buffer.Fvf()) : FvfLayout{};
    // With a stride of 24 a region may start at byte 48, which BindVertices turns into vertex 2
    // with no bytes left over. Indices and vertices of an unknown format start on 4 bytes, enough
    // for 16-bit and 32-bit indices alike.
    const UINT align = vertices && layout.valid && layout.stride ? layout.stride : 4;
    auto made = std::make_unique<GlBuffer>(*state_, ++lastBufferSerial_);
    for (auto& [kind, arena] : arenas_) {
      if (kind != vertices) continue;
      if (std::optional<UINT> offset = arena->Take(buffer.Length(), align)) {
        made->arena = arena.get();
        made->offset = *offset;
        break;
      }
    }
    if (!made->arena) {
      arenas_.emplace_back(vertices, std::make_unique<GlArena>(*state_, ++lastBufferSerial_, kArenaSize));
      made->arena = arenas_.back().second.get();
      // A new arena is one free range of 1 MiB, and the buffers that come here have 16 KiB at
      // most, so this Take finds room at offset 0.
      made->offset = *made->arena->Take(buffer.Length(), align);
    }
    made->name = made->arena->name;
    // Must equal the length taken from the arena, as the buffer's destructor gives back this many
    // bytes.
    made->size = buffer.Length();
    state_->BindBuffer(GL_COPY_WRITE_BUFFER, made->name);
    VORN_GL(t, BufferSubData, GL_COPY_WRITE_BUFFER, made->offset, buffer.Length(), buffer.Bytes());
    t.frame.uploadedBytes += buffer.Length();
    return made;
  }

  // Memory the draw brings along, into one of the stream buffers.
  void Stream(GlBuffer& buffer, const BYTE* bytes, UINT size) {
    BackendTally& t = *tally_;
    state_->BindBuffer(GL_COPY_WRITE_BUFFER, buffer.name);
    // New storage on each call lets earlier draws go on reading the old one. The name stays the
    // same, so the vertex arrays made for the stream buffer remain usable.
    VORN_GL(t, BufferData, GL_COPY_WRITE_BUFFER, size, bytes, GL_STREAM_DRAW);
    buffer.size = size;
    t.frame.uploadedBytes += size;
  }

  void ClearTexture(Surface& surface, DWORD color) {
    BackendTally& t = *tally_;
    GLuint name = TextureOf(surface);
    state_->BindFramebuffer(GL_DRAW_FRAMEBUFFER, drawFramebuffer_);
    VORN_GL_STATE(t, FramebufferTexture2D, GL_DRAW_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, name, 0);
    float c[4];
    GlColor(color, c);
    if (!FindFormat(surface.Desc().Format)->alpha) c[3] = 1.0f;
    // The scissor, mask and clear colour are changed through the state shadow, so it knows of them
    // when the next draw sets its own.
    state_->Enable(GlState::kScissorTest, false);
    state_->ColorMask(0xF);
    state_->ClearColor(c);
    VORN_GL(t, Clear, GL_COLOR_BUFFER_BIT);
    VORN_GL_STATE(t, FramebufferTexture2D, GL_DRAW_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, 0, 0);
  }

  // The device's render target and depth buffer on the drawing framebuffer;
  // its completeness is asked only when an attachment changed.
  bool BindTargets(Device& device) {
    Surface* target = device.RenderTarget();
    Surface* depth = device.DepthStencil();
    GLuint color = TextureOf(*target);
    GLuint depthName = depth && depth->gpu ? static_cast<GlRenderbuffer*>(depth->gpu.get())->name : 0;
    state_->BindFramebuffer(GL_DRAW_FRAMEBUFFER, framebuffer_);
    bool changed = state_->AttachColor(framebuffer_, color, static_cast<GLint>(target->Level()));
    // AttachDepth stands before the ||, so it runs even when the colour attachment has already
    // changed.
    changed = state_->AttachDepth(framebuffer_, depthName) || changed;
    if (changed)
      targetsComplete_ = VORN_GL(*tally_, CheckFramebufferStatus, GL_DRAW_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    // The last answer holds until an attachment changes, so each draw or clear on an incomplete
    // target is refused and reported without asking GL again.
    if (!targetsComplete_) {
      ReportInvalid("Direct3D (OpenGL)", "the render target cannot be drawn into");
      return false;
    }
    return true;
  }

  // A draw of triangles from a buffer whose vertices all lie beyond one side
  // of the clip volume makes no pixel, yet the software rasteriser would
  // fetch and shade every one of its vertices before clipping them away. A
  // box around the buffer's positions settles it first: when each corner lies
  // beyond the same side (with a margin for rounding), so does every vertex.
  bool OutsideView(const DeviceState& st, const DrawRequest& request) {
    // False lets the draw go ahead, which is the answer wherever the box cannot decide: vertices
    // already in screen space, vertices from memory, and points and lines, whose types are
    // numbered below the triangle kinds.
    if (request.layout.rhw || !request.vertexBuffer || request.type < D3DPT_TRIANGLELIST) return false;
    auto* vertices = static_cast<GlBuffer*>(request.vertexBuffer->gpu.get());
    const D3DVIEWPORT8& vp = st.viewport;
    if (!vertices || request.stride == 0 || vp.Width == 0 || vp.Height == 0) return false;
    MeasureBounds(*vertices, *request.vertexBuffer, request);
    if (!vertices->boundsFinite) return false;
    D3DXMATRIX world(st.transforms[10]), view(st.transforms[0]), projection(st.transforms[1]), worldView, clip;
    // D3DX treats points as row vectors, so the product runs world, view, projection from left to
    // right.
    D3DXMatrixMultiply(&worldView, &world, &view);
    D3DXMatrixMultiply(&clip, &worldView, &projection);
    const float pixelWidth = 1.0f / static_cast<float>(vp.Width), pixelHeight = 1.0f / static_cast<float>(vp.Height);
    // One bit for each side of the clip volume, all set at first; a corner leaves just the sides
    // that it lies beyond too. Corners with codes 1 and 5 leave 1, beyond the left side together.
    // Codes 1 and 2 leave 0 and end the loop, since the box may span the view. The sides are flat,
    // so what holds for the eight corners holds for whatever lies between them.
    unsigned outside = 0x3F;
    for (int corner = 0; corner < 8 && outside; ++corner) {
      // The corner's three bits pick high or low for x, y and z: corner 5 is high x, low y, high
      // z.
      const D3DXVECTOR3 p(corner & 1 ? vertices->high[0] : vertices->low[0],
                          corner & 2 ? vertices->high[1] : vertices->low[1],
                          corner & 4 ? vertices->high[2] : vertices->low[2]);
      D3DXVECTOR4 c;
      D3DXVec3Transform(&c, &p, &clip);
      // As the vertex program places it: half a pixel over, rows from the top.
      const float x = c.x + c.w * pixelWidth, y = -c.y + c.w * pixelHeight, z = c.z, w = c.w;
      // The margin grows with the coordinates, as float rounding does: when their sizes add up to
      // 400 it is 0.04, and a corner must be further out than that to count.
      const float margin = 1e-4f * (std::fabs(x) + std::fabs(y) + std::fabs(z) + std::fabs(w));
      unsigned code = 0;
      if (x + w < -margin) code |= 1;
      if (w - x < -margin) code |= 2;
      if (y + w < -margin) code |= 4;
      if (w - y < -margin) code |= 8;
      // Near is tested against 0 and not -w, as Direct3D's clip depth runs from 0 to w.
      if (z < -margin) code |= 16;
      if (w - z < -margin) code |= 32;
      outside &= code;
    }
    return outside != 0;
  }

  // The box of the buffer's positions brought up to date: made anew for a
  // stride not measured before, else widened by the vertices written since.
  // The box only grows, so it holds every vertex the buffer has held.
  static void MeasureBounds(GlBuffer& made, Buffer& buffer, const DrawRequest& request) {
    const UINT stride = request.stride;
    UINT first = 0, end = buffer.Length() / stride;
    // A finite box for this stride is merely widened, and left alone when nothing was written
    // since. Another stride, or a box that was not finite, has the whole buffer measured from its
    // first vertex.
    if (made.boundsStride == stride && made.boundsFinite) {
      if (made.staleEnd <= made.staleBegin) return;
      // Rounded down here and up for the end, so that vertices written in part count: bytes [40,
      // 70) at stride 32 give vertices 1 and 2.
      first = made.staleBegin / stride;
      end = std::min(end, (made.staleEnd + stride - 1) / stride);
    } else {
      made.boundsStride = stride;
      made.boundsFinite = false;
    }
    made.staleBegin = made.staleEnd = 0;
    // The position is three floats and must fit inside the stride. For a box being made anew
    // boundsFinite is still false here, so OutsideView does not cull by it.
    if (first >= end || request.layout.positionOffset + 12 > stride) return;
    std::array<float, 3> low = made.low, high = made.high;
    const bool widen = made.boundsFinite;
    for (UINT i = first; i < end; ++i) {
      float p[3];
      std::memcpy(p, buffer.Bytes() + static_cast<size_t>(i) * stride + request.layout.positionOffset, sizeof p);
      for (int k = 0; k < 3; ++k) {
        // Comparisons with NaN are false, so min and max would pass over it unnoticed and leave a
        // box that does not hold the vertex. Without a finite box the draw goes ahead.
        if (!std::isfinite(p[k])) {
          made.boundsFinite = false;
          return;
        }
        // The first vertex of a new box sets both limits; until then low and high hold zeros or
        // the box of another stride.
        const bool start = !widen && i == first;
        low[k] = start ? p[k] : std::min(low[k], p[k]);
        high[k] = start ? p[k] : std::max(high[k], p[k]);
      }
    }
    made.low = low;
    made.high = high;
    made.boundsFinite = true;
  }

  void ReportUnhandled(const DeviceState& st) {
    for (const Unhandled& u : kUnhandled)
      if (st.rs[u.state] != u.harmless)
        NotSupported("IDirect3DDevice8 draw", std::string(u.name) + " (render state " + std::to_string(u.state) + ")");
    // The eight wrap states are numbered in a row from D3DRS_WRAP0, and the table already has the
    // first two.
    for (int i = 2; i < 8; ++i)
      if (st.rs[D3DRS_WRAP0 + i]) NotSupported("IDirect3DDevice8 draw", "texture wrapping");
  }

  GlProgram* ProgramFor(const ShaderKey& key) {
    // Draw after draw mostly keeps its program.
    if (lastProgram_ && key == lastKey_) return lastProgram_;
    auto it = programs_.find(key);
    if (it == programs_.end()) {
      GlProgram program;
      // A failed build is kept as program 0, so its draws are dropped without compiling again
      // until DropPrograms empties the map.
      if (!BuildGlProgram(key, &program, *state_)) program.program = 0;
      it = programs_.emplace(key, program).first;
    }
    lastKey_ = key;
    // Points into the map, whose elements keep their addresses when it grows. DropPrograms clears
    // the pointer along with them.
    lastProgram_ = it->second.program ? &it->second : nullptr;
    return lastProgram_;
  }

  void DropPrograms() {
    for (auto& [key, program] : programs_)
      if (program.program) state_->DeleteProgram(program.program);
    programs_.clear();
    lastProgram_ = nullptr;
  }

  void SetFixedState(Device& device, const DrawRequest& request) {
    // Settings of a test that is off, such as the depth function or the blend factors, are not
    // sent: GL does not use them, and a draw that turns the test on sets them then.
    GlState& gl = *state_;
    const DeviceState& st = device.State();
    const auto& rs = st.rs;
    const D3DVIEWPORT8& vp = st.viewport;
    gl.Viewport(static_cast<GLint>(vp.X), static_cast<GLint>(vp.Y), static_cast<GLsizei>(vp.Width),
                static_cast<GLsizei>(vp.Height));
    // Pre-transformed vertices carry their depth as it is.
    if (request.layout.rhw)
      gl.DepthRange(0.0, 1.0);
    else
      gl.DepthRange(vp.MinZ, vp.MaxZ);
    // GL's viewport maps coordinates but does not cut pixels, so wide points and lines could spill
    // over its edge; the scissor box holds them in.
    gl.Enable(GlState::kScissorTest, true);
    gl.Scissor(static_cast<GLint>(vp.X), static_cast<GLint>(vp.Y), static_cast<GLsizei>(vp.Width),
               static_cast<GLsizei>(vp.Height));

    const bool depth = device.DepthStencil() != nullptr && rs[D3DRS_ZENABLE] != D3DZB_FALSE;
    gl.Enable(GlState::kDepthTest, depth);
    if (depth) gl.DepthFunc(CompareFunc(rs[D3DRS_ZFUNC]));
    gl.DepthMask(depth && rs[D3DRS_ZWRITEENABLE]);

    const bool blend = rs[D3DRS_ALPHABLENDENABLE] != 0;
    gl.Enable(GlState::kBlend, blend);
    if (blend) {
      DWORD src = rs[D3DRS_SRCBLEND], dst = rs[D3DRS_DESTBLEND];
      // These two values name a whole pair, so the destination state is overridden.
      if (src == D3DBLEND_BOTHSRCALPHA) {
        src = D3DBLEND_SRCALPHA;
        dst = D3DBLEND_INVSRCALPHA;
      } else if (src == D3DBLEND_BOTHINVSRCALPHA) {
        src = D3DBLEND_INVSRCALPHA;
        dst = D3DBLEND_SRCALPHA;
      }
      gl.BlendFunc(BlendFactor(src), BlendFactor(dst));
      gl.BlendEquation(BlendEquation(rs[D3DRS_BLENDOP]));
    }

    // Surfaces hold their rows from the top, so a triangle that Direct3D sees
    // clockwise on screen is counter-clockwise in GL's window coordinates.
    const DWORD cull = rs[D3DRS_CULLMODE];
    gl.Enable(GlState::kCullFace, cull == D3DCULL_CW || cull == D3DCULL_CCW);
    // Start made counter-clockwise the front, which is what Direct3D calls clockwise, so culling
    // clockwise triangles drops GL's front faces.
    if (cull == D3DCULL_CW) gl.CullFace(GL_FRONT);
    if (cull == D3DCULL_CCW) gl.CullFace(GL_BACK);
    switch (rs[D3DRS_FILLMODE]) {
      case D3DFILL_POINT: gl.PolygonMode(GL_POINT); break;
      case D3DFILL_WIREFRAME: gl.PolygonMode(GL_LINE); break;
      default: gl.PolygonMode(GL_FILL); break;
    }
    gl.Enable(GlState::kPolygonOffsetFill, rs[D3DRS_ZBIAS] != 0);
    // A higher bias brings a surface nearer, hence the minus: 4 gives -4 units, each about the
    // smallest step the depth buffer can tell apart. The slope factor is 0, so the tilt of the
    // triangle plays no part. The cast comes before the minus because negating the DWORD would
    // wrap round.
    if (rs[D3DRS_ZBIAS]) gl.PolygonOffset(0.0f, -static_cast<float>(rs[D3DRS_ZBIAS]));
    // Without a depth buffer there is no stencil to test, whatever the render state says.
    const bool stencil = device.DepthStencil() != nullptr && rs[D3DRS_STENCILENABLE];
    gl.Enable(GlState::kStencilTest, stencil);
    if (stencil) {
      gl.StencilFunc(CompareFunc(rs[D3DRS_STENCILFUNC]), static_cast<GLint>(rs[D3DRS_STENCILREF]),
                     rs[D3DRS_STENCILMASK]);
      gl.StencilOp(StencilOp(rs[D3DRS_STENCILFAIL]), StencilOp(rs[D3DRS_STENCILZFAIL]),
                   StencilOp(rs[D3DRS_STENCILPASS]));
      gl.StencilMask(rs[D3DRS_STENCILWRITEMASK]);
    }
    // The low four bits are red, green, blue and alpha, so 0xF in the clears opens all four
    // channels.
    gl.ColorMask(rs[D3DRS_COLORWRITEENABLE]);
    const float pointSize = GlFloat(rs[D3DRS_POINTSIZE]);
    // GL refuses a size of 0 or less, so 1 stands in for it.
    gl.PointSize(pointSize > 0.0f ? pointSize : 1.0f);
  }

  void BindTextures(const DeviceState& st, const ShaderKey& key) {
    GlState& gl = *state_;
    for (UINT i = 0; i < key.stageCount; ++i) {
      // The key decides which stages count; a skipped stage keeps whatever was bound to it. For
      // the others the stage must hold a texture that has its GL object.
      if (!key.stages[i].texture) continue;
      Texture* texture = AsTexture(st.textures[i].Get());
      auto* made = static_cast<GlTexture*>(texture->gpu.get());
      const auto& t = st.tss[i];
      gl.BindTexture(i, made->name);
      // The larger of the stage's limit and the texture's own LOD wins, held to the last level: a
      // limit of 1 and a LOD of 3 on a texture of three levels give base level 2.
      const GLint base = static_cast<GLint>(
          std::min<DWORD>(std::max(t[D3DTSS_MAXMIPLEVEL], texture->Lod()), texture->Levels() - 1));
      // The base level belongs to the GL texture, not to the sampler, so GlTexture remembers it
      // and it is sent on a change.
      if (made->baseLevel != base) {
        // TexParameteri works on the active unit's texture, so unit i has to be active here
        // whatever the binding above did.
        gl.ActiveTexture(i);
        VORN_GL_STATE(*tally_, TexParameteri, GL_TEXTURE_2D, GL_TEXTURE_BASE_LEVEL, base);
        made->baseLevel = base;
      }
      gl.BindSampler(i, samplers_->Get(SamplerKeyOf(t, texture->Levels())));
    }
  }

  // Where a draw's vertices and indices lie in the GL buffers read: the
  // vertices whole vertices into the vertex array's, the indices bytes into
  // the index buffer's.
  struct Placement {
    GLint firstVertex = 0;
    uintptr_t indexBytes = 0;
  };

  // The vertex array of the draw's buffer and format, made on first use;
  // indexed draws bind their index buffer to it. A region of an arena is
  // read through the arena's vertex array for its format, stride and the
  // region's start within a vertex.
  bool BindVertices(const DrawRequest& request, Placement* at) {
    GlBuffer* vertices = streamVertices_.get();
    if (request.vertexBuffer) {
      vertices = static_cast<GlBuffer*>(request.vertexBuffer->gpu.get());
      if (!vertices) return false;
    } else {
      Stream(*vertices, request.vertexMemory, request.vertexMemorySize);
    }
    std::vector<GlVertexArray>* arrays = &vertices->arrays;
    UINT base = 0;
    if (vertices->arena) {
      arrays = &vertices->arena->arrays;
      const UINT stride = std::max<UINT>(request.stride, 1);
      // Splits the region's start into whole vertices and a remainder: byte 100 at stride 32 is
      // vertex 3 and base 4. Regions with the same remainder can share a vertex array. The stride
      // is taken as at least 1 to keep the division valid.
      base = vertices->offset % stride;
      at->firstVertex = static_cast<GLint>(vertices->offset / stride);
    }
    // The reference points into the vector and holds until the vector next grows; nothing below
    // adds to it.
    GlVertexArray& array = VertexArrayFor(*arrays, vertices->name, base, request);
    // Bound before the indices, because GL keeps the GL_ELEMENT_ARRAY_BUFFER binding in the bound
    // vertex array.
    state_->BindVertexArray(array.name);
    if (request.indexed) {
      GlBuffer* indices = streamIndices_.get();
      if (request.indexBuffer) {
        indices = static_cast<GlBuffer*>(request.indexBuffer->gpu.get());
        if (!indices) return false;
      } else {
        // For an indexed draw vertexCount is the number of indices, at 4 or 2 bytes each.
        Stream(*indices, request.indexMemory, request.vertexCount * (request.index32 ? 4 : 2));
      }
      // Buffers in one arena answer with the arena's serial, so going from one to another leaves
      // the index binding alone and changes just the byte offset.
      const uint64_t serial = indices->arena ? indices->arena->serial : indices->serial;
      at->indexBytes = indices->offset;
      if (array.elements != serial) {
        VORN_GL_STATE(*tally_, BindBuffer, GL_ELEMENT_ARRAY_BUFFER, indices->name);
        array.elements = serial;
      }
    }
    return true;
  }

  // Searches by format, stride and base. An entry from before a reset is made again in its place,
  // so a combination does not gather duplicates.
  GlVertexArray& VertexArrayFor(std::vector<GlVertexArray>& arrays, GLuint buffer, UINT base,
                                const DrawRequest& request) {
    for (GlVertexArray& array : arrays) {
      if (array.fvf != request.fvf || array.stride != request.stride || array.base != base) continue;
      if (array.generation == generation_) return array;
      // Made before the device was reset: made again.
      state_->DeleteVertexArray(array.name);
      MakeVertexArray(array, buffer, base, request);
      return array;
    }
    arrays.emplace_back();
    GlVertexArray& array = arrays.back();
    MakeVertexArray(array, buffer, base, request);
    return array;
  }

  void MakeVertexArray(GlVertexArray& array, GLuint buffer, UINT base, const DrawRequest& request) {
    BackendTally& t = *tally_;
    // Elements starts at 0, as a new vertex array has no index buffer. Serials start at 1, so the
    // first indexed draw is sure to bind one.
    array = GlVertexArray{request.fvf, request.stride, base, generation_, 0, 0};
    VORN_GL(t, GenVertexArrays, 1, &array.name);
    state_->BindVertexArray(array.name);
    // This binding is not part of the vertex array itself; VertexAttribPointer records the buffer
    // bound at the time of its call, so it must come first.
    state_->BindBuffer(GL_ARRAY_BUFFER, buffer);
    const FvfLayout& l = request.layout;
    const GLsizei stride = static_cast<GLsizei>(request.stride);
    // With a buffer bound, the pointer is a byte offset into it: base 4 and field offset 12 give
    // 16.
    auto at = [base](UINT offset) { return reinterpret_cast<const void*>(static_cast<uintptr_t>(base + offset)); };
    auto attribute = [&](GLuint index, GLint size, GLenum type, GLboolean normalized, UINT offset) {
      VORN_GL_STATE(t, EnableVertexAttribArray, index);
      VORN_GL_STATE(t, VertexAttribPointer, index, size, type, normalized, stride, at(offset));
    };
    // The locations are fixed at 0 position, 1 normal, 2 diffuse, 3 specular and 4 onwards texture
    // coordinates, and the vertex programs must use the same ones. A field that the format lacks
    // leaves its attribute disabled. Pre-transformed positions have a fourth float, rhw.
    attribute(0, l.rhw ? 4 : 3, GL_FLOAT, GL_FALSE, l.positionOffset);
    if (l.normal >= 0) attribute(1, 3, GL_FLOAT, GL_FALSE, static_cast<UINT>(l.normal));
    // D3DCOLOR is ARGB in a DWORD: the bytes B, G, R, A in memory.
    if (l.diffuse >= 0) attribute(2, GL_BGRA, GL_UNSIGNED_BYTE, GL_TRUE, static_cast<UINT>(l.diffuse));
    if (l.specular >= 0) attribute(3, GL_BGRA, GL_UNSIGNED_BYTE, GL_TRUE, static_cast<UINT>(l.specular));
    for (UINT i = 0; i < l.texCount; ++i)
      attribute(4 + i, static_cast<GLint>(l.texSize[i]), GL_FLOAT, GL_FALSE, l.texOffset[i]);
  }

  BackendTally* tally_ = nullptr;
  // Declared ahead of state_ and the holders of GL objects: members are destroyed in reverse
  // order, so the context outlives them.
  std::unique_ptr<GlContext> context_;
  std::unique_ptr<GlState> state_;
  std::unique_ptr<GlSamplers> samplers_;
  GlUniforms uniforms_;
  bool clipControl_ = false;
  // In turn: the device's targets for Draw and Clear, the source of reads and blits, and the
  // target of copies and first clears. Keeping them apart leaves the attachments of the first in
  // place between draws.
  GLuint framebuffer_ = 0, readFramebuffer_ = 0, drawFramebuffer_ = 0;
  bool targetsComplete_ = false;
  // Counts for buffers and arenas together, so that no two of them share a serial.
  uint64_t lastBufferSerial_ = 0;
  uint32_t generation_ = 1;
  std::unique_ptr<GlBuffer> streamVertices_, streamIndices_;
  // Buffers up to the limit share arenas, each for vertices (true) or indices.
  static constexpr UINT kArenaBufferLimit = 16 * 1024, kArenaSize = 1024 * 1024;
  // Held by pointer because each GlBuffer in an arena keeps the arena's address, which must
  // survive the vector's growth.
  std::vector<std::pair<bool, std::unique_ptr<GlArena>>> arenas_;
  std::unordered_map<ShaderKey, GlProgram, ShaderKeyHash> programs_;
  // Means something just while lastProgram_ is set; ProgramFor tests the pointer first.
  ShaderKey lastKey_{};
  GlProgram* lastProgram_ = nullptr;
};

}  // namespace

// No GL work happens yet: the context and the GL objects wait for Start.
std::unique_ptr<Renderer> CreateGlRenderer() { return std::make_unique<GlRenderer>(); }

}  // namespace platform::d3d8
