/*
 * Follows texture recipes from JSON to finished pixels, both for text written in the tests and for
 * the recipes in the game's asset folder. Inline text goes through Parse, which returns a recipe
 * or lets an AssetError out; named textures come from TextureLibrary, which looks under the root
 * held by AssetPaths. That root is static and shared, so it has to be set before a named texture
 * is asked for. The results are read back texel by texel with At.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "platform/assets/AssetError.hpp"
#include "platform/assets/AssetPaths.hpp"
#include "platform/assets/JsonReader.hpp"
#include "platform/render/Texture.hpp"
#include "platform/render/TextureLibrary.hpp"
#include "platform/render/TextureRecipe.hpp"

namespace rr {
namespace {

// The path is only a label here: nothing is read from disk, and error messages start with it. Text
// that is not JSON at all throws nlohmann's own exception before the reader exists, so bad recipes
// must still be well-formed JSON.
TextureRecipe Parse(const std::string& text) {
    const nlohmann::json json = nlohmann::json::parse(text);
    JsonReader reader(json, "textures/test.json");
    return TextureRecipe::FromJson(reader);
}

// Largest change in any single channel, 0 to 255. The texels are widened to int first because
// unsigned bytes would wrap: 10 - 20 would come out as 246, not as a distance of 10.
int Difference(const Texture& t, int x0, int y0, int x1, int y1) {
    const glm::ivec4 a(t.At(x0, y0)), b(t.At(x1, y1));
    const glm::ivec4 d = glm::abs(a - b);
    return std::max({d.r, d.g, d.b, d.a});
}

// Across the wrap (last column to first, last row to first) a tiling texture changes no
// more than between neighbours inside it: no seam where it repeats.
void ExpectTiles(const Texture& t) {
    // The width serves for rows and columns alike, so the texture has to be square.
    const int n = t.Width();
    int inside = 0, across = 0;
    for (int i = 0; i < n; ++i) {
        for (int k = 1; k < n; ++k) inside = std::max({inside, Difference(t, k - 1, i, k, i), Difference(t, i, k - 1, i, k)});
        across = std::max({across, Difference(t, n - 1, i, 0, i), Difference(t, i, n - 1, i, 0)});
    }
    // The bound is the texture's own roughest step, so a pattern with hard edges inside may jump
    // as far across the wrap.
    EXPECT_LE(across, inside) << t.Name();
}

class GameTextures : public ::testing::TestWithParam<const char*> {
protected:
    void SetUp() override { AssetPaths::SetRoot(RAMPRUSH_SOURCE_ASSETS); }
};

// Every recipe the game ships reads, makes the same pixels every time, and tiles.
TEST_P(GameTextures, ReadsIsTheSameEveryTimeAndTiles) {
    const std::shared_ptr<const Texture> texture = TextureLibrary::Get(GetParam());
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(TextureLibrary::Get(GetParam()), texture) << "read once and shared";
    ASSERT_EQ(texture->Pixels().size(), size_t(texture->Width() * texture->Height() * 4));
    // A second run from the same recipe must match byte for byte, so any randomness has to come
    // from the recipe alone.
    EXPECT_EQ(texture->Recipe()->Synthesize(), texture->Pixels());
    ExpectTiles(*texture);
}

INSTANTIATE_TEST_SUITE_P(Recipes, GameTextures,
                         ::testing::Values("road", "asphalt", "kerb", "hazard", "stripes", "checkered", "grass", "sand",
                                           "rock"));

TEST(TextureRecipe, TheRoadsMarkingsKeepTheirColourAndTheAsphaltTakesThePieces) {
    AssetPaths::SetRoot(RAMPRUSH_SOURCE_ASSETS);
    const std::shared_ptr<const Texture> road = TextureLibrary::Get("road");
    // Positions below multiply before dividing: at a width of 256, n * 4 / 100 is column 10, while
    // 4 / 100 alone would be 0.
    const int n = road->Width();
    // The edge line at 4 % across, the asphalt at a quarter.
    EXPECT_EQ(road->At(n * 4 / 100, 5).a, 0);
    EXPECT_GT(road->At(n * 4 / 100, 5).r, 200);
    EXPECT_EQ(road->At(n / 4, 5).a, 255);
    // The centre line is dashed: painted near the start of the tile, bare near its end.
    EXPECT_EQ(road->At(n / 2, n / 10).a, 0);
    EXPECT_EQ(road->At(n / 2, n * 9 / 10).a, 255);
}

TEST(TextureRecipe, PaintLayersCoverWhatTheySay) {
    // At 8 texels a side, each of the 2 x 2 checker cells is 4 texels wide, and a stripe of width
    // 0.25 covers columns 0 and 1. The stripes come later in the list, so they paint over the
    // checker.
    const TextureRecipe recipe = Parse(R"({"size": 8, "color": [0, 0, 0], "layers": [
        {"kind": "checker", "cells": [2, 2], "color": [1, 1, 1], "tint": 1},
        {"kind": "stripes", "axis": "u", "count": 1, "width": 0.25, "color": [1, 0, 0]}]})");
    const Texture t("test", std::make_shared<const TextureRecipe>(recipe));
    // Stripes cover the first quarter across (and leave no tint); the checker the rest.
    EXPECT_EQ(t.At(0, 0), glm::u8vec4(255, 0, 0, 0));
    EXPECT_EQ(t.At(2, 0), glm::u8vec4(0, 0, 0, 255));
    EXPECT_EQ(t.At(5, 0), glm::u8vec4(255, 255, 255, 255));
    // Column 5 and row 5 both lie in the second cell, so the cell indices add up to an even 2 and
    // the base colour shows; at (5, 0) they add up to 1 and the checker paints.
    EXPECT_EQ(t.At(5, 5), glm::u8vec4(0, 0, 0, 255));
}

TEST(TextureRecipe, ABadRecipeIsOneLineNamingTheField) {
    // Each message is only the start of what is expected; where it stops after the field's name,
    // the wording of the reason is left free.
    const struct {
        const char* json;
        const char* message;
    } cases[] = {
        {R"({"size": 100})", "textures/test.json: size: must be a power of two"},
        {R"({"layers": [{"kind": "plaid"}]})", "textures/test.json: layers[0].kind:"},
        {R"({"layers": [{"kind": "noise", "cells": 6}]})", "textures/test.json: layers[0].cells: must be a power of two"},
        {R"({"layers": [{"kind": "noise", "cells": 64, "octaves": 4}]})", "textures/test.json: layers[0].octaves:"},
        {R"({"layers": [{"kind": "stripes", "count": 3, "slant": 0.5}]})", "textures/test.json: layers[0].slant:"},
        {R"({"layers": [{"kind": "line", "widht": 0.1}]})", "textures/test.json: layers[0]"},
    };
    for (const auto& c : cases) {
        try {
            Parse(c.json);
            ADD_FAILURE() << c.json << " was taken";
        } catch (const AssetError& e) {
            const std::string message = e.what();
            // Searching backwards from position 0 can match only at the start, so this tests for a
            // prefix.
            EXPECT_EQ(message.rfind(c.message, 0), 0u) << message;
            EXPECT_EQ(message.find('\n'), std::string::npos) << message;
        }
    }
}

TEST(TextureLibrary, AMissingRecipeNamesItsFile) {
    AssetPaths::SetRoot(RAMPRUSH_SOURCE_ASSETS);
    try {
        TextureLibrary::Get("no_such_texture");
        ADD_FAILURE() << "a missing recipe was taken";
    } catch (const AssetError& e) {
        EXPECT_EQ(e.File(), "textures/no_such_texture.json");
    }
}

}  // namespace
}  // namespace rr
