// A level's scene as it is built from its file: the objects the run and the checks find by
// name and tag, the level's figures, and track things that move the way the file says.
#include "scenes/LevelScene.hpp"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "level_run/CutScene.hpp"
#include "level_run/Level.hpp"
#include "level_run/MovingObstacle.hpp"
#include "level_run/TrackVolume.hpp"
#include "platform/assets/JsonReader.hpp"
#include "platform/core/SceneObject.hpp"
#include "platform/physics/BoxCollider.hpp"
#include "platform/physics/PhysicsWorld.hpp"
#include "platform/physics/RigidBody.hpp"
#include "scenes/TrackLayout.hpp"
#include "scenes/WorldBuilder.hpp"

namespace rr {
namespace {

// One level serves all the fixture's tests, so it holds exactly one hurdle, one obstacle and one
// prop, and lookups by name can expect a single match. Counted from zero, the pieces are road,
// kicker, gap, road and finish; the three things stand on piece 3, and the movement test relies on
// that index.
constexpr const char* kLevel = R"({"level": 1, "name": "T", "time": 45, "reward": 1800, "track": [
    {"piece": "road", "length": 30, "speed": 60},
    {"piece": "kicker", "length": 8, "height": 1.5, "cutScene": true},
    {"piece": "gap", "length": 10},
    {"piece": "road", "length": 40,
     "hurdles": [{"at": 10, "offset": -2, "size": [2, 1, 0.5], "move": {"by": [4, 0, 0], "period": 2}}],
     "obstacles": [{"at": 30, "offset": 3, "size": [2, 1, 2], "move": {"by": [0, 0, 5], "period": 2}}],
     "props": [{"at": 20, "offset": 8, "size": [1, 4, 1], "shape": "cylinder"}]},
    {"piece": "finish", "speed": 40}]})";

class LevelSceneTest : public ::testing::Test {
protected:
    // Parsing, reading and building all happen before each test body, so every test starts with a
    // fresh world in which nothing has ticked yet.
    LevelSceneTest() : json(nlohmann::json::parse(kLevel)) {
        JsonReader reader(json, "levels/test.json");
        level = LevelFile::FromJson(reader);
        world.SetPhysics(std::make_unique<PhysicsWorld>());
        LevelScene::Build(world.CreateScene("Level1"), level);
    }

    // Gathers every match across all loaded scenes instead of stopping at the first, so a test can
    // tell a duplicate from a single object. Switched-off objects must be reached too: the waiting
    // cut-scene camera is looked up this way. The pointers belong to the world and are good only
    // while it keeps the objects.
    std::vector<SceneObject*> Named(const std::string& name) const {
        std::vector<SceneObject*> found;
        for (Scene* scene : world.LoadedScenes())
            scene->ForEachObject([&](SceneObject& o) {
                if (o.Name() == name) found.push_back(&o);
            });
        return found;
    }

    nlohmann::json json;
    LevelFile level;
    World world;
};

// A run that is never drawn may leave out what is only drawn (the ground's tiles, the
// scenery, the turns' strips); the next run has them again.
TEST(LevelSceneGroundTest, TheDrawnOnlyPartsAreLeftOutOnlyForTheRunThatAsks) {
    // The turn is here for its strip: the check for "TurnRoad" needs a piece that makes one.
    const nlohmann::json json = nlohmann::json::parse(R"({"level": 1, "name": "T", "time": 45, "reward": 1800, "track": [
        {"piece": "road", "length": 30, "speed": 60}, {"piece": "turn", "angle": 60, "radius": 40, "rails": true},
        {"piece": "finish", "speed": 40}]})");
    JsonReader reader(json, "levels/test.json");
    const LevelFile level = LevelFile::FromJson(reader);
    struct Parts {
        size_t tiles = 0, scenery = 0;
        bool strip = false;
    };
    // Builds the same level in a new World each time and returns plain counts, because the objects
    // are gone once that World goes out of scope. The switch has to be set before Build, whose
    // result is counted straight after.
    auto parts = [&](bool leaveOut) {
        World world;
        if (leaveOut) WorldBuilder::SetDrawnPartsBuilt(false);
        LevelScene::Build(world.CreateScene("Level1"), level);
        const SceneObject* ground = world.FindObject("Ground");
        const SceneObject* scenery = world.FindObject("Scenery");
        // EXPECT rather than ASSERT, since a fatal assertion cannot be used in a lambda that
        // returns a value. The null checks in the return keep a missing object from crashing the
        // test.
        EXPECT_NE(ground, nullptr) << "the ground's object is there either way";
        EXPECT_NE(scenery, nullptr) << "the scenery's object is there either way";
        return Parts{ground ? ground->ChildCount() : 0u, scenery ? scenery->ChildCount() : 0u,
                     world.FindObject("TurnRoad") != nullptr};
    };
    const Parts drawn = parts(false);
    EXPECT_GT(drawn.tiles, 0u);
    EXPECT_GT(drawn.scenery, 0u);
    EXPECT_TRUE(drawn.strip);
    const Parts left = parts(true);
    EXPECT_EQ(left.tiles, 0u);
    EXPECT_EQ(left.scenery, 0u);
    EXPECT_FALSE(left.strip);
    // Nothing here turns the switch back on, so this third build has tiles only if the setting
    // ends with the run that made it.
    EXPECT_GT(parts(false).tiles, 0u) << "a new run builds them again";
}

