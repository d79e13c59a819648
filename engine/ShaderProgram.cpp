/*
 * Turns a vertex and a fragment source into a linked GL program, going through an optional disk
 * cache of driver binaries. LinkShaderProgram times the inner Link, which tries the cached file
 * first and otherwise compiles both stages, links them and stores the result. The cache folder,
 * the counters and the compiled flag are process-wide and unlocked, and the GL calls need a
 * current context. SetShaderCacheDir affects only programs linked after it.
 */
#include "engine/ShaderProgram.h"

#include <GLES3/gl3.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <system_error>
#include <vector>

#include "engine/Log.h"

namespace eng {

namespace {

// Set by Compile, even for a shader that fails, and cleared on release. Programs loaded from the
// cache leave it alone.
bool g_compiledSinceRelease = false;

GLuint Compile(GLenum type, const char* src, const char* label) {
  g_compiledSinceRelease = true;
  GLuint s = glCreateShader(type);
  glShaderSource(s, 1, &src, nullptr);
  glCompileShader(s);
  GLint ok = 0;
  glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    char log[2048];
    // A longer driver message is cut to fit; GL ends it with a null within the given size.
    glGetShaderInfoLog(s, sizeof log, nullptr, log);
    Log::Error(std::string(label) + ": compile failed: " + log);
    glDeleteShader(s);
    return 0;
  }
  return s;
}

std::string g_cacheDir;
ShaderCacheStats g_stats;

// A cached program names what it was built from: both sources and the driver.
uint64_t Fnv(uint64_t h, const char* s) {
  // A null string, which glGetString can return, hashes like an empty one. The closing 0xff step
  // marks where each string ends, so "ab" + "c" and "a" + "bc" feed different sequences into the
  // hash.
  for (; s && *s; ++s) h = (h ^ static_cast<unsigned char>(*s)) * 1099511628211ull;
  return (h ^ 0xff) * 1099511628211ull;
}

std::string CacheFile(const char* vs, const char* fs) {
  uint64_t h = 1469598103934665603ull;
  h = Fnv(h, vs);
  h = Fnv(h, fs);
  // A driver update normally changes one of these strings and so the file name; the old file is
  // then simply not looked up.
  for (GLenum e : {GL_VENDOR, GL_RENDERER, GL_VERSION}) h = Fnv(h, reinterpret_cast<const char*>(glGetString(e)));
  char name[40];
  // Sixteen hex digits, ".bin" and the closing null take 21 of the 40 bytes.
  std::snprintf(name, sizeof name, "%016llx.bin", static_cast<unsigned long long>(h));
  return (std::filesystem::path(g_cacheDir) / name).string();
}

// OpenGL ES 3.0 lets a driver support no binary formats at all, in which case Link skips the
// cache.
bool BinariesOffered() {
  GLint formats = 0;
  glGetIntegerv(GL_NUM_PROGRAM_BINARY_FORMATS, &formats);
  return formats > 0;
}

constexpr char kMagic[8] = {'S', 'R', 'P', 'R', 'O', 'G', '1', '\n'};

GLuint LoadCached(const std::string& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) return 0;
  std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // The layout is 8 magic bytes, 4 bytes of binary format, then the driver's data, so anything
  // under 12 bytes is a miss. Such a file is not counted as refused, because the driver never saw
  // it.
  if (bytes.size() < sizeof kMagic + 4 || !std::equal(kMagic, kMagic + sizeof kMagic, bytes.begin())) return 0;
  GLenum format = 0;
  std::memcpy(&format, bytes.data() + sizeof kMagic, 4);
  const char* data = bytes.data() + sizeof kMagic + 4;
  const auto size = static_cast<GLsizei>(bytes.size() - sizeof kMagic - 4);
  GLuint p = glCreateProgram();
  glProgramBinary(p, format, data, size);
  GLint ok = 0;
  // The driver reports a binary it will not take through the link status, just like a failed link.
  glGetProgramiv(p, GL_LINK_STATUS, &ok);
  if (!ok) {
    glDeleteProgram(p);
    ++g_stats.refused;
    return 0;
  }
  ++g_stats.loaded;
  return p;
}

