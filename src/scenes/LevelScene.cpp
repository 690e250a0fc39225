#include "scenes/LevelScene.hpp"

#include <cmath>
#include <glm/gtc/quaternion.hpp>

#include "level_run/CutScene.hpp"
#include "level_run/Level.hpp"
#include "level_run/MovingObstacle.hpp"
#include "level_run/ObstacleSound.hpp"
#include "level_run/PropAnimator.hpp"
#include "level_run/TrackVolume.hpp"
#include "platform/animation/Animator.hpp"
#include "platform/animation/AnimatorController.hpp"
#include "platform/physics/BoxCollider.hpp"
#include "platform/physics/ConvexCollider.hpp"
#include "platform/physics/RigidBody.hpp"
#include "platform/physics/SphereCollider.hpp"
#include "platform/render/Camera.hpp"
#include "platform/render/Light.hpp"
#include "platform/render/MeshRenderer.hpp"
#include "platform/render/RenderSettings.hpp"
#include "platform/sound/AudioClip.hpp"
#include "platform/sound/AudioSource.hpp"
#include "scenes/TrackLayout.hpp"

namespace rr {
namespace {

using Placed = TrackLayout::Placed;

// The cut scene's camera stands in front of the chase camera while both are on.
constexpr int kCutSceneCameraDepth = 10;
// A prop's animation: still until its trigger, then its named state over and over.
constexpr const char* kPropStillState = "Still";
constexpr float kPropLoopSeconds = 1.0f;

void BuildBlock(SceneObject& parent, const TrackLayout::Block& block) {
    SceneObject& object = parent.CreateChild(block.name);
    object.SetPositionAndRotation(block.center, block.rotation);
    MeshRenderer::AddTo(object, block.mesh, block.size, block.color);
    if (block.hull.empty())
        object.AddComponent<BoxCollider>(block.size);
    else
        object.AddComponent<ConvexCollider>(block.hull);
}

SceneObject& BuildVolume(SceneObject& parent, const std::string& name, const std::string& tag, glm::vec3 centre,
                         glm::quat rotation, glm::vec3 size) {
    SceneObject& object = parent.CreateChild(name);
    object.SetTag(tag);
    object.SetPositionAndRotation(centre, rotation);
    object.AddComponent<BoxCollider>(size).isTrigger = true;
    object.AddComponent<TrackVolume>();
    return object;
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

void BuildThing(SceneObject& parent, const Placed& placed, const LevelFile& level) {
    const LevelFile::Thing& t = *placed.thing;
    const char* name = placed.kind == Placed::Kind::Hurdle ? "Hurdle"
                       : placed.kind == Placed::Kind::Obstacle ? "Obstacle"
                                                               : "Prop";
    SceneObject& object = parent.CreateChild(name);
    object.SetPositionAndRotation(placed.center, placed.rotation);
    MeshRenderer::AddTo(object, t.shape, t.size, placed.color);
    if (placed.kind == Placed::Kind::Hurdle) {
        object.SetTag(std::string(TrackVolume::kHurdleTag));
        object.AddComponent<BoxCollider>(t.size).isTrigger = true;
        object.AddComponent<TrackVolume>();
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

void BuildLevelObject(Scene& scene, const LevelFile& level, const TrackLayout& layout) {
    SceneObject& object = scene.CreateObject("Level");
    SceneObject& spawn = object.CreateChild("SpawnPoint");
    const TrackLayout::Pose start = layout.Spawn();
    spawn.SetPositionAndRotation(start.position + glm::vec3(0.0f, 0.05f, 0.0f), start.Rotation());
    SceneObject& finish = object.CreateChild("FinishPoint");
    finish.SetPositionAndRotation(layout.Finish().position + glm::vec3(0.0f, 0.05f, 0.0f), layout.Finish().Rotation());
    auto& component = object.AddComponent<Level>();
    component.LevelTime = level.time;
    component.LevelReward = level.reward;
    component.TotalLives = level.lives;
    component.SpawnPoint = Weak<SceneObject>(&spawn);
    component.FinishPoint = Weak<SceneObject>(&finish);
    component.CurrentSpawnPoint = Weak<SceneObject>(&spawn);
    component.route = layout.Route();
}

void ApplySky(Scene& scene, const LevelFile::Sky& sky) {
    RenderSettings& look = RenderSettings::Current();
    look.skyTop = sky.top;
    look.skyHorizon = sky.horizon;
    look.ambient = sky.ambient;
    look.fogColor = sky.fog;
    look.fogStart = sky.fogStart;
    look.fogEnd = sky.fogEnd;
    SceneObject& sun = scene.CreateObject("Sun");
    const glm::vec3 down = glm::normalize(sky.sunDirection);
    const glm::vec3 up = std::abs(down.y) > 0.99f ? glm::vec3(0, 0, -1) : glm::vec3(0, 1, 0);
    sun.SetRotation(glm::quatLookAtRH(down, up));
    auto& light = sun.AddComponent<Light>();
    light.kind = LightKind::Directional;
    light.color = sky.sun;
}

}  // namespace

void LevelScene::Build(Scene& scene, const LevelFile& level) {
    const TrackLayout layout(level);
    ApplySky(scene, level.sky);
    SceneObject& track = scene.CreateObject("Track");
    for (const TrackLayout::Block& block : layout.Blocks()) BuildBlock(track, block);
    SceneObject& things = scene.CreateObject("TrackThings");
    for (const Placed& placed : layout.Things()) BuildThing(things, placed, level);
    for (const TrackLayout::CutSceneSpot& spot : layout.CutScenes()) BuildCutScene(things, spot);
    SceneObject& volumes = scene.CreateObject("TrackVolumes");
    for (const TrackLayout::Volume& v : layout.Volumes()) {
        const bool finish = v.tag == TrackVolume::kFinishTag;
        BuildVolume(volumes, finish ? "FinishLine" : "FallingZone", v.tag, v.center, v.rotation, v.size);
    }
    BuildLevelObject(scene, level, layout);
}

SceneBuild LevelScene::MakeBuild(std::shared_ptr<const LevelFile> level) {
    SceneBuild entry;
    entry.name = "Level" + std::to_string(level->number);
    entry.build = [level](Scene& scene) { Build(scene, *level); };
    return entry;
}

}  // namespace rr
