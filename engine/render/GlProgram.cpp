/*
 * Compiles a vertex and a fragment shader from source text and links them into one GL program.
 * Build works on local objects and replaces the held program only after a successful link, so a
 * failed rebuild leaves the previous one usable.
 */
#include "engine/render/GlProgram.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace eng::render {

namespace {

std::string InfoLog(GLuint object, bool program) {
    GLint length = 0;
    program ? glGetProgramiv(object, GL_INFO_LOG_LENGTH, &length) : glGetShaderiv(object, GL_INFO_LOG_LENGTH, &length);
    // At least one zero byte, so an empty log still gives a terminated string.
    std::vector<char> log(static_cast<size_t>(std::max(length, 1)), '\0');
    program ? glGetProgramInfoLog(object, length, nullptr, log.data())
            : glGetShaderInfoLog(object, length, nullptr, log.data());
    return log.data();
}

GLuint Compile(GLenum stage, const std::string& source, std::string& error) {
    GLuint s = glCreateShader(stage);
    const char* text = source.c_str();
    glShaderSource(s, 1, &text, nullptr);
    glCompileShader(s);
    GLint ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        error = std::string(stage == GL_VERTEX_SHADER ? "vertex" : "fragment") + " shader: " + InfoLog(s, false);
        // The log is read before this, as it goes with the shader.
        glDeleteShader(s);
        return 0;
    }
    return s;
}

}  // namespace

GlProgram::~GlProgram() {
    if (id_) glDeleteProgram(id_);
}

GlProgram& GlProgram::operator=(GlProgram&& o) noexcept {
    if (this != &o) {
        if (id_) glDeleteProgram(id_);
        id_ = std::exchange(o.id_, 0);
    }
    return *this;
}

bool GlProgram::Build(const char* vertex, const char* fragment, const std::string& defines, std::string& error) {
    // GLSL ES wants the version line first, so the sources must not carry their own.
    const std::string header = "#version 300 es\n" + defines;
    GLuint vs = Compile(GL_VERTEX_SHADER, header + vertex, error);
    if (!vs) return false;
    GLuint fs = Compile(GL_FRAGMENT_SHADER, header + fragment, error);
    if (!fs) {
        glDeleteShader(vs);
        return false;
    }
    GLuint p = glCreateProgram();
    glAttachShader(p, vs);
    glAttachShader(p, fs);
    glLinkProgram(p);
    // Both are still attached, so GL only marks them and frees them with the program.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(p, GL_LINK_STATUS, &ok);
    if (!ok) {
        error = "link: " + InfoLog(p, true);
        glDeleteProgram(p);
        return false;
    }
    // Uniform locations looked up in the old program must be fetched again after this.
    if (id_) glDeleteProgram(id_);
    id_ = p;
    return true;
}

}  // namespace eng::render
