/*
 * Draws the 3D world with GLES 3: a depth-only shadow pass, the opaque meshes, the sky, then
 * blended surfaces. Render gathers the mesh renderers into item lists, Batch sorts them into
 * instanced runs, and one instance buffer feeds both passes, the visible items first and the
 * shadow casters after them. Meshes, linked shader builds and the shadow map live in Impl and
 * carry over between frames; a hash of the casters tells whether the map must be redrawn. Init
 * needs a current GL context and runs again once Forget or Release has cleared the ready flag.
 */
#include "engine/render/WorldRenderer.h"

#include <GLES3/gl3.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstddef>
#include <cstdio>
#include <cstring>
#include <string>
#include <unordered_map>
#include <vector>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "engine/Application.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/ShaderProgram.h"
#include "engine/Time.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ModelCache.h"

namespace eng {

namespace {

// Small enough that a software rasteriser's sorted triangles stay a few megabytes, large enough
// that the extra hand-overs cost well under a millisecond a frame.
constexpr int kSoftwareTrianglesPerSubmit = 8000;

// The columns of the model matrix come as four per-instance attributes, so one draw can place many
// copies of a mesh. The water build moves the surface by at most 0.07 + 0.05 = 0.12 units, with
// phases taken from world position so that neighbouring water meshes meet without a step. Its
// normal leans about 2.3 times as far as the real slope (0.05 against 0.31 * 0.07 = 0.022), which
// makes the small waves show in the light.
const char* kMainVs = R"(#version 300 es
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 aColor;
layout(location = 3) in vec4 iM0;
layout(location = 4) in vec4 iM1;
layout(location = 5) in vec4 iM2;
layout(location = 6) in vec4 iM3;
layout(location = 7) in vec4 iColor;
layout(location = 8) in vec4 iEmissive;
uniform mat4 uViewProj;
uniform mat4 uLightViewProj;
uniform float uTime;
uniform vec3 uCamPos;
uniform vec2 uFog;
out vec3 vNormal;
out vec4 vColor;
out vec3 vEmissive;
out vec4 vShadow;
out vec3 vWorld;
out float vFog;
void main() {
  mat4 M = mat4(iM0, iM1, iM2, iM3);
  vec4 w = M * vec4(aPos, 1.0);
  vec3 n = mat3(M) * aNormal;
#ifdef WATER
  // slow swell along the river
  float a = w.x * 0.31 + w.z * 0.17 + uTime * 1.1;
  float b = w.x * -0.13 + w.z * 0.43 + uTime * 1.7;
  w.y += sin(a) * 0.07 + sin(b) * 0.05;
  n = vec3(-cos(a) * 0.05 + cos(b) * 0.015, 1.0, -cos(a) * 0.03 - cos(b) * 0.05);
#endif
  vWorld = w.xyz;
  vNormal = n;
  vColor = aColor * iColor;
  vEmissive = iEmissive.rgb;
  vShadow = uLightViewProj * w;
  // Fog over distance, per corner: the world's faces are small against the fog's depth.
  vFog = smoothstep(uFog.x, uFog.y, length(w.xyz - uCamPos)) * 0.9;
  gl_Position = uViewProj * w;
}
)";

// Points outside the shadow map count as lit. The depth bias grows from 0.0008 facing the light to
// 0.0023 edge-on, which is about 0.4 to 1.15 units over the 499-unit light range, and up to twice
// that under soft light. Back faces flip their normal, so double-sided surfaces are lit on both
// sides. Fog stops at 0.9, so far objects keep a trace of their own colour, and the last step
// compresses bright values: 1.9 becomes 1.9 / 1.6 = 1.19.
const char* kMainFs = R"(#version 300 es
precision highp float;
precision highp sampler2DShadow;
in vec3 vNormal;
in vec4 vColor;
in vec3 vEmissive;
in vec4 vShadow;
in vec3 vWorld;
in float vFog;
uniform sampler2DShadow uShadowMap;
uniform float uShadowTexel;
uniform vec3 uLightDir;
uniform vec3 uLightColor;
uniform float uShadowStrength;
uniform float uShadowSoft;
uniform vec3 uAmbient;
uniform vec3 uCamPos;
uniform vec3 uFogColor;
uniform float uTime;
out vec4 fragColor;

float ShadowAt(vec3 n) {
  vec3 p = vShadow.xyz / vShadow.w * 0.5 + 0.5;
  if (p.z >= 1.0 || p.x <= 0.0 || p.y <= 0.0 || p.x >= 1.0 || p.y >= 1.0) return 1.0;
  float bias = 0.0008 + 0.0015 * (1.0 - clamp(dot(n, -uLightDir), 0.0, 1.0));
  // Under a dimming light (dusk, the moon): two filtered lookups either side on a diagonal (each
  // compares and blends a 2x2 texel block), spreading further apart as the light dims, for the
  // wider penumbra of a low, soft light.
  float z = p.z - bias * (1.0 + uShadowSoft);
#ifdef SOFT_SHADOWS
  float o = uShadowTexel * mix(0.5, 2.0, uShadowSoft);
  return 0.5 * (texture(uShadowMap, vec3(p.xy + vec2(-o, o), z)) + texture(uShadowMap, vec3(p.xy + vec2(o, -o), z)));
#else
  // Under a bright sun one filtered lookup (a 2x2 texel blend) is edge enough, and each lookup
  // is a large part of a pixel's cost in a software rasteriser.
  return texture(uShadowMap, vec3(p.xy, z));
#endif
}

void main() {
  vec3 n = normalize(vNormal);
  if (!gl_FrontFacing) n = -n;
  vec3 L = -uLightDir;
  float ndl = max(dot(n, L), 0.0);
#ifdef SHADOWS
  float sh = mix(1.0, ShadowAt(n), uShadowStrength);
#else
  float sh = 1.0;
#endif
  // sky light from above, warm sand bounce from below
  vec3 hemi = mix(uAmbient * vec3(0.78, 0.66, 0.52), uAmbient * 1.05, n.y * 0.5 + 0.5);
  vec3 base = vColor.rgb;
  vec3 col = base * (hemi + uLightColor * ndl * sh) + vEmissive;
  float alpha = vColor.a;
#ifdef WATER
  {
    vec3 V = normalize(uCamPos - vWorld);
    vec3 h = normalize(L + V);
    float spec = pow(max(dot(n, h), 0.0), 90.0) * sh;
    float ripple = sin(vWorld.x * 1.7 + uTime * 2.0) * sin(vWorld.z * 1.3 - uTime * 1.4);
    col += uLightColor * spec * 1.4 + vec3(0.05, 0.08, 0.1) * ripple;
    float fres = pow(1.0 - max(dot(n, V), 0.0), 3.0);
    col = mix(col, uFogColor * 0.9, fres * 0.45);
    alpha = mix(alpha, 1.0, fres * 0.6);
  }
#endif
  col = mix(col, uFogColor, vFog);
  // keep bright sand and gold from clipping harshly
  col = col / (1.0 + max(col - 0.9, 0.0) * 0.6);
  fragColor = vec4(col, alpha);
}
)";

