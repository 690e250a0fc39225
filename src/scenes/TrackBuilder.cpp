#include "scenes/TrackBuilder.hpp"

#include <cmath>
#include <glm/gtc/quaternion.hpp>

#include "level_run/CutScene.hpp"
#include "level_run/MovingObstacle.hpp"
#include "level_run/ObstacleSound.hpp"
#include "level_run/PropAnimator.hpp"
#include "level_run/TrackVolume.hpp"
#include "platform/animation/Animator.hpp"
#include "platform/animation/AnimatorController.hpp"
#include "platform/core/SceneObject.hpp"
#include "platform/physics/BoxCollider.hpp"
#include "platform/physics/ConvexCollider.hpp"
#include "platform/physics/RigidBody.hpp"
#include "platform/physics/SphereCollider.hpp"
#include "platform/render/Camera.hpp"
#include "platform/render/Light.hpp"
#include "platform/render/MeshRenderer.hpp"
#include "platform/render/RenderSettings.hpp"
#include "platform/render/TextureLibrary.hpp"
#include "platform/sound/AudioClip.hpp"
#include "platform/sound/AudioSource.hpp"
#include "scenes/TrackMeshes.hpp"
#include "scenes/TrackProps.hpp"
#include "scenes/WorldBuilder.hpp"

