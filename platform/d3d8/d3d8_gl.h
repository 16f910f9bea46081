// The OpenGL backend's shared pieces: the context (an SDL window's or an
// offscreen EGL one), the counted GL calls, and the fixed-function pipeline
// generated as shaders from a key of the states that shape its code.
#pragma once

#define GL_GLEXT_PROTOTYPES 1
#include <GL/glcorearb.h>

#include <array>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>

#include "d3d8_internal.h"

struct SDL_Window;

// Every GL call of the backend goes through one of these, so that the device's
// frame counters (and its trace) see it. VORN_GL_STATE marks the calls that
// change what later draws use.
#define VORN_GL(tally, name, ...) ((tally).Count("gl" #name), gl##name(__VA_ARGS__))
#define VORN_GL_STATE(tally, name, ...) ((tally).CountState("gl" #name), gl##name(__VA_ARGS__))

namespace platform::d3d8 {

class GlState;

// A D3DCOLOR as GL's red, green, blue, alpha in [0, 1].
inline void GlColor(DWORD color, float out[4]) {
  out[0] = static_cast<float>((color >> 16) & 0xFF) / 255.0f;
  out[1] = static_cast<float>((color >> 8) & 0xFF) / 255.0f;
  out[2] = static_cast<float>(color & 0xFF) / 255.0f;
  out[3] = static_cast<float>(color >> 24) / 255.0f;
}

// A render or stage state that holds a float's bits.
inline float GlFloat(DWORD bits) {
  float f;
  std::memcpy(&f, &bits, 4);
  return f;
}

class GlContext {
 public:
  virtual ~GlContext() = default;
  virtual void MakeCurrent() = 0;
  // The window presented into, or null for an offscreen context.
  virtual SDL_Window* Window() const = 0;
  virtual void Swap(int interval, BackendTally& tally) = 0;
};

// A context on the SDL window of `window` when it has one, else offscreen
// through EGL. Null when neither can be made (the reason goes to stderr).
std::unique_ptr<GlContext> CreateGlContext(HWND window);

// One texture stage as the generated code needs it. Values are kept in bytes:
// arguments keep the bits the code reads (selector, complement, alpha
// replicate), and out-of-range operations and modes saturate to 255, which the
// generator treats as the unknown values they stand for.
struct StageKey {
  uint8_t colorOp, colorArg0, colorArg1, colorArg2;
  uint8_t alphaOp, alphaArg0, alphaArg1, alphaArg2;
  uint8_t texCoordIndex;       // the coordinate set; 15 for any past the eighth
  uint8_t texCoordGeneration;  // D3DTSS_TCI_* >> 16
  uint8_t transformCount;      // D3DTSS_TEXTURETRANSFORMFLAGS & 0xFF
  uint8_t projected;           // D3DTTFF_PROJECTED
  uint8_t resultTemp;          // the result goes to the temporary register
  uint8_t texture;             // a texture is bound
};

// What selects one generated program: the vertex layout and the states that
// change the pipeline's code. A fixed block of bytes without padding, zero
// where unused: its first Size() bytes compare and hash it.
struct ShaderKey {
  uint8_t rhw, normal, diffuse, specular;
  uint8_t texCount;
  std::array<uint8_t, 8> texSize;
  uint8_t lighting, colorVertex;
  uint8_t diffuseSource, ambientSource, specularSource, emissiveSource;
  uint8_t specularEnable, localViewer, normalizeNormals;
  std::array<uint8_t, 8> lightTypes;  // 0 for no light
  uint8_t lightCount;
  uint8_t fog, fogVertexMode, fogTableMode, rangeFog;  // vertex fog when fog is on and table fog off
  uint8_t flat;
  uint8_t alphaTest, alphaFunc;
  uint8_t remapDepth;  // no clip control: map [0, 1] depth to GL's [-1, 1]
  uint8_t stageCount;
  std::array<StageKey, 8> stages;

  // The bytes in use: the stages past stageCount are zero.
  size_t Size() const;
  bool operator==(const ShaderKey& other) const;
  size_t Hash() const;
};

// The key of a draw with the device's state and the vertex layout.
ShaderKey MakeShaderKey(const DeviceState& state, const FvfLayout& layout, bool clipControl);

struct ShaderKeyHash {
  size_t operator()(const ShaderKey& key) const { return key.Hash(); }
};

// The uniforms of the generated programs.
enum UniformSlot {
  kWorldView, kProjection, kNormalMatrix, kViewport,
  kMatDiffuse, kMatAmbient, kMatSpecular, kMatEmissive, kMatPower, kGlobalAmbient,
  kLightDiffuse, kLightSpecular, kLightAmbient, kLightPosition, kLightDirection, kLightAtten, kLightSpot,
  kFog, kFogColor, kTextureFactor, kAlphaRef, kTexMatrix,
  kUniformSlots
};

struct GlProgram {
  GLuint program = 0;
  std::array<GLint, kUniformSlots> location{};
  // The value each uniform was last given, by the serial of that value (0: none yet).
  std::array<uint64_t, kUniformSlots> sent{};
};

// Compiles the program of a key; false (with the log on stderr) when GL refuses it.
bool BuildGlProgram(const ShaderKey& key, GlProgram* program, GlState& state);

}  // namespace platform::d3d8
