#include "engine/ShaderProgram.h"

#include <GLES3/gl3.h>

#include <string>

#include "engine/Log.h"

namespace eng {

namespace {

GLuint Compile(GLenum type, const char* src, const char* label) {
  GLuint s = glCreateShader(type);
  glShaderSource(s, 1, &src, nullptr);
  glCompileShader(s);
  GLint ok = 0;
  glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    char log[2048];
    glGetShaderInfoLog(s, sizeof log, nullptr, log);
    Log::Error(std::string(label) + ": compile failed: " + log);
    glDeleteShader(s);
    return 0;
  }
  return s;
}

}  // namespace

unsigned LinkShaderProgram(const char* vertexSource, const char* fragmentSource, const char* label) {
  GLuint vs = Compile(GL_VERTEX_SHADER, vertexSource, label);
  GLuint fs = Compile(GL_FRAGMENT_SHADER, fragmentSource, label);
  if (!vs || !fs) {
    if (vs) glDeleteShader(vs);
    if (fs) glDeleteShader(fs);
    return 0;
  }
  GLuint p = glCreateProgram();
  glAttachShader(p, vs);
  glAttachShader(p, fs);
  glLinkProgram(p);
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
  return p;
}

}  // namespace eng