void Store(GLuint p, const std::string& file) {
  GLint length = 0;
  glGetProgramiv(p, GL_PROGRAM_BINARY_LENGTH, &length);
  // Failures in this function only lose the cached copy; the caller keeps its working program.
  if (length <= 0) return;
  std::vector<char> data(static_cast<std::size_t>(length));
  GLenum format = 0;
  GLsizei written = 0;
  glGetProgramBinary(p, length, &written, &format, data.data());
  if (glGetError() != GL_NO_ERROR || written <= 0) return;
  std::error_code ec;
  std::filesystem::create_directories(std::filesystem::path(file).parent_path(), ec);
  // Written beside and renamed, so a crash never leaves half a binary under the real name.
  const std::string temp = file + ".part";
  {
    // The inner block closes the stream before the rename below.
    std::ofstream out(temp, std::ios::binary | std::ios::trunc);
    out.write(kMagic, sizeof kMagic);
    out.write(reinterpret_cast<const char*>(&format), 4);
    out.write(data.data(), written);
    if (!out) return;
  }
  std::filesystem::rename(temp, file, ec);
  if (!ec) ++g_stats.stored;
}

}  // namespace

void SetShaderCacheDir(const std::string& dir) { g_cacheDir = dir; }

void ReleaseShaderCompilerIfUsed() {
  if (!g_compiledSinceRelease) return;
  g_compiledSinceRelease = false;
  glReleaseShaderCompiler();
}
ShaderCacheStats GetShaderCacheStats() { return g_stats; }

namespace {
unsigned Link(const char* vertexSource, const char* fragmentSource, const char* label);
}

unsigned LinkShaderProgram(const char* vertexSource, const char* fragmentSource, const char* label) {
  const auto start = std::chrono::steady_clock::now();
  const unsigned p = Link(vertexSource, fragmentSource, label);
  // Failed builds and cache hits are timed too.
  g_stats.ms += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
  return p;
}

namespace {
unsigned Link(const char* vertexSource, const char* fragmentSource, const char* label) {
  // With no folder set, the driver is not even asked.
  const bool cache = !g_cacheDir.empty() && BinariesOffered();
  std::string file;
  if (cache) {
    file = CacheFile(vertexSource, fragmentSource);
    if (GLuint p = LoadCached(file)) return p;
  }
  GLuint vs = Compile(GL_VERTEX_SHADER, vertexSource, label);
  GLuint fs = Compile(GL_FRAGMENT_SHADER, fragmentSource, label);
  // Both stages are compiled before this check, so one run logs the errors of both.
  if (!vs || !fs) {
    if (vs) glDeleteShader(vs);
    if (fs) glDeleteShader(fs);
    return 0;
  }
  GLuint p = glCreateProgram();
  // The hint has to be set before glLinkProgram, since it takes effect at the next link.
  if (cache) glProgramParameteri(p, GL_PROGRAM_BINARY_RETRIEVABLE_HINT, GL_TRUE);
  glAttachShader(p, vs);
  glAttachShader(p, fs);
  glLinkProgram(p);
  // Detached, the compiled stages go at once (an attached one lives, with its compiler's
  // tree, as long as the program).
  glDetachShader(p, vs);
  glDetachShader(p, fs);
  glDeleteShader(vs);
  glDeleteShader(fs);
  GLint ok = 0;
  glGetProgramiv(p, GL_LINK_STATUS, &ok);
  if (!ok) {
    char log[2048];
    glGetProgramInfoLog(p, sizeof log, nullptr, log);
    Log::Error(std::string(label) + ": link failed: " + log);
    glDeleteProgram(p);
    return 0;
  }
  ++g_stats.built;
  if (cache) Store(p, file);
  return p;
}
}  // namespace

}  // namespace eng
