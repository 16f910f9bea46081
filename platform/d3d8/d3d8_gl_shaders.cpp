// The fixed-function pipeline of Direct3D 8 written out as GLSL for one key:
// transform with row-vector matrices, the lighting form with material sources,
// vertex and table fog, texture-coordinate generation and transforms, the
// texture stages and the alpha test.
#include <cstring>

#include "d3d8_gl_state.h"

namespace platform::d3d8 {

namespace {

std::string N(unsigned v) { return std::to_string(v); }

// A texture-stage argument as a vec4 expression.
std::string Arg(DWORD arg, unsigned stage) {
  std::string x;
  // The mask removes the modifier bits, which are applied afterwards around the chosen name.
  switch (arg & D3DTA_SELECTMASK) {
    case D3DTA_DIFFUSE: x = "diffuse"; break;
    case D3DTA_CURRENT: x = "current"; break;
    case D3DTA_TEXTURE: x = "tex" + N(stage); break;
    case D3DTA_TFACTOR: x = "uTextureFactor"; break;
    case D3DTA_SPECULAR: x = "specular"; break;
    case D3DTA_TEMP: x = "temp"; break;
    default:
      NotSupported("texture stage", "argument " + N(arg));
      x = "current";
      break;
  }
  // Complement comes before replication, so both together on the texture of stage 0 give
  // vec4((vec4(1.0) - tex0).a). The parentheses let Op append a component suffix to the whole
  // expression.
  if (arg & D3DTA_COMPLEMENT) x = "(vec4(1.0) - " + x + ")";
  if (arg & D3DTA_ALPHAREPLICATE) x = "vec4(" + x + ".a)";
  return x;
}

// One operation on the colour (".rgb") or the alpha (".a") parts.
std::string Op(DWORD op, const std::string& a0, const std::string& a1, const std::string& a2, unsigned stage,
               bool alpha) {
  const std::string c = alpha ? ".a" : ".rgb";
  // x is argument 1, y is argument 2 and z is argument 0, which only the three-operand operations
  // use.
  const std::string x = a1 + c, y = a2 + c, z = a0 + c;
  const std::string one = alpha ? "1.0" : "vec3(1.0)";
  switch (op) {
    case D3DTOP_SELECTARG1: return x;
    case D3DTOP_SELECTARG2: return y;
    case D3DTOP_MODULATE: return x + " * " + y;
    case D3DTOP_MODULATE2X: return "2.0 * " + x + " * " + y;
    case D3DTOP_MODULATE4X: return "4.0 * " + x + " * " + y;
    case D3DTOP_ADD: return x + " + " + y;
    case D3DTOP_ADDSIGNED: return x + " + " + y + " - 0.5";
    case D3DTOP_ADDSIGNED2X: return "2.0 * (" + x + " + " + y + " - 0.5)";
    case D3DTOP_SUBTRACT: return x + " - " + y;
    case D3DTOP_ADDSMOOTH: return x + " + " + y + " - " + x + " * " + y;
    // GLSL's mix(y, x, a) is y * (1 - a) + x * a, so an alpha of 1 selects argument 1. The other
    // blends and the lerp keep this operand order.
    case D3DTOP_BLENDDIFFUSEALPHA: return "mix(" + y + ", " + x + ", diffuse.a)";
    case D3DTOP_BLENDTEXTUREALPHA: return "mix(" + y + ", " + x + ", tex" + N(stage) + ".a)";
    case D3DTOP_BLENDFACTORALPHA: return "mix(" + y + ", " + x + ", uTextureFactor.a)";
    case D3DTOP_BLENDTEXTUREALPHAPM: return x + " + " + y + " * (1.0 - tex" + N(stage) + ".a)";
    case D3DTOP_BLENDCURRENTALPHA: return "mix(" + y + ", " + x + ", current.a)";
    case D3DTOP_MULTIPLYADD: return z + " + " + x + " * " + y;
    case D3DTOP_LERP: return "mix(" + y + ", " + x + ", " + z + ")";
    case D3DTOP_DOTPRODUCT3: {
      // The dot product uses the rgb parts even for alpha. Inputs are biased by one half: (1, 0.5,
      // 0.5) with itself gives 4 * 0.25 = 1.
      std::string d = "4.0 * dot(" + a1 + ".rgb - vec3(0.5), " + a2 + ".rgb - vec3(0.5))";
      return alpha ? d : "vec3(" + d + ")";
    }
    // This operation and the three after it are defined for colour only; asked for alpha, they
    // leave the switch and are reported as unsupported.
    case D3DTOP_MODULATEALPHA_ADDCOLOR:
      if (!alpha) return a1 + ".rgb + " + a1 + ".a * " + a2 + ".rgb";
      break;
    case D3DTOP_MODULATECOLOR_ADDALPHA:
      if (!alpha) return a1 + ".rgb * " + a2 + ".rgb + vec3(" + a1 + ".a)";
      break;
    case D3DTOP_MODULATEINVALPHA_ADDCOLOR:
      if (!alpha) return "(1.0 - " + a1 + ".a) * " + a2 + ".rgb + " + a1 + ".rgb";
      break;
    case D3DTOP_MODULATEINVCOLOR_ADDALPHA:
      if (!alpha) return "(vec3(1.0) - " + a1 + ".rgb) * " + a2 + ".rgb + vec3(" + a1 + ".a)";
      break;
    default:
      break;
  }
  // An unsupported operation is reported while the shader is generated, and the stage then passes
  // argument 1 through so the source still compiles.
  NotSupported("texture stage", std::string(alpha ? "alpha" : "colour") + " operation " + N(op));
  (void)one;
  return x;
}

const char* CompareOp(DWORD func) {
  switch (func) {
    case D3DCMP_LESS: return "<";
    case D3DCMP_EQUAL: return "==";
    case D3DCMP_LESSEQUAL: return "<=";
    case D3DCMP_GREATER: return ">";
    case D3DCMP_NOTEQUAL: return "!=";
    case D3DCMP_GREATEREQUAL: return ">=";
    // Null means there is no operator to emit. The caller filters out the always-pass function
    // first and turns null into an unconditional discard.
    default: return nullptr;
  }
}

// The D3D padding of a texture-coordinate set before a texture transform.
std::string PaddedTexCoord(UINT index, UINT size) {
  std::string a = "aTex" + N(index);
  switch (size) {
    case 1: return "vec4(" + a + ".x, 1.0, 0.0, 0.0)";
    case 2: return "vec4(" + a + ".xy, 1.0, 0.0)";
    case 3: return "vec4(" + a + ".xyz, 1.0)";
    default: return a;
  }
}

// A stage passes on the coordinates its texture reads: u and v, or all four
// for a projected read. Fewer of them are cheaper to interpolate.
std::string TexCoordType(const StageKey& stage) { return stage.projected ? "vec4" : "vec2"; }

// Picks a vertex colour only if the vertex has one, since VertexShader declares aDiffuse and
// aSpecular under the same key flags and naming an undeclared input would not compile. Otherwise
// the material uniform is used.
std::string MaterialSource(const ShaderKey& key, DWORD source, const char* material) {
  if (key.colorVertex) {
    if (source == D3DMCS_COLOR1 && key.diffuse) return "aDiffuse";
    if (source == D3DMCS_COLOR2 && key.specular) return "aSpecular";
  }
  return material;
}

// Appends the source in dependency order: inputs, uniforms and outputs, then position, lighting,
// fog and texture coordinates. The later parts read eye and normal, which the position part sets.
// Its outputs must match the inputs of FragmentShader in name, type and flat qualifier, which
// holds because both are generated from the same key.
std::string VertexShader(const ShaderKey& key) {
  std::string s = "#version 330 core\n";
  s += "layout(location = 0) in vec4 aPosition;\n";
  if (key.normal) s += "layout(location = 1) in vec3 aNormal;\n";
  if (key.diffuse) s += "layout(location = 2) in vec4 aDiffuse;\n";
  if (key.specular) s += "layout(location = 3) in vec4 aSpecular;\n";
  // Texture sets follow the four fixed inputs, so set 2 sits at location 6.
  for (UINT i = 0; i < key.texCount; ++i) s += "layout(location = " + N(4 + i) + ") in vec4 aTex" + N(i) + ";\n";
  s += "uniform mat4 uWorldView;\nuniform mat4 uProjection;\nuniform mat3 uNormalMatrix;\nuniform vec4 uViewport;\n";
  s += "uniform vec4 uFog;\nuniform mat4 uTexMatrix[8];\n";
  s += "uniform vec4 uMatDiffuse, uMatAmbient, uMatSpecular, uMatEmissive;\nuniform float uMatPower;\n";
  s += "uniform vec4 uGlobalAmbient;\n";
  s += "uniform vec4 uLightDiffuse[8], uLightSpecular[8], uLightAmbient[8], uLightAtten[8], uLightSpot[8];\n";
  s += "uniform vec3 uLightPosition[8], uLightDirection[8];\n";
  std::string flat = key.flat ? "flat " : "";
  s += flat + "out vec4 vDiffuse;\n" + flat + "out vec4 vSpecular;\nout float vFog;\nout float vFogDepth;\n";
  for (UINT i = 0; i < key.stageCount; ++i)
    s += "out " + TexCoordType(key.stages[i]) + " vTex" + N(i) + ";\n";
  s += "void main() {\n";
  // Both start at zero because later code may read them without their being set: a lit vertex
  // lacking a normal gets a zero diffuse term and keeps only ambient and emissive light.
  s += "  vec4 eye = vec4(0.0);\n  vec3 normal = vec3(0.0);\n";
  if (key.rhw) {
    // Screen coordinates with the pixel centre on integers: a pixel's centre
    // (x, y) lands on GL's (x + 0.5, y + 0.5). Rows run from the top.
    s += "  float w = aPosition.w == 0.0 ? 1.0 : 1.0 / aPosition.w;\n";
    // With a 640 wide viewport at origin 0, x = 0 gives 0.5 / 640 * 2 - 1 = -0.9984, which GL maps
    // back to 0.5.
    s += "  vec2 ndc = (aPosition.xy + vec2(0.5) - uViewport.xy) / uViewport.zw * 2.0 - 1.0;\n";
    // GL divides by w after this, so x, y and z are multiplied by it here; keeping the real w
    // gives perspective-correct interpolation.
    s += "  gl_Position = vec4(ndc * w, aPosition.z * w, w);\n";
    s += "  vFogDepth = w;\n";
  } else {
    s += "  eye = uWorldView * vec4(aPosition.xyz, 1.0);\n";
    s += "  vec4 clip = uProjection * eye;\n";
    // Adding clip.w / width moves the result by 1 / width after the divide, which is half a pixel
    // because the range -1 to 1 spans the whole width. Negating y puts the top row at GL's bottom,
    // matching the row order of the pre-transformed path.
    s += "  gl_Position = vec4(clip.x + clip.w / uViewport.z, -clip.y + clip.w / uViewport.w, clip.z, clip.w);\n";
    s += "  vFogDepth = clip.w;\n";
    if (key.normal) {
      s += "  normal = uNormalMatrix * aNormal;\n";
      // Normalizing a zero vector is undefined in GLSL, so a zero normal is left as it is.
      if (key.normalizeNormals) s += "  normal = length(normal) > 0.0 ? normalize(normal) : normal;\n";
    }
  }
  // Direct3D depth runs from 0 to w and GL's default clip range from -w to w: 0 becomes -w, w / 2
  // becomes 0 and w stays w. This must follow both position branches, as it rewrites their result.
  if (key.remapDepth) s += "  gl_Position.z = 2.0 * gl_Position.z - gl_Position.w;\n";

  if (key.lighting && !key.rhw) {
    s += "  vec4 mDiffuse = " + MaterialSource(key, key.diffuseSource, "uMatDiffuse") + ";\n";
    s += "  vec4 mAmbient = " + MaterialSource(key, key.ambientSource, "uMatAmbient") + ";\n";
    s += "  vec4 mSpecular = " + MaterialSource(key, key.specularSource, "uMatSpecular") + ";\n";
    s += "  vec4 mEmissive = " + MaterialSource(key, key.emissiveSource, "uMatEmissive") + ";\n";
    s += "  vec3 ambient = uGlobalAmbient.rgb;\n  vec3 diffuseSum = vec3(0.0);\n  vec3 specularSum = vec3(0.0);\n";
    // The camera is at the eye-space origin looking along +z, so a non-local viewer uses one
    // constant direction for the whole scene.
    s += std::string("  vec3 toViewer = ") + (key.localViewer ? "-normalize(eye.xyz)" : "vec3(0.0, 0.0, -1.0)") + ";\n";
    for (UINT i = 0; i < key.lightCount; ++i) {
      std::string n = N(i);
      s += "  {\n    vec3 L; float att = 1.0;\n";
      if (key.lightTypes[i] == D3DLIGHT_DIRECTIONAL) {
        s += "    L = -normalize(uLightDirection[" + n + "]);\n";
      } else {
        s += "    vec3 d = uLightPosition[" + n + "] - eye.xyz;\n    float dist = length(d);\n";
        // A light exactly at the vertex has no direction; the zero vector avoids a division by
        // zero and yields no diffuse light.
        s += "    L = dist > 0.0 ? d / dist : vec3(0.0);\n";
        // The attenuation vector holds the range in x and the constant, linear and quadratic
        // factors in y, z and w. With factors 1, 0 and 0.01, distance 10 gives 1 / (1 + 1) = 0.5.
        // The lower bound of 1e-6 keeps all-zero factors from dividing by zero.
        s += "    att = dist > uLightAtten[" + n + "].x ? 0.0 : 1.0 / max(uLightAtten[" + n + "].y + uLightAtten[" + n +
             "].z * dist + uLightAtten[" + n + "].w * dist * dist, 1e-6);\n";
        if (key.lightTypes[i] == D3DLIGHT_SPOT) {
          s += "    float rho = dot(-L, normalize(uLightDirection[" + n + "]));\n";
          s += "    vec4 sp = uLightSpot[" + n + "];\n";
          // sp.x and sp.y are the cosines of the inner and outer cone and sp.z the falloff
          // exponent. With 0.9, 0.7 and exponent 1, a rho of 0.8 gives (0.8 - 0.7) / 0.2 = 0.5.
          // Equal cosines cannot divide by zero.
          s += "    att *= rho > sp.x ? 1.0 : (rho <= sp.y ? 0.0 : pow(max((rho - sp.y) / max(sp.x - sp.y, 1e-6), 0.0), sp.z));\n";
        }
      }
      // Ambient light is attenuated by distance and cone but does not depend on the normal.
      s += "    ambient += uLightAmbient[" + n + "].rgb * att;\n";
      s += "    float nl = max(dot(normal, L), 0.0);\n";
      s += "    diffuseSum += uLightDiffuse[" + n + "].rgb * nl * att;\n";
      if (key.specularEnable) {
        s += "    vec3 h = normalize(L + toViewer);\n";
        // The nl test keeps highlights off surfaces that face away from the light.
        s += "    if (nl > 0.0) specularSum += uLightSpecular[" + n +
             "].rgb * pow(max(dot(normal, h), 0.0), uMatPower) * att;\n";
      }
      s += "  }\n";
    }
    // Alpha comes from the diffuse source alone; lights do not change it.
    s += "  vDiffuse = clamp(vec4(mEmissive.rgb + mAmbient.rgb * ambient + mDiffuse.rgb * diffuseSum, mDiffuse.a), 0.0, 1.0);\n";
    s += "  vSpecular = clamp(vec4(mSpecular.rgb * specularSum, mSpecular.a), 0.0, 1.0);\n";
  } else {
    // Without lighting the vertex colours pass through; a missing diffuse reads as opaque white
    // and a missing specular as zero, which adds nothing.
    s += std::string("  vDiffuse = ") + (key.diffuse ? "aDiffuse" : "vec4(1.0)") + ";\n";
    s += std::string("  vSpecular = ") + (key.specular ? "aSpecular" : "vec4(0.0)") + ";\n";
  }

  // Vertex fog: the factor from the distance, or the specular alpha when the
  // vertices bring their own (no vertex fog mode, or pre-transformed ones).
  if (key.fog && key.fogTableMode == D3DFOG_NONE) {
    // A factor of 1 means no fog, so vertices without a specular colour stay unfogged here.
    if (key.rhw || key.fogVertexMode == D3DFOG_NONE) {
      s += std::string("  vFog = ") + (key.specular ? "aSpecular.a" : "1.0") + ";\n";
    } else {
      s += std::string("  float fogDistance = ") + (key.rangeFog ? "length(eye.xyz)" : "eye.z") + ";\n";
      // uFog holds start, end and density in x, y and z. With start 10 and end 50, distance 20
      // gives (50 - 20) / (50 - 10) = 0.75.
      if (key.fogVertexMode == D3DFOG_LINEAR)
        s += "  vFog = (uFog.y - fogDistance) / (uFog.y - uFog.x);\n";
      else if (key.fogVertexMode == D3DFOG_EXP)
        s += "  vFog = exp(-uFog.z * fogDistance);\n";
      else
        s += "  vFog = exp(-(uFog.z * fogDistance) * (uFog.z * fogDistance));\n";
    }
    s += "  vFog = clamp(vFog, 0.0, 1.0);\n";
  } else {
    // The output is written even when fog is off or computed per pixel from vFogDepth, so it never
    // carries an undefined value.
    s += "  vFog = 1.0;\n";
  }

  for (UINT i = 0; i < key.stageCount; ++i) {
    const StageKey& st = key.stages[i];
    UINT index = st.texCoordIndex;
    // Restores the position the D3DTSS_TCI constants use, undoing the shift made when the key was
    // packed.
    DWORD generation = static_cast<DWORD>(st.texCoordGeneration) << 16;
    std::string tc;
    if (generation == D3DTSS_TCI_CAMERASPACENORMAL) {
      tc = "vec4(normal, 1.0)";
    } else if (generation == D3DTSS_TCI_CAMERASPACEPOSITION) {
      tc = "vec4(eye.xyz, 1.0)";
    } else if (generation == D3DTSS_TCI_CAMERASPACEREFLECTIONVECTOR) {
      tc = "vec4(reflect(length(eye.xyz) > 0.0 ? normalize(eye.xyz) : vec3(0.0), normal), 1.0)";
    } else if (generation != 0) {
      NotSupported("texture stage", "coordinate generation " + N(generation));
      // Used for an unknown generation mode, and below for a set the vertex does not have, so the
      // stage still samples a defined point.
      tc = "vec4(0.0, 0.0, 0.0, 1.0)";
    } else if (index < key.texCount) {
      tc = PaddedTexCoord(index, key.texSize[index]);
    } else {
      tc = "vec4(0.0, 0.0, 0.0, 1.0)";
    }
    // The matrix belongs to the stage, not to the coordinate set: stage 1 reading set 0 uses
    // uTexMatrix[1]. Generated coordinates are transformed too.
    if (st.transformCount != D3DTTFF_DISABLE) tc = "uTexMatrix[" + N(i) + "] * " + tc;
    // The swizzle has to agree with TexCoordType, which declares vec2 unless the read is
    // projected.
    s += "  vTex" + N(i) + " = " + (st.projected ? tc : "(" + tc + ").xy") + ";\n";
  }
  s += "}\n";
  return s;
}

// Runs the stages in order on two registers, current and temp, then applies specular, the alpha
// test and fog. Current starts as the diffuse colour, so with no active stage that colour is the
// result.
std::string FragmentShader(const ShaderKey& key) {
  std::string s = "#version 330 core\n";
  std::string flat = key.flat ? "flat " : "";
  s += flat + "in vec4 vDiffuse;\n" + flat + "in vec4 vSpecular;\nin float vFog;\nin float vFogDepth;\n";
  for (UINT i = 0; i < key.stageCount; ++i)
    s += "in " + TexCoordType(key.stages[i]) + " vTex" + N(i) + ";\n";
  for (UINT i = 0; i < key.stageCount; ++i)
    if (key.stages[i].texture) s += "uniform sampler2D uSampler" + N(i) + ";\n";
  s += "uniform vec4 uTextureFactor;\nuniform vec4 uFogColor;\nuniform vec4 uFog;\nuniform float uAlphaRef;\n";
  s += "out vec4 fragColor;\n";
  s += "void main() {\n";
  s += "  vec4 diffuse = vDiffuse;\n  vec4 specular = vSpecular;\n  vec4 current = diffuse;\n  vec4 temp = vec4(0.0);\n";
  for (UINT i = 0; i < key.stageCount; ++i) {
    const StageKey& st = key.stages[i];
    std::string n = N(i);
    if (st.texture) {
      std::string uv = "vTex" + n;
      if (st.projected) {
        UINT count = st.transformCount;
        static const char* comps[] = {"x", "x", "y", "z", "w"};
        // The divisor is the last component the transform produced. With a count of 3, (2, 4, 4)
        // is divided by z and reads at (0.5, 1). Counts above 4 use w.
        uv = "(vTex" + n + ".xy / vTex" + n + "." + comps[count > 4 ? 4 : count] + ")";
      }
      s += "  vec4 tex" + n + " = texture(uSampler" + n + ", " + uv + ");\n";
    } else {
      // A stage without a texture reads it as opaque white.
      s += "  vec4 tex" + n + " = vec4(1.0);\n";
    }
    std::string c0 = Arg(st.colorArg0, i), c1 = Arg(st.colorArg1, i), c2 = Arg(st.colorArg2, i);
    // Colour and alpha go into locals first, so the alpha part still reads the value of current
    // from before this stage. The braces let each stage reuse the local names.
    s += "  {\n    vec3 rgb = " + Op(st.colorOp, c0, c1, c2, i, false) + ";\n";
    // The dot product writes its scalar to alpha as well, so the stage's own alpha operation is
    // ignored.
    if (st.colorOp == D3DTOP_DOTPRODUCT3) {
      s += "    float alpha = rgb.r;\n";
    } else if (st.alphaOp == D3DTOP_DISABLE) {
      // With the alpha operation disabled the previous alpha passes through, even if the stage
      // writes to temp.
      s += "    float alpha = current.a;\n";
    } else {
      std::string a0 = Arg(st.alphaArg0, i), a1 = Arg(st.alphaArg1, i), a2 = Arg(st.alphaArg2, i);
      s += "    float alpha = " + Op(st.alphaOp, a0, a1, a2, i, true) + ";\n";
    }
    // Clamping after each stage keeps results over 1, such as those of the 2x and 4x operations,
    // from reaching the next one.
    s += std::string("    ") + (st.resultTemp ? "temp" : "current") +
         " = clamp(vec4(rgb, alpha), 0.0, 1.0);\n  }\n";
  }
  s += "  vec4 color = current;\n";
  // Specular is added once, after the last stage, and leaves alpha alone.
  if (key.specularEnable) s += "  color.rgb = clamp(color.rgb + specular.rgb, 0.0, 1.0);\n";
  // Alpha is rounded to a whole number from 0 to 255, the scale uAlphaRef must use. An alpha of
  // 0.5 gives floor(127.5 + 0.5) = 128, so the equality tests compare whole numbers.
  if (key.alphaTest && key.alphaFunc != D3DCMP_ALWAYS) {
    const char* op = CompareOp(key.alphaFunc);
    if (!op)
      s += "  discard;\n";
    else
      s += std::string("  if (!(floor(color.a * 255.0 + 0.5) ") + op + " uAlphaRef)) discard;\n";
  }
  if (key.fog) {
    if (key.fogTableMode == D3DFOG_NONE) {
      s += "  float fogFactor = vFog;\n";
    } else if (key.fogTableMode == D3DFOG_LINEAR) {
      s += "  float fogFactor = clamp((uFog.y - vFogDepth) / (uFog.y - uFog.x), 0.0, 1.0);\n";
    } else if (key.fogTableMode == D3DFOG_EXP) {
      s += "  float fogFactor = clamp(exp(-uFog.z * vFogDepth), 0.0, 1.0);\n";
    } else {
      s += "  float fogFactor = clamp(exp(-(uFog.z * vFogDepth) * (uFog.z * vFogDepth)), 0.0, 1.0);\n";
    }
    // A factor of 1 keeps the colour and 0 replaces it with fog. Fog comes after the alpha test
    // and does not touch alpha.
    s += "  color.rgb = mix(uFogColor.rgb, color.rgb, fogFactor);\n";
  }
  s += "  fragColor = color;\n}\n";
  return s;
}

// Returns a shader the caller must delete, or 0 after reporting the log with the source and
// deleting the failed object.
GLuint Compile(GLenum type, const std::string& source, BackendTally& tally) {
  GLuint shader = VORN_GL(tally, CreateShader, type);
  const char* text = source.c_str();
  VORN_GL(tally, ShaderSource, shader, 1, &text, nullptr);
  VORN_GL(tally, CompileShader, shader);
  GLint ok = 0;
  VORN_GL(tally, GetShaderiv, shader, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    char log[2048];
    VORN_GL(tally, GetShaderInfoLog, shader, sizeof log, nullptr, log);
    ReportInvalid("Direct3D (OpenGL)", std::string("shader does not compile: ") + log + "\n" + source);
    VORN_GL(tally, DeleteShader, shader);
    return 0;
  }
  return shader;
}

// The names of the uniforms by slot.
constexpr const char* kUniformNames[kUniformSlots] = {
    "uWorldView",     "uProjection",   "uNormalMatrix", "uViewport",       "uMatDiffuse",     "uMatAmbient",
    "uMatSpecular",   "uMatEmissive",  "uMatPower",     "uGlobalAmbient",  "uLightDiffuse",   "uLightSpecular",
    "uLightAmbient",  "uLightPosition", "uLightDirection", "uLightAtten",  "uLightSpot",      "uFog",
    "uFogColor",      "uTextureFactor", "uAlphaRef",    "uTexMatrix",
};

}  // namespace

// Generates, compiles and links both shaders for the key. On failure it deletes what it created,
// returns false and leaves *p untouched. On success the caller gets the program in *p, and it is
// also left as the current one.
bool BuildGlProgram(const ShaderKey& key, GlProgram* p, GlState& state) {
  BackendTally& tally = state.Tally();
  GLuint vs = Compile(GL_VERTEX_SHADER, VertexShader(key), tally);
  GLuint fs = vs ? Compile(GL_FRAGMENT_SHADER, FragmentShader(key), tally) : 0;
  if (!vs || !fs) {
    if (vs) VORN_GL(tally, DeleteShader, vs);
    return false;
  }
  GLuint program = VORN_GL(tally, CreateProgram);
  VORN_GL(tally, AttachShader, program, vs);
  VORN_GL(tally, AttachShader, program, fs);
  // Output bindings take effect at link time, so this has to precede LinkProgram.
  VORN_GL(tally, BindFragDataLocation, program, 0, "fragColor");
  VORN_GL(tally, LinkProgram, program);
  // GL only marks an attached shader for deletion, so both live until the program is deleted and
  // need no further cleanup.
  VORN_GL(tally, DeleteShader, vs);
  VORN_GL(tally, DeleteShader, fs);
  GLint ok = 0;
  VORN_GL(tally, GetProgramiv, program, GL_LINK_STATUS, &ok);
  if (!ok) {
    char log[2048];
    VORN_GL(tally, GetProgramInfoLog, program, sizeof log, nullptr, log);
    ReportInvalid("Direct3D (OpenGL)", std::string("program does not link: ") + log);
    VORN_GL(tally, DeleteProgram, program);
    return false;
  }
  p->program = program;
  // kUniformNames must stay in slot order, as the index alone ties a name to its location. A
  // uniform the key's shaders do not use gets -1, which GL ignores when it is set.
  for (int slot = 0; slot < kUniformSlots; ++slot)
    p->location[slot] = VORN_GL(tally, GetUniformLocation, program, kUniformNames[slot]);
  p->sent.fill(0);
  // Uniform1i writes to the current program, so this one must be in use before the samplers are
  // assigned.
  state.UseProgram(program);
  for (int i = 0; i < 8; ++i) {
    const GLint sampler = VORN_GL(tally, GetUniformLocation, program, ("uSampler" + std::to_string(i)).c_str());
    // Stage i reads texture unit i. The program keeps the value, so it is set only once here.
    if (sampler >= 0) VORN_GL_STATE(tally, Uniform1i, sampler, i);
  }
  return true;
}

}  // namespace platform::d3d8
