// A shadow of the OpenGL context's state: each setter sends its call only when
// the value differs from what the context holds, so a draw emits what changed
// since the last one. Objects are deleted through it too, so that it never
// trusts a binding of a name that GL has since freed (and may hand out again).
#pragma once

#include <array>
#include <cstring>
#include <optional>

#include "d3d8_gl.h"

namespace platform::d3d8 {

class GlState {
 public:
  enum Cap { kBlend, kDepthTest, kCullFace, kScissorTest, kStencilTest, kPolygonOffsetFill, kCapCount };
  static constexpr int kUnits = 8;

  explicit GlState(BackendTally& tally) : tally_(tally) {}

  BackendTally& Tally() { return tally_; }
  // Nothing is known any more: the next setting of each state is sent.
  void Forget() { known_ = Known{}; }

  void Enable(Cap cap, bool on);
  void BlendFunc(GLenum source, GLenum destination);
  void BlendEquation(GLenum mode);
  void DepthFunc(GLenum func);
  void DepthMask(bool on);
  void DepthRange(double nearValue, double farValue);
  void CullFace(GLenum face);
  void PolygonMode(GLenum mode);
  void PolygonOffset(float factor, float units);
  void StencilFunc(GLenum func, GLint reference, GLuint mask);
  void StencilOp(GLenum fail, GLenum depthFail, GLenum pass);
  void StencilMask(GLuint mask);
  void ColorMask(unsigned rgba);  // bit 0 red, 1 green, 2 blue, 3 alpha
  void PointSize(float size);
  void Viewport(GLint x, GLint y, GLsizei width, GLsizei height);
  void Scissor(GLint x, GLint y, GLsizei width, GLsizei height);
  void ClearColor(const float color[4]);
  void ClearDepth(double depth);
  void ClearStencil(GLint stencil);

  void UseProgram(GLuint program);
  void BindVertexArray(GLuint vertexArray);
  // GL_ARRAY_BUFFER or GL_COPY_WRITE_BUFFER (the element binding belongs to the vertex array).
  void BindBuffer(GLenum target, GLuint buffer);
  // GL_FRAMEBUFFER (both), GL_DRAW_FRAMEBUFFER or GL_READ_FRAMEBUFFER.
  void BindFramebuffer(GLenum target, GLuint framebuffer);
  void BindTexture(GLuint unit, GLuint texture);
  // Binds on the active unit, wherever that is (for uploads and parameters).
  void BindTextureForUpdate(GLuint texture) { BindTexture(known_.activeUnit.value_or(0), texture); }
  void BindSampler(GLuint unit, GLuint sampler);
  void ActiveTexture(GLuint unit);

  // The attachments of the one framebuffer draws go to; true when one changed.
  bool AttachColor(GLuint framebuffer, GLuint texture, GLint level);
  bool AttachDepth(GLuint framebuffer, GLuint renderbuffer);

  void DeleteTexture(GLuint name);
  void DeleteRenderbuffer(GLuint name);
  void DeleteBuffer(GLuint name);
  void DeleteVertexArray(GLuint name);
  void DeleteProgram(GLuint name);
  void DeleteSampler(GLuint name);

 private:
  // Stores `value` and answers true when the context held something else (or
  // nothing known).
  void TargetFramebuffer(GLuint framebuffer);
  template <class T>
  static bool Changed(std::optional<T>& known, const T& value) {
    if (known && std::memcmp(&*known, &value, sizeof(T)) == 0) return false;
    known = value;
    return true;
  }
  static void ForgetName(std::optional<GLuint>& known, GLuint name) {
    if (known == name) known.reset();
  }

  using Pair = std::array<GLuint, 2>;
  using Triple = std::array<GLuint, 3>;
  using Rect = std::array<GLint, 4>;

  // What the context holds, as far as known.
  struct Known {
    std::array<std::optional<bool>, kCapCount> caps;
    std::optional<Pair> blendFunc;
    std::optional<GLenum> blendEquation, depthFunc, cullFace, polygonMode;
    std::optional<bool> depthMask;
    std::optional<std::array<double, 2>> depthRange;
    std::optional<std::array<float, 2>> polygonOffset;
    std::optional<Triple> stencilFunc, stencilOp;
    std::optional<GLuint> stencilMask, colorMask;
    std::optional<float> pointSize;
    std::optional<Rect> viewport, scissor;
    std::optional<std::array<float, 4>> clearColor;
    std::optional<double> clearDepth;
    std::optional<GLint> clearStencil;

    std::optional<GLuint> program, vertexArray, arrayBuffer, copyWriteBuffer;
    std::optional<GLuint> drawFramebuffer, readFramebuffer, activeUnit;
    std::array<std::optional<GLuint>, kUnits> textures, samplers;
    // The framebuffer draws go to and what is attached to it.
    std::optional<GLuint> targetFramebuffer, depthRenderbuffer;
    std::optional<Pair> color;  // texture, level
  };

  BackendTally& tally_;
  Known known_;
};

}  // namespace platform::d3d8
