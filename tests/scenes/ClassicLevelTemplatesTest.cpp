// The classic levels as the classic run finds them: one template per catalog entry,
// registered when the classic build is made, and what a placed copy holds.
#include "scenes/ClassicLevelTemplates.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#include "classic_run/AllGameLevelsInfo.hpp"
#include "classic_run/LevelHandler.hpp"
#include "level_run/TrackVolume.hpp"
#include "platform/assets/AssetError.hpp"
#include "platform/assets/Assets.hpp"
#include "platform/core/SceneObject.hpp"
#include "platform/core/TemplateLibrary.hpp"
#include "platform/physics/BoxCollider.hpp"
#include "platform/physics/PhysicsWorld.hpp"
#include "platform/render/MeshRenderer.hpp"
#include "scenes/ClassicBuild.hpp"
#include "scenes/TrackLayout.hpp"
#include "support/FreshRunFixture.hpp"
#include "support/TempFolder.hpp"

namespace rr {
namespace {

// MakeWorld has to run before Place, which needs both the world it creates and the templates
// registered on the way. ForEachBelow and Tagged then search the copy that Place returns.
class ClassicLevelTemplatesTest : public test::FreshRunFixture {
protected:
    // Places the template registered under `name` at the origin, as the classic run does.
    SceneObject& Place(const std::string& name) {
        const Template* level = TemplateLibrary::Find(name);
        // The method returns a reference and so has no null to give back. The exception ends the
        // test with the missing name in its message.
        if (!level) throw std::runtime_error("no template " + name);
        return world->Instantiate(*level, glm::vec3(0.0f), glm::quat(1, 0, 0, 0));
    }

    void MakeWorld() {
        // ClassicBuild reads the level files, so a bad one throws from this call, before the World
        // is constructed.
        world = std::make_unique<World>(ClassicBuild());
        world->SetPhysics(std::make_unique<PhysicsWorld>());
        world->CreateScene("ClassicGameplay");
    }

