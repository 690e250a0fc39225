/*
 * Checks how a car's JSON description becomes a CarTemplate and which message a bad one yields.
 * The tests hand a fragment of JSON members to Read, which wraps it in braces and parses it under
 * a made-up file name. The good cases then compare fields, while the table of bad cases compares
 * the whole text of the AssetError. A shared set of valid wheels lets a case be wrong in just one
 * other place.
 */
#include <gtest/gtest.h>

#include "platform/assets/AssetError.hpp"
#include "platform/assets/JsonReader.hpp"
#include "platform/vehicle_kit/CarTemplate.hpp"

using namespace rr;

namespace {

// Steered in front (negative z) and driven at the rear. The text has no trailing comma, so it goes
// last in a body, after fragments that end in one.
const char* kWheels = R"("wheels": [
    {"name": "FL", "position": [-0.8, 0.3, -1.3], "steer": true},
    {"name": "FR", "position": [0.8, 0.3, -1.3], "steer": true},
    {"name": "RL", "position": [-0.8, 0.3, 1.3], "drive": true},
    {"name": "RR", "position": [0.8, 0.3, 1.3], "drive": true}])";

// The path is only a label for error messages, since the text is already parsed when the reader
// gets it. Fragments must be valid JSON: a syntax error would throw the JSON library's own
// exception instead of an AssetError.
CarTemplate Read(const std::string& body) {
    const nlohmann::json json = nlohmann::json::parse("{" + body + "}");
    JsonReader reader(json, "cars/x.json");
    return CarTemplate::FromJson(reader);
}

