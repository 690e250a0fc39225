/*
 * Checks the path of display settings from a struct through the preference store and back, and on
 * to the global quality settings. Save writes the values, raises a revision number and applies the
 * quality; Load reads them and replaces damaged ones by defaults. The fixture opens a store in
 * memory and resets the quality and the log, since all of these are shared static state.
 */
#include "platform/render/DisplaySettings.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/core/Log.hpp"
#include "platform/core/World.hpp"
#include "platform/store/PreferenceStore.hpp"

namespace rr {
namespace {

class DisplaySettingsTest : public ::testing::Test {
protected:
    DisplaySettingsTest() {
        PreferenceStore::Open(":memory:");
        QualitySettings::Reset();
        Log::Clear();
    }
    ~DisplaySettingsTest() override {
        QualitySettings::Reset();
        PreferenceStore::Close();
    }
    World world;
};

TEST_F(DisplaySettingsTest, AFreshSaveIsAWindowAtFullScaleWithVsyncAndMediumQuality) {
    EXPECT_EQ(DisplaySettings::Load(), DisplaySettings{});
    EXPECT_FALSE(DisplaySettings{}.fullScreen);
    EXPECT_EQ(DisplaySettings{}.quality, QualityPreset::Medium);
    EXPECT_TRUE(Log::History().empty());
}

TEST_F(DisplaySettingsTest, WhatIsSavedIsReadBackAndTheQualityGoesToTheRenderer) {
    DisplaySettings settings;
    settings.fullScreen = true;
    // Not a multiple of 0.05 on purpose: 0.72 / 0.05 = 14.4, which rounds to 14 and reads back as
    // 0.7.
    settings.renderScale = 0.72f;
    settings.vsync = false;
    settings.quality = QualityPreset::Low;
    settings.fpsCounter = true;
    const int before = DisplaySettings::Revision();
    settings.Save();
    EXPECT_EQ(DisplaySettings::Revision(), before + 1) << "the window learns of the change";
    EXPECT_EQ(QualitySettings::Current().preset, QualityPreset::Low);
    EXPECT_EQ(PreferenceStore::GetString(DisplaySettings::kQualityKey), "low");
    const DisplaySettings read = DisplaySettings::Load();
    EXPECT_TRUE(read.fullScreen);
    EXPECT_FLOAT_EQ(read.renderScale, 0.7f) << "scales go by twentieths";
    EXPECT_FALSE(read.vsync);
    EXPECT_TRUE(read.fpsCounter);
    // The reset clears what Save applied, so the Low preset seen below can only have come from the
    // store.
    QualitySettings::Reset();
    DisplaySettings::ApplyQuality();
    EXPECT_EQ(QualitySettings::Current().preset, QualityPreset::Low) << "as at the next start";
}

TEST_F(DisplaySettingsTest, ADamagedValueReadsAsItsDefaultWithOneErrorLineAndStaysStored) {
    struct Case {
        const char* key;
        std::function<void()> store;
        std::function<bool(const DisplaySettings&)> isDefault;
    };
    // Each value has the type its key expects but lies outside what Load accepts: an unknown name,
    // a scale that is too large, and a number that is no plain on or off.
    const std::vector<Case> cases = {
        {DisplaySettings::kQualityKey, [] { PreferenceStore::SetString(DisplaySettings::kQualityKey, "ultra"); },
         [](const DisplaySettings& s) { return s.quality == QualityPreset::Medium; }},
        {DisplaySettings::kRenderScaleKey, [] { PreferenceStore::SetFloat(DisplaySettings::kRenderScaleKey, 4.0f); },
         [](const DisplaySettings& s) { return s.renderScale == 1.0f; }},
        {DisplaySettings::kVsyncKey, [] { PreferenceStore::SetInt(DisplaySettings::kVsyncKey, 7); },
         [](const DisplaySettings& s) { return s.vsync; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        // Starting from an empty store leaves one damaged value per case, so exactly one log line
        // is due and a second would mean that a missing key is reported too.
        PreferenceStore::DeleteAll();
        Log::Clear();
        c.store();
        EXPECT_TRUE(c.isDefault(DisplaySettings::Load()));
        ASSERT_EQ(Log::History().size(), 1u);
        EXPECT_EQ(Log::History().front().level, LogLevel::Error);
        EXPECT_TRUE(Log::Contains(c.key));
        EXPECT_TRUE(PreferenceStore::HasKey(c.key)) << "reading changes nothing in the save";
    }
}

}  // namespace
}  // namespace rr