TEST_F(LevelSceneTest, TheLevelCarriesItsFiguresPlacesAndRoute) {
    ASSERT_NE(Level::Instance, nullptr);
    const Level& data = *Level::Instance;
    EXPECT_EQ(data.LevelTime, 45);
    EXPECT_EQ(data.LevelReward, 1800);
    // A second layout worked out from the same level gives the expected places, so the test need
    // not repeat the track's arithmetic.
    const TrackLayout layout(level);
    ASSERT_TRUE(data.SpawnPoint.Get());
    EXPECT_EQ(data.SpawnPoint.Get()->Name(), "SpawnPoint");
    // The spawn object stands 0.05 away from the layout's spawn position. Only the distance is
    // checked, not its direction.
    EXPECT_NEAR(glm::length(data.SpawnPoint.Get()->Position() - layout.Spawn().position), 0.05f, 1e-4f);
    ASSERT_TRUE(data.FinishPoint.Get());
    EXPECT_EQ(data.FinishPoint.Get()->Name(), "FinishPoint");
    // Before the run has moved on, the current spawn point is the very same object as the level's
    // first one.
    EXPECT_EQ(data.CurrentSpawnPoint.Get(), data.SpawnPoint.Get());
    EXPECT_EQ(data.route.size(), layout.Route().size());
}

TEST_F(LevelSceneTest, VolumesAndHurdlesAreTaggedTriggersThatTheRunWatches) {
    struct Expected {
        const char* name;
        const char* tag;
    };
    // The tag need not match the name: "FinishLine" carries "Finish" and "FallingZone" carries
    // "Respawner", so both are spelled out.
    for (const Expected& e : {Expected{"FinishLine", "Finish"}, Expected{"FallingZone", "Respawner"},
                              Expected{"Hurdle", "Hurdle"}}) {
        const std::vector<SceneObject*> found = Named(e.name);
        ASSERT_EQ(found.size(), 1u) << e.name;
        EXPECT_EQ(found[0]->Tag(), e.tag);
        const BoxCollider* box = found[0]->GetComponent<BoxCollider>();
        ASSERT_NE(box, nullptr) << e.name;
        EXPECT_TRUE(box->isTrigger) << e.name;
        EXPECT_NE(found[0]->GetComponent<TrackVolume>(), nullptr) << e.name;
    }
    // Obstacles are solid, props only stand there unless they are solid.
    const std::vector<SceneObject*> obstacles = Named("Obstacle");
    ASSERT_EQ(obstacles.size(), 1u);
    ASSERT_NE(obstacles[0]->GetComponent<BoxCollider>(), nullptr);
    EXPECT_FALSE(obstacles[0]->GetComponent<BoxCollider>()->isTrigger);
    ASSERT_NE(obstacles[0]->GetComponent<RigidBody>(), nullptr) << "a moving obstacle is a kinematic body";
    EXPECT_TRUE(obstacles[0]->GetComponent<RigidBody>()->IsKinematic());
    const std::vector<SceneObject*> props = Named("Prop");
    ASSERT_EQ(props.size(), 1u);
    // The prop in kLevel does not ask to be solid, so it gets no collider at all, not even a
    // trigger.
    EXPECT_EQ(props[0]->GetComponent<BoxCollider>(), nullptr);
    // The kicker's slow-motion shot: a trigger at its lip and a camera that waits, switched off.
    ASSERT_EQ(Named("CutSceneTrigger").size(), 1u);
    EXPECT_NE(Named("CutSceneTrigger")[0]->GetComponent<CutScene>(), nullptr);
    ASSERT_EQ(Named("CutSceneCamera").size(), 1u);
    EXPECT_FALSE(Named("CutSceneCamera")[0]->ActiveSelf());
}

// The period covers the way out and back, so the full offset is reached at half of it. Only the
// two ends are sampled; how the things travel in between is left open.
TEST_F(LevelSceneTest, MovingThingsSweepTheirWayAndBackOncePerPeriod) {
    SceneObject& hurdle = *Named("Hurdle")[0];
    SceneObject& obstacle = *Named("Obstacle")[0];
    // Copies taken before the first tick; read later, they would no longer be the home positions.
    const glm::vec3 hurdleHome = hurdle.Position(), obstacleHome = obstacle.Position();
    const TrackLayout layout(level);
    // A move is given in its piece's own directions: the hurdle's [4, 0, 0] is 4 to the right of
    // piece 3 and the obstacle's [0, 0, 5] is 5 forward along it.
    const glm::vec3 right = layout.PieceStarts()[3].Right(), forward = layout.PieceStarts()[3].Forward();
    // Half a period (1 s, 50 steps): at the far end of the way.
    for (int i = 0; i < 50; ++i) world.Tick(Clock::kFixedDelta);
    EXPECT_NEAR(glm::length(hurdle.Position() - (hurdleHome + right * 4.0f)), 0.0f, 0.01f);
    EXPECT_NEAR(glm::length(obstacle.Position() - (obstacleHome + forward * 5.0f)), 0.0f, 0.05f);
    // A whole period: home again.
    for (int i = 0; i < 50; ++i) world.Tick(Clock::kFixedDelta);
    EXPECT_NEAR(glm::length(hurdle.Position() - hurdleHome), 0.0f, 0.01f);
    EXPECT_NEAR(glm::length(obstacle.Position() - obstacleHome), 0.0f, 0.05f);
}

}  // namespace
}  // namespace rr
