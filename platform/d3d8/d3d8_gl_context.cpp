// OpenGL contexts: a core-profile context on the device window's SDL window,
// or an offscreen one through EGL (Mesa's surfaceless platform, else a small
// pbuffer) so that devices draw without any display.
#include <EGL/egl.h>
#include <EGL/eglext.h>
#include <SDL.h>
#include <malloc.h>

#include <cstring>
#include <mutex>

#include <platform/sdl_window.h>

#include "d3d8_gl.h"

namespace platform::d3d8 {

namespace {

// The context last made current on this thread by either class below. MakeCurrent skips the
// platform call on a match, so a destructor clears it; otherwise a later context at the same
// address would pass for current.
thread_local const void* currentContext = nullptr;

// Matches whole words between spaces, so a name that merely begins a longer extension name does
// not count. A null list holds nothing.
bool HasWord(const char* list, const char* word) {
  if (!list) return false;
  size_t n = std::strlen(word);
  for (const char* p = list; (p = std::strstr(p, word)) != nullptr; p += n)
    if ((p == list || p[-1] == ' ') && (p[n] == ' ' || p[n] == '\0')) return true;
  return false;
}

// One EGL display for the process, initialised on first use.
struct EglDisplay {
  EGLDisplay display = EGL_NO_DISPLAY;
  bool ready = false;
};

EglDisplay& OffscreenDisplay() {
  static EglDisplay d;
  static std::once_flag once;
  // A failure is kept as well: when neither the surfaceless platform nor the default display
  // initialises, ready stays false for the rest of the process.
  std::call_once(once, [] {
    const char* clientExtensions = eglQueryString(EGL_NO_DISPLAY, EGL_EXTENSIONS);
    auto getPlatformDisplay =
        reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(eglGetProcAddress("eglGetPlatformDisplayEXT"));
    if (getPlatformDisplay && HasWord(clientExtensions, "EGL_MESA_platform_surfaceless")) {
      d.display = getPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
      EGLint major = 0, minor = 0;
      if (d.display != EGL_NO_DISPLAY && eglInitialize(d.display, &major, &minor)) {
        d.ready = true;
        return;
      }
    }
    d.display = eglGetDisplay(EGL_DEFAULT_DISPLAY);
    EGLint major = 0, minor = 0;
    d.ready = d.display != EGL_NO_DISPLAY && eglInitialize(d.display, &major, &minor);
  });
  return d;
}

class EglContext final : public GlContext {
 public:
  bool Create() {
    EglDisplay& d = OffscreenDisplay();
    if (!d.ready) {
      ReportInvalid("Direct3D (OpenGL)", "no EGL display for offscreen drawing");
      return false;
    }
    display_ = d.display;
    if (!eglBindAPI(EGL_OPENGL_API)) {
      ReportInvalid("Direct3D (OpenGL)", "EGL has no desktop OpenGL");
      return false;
    }
    const char* extensions = eglQueryString(display_, EGL_EXTENSIONS);
    bool surfaceless = HasWord(extensions, "EGL_KHR_surfaceless_context");
    EGLConfig config = nullptr;
    EGLint configAttributes[] = {EGL_SURFACE_TYPE, EGL_PBUFFER_BIT, EGL_RENDERABLE_TYPE, EGL_OPENGL_BIT,
                                 EGL_RED_SIZE, 8, EGL_GREEN_SIZE, 8, EGL_BLUE_SIZE, 8, EGL_NONE};
    EGLint count = 0;
    if (!eglChooseConfig(display_, configAttributes, &config, 1, &count) || count == 0) {
      // A context can still be made without a config where the driver allows it. The surface step
      // below then needs surfaceless support, as there is no config to make a pbuffer with.
      config = nullptr;
      if (!HasWord(extensions, "EGL_KHR_no_config_context")) {
        ReportInvalid("Direct3D (OpenGL)", "no EGL configuration for offscreen drawing");
        return false;
      }
    }
    const EGLint contextAttributes[] = {EGL_CONTEXT_MAJOR_VERSION, 3, EGL_CONTEXT_MINOR_VERSION, 3,
                                        EGL_CONTEXT_OPENGL_PROFILE_MASK, EGL_CONTEXT_OPENGL_CORE_PROFILE_BIT,
                                        EGL_NONE};
    context_ = eglCreateContext(display_, config, EGL_NO_CONTEXT, contextAttributes);
    if (context_ == EGL_NO_CONTEXT) {
      ReportInvalid("Direct3D (OpenGL)", "no OpenGL 3.3 core context (EGL error " + std::to_string(eglGetError()) + ")");
      return false;
    }
    // A 1x1 pbuffer just gives eglMakeCurrent a surface, since the renderer draws into framebuffer
    // objects of its own. With surfaceless support surface_ stays EGL_NO_SURFACE.
    if (!surfaceless) {
      const EGLint pbufferAttributes[] = {EGL_WIDTH, 1, EGL_HEIGHT, 1, EGL_NONE};
      if (config) surface_ = eglCreatePbufferSurface(display_, config, pbufferAttributes);
      if (surface_ == EGL_NO_SURFACE) {
        ReportInvalid("Direct3D (OpenGL)", "no EGL surface for offscreen drawing");
        return false;
      }
    }
    MakeCurrent();
    return true;
  }

