/*
 * Reads small JSON texts through JsonReader and checks the typed values, the fallbacks, the range
 * limits and the exact error texts. The tests parse a literal with nlohmann::json and wrap it in a
 * reader together with a file name, from which fields are then read by key. Good input is covered
 * by plain tests, while bad input is a table of BadField rows run through one parameterized test.
 * Each row performs one read that must throw AssetError, whose text is the file, the path to the
 * field and the problem.
 */
#include "platform/assets/JsonReader.hpp"

#include <functional>

#include <gtest/gtest.h>

namespace rr {
namespace {

// No file of this name is opened here; it only supplies the prefix expected in error messages.
constexpr const char* kFile = "resources/S_AllCars.json";

// Two values are enough to show that a text picks the matching one and that a fallback can be a
// value the text list lacks.
enum class Surface { Asphalt, Ice };

TEST(JsonReaderTest, ReadsFieldsOfEveryKind) {
    // The numbers are chosen for their edges: 2.0 is stored as a floating value but has no
    // fraction, -2147483648 is the smallest 32-bit int, and LevelTime is a whole number that is
    // read as a float.
    const auto json = nlohmann::json::parse(R"({
        "LevelReward": 250, "whole": 2.0, "lowest": -2147483648, "LevelTime": 45,
        "name": "Canyon", "locked": true, "spawn": [1, 2.5, -3], "size": [4, 5],
        "tags": ["night", "rain"], "surface": "ice",
        "engine": {"torque": 310.5},
        "cars": [{"price": 100}, {"price": 200}],
        "clips": {"horn": {"volume": 0.5}, "skid": {"volume": 1}}
    })");
    JsonReader r(json, kFile);

