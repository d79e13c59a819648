#pragma once
// Building a GLSL ES program from its two stages, shared by the world and interface renderers.

#include <string>

namespace eng {

// Compiles and links a vertex and a fragment shader. Returns the program, or 0 (with the
// compiler's or linker's message in the log, prefixed by `label`) when either step fails.
// With a cache folder set and a driver that offers program binaries, a linked program is kept
// there and loaded from it at the next start; a binary the driver refuses (a new driver, other
// sources) is built again and replaced.
unsigned LinkShaderProgram(const char* vertexSource, const char* fragmentSource, const char* label);

// Lets the driver free its compiler's own tables (Mesa's built-in functions and types, about six
// megabytes) when a program was compiled since the last call; the next compile makes them again.
// The application calls it after each drawn frame, so a frame that builds several programs pays
// for the tables once.
void ReleaseShaderCompilerIfUsed();

// Where linked programs are kept (empty: nowhere, the default). The game puts them beside its
// settings file.
void SetShaderCacheDir(const std::string& dir);

// What the cache did so far in this process (for the log and tests).
struct ShaderCacheStats {
  int loaded = 0;   // programs taken from the cache
  int stored = 0;   // programs built and written to it
  int refused = 0;  // cached binaries the driver would not take
  int built = 0;    // programs compiled from source
  double ms = 0.0;  // time spent making programs
};
ShaderCacheStats GetShaderCacheStats();

}  // namespace eng
