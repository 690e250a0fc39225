/*
 * Reads a picture's recipe from JSON and paints it into RGBA8 pixels. FromJson sends each layer to
 * the reader for its kind, which checks ranges and whether the pattern tiles. Synthesize then
 * starts each texel from the base colour and lays the layers over it in their listed order,
 * through Apply. Patterns are worked out from u and v in 0..1, not from pixel numbers, and a
 * texel's alpha carries the tint. Synthesize checks nothing again, so a recipe filled in another
 * way must keep the same limits.
 */
#include "platform/render/TextureRecipe.hpp"

#include <algorithm>
#include <cmath>
#include <glm/common.hpp>
#include <glm/vec4.hpp>
#include <stb/stb_perlin.h>

#include "platform/assets/JsonReader.hpp"

namespace rr {
namespace {

using Layer = TextureRecipe::Layer;
using Kind = TextureRecipe::Kind;

// Clearing the lowest set bit leaves nothing when there was only one: 8 & 7 is 0, but 6 & 5 is 4.
bool PowerOfTwo(int n) { return n > 0 && (n & (n - 1)) == 0; }

void ReadPaint(JsonReader& r, Layer& layer) {
    layer.color = r.Vec3("color", glm::vec3(1.0f));
    // Paint defaults to tint 0 and so keeps its own colour, while the recipe's base defaults to 1.
    layer.tint = r.Float("tint", 0.0f, 0.0f, 1.0f);
}

Layer ReadNoise(JsonReader& r) {
    r.AllowOnly({"kind", "cells", "octaves", "amount", "threshold", "seed", "color", "tint"});
    Layer l;
    l.kind = Kind::Noise;
    l.cells = r.Int("cells", 8, 1, 256);
    if (!PowerOfTwo(l.cells)) r.Fail("cells", "must be a power of two, so that the noise tiles");
    // Each octave doubles the cells: 64 cells with 3 octaves end at 64 << 2 = 256 and pass, with 4
    // they end at 512 and fail.
    l.octaves = r.Int("octaves", 3, 1, 6);
    // The noise repeats every 256 cells whatever is asked: finer octaves would not tile.
    if (l.cells << (l.octaves - 1) > 256) r.Fail("octaves", "too many for that many cells (at most 256 cells finest)");
    l.amount = r.Float("amount", 0.1f, 0.0f, 1.0f);
    l.threshold = r.Float("threshold", 0.0f, -1.0f, 1.0f);
    l.seed = r.Int("seed", 0, 0, 255);
    // Having a colour changes what the layer does: with one it paints patches, without one it only
    // lightens and darkens what lies below, and the threshold plays no part.
    l.colored = r.Has("color");
    if (l.colored) ReadPaint(r, l);
    return l;
}

Layer ReadStripes(JsonReader& r) {
    r.AllowOnly({"kind", "count", "axis", "width", "slant", "mirror", "color", "tint"});
    Layer l;
    l.kind = Kind::Stripes;
    l.count = r.Int("count", 4, 1, 256);
    l.alongU = r.Enum<bool>("axis", {{"u", true}, {"v", false}}, false);
    l.width = r.Float("width", 0.5f, 0.0f, 1.0f);
    l.slant = r.Float("slant", 0.0f, -16.0f, 16.0f);
    l.mirror = r.Bool("mirror", false);
    // The number of stripes the pattern shifts by from one edge of the picture to the other. A
    // slant of 0.5 with 4 stripes shifts by 2 and meets itself; 0.3 shifts by 1.2 and would leave
    // a visible step.
    const float shift = l.slant * float(l.count);
    // Mirrored stripes lean by the distance from the middle, which is 0.5 at both edges, so they
    // meet there with any slant.
    if (!l.mirror && std::abs(shift - std::round(shift)) > 1e-4f)
        r.Fail("slant", "times count must be a whole number, so that the stripes tile");
    ReadPaint(r, l);
    return l;
}

Layer ReadChecker(JsonReader& r) {
    r.AllowOnly({"kind", "cells", "color", "tint"});
    Layer l;
    l.kind = Kind::Checker;
    const glm::vec2 cells = r.Vec2("cells", glm::vec2(2.0f));
    // Comparing with the floor refuses fractions such as 2.5, which the cast below would silently
    // cut.
    if (cells.x < 1 || cells.y < 1 || cells.x > 256 || cells.y > 256 || cells != glm::floor(cells))
        r.Fail("cells", "must be two whole numbers from 1 to 256");
    l.checkerCells = glm::ivec2(cells);
    ReadPaint(r, l);
    return l;
}

Layer ReadLine(JsonReader& r) {
    r.AllowOnly({"kind", "at", "width", "dashes", "dash", "color", "tint"});
    Layer l;
    l.kind = Kind::Line;
    l.at = r.Float("at", 0.5f, 0.0f, 1.0f);
    l.lineWidth = r.Float("width", 0.02f, 0.0f, 1.0f);
    // With 0 dashes the line is unbroken and `dash` has no effect.
    l.dashes = r.Int("dashes", 0, 0, 256);
    l.dash = r.Float("dash", 0.5f, 0.0f, 1.0f);
    ReadPaint(r, l);
    return l;
}

Layer ReadLayer(JsonReader& r) {
    const Kind kind = r.Enum<Kind>("kind", {{"noise", Kind::Noise}, {"stripes", Kind::Stripes},
                                             {"checker", Kind::Checker}, {"line", Kind::Line}});
    switch (kind) {
        case Kind::Noise: return ReadNoise(r);
        case Kind::Stripes: return ReadStripes(r);
        case Kind::Checker: return ReadChecker(r);
        case Kind::Line: return ReadLine(r);
    }
    return ReadNoise(r);
}

// Also right below zero, as a negative slant needs: -0.25 gives 0.75.
float Fract(float x) { return x - std::floor(x); }

// Octaves of tiling Perlin noise at (u, v) in 0..1: roughly -1 to 1.
float Noise(const Layer& l, float u, float v) {
    float sum = 0.0f, weight = 1.0f, total = 0.0f;
    int cells = l.cells;
    for (int o = 0; o < l.octaves; ++o) {
        // Passing the cell count as the wrap makes the noise at u or v = 1 meet that at 0. Each
        // octave has its own seed, so that the finer ones do not repeat the coarse pattern.
        sum += weight * stb_perlin_noise3_seed(u * float(cells), v * float(cells), 0.5f, cells, cells, 0, l.seed + o);
        // Dividing by the summed weights keeps the range the same for any number of octaves: three
        // sum to 1 + 0.5 + 0.25 = 1.75.
        total += weight;
        weight *= 0.5f;
        cells *= 2;
    }
    // Perlin noise seldom strays past ±0.7: stretched so that thresholds read as shares.
    return std::clamp(sum / total * 1.6f, -1.0f, 1.0f);
}

// How much of the layer's paint covers (u, v), 0 to 1.
float Cover(const Layer& l, float u, float v) {
    switch (l.kind) {
        case Kind::Stripes: {
            const float along = l.alongU ? u : v, other = l.alongU ? v : u;
            const float lean = l.mirror ? std::abs(other - 0.5f) : other;
            // With 4 stripes of width 0.5 and no slant, along = 0.3 gives 1.2, whose fraction 0.2
            // is painted; 0.4 gives 1.6, and 0.6 is not.
            return Fract(float(l.count) * (along + l.slant * lean)) < l.width ? 1.0f : 0.0f;
        }
        case Kind::Checker: {
            const int cu = int(std::floor(u * float(l.checkerCells.x))), cv = int(std::floor(v * float(l.checkerCells.y)));
            // The cell at the origin has an even sum and stays bare.
            return (cu + cv) % 2 == 1 ? 1.0f : 0.0f;
        }
        case Kind::Line: {
            const bool across = std::abs(u - l.at) < l.lineWidth * 0.5f;
            const bool on = l.dashes == 0 || Fract(v * float(l.dashes)) < l.dash;
            return across && on ? 1.0f : 0.0f;
        }
        case Kind::Noise: {
            const float n = Noise(l, u, v);
            // A soft edge 0.3 wide, centred on the threshold: noise 0.15 below it gives no paint,
            // noise on it half of `amount`, and 0.15 above it the full `amount`.
            return l.amount * std::clamp((n - l.threshold) / 0.3f + 0.5f, 0.0f, 1.0f);
        }
    }
    return 0.0f;
}

void Apply(const Layer& l, float u, float v, glm::vec4& texel) {
    if (l.kind == Kind::Noise && !l.colored) {
        // An amount of 0.1 scales the colour by 0.9 to 1.1 and leaves the tint alone. The result
        // may pass 1 until Synthesize clamps it.
        texel = glm::vec4(glm::vec3(texel) * (1.0f + l.amount * Noise(l, u, v)), texel.a);
        return;
    }
    const float c = Cover(l, u, v);
    // Alpha is mixed along with the colour, so half-covered texels also get a tint halfway
    // between.
    if (c > 0.0f) texel = glm::mix(texel, glm::vec4(l.color, l.tint), c);
}

}  // namespace

TextureRecipe TextureRecipe::FromJson(JsonReader& r) {
    r.AllowOnly({"size", "color", "tint", "layers"});
    TextureRecipe recipe;
    recipe.file = r.File();
    recipe.size = r.Int("size", 256, 4, 1024);
    if (!PowerOfTwo(recipe.size)) r.Fail("size", "must be a power of two");
    recipe.color = r.Vec3("color", glm::vec3(1.0f));
    recipe.tint = r.Float("tint", 1.0f, 0.0f, 1.0f);
    // Order matters: a later layer covers the earlier ones.
    recipe.layers = r.ArrayOrEmpty("layers", [](JsonReader& layer) { return ReadLayer(layer); });
    return recipe;
}

std::vector<std::uint8_t> TextureRecipe::Synthesize() const {
    std::vector<std::uint8_t> pixels(size_t(size) * size_t(size) * 4);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            // Samples texel centres: a size of 4 gives 0.125, 0.375, 0.625 and 0.875. As 1 is not
            // reached, checker cells stay below their count.
            const float u = (float(x) + 0.5f) / float(size), v = (float(y) + 0.5f) / float(size);
            glm::vec4 texel(color, tint);
            for (const Layer& layer : layers) Apply(layer, u, v, texel);
            const size_t i = (size_t(y) * size_t(size) + size_t(x)) * 4;
            // The clamp comes before the cast, since a value above 255 would wrap round to a dark
            // one; 0.5 becomes 127.5 and rounds to 128.
            for (int c = 0; c < 4; ++c)
                pixels[i + size_t(c)] = static_cast<std::uint8_t>(std::lround(std::clamp(texel[c], 0.0f, 1.0f) * 255.0f));
        }
    return pixels;
}

}  // namespace rr
