/*
 * Turns the ad network's JSON settings into a checked AdNetworkSettings. FromJson starts from the
 * defaults in the header, rejects unknown names at each level, then reads each value through a
 * helper that checks its range or emptiness. The paid, reward and screen groups are read only when
 * present, each through a reader of its own, so a failure is reported against the reader that
 * holds the field.
 */
#include "platform/sdk/AdNetworkSettings.hpp"

#include "platform/assets/Assets.hpp"
#include "platform/assets/JsonReader.hpp"

#include <initializer_list>
#include <sstream>

namespace rr {
namespace {

std::string Number(float value) {
    std::ostringstream text;
    text << value;
    return text.str();
}

// A misspelt field would otherwise be ignored without a word.
void OnlyKnownFields(const JsonReader& r, std::initializer_list<const char*> known) {
    for (const auto& [key, value] : r.Json().items()) {
        bool found = false;
        for (const char* name : known) found = found || key == name;
        if (!found) r.Fail(key, "is not a known field");
    }
}

float FloatIn(const JsonReader& r, const std::string& key, float fallback, float low, float high) {
    const float value = r.Float(key, fallback);
    // Written as a negated range test so that NaN fails too: each comparison with NaN is false,
    // where "value < low || value > high" would let it through.
    if (!(value >= low && value <= high))
        r.Fail(key, "must be between " + Number(low) + " and " + Number(high) + ", got " + Number(value));
    return value;
}

int IntAtLeast(const JsonReader& r, const std::string& key, int fallback, int low) {
    const int value = r.Int(key, fallback);
    if (value < low) r.Fail(key, "must be at least " + std::to_string(low) + ", got " + std::to_string(value));
    return value;
}

std::string NonEmpty(const JsonReader& r, const std::string& key, const std::string& fallback) {
    std::string value = r.String(key, fallback);
    if (value.empty()) r.Fail(key, "must not be empty");
    return value;
}

}  // namespace

AdNetworkSettings AdNetworkSettings::FromJson(const JsonReader& r) {
    // A new field must be added here as well as read below, or files that use it are rejected.
    OnlyKnownFields(r, {"fillRate", "latency", "fullScreenLength", "seed", "paid", "reward", "screen"});
    AdNetworkSettings s;
    // The member's default doubles as the fallback, so an absent field keeps it and still passes
    // through the range check.
    s.fillRate = FloatIn(r, "fillRate", s.fillRate, 0.0f, 1.0f);
    s.latency = FloatIn(r, "latency", s.latency, 0.0f, 60.0f);
    s.fullScreenLength = FloatIn(r, "fullScreenLength", s.fullScreenLength, 0.0f, 600.0f);
    // Read as a signed int and checked against 0 first, so the cast never wraps a negative number
    // into a huge seed.
    s.seed = static_cast<std::uint32_t>(IntAtLeast(r, "seed", static_cast<int>(s.seed), 0));
    if (r.Has("paid")) {
        const JsonReader paid = r.Object("paid");
        OnlyKnownFields(paid, {"valueMicros", "currencyCode"});
        s.paidValueMicros = IntAtLeast(paid, "valueMicros", static_cast<int>(s.paidValueMicros), 0);
        s.currencyCode = NonEmpty(paid, "currencyCode", s.currencyCode);
    }
    if (r.Has("reward")) {
        const JsonReader reward = r.Object("reward");
        OnlyKnownFields(reward, {"type", "amount"});
        s.rewardType = NonEmpty(reward, "type", s.rewardType);
        // The amount passes through float on its way to the double: 0.1 in the file is stored as
        // about 0.1000000015.
        s.rewardAmount = FloatIn(reward, "amount", static_cast<float>(s.rewardAmount), 0.0f, 1e6f);
    }
    if (r.Has("screen")) {
        const JsonReader screen = r.Object("screen");
        OnlyKnownFields(screen, {"width", "height"});
        s.screenWidth = IntAtLeast(screen, "width", s.screenWidth, 1);
        s.screenHeight = IntAtLeast(screen, "height", s.screenHeight, 1);
    }
    return s;
}

AdNetworkSettings AdNetworkSettings::Load() { return Assets::LoadFile<AdNetworkSettings>(kFile); }

}  // namespace rr
