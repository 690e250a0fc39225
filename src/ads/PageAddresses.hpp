#pragma once

#include <string>

namespace rr {

class JsonReader;

// The addresses the game opens with the device (assets/settings/addresses.json).
struct PageAddresses {
    static constexpr const char* kFile = "settings/addresses.json";

    std::string privacyPolicy;
    // The game's own store page (rate us).
    std::string storePage;
    // The developer's page in the store (more games).
    std::string developerPage;

    // Each address is required and must start with https://, http:// or market://.
    static PageAddresses FromJson(const JsonReader& reader);
    // Throws AssetError naming the file and the field.
    static PageAddresses Load();
};

}  // namespace rr
