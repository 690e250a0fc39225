/*
 * Presses the controls of the classic home's settings panel and reads back the visible switch
 * faces, the preference store, the audio volumes and the vehicle control mode. The panel has to be
 * opened before its controls can be read, and again after each reboot. The derived fixtures seed a
 * value in BeforeBoot, so the home comes up with it already stored.
 */
#include <gtest/gtest.h>

#include "menus/ClassicMenuFixture.hpp"
#include "platform/ui/Image.hpp"
#include "platform/vehicle_kit/VehicleSettings.hpp"

namespace rr {
namespace {

using test::ClassicMenuFixture;

class ClassicSettingsTest : public ClassicMenuFixture {
protected:
    void OpenSettings() { ASSERT_TRUE(Click("SettingBtn")); }
    // Reads a switch from its two face objects, the name plus ON and the name plus OFF. Exactly
    // one may be visible, so a half-updated switch fails here whatever the caller expects.
    bool SwitchOn(const std::string& which) {
        const bool on = Shown(which + "ON");
        EXPECT_NE(on, Shown(which + "OFF")) << which << " shows both faces or neither";
        return on;
    }
    // The default of -1 is no value a switch writes, so a missing key cannot pass for a stored 0
    // or 1.
    float Stored(const char* key) { return PreferenceStore::GetFloat(key, -1.0f); }
    glm::vec4 Graphic(const std::string& toggle) { return Find(toggle)->GetComponent<Image>()->color; }
};

constexpr glm::vec4 kBlack{0, 0, 0, 1};
constexpr glm::vec4 kWhite{1, 1, 1, 1};

TEST_F(ClassicSettingsTest, AFreshInstallShowsBothSwitchesOnAndWritesNothing) {
    OpenSettings();
    EXPECT_TRUE(SwitchOn("Sound"));
    EXPECT_TRUE(SwitchOn("Music"));
    EXPECT_FALSE(PreferenceStore::HasKey("GameSoundVolume"));
    EXPECT_FALSE(PreferenceStore::HasKey("GameMusicVolume"));
}

TEST_F(ClassicSettingsTest, TheSwitchesStoreZeroOrOneAndKeepThemAcrossTwoBoots) {
    OpenSettings();
    ASSERT_TRUE(Click("SoundSwitch"));
    EXPECT_FALSE(SwitchOn("Sound"));
    EXPECT_TRUE(SwitchOn("Music"));
    EXPECT_EQ(Stored("GameSoundVolume"), 0.0f);
    EXPECT_EQ(Sound().SFXSoundSource->Volume(), 0.0f);
    EXPECT_FALSE(PreferenceStore::HasKey("GameMusicVolume"));
    EXPECT_EQ(Sound().MusicSource->Volume(), 1.0f);
    ASSERT_TRUE(Click("MusicSwitch"));
    EXPECT_EQ(Stored("GameMusicVolume"), 0.0f);
    EXPECT_EQ(Sound().MusicSource->Volume(), 0.0f);

    // The reboot keeps the store, so the zero must reach the new music source before the settings
    // panel is opened.
    BootHome();
    EXPECT_EQ(Sound().MusicSource->Volume(), 0.0f);
    EXPECT_TRUE(Sound().MusicSource->IsPlaying()) << "the silent loop still plays";
    OpenSettings();
    EXPECT_FALSE(SwitchOn("Sound"));
    EXPECT_FALSE(SwitchOn("Music"));
    ASSERT_TRUE(Click("SoundSwitch"));
    EXPECT_EQ(Stored("GameSoundVolume"), 1.0f);
    EXPECT_EQ(Sound().SFXSoundSource->Volume(), 1.0f);

    BootHome();
    OpenSettings();
    EXPECT_TRUE(SwitchOn("Sound"));
    EXPECT_FALSE(SwitchOn("Music"));
}

class ClassicHalfVolumeTest : public ClassicSettingsTest {
protected:
    // The base call stores the privacy answer, which this override would otherwise drop.
    void BeforeBoot() override {
        ClassicSettingsTest::BeforeBoot();
        PreferenceStore::SetFloat("GameSoundVolume", 0.5f);
    }
};

// The face is on only for exactly 1, so 0.5 shows as off, and the press goes to 1 rather than to
// some other fraction.
TEST_F(ClassicHalfVolumeTest, AnyStoredValueButOneReadsAsOffAndAPressStoresOne) {
    OpenSettings();
    EXPECT_FALSE(SwitchOn("Sound"));
    ASSERT_TRUE(Click("SoundSwitch"));
    EXPECT_TRUE(SwitchOn("Sound"));
    EXPECT_EQ(Stored("GameSoundVolume"), 1.0f);
}

TEST_F(ClassicSettingsTest, TheModeTogglesSetTheModeAndHighlightTheChosenOneInBlack) {
    OpenSettings();
    EXPECT_EQ(Graphic("ButtonToggle"), kBlack);
    EXPECT_EQ(Graphic("SteeringToggle"), kWhite);
    ASSERT_TRUE(Click("SteeringToggle"));
    EXPECT_EQ(VehicleSettings::MobileMode(), MobileControlMode::SteeringWheel);
    EXPECT_EQ(Graphic("SteeringToggle"), kBlack);
    EXPECT_EQ(Graphic("ButtonToggle"), kWhite);
    ASSERT_TRUE(Click("ButtonToggle"));
    EXPECT_EQ(VehicleSettings::MobileMode(), MobileControlMode::Buttons);
    EXPECT_EQ(Graphic("ButtonToggle"), kBlack);
    EXPECT_EQ(Graphic("SteeringToggle"), kWhite);
}

class ClassicTiltTest : public ClassicSettingsTest {
protected:
    void BeforeBoot() override {
        ClassicSettingsTest::BeforeBoot();
        VehicleSettings::SetMobileMode(MobileControlMode::Tilt);
    }
};

TEST_F(ClassicTiltTest, WithTiltChosenElsewhereNeitherToggleIsHighlightedOrChanged) {
    OpenSettings();
    EXPECT_EQ(VehicleSettings::MobileMode(), MobileControlMode::Tilt);
    // Black alone marks the chosen toggle, so with a third mode stored it is enough that neither
    // is black.
    EXPECT_NE(Graphic("ButtonToggle"), kBlack);
    EXPECT_NE(Graphic("SteeringToggle"), kBlack);
}

TEST_F(ClassicSettingsTest, ThePrivacyLinkOpensThePolicyPage) {
    OpenSettings();
    ASSERT_TRUE(Click("PrivacyButton"));
    EXPECT_TRUE(Log::Contains("https://ramprush.example/privacy-policy"));
}

}  // namespace
}  // namespace rr
