#pragma once

#include <algorithm>
#include <string>
#include <vector>

#include "../support/GameFixture.hpp"
#include "level_run/Gameplay.hpp"
#include "level_run/Level.hpp"
#include "loading/BuildIndex.hpp"
#include "loading/LoadingManager.hpp"
#include "platform/animation/Animator.hpp"
#include "platform/physics/PhysicsWorld.hpp"
#include "platform/physics/RigidBody.hpp"
#include "platform/sdk/SimulatedAds.hpp"
#include "platform/sound/AudioSource.hpp"
#include "platform/ui/Image.hpp"
#include "profile/GameManager.hpp"
#include "profile/S_AllCars.hpp"
#include "profile/S_MyResources.hpp"
#include "vehicle/StuntCar.hpp"
#include "ads/AdServices.hpp"
#include "ads/AdsScenario.hpp"
#include "platform/sdk/Analytics.hpp"
#include "platform/render/Camera.hpp"

namespace rr::test {

// The real game booted to the main menu, with helpers that start a level the way the menu's
// play button does and then look at the run: the controller, the car, the panel triggers
// fired, the sounds started and the ads network.
class LevelRunFixture : public GameFixture {
protected:
    static constexpr int kRunFrameLimit = 60 * 20;

    void SetUp() override {
        // Every ad request fills, so a rewarded ad is ready whenever a test asks for one.
        Network().SetFillMode(SimulatedAds::FillMode::Always);
        GameFixture::SetUp();
        eventsBefore = Analytics::SessionEvents().size();
    }

    // Selects level n (counted from 0) and loads it as the menu does (with the loading
    // screen's wait and the rectangle banner, no interstitial); returns once the countdown
    // has begun (its first digit and sound are out; the sounds of the menu are taken).
    void StartLevel(int n) {
        LeaveLevel();
        S_AllLevels::Instance()->SetPP_CurrentLevelNumber(n);
        AudioSource::TakeStartedEffects();
        LoadLevelScene();
        ASSERT_GE(FramesUntil([] { return Gameplay::Instance && Gameplay::Instance->TimerRoutine.IsRunning(); },
                              kRunFrameLimit),
                  0)
            << "level " << n << " never began its countdown";
    }
    // Back at the menu, when a level is loaded.
    void LeaveLevel() {
        if (!Gameplay::Instance) return;
        LoadingManager::Instance->LoadScene(BuildIndex::kMainMenu, false, false, false);
        ASSERT_GE(FramesUntil([this] { return !Gameplay::Instance && AtMainMenu(); }, kRunFrameLimit), 0);
    }
    void LoadLevelScene() {
        LoadingManager::Instance->LoadScene(BuildIndex::kGameplay, true, true, false);
    }
    // StartLevel, then on until the countdown lets the car go.
    void StartDriving(int n) {
        StartLevel(n);
        ASSERT_GE(FramesUntil([this] { return !Car().Body().IsKinematic(); }, kRunFrameLimit), 0)
            << "the countdown never released the car";
        TakeTriggers();
        AudioSource::TakeStartedEffects();
    }

    Gameplay& Run() const { return *Gameplay::Instance; }
    StuntCar& Car() const { return *Gameplay::Instance->playerCar.Get(); }
    Level& LevelData() const { return *Level::Instance; }
    // What the level clock reads once `seconds` whole seconds of driving have gone.
    std::string ClockAfter(int seconds) const {
        return Gameplay::FormatTime(static_cast<float>(LevelData().LevelTime - seconds));
    }

    // Keeps the car where it stands for the rest of the test, so the track plays no part.
    void ParkCar() {
        Car().SetCanControl(false);
        Car().permanentBrake = true;
    }
    // The level scene wrecks the car (a hurdle, the falling zone).
    void Crash() { Car().DestroyCar(); }
    // The car drives into the nearest trigger volume with that tag.
    bool Enter(const std::string& tag) {
        PhysicsWorld* physics = PhysicsWorld::Current();
        return physics && physics->EnterNearestTrigger(Car().Obj(), tag) != nullptr;
    }

    // The panel triggers fired since the last take.
    std::vector<std::string> TakeTriggers() { return Run().animator.Get()->TakeFiredTriggers(); }
    static bool Has(const std::vector<std::string>& names, const std::string& name) {
        return std::find(names.begin(), names.end(), name) != names.end();
    }
    bool Shown(const std::string& name) const {
        SceneObject* object = Find(name);
        return object && object->ActiveInHierarchy();
    }

    SimulatedAds& Network() { return dynamic_cast<SimulatedAds&>(AdServices::Ads()); }
    // Waits for the rewarded ad the manager keeps loading.
    void RewardedReady() {
        FramesUntil([] { return AdsManager::Instance().RewardIsAvailable(); }, 600);
        ASSERT_TRUE(AdsManager::Instance().RewardIsAvailable());
    }
    void NoRewardedAd() {
        Network().SetFillMode(SimulatedAds::FillMode::Never);
        AdsManager::Instance().rewardedAd.reset();
    }
    // Watches the showing rewarded ad to its end, then closes it.
    void WatchRewarded() {
        ASSERT_EQ(Network().EarnShowing(), "");
        Frame();
        ASSERT_EQ(Network().CloseShowing(), "");
        Frames(2);
    }

    // Whether the top banner / the rectangle banner is on screen.
    static bool BannerShown() { return AdsScenario::State()["banner"]["shown"].get<bool>(); }
    static bool RectangleShown() { return AdsScenario::State()["rectangle"]["shown"].get<bool>(); }
    bool ShowingAd(AdFormat format) { return Network().ShowingFormat() == format; }

    // The analytics events this test sent.
    std::vector<std::string> Events() const {
        const std::vector<std::string>& all = Analytics::SessionEvents();
        return {all.begin() + static_cast<std::ptrdiff_t>(std::min(eventsBefore, all.size())), all.end()};
    }
    int EventCount(const std::string& name) const {
        const std::vector<std::string> events = Events();
        return static_cast<int>(std::count(events.begin(), events.end(), name));
    }
    // Runs frames until the named trigger is fired (at most `limit`); the frames it took, or -1.
    int FramesUntilTrigger(const std::string& trigger, int limit = kRunFrameLimit) {
        for (int i = 1; i <= limit; ++i) {
            Frame();
            if (Has(TakeTriggers(), trigger)) return i;
        }
        return -1;
    }

    int Cash() const { return GameManager::Instance->Cash(); }
    size_t eventsBefore = 0;
    static int Pref(const std::string& key) { return PreferenceStore::GetInt(key, 0); }
};

}  // namespace rr::test
