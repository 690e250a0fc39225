/*
 * Runs the gameplay scene as a player meets it and checks what it holds and how it is left. The
 * first tests compare the references kept by the run and its panels with the objects found by
 * name, and check that the effects start switched off. The others click buttons or hold a touch,
 * stepping frames where the scene needs time to answer. StartLevel or StartDriving has to come
 * first in each test, because Run() and the static Instance pointers of the panels belong to a
 * started level.
 */
#include "loading/BuildIndex.hpp"
#include "scenes/GameplayScene.hpp"

#include <gtest/gtest.h>

#include <functional>

#include "../level_run/LevelRunFixture.hpp"
#include "audio/GlobalVolumeManager.hpp"
#include "level_run/FireworksScript.hpp"
#include "level_run/GameplayParticleSystems.hpp"
#include "menus/BottomLeftPanel.hpp"
#include "menus/MoreGamesPanel.hpp"
#include "menus/SettingsPanel.hpp"
#include "platform/core/Application.hpp"
#include "platform/effects/ParticleSystem.hpp"
#include "platform/ui/UiLayout.hpp"

namespace rr {
namespace {

class GameplaySceneTest : public test::LevelRunFixture {
protected:
    // Brings a weak field down to a plain object pointer, so that one table can hold components
    // and objects alike. A component gives the object it sits on, and an unset field gives
    // nullptr, which the test then reports by name.
    template <class T>
    static const SceneObject* ObjectOf(const Weak<T>& field) {
        const T* c = field.Get();
        return c ? &c->Obj() : nullptr;
    }
    // Overload resolution prefers this one for Weak<SceneObject>, which points at an object
    // already and needs no step to an owner.
    static const SceneObject* ObjectOf(const Weak<SceneObject>& field) { return field.Get(); }
};

TEST_F(GameplaySceneTest, EveryObjectTheRunRefersToIsNamedAfterItsField) {
    StartLevel(0);
    const Gameplay& run = Run();
    const std::pair<const char*, const SceneObject*> fields[] = {
        {"MainPanel", ObjectOf(run.MainPanel)},
        {"levelStartCountdownImage", ObjectOf(run.levelStartCountdownImage)},
        {"levelTimerText", ObjectOf(run.levelTimerText)},
        {"levelNumberText", ObjectOf(run.levelNumberText)},
        {"NextMissionButton", ObjectOf(run.NextMissionButton)},
        {"MissionFailReasonText", ObjectOf(run.MissionFailReasonText)},
        {"RespawnTimerNew", ObjectOf(run.RespawnTimerNew)},
        {"RespawnFillImage", ObjectOf(run.RespawnFillImage)},
        {"RewardsNotAvailabalePanel", ObjectOf(run.RewardsNotAvailabalePanel)},
        {"MissionRewardText", ObjectOf(run.MissionRewardText)},
        {"MissionRewardTimeText", ObjectOf(run.MissionRewardTimeText)},
        {"MissionRewardTotalReward", ObjectOf(run.MissionRewardTotalReward)},
        {"TrippleRewardAdButtonText", ObjectOf(run.TrippleRewardAdButtonText)},
        {"TrippledRewardText", ObjectOf(run.TrippledRewardText)},
        {"TrippleRewardButton", ObjectOf(run.TrippleRewardButton)},
        {"TrippleRewardBackground", ObjectOf(run.TrippleRewardBackground)},
        {"CheckMoreCarsPanels", ObjectOf(run.CheckMoreCarsPanels)},
        {"StoreButton", ObjectOf(BottomLeftPanel::Instance->StoreButton)},
        {"MoreGamesButton", ObjectOf(BottomLeftPanel::Instance->MoreGamesButton)},
        {"AnimatedObject", ObjectOf(BottomLeftPanel::Instance->AnimatedObject)},
        {"SettingsPanel", ObjectOf(SettingsPanel::Instance->Panel)},
        {"MusicSlider", ObjectOf(SettingsPanel::Instance->MusicSlider)},
        {"SFXSlider", ObjectOf(SettingsPanel::Instance->SFXSlider)},
        {"ButtonToggle", ObjectOf(SettingsPanel::Instance->ButtonToggle)},
        {"TiltToggle", ObjectOf(SettingsPanel::Instance->TiltToggle)},
        {"SteeringToggle", ObjectOf(SettingsPanel::Instance->SteeringToggle)},
    };
    for (const auto& [name, object] : fields) {
        // Fatal, because the next line reads the object's name through the pointer.
        ASSERT_NE(object, nullptr) << name << " is not set";
        EXPECT_EQ(object->Name(), name);
        // A second object with the same name would pass the check above. Comparing pointers shows
        // that a search by name reaches the very object the field holds.
        EXPECT_EQ(Find(name), object) << name << " is not the object found by its name";
    }
    EXPECT_EQ(run.StarParticles.size(), 3u);
    EXPECT_NE(run.animator.Get(), nullptr);
    EXPECT_EQ(run.mainCamera.Get(), Camera::Main());
    for (const char* control : {"PauseButton", "GasButton", "BrakeButton", "LeftButton", "RightButton", "SteeringWheel"})
        EXPECT_NE(Find(control), nullptr) << control;
}

TEST_F(GameplaySceneTest, TheRunsEffectsWaitOffStageUntilTheyAreCalledFor) {
    StartLevel(0);
    const GlobalVolumeManager* volume = GlobalVolumeManager::Instance();
    // Fatal, because the lines below go through both pointers.
    ASSERT_TRUE(volume && volume->NosEffectVolume);
    EXPECT_EQ(volume->NosEffectVolume->Name(), "NosEffectVolume");
    EXPECT_FALSE(volume->NosEffectVolume->ActiveSelf()) << "off until a boost";
    ASSERT_TRUE(FireworksScript::instance && FireworksScript::instance->fireworksObj);
    EXPECT_FALSE(FireworksScript::instance->fireworksObj->ActiveSelf()) << "hidden until the finish";
    // The fireworks are hidden at this point, yet their three particle systems must still be
    // found.
    EXPECT_EQ(FireworksScript::instance->fireworksObj->GetComponentsInChildren<ParticleSystem>(true).size(), 3u);
    ASSERT_TRUE(GameplayParticleSystems::Instance && GameplayParticleSystems::Instance->Fire);
    EXPECT_FALSE(GameplayParticleSystems::Instance->Fire->IsPlaying()) << "no fire before a wreck";
}

// A way out of the level: the panel it is on, its button, and where it leads.
struct ExitCase {
    // One of "pause", "failed" or "complete". The test brings up the complete panel for anything
    // that is not one of the first two.
    std::string panel;
    std::string button;
    // A BuildIndex value. The test looks only for kMainMenu and expects a new run for the rest, so
    // a restart and the next mission are checked alike.
    int scene;
};

TEST_F(GameplaySceneTest, EveryWayOutOfTheLevelGoesThroughAnInterstitial) {
    const ExitCase cases[] = {
        {"pause", "PauseRestartButton", BuildIndex::kGameplay},
        {"pause", "PauseHomeButton", BuildIndex::kMainMenu},
        {"failed", "FailedRestartButton", BuildIndex::kGameplay},
        {"failed", "FailedHomeButton", BuildIndex::kMainMenu},
        {"complete", "CompleteRestartButton", BuildIndex::kGameplay},
        {"complete", "CompleteHomeButton", BuildIndex::kMainMenu},
        {"complete", "NextMissionButton", BuildIndex::kGameplay},
    };
    S_AllLevels::Instance()->SetPP_UnlockedLevels(3);
    for (const ExitCase& c : cases) {
        SCOPED_TRACE(c.button);
        // Each row starts a level of its own, since the row before it has left its level.
        StartDriving(0);
        if (c.panel == "pause") {
            ASSERT_TRUE(Click("PauseButton"));
        } else if (c.panel == "failed") {
            // The failure is called directly, while the finish below is reached through its
            // trigger.
            Run().MissionFailed(MissionFailReason::TimeUp);
        } else {
            ASSERT_TRUE(Enter("Finish"));
            // The complete panel need not be up as soon as the car is in the finish, so time
            // passes before its button is clicked.
            Seconds(7);
        }
        Frames(20);
        ASSERT_TRUE(Click(c.button));
        // FramesUntil is taken to have succeeded when its result is 0 or more, so a wait that ends
        // at once also counts.
        ASSERT_GE(FramesUntil([this] { return ShowingAd(AdFormat::Interstitial); }, kRunFrameLimit), 0);
        ASSERT_EQ(Network().CloseShowing(), "");
        // The old run has to be seen gone before the new scene is looked for. Without this wait, a
        // row that leads back to gameplay could pass on the run it is leaving, which is still in
        // Instance and already accepted.
        ASSERT_GE(FramesUntil([] { return Gameplay::Instance == nullptr; }, kRunFrameLimit), 0);
        // Leaving through the pause panel must not hand a changed time scale to the next scene.
        EXPECT_EQ(Time::TimeScale(), 1.0f);
        if (c.scene == BuildIndex::kMainMenu) {
            EXPECT_GE(FramesUntil([this] { return AtMainMenu(); }, kRunFrameLimit), 0);
        } else {
            EXPECT_GE(FramesUntil([] { return Gameplay::Instance && Gameplay::Instance->LevelAccepted(); }, kRunFrameLimit), 0);
        }
    }
}

TEST_F(GameplaySceneTest, TheMoreGamesPanelOpensAndClosesByItselfInALevel) {
    StartDriving(0);
    ASSERT_TRUE(Click("PauseButton"));
    Frames(2);
    ASSERT_TRUE(Shown("MoreGamesButton")) << "the pause panel brings the more-games button";
    EXPECT_FALSE(Shown("StoreButton"));
    ASSERT_TRUE(Click("MoreGamesButton"));
    // The pointer is kept so that the same panel can be asked again once it is hidden.
    const SceneObject* panel = MoreGamesPanel::Instance->Panel.Get();
    EXPECT_TRUE(panel->ActiveInHierarchy());
    ASSERT_TRUE(Click("CloseMoreGamesButton"));
    EXPECT_FALSE(panel->ActiveInHierarchy());
    // The panel is opened a second time because it has two ways to close: its own button, tried
    // above, and following the link, tried next.
    ASSERT_TRUE(Click("MoreGamesButton"));
    // Emptied just before the click, so the one address counted below comes from that click.
    Application::ClearOpenedUrls();
    ASSERT_TRUE(Click("OpenLinkButton"));
    EXPECT_EQ(Application::OpenedUrls().size(), 1u);
    EXPECT_FALSE(panel->ActiveInHierarchy());
    ASSERT_TRUE(Click("ResumeButton"));
    Frames(2);
    EXPECT_FALSE(Shown("MoreGamesButton"));
}

TEST_F(GameplaySceneTest, TheNoVideoNoticeClosesWithItsButton) {
    StartDriving(0);
    // Has to come before the request, since the notice is what the player gets when there is no
    // video to show.
    NoRewardedAd();
    Run().PlayTrippleRewardAd();
    ASSERT_TRUE(Shown("RewardsNotAvailabalePanel"));
    ASSERT_TRUE(Click("CloseRewardsNotAvailableButton"));
    EXPECT_FALSE(Shown("RewardsNotAvailabalePanel"));
}

TEST_F(GameplaySceneTest, TheOnScreenPedalDrivesTheCar) {
    StartDriving(0);
    SceneObject* gas = Find("GasButton");
    ASSERT_NE(gas, nullptr);
    const auto rect = UiLayout::ScreenRect(*gas, Input::ScreenSize());
    // Fatal, because the rectangle is optional and is dereferenced for the touch.
    ASSERT_TRUE(rect.has_value()) << "the gas pedal is not on screen";
    const glm::vec3 start = Car().Obj().Position();
    Input::BeginTouch(0, rect->Center());
    Seconds(2);
    Input::EndTouch(0, rect->Center());
    // The distance is a straight line from the start in any direction, so this shows that holding
    // the pedal moves the car and not how fast or which way.
    EXPECT_GT(glm::length(Car().Obj().Position() - start), 2.0f);
}

}  // namespace
}  // namespace rr
