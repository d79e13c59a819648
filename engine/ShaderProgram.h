#pragma once
// Building a GLSL ES program from its two stages, shared by the world and interface renderers.

namespace eng {

// Compiles and links a vertex and a fragment shader. Returns the program, or 0 (with the
// compiler's or linker's message in the log, prefixed by `label`) when either step fails.
unsigned LinkShaderProgram(const char* vertexSource, const char* fragmentSource, const char* label);

}  // namespace eng