  ~EglContext() override {
    if (context_ != EGL_NO_CONTEXT) {
      if (currentContext == this) {
        // Released first, because EGL puts off destroying a context that is still current.
        eglMakeCurrent(display_, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
        currentContext = nullptr;
      }
      eglDestroyContext(display_, context_);
    }
    if (surface_ != EGL_NO_SURFACE) eglDestroySurface(display_, surface_);
  }

  void MakeCurrent() override {
    if (currentContext == this) return;
    // The bound API is kept per thread, so a thread other than the one that ran Create has to bind
    // it as well.
    eglBindAPI(EGL_OPENGL_API);
    eglMakeCurrent(display_, surface_, surface_, context_);
    currentContext = this;
  }

  SDL_Window* Window() const override { return nullptr; }
  void Swap(int, BackendTally& tally) override { VORN_GL(tally, Flush); }

 private:
  EGLDisplay display_ = EGL_NO_DISPLAY;
  EGLContext context_ = EGL_NO_CONTEXT;
  EGLSurface surface_ = EGL_NO_SURFACE;
};

class SdlContext final : public GlContext {
 public:
  explicit SdlContext(SDL_Window* window) : window_(window) {}

  bool Create() {
    // SDL reads these attributes while it creates the context, so they must be set before
    // SDL_GL_CreateContext.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    context_ = SDL_GL_CreateContext(window_);
    if (!context_) {
      ReportInvalid("Direct3D (OpenGL)", std::string("no OpenGL context on the window: ") + SDL_GetError());
      return false;
    }
    // SDL leaves a new context current on the calling thread, so no MakeCurrent is needed.
    currentContext = this;
    return true;
  }

  ~SdlContext() override {
    if (context_) {
      if (currentContext == this) {
        SDL_GL_MakeCurrent(window_, nullptr);
        currentContext = nullptr;
      }
      SDL_GL_DeleteContext(context_);
    }
  }

  void MakeCurrent() override {
    if (currentContext == this) return;
    SDL_GL_MakeCurrent(window_, context_);
    currentContext = this;
  }

  SDL_Window* Window() const override { return window_; }

  void Swap(int interval, BackendTally& tally) override {
    // interval_ starts at -1, so a first Swap with 0 or 1 sets the interval; later ones do so on a
    // change.
    if (interval != interval_) {
      SDL_GL_SetSwapInterval(interval);
      interval_ = interval;
    }
    tally.Count("SDL_GL_SwapWindow");
    SDL_GL_SwapWindow(window_);
  }

 private:
  SDL_Window* window_;
  SDL_GLContext context_ = nullptr;
  int interval_ = -1;
};

// A software rasterizer takes scratch memory of a few hundred kilobytes for
// many draws and gives it back after each; with the C library's defaults every
// such block goes back to the system and comes again as fresh pages, which
// costs more than the drawing. The process keeps such blocks instead.
void KeepScratchMemory() {
  static std::once_flag once;
  std::call_once(once, [] {
    // Blocks below 32 MiB now come from the heap instead of a mapping of their own, and the top of
    // the heap goes back to the system once more than 64 MiB of it is free.
    mallopt(M_MMAP_THRESHOLD, 32 * 1024 * 1024);
    mallopt(M_TRIM_THRESHOLD, 64 * 1024 * 1024);
  });
}

}  // namespace

// Falls back in two steps: a window whose context fails is reported and drawn offscreen, and null
// comes back when EGL fails too. Without an SDL window it goes offscreen at once.
std::unique_ptr<GlContext> CreateGlContext(HWND window) {
  KeepScratchMemory();
  if (SDL_Window* sdl = window ? SdlWindowOf(window) : nullptr) {
    auto context = std::make_unique<SdlContext>(sdl);
    if (context->Create()) return context;
    ReportInvalid("Direct3D (OpenGL)", "drawing offscreen instead");
  }
  auto context = std::make_unique<EglContext>();
  if (context->Create()) return context;
  return nullptr;
}

}  // namespace platform::d3d8