const char* kDepthVs = R"(#version 300 es
layout(location = 0) in vec3 aPos;
layout(location = 3) in vec4 iM0;
layout(location = 4) in vec4 iM1;
layout(location = 5) in vec4 iM2;
layout(location = 6) in vec4 iM3;
uniform mat4 uLightViewProj;
void main() { gl_Position = uLightViewProj * (mat4(iM0, iM1, iM2, iM3) * vec4(aPos, 1.0)); }
)";

const char* kDepthFs = R"(#version 300 es
precision mediump float;
void main() {}
)";

// Needs no vertex buffer: ids 0, 1 and 2 give the corners (-1, -1), (3, -1) and (-1, 3), one
// triangle that covers the whole screen.
const char* kSkyVs = R"(#version 300 es
out vec2 vNdc;
void main() {
  vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2)) * 2.0 - 1.0;
  vNdc = p;
  // At the far plane: drawn after the opaque world, it fills only what nothing covered.
  gl_Position = vec4(p, 1.0, 1.0);
}
)";

// Unprojects a far-plane point and subtracts the camera position to get the view direction. The
// colour blends from horizon to top as its y goes from -0.02 to 0.55; the power of 400 draws a
// tight sun disc and the power of 12 a wide glow around it.
const char* kSkyFs = R"(#version 300 es
precision highp float;
in vec2 vNdc;
uniform mat4 uInvViewProj;
uniform vec3 uCamPos;
uniform vec3 uTop;
uniform vec3 uHorizon;
uniform vec3 uLightDir;
uniform vec3 uLightColor;
out vec4 fragColor;
void main() {
  vec4 a = uInvViewProj * vec4(vNdc, 1.0, 1.0);
  vec3 dir = normalize(a.xyz / a.w - uCamPos);
  float t = smoothstep(-0.02, 0.55, dir.y);
  vec3 col = mix(uHorizon, uTop, t);
  float s = max(dot(dir, -uLightDir), 0.0);
  col += uLightColor * (pow(s, 400.0) * 1.2 + pow(s, 12.0) * 0.18);
  fragColor = vec4(col, 1.0);
}
)";

// The items hold plain pointers to these map entries. They stay valid while other meshes are
// added, because an unordered_map never moves its elements; only Release and Forget end them.
struct GpuMesh {
  std::shared_ptr<const MeshData> source;  // kept so the key pointer stays valid
  GLuint vao = 0, vbo = 0, ibo = 0;
  GLsizei count = 0;
  int64_t triangles = 0;
};

// Sent to the GPU byte for byte: 16 + 4 + 4 floats are 96 bytes, six vec4 attributes at locations
// 3 to 8. A new field has to be matched in Upload, BindInstances and the shaders.
struct Instance {
  float model[16];
  float color[4];
  float emissive[4];
};
static_assert(sizeof(Instance) == 96);

struct Item {
  const GpuMesh* mesh;
  const MaterialData* material;
  glm::mat4 world;
  uint32_t key;  // material flags, to keep blended and double-sided draws apart
  float depth;
};

// FNV-1a over raw bytes: what the kept shadow map was drawn from.
struct Hasher {
  uint64_t h = 1469598103934665603ull;
  void Add(const void* data, std::size_t n) {
    const auto* b = static_cast<const unsigned char*>(data);
    for (std::size_t i = 0; i < n; ++i) h = (h ^ b[i]) * 1099511628211ull;
  }
  // Hashes the object's raw bytes, so use it only for types without padding; equal values could
  // otherwise hash differently.
  template <class T>
  void Add(const T& v) {
    Add(&v, sizeof v);
  }
};

// A disc of radius 1 on the ground, dark in the middle and clear at the rim: a figure's shadow.
std::shared_ptr<MeshData> BlobMesh() {
  auto md = std::make_shared<MeshData>();
  md->name = "FigureShadow";
  constexpr int kSides = 20;
  Vertex centre;
  centre.color[0] = centre.color[1] = centre.color[2] = 0;
  centre.color[3] = 255;
  md->vertices.push_back(centre);
  // Two rings around the centre, at 0.55 and 1.0, with alpha falling from 255 through 170 to 0.
  // The GPU interpolates between them, which gives the soft edge without a texture.
  for (int ring = 1; ring <= 2; ++ring)
    for (int i = 0; i < kSides; ++i) {
      const float a = 6.2831853f * static_cast<float>(i) / kSides, r = ring == 1 ? 0.55f : 1.0f;
      Vertex v;
      v.position = {std::cos(a) * r, 0.0f, std::sin(a) * r};
      v.color[0] = v.color[1] = v.color[2] = 0;
      v.color[3] = ring == 1 ? 170 : 0;
      md->vertices.push_back(v);
    }
  // Each step adds one inner triangle and two that join the rings. The modulo closes the circle:
  // for i = 19, a = 20, b = 1, c = 40 and d = 21.
  for (int i = 0; i < kSides; ++i) {
    const uint32_t a = 1 + i, b = 1 + (i + 1) % kSides, c = a + kSides, d = b + kSides;
    md->indices.insert(md->indices.end(), {0u, a, b, a, c, b, b, c, d});
  }
  md->boundsMin = {-1.0f, 0.0f, -1.0f};
  md->boundsMax = {1.0f, 0.0f, 1.0f};
  return md;
}

