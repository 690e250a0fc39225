// The store's and garage's car pictures are drawn from assets/ui/sprites.json; the cars
// themselves are painted from their templates. A player must see the same colour on the
// shelf as on the turntable and the track.
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

namespace {

nlohmann::json Read(const std::string& relative) {
    std::ifstream in(std::string(RAMPRUSH_SOURCE_ASSETS) + "/" + relative);
    EXPECT_TRUE(in.good()) << relative;
    return in.good() ? nlohmann::json::parse(in) : nlohmann::json();
}

TEST(CarPicturesTest, EachCarsPictureHasItsPaint) {
    const nlohmann::json cars = Read("resources/S_AllCars.json")["cars"];
    const nlohmann::json pictures = Read("resources/S_MyResources.json")["CarButtonSprite"];
    const nlohmann::json sprites = Read("ui/sprites.json")["sprites"];
    ASSERT_TRUE(cars.is_array() && pictures.is_array() && sprites.is_object());
    // Picture i - 1 belongs to car i (the starter has none).
    ASSERT_EQ(pictures.size() + 1, cars.size());
    for (size_t i = 0; i < pictures.size(); ++i) {
        const std::string sprite = pictures[i];
        const nlohmann::json car = Read(cars[i + 1]["template"].get<std::string>());
        ASSERT_TRUE(sprites.contains(sprite)) << sprite;
        const nlohmann::json color = sprites[sprite]["color"];
        for (int c = 0; c < 3; ++c)
            EXPECT_NEAR(color[c].get<double>(), car["color"][c].get<double>(), 0.05)
                << sprite << " against " << car["name"] << ", channel " << c;
    }
}

}  // namespace
