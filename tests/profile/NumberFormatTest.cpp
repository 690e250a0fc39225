/*
 * Checks how whole numbers are written with thousands separators, from formats built by hand,
 * taken from a std::locale or looked up by locale name. Names without a format of their own
 * quietly give English; one that isn't installed also gives English, but is logged.
 */
#include "profile/NumberFormat.hpp"

#include <gtest/gtest.h>

#include <climits>
#include <locale>

#include "platform/core/Log.hpp"

namespace rr {
namespace {

// Grouping follows std::numpunct: each byte is a group size counted from the right, the last one
// repeats, and CHAR_MAX ends grouping. With "\3\2", 12345678 splits off 678, then 45, then 23, and
// leaves 1.
NumberFormat Grouped(std::string separator, std::string grouping) {
    NumberFormat format;
    format.separator = std::move(separator);
    format.grouping = std::move(grouping);
    return format;
}

TEST(NumberFormatTest, GroupsDigitsTheWayTheFormatSays) {
    struct Case {
        NumberFormat format;
        long long value;
        std::string shown;
    };
    const NumberFormat english = NumberFormat::English();
    const std::vector<Case> cases = {
        {english, 2500, "2,500"},
        {english, 0, "0"},
        {english, 999, "999"},
        {english, 1000, "1,000"},
        {english, 1234567, "1,234,567"},
        {english, -2500, "-2,500"},
        {english, -999, "-999"},
        {english, INT_MIN, "-2,147,483,648"},
        {english, LLONG_MIN, "-9,223,372,036,854,775,808"},
        {Grouped(".", "\3"), 2500, "2.500"},
        {Grouped(",", "\3\2"), 12345678, "1,23,45,678"},
        {Grouped(",", std::string("\3") + char(CHAR_MAX)), 1234567, "1234,567"},
        {Grouped(",", ""), 1234567, "1234567"},
        {Grouped("\xE2\x80\xAF", "\3"), 2500, "2\xE2\x80\xAF" "500"},
    };
    for (const Case& c : cases) EXPECT_EQ(c.format.N0(c.value), c.shown) << c.value;
}

// A player format as a locale would carry it, with a separator that needs more than a byte.
class NarrowSpacePunct : public std::numpunct<wchar_t> {
protected:
    wchar_t do_thousands_sep() const override { return L'\u202F'; }
    std::string do_grouping() const override { return "\3"; }
};

TEST(NumberFormatTest, TakesSeparatorAndGroupingFromTheLocale) {
    // The locale takes ownership of the facet and deletes it, so the bare new needs no matching
    // delete.
    const std::locale locale(std::locale::classic(), new NarrowSpacePunct);
    // The literals are split because a hex escape would swallow the digits that follow it.
    EXPECT_EQ(NumberFormat::FromLocale(locale).N0(1234567), "1\xE2\x80\xAF" "234\xE2\x80\xAF" "567");
}

TEST(NumberFormatTest, NoFormatOfTheirOwnMeansEnglish) {
    Log::Clear();
    for (const std::string name : {"", "C", "POSIX", "C.UTF-8", "C.utf8"})
        EXPECT_EQ(NumberFormat::ForLocaleName(name).N0(2500), "2,500") << name;
    EXPECT_FALSE(Log::Contains("Number format"));
}

TEST(NumberFormatTest, AMissingLocaleIsNamedAndEnglishIsUsed) {
    Log::Clear();
    EXPECT_EQ(NumberFormat::ForLocaleName("xx_NOWHERE.UTF-8").N0(2500), "2,500");
    EXPECT_TRUE(Log::Contains("\"xx_NOWHERE.UTF-8\" is not installed"));
}

}  // namespace
}  // namespace rr
