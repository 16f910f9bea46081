/*
 * Builds the whole scene in the constructor and leaves it bound, so that a frame is only a clear,
 * the draws and a flush. The constructor makes an offscreen colour and depth target, bakes the
 * meshes of MakeGridMesh into shared buffers, links the program, fills a texture and sets the
 * fixed state. DrawFrame binds nothing itself, so other GL work on the context between
 * construction and the last frame could change what it draws. Construction, frames and destruction
 * need the same context current.
 */
#include "gl_baseline.h"

// Has to stand before the GL header, which otherwise declares only the function pointer types and
// no callable functions.
#define GL_GLEXT_PROTOTYPES 1
#include <GL/glcorearb.h>

#include <cstdio>
#include <vector>

#include "mesh_grid.h"

namespace gl_bench {

namespace {

const char* const kVertexShader = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 2) in vec4 aDiffuse;
layout(location = 4) in vec2 aTex;
uniform mat4 uViewProjection;
out vec4 vDiffuse;
out vec2 vTex;
void main() {
  gl_Position = uViewProjection * vec4(aPosition, 1.0);
  vDiffuse = aDiffuse;
  vTex = aTex;
}
)";

const char* const kFragmentShader = R"(#version 330 core
in vec4 vDiffuse;
in vec2 vTex;
uniform sampler2D uSampler;
out vec4 fragColor;
void main() { fragColor = texture(uSampler, vTex) * vDiffuse; }
)";

// A failed compile is only printed; the shader is still returned, and the link that fails on it is
// what makes Ready false.
GLuint Compile(GLenum type, const char* source) {
  GLuint shader = glCreateShader(type);
  glShaderSource(shader, 1, &source, nullptr);
  glCompileShader(shader);
  GLint ok = 0;
  glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    char log[1024];
    glGetShaderInfoLog(shader, sizeof log, nullptr, log);
    std::fprintf(stderr, "baseline shader: %s\n", log);
  }
  return shader;
}

// indexOffset counts bytes, baseVertex counts vertices. The base is needed because 300 meshes of
// 286 vertices make 85,800, more than a 16-bit index can reach.
struct Draw {
  GLsizei count;
  uintptr_t indexOffset;
  GLint baseVertex;
};

}  // namespace

struct GlBaseline::Objects {
  GLuint framebuffer = 0, color = 0, depth = 0, program = 0, vertexArray = 0, vertices = 0, indices = 0, texture = 0;
  std::vector<Draw> draws;
  bool ready = false;
};

