// The program-binary cache against a real offscreen GL ES context.
#include <gtest/gtest.h>

#include <GLES3/gl3.h>

#include <unistd.h>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "engine/Application.h"
#include "engine/ShaderProgram.h"

namespace fs = std::filesystem;

namespace {

const char* kVs = R"(#version 300 es
layout(location = 0) in vec3 aPos;
void main() { gl_Position = vec4(aPos, 1.0); }
)";
// The output reads uColor, which keeps the uniform active; a linker may drop an unused one, and
// its location would then be -1.
const char* kFs = R"(#version 300 es
precision mediump float;
uniform vec4 uColor;
out vec4 fragColor;
void main() { fragColor = uColor; }
)";

TEST(ShaderCache, KeepsLinkedProgramsAndRebuildsWhatTheDriverRefuses) {
  // The process id keeps test processes running at the same time out of each other's folders.
  const fs::path dir = fs::temp_directory_path() / ("sandreach_shaders_" + std::to_string(::getpid()));
  fs::remove_all(dir);
  // Mesa offers program binaries only with its own disk cache on: give it a scratch folder.
  ::setenv("MESA_SHADER_CACHE_DISABLE", "false", 1);
  ::setenv("MESA_SHADER_CACHE_DIR", (dir / "mesa").c_str(), 1);
  ::setenv("SDL_AUDIODRIVER", "dummy", 0);
  eng::AppConfig cfg;
  cfg.video = eng::AppConfig::Video::Offscreen;
  cfg.width = 64;
  cfg.height = 64;
  eng::Application app(cfg);
  // The result is stored first so that the variable below is set back before either outcome, skip
  // included.
  const bool gl = app.Init() && app.hasGraphics();
  ::setenv("MESA_SHADER_CACHE_DISABLE", "true", 1);
  if (!gl) GTEST_SKIP() << "no offscreen GL context here";
  // Stays 0 if the query fails, which also leads to the skip.
  GLint formats = 0;
  glGetIntegerv(GL_NUM_PROGRAM_BINARY_FORMATS, &formats);
  if (formats <= 0) GTEST_SKIP() << "this driver offers no program binaries";

  eng::SetShaderCacheDir((dir / "programs").string());
  // Counts are compared with this starting point, so programs linked earlier in the process don't
  // disturb them.
  const eng::ShaderCacheStats start = eng::GetShaderCacheStats();
  auto delta = [&] {
    eng::ShaderCacheStats s = eng::GetShaderCacheStats();
    return std::array<int, 4>{s.built - start.built, s.stored - start.stored, s.loaded - start.loaded,
                              s.refused - start.refused};
  };
  // built, stored, loaded, refused
  GLuint a = eng::LinkShaderProgram(kVs, kFs, "test shader");
  ASSERT_NE(a, 0u);
  EXPECT_EQ(delta(), (std::array<int, 4>{1, 1, 0, 0}));
  GLuint b = eng::LinkShaderProgram(kVs, kFs, "test shader");
  ASSERT_NE(b, 0u);
  // Same sources again: only loaded rises, so the program came from the stored file.
  EXPECT_EQ(delta(), (std::array<int, 4>{1, 1, 1, 0}));
  EXPECT_GE(glGetUniformLocation(b, "uColor"), 0);  // a working program, uniforms and all

  // A damaged file is refused, built again and replaced.
  ASSERT_EQ(std::distance(fs::directory_iterator(dir / "programs"), fs::directory_iterator()), 1);
  const fs::path file = fs::directory_iterator(dir / "programs")->path();
  {
    // Opening for both reading and writing keeps the existing contents; out alone would truncate
    // the file.
    std::fstream f(file, std::ios::in | std::ios::out | std::ios::binary);
    // Overwrites bytes 40 to 103 and leaves the first 40 as they were.
    f.seekp(40);
    const char junk[64] = {1, 2, 3, 4, 5, 6, 7, 8};
    f.write(junk, sizeof junk);
  }
  GLuint c = eng::LinkShaderProgram(kVs, kFs, "test shader");
  ASSERT_NE(c, 0u);
  // One refusal leads to one more build and one more store, while loaded stays at 1.
  EXPECT_EQ(delta(), (std::array<int, 4>{2, 2, 1, 1}));
  GLuint d = eng::LinkShaderProgram(kVs, kFs, "test shader");
  EXPECT_NE(d, 0u);
  // Loading succeeds again, so the rebuilt program replaced the damaged file.
  EXPECT_EQ(delta(), (std::array<int, 4>{2, 2, 2, 1}));
  // Other sources are another program.
  std::string other = std::string(kFs) + "// another\n";
  // The added comment changes only the text, not what the shader does, yet it still causes a third
  // build.
  EXPECT_NE(eng::LinkShaderProgram(kVs, other.c_str(), "test shader"), 0u);
  EXPECT_EQ(delta()[0], 3);

  // Runs while app, and with it the GL context, is still alive.
  for (GLuint p : {a, b, c, d}) glDeleteProgram(p);
  eng::SetShaderCacheDir("");
  fs::remove_all(dir);
}

}  // namespace
