/*
 * Turns whole numbers into grouped digit strings and finds the grouping the player's environment
 * asks for. Player() takes the locale name from the environment variables, ForLocaleName opens
 * that locale, and FromLocale copies its separator and group sizes into a NumberFormat, which N0
 * then applies. Plain C names and locales that cannot be opened end in the English default.
 */
#include "profile/NumberFormat.hpp"

#include <climits>
#include <cstdlib>
#include <stdexcept>

#include "platform/core/Log.hpp"

namespace rr {
namespace {

// Encodes one character as one to four UTF-8 bytes, the lead byte telling how many follow. The
// narrow no-break space U+202F takes the three-byte branch and gives E2 80 AF.
std::string Utf8(wchar_t wide) {
    const auto c = static_cast<unsigned long>(wide);
    std::string out;
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
    return out;
}

bool IsPlainC(const std::string& name) {
    return name.empty() || name == "C" || name == "POSIX" || name.rfind("C.", 0) == 0;
}

// A variable that is set but empty counts as unset, so an empty LC_ALL lets LC_NUMERIC decide.
const char* NonEmptyEnv(const char* variable) {
    const char* value = std::getenv(variable);
    return (value && *value) ? value : nullptr;
}

}  // namespace

NumberFormat NumberFormat::English() { return NumberFormat{}; }

NumberFormat NumberFormat::FromLocale(const std::locale& locale) {
    // The wide facet, because many separators (a narrow no-break space, say) do not fit in
    // one byte.
    const auto& punct = std::use_facet<std::numpunct<wchar_t>>(locale);
    NumberFormat format;
    format.grouping = punct.grouping();
    format.separator = Utf8(punct.thousands_sep());
    return format;
}

NumberFormat NumberFormat::ForLocaleName(const std::string& name) {
    if (IsPlainC(name)) return English();
    try {
        // The constructor throws std::runtime_error for a name the system does not know.
        return FromLocale(std::locale(name));
    } catch (const std::runtime_error&) {
        Log::Error("Number format: the locale \"" + name +
                   "\" is not installed; figures use English digit grouping");
        return English();
    }
}

std::string NumberFormat::NumericLocaleName() {
    for (const char* variable : {"LC_ALL", "LC_NUMERIC", "LANG"})
        if (const char* value = NonEmptyEnv(variable)) return value;
    return "";
}

const NumberFormat& NumberFormat::Player() {
    // Built on the first call and kept, so later changes to the environment have no effect on the
    // figures.
    static const NumberFormat format = ForLocaleName(NumericLocaleName());
    return format;
}

std::string NumberFormat::N0(long long value) const {
    // Unsigned, so the most negative value has a magnitude too.
    unsigned long long magnitude = value < 0 ? 0ULL - static_cast<unsigned long long>(value)
                                             : static_cast<unsigned long long>(value);
    const std::string digits = std::to_string(magnitude);
    std::string out;
    size_t end = digits.size();
    size_t group = 0;
    int size = grouping.empty() ? 0 : grouping[0];
    while (end > 0) {
        // The comparison is strict so that a full leading group gets no separator: 1234567 yields
        // ",567", then ",234", then the bare "1", while 567 stays as it is.
        const bool grouped = size > 0 && size != CHAR_MAX && end > static_cast<size_t>(size);
        if (!grouped) {
            out.insert(0, digits, 0, end);
            break;
        }
        out.insert(0, separator + digits.substr(end - size, size));
        end -= size;
        // Moves to the next group size and stays on the last one. With sizes 3 and 2, 12345678
        // becomes 1,23,45,678.
        if (group + 1 < grouping.size()) size = grouping[++group];
    }
    if (value < 0) out.insert(0, "-");
    return out;
}

}  // namespace rr
