/*
 * Turns a pair of shader bodies into a linked program and owns its GL handle. Build compiles both
 * stages through Compile, links them and returns either the program or an error text with the
 * driver's log. Ownership moves with the object, and uniform locations move along because they
 * belong to that one program.
 */
#include "backend/sdl/GlProgram.hpp"

#include <epoxy/gl.h>

#include <utility>
#include <vector>

namespace skyramp {

namespace {

std::string ShaderLog(GLuint shader) {
  GLint len = 0;
  glGetShaderiv(shader, GL_INFO_LOG_LENGTH, &len);
  // The buffer has at least one zeroed byte, so a length of 0 yields an empty string.
  std::vector<char> buf(static_cast<std::size_t>(std::max(len, 1)));
  glGetShaderInfoLog(shader, len, nullptr, buf.data());
  return std::string(buf.data());
}

std::string ProgramLog(GLuint program) {
  GLint len = 0;
  glGetProgramiv(program, GL_INFO_LOG_LENGTH, &len);
  std::vector<char> buf(static_cast<std::size_t>(std::max(len, 1)));
  glGetProgramInfoLog(program, len, nullptr, buf.data());
  return std::string(buf.data());
}

// Returns 0 and fills error on failure.
GLuint Compile(GLenum type, std::string_view body, std::string& error) {
  // GLSL wants the version line ahead of any other code, hence header first, body second.
  const std::string src = GlProgram::VersionHeader() + std::string(body);
  GLuint s = glCreateShader(type);
  const char* text = src.c_str();
  glShaderSource(s, 1, &text, nullptr);
  glCompileShader(s);
  GLint ok = GL_FALSE;
  glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
  if (ok != GL_TRUE) {
    error = (type == GL_VERTEX_SHADER ? "vertex shader: " : "fragment shader: ") + ShaderLog(s);
    glDeleteShader(s);
    return 0;
  }
  return s;
}

}  // namespace

std::string GlProgram::VersionHeader() {
  // The hashes in the scene shader need 32-bit integers: highp int on GLES.
  return epoxy_is_desktop_gl() ? "#version 330 core\n" : "#version 300 es\nprecision highp float;\nprecision highp int;\n";
}

sdl::Result<GlProgram> GlProgram::Build(std::string_view name, std::string_view vertexBody,
                                        std::string_view fragmentBody) {
  using R = sdl::Result<GlProgram>;
  std::string error;
  const GLuint vs = Compile(GL_VERTEX_SHADER, vertexBody, error);
  if (!vs) return R::Fail(std::string(name) + " " + error);
  const GLuint fs = Compile(GL_FRAGMENT_SHADER, fragmentBody, error);
  if (!fs) {
    // No program owns the vertex shader yet, so it is deleted by hand here.
    glDeleteShader(vs);
    return R::Fail(std::string(name) + " " + error);
  }
  GlProgram p;
  p.id_ = glCreateProgram();
  glAttachShader(p.id_, vs);
  glAttachShader(p.id_, fs);
  glLinkProgram(p.id_);
  // Deleting an attached shader just marks it; GL frees it once the program goes.
  glDeleteShader(vs);
  glDeleteShader(fs);
  GLint ok = GL_FALSE;
  glGetProgramiv(p.id_, GL_LINK_STATUS, &ok);
  // The log is copied into the error before p's destructor deletes the program.
  if (ok != GL_TRUE) return R::Fail(std::string(name) + " link: " + ProgramLog(p.id_));
  return R::Ok(std::move(p));
}

// Zeroing the source's handle keeps its destructor from deleting the moved program.
GlProgram::GlProgram(GlProgram&& o) noexcept : id_(std::exchange(o.id_, 0u)), uniforms_(std::move(o.uniforms_)) {}

GlProgram& GlProgram::operator=(GlProgram&& o) noexcept {
  if (this != &o) {
    if (id_) glDeleteProgram(id_);
    id_ = std::exchange(o.id_, 0u);
    uniforms_ = std::move(o.uniforms_);
  }
  return *this;
}

GlProgram::~GlProgram() {
  if (id_) glDeleteProgram(id_);
}

void GlProgram::Use() const { glUseProgram(id_); }

int GlProgram::Uniform(const char* name) const {
  // Misses are cached too: a name that gave -1 is not asked for again.
  auto it = uniforms_.find(name);
  if (it != uniforms_.end()) return it->second;
  const int loc = glGetUniformLocation(id_, name);
  uniforms_.emplace(name, loc);
  return loc;
}

}  // namespace skyramp
