/*
 * Builds an OpenGL program from two shader sources and remembers its uniform locations. The
 * constructor keeps the program only when both stages compile and the link succeeds; otherwise the
 * id stays 0.
 */
#include "platform/gl/GlProgram.h"

#include <epoxy/gl.h>

#include <string>

#include "platform/base/Log.h"

namespace engine {

namespace {

// Gives 0 on failure, which OpenGL never uses as a shader's name, so the constructor can test for
// it.
GLuint Compile(std::string_view name, GLenum kind, const char* source) {
  const GLuint shader = glCreateShader(kind);
  glShaderSource(shader, 1, &source, nullptr);
  glCompileShader(shader);
  GLint ok = GL_FALSE;
  glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
  if (ok == GL_TRUE) return shader;
  char message[1024] = {};
  glGetShaderInfoLog(shader, sizeof message, nullptr, message);
  Log::Error(std::string("GlProgram '") + std::string(name) + "': shader did not compile: " + message);
  glDeleteShader(shader);
  return 0;
}

}  // namespace

GlProgram::GlProgram(std::string_view name, const char* vertex_source, const char* fragment_source) {
  const GLuint vertex = Compile(name, GL_VERTEX_SHADER, vertex_source);
  // Compiled even when the vertex stage failed, so one run logs the errors of both.
  const GLuint fragment = Compile(name, GL_FRAGMENT_SHADER, fragment_source);
  if (vertex != 0 && fragment != 0) {
    const GLuint program = glCreateProgram();
    glAttachShader(program, vertex);
    glAttachShader(program, fragment);
    glLinkProgram(program);
    GLint ok = GL_FALSE;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (ok == GL_TRUE) {
      program_ = program;
    } else {
      char message[1024] = {};
      glGetProgramInfoLog(program, sizeof message, nullptr, message);
      Log::Error(std::string("GlProgram '") + std::string(name) + "': did not link: " + message);
      glDeleteProgram(program);
    }
  }
  // After a link, deleting an attached shader only marks it; OpenGL frees it together with the
  // program.
  if (vertex != 0) glDeleteShader(vertex);
  if (fragment != 0) glDeleteShader(fragment);
}

GlProgram::~GlProgram() {
  if (program_ != 0) glDeleteProgram(program_);
}

int GlProgram::Uniform(const char* name) {
  const auto found = uniforms_.find(name);
  if (found != uniforms_.end()) return found->second;
  const int location = program_ != 0 ? glGetUniformLocation(program_, name) : -1;
  // A missing name is remembered as -1 too, and the glUniform calls ignore that location.
  uniforms_.emplace(name, location);
  return location;
}

}  // namespace engine