// Takes the clip planes from the rows of the matrix (glm indexes column first). A point is inside
// a plane when dot(plane.xyz, p) + plane.w >= 0. The near plane r3 + r2 holds for a clip depth of
// -1 to 1.
void FrustumPlanes(const glm::mat4& m, glm::vec4 out[6]) {
  glm::vec4 r0(m[0][0], m[1][0], m[2][0], m[3][0]);
  glm::vec4 r1(m[0][1], m[1][1], m[2][1], m[3][1]);
  glm::vec4 r2(m[0][2], m[1][2], m[2][2], m[3][2]);
  glm::vec4 r3(m[0][3], m[1][3], m[2][3], m[3][3]);
  out[0] = r3 + r0;
  out[1] = r3 - r0;
  out[2] = r3 + r1;
  out[3] = r3 - r1;
  out[4] = r3 + r2;
  out[5] = r3 - r2;
}

// Rejects a box only when it lies wholly behind one plane, so a box near a corner of the frustum
// can pass while being outside; that costs a draw but loses no visible object. The planes need no
// normalising, as both sides of the test scale with the plane's length.
bool BoxVisible(const glm::vec4 planes[6], const glm::vec3& c, const glm::vec3& e) {
  for (int i = 0; i < 6; ++i) {
    const glm::vec4& p = planes[i];
    float r = e.x * std::abs(p.x) + e.y * std::abs(p.y) + e.z * std::abs(p.z);
    if (glm::dot(glm::vec3(p), c) + p.w < -r) return false;
  }
  return true;
}

}  // namespace

struct WorldRenderer::Impl {
  bool ready = false;
  // The world shader in six builds (water or not; no shadows, sharp or soft ones): the software
  // rasteriser runs both sides of a branch, so code a surface does not need is compiled out.
  static constexpr int kVariants = 8;
  // The soft bit counts only together with shadows, so the results are 0, 1, 2, 3, 6 and 7.
  // Program tests the same bits to choose the defines.
  static int Variant(bool water, bool shadows, bool soft) {
    return (water ? 1 : 0) | (shadows ? 2 : 0) | (shadows && soft ? 4 : 0);
  }
  GLuint mainProgs[kVariants] = {};
  bool linkFailed[kVariants] = {};
  double lastUsed[kVariants] = {};  // unscaled seconds
  // Triangles handed to the driver since it last drew; past the limit it draws what it holds.
  int64_t pending = 0;
  int64_t submitLimit = 0;
  bool softwareDriver = false;
  // Called after each mesh draw. With a limit of 8000, two draws of 5000 triangles reach 10000 and
  // flush after the second; a single draw is never split, and a limit of 0 turns flushing off.
  void Submitted(int64_t triangles) {
    pending += triangles;
    if (submitLimit > 0 && pending >= submitLimit) {
      glFlush();
      pending = 0;
    }
  }
  GLuint depthProg = 0, skyProg = 0;
  GLuint skyVao = 0;
  GLuint shadowFbo = 0, shadowTex = 0;
  int shadowSize = 0;
  GLuint instanceVbo = 0;
  std::size_t instanceCapacity = 0;
  std::unordered_map<const MeshData*, GpuMesh> meshes;
  std::vector<Item> visible, casters;
  std::vector<float> nearest;  // per visible item: the nearest depth of its opaque run
  std::vector<Instance> instances;
  // The shadow map as last drawn: kept while nothing it shows changed.
  bool shadowValid = false;
  uint64_t shadowKey = 0;
  // Direction the kept map was drawn with, which may trail the light by up to sunStepDegrees.
  glm::vec3 shadowLightDir{0.0f};
  std::shared_ptr<MeshData> blobData;
  MaterialData blobMaterial;
  std::unordered_map<const void*, std::pair<glm::vec3, glm::vec3>> figureBounds;
  std::chrono::steady_clock::time_point lastFrame{};
  bool haveLast = false;
  double frameMsSum = 0.0;

  struct MainUniforms {
    GLint viewProj, lightViewProj, time, shadowMap, shadowTexel, lightDir, lightColor, shadowStrength, shadowSoft,
        ambient, camPos, fogColor, fog;
  } u[kVariants]{};
  GLint uDepthLvp = -1;
  struct {
    GLint invViewProj, camPos, top, horizon, lightDir, lightColor;
  } su{};

  // A build is linked the first time a frame asks for it: a day under a bright sun never needs
  // the night's or the hard shadows' builds, and each build the software rasteriser keeps costs
  // a few megabytes of compiled code.
  GLuint Program(int v) {
    lastUsed[v] = Time::unscaledTime;
    // A failed link is remembered and not tried again on every frame; Release and Forget clear the
    // mark.
    if (mainProgs[v] || linkFailed[v]) return mainProgs[v];
    std::string defines = "#version 300 es\n";
    if (v & 1) defines += "#define WATER 1\n";
    if (v & 2) defines += "#define SHADOWS 1\n";
    if (v & 4) defines += "#define SOFT_SHADOWS 1\n";
    // GLSL wants #version on the first line, so the source's own first line is cut off and the
    // defines go in behind a new one.
    const std::string vs = defines + (std::strchr(kMainVs, '\n') + 1);
    const std::string fs = defines + (std::strchr(kMainFs, '\n') + 1);
    mainProgs[v] = LinkShaderProgram(vs.c_str(), fs.c_str(), "world shader");
    linkFailed[v] = mainProgs[v] == 0;
    auto U = [&](const char* n) { return glGetUniformLocation(mainProgs[v], n); };
    MainUniforms& m = u[v];
    // Uniforms a build compiles out come back as -1, such as uShadowMap without shadows, and GL
    // ignores writes to location -1, so Render can set the same list in every build.
    m.viewProj = U("uViewProj");
    m.lightViewProj = U("uLightViewProj");
    m.time = U("uTime");
    m.shadowMap = U("uShadowMap");
    m.shadowTexel = U("uShadowTexel");
    m.lightDir = U("uLightDir");
    m.lightColor = U("uLightColor");
    m.shadowStrength = U("uShadowStrength");
    m.shadowSoft = U("uShadowSoft");
    m.ambient = U("uAmbient");
    m.camPos = U("uCamPos");
    m.fogColor = U("uFogColor");
    m.fog = U("uFog");
    return mainProgs[v];
  }

