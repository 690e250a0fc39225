#pragma once

#include <glm/vec4.hpp>
#include <string>

#include "platform/core/Component.hpp"

namespace rr {

enum class ImageFillMethod { None, Horizontal, Vertical, Radial };

// A sprite drawn over its object's rect, tinted, optionally filled in part (a gauge).
// With raycastTarget on it takes the pointer, so it blocks whatever lies beneath.
class Image : public Component {
public:
    std::string sprite;  // the sprite's asset name; empty draws a plain tinted rect
    glm::vec4 color{1.0f, 1.0f, 1.0f, 1.0f};
    ImageFillMethod fillMethod = ImageFillMethod::None;
    bool raycastTarget = true;

    float FillAmount() const { return fillAmount_; }
    // Clamped to 0..1; a NaN is refused with an error line.
    void SetFillAmount(float amount);

private:
    float fillAmount_ = 1.0f;
};

}  // namespace rr