    // Every object under `root`, depth first in build order.
    static void ForEachBelow(SceneObject& root, const std::function<void(SceneObject&)>& fn) {
        // The root itself is not passed to fn, and a child is visited before its own children.
        for (size_t i = 0; i < root.ChildCount(); ++i) {
            fn(*root.Child(i));
            ForEachBelow(*root.Child(i), fn);
        }
    }
    // Keeps the order of the visit, which the checkpoint test depends on when it compares entry i
    // here with entry i of the layout. The root's own tag is not looked at.
    static std::vector<SceneObject*> Tagged(SceneObject& root, std::string_view tag) {
        std::vector<SceneObject*> found;
        ForEachBelow(root, [&](SceneObject& o) {
            if (o.Tag() == tag) found.push_back(&o);
        });
        return found;
    }
};

TEST_F(ClassicLevelTemplatesTest, EveryCatalogEntryIsATemplateUnderItsOwnName) {
    MakeWorld();
    const AllGameLevelsInfo& catalog = *AllGameLevelsInfo::Instance();
    // With an empty catalog the loop below would not run and the test would pass without checking
    // a template.
    ASSERT_GE(catalog.TotalLevels(), 1);
    for (int n = 1; n <= catalog.TotalLevels(); ++n)
        EXPECT_NE(TemplateLibrary::Find(*catalog.LevelPrefab(n)), nullptr) << *catalog.LevelPrefab(n);
}

// What the classic run and the car's collider rely on, for every shipped level.
TEST_F(ClassicLevelTemplatesTest, APlacedLevelHoldsItsSpawnerCheckpointsAndVolumes) {
    MakeWorld();
    const AllGameLevelsInfo& catalog = *AllGameLevelsInfo::Instance();
    for (int n = 1; n <= catalog.TotalLevels(); ++n) {
        const std::string& file = *catalog.LevelPrefab(n);
        SCOPED_TRACE(file);
        const LevelFile level = LevelFile::LoadClassic(file);
        // The expected places come from laying out the same file a second time, so the test holds
        // no positions of its own and a level can be redesigned without changing it.
        const TrackLayout layout(level);
        SceneObject& root = Place(file);

        auto* handler = root.GetComponent<LevelHandler>();
        ASSERT_NE(handler, nullptr);
        EXPECT_EQ(LevelHandler::Instance, handler);
        SceneObject* start = root.Find(ClassicLevelTemplates::kStartSpawnerName);
        ASSERT_NE(start, nullptr);
        EXPECT_EQ(handler->LevelStartSpawner.Get(), start);
        EXPECT_EQ(handler->CurrentSpawnPoint.Get(), start);
        EXPECT_LT(glm::length(start->Position() - layout.Spawn().position), 0.1f);
        // For unit vectors a dot product above 0.999 allows an angle of about 2.5 degrees.
        EXPECT_GT(glm::dot(start->Forward(), layout.Spawn().Forward()), 0.999f) << "the car starts facing along the track";
        EXPECT_EQ(handler->route.size(), layout.Route().size());
        for (const char* part : {"Track", "TrackThings", "TrackVolumes", "Sun"})
            EXPECT_NE(root.Find(part), nullptr) << part;

        // Checkpoint1..N in track order, each standing on the road where the file puts it.
        const std::vector<SceneObject*> checkpoints = Tagged(root, TrackVolume::kCheckpointTag);
        // Fatal, because the loop below uses the index of a found checkpoint to read the file's
        // list of checkpoint pieces.
        ASSERT_EQ(checkpoints.size(), level.CheckpointPieces().size());
        ASSERT_GE(checkpoints.size(), 1u);
        for (size_t i = 0; i < checkpoints.size(); ++i) {
            SceneObject& c = *checkpoints[i];
            // Names count from 1 and the list from 0, so index 0 must be Checkpoint1.
            EXPECT_EQ(c.Name(), "Checkpoint" + std::to_string(i + 1));
            EXPECT_EQ(c.Parent(), root.Find("TrackVolumes"));
            auto* box = c.GetComponent<BoxCollider>();
            ASSERT_NE(box, nullptr);
            EXPECT_TRUE(box->isTrigger);
            EXPECT_LT(glm::length(c.Position() - layout.Checkpoints()[i].pose.position), 0.1f)
                << "a respawn puts the car on the road";
            EXPECT_EQ(layout.Checkpoints()[i].piece, level.CheckpointPieces()[i]);
        }

        std::vector<SceneObject*> respawners = Tagged(root, TrackVolume::kRespawnerTag);
        ASSERT_GE(respawners.size(), 1u);
        EXPECT_EQ(respawners[0]->Name(), "FallingZone");
        int gaps = 0;
        // The comparison adds 0 or 1, so gaps ends as the number of gap pieces. The FallingZone is
        // there in every level and comes first, and each gap adds one more: a track with two gaps
        // must have three respawners.
        for (const LevelFile::Piece& p : level.track) gaps += p.kind == LevelFile::PieceKind::Gap;
        EXPECT_EQ(respawners.size(), 1u + gaps) << "a pit under every gap";
        EXPECT_EQ(Tagged(root, TrackVolume::kFinishTag).size(), 1u);
        // Level 1 may do without hurdles; from level 2 on there must be at least one.
        if (n > 1) EXPECT_GE(Tagged(root, TrackVolume::kHurdleTag).size(), 1u);
        for (std::string_view tag : {TrackVolume::kRespawnerTag, TrackVolume::kFinishTag, TrackVolume::kHurdleTag})
            for (SceneObject* v : Tagged(root, tag)) {
                auto* box = v->GetComponent<BoxCollider>();
                ASSERT_NE(box, nullptr) << v->Name();
                EXPECT_TRUE(box->isTrigger) << v->Name();
            }
        ForEachBelow(root, [](SceneObject& o) {
            EXPECT_EQ(o.GetComponent<TrackVolume>(), nullptr) << o.Name() << ": the car's own collider reads the classic volumes";
        });
        // The placed level is destroyed and a frame is run before the next one comes in, so that
        // the levels are checked one at a time.
        world->Destroy(root);
        world->Tick(1.0 / 60.0);
    }
}

TEST_F(ClassicLevelTemplatesTest, ATakenCheckpointTakesItsGateWithIt) {
    MakeWorld();
    SceneObject& root = Place(*AllGameLevelsInfo::Instance()->LevelPrefab(1));
    SceneObject* checkpoint = root.Find("TrackVolumes/Checkpoint1");
    ASSERT_NE(checkpoint, nullptr);
    std::vector<SceneObject*> gate;
    // Collects the drawn parts below the checkpoint while it is still active, so the same pointers
    // can be asked again after it is switched off.
    ForEachBelow(*checkpoint, [&](SceneObject& o) {
        if (o.GetComponent<MeshRenderer>()) gate.push_back(&o);
    });
    ASSERT_GE(gate.size(), 3u) << "two posts and a banner";
    for (SceneObject* part : gate) EXPECT_TRUE(part->ActiveInHierarchy());
    // Only the checkpoint is switched off. The parts follow because ActiveInHierarchy also depends
    // on the parents, so a gate built beside its checkpoint instead of below it would fail here.
    checkpoint->SetActive(false);
    for (SceneObject* part : gate) EXPECT_FALSE(part->ActiveInHierarchy()) << part->Name();
}

TEST_F(ClassicLevelTemplatesTest, ABadClassicLevelStopsTheBuildNamingTheFile) {
    test::TempFolder folder;
    folder.Write("resources/AllGameLevelsInfo.json",
                 R"({"type": "AllGameLevelsInfo", "TotalLevelNumber": 1, "LevelsPrefabs": ["classic_levels/level01.json"]})");
    // The time field is the one under test. The track is empty as well, yet the expected message
    // starts with time.
    folder.Write("classic_levels/level01.json", R"({"name": "Old", "time": 60, "track": []})");
    // The scene documents stay the game's own.
    for (const char* part : {"scenes", "ui", "settings", "cameras", "cars"})
        std::filesystem::create_directory_symlink(std::filesystem::path(RAMPRUSH_SOURCE_ASSETS) / part, folder.Path() / part);
    // This folder is linked file by file because it has to hold the catalog written above in place
    // of the shipped one. A link to the whole directory, as for the others, would leave no room
    // for that.
    for (const auto& entry : std::filesystem::directory_iterator(std::filesystem::path(RAMPRUSH_SOURCE_ASSETS) / "resources"))
        if (entry.path().filename() != "AllGameLevelsInfo.json")
            std::filesystem::create_symlink(entry.path(), folder.Path() / "resources" / entry.path().filename());
    // The root changes before the cache is dropped and the build is made, so the build reads the
    // one-level catalog and not an entry cached from the source assets.
    AssetPaths::SetRoot(folder.Path());
    Assets::ClearCache();
    try {
        ClassicBuild();
        FAIL() << "the build took a classic level with a time of its own";
    } catch (const AssetError& e) {
        // Only the start of the message is compared, so the wording after the field name is free
        // to change.
        EXPECT_EQ(std::string(e.what()).rfind("classic_levels/level01.json: time: ", 0), 0u) << e.what();
    }
    AssetPaths::SetRoot(RAMPRUSH_SOURCE_ASSETS);
    Assets::ClearCache();
}

}  // namespace
}  // namespace rr
