#pragma once

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

namespace rr {

// An off-screen framebuffer (colour and depth) for drawing the 3D scene at a fraction of the
// window's size, then stretched over the window with linear filtering. For a scene that a
// nearly opaque full-screen panel covers: a software renderer's cost is per pixel, and behind
// such a panel the lost detail does not show.
class BackdropTarget {
public:
    BackdropTarget() = default;
    ~BackdropTarget();
    BackdropTarget(const BackdropTarget&) = delete;
    BackdropTarget& operator=(const BackdropTarget&) = delete;

    // Binds the target at `size` pixels (re-made when the size changes) and clears it; false
    // when the driver cannot make one (then draw at full size).
    bool Begin(glm::ivec2 size, glm::vec4 clear);
    // Stretches what was drawn over the window's framebuffer of `window` pixels and binds it.
    void PresentTo(glm::ivec2 window) const;
    unsigned Framebuffer() const { return fbo_; }

private:
    void Release();

    unsigned fbo_ = 0, color_ = 0, depth_ = 0;
    glm::ivec2 size_{0, 0};
    bool broken_ = false;
};

}  // namespace rr