  // A build no frame has asked for in a while (yesterday's light) goes, with what the driver
  // keeps for it; the next frame that needs it links it again.
  static constexpr double kBuildKeepSeconds = 30.0;
  void ForgetUnusedBuilds() {
    bool freed = false;
    for (int v = 0; v < kVariants; ++v) {
      if (!mainProgs[v] || Time::unscaledTime - lastUsed[v] <= kBuildKeepSeconds) continue;
      glDeleteProgram(mainProgs[v]);
      mainProgs[v] = 0;
      freed = true;
    }
    if (freed) Application::ReturnFreedMemory();  // a software driver's share is heap
  }

  void Init(int shadowMapSize) {
    const char* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    const std::string name = renderer ? renderer : "";
    softwareDriver = name.find("llvmpipe") != std::string::npos || name.find("softpipe") != std::string::npos ||
                     name.find("SwiftShader") != std::string::npos;
    depthProg = LinkShaderProgram(kDepthVs, kDepthFs, "shadow shader");
    skyProg = LinkShaderProgram(kSkyVs, kSkyFs, "sky shader");
    uDepthLvp = glGetUniformLocation(depthProg, "uLightViewProj");
    auto S = [&](const char* n) { return glGetUniformLocation(skyProg, n); };
    su.invViewProj = S("uInvViewProj");
    su.camPos = S("uCamPos");
    su.top = S("uTop");
    su.horizon = S("uHorizon");
    su.lightDir = S("uLightDir");
    su.lightColor = S("uLightColor");
    glGenVertexArrays(1, &skyVao);
    glGenBuffers(1, &instanceVbo);
    shadowSize = shadowMapSize;
    glGenTextures(1, &shadowTex);
    glBindTexture(GL_TEXTURE_2D, shadowTex);
    glTexStorage2D(GL_TEXTURE_2D, 1, GL_DEPTH_COMPONENT16, shadowSize, shadowSize);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    // Compare mode makes the sampler2DShadow lookup return how much of the 2x2 texel block is at
    // or beyond the tested depth, blended by the linear filter.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
    GLint frameFbo = 0;  // the frame may be drawn into a multisampled framebuffer: leave it bound
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &frameFbo);
    glGenFramebuffers(1, &shadowFbo);
    glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, shadowTex, 0);
    GLenum none = GL_NONE;
    glDrawBuffers(1, &none);
    glReadBuffer(GL_NONE);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE)
      Log::Error("shadow framebuffer incomplete");
    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(frameFbo));
    // The new texture holds nothing yet, so an unchanged hash must not pass for a kept map.
    shadowValid = false;
    if (!blobData) blobData = BlobMesh();
    blobMaterial.name = "FigureShadow";
    blobMaterial.blend = true;
    blobMaterial.doubleSided = true;
    blobMaterial.baseColor = glm::vec4(0.0f);
    ready = true;
  }

  void Release() {
    if (!ready) return;
    for (auto& [k, m] : meshes) {
      glDeleteVertexArrays(1, &m.vao);
      glDeleteBuffers(1, &m.vbo);
      glDeleteBuffers(1, &m.ibo);
    }
    meshes.clear();
    for (GLuint& p : mainProgs) {
      if (p) glDeleteProgram(p);
      p = 0;
    }
    std::fill(std::begin(linkFailed), std::end(linkFailed), false);
    glDeleteProgram(depthProg);
    glDeleteProgram(skyProg);
    glDeleteVertexArrays(1, &skyVao);
    glDeleteBuffers(1, &instanceVbo);
    glDeleteFramebuffers(1, &shadowFbo);
    glDeleteTextures(1, &shadowTex);
    instanceCapacity = 0;
    ready = false;
  }

  // Forgetting the GL state is all that is left when the context is already gone.
  void Forget() {
    meshes.clear();
    std::fill(std::begin(mainProgs), std::end(mainProgs), 0u);
    std::fill(std::begin(linkFailed), std::end(linkFailed), false);
    // The buffer Init creates next has no storage; a stale capacity would make Render skip
    // glBufferData and write into nothing.
    instanceCapacity = 0;
    ready = false;
  }

  // Returns the GPU copy of a mesh, making it on first use. The pointer is the key, so a mesh
  // whose data changes later at the same address keeps its first upload. Making a copy leaves
  // vertex array 0 bound.
  const GpuMesh* Upload(const std::shared_ptr<const MeshData>& md) {
    auto it = meshes.find(md.get());
    if (it != meshes.end()) return &it->second;
    ModelCache::RestoreArrays(*md);  // a mesh uploaded to an earlier context gave its arrays up
    GpuMesh g;
    g.source = md;
    glGenVertexArrays(1, &g.vao);
    glGenBuffers(1, &g.vbo);
    glGenBuffers(1, &g.ibo);
    glBindVertexArray(g.vao);
    glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(md->vertices.size() * sizeof(Vertex)), md->vertices.data(),
                 GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                          reinterpret_cast<void*>(offsetof(Vertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(offsetof(Vertex, normal)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(Vertex),
                          reinterpret_cast<void*>(offsetof(Vertex, color)));
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.ibo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(md->indices.size() * sizeof(uint32_t)),
                 md->indices.data(), GL_STATIC_DRAW);
    // Only switches the instance attributes on, advancing once per instance; their pointers are
    // set by BindInstances before each draw.
    for (GLuint loc = 3; loc <= 8; ++loc) {
      glEnableVertexAttribArray(loc);
      glVertexAttribDivisor(loc, 1);
    }
    glBindVertexArray(0);
    // Read before ReleaseArrays, since the draws need the counts after the arrays are gone.
    g.count = static_cast<GLsizei>(md->indices.size());
    g.triangles = static_cast<int64_t>(md->indices.size() / 3);
    ModelCache::ReleaseArrays(*md);  // the GPU holds them now
    return &meshes.emplace(md.get(), std::move(g)).first->second;
  }

  // Sorts items into runs of one mesh and one material kind; fills the instance array from
  // `base` on and returns the runs as (first item, count).
  void Batch(std::vector<Item>& items, std::vector<std::pair<std::size_t, std::size_t>>& runs, bool backToFront) {
    // Key first, as a change of key costs a state switch. Within a key, blended items go farthest
    // first so that nearer ones blend over them; the rest group by mesh so equal neighbours can
    // merge.
    std::sort(items.begin(), items.end(), [&](const Item& a, const Item& b) {
      if (a.key != b.key) return a.key < b.key;
      if (backToFront && a.key & 1u) return a.depth > b.depth;
      return a.mesh < b.mesh;
    });
    runs.clear();
    for (std::size_t i = 0; i < items.size();) {
      std::size_t j = i + 1;
      bool blended = items[i].key & 1u;
      // Blended items stay in runs of one when depth order matters. Otherwise the run grows over
      // equal mesh and key: meshes A A A B give (0, 3) and (3, 1).
      if (!blended || !backToFront)
        while (j < items.size() && items[j].mesh == items[i].mesh && items[j].key == items[i].key) ++j;
      runs.emplace_back(i, j - i);
      i = j;
    }
  }

  void Fill(const Item& it, Instance& in) {
    std::memcpy(in.model, glm::value_ptr(it.world), sizeof in.model);
    const glm::vec4& c = it.material->baseColor;
    in.color[0] = c.r;
    in.color[1] = c.g;
    in.color[2] = c.b;
    in.color[3] = c.a;
    in.emissive[0] = it.material->emissive.r;
    in.emissive[1] = it.material->emissive.g;
    in.emissive[2] = it.material->emissive.b;
    in.emissive[3] = 0.0f;
  }

  // GLES 3.0 has no draw call with a base instance, so the attribute pointers are moved to the
  // run's first instance instead: a run starting at 10 begins at byte 960. The pointers are stored
  // in the bound vertex array, so bind the mesh's own first.
  void BindInstances(std::size_t first) {
    glBindBuffer(GL_ARRAY_BUFFER, instanceVbo);
    for (GLuint k = 0; k < 6; ++k)
      glVertexAttribPointer(3 + k, 4, GL_FLOAT, GL_FALSE, sizeof(Instance),
                            reinterpret_cast<void*>(first * sizeof(Instance) + k * 16));
  }
};