GlBaseline::GlBaseline(const D3DXMATRIX& viewProjection) : objects_(new Objects) {
  Objects& o = *objects_;
  glGenTextures(1, &o.color);
  glBindTexture(GL_TEXTURE_2D, o.color);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, kWidth, kHeight, 0, GL_BGRA, GL_UNSIGNED_BYTE, nullptr);
  glGenRenderbuffers(1, &o.depth);
  glBindRenderbuffer(GL_RENDERBUFFER, o.depth);
  glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, kWidth, kHeight);
  glGenFramebuffers(1, &o.framebuffer);
  glBindFramebuffer(GL_FRAMEBUFFER, o.framebuffer);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, o.color, 0);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, o.depth);
  o.ready = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;

  // Every mesh placed in the world, one after the other in the two buffers.
  std::vector<GridVertex> vertices;
  std::vector<uint16_t> indices;
  for (int i = 0; i < kMeshes; ++i) {
    GridMesh mesh = MakeGridMesh(i);
    // Taken before the mesh is appended, so the sizes are its start: mesh 2 gets byte offset 2 *
    // 1500 * 2 = 6000 and base vertex 572.
    o.draws.push_back({static_cast<GLsizei>(mesh.indices.size()), indices.size() * sizeof(uint16_t),
                       static_cast<GLint>(vertices.size())});
    for (GridVertex v : mesh.vertices) {
      D3DXVECTOR3 at(v.x, v.y, v.z), placed;
      D3DXVec3TransformCoord(&placed, &at, &mesh.world);
      v.x = placed.x;
      v.y = placed.y;
      v.z = placed.z;
      vertices.push_back(v);
    }
    indices.insert(indices.end(), mesh.indices.begin(), mesh.indices.end());
  }
  glGenVertexArrays(1, &o.vertexArray);
  glBindVertexArray(o.vertexArray);
  glGenBuffers(1, &o.vertices);
  glBindBuffer(GL_ARRAY_BUFFER, o.vertices);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(GridVertex)), vertices.data(),
               GL_STATIC_DRAW);
  glGenBuffers(1, &o.indices);
  // The vertex array records this binding for the draws, so it has to be bound already.
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, o.indices);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(uint16_t)), indices.data(),
               GL_STATIC_DRAW);
  const GLsizei stride = sizeof(GridVertex);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(0));
  glEnableVertexAttribArray(2);
  // The colour is a 0xAARRGGBB word, stored B, G, R, A on a little-endian machine; GL_BGRA puts
  // the channels back in order and requires the normalised flag.
  glVertexAttribPointer(2, GL_BGRA, GL_UNSIGNED_BYTE, GL_TRUE, stride, reinterpret_cast<void*>(12));
  glEnableVertexAttribArray(4);
  glVertexAttribPointer(4, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(16));

  GLuint vs = Compile(GL_VERTEX_SHADER, kVertexShader), fs = Compile(GL_FRAGMENT_SHADER, kFragmentShader);
  o.program = glCreateProgram();
  glAttachShader(o.program, vs);
  glAttachShader(o.program, fs);
  glBindFragDataLocation(o.program, 0, "fragColor");
  glLinkProgram(o.program);
  glDeleteShader(vs);
  glDeleteShader(fs);
  GLint linked = 0;
  glGetProgramiv(o.program, GL_LINK_STATUS, &linked);
  o.ready = o.ready && linked;
  glUseProgram(o.program);
  // Not transposed: D3DX keeps row-vector matrices row by row, and GL, reading them column by
  // column, gets just the transpose that matrix times column vector needs.
  glUniformMatrix4fv(glGetUniformLocation(o.program, "uViewProjection"), 1, GL_FALSE, &viewProjection._11);
  glUniform1i(glGetUniformLocation(o.program, "uSampler"), 0);

  std::vector<uint32_t> texels(64 * 64);
  // Squares of 8 texels: i / 8 has the parity of x / 8, since a row adds 64 / 8 = 8, and i / 512
  // is y / 8.
  for (size_t i = 0; i < texels.size(); ++i) texels[i] = (i / 8 + i / 512) % 2 ? 0xFFFFFFFFu : 0xFF808080u;
  glActiveTexture(GL_TEXTURE0);
  glGenTextures(1, &o.texture);
  glBindTexture(GL_TEXTURE_2D, o.texture);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 64, 64, 0, GL_BGRA, GL_UNSIGNED_BYTE, texels.data());
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);

  glViewport(0, 0, kWidth, kHeight);
  // The device shares the context and may have left other state; the scissor and the write masks
  // would also limit glClear.
  glDisable(GL_SCISSOR_TEST);
  glDisable(GL_BLEND);
  glDisable(GL_STENCIL_TEST);
  glDisable(GL_CULL_FACE);
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  glDepthMask(GL_TRUE);
  glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
  glClearColor(0.1f, 0.1f, 0.2f, 1.0f);
}

GlBaseline::~GlBaseline() {
  Objects& o = *objects_;
  // A program still in use is only marked for deletion, so the bindings are released first.
  glBindVertexArray(0);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  glUseProgram(0);
  glDeleteProgram(o.program);
  glDeleteVertexArrays(1, &o.vertexArray);
  const GLuint buffers[2] = {o.vertices, o.indices};
  glDeleteBuffers(2, buffers);
  const GLuint textures[2] = {o.color, o.texture};
  glDeleteTextures(2, textures);
  glDeleteRenderbuffers(1, &o.depth);
  glDeleteFramebuffers(1, &o.framebuffer);
}

bool GlBaseline::Ready() const { return objects_->ready; }

void GlBaseline::DrawFrame() {
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  for (const Draw& d : objects_->draws)
    glDrawElementsBaseVertex(GL_TRIANGLES, d.count, GL_UNSIGNED_SHORT, reinterpret_cast<void*>(d.indexOffset),
                             d.baseVertex);
  glFlush();
}

uint64_t GlBaseline::CallsPerFrame() const { return objects_->draws.size() + 2; }
uint64_t GlBaseline::DrawsPerFrame() const { return objects_->draws.size(); }

}  // namespace gl_bench
