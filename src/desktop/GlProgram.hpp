#pragma once

#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <string>

namespace rr {

// One linked GLSL program. A shader that does not compile or link is an error text (with
// the driver's log), never an abort: the face reports it and draws without that pass.
class GlProgram {
public:
    GlProgram() = default;
    ~GlProgram();
    GlProgram(const GlProgram&) = delete;
    GlProgram& operator=(const GlProgram&) = delete;

    // `name` labels the errors ("mesh shader: ...").
    bool Build(const std::string& name, const char* vertexSource, const char* fragmentSource, std::string& error);
    bool Valid() const { return id_ != 0; }
    void Use() const;
    unsigned Id() const { return id_; }

    int Location(const char* uniform) const;
    void Set(const char* uniform, int value) const;
    void Set(const char* uniform, float value) const;
    void Set(const char* uniform, const glm::vec3& value) const;
    void Set(const char* uniform, const glm::vec4& value) const;
    void Set(const char* uniform, const glm::mat4& value) const;

private:
    unsigned id_ = 0;
};

}  // namespace rr