namespace {
// Set by Install and cleared by the destructor, which lets the stats reporter notice a dead
// renderer before it touches it.
WorldRenderer* g_installed = nullptr;

// Logs the renderer's figures when the application quits.
class RenderStatsReporter final : public Behaviour {
 public:
  explicit RenderStatsReporter(WorldRenderer* r) : renderer_(r) {}
  void OnApplicationQuit() override {
    if (!renderer_ || renderer_ != g_installed) return;
    const RenderStats& s = renderer_->stats();
    char buf[64];
    Log::Info("draw calls: " + std::to_string(s.drawCalls));
    Log::Info("triangles: " + std::to_string(s.triangles));
    std::snprintf(buf, sizeof buf, "frame ms: %.2f", s.frames ? s.meanFrameMs : 0.0);
    Log::Info(buf);
  }

 private:
  WorldRenderer* renderer_;
};
}  // namespace

WorldRenderer::WorldRenderer() : impl_(std::make_unique<Impl>()) {}
WorldRenderer::~WorldRenderer() {
  if (g_installed == this) g_installed = nullptr;
}

WorldRenderer* WorldRenderer::Install(Application& app) {
  static std::unique_ptr<WorldRenderer> owned;
  if (!owned) owned = std::make_unique<WorldRenderer>();
  app.RemoveRenderer(owned.get());
  app.AddRenderer(owned.get(), 0);
  g_installed = owned.get();
  if (!GameObject::Find("WorldRendererStats", true)) {
    GameObject* holder = GameObject::Create("WorldRendererStats");
    GameObject::DontDestroyOnLoad(holder);
    holder->AddComponent<RenderStatsReporter>(owned.get());
  }
  return owned.get();
}

WorldRenderer* WorldRenderer::Installed() { return g_installed; }

void WorldRenderer::OnGraphicsReady() {
  if (!impl_->ready) impl_->Init(shadowMapSize);
}
void WorldRenderer::OnGraphicsLost() { impl_->Forget(); }

// Forces a redraw on the next frame with shadows, for changes the caster hash cannot see, and also
// lets the map take the light's current direction.
void WorldRenderer::InvalidateShadows() { impl_->shadowValid = false; }

bool WorldRenderer::Animating() {
  Camera* cam = Camera::main();
  if (!cam) return false;
  const glm::mat4 view = cam->ViewMatrix();
  bool moved = cam->fieldOfView != lastFov_;
  // A camera easing to rest creeps by ever smaller steps: below a thousandth it has arrived.
  for (int c = 0; c < 4 && !moved; ++c)
    for (int r = 0; r < 4 && !moved; ++r) moved = std::abs(view[c][r] - lastView_[c][r]) > 1e-3f;
  // Stored on every call, so the answer is the change since the last call: asking twice without
  // moving the camera in between gives false the second time.
  lastView_ = view;
  lastFov_ = cam->fieldOfView;
  return moved;
}

std::string WorldRenderer::StatsLine() const {
  char buf[160];
  std::snprintf(buf, sizeof buf, "draw calls: %d, triangles: %lld, frame ms: %.2f, render ms: %.2f", stats_.drawCalls,
                static_cast<long long>(stats_.triangles), stats_.frameMs, stats_.renderMs);
  return buf;
}

