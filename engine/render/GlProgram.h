#pragma once
// A linked GLSL program. Needs a current context.
#include <GLES3/gl3.h>

#include <string>

namespace eng::render {

class GlProgram {
public:
    GlProgram() = default;
    ~GlProgram();
    GlProgram(GlProgram&& o) noexcept : id_(o.id_) { o.id_ = 0; }
    GlProgram& operator=(GlProgram&& o) noexcept;
    GlProgram(const GlProgram&) = delete;
    GlProgram& operator=(const GlProgram&) = delete;

    // Compiles both stages with `defines` ("#define X\n" lines) after the version line
    // and links them. False, with the driver's log in `error`, on failure.
    bool Build(const char* vertex, const char* fragment, const std::string& defines, std::string& error);
    GLint Uniform(const char* name) const { return glGetUniformLocation(id_, name); }
    GLuint id() const { return id_; }
    void Use() const { glUseProgram(id_); }

private:
    GLuint id_ = 0;
};

}  // namespace eng::render
