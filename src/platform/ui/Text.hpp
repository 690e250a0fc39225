/*
 * Holds a label's string, size, colour and one of nine anchor positions as plain public fields,
 * written directly with no setter to announce a change.
 */
#pragma once

#include <glm/vec4.hpp>
#include <string>

#include "platform/core/Component.hpp"

namespace rr {

enum class TextAlignment {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight,
};

// A label drawn inside its object's rect.
class Text : public Component {
public:
    std::string text;
    float fontSize = 24.0f;
    glm::vec4 color{1.0f, 1.0f, 1.0f, 1.0f};
    TextAlignment alignment = TextAlignment::MiddleCenter;
};

}  // namespace rr
