// The OpenGL backend. It draws by Direct3D's rules rather than OpenGL's:
// surfaces hold their rows from the top (so GL's window rows are Direct3D's),
// depth runs over [0, 1], culling follows Direct3D's winding, Clear ignores the
// write masks, and resources are uploaded from their system copies when a lock
// ends.
#include <SDL.h>

#include <cmath>
#include <cstring>
#include <unordered_map>

#include <d3dx8math.h>

#include "d3d8_gl.h"

namespace platform::d3d8 {

namespace {

struct GlTexture final : GpuData {
  GLuint name = 0;
  ~GlTexture() override {
    if (name) glDeleteTextures(1, &name);
  }
};

struct GlRenderbuffer final : GpuData {
  GLuint name = 0;
  ~GlRenderbuffer() override {
    if (name) glDeleteRenderbuffers(1, &name);
  }
};

struct GlBuffer final : GpuData {
  GLuint name = 0;
  ~GlBuffer() override {
    if (name) glDeleteBuffers(1, &name);
  }
};

float Channel(DWORD color, int shift) { return static_cast<float>((color >> shift) & 0xFF) / 255.0f; }

void ColorOf(DWORD c, float out[4]) {
  out[0] = Channel(c, 16);
  out[1] = Channel(c, 8);
  out[2] = Channel(c, 0);
  out[3] = Channel(c, 24);
}

float FloatOf(DWORD bits) {
  float f;
  std::memcpy(&f, &bits, 4);
  return f;
}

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

GLint AddressMode(DWORD a) {
  switch (a) {
    case D3DTADDRESS_MIRROR: return GL_MIRRORED_REPEAT;
    case D3DTADDRESS_CLAMP: return GL_CLAMP_TO_EDGE;
    case D3DTADDRESS_BORDER: return GL_CLAMP_TO_BORDER;
    case D3DTADDRESS_MIRRORONCE: return GL_MIRROR_CLAMP_TO_EDGE;
    default: return GL_REPEAT;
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
  DWORD harmless;
  const char* name;
};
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

class GlRenderer final : public Renderer {
 public:
  ~GlRenderer() override {
    if (!context_) return;
    context_->MakeCurrent();
    for (auto& [bytes, program] : programs_)
      if (program.program) glDeleteProgram(program.program);
    if (framebuffer_) glDeleteFramebuffers(1, &framebuffer_);
    if (readFramebuffer_) glDeleteFramebuffers(1, &readFramebuffer_);
    if (drawFramebuffer_) glDeleteFramebuffers(1, &drawFramebuffer_);
    if (vao_) glDeleteVertexArrays(1, &vao_);
    if (streamVertices_) glDeleteBuffers(1, &streamVertices_);
    if (streamIndices_) glDeleteBuffers(1, &streamIndices_);
    glDeleteSamplers(8, samplers_.data());
  }

  bool Start(Device& device) override {
    context_ = CreateGlContext(device.Window());
    if (!context_) return false;
    GLint major = 0, minor = 0;
    glGetIntegerv(GL_MAJOR_VERSION, &major);
    glGetIntegerv(GL_MINOR_VERSION, &minor);
    if (major * 10 + minor < 33) {
      ReportInvalid("Direct3D (OpenGL)", "OpenGL 3.3 is needed, the context has " + std::to_string(major) + "." +
                                             std::to_string(minor));
      return false;
    }
    clipControl_ = major * 10 + minor >= 45;
    if (clipControl_) glClipControl(GL_LOWER_LEFT, GL_ZERO_TO_ONE);
    glGenVertexArrays(1, &vao_);
    glBindVertexArray(vao_);
    glGenFramebuffers(1, &framebuffer_);
    glGenFramebuffers(1, &readFramebuffer_);
    glGenFramebuffers(1, &drawFramebuffer_);
    glGenBuffers(1, &streamVertices_);
    glGenBuffers(1, &streamIndices_);
    glGenSamplers(8, samplers_.data());
    glProvokingVertex(GL_FIRST_VERTEX_CONVENTION);
    glFrontFace(GL_CCW);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    return true;
  }

  void SwapChainChanged(Device& device) override {
    SDL_Window* window = context_->Window();
    if (window) SDL_SetWindowFullscreen(window, device.Presentation().Windowed ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
  }

  void MakeCurrent() override {
    if (context_) context_->MakeCurrent();
  }

  // ---- resources ----------------------------------------------------------------------

  void SurfaceCreated(Surface& surface) override {
    if (surface.Container()) return;
    MakeCurrent();
    const D3DSURFACE_DESC& d = surface.Desc();
    if (surface.IsDepth()) {
      auto rb = std::make_unique<GlRenderbuffer>();
      glGenRenderbuffers(1, &rb->name);
      glBindRenderbuffer(GL_RENDERBUFFER, rb->name);
      glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, static_cast<GLsizei>(d.Width),
                            static_cast<GLsizei>(d.Height));
      surface.gpu = std::move(rb);
    } else if (surface.IsRenderTarget()) {
      auto t = std::make_unique<GlTexture>();
      glGenTextures(1, &t->name);
      glBindTexture(GL_TEXTURE_2D, t->name);
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
      glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, static_cast<GLsizei>(d.Width), static_cast<GLsizei>(d.Height), 0,
                   GL_BGRA, GL_UNSIGNED_BYTE, nullptr);
      surface.gpu = std::move(t);
      // Fresh surfaces read as black with the alpha their format implies.
      ClearTexture(surface, 0);
    }
  }

  void TextureCreated(Texture& texture) override {
    MakeCurrent();
    auto t = std::make_unique<GlTexture>();
    glGenTextures(1, &t->name);
    glBindTexture(GL_TEXTURE_2D, t->name);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_BASE_LEVEL, 0);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, static_cast<GLint>(texture.Levels() - 1));
    for (UINT i = 0; i < texture.Levels(); ++i) {
      const D3DSURFACE_DESC& d = texture.LevelSurface(i)->Desc();
      std::vector<DWORD> black(static_cast<size_t>(d.Width) * d.Height,
                               FindFormat(d.Format)->alpha ? 0u : 0xFF000000u);
      glTexImage2D(GL_TEXTURE_2D, static_cast<GLint>(i), GL_RGBA8, static_cast<GLsizei>(d.Width),
                   static_cast<GLsizei>(d.Height), 0, GL_BGRA, GL_UNSIGNED_BYTE, black.data());
    }
    texture.gpu = std::move(t);
  }

