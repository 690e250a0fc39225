#pragma once

#include <locale>
#include <string>

namespace rr {

// How the player writes whole numbers: the digit grouping of their number format, as the
// cash figures show it ("n0": grouped, no decimals). Where the player has no number format
// of their own (C or POSIX), figures are grouped the English way: 2500 shows as 2,500.
class NumberFormat {
public:
    std::string separator = ",";  // UTF-8
    // Group sizes from the right, as std::numpunct::grouping() gives them: the last one
    // repeats; an empty string, 0 or CHAR_MAX stops grouping.
    std::string grouping = "\3";

    static NumberFormat English();
    static NumberFormat FromLocale(const std::locale& locale);
    // A locale by name; "", "C", "POSIX" and "C.<encoding>" give English. A locale that is
    // not installed gets one error line and English.
    static NumberFormat ForLocaleName(const std::string& name);
    // The name the C library would use for numbers: LC_ALL, else LC_NUMERIC, else LANG.
    static std::string NumericLocaleName();
    // The player's format, worked out once per run.
    static const NumberFormat& Player();

    std::string N0(long long value) const;
};

}  // namespace rr
