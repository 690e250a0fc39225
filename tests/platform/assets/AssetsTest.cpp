/*
 * Checks how data files are found, parsed, cached and rejected. Load() takes a resource name,
 * reads resources/<name>.json, compares its "type" with the C++ type and shares the cached result;
 * LoadFile() and ReadJsonFile() take a path from the data folder and throw if the file is missing.
 * The fixture points the static asset root at a temporary folder and clears the static cache, so
 * each test writes its own files first and then loads them. Failures are compared by message,
 * which must start with the file's name.
 */
#include "platform/assets/Assets.hpp"

#include <gtest/gtest.h>

#include "platform/assets/AssetPaths.hpp"
#include "support/TempFolder.hpp"
#include "platform/core/Log.hpp"

namespace rr {
namespace {

// The usual shape of a resource type: kAssetType must equal the "type" field of the file, and
// FromJson reads the rest through a JsonReader, which knows the path of each field for its errors.
struct CarCatalog {
    static constexpr const char* kAssetType = "S_AllCars";
    std::vector<int> prices;

    static CarCatalog FromJson(JsonReader& r) {
        return {r.Array("cars", [](JsonReader& car) { return car.Int("price"); })};
    }
};

struct LevelCatalog {
    static constexpr const char* kAssetType = "S_AllLevels";
    int count;

    static LevelCatalog FromJson(JsonReader& r) { return {r.Int("count")}; }
};

// Has no kAssetType, so it is read with LoadFile, which checks no type.
struct LevelFile {
    float time;

    static LevelFile FromJson(JsonReader& r) { return {r.Float("LevelTime")}; }
};

// An asset type that digs in the JSON by hand.
struct RawCatalog {
    static constexpr const char* kAssetType = "S_AllCars";
    int first;

    // Works on the plain JSON value, so a wrong field raises the JSON library's own exception and
    // not the reader's AssetError.
    static RawCatalog FromJson(JsonReader& r) { return {r.Json().at("cars").at(0).at("price").get<int>()}; }
};

// Takes the inside of the array, so one or more car objects can be passed as a single text.
std::string cars(const std::string& prices) {
    return R"({"type": "S_AllCars", "cars": [)" + prices + "]}";
}

class AssetsTest : public testing::Test {
protected:
    void SetUp() override {
        AssetPaths::SetRoot(folder.Path());
        // The cache is static, so entries from an earlier test would hide the files this one
        // writes.
        Assets::ClearCache();
        Log::Clear();
    }
    void TearDown() override { Assets::ClearCache(); }

    // Also gives "no error" when the resource is absent, since Load then returns null and does not
    // throw.
    std::string LoadError() {
        try {
            Assets::Load<CarCatalog>("S_AllCars");
        } catch (const AssetError& e) {
            return e.what();
        }
        return "no error";
    }

    test::TempFolder folder;
};

TEST_F(AssetsTest, LoadsOnceAndSharesUntilTheCacheIsCleared) {
    folder.Write("resources/S_AllCars.json", cars(R"({"price": 100}, {"price": 250})"));

    const auto first = Assets::Load<CarCatalog>("S_AllCars");
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->prices, (std::vector<int>{100, 250}));

    // This text is not valid JSON, so a second read would throw; getting the same pointer back
    // shows that the cache answered.
    folder.Write("resources/S_AllCars.json", "not read again");
    EXPECT_EQ(Assets::Load<CarCatalog>("S_AllCars"), first);

