#pragma once
// A linked GLSL program. Shader bodies are written once in the subset shared by
// GLSL 3.30 and GLSL ES 3.00; only the version line is prepended here.
#include <string>
#include <string_view>
#include <unordered_map>

#include "backend/sdl/Result.hpp"

namespace skyramp {

class GlProgram {
 public:
  GlProgram() = default;
  GlProgram(const GlProgram&) = delete;
  GlProgram& operator=(const GlProgram&) = delete;
  GlProgram(GlProgram&& o) noexcept;
  GlProgram& operator=(GlProgram&& o) noexcept;
  ~GlProgram();

  // Compiles and links; the error carries the driver's log.
  static sdl::Result<GlProgram> Build(std::string_view name, std::string_view vertexBody,
                                      std::string_view fragmentBody);
  // "#version 330 core" on desktop GL, "#version 300 es" + precisions on GLES.
  static std::string VersionHeader();

  void Use() const;
  // -1 when the uniform is unused (the driver may drop it); cached.
  int Uniform(const char* name) const;
  unsigned id() const { return id_; }

 private:
  unsigned id_ = 0;
  mutable std::unordered_map<std::string, int> uniforms_;
};

}  // namespace skyramp