    EXPECT_EQ(r.Int("LevelReward"), 250);
    // A whole value passes as an int even when written 2.0; 2.5 is refused in the FractionForInt
    // row below.
    EXPECT_EQ(r.Int("whole"), 2);
    // Written as a subtraction because 2147483648 does not fit an int, so the plain literal would
    // have a wider type.
    EXPECT_EQ(r.Int("lowest"), -2147483647 - 1);
    EXPECT_FLOAT_EQ(r.Float("LevelTime"), 45.0f);
    EXPECT_EQ(r.String("name"), "Canyon");
    EXPECT_TRUE(r.Bool("locked"));
    EXPECT_EQ(r.Vec3("spawn"), glm::vec3(1.0f, 2.5f, -3.0f));
    EXPECT_EQ(r.Vec2("size"), glm::vec2(4.0f, 5.0f));
    EXPECT_EQ(r.Strings("tags"), (std::vector<std::string>{"night", "rain"}));
    // The list pairs each accepted text with its value; a text outside it is an error that names
    // the accepted ones in this order.
    EXPECT_EQ(r.Enum<Surface>("surface", {{"asphalt", Surface::Asphalt}, {"ice", Surface::Ice}}), Surface::Ice);
    EXPECT_FLOAT_EQ(r.Object("engine").Float("torque"), 310.5f);
    // The callback gets a reader for one element at a time, and its results are collected in array
    // order.
    EXPECT_EQ(r.Array("cars", [](JsonReader& car) { return car.Int("price"); }), (std::vector<int>{100, 200}));
    // Like Array, but for an object whose keys are data: each result is stored under its key, here
    // "horn" and "skid".
    const auto volumes = r.Map("clips", [](JsonReader& clip) { return clip.Float("volume"); });
    ASSERT_EQ(volumes.size(), 2u);
    EXPECT_FLOAT_EQ(volumes.at("horn"), 0.5f);
    EXPECT_FLOAT_EQ(volumes.at("skid"), 1.0f);
}

TEST(JsonReaderTest, AbsentOptionalFieldsGiveTheirFallback) {
    const auto json = nlohmann::json::parse(R"({"present": 7})");
    JsonReader r(json, kFile);

    EXPECT_TRUE(r.Has("present"));
    EXPECT_FALSE(r.Has("absent"));
    // A present field wins over the fallback: 7 from the JSON, not 1.
    EXPECT_EQ(r.Int("present", 1), 7);
    EXPECT_EQ(r.Int("absent", 1), 1);
    EXPECT_FLOAT_EQ(r.Float("absent", 60.0f), 60.0f);
    EXPECT_EQ(r.String("absent", "none"), "none");
    EXPECT_FALSE(r.Bool("absent", false));
    EXPECT_EQ(r.Vec3("absent", glm::vec3(1.0f)), glm::vec3(1.0f));
    // Asphalt is not in the list of texts, so the fallback is returned as given and not looked up
    // there.
    EXPECT_EQ(r.Enum<Surface>("absent", {{"ice", Surface::Ice}}, Surface::Asphalt), Surface::Asphalt);
    // A missing array becomes an empty vector; the callback has no element to run on.
    EXPECT_TRUE(r.ArrayOrEmpty("absent", [](JsonReader& item) { return item.AsInt(); }).empty());
}

TEST(JsonReaderTest, RangedNumbersAcceptTheirBoundsAndFallBackWhenAbsent) {
    const auto json = nlohmann::json::parse(R"({"gain": 0, "sustain": 1, "repeat": 10000, "seed": 0, "t": 0.005})");
    JsonReader r(json, kFile);

    // The arguments after the key are the fallback, the lowest and the highest value. Both ends
    // belong to the range, so 0 passes here and 1 passes for sustain.
    EXPECT_FLOAT_EQ(r.Float("gain", 1.0f, 0.0f, 4.0f), 0.0f);
    EXPECT_FLOAT_EQ(r.Float("sustain", 0.5f, 0.0f, 1.0f), 1.0f);
    // Narrowed to float, the JSON's double 0.005 equals 0.005f, so it lies exactly on the lower
    // bound.
    EXPECT_FLOAT_EQ(r.Float("t", 0.0f, 0.005f, 1.0f), 0.005f) << "checked as the float the game uses";
    EXPECT_FLOAT_EQ(r.Float("absent", 7.0f, 0.0f, 1.0f), 7.0f) << "the fallback is the caller's, unchecked";
    EXPECT_EQ(r.Int("repeat", 1, 1, 10000), 10000);
    // A present 0 counts as a value and does not trigger the fallback of 1.
    EXPECT_EQ(r.Int("seed", 1, 0, 5), 0);
    // The same holds for ints: 3 comes back although the range ends at 1.
    EXPECT_EQ(r.Int("absent", 3, 0, 1), 3);
}

TEST(JsonReaderTest, AllowOnlyAcceptsListedKeysAndNotes) {
    // Keys that begin with an underscore are notes and pass unlisted. The listed "length" is
    // absent, which is fine too: AllowOnly limits the keys but requires none of them.
    const auto json = nlohmann::json::parse(R"({"name": "Coin", "_why": "a note for people", "_": 1})");
    const JsonReader r(json, kFile);
    EXPECT_NO_THROW(r.AllowOnly({"name", "length"}));
}

// One failing read. To add a case, add a row to kBadFields; the test body needs no change.
struct BadField {
    // Becomes the end of the test's name, so it must be unique in the table and hold only letters,
    // digits and underscores, as GoogleTest demands.
    const char* name;
    const char* json;
    // Does the read that must throw. It gets a const reader, so it can call const methods only.
    std::function<void(const JsonReader&)> read;
    const char* message;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in BadField's namespace.
// Without it a failing case would be printed as raw bytes.
void PrintTo(const BadField& c, std::ostream* out) { *out << c.name; }

class JsonReaderErrorTest : public testing::TestWithParam<BadField> {};

TEST_P(JsonReaderErrorTest, NamesFileAndFieldPath) {
    const BadField& c = GetParam();
    const auto json = nlohmann::json::parse(c.json);
    const JsonReader r(json, kFile);
    // A try block instead of EXPECT_THROW, because the whole message is compared. FAIL is reached
    // only if the read returned normally; an exception of another type is not caught here and
    // GoogleTest reports it as a failure.
    try {
        c.read(r);
        FAIL() << "no error for " << c.json;
    } catch (const AssetError& e) {
        EXPECT_EQ(std::string(e.what()), std::string(kFile) + ": " + c.message);
    }
}

// Shared by the array rows. It knows only "price"; the "cars[2]." before it in the message comes
// from the reader it is handed.
int price(JsonReader& car) { return car.Int("price"); }

// Paths join fields with dots, count array elements from 0 and use a map entry's key: the third
// car's price is cars[2].price. A fallback covers only an absent field, so a present null or a
// text "5" still fails. The type is checked before the range, as the RangedFloatStillTyped and
// RangedIntStillWhole rows show. Long values are cut: the 40 digits with their quotes make 42
// characters, shown as the opening quote, 36 digits and three dots, 40 in all.
const BadField kBadFields[] = {
    {"Missing", R"({})", [](auto& r) { r.Int("LevelReward"); }, "LevelReward: missing"},
    {"StringForInt", R"({"price": "abc"})", [](auto& r) { r.Int("price"); },
     R"(price: expected an integer, got "abc")"},
    {"FractionForInt", R"({"price": 2.5})", [](auto& r) { r.Int("price"); }, "price: expected an integer, got 2.5"},
    {"IntTooBig", R"({"price": 3000000000})", [](auto& r) { r.Int("price"); },
     "price: expected an integer within int range, got 3000000000"},
    {"IntTooSmall", R"({"price": -2147483649})", [](auto& r) { r.Int("price"); },
     "price: expected an integer within int range, got -2147483649"},
    {"StringForOptionalInt", R"({"price": "5"})", [](auto& r) { r.Int("price", 0); },
     R"(price: expected an integer, got "5")"},
    {"BoolForFloat", R"({"LevelTime": true})", [](auto& r) { r.Float("LevelTime"); },
     "LevelTime: expected a number, got true"},
    {"NullForOptionalFloat", R"({"LevelTime": null})", [](auto& r) { r.Float("LevelTime", 60.0f); },
     "LevelTime: expected a number, got null"},
    {"FloatTooBig", R"({"LevelTime": 1e39})", [](auto& r) { r.Float("LevelTime"); },
     "LevelTime: expected a number within float range, got 1e+39"},
    {"NumberForString", R"({"name": 5})", [](auto& r) { r.String("name"); }, "name: expected a string, got 5"},
    {"StringForBool", R"({"locked": "yes"})", [](auto& r) { r.Bool("locked"); },
     R"(locked: expected true or false, got "yes")"},
    {"ShortVec3", R"({"spawn": [1, 2]})", [](auto& r) { r.Vec3("spawn"); },
     "spawn: expected an array of 3 numbers, got 2"},
    {"ObjectForVec3", R"({"spawn": {"x": 1}})", [](auto& r) { r.Vec3("spawn"); },
     "spawn: expected an array of 3 numbers, got an object"},
    {"BadVec3Element", R"({"spawn": [1, "x", 3]})", [](auto& r) { r.Vec3("spawn"); },
     R"(spawn[1]: expected a number, got "x")"},
    {"ArrayElementField", R"({"cars": [{"price": 1}, {"price": 2}, {"price": "abc"}]})",
     [](auto& r) { r.Array("cars", price); }, R"(cars[2].price: expected an integer, got "abc")"},
    {"ArrayElementMissingField", R"({"cars": [{"price": 1}, {}]})", [](auto& r) { r.Array("cars", price); },
     "cars[1].price: missing"},
    {"ArrayElementNotObject", R"({"cars": [1]})", [](auto& r) { r.Array("cars", price); },
     "cars[0]: expected an object, got 1"},
    {"ObjectForArray", R"({"cars": {}})", [](auto& r) { r.Array("cars", price); },
     "cars: expected an array, got an empty object"},
    {"PresentOptionalArrayOfWrongType", R"({"cars": 3})", [](auto& r) { r.ArrayOrEmpty("cars", price); },
     "cars: expected an array, got 3"},
    {"BadStringInList", R"({"tags": ["night", 4]})", [](auto& r) { r.Strings("tags"); },
     "tags[1]: expected a string, got 4"},
    {"NestedObjectField", R"({"engine": {}})", [](auto& r) { r.Object("engine").Float("torque"); },
     "engine.torque: missing"},
    {"NumberForObject", R"({"engine": 5})", [](auto& r) { r.Object("engine"); }, "engine: expected an object, got 5"},
    {"MissingNestedObject", R"({"cars": [{}]})",
     [](auto& r) { r.Array("cars", [](JsonReader& car) { return car.Object("engine").Int("gears"); }); },
     "cars[0].engine: missing"},
    {"DeepArrayElement", R"({"cars": [{"engine": {"gears": [1, 2.5]}}]})",
     [](auto& r) {
         // The path has to grow through each nested reader: cars[0], then .engine, then .gears,
         // then [1]. The first gear, 1, is valid, so the error names the second.
         r.Array("cars", [](JsonReader& car) {
             return car.Object("engine").Array("gears", [](JsonReader& g) { return g.AsInt(); });
         });
     },
     "cars[0].engine.gears[1]: expected an integer, got 2.5"},
    {"MapEntryField", R"({"clips": {"horn": {"volume": "loud"}}})",
     [](auto& r) { r.Map("clips", [](JsonReader& clip) { return clip.Float("volume"); }); },
     R"(clips.horn.volume: expected a number, got "loud")"},
    {"UnknownEnumValue", R"({"surface": "mud"})",
     [](const JsonReader& r) { r.Enum<Surface>("surface", {{"asphalt", Surface::Asphalt}, {"ice", Surface::Ice}}); },
     R"(surface: unknown value "mud" (expected one of: asphalt, ice))"},
    {"FieldOfNonObjectTopLevel", R"([1, 2])", [](auto& r) { r.Int("LevelReward", 0); },
     "top level: expected an object, got an array"},
    {"LongValueIsShortened", R"({"name": ["x"], "price": "0123456789012345678901234567890123456789"})",
     [](auto& r) { r.Int("price"); }, R"(price: expected an integer, got "012345678901234567890123456789012345...)"},
    {"UnknownField", R"({"name": "Coin", "lenght": 2})", [](auto& r) { r.AllowOnly({"name", "length"}); },
     "lenght: unknown field"},
    {"UnknownFieldInArrayElement", R"({"layers": [{"type": "tone"}, {"tpye": "tone"}]})",
     [](auto& r) { r.Array("layers", [](JsonReader& l) { l.AllowOnly({"type"}); return 0; }); },
     "layers[1].tpye: unknown field"},
    {"AllowOnlyOnNonObject", R"({"envelope": 3})", [](auto& r) { r.Field("envelope").AllowOnly({"attack"}); },
     "envelope: expected an object, got 3"},
    {"FloatBelowRange", R"({"length": -1})", [](auto& r) { r.Float("length", 0.0f, 0.0f, 600.0f); },
     "length: -1 is out of range (0 to 600)"},
    {"FloatAboveRange", R"({"sustain": 1.5})", [](auto& r) { r.Float("sustain", 1.0f, 0.0f, 1.0f); },
     "sustain: 1.5 is out of range (0 to 1)"},
    {"FractionalBoundsShown", R"({"attack": 0.001})", [](auto& r) { r.Float("attack", 0.0f, 0.005f, 0.5f); },
     "attack: 0.001 is out of range (0.005 to 0.5)"},
    {"RangedFloatStillTyped", R"({"gain": "loud"})", [](auto& r) { r.Float("gain", 1.0f, 0.0f, 4.0f); },
     R"(gain: expected a number, got "loud")"},
    {"IntAboveRange", R"({"sampleRate": 192000})", [](auto& r) { r.Int("sampleRate", 22050, 8000, 96000); },
     "sampleRate: 192000 is out of range (8000 to 96000)"},
    {"RangedIntStillWhole", R"({"repeat": 2.5})", [](auto& r) { r.Int("repeat", 1, 1, 10000); },
     "repeat: expected an integer, got 2.5"},
    {"AssetOwnCheck", R"({"price": -5})", [](auto& r) { r.Field("price").Fail("must not be negative"); },
     "price: must not be negative"},
};

// Names each case after its row, such as Cases/JsonReaderErrorTest.NamesFileAndFieldPath/Missing;
// without the last argument the cases would be numbered.
INSTANTIATE_TEST_SUITE_P(Cases, JsonReaderErrorTest, testing::ValuesIn(kBadFields),
                         [](const testing::TestParamInfo<BadField>& info) { return std::string(info.param.name); });

TEST(AssetErrorTest, MessageIsOneLine) {
    // Each line break character becomes one space, so "\n" gives one and "\r\n" gives two.
    const AssetError e("settings/Build.json", "name", "bad\nvalue\r\nhere");
    EXPECT_STREQ(e.what(), "settings/Build.json: name: bad value  here");
    // The file and the field path can also be read back separately, without taking the message
    // apart.
    EXPECT_EQ(e.File(), "settings/Build.json");
    EXPECT_EQ(e.Where(), "name");
}

}  // namespace
}  // namespace rr
