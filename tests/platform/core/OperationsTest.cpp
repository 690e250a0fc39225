#include <gtest/gtest.h>

#include "platform/core/Operations.hpp"
#include "platform/core/World.hpp"

using namespace rr;

namespace {

struct Garage : Component {
    int shown = 0;
    float volume = 0;
    std::string label;
    bool flag = false;
    void NextCar() { ++shown; }
    void SetVolume(float v) { volume = v; }
    bool Buy(int index, bool withCash) {
        shown = index;
        flag = withCash;
        return true;
    }
    void Rename(const std::string& s) { label = s; }

protected:
    void OnCreated() override {
        Operations::Bind("Garage.NextCar", this, &Garage::NextCar);
        Operations::Bind("Garage.SetVolume", this, &Garage::SetVolume);
        Operations::Bind("Garage.Buy", this, &Garage::Buy);
        Operations::Bind("Garage.Rename", this, &Garage::Rename);
    }
};

class OperationsTest : public ::testing::Test {
protected:
    bool cleared = (Operations::Clear(), true);  // before the garage binds its operations
    World world;
    Scene& scene = world.CreateScene("test");
    SceneObject& object = scene.CreateObject("Garage");
    Garage& garage = object.AddComponent<Garage>();
};

TEST_F(OperationsTest, CallsReachTheLiveInstanceWithTypedArguments) {
    EXPECT_EQ(Operations::Call("Garage.NextCar"), "");
    EXPECT_EQ(Operations::Call("Garage.SetVolume", {OpArg{1}}), "") << "an int is taken for a float";
    EXPECT_EQ(Operations::Call("Garage.Buy", {OpArg{3}, OpArg{true}}), "");
    EXPECT_EQ(Operations::Call("Garage.Rename", {OpArg{std::string("Red car")}}), "");
    EXPECT_EQ(garage.shown, 3);
    EXPECT_FLOAT_EQ(garage.volume, 1.0f);
    EXPECT_TRUE(garage.flag);
    EXPECT_EQ(garage.label, "Red car");
}

TEST_F(OperationsTest, BadCallsSayWhatIsWrong) {
    struct Case {
        std::string name;
        std::vector<OpArg> args;
        std::string expected;
    };
    const std::vector<Case> cases = {
        {"Garage.Missing", {}, "unknown operation Garage.Missing"},
        {"Garage.NextCar", {OpArg{1}}, "takes 0 argument(s), got 1"},
        {"Garage.Buy", {OpArg{1.5f}, OpArg{true}}, "argument 1 must be an integer, got 1.5"},
        {"Garage.Rename", {OpArg{true}}, "must be a quoted text, got true"},
    };
    for (const auto& c : cases) {
        const std::string error = Operations::Call(c.name, c.args);
        EXPECT_NE(error.find(c.expected), std::string::npos) << c.name << ": " << error;
    }
}

TEST_F(OperationsTest, ACallOnADestroyedInstanceFails) {
    world.Destroy(object);
    world.Tick(1.0 / 60);
    EXPECT_NE(Operations::Call("Garage.NextCar").find("no live instance"), std::string::npos);
}

}  // namespace
