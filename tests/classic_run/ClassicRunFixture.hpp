/*
 * Boots a classic edition that tests can play without real level content, and gives them the
 * controls to do so. The data folder and the catalog come first, since the build registers one
 * flat level under every prefab name the catalog lists. SetUp then waits for the home scene,
 * StartRun goes on to a started controller, and StartDriving to a car the player controls. From
 * there tests raise volumes with Enter, steer the simulated ad network and read the started
 * effects. Run, Car and Collider dereference live objects, so they are valid only while a run is
 * loaded.
 */
#pragma once

#include <algorithm>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "ads/AdsManager.hpp"
#include "audio/MasterSoundManager.hpp"
#include "classic_run/AllGameLevelsInfo.hpp"
#include "classic_run/GamePlayMasterControl.hpp"
#include "classic_run/LevelHandler.hpp"
#include "classic_run/PlayerCollider.hpp"
#include "level_run/TrackVolume.hpp"
#include "loading/ClassicFixture.hpp"
#include "support/ClassicDataFolder.hpp"
#include "support/TempFolder.hpp"
#include "platform/core/Log.hpp"
#include "platform/core/TemplateLibrary.hpp"
#include "platform/physics/BoxCollider.hpp"
#include "platform/physics/PhysicsWorld.hpp"
#include "platform/physics/RigidBody.hpp"
#include "platform/sdk/SimulatedAds.hpp"
#include "platform/sound/AudioSource.hpp"
#include "profile/GameManager.hpp"
#include "vehicle/StuntCar.hpp"

namespace rr::test {

// The classic edition booted to its home, on a catalog of twelve levels each played as a
// small level of its own: a flat road heading -z from the start, two checkpoints along it, a
// respawn zone and a hurdle beside it and the finish at its end. StartRun loads the gameplay
// scene as the garage's play button does.
class ClassicRunFixture : public ClassicFixture {
protected:
    static constexpr glm::vec3 kStart{0.0f, 0.6f, 0.0f};
    static constexpr glm::vec3 kCheckpoint1{0.0f, 1.0f, -40.0f};
    static constexpr glm::vec3 kCheckpoint2{0.0f, 1.0f, -80.0f};

    void BeforeBoot() override {
        MakeDataFolder();
        PreferenceStore::SetString("PrivacyPolicy", "yes");
        // Every ad request is filled by default, so a test that needs an ad only waits for it;
        // NoRewardedAd turns this off. The cast to a reference throws if the ad service is not the
        // simulated one.
        dynamic_cast<SimulatedAds&>(AdServices::Ads()).SetFillMode(SimulatedAds::FillMode::Always);
    }
    BuildTable MakeBuild() override {
        BuildTable build = ClassicBuild();
        // Reads the catalog, so the data folder has to be in place by now. Levels 1 to 12 all get
        // the same flat level; a higher number finds no template.
        for (const std::string& prefab : AllGameLevelsInfo::Instance()->LevelsPrefabs) TemplateLibrary::Register(prefab, FlatLevel());
        return build;
    }

    // The game's data folder, with a classic catalog of kLevelCount levels (the game's level
    // files over and over: every one is played as the flat level).
    static constexpr int kLevelCount = 12;
    // The order matters: the files are written, the root is pointed at them, and only then is the
    // catalog instance dropped, so that the next use builds it from this folder.
    void MakeDataFolder() {
        MakeClassicDataFolder(data, kLevelCount);
        AssetPaths::SetRoot(data.Path());
        AllGameLevelsInfo::ResetInstance();
    }
    TempFolder data;

    static Template FlatLevel() {
        return {"FlatLevel", [](SceneObject& root) {
                    SceneObject& road = root.CreateChild("Track").CreateChild("Road");
                    // Centred midway between the start at z 0 and the finish at z -300, with road
                    // to spare beyond both.
                    road.SetLocalPosition({0.0f, -0.5f, -150.0f});
                    road.AddComponent<BoxCollider>(glm::vec3(30.0f, 1.0f, 400.0f));
                    SceneObject& start = root.CreateChild("LevelStartSpawner");
                    start.SetLocalPosition(kStart);
                    SceneObject& volumes = root.CreateChild("TrackVolumes");
                    Volume(volumes, "Checkpoint1", TrackVolume::kCheckpointTag, kCheckpoint1);
                    Volume(volumes, "Checkpoint2", TrackVolume::kCheckpointTag, kCheckpoint2);
                    // The respawn zone and the hurdle stand 60 to either side, clear of the road,
                    // so a car driving straight on never sets them off by itself.
                    Volume(volumes, "Respawner", TrackVolume::kRespawnerTag, {60.0f, 1.0f, -20.0f});
                    Volume(volumes, "Hurdle", TrackVolume::kHurdleTag, {-60.0f, 1.0f, -20.0f});
                    Volume(volumes, "Finish", TrackVolume::kFinishTag, {0.0f, 1.0f, -300.0f});
                    LevelHandler& handler = root.AddComponent<LevelHandler>();
                    handler.LevelStartSpawner = Weak<SceneObject>(&start);
                    // The spawn point begins at the start, which is where a failure before the
                    // first checkpoint puts the car.
                    handler.CurrentSpawnPoint = Weak<SceneObject>(&start);
                    handler.route = {RoutePoint{{0.0f, 0.0f, 0.0f}}, RoutePoint{{0.0f, 0.0f, -300.0f}}};
                }};
    }
    static void Volume(SceneObject& parent, const char* name, std::string_view tag, glm::vec3 at) {
        SceneObject& v = parent.CreateChild(name);
        v.SetTag(std::string(tag));
        v.SetLocalPosition(at);
        // A trigger reports the car's entry without blocking it, so the car can drive through.
        v.AddComponent<BoxCollider>(glm::vec3(20.0f, 4.0f, 2.0f)).isTrigger = true;
    }