  void BufferCreated(Buffer& buffer) override {
    MakeCurrent();
    auto b = std::make_unique<GlBuffer>();
    glGenBuffers(1, &b->name);
    glBindBuffer(GL_COPY_WRITE_BUFFER, b->name);
    glBufferData(GL_COPY_WRITE_BUFFER, buffer.Length(), buffer.Bytes(), GL_DYNAMIC_DRAW);
    buffer.gpu = std::move(b);
  }

  void UploadBuffer(Buffer& buffer, UINT offset, UINT size) override {
    auto* b = static_cast<GlBuffer*>(buffer.gpu.get());
    if (!b) return;
    MakeCurrent();
    glBindBuffer(GL_COPY_WRITE_BUFFER, b->name);
    glBufferSubData(GL_COPY_WRITE_BUFFER, offset, size, buffer.Bytes() + offset);
  }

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
    glBindTexture(GL_TEXTURE_2D, name);
    glTexSubImage2D(GL_TEXTURE_2D, static_cast<GLint>(surface.Level()), rect.left, rect.top, static_cast<GLsizei>(w),
                    static_cast<GLsizei>(h), GL_BGRA, GL_UNSIGNED_BYTE, pixels.data());
  }

  void DownloadSurface(Surface& surface) override {
    GLuint name = TextureOf(surface);
    if (!name) return;
    MakeCurrent();
    const D3DSURFACE_DESC& d = surface.Desc();
    glBindFramebuffer(GL_READ_FRAMEBUFFER, readFramebuffer_);
    glFramebufferTexture2D(GL_READ_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, name,
                           static_cast<GLint>(surface.Level()));
    std::vector<DWORD> pixels(static_cast<size_t>(d.Width) * d.Height);
    glReadPixels(0, 0, static_cast<GLsizei>(d.Width), static_cast<GLsizei>(d.Height), GL_BGRA, GL_UNSIGNED_BYTE,
                 pixels.data());
    glFramebufferTexture2D(GL_READ_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, 0, 0);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    for (UINT y = 0; y < d.Height; ++y)
      RowFromArgb(d.Format, pixels.data() + static_cast<size_t>(y) * d.Width, d.Width,
                  surface.Bits() + static_cast<size_t>(y) * surface.Pitch());
    surface.cpuStale = false;
  }

  bool CopySurface(Surface& source, const RECT& rect, Surface& dest, POINT at) override {
    if (!dest.IsRenderTarget()) return false;
    GLuint from = TextureOf(source), to = TextureOf(dest);
    if (!from || !to || source.IsDepth() || dest.IsDepth()) return false;
    // A source whose GPU copy lags behind would copy stale pixels.
    if (!source.IsRenderTarget() && source.IsLocked()) return false;
    MakeCurrent();
    glBindFramebuffer(GL_READ_FRAMEBUFFER, readFramebuffer_);
    glFramebufferTexture2D(GL_READ_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, from,
                           static_cast<GLint>(source.Level()));
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, drawFramebuffer_);
    glFramebufferTexture2D(GL_DRAW_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, to,
                           static_cast<GLint>(dest.Level()));
    glDisable(GL_SCISSOR_TEST);
    glBlitFramebuffer(rect.left, rect.top, rect.right, rect.bottom, at.x, at.y, at.x + (rect.right - rect.left),
                      at.y + (rect.bottom - rect.top), GL_COLOR_BUFFER_BIT, GL_NEAREST);
    glFramebufferTexture2D(GL_READ_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, 0, 0);
    glFramebufferTexture2D(GL_DRAW_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, 0, 0);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    attachedColor_ = attachedDepth_ = 0xFFFFFFFFu;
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
      ColorOf(color, c);
      glClearColor(c[0], c[1], c[2], FindFormat(device.RenderTarget()->Desc().Format)->alpha ? c[3] : 1.0f);
      glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
      mask |= GL_COLOR_BUFFER_BIT;
    }
    if (flags & D3DCLEAR_ZBUFFER) {
      glClearDepth(z);
      glDepthMask(GL_TRUE);  // Clear ignores the depth write state
      mask |= GL_DEPTH_BUFFER_BIT;
    }
    if (flags & D3DCLEAR_STENCIL) {
      glClearStencil(static_cast<GLint>(stencil & 0xFF));
      glStencilMask(0xFF);
      mask |= GL_STENCIL_BUFFER_BIT;
    }
    glEnable(GL_SCISSOR_TEST);
    for (const RECT& r : rects) {
      glScissor(r.left, r.top, r.right - r.left, r.bottom - r.top);
      glClear(mask);
    }
    glDisable(GL_SCISSOR_TEST);
    device.RenderTarget()->cpuStale = true;
  }

  void Draw(Device& device, const DrawRequest& request) override {
    MakeCurrent();
    if (!BindTargets(device)) return;
    const DeviceState& st = device.State();
    ReportUnhandled(st);
    ShaderKey key = KeyFor(device, request);
    GlProgram* program = ProgramFor(key);
    if (!program) return;
    glUseProgram(program->program);
    SetUniforms(device, request, key, *program);
    SetFixedState(device, request);
    BindTextures(st, key);
    if (!BindVertices(request)) return;
    GLenum mode = PrimitiveMode(request.type);
    if (!request.indexed) {
      glDrawArrays(mode, 0, static_cast<GLsizei>(request.vertexCount));
    } else {
      GLenum type = request.index32 ? GL_UNSIGNED_INT : GL_UNSIGNED_SHORT;
      UINT size = request.index32 ? 4 : 2;
      const void* offset;
      if (request.indexBuffer) {
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, static_cast<GlBuffer*>(request.indexBuffer->gpu.get())->name);
        offset = reinterpret_cast<const void*>(static_cast<uintptr_t>(request.indexOffset));
      } else {
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, streamIndices_);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(request.vertexCount) * size,
                     request.indexMemory, GL_STREAM_DRAW);
        offset = nullptr;
      }
      glDrawElementsBaseVertex(mode, static_cast<GLsizei>(request.vertexCount), type, const_cast<void*>(offset),
                               request.baseVertex);
    }
    device.RenderTarget()->cpuStale = true;
  }

  HRESULT Present(Device& device) override {
    MakeCurrent();
    SDL_Window* window = context_->Window();
    if (!window) {
      glFlush();
      return D3D_OK;
    }
    Surface* back = device.BackBuffer();
    int width = 0, height = 0;
    SDL_GL_GetDrawableSize(window, &width, &height);
    const D3DSURFACE_DESC& d = back->Desc();
    // Keep the aspect of the back buffer inside the window.
    double scale = std::min(static_cast<double>(width) / d.Width, static_cast<double>(height) / d.Height);
    int w = static_cast<int>(d.Width * scale), h = static_cast<int>(d.Height * scale);
    int x = (width - w) / 2, y = (height - h) / 2;
    glBindFramebuffer(GL_READ_FRAMEBUFFER, readFramebuffer_);
    glFramebufferTexture2D(GL_READ_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, TextureOf(*back), 0);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    glDisable(GL_SCISSOR_TEST);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    // Surface rows run from the top; the window's from the bottom.
    glBlitFramebuffer(0, 0, static_cast<GLint>(d.Width), static_cast<GLint>(d.Height), x, y + h, x + w, y,
                      GL_COLOR_BUFFER_BIT, scale == 1.0 ? GL_NEAREST : GL_LINEAR);
    glFramebufferTexture2D(GL_READ_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, 0, 0);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    attachedColor_ = attachedDepth_ = 0xFFFFFFFFu;
    const D3DPRESENT_PARAMETERS& p = device.Presentation();
    int interval = p.Windowed || p.FullScreen_PresentationInterval == D3DPRESENT_INTERVAL_IMMEDIATE ? 0 : 1;
    context_->Swap(interval);
    return D3D_OK;
  }

 private:
  static GLuint TextureOf(Surface& surface) {
    if (Texture* t = surface.Container()) return t->gpu ? static_cast<GlTexture*>(t->gpu.get())->name : 0;
    if (surface.IsDepth()) return 0;
    return surface.gpu ? static_cast<GlTexture*>(surface.gpu.get())->name : 0;
  }

  void ClearTexture(Surface& surface, DWORD color) {
    GLuint name = TextureOf(surface);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, drawFramebuffer_);
    glFramebufferTexture2D(GL_DRAW_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, name, 0);
    float c[4];
    ColorOf(color, c);
    glDisable(GL_SCISSOR_TEST);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glClearColor(c[0], c[1], c[2], FindFormat(surface.Desc().Format)->alpha ? c[3] : 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    glFramebufferTexture2D(GL_DRAW_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, 0, 0);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    attachedColor_ = attachedDepth_ = 0xFFFFFFFFu;
  }

  bool BindTargets(Device& device) {
    Surface* target = device.RenderTarget();
    Surface* depth = device.DepthStencil();
    GLuint color = TextureOf(*target);
    GLuint depthName = depth && depth->gpu ? static_cast<GlRenderbuffer*>(depth->gpu.get())->name : 0;
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
    if (color != attachedColor_ || target->Level() != attachedLevel_) {
      glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, color,
                             static_cast<GLint>(target->Level()));
      attachedColor_ = color;
      attachedLevel_ = target->Level();
    }
    if (depthName != attachedDepth_) {
      glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, depthName);
      attachedDepth_ = depthName;
    }
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
      ReportInvalid("Direct3D (OpenGL)", "the render target cannot be drawn into");
      return false;
    }
    return true;
  }

  void ReportUnhandled(const DeviceState& st) {
    for (const Unhandled& u : kUnhandled)
      if (st.rs[u.state] != u.harmless)
        NotSupported("IDirect3DDevice8 draw", std::string(u.name) + " (render state " + std::to_string(u.state) + ")");
    for (int i = 2; i < 8; ++i)
      if (st.rs[D3DRS_WRAP0 + i]) NotSupported("IDirect3DDevice8 draw", "texture wrapping");
  }

  ShaderKey KeyFor(Device& device, const DrawRequest& request) {
    const DeviceState& st = device.State();
    const auto& rs = st.rs;
    ShaderKey key;
    std::memset(static_cast<void*>(&key), 0, sizeof key);
    const FvfLayout& l = request.layout;
    key.rhw = l.rhw;
    key.normal = l.normal >= 0;
    key.diffuse = l.diffuse >= 0;
    key.specular = l.specular >= 0;
    key.texCount = l.texCount;
    key.texSize = l.texSize;
    key.lighting = rs[D3DRS_LIGHTING] != 0 && !l.rhw;
    if (key.lighting) {
      key.colorVertex = rs[D3DRS_COLORVERTEX] != 0;
      key.diffuseSource = rs[D3DRS_DIFFUSEMATERIALSOURCE];
      key.ambientSource = rs[D3DRS_AMBIENTMATERIALSOURCE];
      key.specularSource = rs[D3DRS_SPECULARMATERIALSOURCE];
      key.emissiveSource = rs[D3DRS_EMISSIVEMATERIALSOURCE];
      key.localViewer = rs[D3DRS_LOCALVIEWER] != 0;
      key.normalizeNormals = rs[D3DRS_NORMALIZENORMALS] != 0;
      for (const auto& [index, light] : st.lights) {
        if (!light.enabled || key.lightCount >= 8) continue;
        key.lightTypes[key.lightCount++] = light.light.Type;
      }
    }
    key.specularEnable = rs[D3DRS_SPECULARENABLE] != 0;
    key.fog = rs[D3DRS_FOGENABLE] != 0;
    if (key.fog) {
      key.fogTableMode = rs[D3DRS_FOGTABLEMODE];
      key.fogVertexMode = rs[D3DRS_FOGVERTEXMODE];
      key.rangeFog = rs[D3DRS_RANGEFOGENABLE] != 0;
    }
    key.flat = rs[D3DRS_SHADEMODE] == D3DSHADE_FLAT;
    key.alphaTest = rs[D3DRS_ALPHATESTENABLE] != 0;
    key.alphaFunc = key.alphaTest ? rs[D3DRS_ALPHAFUNC] : static_cast<DWORD>(D3DCMP_ALWAYS);
    key.remapDepth = !clipControl_;
    for (UINT i = 0; i < 8; ++i) {
      const auto& t = st.tss[i];
      if (t[D3DTSS_COLOROP] == D3DTOP_DISABLE) break;
      StageKey& s = key.stages[i];
      s.colorOp = t[D3DTSS_COLOROP];
      s.colorArg0 = t[D3DTSS_COLORARG0];
      s.colorArg1 = t[D3DTSS_COLORARG1];
      s.colorArg2 = t[D3DTSS_COLORARG2];
      s.alphaOp = t[D3DTSS_ALPHAOP];
      s.alphaArg0 = t[D3DTSS_ALPHAARG0];
      s.alphaArg1 = t[D3DTSS_ALPHAARG1];
      s.alphaArg2 = t[D3DTSS_ALPHAARG2];
      s.resultArg = t[D3DTSS_RESULTARG];
      s.texCoordIndex = t[D3DTSS_TEXCOORDINDEX];
      s.transformFlags = t[D3DTSS_TEXTURETRANSFORMFLAGS];
      Texture* texture = AsTexture(st.textures[i].Get());
      s.texture = texture && texture->gpu;
      key.stageCount = i + 1;
    }
    return key;
  }

  GlProgram* ProgramFor(const ShaderKey& key) {
    std::string bytes = key.Bytes();
    auto it = programs_.find(bytes);
    if (it != programs_.end()) return it->second.program ? &it->second : nullptr;
    GlProgram program;
    if (!BuildGlProgram(key, &program)) program.program = 0;
    auto& stored = programs_[bytes] = program;
    return stored.program ? &stored : nullptr;
  }

  void SetUniforms(Device& device, const DrawRequest& request, const ShaderKey& key, const GlProgram& p) {
    const DeviceState& st = device.State();
    const auto& rs = st.rs;
    D3DXMATRIX world(st.transforms[10]), view(st.transforms[0]), projection(st.transforms[1]), worldView;
    D3DXMatrixMultiply(&worldView, &world, &view);
    glUniformMatrix4fv(p.worldView, 1, GL_FALSE, &worldView._11);
    glUniformMatrix4fv(p.projection, 1, GL_FALSE, &projection._11);
    if (p.normalMatrix >= 0) {
      // Normals go through the inverse transpose of the world-view matrix.
      D3DXMATRIX inverse;
      float normal[9];
      if (!D3DXMatrixInverse(&inverse, nullptr, &worldView)) D3DXMatrixIdentity(&inverse);
      for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c) normal[r * 3 + c] = inverse.m[r][c];
      glUniformMatrix3fv(p.normalMatrix, 1, GL_TRUE, normal);
    }
    const D3DVIEWPORT8& vp = st.viewport;
    glUniform4f(p.viewport, static_cast<float>(vp.X), static_cast<float>(vp.Y), static_cast<float>(vp.Width),
                static_cast<float>(vp.Height));
    const D3DMATERIAL8& m = st.material;
    glUniform4fv(p.matDiffuse, 1, &m.Diffuse.r);
    glUniform4fv(p.matAmbient, 1, &m.Ambient.r);
    glUniform4fv(p.matSpecular, 1, &m.Specular.r);
    glUniform4fv(p.matEmissive, 1, &m.Emissive.r);
    glUniform1f(p.matPower, m.Power);
    float ambient[4];
    ColorOf(rs[D3DRS_AMBIENT], ambient);
    glUniform4fv(p.globalAmbient, 1, ambient);
    if (key.lightCount) {
      float diffuse[32] = {}, specular[32] = {}, lightAmbient[32] = {}, atten[32] = {}, spot[32] = {};
      float position[24] = {}, direction[24] = {};
      UINT n = 0;
      for (const auto& [index, ls] : st.lights) {
        if (!ls.enabled || n >= key.lightCount) continue;
        const D3DLIGHT8& l = ls.light;
        std::memcpy(diffuse + n * 4, &l.Diffuse, 16);
        std::memcpy(specular + n * 4, &l.Specular, 16);
        std::memcpy(lightAmbient + n * 4, &l.Ambient, 16);
        // Lights are given in world space; the pipeline lights in view space.
        D3DXVECTOR3 pos(l.Position), dir(l.Direction), vpos, vdir;
        D3DXVec3TransformCoord(&vpos, &pos, &view);
        D3DXVec3TransformNormal(&vdir, &dir, &view);
        std::memcpy(position + n * 3, &vpos, 12);
        std::memcpy(direction + n * 3, &vdir, 12);
        atten[n * 4] = l.Range;
        atten[n * 4 + 1] = l.Attenuation0;
        atten[n * 4 + 2] = l.Attenuation1;
        atten[n * 4 + 3] = l.Attenuation2;
        spot[n * 4] = std::cos(l.Theta / 2.0f);
        spot[n * 4 + 1] = std::cos(l.Phi / 2.0f);
        spot[n * 4 + 2] = l.Falloff;
        ++n;
      }
      GLsizei count = static_cast<GLsizei>(key.lightCount);
      glUniform4fv(p.lightDiffuse, count, diffuse);
      glUniform4fv(p.lightSpecular, count, specular);
      glUniform4fv(p.lightAmbient, count, lightAmbient);
      glUniform4fv(p.lightAtten, count, atten);
      glUniform4fv(p.lightSpot, count, spot);
      glUniform3fv(p.lightPosition, count, position);
      glUniform3fv(p.lightDirection, count, direction);
    }
    glUniform4f(p.fog, FloatOf(rs[D3DRS_FOGSTART]), FloatOf(rs[D3DRS_FOGEND]), FloatOf(rs[D3DRS_FOGDENSITY]), 0.0f);
    float fogColor[4], factor[4];
    ColorOf(rs[D3DRS_FOGCOLOR], fogColor);
    ColorOf(rs[D3DRS_TEXTUREFACTOR], factor);
    glUniform4fv(p.fogColor, 1, fogColor);
    glUniform4fv(p.textureFactor, 1, factor);
    glUniform1f(p.alphaRef, static_cast<float>(rs[D3DRS_ALPHAREF] & 0xFF));
    if (p.texMatrix >= 0) glUniformMatrix4fv(p.texMatrix, 8, GL_FALSE, &st.transforms[2]._11);
    (void)request;
  }

  void SetFixedState(Device& device, const DrawRequest& request) {
    const DeviceState& st = device.State();
    const auto& rs = st.rs;
    const D3DVIEWPORT8& vp = st.viewport;
    glViewport(static_cast<GLint>(vp.X), static_cast<GLint>(vp.Y), static_cast<GLsizei>(vp.Width),
               static_cast<GLsizei>(vp.Height));
    // Pre-transformed vertices carry their depth as it is.
    if (request.layout.rhw)
      glDepthRange(0.0, 1.0);
    else
      glDepthRange(vp.MinZ, vp.MaxZ);
    glEnable(GL_SCISSOR_TEST);
    glScissor(static_cast<GLint>(vp.X), static_cast<GLint>(vp.Y), static_cast<GLsizei>(vp.Width),
              static_cast<GLsizei>(vp.Height));

    bool depth = device.DepthStencil() != nullptr;
    if (depth && rs[D3DRS_ZENABLE] != D3DZB_FALSE) {
      glEnable(GL_DEPTH_TEST);
      glDepthFunc(CompareFunc(rs[D3DRS_ZFUNC]));
    } else {
      glDisable(GL_DEPTH_TEST);
    }
    glDepthMask(depth && rs[D3DRS_ZENABLE] != D3DZB_FALSE && rs[D3DRS_ZWRITEENABLE] ? GL_TRUE : GL_FALSE);

    if (rs[D3DRS_ALPHABLENDENABLE]) {
      glEnable(GL_BLEND);
      DWORD src = rs[D3DRS_SRCBLEND], dst = rs[D3DRS_DESTBLEND];
      if (src == D3DBLEND_BOTHSRCALPHA) {
        src = D3DBLEND_SRCALPHA;
        dst = D3DBLEND_INVSRCALPHA;
      } else if (src == D3DBLEND_BOTHINVSRCALPHA) {
        src = D3DBLEND_INVSRCALPHA;
        dst = D3DBLEND_SRCALPHA;
      }
      glBlendFunc(BlendFactor(src), BlendFactor(dst));
      glBlendEquation(BlendEquation(rs[D3DRS_BLENDOP]));
    } else {
      glDisable(GL_BLEND);
    }

    // Surfaces hold their rows from the top, so a triangle that Direct3D sees
    // clockwise on screen is counter-clockwise in GL's window coordinates.
    switch (rs[D3DRS_CULLMODE]) {
      case D3DCULL_CW:
        glEnable(GL_CULL_FACE);
        glCullFace(GL_FRONT);
        break;
      case D3DCULL_CCW:
        glEnable(GL_CULL_FACE);
        glCullFace(GL_BACK);
        break;
      default:
        glDisable(GL_CULL_FACE);
        break;
    }
    switch (rs[D3DRS_FILLMODE]) {
      case D3DFILL_POINT: glPolygonMode(GL_FRONT_AND_BACK, GL_POINT); break;
      case D3DFILL_WIREFRAME: glPolygonMode(GL_FRONT_AND_BACK, GL_LINE); break;
      default: glPolygonMode(GL_FRONT_AND_BACK, GL_FILL); break;
    }
    if (rs[D3DRS_ZBIAS]) {
      glEnable(GL_POLYGON_OFFSET_FILL);
      glPolygonOffset(0.0f, -static_cast<float>(rs[D3DRS_ZBIAS]));
    } else {
      glDisable(GL_POLYGON_OFFSET_FILL);
    }
    if (depth && rs[D3DRS_STENCILENABLE]) {
      glEnable(GL_STENCIL_TEST);
      glStencilFunc(CompareFunc(rs[D3DRS_STENCILFUNC]), static_cast<GLint>(rs[D3DRS_STENCILREF]),
                    rs[D3DRS_STENCILMASK]);
      glStencilOp(StencilOp(rs[D3DRS_STENCILFAIL]), StencilOp(rs[D3DRS_STENCILZFAIL]),
                  StencilOp(rs[D3DRS_STENCILPASS]));
      glStencilMask(rs[D3DRS_STENCILWRITEMASK]);
    } else {
      glDisable(GL_STENCIL_TEST);
    }
    DWORD write = rs[D3DRS_COLORWRITEENABLE];
    glColorMask(write & 1 ? GL_TRUE : GL_FALSE, write & 2 ? GL_TRUE : GL_FALSE, write & 4 ? GL_TRUE : GL_FALSE,
                write & 8 ? GL_TRUE : GL_FALSE);
    float pointSize = FloatOf(rs[D3DRS_POINTSIZE]);
    glPointSize(pointSize > 0.0f ? pointSize : 1.0f);
  }

  void BindTextures(const DeviceState& st, const ShaderKey& key) {
    for (UINT i = 0; i < key.stageCount; ++i) {
      if (!key.stages[i].texture) continue;
      Texture* texture = AsTexture(st.textures[i].Get());
      const auto& t = st.tss[i];
      glActiveTexture(GL_TEXTURE0 + i);
      glBindTexture(GL_TEXTURE_2D, static_cast<GlTexture*>(texture->gpu.get())->name);
      GLint base = static_cast<GLint>(std::min<DWORD>(std::max(t[D3DTSS_MAXMIPLEVEL], texture->Lod()),
                                                      texture->Levels() - 1));
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_BASE_LEVEL, base);
      GLuint sampler = samplers_[i];
      glBindSampler(i, sampler);
      glSamplerParameteri(sampler, GL_TEXTURE_WRAP_S, AddressMode(t[D3DTSS_ADDRESSU]));
      glSamplerParameteri(sampler, GL_TEXTURE_WRAP_T, AddressMode(t[D3DTSS_ADDRESSV]));
      glSamplerParameteri(sampler, GL_TEXTURE_WRAP_R, AddressMode(t[D3DTSS_ADDRESSW]));
      float border[4];
      ColorOf(t[D3DTSS_BORDERCOLOR], border);
      glSamplerParameterfv(sampler, GL_TEXTURE_BORDER_COLOR, border);
      bool magLinear = t[D3DTSS_MAGFILTER] >= D3DTEXF_LINEAR;
      bool minLinear = t[D3DTSS_MINFILTER] >= D3DTEXF_LINEAR;
      GLint minFilter;
      switch (texture->Levels() > 1 ? t[D3DTSS_MIPFILTER] : static_cast<DWORD>(D3DTEXF_NONE)) {
        case D3DTEXF_POINT: minFilter = minLinear ? GL_LINEAR_MIPMAP_NEAREST : GL_NEAREST_MIPMAP_NEAREST; break;
        case D3DTEXF_NONE: minFilter = minLinear ? GL_LINEAR : GL_NEAREST; break;
        default: minFilter = minLinear ? GL_LINEAR_MIPMAP_LINEAR : GL_NEAREST_MIPMAP_LINEAR; break;
      }
      glSamplerParameteri(sampler, GL_TEXTURE_MAG_FILTER, magLinear ? GL_LINEAR : GL_NEAREST);
      glSamplerParameteri(sampler, GL_TEXTURE_MIN_FILTER, minFilter);
      glSamplerParameterf(sampler, GL_TEXTURE_LOD_BIAS, FloatOf(t[D3DTSS_MIPMAPLODBIAS]));
    }
    glActiveTexture(GL_TEXTURE0);
  }

  bool BindVertices(const DrawRequest& request) {
    const FvfLayout& l = request.layout;
    GLintptr base;
    if (request.vertexBuffer) {
      auto* b = static_cast<GlBuffer*>(request.vertexBuffer->gpu.get());
      if (!b) return false;
      glBindBuffer(GL_ARRAY_BUFFER, b->name);
      base = request.vertexOffset;
    } else {
      glBindBuffer(GL_ARRAY_BUFFER, streamVertices_);
      glBufferData(GL_ARRAY_BUFFER, request.vertexMemorySize, request.vertexMemory, GL_STREAM_DRAW);
      base = 0;
    }
    GLsizei stride = static_cast<GLsizei>(request.stride);
    auto at = [base](UINT offset) { return reinterpret_cast<const void*>(static_cast<uintptr_t>(base + offset)); };
    for (GLuint i = 0; i < 12; ++i) glDisableVertexAttribArray(i);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, l.rhw ? 4 : 3, GL_FLOAT, GL_FALSE, stride, at(l.positionOffset));
    if (l.normal >= 0) {
      glEnableVertexAttribArray(1);
      glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride, at(static_cast<UINT>(l.normal)));
    }
    // D3DCOLOR is ARGB in a DWORD: the bytes B, G, R, A in memory.
    if (l.diffuse >= 0) {
      glEnableVertexAttribArray(2);
      glVertexAttribPointer(2, GL_BGRA, GL_UNSIGNED_BYTE, GL_TRUE, stride, at(static_cast<UINT>(l.diffuse)));
    }
    if (l.specular >= 0) {
      glEnableVertexAttribArray(3);
      glVertexAttribPointer(3, GL_BGRA, GL_UNSIGNED_BYTE, GL_TRUE, stride, at(static_cast<UINT>(l.specular)));
    }
    for (UINT i = 0; i < l.texCount; ++i) {
      glEnableVertexAttribArray(4 + i);
      glVertexAttribPointer(4 + i, static_cast<GLint>(l.texSize[i]), GL_FLOAT, GL_FALSE, stride, at(l.texOffset[i]));
    }
    return true;
  }

  std::unique_ptr<GlContext> context_;
  bool clipControl_ = false;
  GLuint vao_ = 0, framebuffer_ = 0, readFramebuffer_ = 0, drawFramebuffer_ = 0;
  GLuint streamVertices_ = 0, streamIndices_ = 0;
  std::array<GLuint, 8> samplers_{};
  GLuint attachedColor_ = 0xFFFFFFFFu, attachedDepth_ = 0xFFFFFFFFu;
  UINT attachedLevel_ = 0;
  std::unordered_map<std::string, GlProgram> programs_;
};

}  // namespace

std::unique_ptr<Renderer> CreateGlRenderer() { return std::make_unique<GlRenderer>(); }

}  // namespace platform::d3d8
