// A catalog is read once and kept; a missing or malformed one gives its fallback with one
// error line saying what the game does instead, and that line is not repeated.
#include "platform/assets/CatalogCache.hpp"

#include <gtest/gtest.h>

#include <algorithm>

#include "platform/assets/AssetPaths.hpp"
#include "support/TempFolder.hpp"

namespace rr {
namespace {

// Smallest asset type these tests can load. kAssetType matches both the "type" value in the JSON
// and the base name of resources/PriceList.json.
struct PriceList {
    static constexpr const char* kAssetType = "PriceList";
    std::vector<int> prices;

    static PriceList FromJson(JsonReader& r) { return {r.Array("prices", [](JsonReader& p) { return p.AsInt(); })}; }
};

// A single price of 0 makes this fallback tell itself apart from the empty list that a catalog
// without a maker gives.
std::shared_ptr<const PriceList> OneFreeItem() { return std::make_shared<const PriceList>(PriceList{{0}}); }

const CatalogFallback<PriceList> kFallback{"price list", "everything is free", OneFreeItem};

class CatalogCacheTest : public testing::Test {
protected:
    void SetUp() override {
        AssetPaths::SetRoot(folder.Path());
        folder.MakeFolder("resources");
        // The caches are static and outlive a fixture, so they are dropped before and after each
        // test.
        Forget();
        Log::Clear();
    }
    void TearDown() override { Forget(); }
    // Drops the cached PriceList and the asset cache together, so that the next Get reads the file
    // as it is on disk now.
    static void Forget() {
        CatalogCache::Reset<PriceList>();
        Assets::ClearCache();
    }
    // Counts error lines since the last Log::Clear; lines of other levels are ignored.
    static long Errors() {
        const auto& lines = Log::History();
        return std::count_if(lines.begin(), lines.end(), [](const LogLine& l) { return l.level == LogLevel::Error; });
    }

    test::TempFolder folder;
};

TEST_F(CatalogCacheTest, AReadCatalogIsKeptUntilReset) {
    folder.Write("resources/PriceList.json", R"({"type": "PriceList", "prices": [5, 7]})");
    const auto first = CatalogCache::Get(kFallback);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->prices, (std::vector<int>{5, 7}));
    folder.Write("resources/PriceList.json", R"({"type": "PriceList", "prices": [9]})");
    // Comparing pointers, not prices, shows that the kept object is handed out although the file
    // now says 9.
    EXPECT_EQ(CatalogCache::Get(kFallback), first);
    Forget();
    EXPECT_EQ(CatalogCache::Get(kFallback)->prices, (std::vector<int>{9}));
    EXPECT_EQ(Errors(), 0);
}

TEST_F(CatalogCacheTest, AnUnusableFileGivesTheFallbackWithOneErrorLine) {
    struct Case {
        const char* what;
        const char* file;  // nullptr: no file
        const char* line;
    };
    const Case cases[] = {
        {"missing", nullptr, "resources/PriceList.json: no price list there; everything is free"},
        {"malformed", R"({"type": "PriceList", "prices": ["five"]})",
         "resources/PriceList.json: prices[0]: expected an integer, got \"five\"; everything is free"},
    };
    for (const Case& c : cases) {
        // Without this the second case would get the first case's cached fallback and log nothing.
        Forget();
        Log::Clear();
        // In the first case there is nothing to remove; remove then returns false without
        // throwing.
        std::filesystem::remove(folder.File("resources/PriceList.json"));
        if (c.file) folder.Write("resources/PriceList.json", c.file);
        EXPECT_EQ(CatalogCache::Get(kFallback)->prices, (std::vector<int>{0})) << c.what;
        // The second Get must add no line, so the count below stays at 1.
        EXPECT_EQ(CatalogCache::Get(kFallback)->prices, (std::vector<int>{0})) << c.what;
        // Must be an ASSERT: with no lines logged, back() below would read from an empty history.
        ASSERT_EQ(Errors(), 1) << c.what;
        EXPECT_EQ(Log::History().back().text, c.line) << c.what;
    }
}

TEST_F(CatalogCacheTest, WithoutAFallbackMakerTheCatalogIsEmpty) {
    // No maker is passed and no file was written, yet the result must be an object without prices,
    // not null.
    const auto empty = CatalogCache::Get(CatalogFallback<PriceList>{"price list", "nothing is for sale"});
    ASSERT_NE(empty, nullptr);
    EXPECT_TRUE(empty->prices.empty());
}

}  // namespace
}  // namespace rr
