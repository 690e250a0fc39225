/*
 * Holds the checks that settings readers share: OnlyKnown refuses unexpected keys, and Address
 * fetches a field and passes it to AsAddress for the checks on its text. Failures go through the
 * reader, which knows the place in the file.
 */
#include "ads/SettingsFields.hpp"

#include <algorithm>
#include <cctype>

#include "platform/assets/JsonReader.hpp"

namespace rr {
namespace {
constexpr const char* kSchemes[] = {"https://", "http://", "market://"};

bool StartsWith(const std::string& text, const std::string& prefix) {
    // A text shorter than the prefix compares unequal, so no length check is needed.
    return text.compare(0, prefix.size(), prefix) == 0;
}
}  // namespace

void SettingsFields::OnlyKnown(const JsonReader& reader, std::initializer_list<const char*> known) {
    (void)reader.Has("");  // reports a value that is not an object at all
    // Looks at this object's own keys only; nested objects need a call of their own, as the house
    // ads make for each item.
    for (const auto& item : reader.Json().items()) {
        const std::string& key = item.key();
        if (key.rfind('_', 0) == 0) continue;  // a note for people
        const bool found = std::any_of(known.begin(), known.end(), [&](const char* name) { return key == name; });
        if (!found) reader.Fail(key, "is not a known field");
    }
}

std::string SettingsFields::Address(const JsonReader& reader, const std::string& key) {
    return AsAddress(reader.Field(key));
}

std::string SettingsFields::AsAddress(const JsonReader& reader) {
    const std::string address = reader.AsString();
    const bool schemeOk =
        std::any_of(std::begin(kSchemes), std::end(kSchemes), [&](const char* s) { return StartsWith(address, s); });
    if (!schemeOk) reader.Fail("must start with https://, http:// or market://, got " + JsonReader::Describe(address));
    // Takes unsigned char because isspace and iscntrl are undefined for negative values, which
    // bytes outside ASCII can be.
    const bool clean = std::none_of(address.begin(), address.end(), [](unsigned char c) {
        return std::isspace(c) || std::iscntrl(c);
    });
    const size_t schemeEnd = address.find("://") + 3;
    if (!clean || address.size() == schemeEnd) reader.Fail("is not a usable address: " + JsonReader::Describe(address));
    return address;
}

}  // namespace rr