    void SetUp() override {
        ClassicFixture::SetUp();
        // The scene being loaded is not enough: the loading panel must have gone as well before a
        // test presses anything.
        ASSERT_GE(SecondsUntil([this] { return IsLoaded(BuildIndex::Classic::kHome) && !Shows("LoadingsPanel"); }), 0.0) << "no home";
    }
    // Level n from the garage's play button; returns once the controller has started.
    void StartRun(int n = 1) {
        // The number is stored before the load, because the gameplay scene takes its level from
        // there.
        AllGameLevelsInfo::Instance()->SetPP_CurrentLevelNumber(n);
        Panel().ShowLoadingBeforeLevelStart();
        Network().CloseShowing();  // the interstitial before the level, which holds it until closed
        // A failed assertion here leaves only this helper, not the calling test, which would then
        // go on without a started run.
        ASSERT_GE(SecondsUntil([] { return GamePlayMasterControl::instance && GamePlayMasterControl::instance->Started(); }), 0.0);
        AudioSource::TakeStartedEffects();
    }
    void StartDriving(int n = 1) {
        StartRun(n);
        // The intro takes about 13 s: seven before the count and four steps of 1.5 s.
        ASSERT_GE(SecondsUntil([this] { return Run().IntroOver(); }), 0.0) << "the count never ended";
        AudioSource::TakeStartedEffects();
    }

    GamePlayMasterControl& Run() const { return *GamePlayMasterControl::instance; }
    CarController& Car() const { return *Run().playersCar.Get(); }
    PlayerCollider& Collider() const { return *PlayerCollider::Instance; }
    // Raises the volume with this tag nearest to the car, so from the start "checkpoint" means
    // Checkpoint1 at z -40 and not Checkpoint2 at z -80. False when there is no physics world or
    // no such volume.
    bool Enter(const std::string& tag) {
        PhysicsWorld* physics = PhysicsWorld::Current();
        return physics && physics->EnterNearestTrigger(Car().Obj(), tag) != nullptr;
    }
    // Taking the list also clears it; a test that checks two names from the same moment must keep
    // the result.
    static std::vector<std::string> Sounds() { return AudioSource::TakeStartedEffects(); }
    static int Count(const std::vector<std::string>& names, const std::string& name) {
        return static_cast<int>(std::count(names.begin(), names.end(), name));
    }
    SimulatedAds& Network() { return dynamic_cast<SimulatedAds&>(AdServices::Ads()); }
    void RewardedReady() {
        // The result of the wait is ignored, as the assertion below reports a timeout after ten
        // seconds.
        SecondsUntil([] { return AdsManager::Instance().RewardIsAvailable(); }, 10.0);
        ASSERT_TRUE(AdsManager::Instance().RewardIsAvailable());
    }
    // Both steps are needed: the fill mode stops new ads from arriving, and the reset drops one
    // already loaded.
    void NoRewardedAd() {
        Network().SetFillMode(SimulatedAds::FillMode::Never);
        AdsManager::Instance().rewardedAd.reset();
    }
    // The reward is earned while the ad is still up and gets a frame of its own before the close,
    // the order in which a player watches an ad to its end.
    void WatchRewarded() {
        ASSERT_EQ(Network().EarnShowing(), "");
        Frame();
        ASSERT_EQ(Network().CloseShowing(), "");
        Seconds(0.05);
    }
    static int Cash() { return PreferenceStore::GetInt(GameManager::kCashKey, GameManager::kDefaultCash); }
    static int Unlocked() { return AllGameLevelsInfo::Instance()->PP_UnlockedLevels(); }
};

}  // namespace rr::test
