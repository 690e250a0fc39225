/*
 * Fills the world round a level's road: ground tiles, scenery and the horizon. Build makes one
 * Terrain and shares it, for the tiles, for the height under each scenery item and for the floor
 * the horizon stands on. The drawn-parts switch lives in EngineState and is read while Build runs,
 * so it has to be set before; it leaves out tiles and scenery but not the horizon.
 */
#include "scenes/WorldBuilder.hpp"

#include <algorithm>
#include <cmath>
#include <random>

#include "level_run/Horizon.hpp"
#include "platform/core/EngineState.hpp"
#include "platform/core/SceneObject.hpp"
#include "platform/render/Mesh.hpp"
#include "platform/render/MeshRenderer.hpp"
#include "platform/render/Model.hpp"
#include "platform/render/QualitySettings.hpp"
#include "platform/render/TextureLibrary.hpp"
#include "scenes/HorizonMeshes.hpp"
#include "scenes/RoadFootprint.hpp"
#include "scenes/SceneryModels.hpp"
#include "scenes/SceneryPlacer.hpp"
#include "scenes/SceneryStandIns.hpp"
#include "scenes/Terrain.hpp"

namespace rr {
namespace {

constexpr float kMountainFoot = 40.0f;  // m below the valley floor the ring's foot reaches
constexpr float kCloudDistance = 0.9f;  // of the ring's radius
// m above the valley floor, give or take a third: low over the mountains, clear of the HUD.
constexpr float kCloudHeight = 55.0f;

struct DrawnParts {
    bool built = true;
};

// The one place scenery models come from: the recipes' where there is one, else the stand-in.
void ShowScenery(SceneObject& object, const std::string& kind, unsigned seed) {
    if (SceneryModels::Known(kind))
        SceneryModels::AddTo(object, kind, seed);
    else
        SceneryStandIns::Make(kind, seed)->AddTo(object);
}

void ShowGround(SceneObject& object, const std::shared_ptr<const Mesh>& mesh, const std::string& texture) {
    // A null mesh means the tile has no ground of this kind, and no renderer is added.
    if (!mesh) return;
    MeshRenderer& shown = MeshRenderer::AddMesh(object, mesh, glm::vec4(1.0f), TextureLibrary::Get(texture));
    shown.castShadows = false;
    shown.drawLast = true;
}

void BuildGround(SceneObject& ground, const Terrain& terrain, const LevelTheme& theme) {
    // Flat, steep and high ground are separate meshes because each wears its own texture; all
    // three hang on the tile's one object.
    for (const Terrain::Tile& tile : terrain.MakeTiles(QualitySettings::Current().Level().facetedGround)) {
        SceneObject& object = ground.CreateChild("GroundTile");
        ShowGround(object, tile.flat, theme.flatTexture);
        ShowGround(object, tile.steep, theme.steepTexture);
        ShowGround(object, tile.high, theme.highTexture);
    }
}

void BuildScenery(SceneObject& scenery, const TrackLayout& layout, const Terrain& terrain) {
    const RoadFootprint road(layout);
    // The preset's density applies as a level is built; headless runs keep the default's.
    const float density = QualitySettings::Current().Level().sceneryDensity;
    const auto items = SceneryPlacer::Place(layout, road, [&](glm::vec2 p) { return terrain.Height(p); }, density);
    for (const SceneryPlacer::Item& item : items) {
        SceneObject& object = scenery.CreateChild(item.kind);
        object.SetPositionAndRotation(item.position, glm::angleAxis(glm::radians(item.heading), glm::vec3(0, 1, 0)));
        object.SetLocalScale(glm::vec3(item.scale));
        ShowScenery(object, item.kind, item.seed);
    }
}

void BuildHorizon(SceneObject& horizon, const LevelFile& level, const Terrain& terrain) {
    const LevelTheme& theme = level.Theme();
    const float radius = WorldBuilder::HorizonRadius(level.sky);
    // The origin sits on the valley floor, so the cloud heights below count from there and not
    // from y = 0.
    horizon.SetPosition({0.0f, terrain.Floor(), 0.0f});
    horizon.AddComponent<Horizon>();
    SceneObject& mountains = horizon.CreateChild("Mountains");
    MeshRenderer& ring = MeshRenderer::AddMesh(
        mountains, HorizonMeshes::Mountains(theme, level.sky.fog, radius, kMountainFoot, level.WorldSeed()), glm::vec4(1.0f));
    ring.castShadows = false;
    ring.drawLast = true;
    // The offset gives the clouds a sequence apart from one started on the plain world seed, yet
    // the same for the same level. Each cloud draws its angle, distance, height and size in that
    // order, so adding or moving a draw changes all that come after it.
    std::mt19937 random(level.WorldSeed() + 7u);
    std::uniform_real_distribution<float> unit(0.0f, 1.0f);
    for (int i = 0; i < theme.clouds; ++i) {
        SceneObject& cloud = horizon.CreateChild("Cloud");
        // Each cloud has an equal slice of the circle and a random place within it, so no slice
        // stays empty. With 4 clouds, i = 1 and a draw of 0.5 give 360 * 1.5 / 4 = 135 degrees.
        const float angle = glm::radians(360.0f * (static_cast<float>(i) + unit(random)) / static_cast<float>(theme.clouds));
        // From 0.63 to 0.9 of the ring's radius, so a cloud's centre stays nearer than the ring.
        const float out = radius * kCloudDistance * (0.7f + 0.3f * unit(random));
        cloud.SetLocalPosition({std::sin(angle) * out, kCloudHeight * (0.7f + 0.6f * unit(random)), -std::cos(angle) * out});
        // Turns the cloud along with its place on the circle, so its long X side lies across the
        // line to the centre.
        cloud.SetLocalRotation(glm::angleAxis(-angle, glm::vec3(0, 1, 0)));
        const float size = 45.0f + 35.0f * unit(random);
        MeshRenderer& shown = MeshRenderer::AddMesh(
            cloud, HorizonMeshes::Cloud(static_cast<unsigned>(i % 3), QualitySettings::Current().Level().cloudSegments),
            glm::vec4(theme.cloudColor, 1.0f));
        shown.size = {size, size * 0.45f, size * 0.5f};
        shown.unlit = true;
        shown.castShadows = false;
        shown.drawLast = true;
    }
}

}  // namespace

void WorldBuilder::SetDrawnPartsBuilt(bool built) { EngineState::Current().Get<DrawnParts>().built = built; }

bool WorldBuilder::DrawnPartsBuilt() { return EngineState::Current().Get<DrawnParts>().built; }

float WorldBuilder::HorizonRadius(const LevelFile::Sky& sky) {
    // Fog from 100 to 500 m gives 100 + 0.45 * 400 = 280 m; fog from 50 to 150 m gives 95 m, which
    // is raised to 150.
    return std::clamp(sky.fogStart + 0.45f * (sky.fogEnd - sky.fogStart), 150.0f, 700.0f);
}

void WorldBuilder::Build(const LevelFile& level, const TrackLayout& layout, const TrackBuilder::MakeObject& make) {
    const float reach = HorizonRadius(level.sky) + Terrain::kCell * Terrain::kTileCells;
    // Made even when the drawn parts are off, since the horizon needs its floor height.
    const Terrain terrain(layout, level.Theme(), level.WorldSeed(), reach);
    SceneObject& ground = make("Ground");
    SceneObject& scenery = make("Scenery");
    if (DrawnPartsBuilt()) {
        BuildGround(ground, terrain, level.Theme());
        BuildScenery(scenery, layout, terrain);
    }
    BuildHorizon(make("Horizon"), level, terrain);
}

}  // namespace rr
