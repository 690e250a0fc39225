#pragma once

#include <cstdint>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <string>
#include <vector>

namespace rr {

class JsonReader;

// How a texture is made: a square of `size` pixels filled with a colour, then painted over
// by its layers in order. Every layer repeats a whole number of times across the square, so
// the texture tiles without a seam. Coordinates u (across) and v (along) run from 0 to 1.
// - "noise": Perlin noise of `cells` cells across (a power of two) and `octaves` octaves,
//   each twice as fine and half as strong. Without a colour it is grain: the colour is
//   brightened or darkened by up to `amount`. With a `color`, patches of that colour cover
//   the places where the noise is above `threshold` (-1 to 1), `amount` of the way.
// - "stripes": `count` bands along `axis` ("u" or "v"), each `width` (share of a band)
//   painted; `slant` leans them (bands shift by slant × the other coordinate; a whole number
//   times count, so they still tile), and `mirror` leans them from the middle out (chevrons).
// - "checker": squares of `cells` [across, along], every other one painted.
// - "line": a line along v at u = `at`, `width` wide; with `dashes` it is that many dashes
//   per tile, each `dash` of its period long.
// Painted layers have a `color` and a `tint`: the alpha they leave, how much the piece's own
// colour will tint them (see Texture).
struct TextureRecipe {
    enum class Kind { Noise, Stripes, Checker, Line };
    struct Layer {
        Kind kind = Kind::Noise;
        glm::vec3 color{1.0f};
        bool colored = false;  // noise: patches of `color` rather than grain
        float tint = 1.0f;
        // noise
        int cells = 8;
        int octaves = 3;
        float amount = 0.1f;
        float threshold = 0.0f;
        int seed = 0;
        // stripes
        int count = 4;
        bool alongU = false;
        float width = 0.5f;
        float slant = 0.0f;
        bool mirror = false;
        // checker
        glm::ivec2 checkerCells{2, 2};
        // line
        float at = 0.5f;
        float lineWidth = 0.02f;
        int dashes = 0;
        float dash = 0.5f;
    };

    std::string file;  // "textures/asphalt.json", as errors name it
    int size = 256;
    glm::vec3 color{1.0f};
    float tint = 1.0f;
    std::vector<Layer> layers;

    static TextureRecipe FromJson(JsonReader& r);
    // size × size × 4 bytes, row 0 at v = 0; the same bytes every time.
    std::vector<std::uint8_t> Synthesize() const;
};

}  // namespace rr
