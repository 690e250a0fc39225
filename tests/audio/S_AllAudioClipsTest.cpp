/*
 * Checks the game's clip set in two ways: the set in the source assets must meet bounds on count,
 * length and peak, and small files written with a single fault must give an empty set and a logged
 * error. A test sets the asset root before it first asks for the instance, because the set is read
 * at that point. The asset cache, the instance and the log are static, so the fixture resets them
 * before each test.
 */
#include "audio/S_AllAudioClips.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>
#include <string>

#include "platform/assets/AssetPaths.hpp"
#include "platform/assets/Assets.hpp"
#include "platform/core/Log.hpp"
#include "support/TempFolder.hpp"

using namespace rr;
using nlohmann::json;

namespace {

// Takes the largest absolute sample, so samples of -0.6 and 0.4 give 0.6. A clip without samples
// gives 0 and so fails the 0.3 limits below.
float Peak(const AudioClip& clip) {
    float peak = 0.0f;
    for (float s : clip.Samples()) peak = std::max(peak, std::abs(s));
    return peak;
}

class S_AllAudioClipsTest : public ::testing::Test {
protected:
    // Without these resets a test could get the set that an earlier one loaded under another root,
    // or count its log lines. The root itself is not reset, so each test must set its own.
    S_AllAudioClipsTest() {
        Assets::ClearCache();
        S_AllAudioClips::ResetInstance();
        Log::Clear();
    }
    ~S_AllAudioClipsTest() override {
        Assets::ClearCache();
        S_AllAudioClips::ResetInstance();
    }
};

TEST_F(S_AllAudioClipsTest, TheGamesSetHasAMenuTrackGameplayTracksAndEveryEffect) {
    AssetPaths::SetRoot(RAMPRUSH_SOURCE_ASSETS);
    const auto clips = S_AllAudioClips::Instance();
    EXPECT_FALSE(Log::Contains("S_AllAudioClips"));
    ASSERT_GE(clips->MusicAudioClips.size(), 3u) << "the menu track and at least two gameplay tracks";
    for (const auto& track : clips->MusicAudioClips) {
        SCOPED_TRACE(track->Name());
        // Long enough not to be heard going round: two minutes at least, in varied sections.
        EXPECT_GE(track->Length(), 120.0f);
        EXPECT_LE(track->Length(), 300.0f);
        EXPECT_TRUE(track->LoopHint());
        EXPECT_GT(Peak(*track), 0.3f);
    }
    // With the loop below this means one clip for each type and no extras.
    ASSERT_EQ(clips->AudioClips.size(), size_t(kAudioClipTypeCount));
    for (int i = 0; i < kAudioClipTypeCount; ++i) {
        // The type's number is also its index in the table of names, so a clip stored under the
        // wrong type shows up as a wrong name.
        const AudioClip* clip = clips->Clip(static_cast<AudioClipType>(i));
        ASSERT_NE(clip, nullptr);
        SCOPED_TRACE(clip->Name());
        EXPECT_EQ(clip->Name(), kAudioClipTypeNames[i]);
        EXPECT_GT(clip->Length(), 0.0f);
        EXPECT_LE(clip->Length(), 4.0f);
        EXPECT_GT(Peak(*clip), 0.3f);
    }
    EXPECT_LT(clips->Clip(AudioClipType::ButtonPress)->Length(), 0.1f) << "a click is short";
    EXPECT_EQ(S_AllAudioClips::Instance(), clips) << "loaded once";
}

// A small valid file, which each case then breaks in one place.
json ValidSet() {
    const json beep = {{"layers", json::array({{{"type", "tone"}, {"freq", "A5"}, {"length", 0.1}}})}};
    json set = {{"type", "S_AllAudioClips"},
                {"MusicAudioClips", json::array({beep, beep})},
                {"AudioClips", json::object()}};
    // Each key gets its own copy of the beep, so a case that edits one effect leaves the others
    // valid.
    for (std::string_view name : kAudioClipTypeNames) set["AudioClips"][std::string(name)] = beep;
    return set;
}

struct BadFile {
    const char* what;
    // Edits the valid set in place. A plain function pointer is enough because the lambdas below
    // capture nothing.
    void (*breakIt)(json&);
    const char* error;  // a fragment of the one error line
};

class BrokenFile : public S_AllAudioClipsTest, public ::testing::WithParamInterface<BadFile> {};

TEST_P(BrokenFile, GivesOneErrorLineAndASilentSet) {
    test::TempFolder assets;
    json set = ValidSet();
    GetParam().breakIt(set);
    assets.Write("resources/S_AllAudioClips.json", set.dump());
    AssetPaths::SetRoot(assets.Path());

    const auto clips = S_AllAudioClips::Instance();
    ASSERT_NE(clips, nullptr);
    // One bad entry empties the whole set: the valid tracks and effects beside it are dropped too.
    EXPECT_TRUE(clips->MusicAudioClips.empty());
    EXPECT_TRUE(clips->AudioClips.empty());
    EXPECT_EQ(clips->Clip(AudioClipType::Blast), nullptr);
    // Must stop the test on failure, since the messages below read the first history entry.
    ASSERT_EQ(Log::History().size(), 1u);
    EXPECT_TRUE(Log::Contains("resources/S_AllAudioClips.json")) << Log::History()[0].text;
    EXPECT_TRUE(Log::Contains(GetParam().error)) << Log::History()[0].text;
}

INSTANTIATE_TEST_SUITE_P(
    Files, BrokenFile,
    ::testing::Values(
        BadFile{"an effect missing", [](json& s) { s["AudioClips"].erase("Blast"); }, "AudioClips.Blast"},
        BadFile{"an unknown effect", [](json& s) { s["AudioClips"]["Boom"] = s["AudioClips"]["Blast"]; },
                "AudioClips.Boom"},
        BadFile{"a bad note", [](json& s) { s["AudioClips"]["GoSound"]["layers"][0]["freq"] = "H9"; },
                "resources/S_AllAudioClips.json: AudioClips.GoSound.layers[0].freq: \"H9\" is not a note name"},
        BadFile{"an effect named after another type",
                [](json& s) { s["AudioClips"]["Checkpoint"]["name"] = "Blast"; }, "AudioClips.Checkpoint.name"},
        BadFile{"a layer that cannot be placed", [](json& s) { s["AudioClips"]["Blast"]["layers"][0].erase("length"); },
                "resources/S_AllAudioClips.json: AudioClips.Blast.layers[0]: needs a length, or the clip one"},
        BadFile{"one music track only", [](json& s) { s["MusicAudioClips"].erase(1); }, "MusicAudioClips"},
        BadFile{"a broken music recipe", [](json& s) { s["MusicAudioClips"][1]["layers"] = 3; },
                "resources/S_AllAudioClips.json: MusicAudioClips[1].layers: expected an array, got 3"}));

// The folder exists and only the file in it is absent.
TEST_F(S_AllAudioClipsTest, AMissingFileGivesOneErrorLineAndASilentSet) {
    test::TempFolder assets;
    assets.MakeFolder("resources");
    AssetPaths::SetRoot(assets.Path());
    const auto clips = S_AllAudioClips::Instance();
    EXPECT_TRUE(clips->AudioClips.empty());
    EXPECT_TRUE(Log::Contains("S_AllAudioClips"));
}

TEST_F(S_AllAudioClipsTest, MusicTracksWithoutANameAreNamedByPlace) {
    test::TempFolder assets;
    json set = ValidSet();
    // Only the first track gets a name. The second falls back to "Music" and its index, counted
    // from 0, hence "Music1".
    set["MusicAudioClips"][0]["name"] = "Menu";
    assets.Write("resources/S_AllAudioClips.json", set.dump());
    AssetPaths::SetRoot(assets.Path());
    const auto clips = S_AllAudioClips::Instance();
    ASSERT_EQ(clips->MusicAudioClips.size(), 2u);
    EXPECT_EQ(clips->MusicAudioClips[0]->Name(), "Menu");
    EXPECT_EQ(clips->MusicAudioClips[1]->Name(), "Music1");
}

}  // namespace