TEST(CarTemplateTest, ReadsWhatItSaysAndDefaultsTheRest) {
    const CarTemplate car = Read(std::string(R"("name": "Rocket", "mass": 900, "color": [0, 0, 1],
        "engine": {"maxTorque": 500, "torqueCurve": [[0, 0.5], [1, 1]]},
        "gearbox": {"ratios": [3, 2]}, "nitrous": {"enabled": false}, )") + kWheels);
    EXPECT_EQ(car.name, "Rocket");
    EXPECT_FLOAT_EQ(car.mass, 900.0f);
    EXPECT_EQ(car.color, glm::vec3(0, 0, 1));
    EXPECT_FLOAT_EQ(car.engine.maxTorque, 500.0f);
    EXPECT_EQ(car.engine.torqueCurve.size(), 2u);
    EXPECT_EQ(car.gearbox.ratios, (std::vector<float>{3, 2}));
    EXPECT_FALSE(car.nitrous.enabled);
    EXPECT_EQ(car.wheels.size(), 4u);
    EXPECT_EQ(car.DrivenWheelCount(), 2);
    // The JSON leaves suspension out, so the expected value comes from a default-built CarTemplate
    // and the test survives a retuned default.
    EXPECT_FLOAT_EQ(car.suspension.stiffness, CarTemplate{}.suspension.stiffness);
    EXPECT_FALSE(car.shape.Lofted()) << "a file without a profile keeps the box body";
}

TEST(CarTemplateTest, ReadsTheBodysShape) {
    const CarTemplate car = Read(std::string(R"("body": {"size": [1.8, 0.6, 4], "center": [0, 0.6, 0],
        "profile": [[-2, 0.3, 0.7], [0, 0.3, 1.3], [2, 0.3, 0.9]], "plan": [[-2, 0.7], [2, 0.85]],
        "beltLine": 0.95, "stripes": {"color": [1, 1, 1], "width": 0.2},
        "wing": {"size": [1.6, 0.05, 0.3], "center": [0, 1.1, 1.9]}}, )") + kWheels);
    ASSERT_TRUE(car.shape.Lofted());
    // A station holds z, bottom and top: this middle one sits at z 0 and reaches from 0.3 up to
    // 1.3.
    EXPECT_EQ(car.shape.profile[1], glm::vec3(0, 0.3f, 1.3f));
    EXPECT_EQ(car.shape.plan.size(), 2u);
    EXPECT_FLOAT_EQ(car.shape.beltLine, 0.95f);
    EXPECT_FLOAT_EQ(car.shape.stripeWidth, 0.2f);
    EXPECT_TRUE(car.shape.hasWing);
    EXPECT_EQ(car.shape.wing.center, glm::vec3(0, 1.1f, 1.9f));
    EXPECT_EQ(car.body.size, glm::vec3(1.8f, 0.6f, 4.0f)) << "the collider box is read as before";
}

// The name becomes the test's suffix, so it must be unique and hold only letters, digits and
// underscores. The body is a std::string because many cases join kWheels on at run time.
struct BadCase {
    const char* name;
    std::string body;
    const char* message;
};

class CarTemplateErrorTest : public ::testing::TestWithParam<BadCase> {};

TEST_P(CarTemplateErrorTest, NamesTheFileTheFieldAndTheProblem) {
    try {
        Read(GetParam().body);
        // Reached only when Read accepts the body. An exception of another type passes the catch
        // below, and GoogleTest reports that as a failure too.
        FAIL() << "no error";
    } catch (const AssetError& e) {
        EXPECT_EQ(std::string(e.what()), GetParam().message);
    }
}

// The cases also pin the order of checks. wheel_radius lists a single wheel but expects the radius
// message, so a wheel's own fields are checked before the count of at least 3. nothing_driven
// needs three wheels to get past that count and reach the check for a driven one.
INSTANTIATE_TEST_SUITE_P(
    Cases, CarTemplateErrorTest,
    ::testing::Values(
        BadCase{"no_wheels", R"("mass": 900)", "cars/x.json: wheels: missing"},
        BadCase{"two_wheels",
                R"("wheels": [{"name": "A", "position": [0, 0, 0], "drive": true}, {"name": "B", "position": [0, 0, 1]}])",
                "cars/x.json: wheels: a car needs at least 3 wheels, got 2"},
        BadCase{"nothing_driven",
                R"("wheels": [{"name": "A", "position": [0, 0, 0]}, {"name": "B", "position": [0, 0, 1]},
                              {"name": "C", "position": [1, 0, 1]}])",
                "cars/x.json: wheels: no wheel has \"drive\": true"},
        BadCase{"negative_mass", std::string(R"("mass": -5, )") + kWheels, "cars/x.json: mass: must be above 0"},
        BadCase{"mass_as_text", std::string(R"("mass": "heavy", )") + kWheels,
                "cars/x.json: mass: expected a number, got \"heavy\""},
        BadCase{"wheel_radius", std::string(R"("wheels": [{"name": "A", "position": [0, 0, 0], "radius": 0}])"),
                "cars/x.json: wheels[0].radius: must be above 0"},
        BadCase{"shift_points", std::string(R"("gearbox": {"shiftUpRpm": 3000, "shiftDownRpm": 4000}, )") + kWheels,
                "cars/x.json: gearbox.shiftDownRpm: must be below shiftUpRpm"},
        BadCase{"curve_order", std::string(R"("engine": {"torqueCurve": [[0.5, 1], [0.2, 1]]}, )") + kWheels,
                "cars/x.json: engine.torqueCurve: points must rise in rpm share"},
        BadCase{"old_paint_key", std::string(R"("colour": [1, 0, 0], )") + kWheels,
                "cars/x.json: colour: unknown field; the paint's key is \"color\""},
        BadCase{"one_station", std::string(R"("body": {"profile": [[0, 0.3, 1]]}, )") + kWheels,
                "cars/x.json: body.profile: needs at least 2 stations"},
        BadCase{"stations_backwards", std::string(R"("body": {"profile": [[1, 0.3, 1], [0, 0.3, 1]]}, )") + kWheels,
                "cars/x.json: body.profile: stations must run from front to back (z rising)"},
        BadCase{"top_under_bottom", std::string(R"("body": {"profile": [[0, 0.3, 1], [1, 0.9, 0.5]]}, )") + kWheels,
                "cars/x.json: body.profile[1]: the top must be above the bottom"},
        BadCase{"plan_width", std::string(R"("body": {"profile": [[0, 0.3, 1], [1, 0.3, 1]], "plan": [[0, 0]]}, )") + kWheels,
                "cars/x.json: body.plan[0]: half-width must be above 0"},
        BadCase{"sound_not_recipe", std::string(R"("sounds": {"skid": 3}, )") + kWheels,
                "cars/x.json: sounds.skid: expected a clip recipe object"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
