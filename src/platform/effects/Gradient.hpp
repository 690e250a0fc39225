#pragma once

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <vector>

namespace rr {

// A colour over 0..1 (a particle's life): colour keys and alpha keys, each interpolated
// linearly between its neighbours and held flat before the first and after the last.
class Gradient {
public:
    struct ColorKey {
        float time;
        glm::vec3 color;
    };
    struct AlphaKey {
        float time;
        float alpha;
    };

    // Opaque white all along.
    Gradient();
    // Keys in any order; times are clamped to 0..1. No keys of a kind means white / opaque.
    Gradient(std::vector<ColorKey> colors, std::vector<AlphaKey> alphas);
    // From one colour to another, alpha included.
    static Gradient Between(glm::vec4 from, glm::vec4 to);

    glm::vec4 Evaluate(float t) const;

    const std::vector<ColorKey>& ColorKeys() const { return colors_; }
    const std::vector<AlphaKey>& AlphaKeys() const { return alphas_; }

private:
    std::vector<ColorKey> colors_;
    std::vector<AlphaKey> alphas_;
};

}  // namespace rr
