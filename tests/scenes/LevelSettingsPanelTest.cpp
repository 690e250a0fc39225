#include <gtest/gtest.h>

#include "../level_run/LevelRunFixture.hpp"
#include "audio/SoundManager.hpp"
#include "menus/SettingsPanel.hpp"
#include "platform/core/Clock.hpp"
#include "platform/ui/UiLayout.hpp"

namespace rr {
namespace {

class LevelSettingsPanelTest : public test::LevelRunFixture {
protected:
    SoundManager& Sound() { return *SoundManager::Instance; }
    // A finger down and up at `fraction` of the named slider's width, through the pointer
    // the desktop face drives, so whatever were drawn over the slider would take it.
    void Slide(const std::string& slider, float fraction) {
        SceneObject* object = Find(slider);
        ASSERT_NE(object, nullptr) << slider;
        const auto rect = UiLayout::ScreenRect(*object, Input::ScreenSize());
        ASSERT_TRUE(rect.has_value()) << slider << " is not on screen";
        const glm::vec2 at{rect->x + fraction * rect->w, rect->Center().y};
        UiPointer pointer;
        pointer.Press(at);
        pointer.Release(at);
        Frame();
    }
};

TEST_F(LevelSettingsPanelTest, FromThePausePanelTheSettingsChangeTheSoundAndTheControlsAndTheRunGoesOn) {
    StartDriving(0);
    ASSERT_EQ(VehicleSettings::Controller(), ControllerType::Mobile);
    ASSERT_TRUE(Click("PauseButton"));
    Frames(20);
    ASSERT_TRUE(Shown("PausePanel"));
    ASSERT_TRUE(Click("PauseSettingsButton"));
    EXPECT_TRUE(Shown("SettingsPanel"));

    Slide("MusicSlider", 0.25f);
    EXPECT_NEAR(PreferenceStore::GetFloat("MusicVolume", -1.0f), 0.25f, 0.02f);
    EXPECT_NEAR(Sound().musicVolume, 0.25f, 0.02f);
    EXPECT_NEAR(Sound().MusicSource->Volume(), 0.25f, 0.02f);
    EXPECT_FALSE(PreferenceStore::HasKey("SFXVolume"));

    EXPECT_TRUE(Shown("SteeringButtons"));
    EXPECT_FALSE(Shown("SteeringWheel"));
    ASSERT_TRUE(Click("SteeringToggle"));
    EXPECT_EQ(VehicleSettings::MobileMode(), MobileControlMode::SteeringWheel);
    EXPECT_TRUE(Shown("SteeringWheel"));
    EXPECT_FALSE(Shown("SteeringButtons"));

    // Changing the settings does not let the paused run go on.
    const float held = Run().currentTime;
    Seconds(1.5);
    EXPECT_EQ(Run().currentTime, held);

    ASSERT_TRUE(Click("CloseSettingsButton"));
    EXPECT_FALSE(Shown("SettingsPanel"));
    EXPECT_TRUE(Shown("PausePanel"));
    ASSERT_TRUE(Click("ResumeButton"));
    Frames(20);
    EXPECT_FALSE(Shown("PausePanel"));
    EXPECT_EQ(Time::TimeScale(), 1.0f);
    Seconds(2.5);
    EXPECT_LT(Run().currentTime, held);
    EXPECT_EQ(VehicleSettings::MobileMode(), MobileControlMode::SteeringWheel);
    EXPECT_TRUE(Shown("SteeringWheel"));
}

// Neither closing the panel nor resuming the run may cost the panel its slider listeners:
// the next pause's settings still set the volume.
TEST_F(LevelSettingsPanelTest, TheSettingsOfALaterPauseStillSetTheVolume) {
    StartDriving(0);
    for (float fraction : {0.5f, 0.0f}) {
        SCOPED_TRACE(fraction);
        ASSERT_TRUE(Click("PauseButton"));
        Frames(20);
        ASSERT_TRUE(Click("PauseSettingsButton"));
        Slide("SFXSlider", fraction);
        EXPECT_NEAR(PreferenceStore::GetFloat("SFXVolume", -1.0f), fraction, 0.02f);
        EXPECT_NEAR(Sound().SFXSource->Volume(), fraction, 0.02f);
        ASSERT_TRUE(Click("CloseSettingsButton"));
        ASSERT_TRUE(Click("ResumeButton"));
        Frames(20);
    }
}

}  // namespace
}  // namespace rr
