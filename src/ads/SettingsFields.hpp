#pragma once

#include <initializer_list>
#include <string>

namespace rr {

class JsonReader;

// Checks shared by the ad, address and house-ad settings files; each failure is an
// AssetError naming the file and the field.
class SettingsFields {
public:
    // Fails on a field that is not in `known` (a misspelt one would otherwise be ignored);
    // keys starting with '_' are notes for people.
    static void OnlyKnown(const JsonReader& reader, std::initializer_list<const char*> known);
    // A required address the device can open: https://, http:// or market://, no spaces.
    static std::string Address(const JsonReader& reader, const std::string& key);
    // The same for an array element or other value read on its own.
    static std::string AsAddress(const JsonReader& reader);
};

}  // namespace rr