    folder.Write("resources/S_AllCars.json", cars(R"({"price": 999})"));
    Assets::ClearCache();
    const auto reread = Assets::Load<CarCatalog>("S_AllCars");
    ASSERT_NE(reread, nullptr);
    EXPECT_EQ(reread->prices, (std::vector<int>{999}));
    // Clearing the cache drops only its own share: a catalog still held by a caller stays alive
    // and keeps its old prices.
    EXPECT_EQ(first->prices, (std::vector<int>{100, 250}));
}

TEST_F(AssetsTest, AnotherRootIsReadAfresh) {
    folder.Write("resources/S_AllCars.json", cars(R"({"price": 1})"));
    ASSERT_NE(Assets::Load<CarCatalog>("S_AllCars"), nullptr);

    test::TempFolder other;
    other.Write("resources/S_AllCars.json", cars(R"({"price": 2})"));
    // The cache is not cleared here. Changing the root must be enough, or the first folder's price
    // of 1 would come back.
    AssetPaths::SetRoot(other.Path());
    const auto loaded = Assets::Load<CarCatalog>("S_AllCars");
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(loaded->prices, (std::vector<int>{2}));
}

TEST_F(AssetsTest, MissingFileIsAbsent) {
    folder.MakeFolder("resources");
    EXPECT_EQ(Assets::Load<CarCatalog>("S_AllCars"), nullptr);

    // A missing file is not remembered as absent, so one that appears later is found without
    // clearing the cache.
    folder.Write("resources/S_AllCars.json", cars(R"({"price": 5})"));
    EXPECT_NE(Assets::Load<CarCatalog>("S_AllCars"), nullptr);
}

TEST_F(AssetsTest, FileOfAnotherTypeIsAbsentAndLogged) {
    folder.Write("resources/S_MyResources.json", R"({"type": "S_AllLevels", "count": 3})");

    // A wrong type counts as absent and leaves a single Info entry, unlike a broken file, which
    // throws.
    EXPECT_EQ(Assets::Load<CarCatalog>("S_MyResources"), nullptr);
    ASSERT_EQ(Log::History().size(), 1u);
    EXPECT_EQ(Log::History()[0].level, LogLevel::Info);
    EXPECT_TRUE(Log::Contains("resources/S_MyResources.json"));
    EXPECT_TRUE(Log::Contains("S_AllLevels"));

    // The refusal above does not stick to the name: asked for with the matching type, the same
    // file loads.
    const auto levels = Assets::Load<LevelCatalog>("S_MyResources");
    ASSERT_NE(levels, nullptr);
    EXPECT_EQ(levels->count, 3);
}

TEST_F(AssetsTest, UnparsableFileNamesFileAndPosition) {
    // The colon is missing after "price" on the fourth line, which is the line the message must
    // give.
    folder.Write("resources/S_AllCars.json", "{\n  \"type\": \"S_AllCars\",\n  \"cars\": [\n    {\"price\" 1}\n  ]\n}\n");

    const std::string message = LoadError();
    EXPECT_EQ(message.rfind("resources/S_AllCars.json: line 4, column ", 0), 0u) << message;
    EXPECT_NE(message.find("syntax error"), std::string::npos) << message;
    // The JSON library's exception prefix and any line breaks must be gone, so the message reads
    // as one line.
    EXPECT_EQ(message.find("json.exception"), std::string::npos) << message;
    EXPECT_EQ(message.find('\n'), std::string::npos) << message;
}

TEST_F(AssetsTest, MalformedResourcesAreRejectedWithTheirField) {
    const struct {
        const char* text;
        const char* message;
    } cases[] = {
        {"", "resources/S_AllCars.json: line 1, column 1: "},
        {R"([{"type": "S_AllCars"}])", "resources/S_AllCars.json: top level: expected an object, got an array"},
        {R"("S_AllCars")", R"(resources/S_AllCars.json: top level: expected an object, got "S_AllCars")"},
        {R"({"cars": []})", "resources/S_AllCars.json: type: missing"},
        {R"({"type": 7, "cars": []})", "resources/S_AllCars.json: type: expected a string, got 7"},
        {R"({"type": "S_AllCars", "cars": [{"price": 1}, {"price": "abc"}]})",
         R"(resources/S_AllCars.json: cars[1].price: expected an integer, got "abc")"},
    };
    for (const auto& c : cases) {
        folder.Write("resources/S_AllCars.json", c.text);
        const std::string message = LoadError();
        EXPECT_EQ(message.substr(0, std::string(c.message).size()), c.message) << "file: " << c.text;
    }
}

TEST_F(AssetsTest, FailedLoadIsNotCached) {
    folder.Write("resources/S_AllCars.json", cars(R"({"price": "abc"})"));
    EXPECT_THROW(Assets::Load<CarCatalog>("S_AllCars"), AssetError);

    // No ClearCache before the retry: had the failed load left an entry behind, the corrected file
    // would not be read.
    folder.Write("resources/S_AllCars.json", cars(R"({"price": 3})"));
    const auto fixed = Assets::Load<CarCatalog>("S_AllCars");
    ASSERT_NE(fixed, nullptr);
    EXPECT_EQ(fixed->prices, (std::vector<int>{3}));
}

TEST_F(AssetsTest, JsonErrorsOfHandWrittenReadersBecomeAssetErrors) {
    // RawCatalog asks for an integer and finds a text, so the library throws from inside FromJson;
    // Load must turn that into an AssetError that knows its file.
    folder.Write("resources/S_AllCars.json", cars(R"({"price": "abc"})"));
    try {
        Assets::Load<RawCatalog>("S_AllCars");
        FAIL() << "no error";
    } catch (const AssetError& e) {
        EXPECT_EQ(e.File(), "resources/S_AllCars.json");
    }
}

TEST_F(AssetsTest, ReadsOtherJsonFiles) {
    folder.Write("settings/Build.json", R"({"version": "1.2"})");
    EXPECT_EQ(Assets::ReadJsonFile("settings/Build.json").at("version"), "1.2");
}

TEST_F(AssetsTest, OtherJsonFilesThatAreMissingOrBrokenThrow) {
    folder.Write("levels/Broken.json", "{\"LevelTime\": }");
    // A folder with a file's name, to tell "is a folder" apart from "not found".
    folder.MakeFolder("levels/Folder.json");
    const struct {
        const char* path;
        const char* message;
    } cases[] = {
        {"levels/L01.json", "levels/L01.json: not found in "},
        {"levels/Broken.json", "levels/Broken.json: line 1, column "},
        {"levels/Folder.json", "levels/Folder.json: is a folder, not a file"},
    };
    for (const auto& c : cases) {
        try {
            Assets::ReadJsonFile(c.path);
            ADD_FAILURE() << "no error for " << c.path;
        } catch (const AssetError& e) {
            EXPECT_EQ(std::string(e.what()).rfind(c.message, 0), 0u) << e.what();
        }
    }
}

// A number too large for a double is a JSON error like any other: one line naming the file.
TEST_F(AssetsTest, NumbersOutOfRangeAreOneLineErrors) {
    // 1e999 is valid JSON grammar but far above the largest double, about 1.8e308, so it fails
    // while being converted.
    folder.Write("levels/Huge.json", R"({"level": 1e999})");
    folder.Write("resources/S_AllCars.json", cars(R"({"price": -1e999})"));
    // Runs any callable and returns its AssetError text, as LoadError does for the one fixed
    // resource.
    const auto message = [](auto read) -> std::string {
        try {
            read();
        } catch (const AssetError& e) {
            return e.what();
        }
        return "no error";
    };
    const std::string level = message([] { Assets::ReadJsonFile("levels/Huge.json"); });
    EXPECT_EQ(level.rfind("levels/Huge.json: ", 0), 0u) << level;
    EXPECT_NE(level.find("1e999"), std::string::npos) << level;
    EXPECT_EQ(level.find("json.exception"), std::string::npos) << level;
    const std::string resource = LoadError();
    EXPECT_EQ(resource.rfind("resources/S_AllCars.json: ", 0), 0u) << resource;
}

// A reference in a data file names a file inside the data folder, never one elsewhere.
TEST_F(AssetsTest, PathsThatLeaveTheDataFolderAreRefused) {
    test::TempFolder outside;
    outside.Write("x.json", R"({"LevelTime": 1})");
    folder.Write("cars/Inside.json", R"({"LevelTime": 2})");
    // Leads from the data folder to its neighbour, as both temporary folders are expected to share
    // a parent.
    const std::string up = "../" + outside.Path().filename().string() + "/x.json";
    // Three ways out: climbing at once, going into cars and then climbing twice (substr(3) drops
    // the first "../"), and an absolute path. The message must repeat the path just as it was
    // passed in.
    for (const std::string& path : {up, "cars/../../" + up.substr(3), outside.File("x.json")}) {
        try {
            Assets::LoadFile<LevelFile>(path);
            ADD_FAILURE() << "read " << path;
        } catch (const AssetError& e) {
            EXPECT_STREQ(e.what(), (path + ": leaves the data folder").c_str());
        }
    }
    // ".." in itself is allowed; what counts is where the path ends, and this one stays inside.
    EXPECT_FLOAT_EQ(Assets::LoadFile<LevelFile>("cars/../cars/Inside.json").time, 2.0f);
    // Load puts "resources/" in front, so it takes one more ".." to get out of the data folder.
    const std::string resource = "../../" + outside.Path().filename().string() + "/x";
    try {
        Assets::Load<CarCatalog>(resource);
        ADD_FAILURE() << "read " << resource;
    } catch (const AssetError& e) {
        EXPECT_STREQ(e.what(), ("resources/" + resource + ".json: leaves the data folder").c_str());
    }
}

TEST_F(AssetsTest, LoadFileReadsEachTimeWithoutTypeCheck) {
    folder.Write("levels/L01.json", R"({"LevelTime": 45})");
    // The file has no "type" field and is still accepted. The second call sees the rewritten 30.5
    // because LoadFile keeps no cache.
    EXPECT_FLOAT_EQ(Assets::LoadFile<LevelFile>("levels/L01.json").time, 45.0f);

    folder.Write("levels/L01.json", R"({"LevelTime": 30.5})");
    EXPECT_FLOAT_EQ(Assets::LoadFile<LevelFile>("levels/L01.json").time, 30.5f);
}

TEST_F(AssetsTest, LoadFileErrorsNameTheFile) {
    folder.Write("levels/L01.json", R"({"LevelTime": "long"})");
    folder.Write("levels/L02.json", R"([45])");
    const struct {
        const char* path;
        const char* message;
    } cases[] = {
        {"levels/L01.json", R"(levels/L01.json: LevelTime: expected a number, got "long")"},
        {"levels/L02.json", "levels/L02.json: top level: expected an object, got an array"},
    };
    for (const auto& c : cases) {
        try {
            Assets::LoadFile<LevelFile>(c.path);
            ADD_FAILURE() << "no error for " << c.path;
        } catch (const AssetError& e) {
            EXPECT_STREQ(e.what(), c.message);
        }
    }
    // A missing file throws here, where Load would return null.
    EXPECT_THROW(Assets::LoadFile<LevelFile>("levels/L09.json"), AssetError);
}

}  // namespace
}  // namespace rr