void WorldRenderer::Render(int width, int height) {
  auto t0 = std::chrono::steady_clock::now();
  Impl& I = *impl_;
  if (I.haveLast) {
    stats_.frameMs = std::chrono::duration<double, std::milli>(t0 - I.lastFrame).count();
    I.frameMsSum += stats_.frameMs;
    stats_.frames++;
    stats_.meanFrameMs = I.frameMsSum / static_cast<double>(stats_.frames);
  }
  I.lastFrame = t0;
  I.haveLast = true;
  if (!I.ready) I.Init(shadowMapSize);
  // A negative trianglesPerSubmit picks the default for the driver: 8000 on a software rasteriser,
  // no limit elsewhere. An explicit 0 also means no limit.
  I.submitLimit = trianglesPerSubmit >= 0 ? trianglesPerSubmit : I.softwareDriver ? kSoftwareTrianglesPerSubmit : 0;
  I.pending = 0;
  // Reset before the early return below, so a call without a camera reports nothing drawn;
  // renderMs keeps its old value.
  stats_.drawCalls = 0;
  stats_.triangles = 0;
  stats_.shadowTriangles = 0;
  stats_.instances = 0;
  stats_.culled = 0;

  Camera* cam = Camera::main();
  if (!cam || width <= 0 || height <= 0) return;

  GLint prevFbo = 0;
  glGetIntegerv(GL_FRAMEBUFFER_BINDING, &prevFbo);

  float aspect = static_cast<float>(width) / static_cast<float>(height);
  glm::mat4 view = cam->ViewMatrix();
  glm::mat4 proj = cam->ProjectionMatrix(aspect);
  glm::mat4 viewProj = proj * view;
  glm::vec3 camPos = cam->transform().position();
  glm::vec3 camFwd = cam->transform().forward();

  Light* light = Light::main();
  glm::vec3 lightDir = light ? light->transform().forward() : glm::normalize(glm::vec3(0.5f, -1.0f, 0.3f));
  glm::vec3 lightColor = light ? light->color * light->intensity : glm::vec3(1.0f);
  float shadowStrength = light ? light->shadowStrength : 0.0f;
  // Shadows soften as the direct light dims against the sky's (the moon gets wide, soft ones).
  float shadowSoft = glm::clamp((0.62f - glm::dot(lightColor, glm::vec3(0.299f, 0.587f, 0.114f))) / 0.22f, 0.0f, 1.0f);
  glm::vec3 ambient = RenderSettings::ambientColor;
  glm::vec3 top = RenderSettings::skyTop, horizon = RenderSettings::skyHorizon;
  if (RenderSettings::skyFromLight) {
    top = glm::clamp(ambient * glm::vec3(0.52f, 0.9f, 1.62f), glm::vec3(0.0f), glm::vec3(1.0f));
    horizon = glm::clamp(glm::mix(ambient * 1.3f, lightColor * glm::vec3(1.0f, 0.93f, 0.82f), 0.38f), glm::vec3(0.0f),
                         glm::vec3(1.0f));
  }

  // Light space: a box around where the camera looks, wide enough for the view. Its size and
  // place go in steps (5 units, 16 texels), and the sun's direction is taken again only once it
  // has turned a visible step, so a still or slightly moved view keeps the shadow map.
  float t = camFwd.y < -0.05f ? -camPos.y / camFwd.y : 60.0f;
  // t is the distance at which the view ray meets y = 0. A camera 30 units up with camFwd.y = -0.5
  // gives t = 60, and the radius 60 * 0.95 + 12 = 69 becomes 70 after rounding up to a step of 5.
  glm::vec3 focus = camPos + camFwd * std::min(t, 250.0f);
  float radius = glm::clamp(glm::length(focus - camPos) * 0.95f + 12.0f, 25.0f, 150.0f);
  radius = std::ceil(radius / 5.0f) * 5.0f;
  // Sixteen shadow texels in world units: with radius 70 and, say, a 2048 map, 140 / 2048 * 16 =
  // 1.09. Until the focus crosses such a step the light matrix, and with it its part of the hash,
  // can stay the same.
  const float snap = 2.0f * radius / static_cast<float>(I.shadowSize) * 16.0f;
  focus = glm::round(focus / snap) * snap;
  // Compares with the direction the map was drawn with, not last frame's, so a slow sun still adds
  // up to a step. Shading goes on using the current lightDir.
  const bool sunKept = I.shadowValid && glm::dot(I.shadowLightDir, lightDir) >= std::cos(glm::radians(sunStepDegrees));
  const glm::vec3 mapDir = sunKept ? I.shadowLightDir : lightDir;
  // lookAt breaks down when up is parallel to the view direction, hence the other axis for a
  // nearly vertical sun.
  glm::vec3 up = std::abs(mapDir.y) > 0.98f ? glm::vec3(0, 0, 1) : glm::vec3(0, 1, 0);
  glm::mat4 lightView = glm::lookAtLH(focus - mapDir * 250.0f, focus, up);
  glm::mat4 lightProj = glm::orthoLH_NO(-radius, radius, -radius, radius, 1.0f, 500.0f);
  glm::mat4 lightViewProj = lightProj * lightView;
  bool useShadow = shadows && shadowStrength > 0.0f && lightDir.y < -0.02f;
  // Luminance of 0.62 or more gives sharp shadows and 0.40 or less fully soft ones; 0.51 is
  // halfway, (0.62 - 0.51) / 0.22 = 0.5. A value above 0 selects the two-lookup build.
  const bool softShadow = shadowSoft > 0.0f;

  // Gather and cull.
  glm::vec4 camPlanes[6], lightPlanes[6];
  FrustumPlanes(viewProj, camPlanes);
  FrustumPlanes(lightViewProj, lightPlanes);
  I.visible.clear();
  I.casters.clear();
  I.figureBounds.clear();
  Hasher casterHash;
  casterHash.Add(lightViewProj);
  for (MeshRenderer* r : MeshRenderer::All()) {
    if (!r->mesh() || !r->isActiveAndEnabled()) continue;
    const MeshData& md = *r->mesh();
    glm::mat4 world = r->transform().localToWorldMatrix();
    glm::vec3 c = (md.boundsMin + md.boundsMax) * 0.5f;
    glm::vec3 e = (md.boundsMax - md.boundsMin) * 0.5f;
    glm::vec3 wc = glm::vec3(world * glm::vec4(c, 1.0f));
    // Half extents of the world-aligned box around the turned one: a cube of half size 1 turned 45
    // degrees about y gets 1.41, 1, 1.41.
    glm::vec3 we =
        glm::abs(glm::vec3(world[0])) * e.x + glm::abs(glm::vec3(world[1])) * e.y + glm::abs(glm::vec3(world[2])) * e.z;
    const GpuMesh* gm = I.Upload(r->mesh());
    // Value 1 is blend, 2 double-sided, 4 water. Batch and the draw loop test these same bits.
    uint32_t key = (r->material.blend ? 1u : 0u) | (r->material.doubleSided ? 2u : 0u) | (r->material.water ? 4u : 0u);
    bool inView = BoxVisible(camPlanes, wc, we);
    if (inView) {
      I.visible.push_back(Item{gm, &r->material, world, key, glm::dot(wc - camPos, camFwd)});
    } else {
      stats_.culled++;
    }
    if (!useShadow || !r->castShadows || r->material.blend) continue;
    // Figures go into neither the map nor its hash, so their movement doesn't force a shadow pass.
    // Their boxes are gathered even out of view, as the shadow may still reach into it.
    if (r->figure) {
      auto [fb, fresh] = I.figureBounds.try_emplace(r->figure, wc - we, wc + we);
      if (!fresh) {
        fb->second.first = glm::min(fb->second.first, wc - we);
        fb->second.second = glm::max(fb->second.second, wc + we);
      }
    } else if (we.y >= flatCasterHeight && BoxVisible(lightPlanes, wc, we)) {
      // we.y is half the height, so that is what flatCasterHeight is measured against. The hash
      // takes casters in list order, so a new order also redraws the map.
      I.casters.push_back(Item{gm, &r->material, world, key & 2u, 0.0f});
      casterHash.Add(gm);
      casterHash.Add(world);
    }
  }
  // One soft shadow under each figure, as strong as the sun's shadows are.
  if (useShadow && !I.figureBounds.empty()) {
    const GpuMesh* blob = I.Upload(I.blobData);
    I.blobMaterial.baseColor = glm::vec4(0.0f, 0.0f, 0.0f, 0.55f * shadowStrength);
    // Stretched away from the sun as far as the figure's height throws it.
    glm::vec2 away(lightDir.x, lightDir.z);
    const float flat = glm::length(away);
    away = flat > 1e-4f ? away / flat : glm::vec2(1.0f, 0.0f);
    // Tangent of the light's angle from the vertical, capped at 3 so that a low sun (below about
    // 18 degrees) doesn't stretch the disc without end.
    const float throwPerHeight = std::min(flat / std::max(-lightDir.y, 0.05f), 3.0f);
    for (const auto& [fig, box] : I.figureBounds) {
      const glm::vec3 lo = box.first, hi = box.second;
      const float r = 0.5f * std::max(hi.x - lo.x, hi.z - lo.z);
      // A figure 2 tall and 0.8 wide under lightDir.y = -0.8 has a throw of 0.6 / 0.8 = 0.75, so
      // reach is 0.75, r 0.4 and extent 1.15. The disc then runs from 0.4 behind the figure's
      // middle to 1.9 ahead: its radius plus the full throw of 1.5.
      const float reach = 0.5f * (hi.y - lo.y) * throwPerHeight;
      const glm::vec3 at =
          glm::vec3((lo.x + hi.x) * 0.5f, lo.y + 0.03f, (lo.z + hi.z) * 0.5f) + glm::vec3(away.x, 0.0f, away.y) * reach;
      const float extent = r + reach;
      if (!BoxVisible(camPlanes, at, glm::vec3(extent, 0.01f, extent))) continue;
      glm::mat4 world(1.0f);
      // The disc's x axis points away from the sun and takes the long extent; its z axis lies
      // across and takes the figure's radius.
      world[0] = glm::vec4(away.x, 0.0f, away.y, 0.0f) * extent;
      world[2] = glm::vec4(-away.y, 0.0f, away.x, 0.0f) * r;
      world[3] = glm::vec4(at, 1.0f);
      I.visible.push_back(Item{blob, &I.blobMaterial, world, 3u, glm::dot(at - camPos, camFwd)});
    }
  }
  const bool drawShadowMap = useShadow && (!I.shadowValid || I.shadowKey != casterHash.h);
  if (!drawShadowMap) I.casters.clear();

  std::vector<std::pair<std::size_t, std::size_t>> mainRuns, shadowRuns;
  I.Batch(I.visible, mainRuns, true);
  I.Batch(I.casters, shadowRuns, false);
  I.instances.resize(I.visible.size() + I.casters.size());
  // Done after Batch, because the sort moves items and the runs index the sorted lists.
  for (std::size_t i = 0; i < I.visible.size(); ++i) I.Fill(I.visible[i], I.instances[i]);
  for (std::size_t i = 0; i < I.casters.size(); ++i) I.Fill(I.casters[i], I.instances[I.visible.size() + i]);
  glBindBuffer(GL_ARRAY_BUFFER, I.instanceVbo);
  std::size_t bytes = I.instances.size() * sizeof(Instance);
  if (bytes > I.instanceCapacity) {
    // Grows to at least double, so a slowly filling scene doesn't reallocate each frame: 100
    // instances take 9600 bytes, and the 101st raises the capacity to 19200.
    I.instanceCapacity = std::max(bytes, I.instanceCapacity * 2);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(I.instanceCapacity), nullptr, GL_STREAM_DRAW);
  }
  if (bytes) glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), I.instances.data());

  glEnable(GL_DEPTH_TEST);
  // LEQUAL lets the sky, drawn at depth 1.0, pass where the buffer still holds its cleared value.
  glDepthFunc(GL_LEQUAL);
  glFrontFace(GL_CW);  // left-handed axes: outward faces wind clockwise on screen
  glCullFace(GL_BACK);

  // Shadow pass.
  if (drawShadowMap) {
    I.shadowValid = true;
    I.shadowKey = casterHash.h;
    I.shadowLightDir = mapDir;
    stats_.shadowPasses++;
    glBindFramebuffer(GL_FRAMEBUFFER, I.shadowFbo);
    glViewport(0, 0, I.shadowSize, I.shadowSize);
    glDepthMask(GL_TRUE);
    glClear(GL_DEPTH_BUFFER_BIT);
    glUseProgram(I.depthProg);
    glUniformMatrix4fv(I.uDepthLvp, 1, GL_FALSE, glm::value_ptr(lightViewProj));
    glEnable(GL_POLYGON_OFFSET_FILL);
    // Pushes stored depths away from the light, more on steep faces, to keep surfaces from
    // shadowing themselves.
    glPolygonOffset(1.5f, 3.0f);
    glDisable(GL_CULL_FACE);
    glDisable(GL_BLEND);
    std::size_t base = I.visible.size();
    for (auto [first, count] : shadowRuns) {
      const Item& it = I.casters[first];
      glBindVertexArray(it.mesh->vao);
      I.BindInstances(base + first);
      glDrawElementsInstanced(GL_TRIANGLES, it.mesh->count, GL_UNSIGNED_INT, nullptr, static_cast<GLsizei>(count));
      stats_.drawCalls++;
      stats_.shadowTriangles += it.mesh->triangles * static_cast<int64_t>(count);
      I.Submitted(it.mesh->triangles * static_cast<int64_t>(count));
    }
    glDisable(GL_POLYGON_OFFSET_FILL);
    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(prevFbo));
  }
  glViewport(0, 0, width, height);

  // Sky: after the opaque world, where the depth buffer is still clear (behind everything).
  auto drawSky = [&] {
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    glDisable(GL_BLEND);
    glUseProgram(I.skyProg);
    glm::mat4 invVp = glm::inverse(viewProj);
    glUniformMatrix4fv(I.su.invViewProj, 1, GL_FALSE, glm::value_ptr(invVp));
    glUniform3fv(I.su.camPos, 1, glm::value_ptr(camPos));
    glUniform3fv(I.su.top, 1, glm::value_ptr(top));
    glUniform3fv(I.su.horizon, 1, glm::value_ptr(horizon));
    glUniform3fv(I.su.lightDir, 1, glm::value_ptr(lightDir));
    glUniform3fv(I.su.lightColor, 1, glm::value_ptr(lightColor));
    glBindVertexArray(I.skyVao);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    stats_.drawCalls++;
  };

  // World: opaque runs nearest first, so hidden surfaces fail the depth test before shading.
  {
    auto isBlended = [&](const std::pair<std::size_t, std::size_t>& r) { return (I.visible[r.first].key & 1u) != 0; };
    // Batch leaves the keys in rising order, which mixes opaque and blended runs (0, 1, 2, 3). The
    // opaque ones move ahead while the blended ones keep their order from Batch.
    auto opaqueEnd =
        std::stable_partition(mainRuns.begin(), mainRuns.end(), [&](const auto& r) { return !isBlended(r); });
    std::vector<float>& nearest = I.nearest;  // kept between frames, like the other lists
    nearest.assign(I.visible.size(), 0.0f);
    for (auto it = mainRuns.begin(); it != opaqueEnd; ++it) {
      float d = I.visible[it->first].depth;
      for (std::size_t k = 1; k < it->second; ++k) d = std::min(d, I.visible[it->first + k].depth);
      nearest[it->first] = d;
    }
    // Only the runs move, not the items, so first still points at the right slot of the instance
    // buffer.
    std::stable_sort(mainRuns.begin(), opaqueEnd, [&](const auto& a, const auto& b) {
      const uint32_t ka = I.visible[a.first].key, kb = I.visible[b.first].key;
      if (ka != kb) return ka < kb;
      return nearest[a.first] < nearest[b.first];
    });
  }
  glEnable(GL_DEPTH_TEST);
  // glClear obeys the depth mask, so writing must be on first. Colour isn't cleared, as the world
  // and the sky between them cover the picture.
  glDepthMask(GL_TRUE);
  glClear(GL_DEPTH_BUFFER_BIT);
  float now = static_cast<float>(Time::time);
  // Sets up the dry and the water build each frame, with or without water in view, so linking
  // happens here and the draw loop can read mainProgs directly.
  for (bool water : {false, true}) {
    const int v = Impl::Variant(water, useShadow, softShadow);
    const Impl::MainUniforms& u = I.u[v];
    glUseProgram(I.Program(v));
    glUniformMatrix4fv(u.viewProj, 1, GL_FALSE, glm::value_ptr(viewProj));
    glUniformMatrix4fv(u.lightViewProj, 1, GL_FALSE, glm::value_ptr(lightViewProj));
    glUniform1f(u.time, now);
    glUniform1i(u.shadowMap, 0);
    glUniform1f(u.shadowTexel, 1.0f / static_cast<float>(I.shadowSize));
    glUniform3fv(u.lightDir, 1, glm::value_ptr(lightDir));
    glUniform3fv(u.lightColor, 1, glm::value_ptr(lightColor));
    glUniform1f(u.shadowStrength, shadowStrength);
    glUniform1f(u.shadowSoft, shadowSoft);
    glUniform3fv(u.ambient, 1, glm::value_ptr(ambient));
    glUniform3fv(u.camPos, 1, glm::value_ptr(camPos));
    glUniform3fv(u.fogColor, 1, glm::value_ptr(horizon));
    glUniform2f(u.fog, RenderSettings::fogStart, RenderSettings::fogEnd);
  }
  I.ForgetUnusedBuilds();
  // Programs linked for this frame are all built: the compiler's tables can go before the draws.
  ReleaseShaderCompilerIfUsed();
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, I.shadowTex);
  // Keys run from 0 to 7, so this matches none and forces the state to be set for the first run.
  uint32_t lastKey = ~0u;
  bool skyDrawn = false;
  for (auto [first, count] : mainRuns) {
    const Item& it = I.visible[first];
    // The first blended run triggers the sky, as blending needs the finished background behind it.
    // drawSky changes program, culling and depth mask, hence the reset of lastKey.
    if (!skyDrawn && (it.key & 1u)) {
      drawSky();
      skyDrawn = true;
      lastKey = ~0u;
    }
    if (it.key != lastKey) {
      if (it.key & 2u)
        glDisable(GL_CULL_FACE);
      else
        glEnable(GL_CULL_FACE);
      if (it.key & 1u) {
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        glDepthMask(GL_FALSE);
      } else {
        glDisable(GL_BLEND);
        glDepthMask(GL_TRUE);
      }
      glUseProgram(I.mainProgs[Impl::Variant((it.key & 4u) != 0, useShadow, softShadow)]);
      lastKey = it.key;
    }
    glBindVertexArray(it.mesh->vao);
    I.BindInstances(first);
    glDrawElementsInstanced(GL_TRIANGLES, it.mesh->count, GL_UNSIGNED_INT, nullptr, static_cast<GLsizei>(count));
    stats_.drawCalls++;
    stats_.instances += static_cast<int>(count);
    stats_.triangles += it.mesh->triangles * static_cast<int64_t>(count);
    I.Submitted(it.mesh->triangles * static_cast<int64_t>(count));
  }
  if (!skyDrawn) drawSky();

  // Leave a plain state for whoever draws next (the interface).
  glBindVertexArray(0);
  glUseProgram(0);
  glDepthMask(GL_TRUE);
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  glDisable(GL_BLEND);
  glFrontFace(GL_CCW);
  glBindTexture(GL_TEXTURE_2D, 0);
  // CPU time spent in this call; work the driver does later isn't in it.
  stats_.renderMs = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
}

}  // namespace eng
