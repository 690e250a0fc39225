/*
 * Compiles a vertex and a fragment shader, links them into one program and sets its uniforms by
 * name. Build replaces the held program only once the new one has linked, so a failed rebuild
 * leaves the earlier one usable. The setters write to whichever program is in use, so Use must
 * come before them.
 */
#include "desktop/GlProgram.hpp"

#include <epoxy/gl.h>
#include <algorithm>
#include <glm/gtc/type_ptr.hpp>
#include <vector>

namespace rr {
namespace {

std::string InfoLog(GLuint object, bool program) {
    GLint length = 0;
    program ? glGetProgramiv(object, GL_INFO_LOG_LENGTH, &length) : glGetShaderiv(object, GL_INFO_LOG_LENGTH, &length);
    // The reported length counts the closing null and is 0 when there is no log; at least one byte
    // keeps the text terminated.
    std::vector<char> text(static_cast<size_t>(std::max(length, 1)), '\0');
    program ? glGetProgramInfoLog(object, length, nullptr, text.data())
            : glGetShaderInfoLog(object, length, nullptr, text.data());
    std::string log(text.data());
    while (!log.empty() && (log.back() == '\n' || log.back() == ' ')) log.pop_back();
    // Line breaks inside the log become spaces, so the error stays on one line.
    for (char& c : log)
        if (c == '\n') c = ' ';
    return log;
}

// Returns 0 on failure, which OpenGL never gives out as a shader name; the failed shader is
// already deleted by then.
GLuint Compile(GLenum kind, const char* source, const std::string& name, std::string& error) {
    GLuint shader = glCreateShader(kind);
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    GLint ok = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (ok == GL_TRUE) return shader;
    error = name + (kind == GL_VERTEX_SHADER ? " vertex" : " fragment") + " shader: " + InfoLog(shader, false);
    glDeleteShader(shader);
    return 0;
}

}  // namespace

GlProgram::~GlProgram() {
    if (id_) glDeleteProgram(id_);
}

bool GlProgram::Build(const std::string& name, const char* vertexSource, const char* fragmentSource,
                      std::string& error) {
    GLuint vs = Compile(GL_VERTEX_SHADER, vertexSource, name, error);
    if (!vs) return false;
    GLuint fs = Compile(GL_FRAGMENT_SHADER, fragmentSource, name, error);
    if (!fs) {
        glDeleteShader(vs);
        return false;
    }
    GLuint program = glCreateProgram();
    glAttachShader(program, vs);
    glAttachShader(program, fs);
    glLinkProgram(program);
    // An attached shader is only marked for deletion and goes with its program, so this is right
    // whether or not linking worked.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = GL_FALSE;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (ok != GL_TRUE) {
        error = name + " program: " + InfoLog(program, true);
        glDeleteProgram(program);
        return false;
    }
    if (id_) glDeleteProgram(id_);
    id_ = program;
    return true;
}

void GlProgram::Use() const { glUseProgram(id_); }

// Gives -1 for a uniform that is absent or was optimised away, and OpenGL silently ignores writes
// to -1. Locations belong to one linked program, so a kept one must be fetched again after a
// rebuild.
int GlProgram::Location(const char* uniform) const { return glGetUniformLocation(id_, uniform); }

void GlProgram::Set(const char* uniform, int value) const { glUniform1i(Location(uniform), value); }
void GlProgram::Set(const char* uniform, float value) const { glUniform1f(Location(uniform), value); }
void GlProgram::Set(const char* uniform, const glm::vec3& value) const {
    glUniform3fv(Location(uniform), 1, glm::value_ptr(value));
}
void GlProgram::Set(const char* uniform, const glm::vec4& value) const {
    glUniform4fv(Location(uniform), 1, glm::value_ptr(value));
}
void GlProgram::Set(const char* uniform, const glm::mat4& value) const {
    // GL_FALSE means no transposing: glm already stores matrices column by column, as OpenGL
    // expects.
    glUniformMatrix4fv(Location(uniform), 1, GL_FALSE, glm::value_ptr(value));
}

}  // namespace rr
