/*
 * Turns Direct3D device state into uniform values and uploads those the given program lacks. Apply
 * drives it: transforms are refreshed first, since the normal matrix derives from the world-view
 * product, and values then go through Set, which keeps them in one flat float array and gives a
 * slot a new serial when its bytes differ. A final loop compares these serials with the ones noted
 * in the program and has Send issue the glUniform call. Those calls write to the current program,
 * so it must be in use before Apply runs.
 */
#include "d3d8_gl_uniforms.h"

#include <cmath>
#include <cstring>

#include <d3dx8math.h>

namespace platform::d3d8 {

namespace {

// Floats per slot, in the order of UniformSlot. The sizes must agree with what Send uploads: 32 is
// eight lights of four floats, 24 is eight of three, and 128 is eight 4x4 matrices.
constexpr std::array<uint16_t, kUniformSlots> kSizes = {
    16, 16, 9, 4,                // world-view, projection, normal matrix, viewport
    4, 4, 4, 4, 1, 4,            // material, global ambient
    32, 32, 32, 24, 24, 32, 32,  // eight lights
    4, 4, 4, 1, 128,             // fog, fog colour, texture factor, alpha reference, texture matrices
};

bool Same(const D3DMATRIX& a, const D3DMATRIX& b) { return std::memcmp(&a, &b, sizeof(D3DMATRIX)) == 0; }

constexpr size_t TotalSize() {
  size_t total = 0;
  for (uint16_t size : kSizes) total += size;
  return total;
}

}  // namespace

const std::array<GlUniforms::Span, kUniformSlots> GlUniforms::kSpans = [] {
  static_assert(TotalSize() == kFloats, "the value store holds every uniform");
  std::array<Span, kUniformSlots> spans{};
  uint16_t offset = 0;
  // Slots are packed back to back: sizes 16, 16 and 9 put the fourth slot at offset 41.
  for (int i = 0; i < kUniformSlots; ++i) {
    spans[i] = {offset, kSizes[i]};
    offset = static_cast<uint16_t>(offset + kSizes[i]);
  }
  return spans;
}();

// A zero serial makes Set store the next value without comparing, and makes Apply skip the slot
// until then. lastSerial_ must not be reset here, or old serials would be given out again.
void GlUniforms::Forget() {
  // Serials only grow, so no program holds a value by a serial given from now on.
  serial_.fill(0);
  transformsKnown_ = false;
  lightsKnown_ = false;
  normalStale_ = true;
}

void GlUniforms::Set(UniformSlot slot, const float* values) {
  const Span span = kSpans[slot];
  float* stored = values_.data() + span.offset;
  // The serial test matters for a first value of all zeros, which equals the initial store and
  // would otherwise never get a serial. Going from A to B and back to A yields three serials, so a
  // program may be sent a value it already holds, but it never keeps an outdated one.
  if (serial_[slot] != 0 && std::memcmp(stored, values, span.size * sizeof(float)) == 0) return;
  std::memcpy(stored, values, span.size * sizeof(float));
  serial_[slot] = ++lastSerial_;
}

void GlUniforms::UpdateTransforms(const DeviceState& st) {
  const D3DMATRIX& world = st.transforms[10];
  const D3DMATRIX& view = st.transforms[0];
  const D3DMATRIX& projection = st.transforms[1];
  if (transformsKnown_ && Same(world, world_) && Same(view, view_) && Same(projection, projection_)) return;
  transformsKnown_ = true;
  world_ = world;
  view_ = view;
  projection_ = projection;
  D3DXMATRIX w(world), v(view), product;
  // Direct3D transforms row vectors, so world stands on the left and is applied before view.
  D3DXMatrixMultiply(&product, &w, &v);
  std::memcpy(worldView_, &product._11, sizeof worldView_);
  Set(kWorldView, worldView_);
  Set(kProjection, &projection._11);
  // This is also set when only the projection changed; the normal matrix then comes out the same
  // and Set keeps its serial.
  normalStale_ = true;
}

void GlUniforms::UpdateLights(const DeviceState& st, UINT count) {
  // The first `count` enabled lights, as the key counted them.
  std::array<D3DLIGHT8, 8> lights{};
  UINT n = 0;
  for (const auto& [index, light] : st.lights) {
    // The map is ordered by light index, so enabled lights 0, 3 and 5 with a count of 2 put lights
    // 0 and 3 in places 0 and 1. The count must not exceed 8, the size of the array.
    if (!light.enabled || n >= count) continue;
    lights[n++] = light.light;
  }
  const D3DMATRIX& view = st.transforms[0];
  if (lightsKnown_ && n == lightCount_ && Same(view, lightView_) &&
      std::memcmp(lights.data(), lights_.data(), n * sizeof(D3DLIGHT8)) == 0)
    return;
  lightsKnown_ = true;
  lightCount_ = n;
  lights_ = lights;
  lightView_ = view;
  float diffuse[32] = {}, specular[32] = {}, ambient[32] = {}, atten[32] = {}, spot[32] = {};
  float position[24] = {}, direction[24] = {};
  D3DXMATRIX v(view);
  for (UINT i = 0; i < n; ++i) {
    const D3DLIGHT8& l = lights[i];
    std::memcpy(diffuse + i * 4, &l.Diffuse, 16);
    std::memcpy(specular + i * 4, &l.Specular, 16);
    std::memcpy(ambient + i * 4, &l.Ambient, 16);
    // Lights are given in world space; the pipeline lights in view space.
    D3DXVECTOR3 pos(l.Position), dir(l.Direction), viewPos, viewDir;
    // Positions take the view's translation, while directions use only its upper 3x3 part.
    D3DXVec3TransformCoord(&viewPos, &pos, &v);
    D3DXVec3TransformNormal(&viewDir, &dir, &v);
    std::memcpy(position + i * 3, &viewPos, 12);
    std::memcpy(direction + i * 3, &viewDir, 12);
    atten[i * 4] = l.Range;
    atten[i * 4 + 1] = l.Attenuation0;
    atten[i * 4 + 2] = l.Attenuation1;
    atten[i * 4 + 3] = l.Attenuation2;
    // Theta and Phi are full cone angles in radians, hence the halves: a Phi of 120 degrees gives
    // cos 60, or 0.5.
    spot[i * 4] = std::cos(l.Theta / 2.0f);
    spot[i * 4 + 1] = std::cos(l.Phi / 2.0f);
    spot[i * 4 + 2] = l.Falloff;
  }
  // All seven arrays are rebuilt together, but Set compares each one, so a changed diffuse colour
  // alone renews only that serial.
  Set(kLightDiffuse, diffuse);
  Set(kLightSpecular, specular);
  Set(kLightAmbient, ambient);
  Set(kLightPosition, position);
  Set(kLightDirection, direction);
  Set(kLightAtten, atten);
  Set(kLightSpot, spot);
}

void GlUniforms::Apply(const DeviceState& st, const ShaderKey& key, GlProgram& program, BackendTally& tally) {
  const auto& rs = st.rs;
  const auto& at = program.location;
  UpdateTransforms(st);
  // The inverse is worked out only for a program that reads it. Otherwise the flag stays set, and
  // a later program that does read it triggers the work.
  if (at[kNormalMatrix] >= 0 && normalStale_) {
    // Normals go through the inverse transpose of the world-view matrix.
    D3DXMATRIX worldView(worldView_), inverse;
    // A singular matrix, such as one with a zero scale, has no inverse; the identity keeps the
    // values defined.
    if (!D3DXMatrixInverse(&inverse, nullptr, &worldView)) D3DXMatrixIdentity(&inverse);
    float normal[9];
    for (int r = 0; r < 3; ++r)
      for (int c = 0; c < 3; ++c) normal[r * 3 + c] = inverse.m[r][c];
    Set(kNormalMatrix, normal);
    normalStale_ = false;
  }
  const D3DVIEWPORT8& vp = st.viewport;
  const float viewport[4] = {static_cast<float>(vp.X), static_cast<float>(vp.Y), static_cast<float>(vp.Width),
                             static_cast<float>(vp.Height)};
  Set(kViewport, viewport);
  const D3DMATERIAL8& m = st.material;
  Set(kMatDiffuse, &m.Diffuse.r);
  Set(kMatAmbient, &m.Ambient.r);
  Set(kMatSpecular, &m.Specular.r);
  Set(kMatEmissive, &m.Emissive.r);
  Set(kMatPower, &m.Power);
  float color[4];
  GlColor(rs[D3DRS_AMBIENT], color);
  Set(kGlobalAmbient, color);
  if (key.lightCount) UpdateLights(st, key.lightCount);
  const float fog[4] = {GlFloat(rs[D3DRS_FOGSTART]), GlFloat(rs[D3DRS_FOGEND]), GlFloat(rs[D3DRS_FOGDENSITY]), 0.0f};
  Set(kFog, fog);
  GlColor(rs[D3DRS_FOGCOLOR], color);
  Set(kFogColor, color);
  GlColor(rs[D3DRS_TEXTUREFACTOR], color);
  Set(kTextureFactor, color);
  // Only the low byte counts, and it stays in the range 0 to 255 rather than being scaled to 1.
  const float alphaRef = static_cast<float>(rs[D3DRS_ALPHAREF] & 0xFF);
  Set(kAlphaRef, &alphaRef);
  // Set reads 128 floats from here, running through the eight texture matrices in slots 2 to 9, so
  // these must stay adjacent.
  if (at[kTexMatrix] >= 0) Set(kTexMatrix, &st.transforms[2]._11);

  for (int slot = 0; slot < kUniformSlots; ++slot) {
    // A negative location means that the program has no such active uniform.
    if (at[slot] < 0 || program.sent[slot] == serial_[slot]) continue;
    if (serial_[slot] == 0) continue;  // not worked out: the program does not read it
    Send(static_cast<UniformSlot>(slot), program, key, tally);
    program.sent[slot] = serial_[slot];
  }
}

void GlUniforms::Send(UniformSlot slot, const GlProgram& program, const ShaderKey& key, BackendTally& tally) const {
  const GLint at = program.location[slot];
  const float* v = values_.data() + kSpans[slot].offset;
  const GLsizei lights = static_cast<GLsizei>(key.lightCount);
  switch (slot) {
    case kWorldView:
    // Without transposing, GL reads Direct3D's rows as columns, so matrix times column vector
    // gives the same result as row vector times matrix.
    case kProjection: VORN_GL_STATE(tally, UniformMatrix4fv, at, 1, GL_FALSE, v); break;
    // Transposed on upload, so GL sees the plain inverse; multiplying it by a column normal equals
    // multiplying a row normal by the inverse transpose.
    case kNormalMatrix: VORN_GL_STATE(tally, UniformMatrix3fv, at, 1, GL_TRUE, v); break;
    case kTexMatrix: VORN_GL_STATE(tally, UniformMatrix4fv, at, 8, GL_FALSE, v); break;
    case kMatPower:
    case kAlphaRef: VORN_GL_STATE(tally, Uniform1f, at, v[0]); break;
    case kLightDiffuse:
    case kLightSpecular:
    case kLightAmbient:
    case kLightAtten:
    // Only the lights in the key are sent, not all eight places.
    case kLightSpot: VORN_GL_STATE(tally, Uniform4fv, at, lights, v); break;
    case kLightPosition:
    case kLightDirection: VORN_GL_STATE(tally, Uniform3fv, at, lights, v); break;
    // What remains are single four-float slots; a new slot of another shape needs its own case.
    default: VORN_GL_STATE(tally, Uniform4fv, at, 1, v); break;
  }
}

}  // namespace platform::d3d8
