// The OpenGL backend's shared pieces: the context (an SDL window's or an
// offscreen EGL one) and the fixed-function pipeline generated as shaders.
#pragma once

#define GL_GLEXT_PROTOTYPES 1
#include <GL/glcorearb.h>

#include <array>
#include <memory>
#include <string>

#include "d3d8_internal.h"

struct SDL_Window;

namespace platform::d3d8 {

class GlContext {
 public:
  virtual ~GlContext() = default;
  virtual void MakeCurrent() = 0;
  // The window presented into, or null for an offscreen context.
  virtual SDL_Window* Window() const = 0;
  virtual void Swap(int interval) = 0;
};

// A context on the SDL window of `window` when it has one, else offscreen
// through EGL. Null when neither can be made (the reason goes to stderr).
std::unique_ptr<GlContext> CreateGlContext(HWND window);

// What selects one generated program: the vertex layout and the states that
// change the code of the pipeline.
struct StageKey {
  DWORD colorOp = D3DTOP_DISABLE, colorArg0 = 0, colorArg1 = 0, colorArg2 = 0;
  DWORD alphaOp = D3DTOP_DISABLE, alphaArg0 = 0, alphaArg1 = 0, alphaArg2 = 0;
  DWORD resultArg = D3DTA_CURRENT;
  DWORD texCoordIndex = 0;  // set and generation mode
  DWORD transformFlags = 0;
  bool texture = false;
};

struct ShaderKey {
  bool rhw = false;
  bool normal = false, diffuse = false, specular = false;
  UINT texCount = 0;
  std::array<UINT, 8> texSize{};
  bool lighting = false;
  bool colorVertex = false;
  DWORD diffuseSource = 0, ambientSource = 0, specularSource = 0, emissiveSource = 0;
  bool specularEnable = false;
  bool localViewer = false;
  bool normalizeNormals = false;
  std::array<DWORD, 8> lightTypes{};  // 0 for no light
  UINT lightCount = 0;
  DWORD fogVertexMode = 0;  // 0 none; used when fog is on and table fog off
  DWORD fogTableMode = 0;
  bool fog = false;
  bool rangeFog = false;
  bool flat = false;
  bool alphaTest = false;
  DWORD alphaFunc = D3DCMP_ALWAYS;
  bool remapDepth = false;  // no clip control: map [0, 1] depth to GL's [-1, 1]
  UINT stageCount = 0;
  std::array<StageKey, 8> stages{};

  std::string Bytes() const;
};

struct GlProgram {
  GLuint program = 0;
  GLint worldView = -1, projection = -1, normalMatrix = -1, viewport = -1;
  GLint matDiffuse = -1, matAmbient = -1, matSpecular = -1, matEmissive = -1, matPower = -1, globalAmbient = -1;
  GLint lightDiffuse = -1, lightSpecular = -1, lightAmbient = -1, lightPosition = -1, lightDirection = -1,
        lightAtten = -1, lightSpot = -1;
  GLint fog = -1, fogColor = -1, textureFactor = -1, alphaRef = -1;
  GLint texMatrix = -1;
  std::array<GLint, 8> samplers{};
};

// Compiles the program of a key; false (with the log on stderr) when GL refuses it.
bool BuildGlProgram(const ShaderKey& key, GlProgram* program);

}  // namespace platform::d3d8
