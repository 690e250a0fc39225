/*
 * Calls component methods by name through Operations and checks the typed arguments, the error
 * kinds and their messages. The fixture creates a Garage, whose OnCreated binds four of its
 * methods; Operations::Call then finds a binding by name, checks the arguments and runs the method
 * on that instance. The effects are read back from the garage's fields.
 */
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
    // Binding happens while AddComponent runs, so the operations exist before a test body starts.
    // The parameter types come from the method signatures.
    void OnCreated() override {
        Operations::Bind("Garage.NextCar", this, &Garage::NextCar);
        Operations::Bind("Garage.SetVolume", this, &Garage::SetVolume);
        Operations::Bind("Garage.Buy", this, &Garage::Buy);
        Operations::Bind("Garage.Rename", this, &Garage::Rename);
    }
};

class OperationsTest : public ::testing::Test {
protected:
    // Members are initialized in the order they are declared, so this line must stay first. The
    // comma expression runs Clear and yields true, which gives it a place among the members.
    bool cleared = (Operations::Clear(), true);  // before the garage binds its operations
    // Must come before the three references below, which point into objects it creates.
    World world;
    Scene& scene = world.CreateScene("test");
    SceneObject& object = scene.CreateObject("Garage");
    Garage& garage = object.AddComponent<Garage>();
};

TEST_F(OperationsTest, CallsReachTheLiveInstanceWithTypedArguments) {
    EXPECT_TRUE(Operations::Call("Garage.NextCar"));
    EXPECT_TRUE(Operations::Call("Garage.SetVolume", {OpArg{1}})) << "an int is taken for a float";
    EXPECT_TRUE(Operations::Call("Garage.Buy", {OpArg{3}, OpArg{true}}));
    EXPECT_TRUE(Operations::Call("Garage.Rename", {OpArg{std::string("Red car")}}));
    // NextCar made this 1, then Buy overwrote it with 3.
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
        OpResult::Kind kind;
    };
    using Kind = OpResult::Kind;
    // Arguments are numbered from 1 in messages. An int is accepted for a float, but not the
    // reverse: 1.5 for Buy's index is refused.
    const std::vector<Case> cases = {
        {"Garage.Missing", {}, "unknown operation Garage.Missing", Kind::UnknownOperation},
        {"Garage.NextCar", {OpArg{1}}, "Garage.NextCar takes 0 argument(s), got 1", Kind::BadArguments},
        {"Garage.Buy", {OpArg{1.5f}, OpArg{true}}, "Garage.Buy: argument 1 must be an integer, got 1.500000",
         Kind::BadArguments},
        {"Garage.Rename", {OpArg{true}}, "Garage.Rename: argument 1 must be a quoted text, got true", Kind::BadArguments},
    };
    for (const auto& c : cases) {
        const OpResult result = Operations::Call(c.name, c.args);
        EXPECT_FALSE(result) << c.name;
        EXPECT_EQ(result.kind(), c.kind) << c.name;
        EXPECT_EQ(result.message(), c.expected);
    }
}

TEST_F(OperationsTest, AThrowingOperationSaysWhatItThrew) {
    // Registers a plain function with an empty parameter list, bound to no component.
    Operations::Register("Garage.Break", {}, [](const std::vector<OpArg>&) { throw std::runtime_error("no car"); });
    const OpResult result = Operations::Call("Garage.Break");
    EXPECT_EQ(result.kind(), OpResult::Kind::Threw);
    EXPECT_EQ(result.message(), "Garage.Break: no car");
}

TEST_F(OperationsTest, ABindingsParameterTypesCanBeRead) {
    EXPECT_EQ(Operations::Params("Garage.Buy"), (std::vector<OpArgType>{OpArgType::Int, OpArgType::Bool}));
    EXPECT_EQ(Operations::Params("Garage.NextCar"), std::vector<OpArgType>{});
    // An unknown name gives nullopt, unlike the empty list of a known operation without
    // parameters.
    EXPECT_EQ(Operations::Params("Garage.Missing"), std::nullopt);
}

TEST_F(OperationsTest, ACallOnADestroyedInstanceFails) {
    world.Destroy(object);
    // Destroy takes effect during this Tick, so the call has to come after it.
    world.Tick(1.0 / 60);
    const OpResult result = Operations::Call("Garage.NextCar");
    // The name is still known, hence NoLiveInstance and not UnknownOperation.
    EXPECT_EQ(result.kind(), OpResult::Kind::NoLiveInstance);
    EXPECT_EQ(result.message(), "no live instance for Garage.NextCar");
}

}  // namespace
