#pragma once

#include <string>
#include <vector>

namespace rr {

class JsonReader;

// One of the game's own ads: a picture and the store page it leads to.
struct HouseAd {
    std::string adSprite;
    std::string adLink;
};

// The house ads of the build (assets/settings/house_ads.json), in the order they rotate.
struct HouseAdSettings {
    static constexpr const char* kFile = "settings/house_ads.json";

    float adChangeDelay = 3.0f;
    std::vector<HouseAd> ads;  // at least one

    static HouseAdSettings FromJson(const JsonReader& reader);
    // Throws AssetError naming the file and the field.
    static HouseAdSettings Load();
};

}  // namespace rr
