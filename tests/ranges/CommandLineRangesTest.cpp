// Numbers on the command line far outside what the game counts in. This program is built
// with the undefined-behaviour sanitizer on float-to-int conversions, so an unchecked cast
// stops it instead of passing by chance.
#include <gtest/gtest.h>

#include "app/CommandLine.hpp"

namespace rr {
namespace {

TEST(CommandLineRanges, HugeCountsAreUsageErrors) {
    const struct {
        const char* flag;
        const char* value;
    } cases[] = {
        {"--level", "1e10"},   {"--level", "-1e10"},        {"--level", "2147483648"},
        {"--threads", "1e300"}, {"--threads", "4294967296.5"}, {"--level", "1.5"},
    };
    for (const auto& c : cases) {
        std::string error;
        EXPECT_FALSE(CommandLine::Parse({"lint-levels", c.flag, c.value}, error)) << c.flag << " " << c.value;
        EXPECT_NE(error.find(std::string("got \"") + c.value + "\""), std::string::npos) << error;
    }
    std::string error;
    const auto last = CommandLine::Parse({"lint-levels", "--level", "2147483647"}, error);
    ASSERT_TRUE(last) << error;
    EXPECT_EQ(last->level, 2147483647);
}

}  // namespace
}  // namespace rr
