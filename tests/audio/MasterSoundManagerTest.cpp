/*
 * Checks the classic sound manager and the clip set it plays from. The manager reads its two
 * volumes from the preference store when it is created, plays one music track and one effect at a
 * time, and offers the sound setting to the car through a static hook. Store, log, operations,
 * started effects, asset root and that hook are all shared by the whole process, so the fixtures
 * reset what they use before and after each test.
 */
#include "audio/MasterSoundManager.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "audio/AllGameAudioClips.hpp"
#include "audio/AudioTestClips.hpp"
#include "platform/assets/AssetPaths.hpp"
#include "platform/assets/Assets.hpp"
#include "platform/core/Log.hpp"
#include "platform/core/Operations.hpp"
#include "platform/core/World.hpp"
#include "platform/store/PreferenceStore.hpp"
#include "support/TempFolder.hpp"
#include "vehicle/StuntCar.hpp"

namespace rr {
namespace {

constexpr double kFrame = 1.0 / 60;

// Silent clips named after their types, the two unused slots empty.
std::shared_ptr<AllGameAudioClips> TestClips() {
    // The position in SFXAudios is the type's number, so an unused type has to leave a null entry;
    // skipping it would shift each later clip by one.
    auto clips = std::make_shared<AllGameAudioClips>();
    clips->GameMusic = test::SilentClip("GameMusic", 10.0f);
    for (std::string_view name : kAudioClipsTypeNames)
        clips->SFXAudios.push_back(name.empty() ? nullptr : test::SilentClip(std::string(name), 0.5f));
    return clips;
}

class MasterSoundManagerTest : public ::testing::Test {
protected:
    MasterSoundManagerTest() {
        Log::Clear();
        Operations::Clear();
        PreferenceStore::Open(":memory:");
        // Taking the list empties it, so effects started by an earlier test do not show up in this
        // one.
        AudioSource::TakeStartedEffects();
    }
    ~MasterSoundManagerTest() override {
        PreferenceStore::Close();
        // The hook is static and would otherwise outlive this test's manager.
        StuntCar::ClassicSoundSetting = nullptr;
    }

    // A manager built the way a classic scene holds it, with the test clips.
    MasterSoundManager& MakeWithClips() {
        // The manager has already read its volumes when AddTo returns. Only its clips are swapped
        // here, so preferences have to be stored before this call.
        MasterSoundManager& m = MasterSoundManager::AddTo(scene.CreateObject("Audio"));
        const auto clips = TestClips();
        m.GameMusic = clips->GameMusic;
        m.SFXAudios = clips->SFXAudios;
        return m;
    }

