/*
 * Filters redundant OpenGL calls by comparing requests with a copy of the last values sent, held
 * in known_, where an empty optional means unknown and forces the call. Simple setters hand their
 * arguments to Changed, which updates the copy and decides whether to send; framebuffers and
 * textures need extra steps, because one call can touch two bindings or depends on the active
 * unit. Attachments are remembered for a single framebuffer at a time. The copy is right only
 * while state changes go through this class, so code that alters the context directly has to be
 * followed by Forget.
 */
#include "d3d8_gl_state.h"

namespace platform::d3d8 {

namespace {

// Indexed by GlState::Cap, so the entries must stay in the order of that enum; swapping two would
// switch the wrong capability while known_.caps still looked right.
constexpr GLenum kCapNames[GlState::kCapCount] = {GL_BLEND,        GL_DEPTH_TEST,   GL_CULL_FACE,
                                                  GL_SCISSOR_TEST, GL_STENCIL_TEST, GL_POLYGON_OFFSET_FILL};

}  // namespace

void GlState::Enable(Cap cap, bool on) {
  if (!Changed(known_.caps[cap], on)) return;
  if (on)
    VORN_GL_STATE(tally_, Enable, kCapNames[cap]);
  else
    VORN_GL_STATE(tally_, Disable, kCapNames[cap]);
}

void GlState::BlendFunc(GLenum source, GLenum destination) {
  if (Changed(known_.blendFunc, Pair{source, destination})) VORN_GL_STATE(tally_, BlendFunc, source, destination);
}

void GlState::BlendEquation(GLenum mode) {
  if (Changed(known_.blendEquation, mode)) VORN_GL_STATE(tally_, BlendEquation, mode);
}

void GlState::DepthFunc(GLenum func) {
  if (Changed(known_.depthFunc, func)) VORN_GL_STATE(tally_, DepthFunc, func);
}

void GlState::DepthMask(bool on) {
  if (Changed(known_.depthMask, on)) VORN_GL_STATE(tally_, DepthMask, on ? GL_TRUE : GL_FALSE);
}

void GlState::DepthRange(double nearValue, double farValue) {
  // Changed compares raw bytes, so a change in either end resends the pair. Going from 0.0 to -0.0
  // also counts as a change, which costs just one extra call.
  if (Changed(known_.depthRange, std::array<double, 2>{nearValue, farValue}))
    VORN_GL_STATE(tally_, DepthRange, nearValue, farValue);
}

void GlState::CullFace(GLenum face) {
  if (Changed(known_.cullFace, face)) VORN_GL_STATE(tally_, CullFace, face);
}

void GlState::PolygonMode(GLenum mode) {
  if (Changed(known_.polygonMode, mode)) VORN_GL_STATE(tally_, PolygonMode, GL_FRONT_AND_BACK, mode);
}

void GlState::PolygonOffset(float factor, float units) {
  if (Changed(known_.polygonOffset, std::array<float, 2>{factor, units}))
    VORN_GL_STATE(tally_, PolygonOffset, factor, units);
}

void GlState::StencilFunc(GLenum func, GLint reference, GLuint mask) {
  // The cast only fits the reference into the unsigned Triple. It is one-to-one (-1 becomes
  // 0xFFFFFFFF), so different references never compare equal, and GL still gets the signed value.
  if (Changed(known_.stencilFunc, Triple{func, static_cast<GLuint>(reference), mask}))
    VORN_GL_STATE(tally_, StencilFunc, func, reference, mask);
}

void GlState::StencilOp(GLenum fail, GLenum depthFail, GLenum pass) {
  if (Changed(known_.stencilOp, Triple{fail, depthFail, pass})) VORN_GL_STATE(tally_, StencilOp, fail, depthFail, pass);
}

void GlState::StencilMask(GLuint mask) {
  if (Changed(known_.stencilMask, mask)) VORN_GL_STATE(tally_, StencilMask, mask);
}

void GlState::ColorMask(unsigned rgba) {
  // Bits beyond the four channels go first, or masks with equal channels would look different.
  // 0x17 becomes 0x7, which writes red, green and blue but not alpha.
  rgba &= 0xF;
  if (!Changed(known_.colorMask, static_cast<GLuint>(rgba))) return;
  auto bit = [rgba](unsigned b) -> GLboolean { return (rgba & b) ? GL_TRUE : GL_FALSE; };
  VORN_GL_STATE(tally_, ColorMask, bit(1), bit(2), bit(4), bit(8));
}

void GlState::PointSize(float size) {
  if (Changed(known_.pointSize, size)) VORN_GL_STATE(tally_, PointSize, size);
}

void GlState::Viewport(GLint x, GLint y, GLsizei width, GLsizei height) {
  if (Changed(known_.viewport, Rect{x, y, width, height})) VORN_GL_STATE(tally_, Viewport, x, y, width, height);
}

void GlState::Scissor(GLint x, GLint y, GLsizei width, GLsizei height) {
  if (Changed(known_.scissor, Rect{x, y, width, height})) VORN_GL_STATE(tally_, Scissor, x, y, width, height);
}

void GlState::ClearColor(const float color[4]) {
  if (Changed(known_.clearColor, std::array<float, 4>{color[0], color[1], color[2], color[3]}))
    VORN_GL_STATE(tally_, ClearColor, color[0], color[1], color[2], color[3]);
}

void GlState::ClearDepth(double depth) {
  if (Changed(known_.clearDepth, depth)) VORN_GL_STATE(tally_, ClearDepth, depth);
}

void GlState::ClearStencil(GLint stencil) {
  if (Changed(known_.clearStencil, stencil)) VORN_GL_STATE(tally_, ClearStencil, stencil);
}

void GlState::UseProgram(GLuint program) {
  if (Changed(known_.program, program)) VORN_GL_STATE(tally_, UseProgram, program);
}

void GlState::BindVertexArray(GLuint vertexArray) {
  if (Changed(known_.vertexArray, vertexArray)) VORN_GL_STATE(tally_, BindVertexArray, vertexArray);
}

void GlState::BindBuffer(GLenum target, GLuint buffer) {
  // Any target other than GL_ARRAY_BUFFER is tracked in the copy-write slot. A third target would
  // share that record, and a bind that is needed could then be skipped.
  if (Changed(target == GL_ARRAY_BUFFER ? known_.arrayBuffer : known_.copyWriteBuffer, buffer))
    VORN_GL_STATE(tally_, BindBuffer, target, buffer);
}

void GlState::BindFramebuffer(GLenum target, GLuint framebuffer) {
  // An unknown binding compares unequal and so counts as stale. Only the stale side is sent: with
  // draw at 3 and read at 0, a request for GL_FRAMEBUFFER with 3 goes out as GL_READ_FRAMEBUFFER
  // alone.
  const bool drawStale = target != GL_READ_FRAMEBUFFER && known_.drawFramebuffer != framebuffer;
  const bool readStale = target != GL_DRAW_FRAMEBUFFER && known_.readFramebuffer != framebuffer;
  if (drawStale && readStale)
    VORN_GL_STATE(tally_, BindFramebuffer, GL_FRAMEBUFFER, framebuffer);
  else if (drawStale)
    VORN_GL_STATE(tally_, BindFramebuffer, GL_DRAW_FRAMEBUFFER, framebuffer);
  else if (readStale)
    VORN_GL_STATE(tally_, BindFramebuffer, GL_READ_FRAMEBUFFER, framebuffer);
  if (drawStale) known_.drawFramebuffer = framebuffer;
  if (readStale) known_.readFramebuffer = framebuffer;
}

void GlState::ActiveTexture(GLuint unit) {
  if (Changed(known_.activeUnit, unit)) VORN_GL_STATE(tally_, ActiveTexture, GL_TEXTURE0 + unit);
}

void GlState::BindTexture(GLuint unit, GLuint texture) {
  // The unit indexes an array of kUnits entries, so it has to be below 8. When the texture is
  // already there, the active unit is left as it was.
  if (known_.textures[unit] == texture) return;
  // glBindTexture acts on the active unit, so this comes first; otherwise the texture would land
  // on another unit than the one recorded.
  ActiveTexture(unit);
  known_.textures[unit] = texture;
  VORN_GL_STATE(tally_, BindTexture, GL_TEXTURE_2D, texture);
}

void GlState::BindSampler(GLuint unit, GLuint sampler) {
  // glBindSampler takes the unit as an argument, so the active unit does not matter here.
  if (Changed(known_.samplers[unit], sampler)) VORN_GL_STATE(tally_, BindSampler, unit, sampler);
}

bool GlState::AttachColor(GLuint framebuffer, GLuint texture, GLint level) {
  // Must precede the comparison: for a different framebuffer it clears the remembered attachments,
  // so that even the same texture and level are attached again.
  TargetFramebuffer(framebuffer);
  if (!Changed(known_.color, Pair{texture, static_cast<GLuint>(level)})) return false;
  // The attach call changes whatever framebuffer is bound for drawing. The early return above
  // binds nothing, so a false result does not mean that this framebuffer is current.
  BindFramebuffer(GL_DRAW_FRAMEBUFFER, framebuffer);
  VORN_GL_STATE(tally_, FramebufferTexture2D, GL_DRAW_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture,
                level);
  return true;
}

bool GlState::AttachDepth(GLuint framebuffer, GLuint renderbuffer) {
  TargetFramebuffer(framebuffer);
  if (!Changed(known_.depthRenderbuffer, renderbuffer)) return false;
  BindFramebuffer(GL_DRAW_FRAMEBUFFER, framebuffer);
  // The combined attachment point sets depth and stencil together, which is why one remembered
  // name covers both.
  VORN_GL_STATE(tally_, FramebufferRenderbuffer, GL_DRAW_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER,
                renderbuffer);
  return true;
}

void GlState::TargetFramebuffer(GLuint framebuffer) {
  // Alternating between two framebuffers sends the attachments again after each switch, since
  // those of the previous one are not kept.
  if (!Changed(known_.targetFramebuffer, framebuffer)) return;
  known_.color.reset();
  known_.depthRenderbuffer.reset();
}

void GlState::DeleteTexture(GLuint name) {
  for (std::optional<GLuint>& bound : known_.textures) ForgetName(bound, name);
  // Only the name is compared, not the level, because the record is void whichever level was
  // attached.
  if (known_.color && (*known_.color)[0] == name) known_.color.reset();
  VORN_GL(tally_, DeleteTextures, 1, &name);
}

void GlState::DeleteRenderbuffer(GLuint name) {
  ForgetName(known_.depthRenderbuffer, name);
  VORN_GL(tally_, DeleteRenderbuffers, 1, &name);
}

void GlState::DeleteBuffer(GLuint name) {
  ForgetName(known_.arrayBuffer, name);
  ForgetName(known_.copyWriteBuffer, name);
  VORN_GL(tally_, DeleteBuffers, 1, &name);
}

void GlState::DeleteVertexArray(GLuint name) {
  // GL falls back to vertex array 0 when the bound one is deleted, so the recorded name would no
  // longer be true.
  ForgetName(known_.vertexArray, name);
  VORN_GL(tally_, DeleteVertexArrays, 1, &name);
}

void GlState::DeleteProgram(GLuint name) {
  ForgetName(known_.program, name);
  VORN_GL(tally_, DeleteProgram, name);
}

void GlState::DeleteSampler(GLuint name) {
  // One sampler may be bound to several units, so all of them are searched.
  for (std::optional<GLuint>& bound : known_.samplers) ForgetName(bound, name);
  VORN_GL(tally_, DeleteSamplers, 1, &name);
}

}  // namespace platform::d3d8
