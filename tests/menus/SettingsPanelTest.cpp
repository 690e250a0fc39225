/*
 * Checks the volume sliders and the control mode toggles in both directions: stored settings
 * appear on the controls, and moves of the controls are written back. A slider's value goes to the
 * sound manager and the preference store; a toggle's choice goes to the vehicle settings and then
 * to a hook for a classic run. Much depends on Init, which places the controls itself: that must
 * not count as a player's move, add a second listener or change the mode.
 */
#include "loading/BuildIndex.hpp"
#include "menus/SettingsPanel.hpp"

#include <gtest/gtest.h>

#include "audio/SoundManager.hpp"
#include "loading/LoadingManager.hpp"
#include "menus/MenuFixture.hpp"
#include "scenes/GameBuild.hpp"
#include "platform/vehicle_kit/VehicleSettings.hpp"

namespace rr {
namespace {

using test::MenuFixture;

class SettingsPanelTest : public MenuFixture {
protected:
    // The instance is read anew on each call, so after a scene load these helpers reach the new
    // scene's panel.
    SettingsPanel& Settings() { return *SettingsPanel::Instance; }
    Slider& Music() { return *Settings().MusicSlider.Get(); }
    Slider& Effects() { return *Settings().SFXSlider.Get(); }
    SoundManager& Sound() { return *SoundManager::Instance; }
};

TEST_F(SettingsPanelTest, PlacingTheSlidersAtTheDefaultsWritesNothing) {
    EXPECT_FLOAT_EQ(Music().Value(), 1.0f);
    EXPECT_FLOAT_EQ(Effects().Value(), 1.0f);
    // A slider at 1 looks the same whether the value was stored or is the default, so only the
    // missing keys prove that nothing was written.
    EXPECT_FALSE(PreferenceStore::HasKey("MusicVolume"));
    EXPECT_FALSE(PreferenceStore::HasKey("SFXVolume"));
}

class StoredVolumesTest : public SettingsPanelTest {
protected:
    // The base call stores the privacy acceptance, without which the notice would stand in front
    // of the menu. The volume has to be stored before the boot, because the sliders are placed
    // from it during the start.
    void BeforeBoot() override {
        SettingsPanelTest::BeforeBoot();
        PreferenceStore::SetFloat("MusicVolume", 0.3f);
    }
};

TEST_F(StoredVolumesTest, TheSlidersShowTheStoredVolumes) {
    EXPECT_FLOAT_EQ(Music().Value(), 0.3f);
    EXPECT_FLOAT_EQ(Effects().Value(), 1.0f);
    EXPECT_FALSE(PreferenceStore::HasKey("SFXVolume"));
}

TEST_F(SettingsPanelTest, MovingASliderSetsAndStoresOnlyItsOwnVolume) {
    Effects().SetValue(0.0f);
    // Zero is a proper stored volume. The fallback of -1 keeps it apart from a key that was never
    // written.
    EXPECT_FLOAT_EQ(PreferenceStore::GetFloat("SFXVolume", -1.0f), 0.0f);
    EXPECT_FLOAT_EQ(Sound().sfxVolume, 0.0f);
    EXPECT_FLOAT_EQ(Sound().SFXSource->Volume(), 0.0f);
    EXPECT_FLOAT_EQ(Sound().musicVolume, 1.0f);
    EXPECT_FALSE(PreferenceStore::HasKey("MusicVolume"));
    Music().SetValue(0.4f);
    EXPECT_FLOAT_EQ(PreferenceStore::GetFloat("MusicVolume", -1.0f), 0.4f);
    EXPECT_FLOAT_EQ(Sound().sfxVolume, 0.0f);
}

TEST_F(SettingsPanelTest, ASecondInitStillWritesEachMoveOnce) {
    // The second Init is the risk here: a listener added twice but removed once would still answer
    // after the panel is disabled, and the 0.2 below would get through.
    Settings().Init();
    Music().SetValue(0.5f);
    EXPECT_FLOAT_EQ(Sound().musicVolume, 0.5f);
    // Once disabled the panel no longer listens.
    Settings().SetEnabled(false);
    Music().SetValue(0.2f);
    EXPECT_FLOAT_EQ(Sound().musicVolume, 0.5f);
    EXPECT_FLOAT_EQ(PreferenceStore::GetFloat("MusicVolume", -1.0f), 0.5f);
}

TEST_F(SettingsPanelTest, TheTogglesChooseTheControlModeOneAtATime) {
    ASSERT_TRUE(Click("SettingsButton"));
    struct Case {
        const char* toggle;
        MobileControlMode mode;
    };
    for (const Case& c : {Case{"TiltToggle", MobileControlMode::Tilt}, Case{"SteeringToggle", MobileControlMode::SteeringWheel},
                          Case{"ButtonToggle", MobileControlMode::Buttons}}) {
        ASSERT_TRUE(Click(c.toggle)) << c.toggle;
        EXPECT_EQ(VehicleSettings::MobileMode(), c.mode) << c.toggle;
        // Counting all three toggles catches one that stays on after another was chosen, which a
        // look at the clicked toggle alone would miss.
        int on = 0;
        for (Toggle* t : {Settings().ButtonToggle.Get(), Settings().TiltToggle.Get(), Settings().SteeringToggle.Get()})
            on += t->IsOn() ? 1 : 0;
        EXPECT_EQ(on, 1) << c.toggle;
        EXPECT_TRUE(Find(c.toggle)->GetComponent<Toggle>()->IsOn()) << c.toggle;
    }
}

TEST_F(SettingsPanelTest, AClassicRunWhileThereIsOneIsToldOfEveryModeChoice) {
    ASSERT_TRUE(Click("SettingsButton"));
    ASSERT_TRUE(Click("TiltToggle"));  // none yet: only the mode changes
    EXPECT_EQ(VehicleSettings::MobileMode(), MobileControlMode::Tilt);
    std::vector<MobileControlMode> told;
    // The hook reads the mode while it is being called, so the recorded list also proves that the
    // mode is set before the run is told.
    SettingsPanel::ClassicRunControls = [&told] { told.push_back(VehicleSettings::MobileMode()); };
    ASSERT_TRUE(Click("SteeringToggle"));
    ASSERT_TRUE(Click("ButtonToggle"));
    // The hook is static and holds a reference to the local `told`, so it must be cleared before
    // this test returns.
    SettingsPanel::ClassicRunControls = nullptr;
    EXPECT_EQ(told, (std::vector<MobileControlMode>{MobileControlMode::SteeringWheel, MobileControlMode::Buttons}));
}

TEST_F(SettingsPanelTest, InitShowsTheCurrentMode) {
    struct Case {
        MobileControlMode mode;
        // A pointer to a member names the toggle that should be on, so the inner loop can compare
        // all three fields with it.
        Weak<Toggle> SettingsPanel::*on;
    };
    for (const Case& c : {Case{MobileControlMode::Buttons, &SettingsPanel::ButtonToggle},
                          Case{MobileControlMode::Tilt, &SettingsPanel::TiltToggle},
                          Case{MobileControlMode::SteeringWheel, &SettingsPanel::SteeringToggle}}) {
        VehicleSettings::SetMobileMode(c.mode);
        Settings().Init();
        for (auto field : {&SettingsPanel::ButtonToggle, &SettingsPanel::TiltToggle, &SettingsPanel::SteeringToggle})
            EXPECT_EQ((Settings().*field)->IsOn(), field == c.on) << "mode " << static_cast<int>(c.mode);
        // Placing the toggles must not be taken as a choice, so the mode set above has to survive
        // Init.
        EXPECT_EQ(VehicleSettings::MobileMode(), c.mode);
    }
}

// The settings panel of the gameplay scene, which no menu initialises.
using LevelSettingsTest = SettingsPanelTest;

// Nothing here calls Init, yet the stored values must appear on the controls and a move must be
// written.
TEST_F(LevelSettingsTest, InALevelThePanelInitialisesItself) {
    Sound().SetSFXVolume(0.25f);
    VehicleSettings::SetMobileMode(MobileControlMode::Tilt);
    LoadingManager::Instance->LoadScene(BuildIndex::kGameplay, false, false, false);
    // The instance is tested before it is asked whether it has started, as there may be none
    // between the two scenes. Being loaded is not enough, because the controls are read only after
    // the panel's own start.
    ASSERT_GE(FramesUntil([&] { return IsLoaded(BuildIndex::kGameplay) && SettingsPanel::Instance &&
                                       SettingsPanel::Instance->Started(); }),
              0);
    EXPECT_FLOAT_EQ(Effects().Value(), 0.25f);
    EXPECT_TRUE(Settings().TiltToggle->IsOn());
    // A move after the load shows that the listeners are in place too, not just the positions.
    Music().SetValue(0.6f);
    EXPECT_FLOAT_EQ(PreferenceStore::GetFloat("MusicVolume", -1.0f), 0.6f);
}

}  // namespace
}  // namespace rr
