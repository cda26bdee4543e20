#pragma once

#include <string>
#include <string_view>
#include <unordered_map>

namespace engine {

/// A linked vertex and fragment shader pair. Needs a current OpenGL 3.3 context for its
/// whole life. Invalid (Id() 0, logged with the compiler's message) when either fails.
class GlProgram {
 public:
  GlProgram(std::string_view name, const char* vertex_source, const char* fragment_source);
  ~GlProgram();
  GlProgram(const GlProgram&) = delete;
  GlProgram& operator=(const GlProgram&) = delete;

  [[nodiscard]] unsigned Id() const { return program_; }
  [[nodiscard]] bool Valid() const { return program_ != 0; }
  /// Location of a uniform, looked up once; -1 when the program has none of that name.
  [[nodiscard]] int Uniform(const char* name);

 private:
  unsigned program_ = 0;
  std::unordered_map<std::string, int> uniforms_;
};

}  // namespace engine