    World world;
    Scene& scene = world.CreateScene("home");
};

TEST_F(MasterSoundManagerTest, StoredVolumesAreAppliedOnceWhenItIsCreated) {
    struct Case {
        const char* what;
        float music;  // < 0: nothing stored
        float sound;
    };
    // Each round adds another manager to the same scene, so Instance has to move on to the newest.
    // A negative number stands for a key that is absent, which must read as full volume, 1.
    for (const Case& c : {Case{"fresh install", -1, -1}, Case{"music off", 0, 1}, Case{"sound off", 1, 0}}) {
        SCOPED_TRACE(c.what);
        // Without this, the second and third rounds would start with values left by the round
        // before.
        PreferenceStore::DeleteAll();
        if (c.music >= 0) PreferenceStore::SetFloat("GameMusicVolume", c.music);
        if (c.sound >= 0) PreferenceStore::SetFloat("GameSoundVolume", c.sound);
        MasterSoundManager& m = MakeWithClips();
        const float music = c.music < 0 ? 1.0f : c.music;
        const float sound = c.sound < 0 ? 1.0f : c.sound;
        EXPECT_EQ(MasterSoundManager::Instance, &m) << "the one created last";
        EXPECT_FLOAT_EQ(m.PP_MusicVolume(), music);
        EXPECT_FLOAT_EQ(m.PP_SoundVolume(), sound);
        ASSERT_NE(m.MusicSource, nullptr);
        ASSERT_NE(m.SFXSoundSource, nullptr);
        EXPECT_FLOAT_EQ(m.MusicSource->Volume(), music);
        EXPECT_FLOAT_EQ(m.SFXSoundSource->Volume(), sound);
        EXPECT_EQ(m.MusicSource->category, SoundCategory::Music);
        EXPECT_EQ(m.SFXSoundSource->category, SoundCategory::Effect);

        // Playing and being heard are separate: with a stored volume of 0 the track still starts
        // and loops.
        m.PlayGameMusic();
        EXPECT_TRUE(m.MusicSource->IsPlaying()) << "the music plays, silently at volume 0";
        EXPECT_TRUE(m.MusicSource->loop);
        EXPECT_EQ(m.MusicSource->clip, m.GameMusic);
    }
}

TEST_F(MasterSoundManagerTest, SettingAVolumeStoresItAndLeavesTheSourcesAlone) {
    MasterSoundManager& m = MakeWithClips();
    m.SetPP_MusicVolume(0.0f);
    m.SetPP_SoundVolume(0.0f);
    EXPECT_FLOAT_EQ(PreferenceStore::GetFloat("GameMusicVolume", 1), 0.0f);
    EXPECT_FLOAT_EQ(PreferenceStore::GetFloat("GameSoundVolume", 1), 0.0f);
    // The classic edition has keys of its own, so changing its volumes must not write these other
    // two.
    EXPECT_FALSE(PreferenceStore::HasKey("MusicVolume") || PreferenceStore::HasKey("SFXVolume"));
    EXPECT_FLOAT_EQ(m.MusicSource->Volume(), 1.0f);
    EXPECT_FLOAT_EQ(m.SFXSoundSource->Volume(), 1.0f);
    // Reads the store again and applies it to the sources, which the setters alone do not do.
    m.InitializeSound();
    EXPECT_FLOAT_EQ(m.SFXSoundSource->Volume(), 0.0f);
}

TEST_F(MasterSoundManagerTest, AnEffectCutsOffTheOneBeforeAndShowsByItsTypesName) {
    PreferenceStore::SetFloat("GameSoundVolume", 0.0f);
    MasterSoundManager& m = MakeWithClips();
    m.PlaySFX(AudioClipsType::Siren);
    // Lets the siren play for one frame, so the playback time of 0 below shows that the second
    // effect started from its beginning.
    world.Tick(kFrame);
    m.PlaySFX(AudioClipsType::Go);
    // 9 is the number of the Go type and so the place of its clip.
    EXPECT_EQ(m.SFXSoundSource->clip, m.SFXAudios[9]);
    EXPECT_TRUE(m.SFXSoundSource->IsPlaying()) << "effects play at volume 0 too";
    EXPECT_FLOAT_EQ(m.SFXSoundSource->PlaybackTime(), 0.0f);
    EXPECT_EQ(AudioSource::TakeStartedEffects(), (std::vector<std::string>{"Siren", "Go"}));
}

TEST_F(MasterSoundManagerTest, AValueWithoutAClipIsNamedAndPlaysNothing) {
    MasterSoundManager& m = MakeWithClips();
    // Numbers with no clip behind them, including one below the start of the list. The call itself
    // still counts as carried out; the log line is the only sign that nothing played.
    for (int value : {13, 14, 16, -1}) {
        SCOPED_TRACE(value);
        Log::Clear();
        EXPECT_TRUE(Operations::Call("MasterSoundManager.PlaySFX", {value}).ok());
        EXPECT_FALSE(m.SFXSoundSource->IsPlaying());
        ASSERT_EQ(Log::History().size(), 1u);
        EXPECT_TRUE(Log::Contains("no clip for sound " + std::to_string(value)));
    }
    EXPECT_TRUE(AudioSource::TakeStartedEffects().empty());
    // A valid number after the bad ones shows that they did not disturb the manager: 12 plays
    // Cash.
    EXPECT_TRUE(Operations::Call("MasterSoundManager.PlaySFX", {12}).ok());
    EXPECT_EQ(AudioSource::TakeStartedEffects(), std::vector<std::string>{"Cash"});
}

TEST_F(MasterSoundManagerTest, TheCarHearsTheLiveManagersSoundSetting) {
    PreferenceStore::SetFloat("GameSoundVolume", 0.0f);
    // Keeps the object rather than the manager, because the object is what gets destroyed below.
    SceneObject& first = MakeWithClips().Obj();
    ASSERT_TRUE(StuntCar::ClassicSoundSetting);
    EXPECT_EQ(StuntCar::ClassicSoundSetting(), std::optional<float>(0.0f));
    // Written straight to the store, past the manager, and the hook returns it at once, so it
    // holds no copy of the value.
    PreferenceStore::SetFloat("GameSoundVolume", 1.0f);
    EXPECT_EQ(StuntCar::ClassicSoundSetting(), std::optional<float>(1.0f)) << "read anew each time";
    world.Destroy(first);
    world.Tick(kFrame);
    EXPECT_EQ(MasterSoundManager::Instance, nullptr);
    // The hook itself is still set, but it now answers with no value, which differs from a stored
    // volume of 0.
    EXPECT_EQ(StuntCar::ClassicSoundSetting(), std::nullopt) << "no classic manager, no classic setting";
}

// ---- the clip set --------------------------------------------------------------------

class AllGameAudioClipsTest : public ::testing::Test {
protected:
    AllGameAudioClipsTest() {
        Log::Clear();
        Assets::ClearCache();
        AllGameAudioClips::ResetInstance();
    }
    ~AllGameAudioClipsTest() override {
        // The asset root is global and one test points it at a temporary folder, so it goes back
        // to the real assets. The cache and the shared clip set go too, so that later tests load
        // afresh.
        AssetPaths::SetRoot(RAMPRUSH_SOURCE_ASSETS);
        Assets::ClearCache();
        AllGameAudioClips::ResetInstance();
    }
};

TEST_F(AllGameAudioClipsTest, TheGamesSetHasALoopingTrackAndAClipForEveryType) {
    AssetPaths::SetRoot(RAMPRUSH_SOURCE_ASSETS);
    const auto clips = AllGameAudioClips::Instance();
    // gtest evaluates the streamed text only when the check fails, so front() is not called on an
    // empty history.
    ASSERT_TRUE(Log::History().empty()) << Log::History().front().text;
    ASSERT_NE(clips->GameMusic, nullptr);
    EXPECT_TRUE(clips->GameMusic->LoopHint());
    EXPECT_GE(clips->GameMusic->Length(), 8.0f);
    ASSERT_EQ(clips->SFXAudios.size(), size_t(kAudioClipsSlotCount));
    for (int i = 0; i < kAudioClipsSlotCount; ++i) {
        SCOPED_TRACE(i);
        if (kAudioClipsTypeNames[i].empty()) {
            // An unused type must have no clip, just as each named one must have a clip carrying
            // exactly its name.
            EXPECT_EQ(clips->SFXAudios[i], nullptr);
            continue;
        }
        ASSERT_NE(clips->SFXAudios[i], nullptr);
        EXPECT_EQ(clips->SFXAudios[i]->Name(), kAudioClipsTypeNames[i]);
        EXPECT_GT(clips->SFXAudios[i]->Length(), 0.0f);
        EXPECT_LE(clips->SFXAudios[i]->Length(), 4.0f);
    }
}

TEST_F(AllGameAudioClipsTest, ABrokenSetIsNamedAndTheManagerPlaysNothing) {
    test::TempFolder folder;
    AssetPaths::SetRoot(folder.Path().string());
    // The music part stands beside an effect entry that cannot be used. The log has to name the
    // file and that entry, and the whole effect list ends up empty.
    folder.Write("resources/AllGameAudioClips.json",
                 R"({"type": "AllGameAudioClips", "GameMusic": {"length": 1, "layers": [{"type": "tone"}]},
                     "SFXAudios": {"Horn": {"layers": [{"type": "tone", "length": 0.1}]}}})");
    const auto clips = AllGameAudioClips::Instance();
    ASSERT_EQ(Log::History().size(), 1u);
    EXPECT_TRUE(Log::Contains("resources/AllGameAudioClips.json: SFXAudios.Horn"));
    EXPECT_TRUE(clips->SFXAudios.empty());

    World world;
    // Drops the message about the broken set, so that the check at the end finds only what the
    // manager itself logs.
    Log::Clear();
    MasterSoundManager& m = MasterSoundManager::AddTo(world.CreateScene("home"));
    m.PlaySFX(AudioClipsType::ButtonPress);
    m.PlayGameMusic();
    EXPECT_FALSE(m.SFXSoundSource->IsPlaying() || m.MusicSource->IsPlaying());
    EXPECT_TRUE(Log::Contains("no clip for sound 0"));
    // This fixture does not clear the hook that the manager has set, so the test does it.
    StuntCar::ClassicSoundSetting = nullptr;
}

}  // namespace
}  // namespace rr
