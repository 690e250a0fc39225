#pragma once

#include <cstdint>
#include <string>

namespace rr {

class JsonReader;

// How the simulated ads network behaves (assets/settings/ad_network.json).
struct AdNetworkSettings {
    static constexpr const char* kFile = "settings/ad_network.json";

    // Share of loads answered with an ad, 0..1.
    float fillRate = 1.0f;
    // Seconds of real time before a load (or the start-up) answers.
    float latency = 0.5f;
    // Seconds a full-screen ad plays; a rewarded ad earns once it has played this long.
    float fullScreenLength = 5.0f;
    // Seeds the fill draws, so a run can be repeated.
    std::uint32_t seed = 1;
    // What one impression pays.
    std::int64_t paidValueMicros = 1500;
    std::string currencyCode = "USD";
    // What a rewarded ad grants.
    std::string rewardType = "coins";
    double rewardAmount = 1.0;
    // The device's screen in density-independent pixels (landscape).
    int screenWidth = 732;
    int screenHeight = 412;

    // Every field is optional; a present one must be valid. Throws AssetError.
    static AdNetworkSettings FromJson(const JsonReader& reader);
    // Reads kFile under the assets root. Throws AssetError naming the file and the field.
    static AdNetworkSettings Load();
};

}  // namespace rr