namespace rr {
namespace {

using Placed = TrackLayout::Placed;

// Spawn points stand this far above the road, so a car put there never starts inside it.
constexpr float kAboveRoad = 0.05f;
// The cut scene's camera stands in front of the chase camera while both are on.
constexpr int kCutSceneCameraDepth = 10;
// A prop's animation: still until its trigger, then its named state over and over.
constexpr const char* kPropStillState = "Still";
constexpr float kPropLoopSeconds = 1.0f;

// Metres along a piece that one texture's length covers: a ramp's chevrons, a hurdle's
// stripes, the finish banner's checks (the road's and the rails' are TrackMeshes').
constexpr float kChevronTile = 3.0f;
constexpr float kStripeTile = 1.0f;
constexpr float kCheckerTile = 2.0f;
constexpr glm::vec4 kFrameColor{0.8f, 0.8f, 0.82f, 1.0f};
// How far past the spawn the start gantry stands.
constexpr float kGantryAhead = 10.0f;

bool Named(const TrackLayout::Block& block, std::initializer_list<const char*> names) {
    for (const char* name : names)
        if (block.name == name) return true;
    return false;
}

// How a block is drawn: road slabs in asphalt with their markings running along the track,
// rails in kerb stripes, ramps with hazard chevrons, the finish banner checkered. A turn's
// segments and rails are drawn by the turn's smooth strips instead (see BuildTurnSurfaces).
void ShowBlock(SceneObject& object, const TrackLayout::Block& block, const TrackLayout& layout) {
    const LevelFile::PieceKind kind = layout.Level().track.at(static_cast<size_t>(block.piece)).kind;
    if (kind == LevelFile::PieceKind::Turn && Named(block, {"Turn", "Rail"})) return;
    if (Named(block, {"Road", "Finish", "RampBase"})) {
        // The road lies under everything: its shadow would only fall on the ground far below
        // a jump, and it would fill most of the shadow map every frame.
        MeshRenderer::AddMesh(object, TrackMeshes::Slab(block.size, layout.DistanceTo(block.piece)), block.color,
                              TextureLibrary::Get("road"))
            .castShadows = false;
        return;
    }
    if (Named(block, {"Rail"})) {
        MeshRenderer& rail = MeshRenderer::AddMesh(object, TrackMeshes::Rail(block.size), block.color, TextureLibrary::Get("kerb"));
        rail.size = {1.0f, 1.0f, block.size.z / TrackMeshes::RailLength(block.size.z)};
        return;
    }
    if (Named(block, {"GatePost"})) {
        MeshRenderer::AddMesh(object, TrackProps::GatePost(block.size), block.color);
        return;
    }
    MeshRenderer& shown = MeshRenderer::AddTo(object, block.mesh, block.size, block.color);
    if (Named(block, {"Ramp", "Kicker"})) {
        shown.texture = TextureLibrary::Get("hazard");
        shown.uvScale = {1.0f, block.size.z / kChevronTile};
    } else if (Named(block, {"FinishBanner"})) {
        shown.texture = TextureLibrary::Get("checkered");
        shown.uvScale = {block.size.x / kCheckerTile, block.size.y / (kCheckerTile * 0.5f)};
    }
}

// Each turn's road (and rails) as one smooth strip, so that its segments meet without steps
// and without the slivers between flat boxes.
void BuildTurnSurfaces(SceneObject& track, const LevelFile& level, const TrackLayout& layout) {
    for (size_t i = 0; i < level.track.size(); ++i) {
        const LevelFile::Piece& piece = level.track[i];
        if (piece.kind != LevelFile::PieceKind::Turn) continue;
        const int index = static_cast<int>(i);
        const glm::vec3 origin = layout.PieceStarts()[i].position;
        SceneObject& road = track.CreateChild("TurnRoad");
        road.SetPosition(origin);
        MeshRenderer::AddMesh(road, TrackMeshes::TurnRoad(layout, index, origin), piece.color.value_or(level.palette.road),
                              TextureLibrary::Get("road"))
            .castShadows = false;
        if (!piece.rails) continue;
        for (float side : {-1.0f, 1.0f}) {
            SceneObject& rail = track.CreateChild("TurnRail");
            rail.SetPosition(origin);
            MeshRenderer::AddMesh(rail, TrackMeshes::TurnRail(layout, index, side, origin), level.palette.rail,
                                  TextureLibrary::Get("kerb"));
        }
    }
}

void BuildBlock(SceneObject& parent, const TrackLayout::Block& block, const TrackLayout& layout) {
    SceneObject& object = parent.CreateChild(block.name);
    object.SetPositionAndRotation(block.center, block.rotation);
    ShowBlock(object, block, layout);
    if (block.hull.empty())
        object.AddComponent<BoxCollider>(block.size);
    else
        object.AddComponent<ConvexCollider>(block.hull);
}

// The current game's volumes act through their TrackVolume; the classic game's car reads
// the tag itself.
bool ActsThroughTrackVolume(const LevelFile& level) { return level.edition == LevelFile::Edition::Current; }

void BuildVolume(SceneObject& parent, const TrackLayout::Volume& v, const LevelFile& level) {
    SceneObject& object = parent.CreateChild(v.name);
    object.SetTag(v.tag);
    object.SetPositionAndRotation(v.center, v.rotation);
    object.AddComponent<BoxCollider>(v.size).isTrigger = true;
    if (ActsThroughTrackVolume(level)) object.AddComponent<TrackVolume>();
}

// The gate is only drawn: it stands beside the road, and it goes with its checkpoint.
void BuildCheckpoint(SceneObject& parent, const TrackLayout::Checkpoint& c) {
    SceneObject& object = parent.CreateChild("Checkpoint" + std::to_string(c.number));
    object.SetTag(std::string(TrackVolume::kCheckpointTag));
    object.SetPositionAndRotation(c.pose.position + glm::vec3(0.0f, kAboveRoad, 0.0f), c.pose.Rotation());
    object.AddComponent<BoxCollider>(c.size, glm::vec3(0.0f, c.size.y * 0.5f, 0.0f)).isTrigger = true;
    for (const TrackLayout::Block& part : c.gate) {
        SceneObject& shown = object.CreateChild(part.name);
        shown.SetLocalPosition(part.center);
        if (part.name == "GatePost")
            MeshRenderer::AddMesh(shown, TrackProps::GatePost(part.size), part.color);
        else
            MeshRenderer::AddTo(shown, part.mesh, part.size, part.color);
    }
}

void AddMotion(SceneObject& object, const LevelFile::Motion& motion) {
    auto& mover = object.AddComponent<MovingObstacle>();
    // The file's z runs along the track; in the object's own frame forward is -z.
    mover.by = {motion.by.x, motion.by.y, -motion.by.z};
    mover.period = motion.period;
    mover.phase = motion.phase;
    mover.spin = motion.spin;
}

void AddSolidShape(SceneObject& object, MeshShape shape, glm::vec3 size) {
    switch (shape) {
        case MeshShape::Sphere:
            object.AddComponent<SphereCollider>(0.5f * std::min({size.x, size.y, size.z}));
            break;
        case MeshShape::Wedge: {
            auto hull = ConvexCollider::Wedge(size.x, size.z, size.y);
            for (glm::vec3& p : hull) p.y -= size.y * 0.5f;
            object.AddComponent<ConvexCollider>(hull);
            break;
        }
        default:
            object.AddComponent<BoxCollider>(size);
            break;
    }
}

void AddHitSound(SceneObject& object, std::shared_ptr<const AudioClip> clip) {
    auto& source = object.AddComponent<AudioSource>();
    source.clip = std::move(clip);
    object.AddComponent<ObstacleSound>();
}

void AddAnimation(SceneObject& object, const LevelFile::Thing& t) {
    auto controller = std::make_shared<AnimatorController>("Prop" + t.animation);
    controller->AddState(kPropStillState, 0.0f).AddState(t.animation, kPropLoopSeconds, true);
    controller->AddTriggerTransition(kPropStillState, t.animation, t.animation);
    auto& animator = object.AddComponent<Animator>();
    animator.SetController(std::move(controller));
    auto& prop = object.AddComponent<PropAnimator>();
    prop.animator = Weak<Animator>(&animator);
    prop.animatorTrigger = t.animation;
    prop.animationSpeed = t.animationSpeed;
}

// A striped board on a plain metal frame; the hurdle still triggers over its whole box.
void ShowHurdle(SceneObject& object, glm::vec3 size, glm::vec4 color) {
    MeshRenderer& board = MeshRenderer::AddMesh(object, TrackProps::HurdleBoard(size), color, TextureLibrary::Get("stripes"));
    board.uvScale = glm::vec2(size.x, size.y * TrackProps::kBoardShare) / kStripeTile;
    MeshRenderer::AddMesh(object.CreateChild("HurdleFrame"), TrackProps::HurdleFrame(size), kFrameColor);
}

// Over the road a little ahead of the spawn, so the countdown shows it and the car drives
// out under it.
void BuildStartGantry(SceneObject& track, const LevelFile& level, const TrackLayout& layout) {
    if (level.track.empty()) return;
    const float along = std::min(LevelFile::kSpawnDistance + kGantryAhead, layout.PieceLength(0));
    const TrackLayout::Pose pose = layout.At(0, along);
    const float span = level.track.front().width + 2.0f * (TrackLayout::kRailWidth + 0.9f);
    SceneObject& gantry = track.CreateChild("StartGantry");
    gantry.SetPositionAndRotation(pose.position, pose.Rotation());
    MeshRenderer::AddMesh(gantry, TrackProps::Gantry(span), glm::vec4(1.0f));
    MeshRenderer& lamps = MeshRenderer::AddMesh(gantry.CreateChild("StartLamps"), TrackProps::GantryLamps(span), glm::vec4(1.0f));
    lamps.unlit = true;
    lamps.castShadows = false;
}

// Over the finish gate, springing from the tops of its posts above the checkered banner.
void BuildFinishArch(SceneObject& track, const TrackLayout& layout) {
    for (const TrackLayout::Block& banner : layout.Blocks()) {
        if (banner.name != "FinishBanner") continue;
        SceneObject& arch = track.CreateChild("FinishArch");
        arch.SetPositionAndRotation(banner.center + banner.rotation * glm::vec3(0.0f, 0.5f * banner.size.y, 0.0f), banner.rotation);
        MeshRenderer::AddMesh(arch, TrackProps::FinishArch(banner.size.x - banner.size.z), banner.color);
    }
}

void BuildThing(SceneObject& parent, const Placed& placed, const LevelFile& level) {
    const LevelFile::Thing& t = *placed.thing;
    const char* name = placed.kind == Placed::Kind::Hurdle ? "Hurdle"
                       : placed.kind == Placed::Kind::Obstacle ? "Obstacle"
                                                               : "Prop";
    SceneObject& object = parent.CreateChild(name);
    object.SetPositionAndRotation(placed.center, placed.rotation);
    if (placed.kind == Placed::Kind::Hurdle && t.shape == MeshShape::Box)
        ShowHurdle(object, t.size, placed.color);
    else
        MeshRenderer::AddTo(object, t.shape, t.size, placed.color);
    if (placed.kind == Placed::Kind::Hurdle) {
        object.SetTag(std::string(TrackVolume::kHurdleTag));
        object.AddComponent<BoxCollider>(t.size).isTrigger = true;
        if (ActsThroughTrackVolume(level)) object.AddComponent<TrackVolume>();
    } else if (t.solid) {
        AddSolidShape(object, t.shape, t.size);
        if (t.motion) object.AddComponent<RigidBody>(1000.0f).SetKinematic(true);
        if (t.sound && level.hitSound) AddHitSound(object, level.hitSound);
    }
    if (t.motion) AddMotion(object, *t.motion);
    if (!t.animation.empty()) AddAnimation(object, t);
}

void BuildCutScene(SceneObject& parent, const TrackLayout::CutSceneSpot& spot) {
    SceneObject& shot = parent.CreateChild("CutScene");
    SceneObject& camera = shot.CreateChild("CutSceneCamera");
    const glm::vec3 look = glm::normalize(spot.lookAt - spot.camera);
    camera.SetPositionAndRotation(spot.camera, glm::quatLookAtRH(look, glm::vec3(0, 1, 0)));
    camera.AddComponent<Camera>().depth = kCutSceneCameraDepth;
    camera.SetActive(false);
    SceneObject& trigger = shot.CreateChild("CutSceneTrigger");
    trigger.SetPositionAndRotation(spot.trigger, spot.rotation);
    trigger.AddComponent<BoxCollider>(spot.triggerSize).isTrigger = true;
    trigger.AddComponent<CutScene>().CutSceneCamera = Weak<SceneObject>(&camera);
}

void ApplySky(const TrackBuilder::MakeObject& make, const LevelFile::Sky& sky) {
    RenderSettings& look = RenderSettings::Current();
    look.skyTop = sky.top;
    look.skyHorizon = sky.horizon;
    look.ambient = sky.ambient;
    look.fogColor = sky.fog;
    look.fogStart = sky.fogStart;
    look.fogEnd = sky.fogEnd;
    SceneObject& sun = make("Sun");
    const glm::vec3 down = glm::normalize(sky.sunDirection);
    const glm::vec3 up = std::abs(down.y) > 0.99f ? glm::vec3(0, 0, -1) : glm::vec3(0, 1, 0);
    sun.SetRotation(glm::quatLookAtRH(down, up));
    auto& light = sun.AddComponent<Light>();
    light.kind = LightKind::Directional;
    light.color = sky.sun;
}

}  // namespace

void TrackBuilder::Build(const LevelFile& level, const TrackLayout& layout, const MakeObject& make) {
    ApplySky(make, level.sky);
    SceneObject& track = make("Track");
    for (const TrackLayout::Block& block : layout.Blocks()) BuildBlock(track, block, layout);
    if (WorldBuilder::DrawnPartsBuilt()) BuildTurnSurfaces(track, level, layout);
    BuildStartGantry(track, level, layout);
    BuildFinishArch(track, layout);
    SceneObject& things = make("TrackThings");
    for (const Placed& placed : layout.Things()) BuildThing(things, placed, level);
    for (const TrackLayout::CutSceneSpot& spot : layout.CutScenes()) BuildCutScene(things, spot);
    SceneObject& volumes = make("TrackVolumes");
    for (const TrackLayout::Volume& v : layout.Volumes()) BuildVolume(volumes, v, level);
    for (const TrackLayout::Checkpoint& c : layout.Checkpoints()) BuildCheckpoint(volumes, c);
    WorldBuilder::Build(level, layout, make);
}

void TrackBuilder::PlaceOnRoad(SceneObject& object, const TrackLayout::Pose& pose) {
    object.SetPositionAndRotation(pose.position + glm::vec3(0.0f, kAboveRoad, 0.0f), pose.Rotation());
}

}  // namespace rr
