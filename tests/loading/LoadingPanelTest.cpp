// The classic edition's loading panel: the privacy gate at start-up, the covered loads
// before a level and on the way home, and the bar with its number.
#include <gtest/gtest.h>

#include "ClassicFixture.hpp"
#include "ads/AdsManager.hpp"
#include "ads/AdsScenario.hpp"
#include "audio/MasterSoundManager.hpp"
#include "platform/sound/AudioSource.hpp"
#include "platform/core/Clock.hpp"
#include "platform/core/Operations.hpp"
#include "platform/sdk/SimulatedAds.hpp"
#include "profile/GameManager.hpp"

namespace rr {
namespace {

using test::ClassicFixture;

constexpr double kCover = LoadingPanel::kCoverSeconds;
const std::vector<int> kBootOnly{BuildIndex::Classic::kBoot};
const std::vector<int> kBootAndHome{BuildIndex::Classic::kBoot, BuildIndex::Classic::kHome};

class LoadingPanelTest : public ClassicFixture {};

class StoredAnswerTest : public ClassicFixture, public ::testing::WithParamInterface<const char*> {
protected:
    // Runs before the world is made, so the panel finds the answer at start-up. A null parameter
    // writes no key at all, which is the state of a new save.
    void BeforeBoot() override {
        if (GetParam()) PreferenceStore::SetString(LoadingPanel::kPrivacyPolicyKey, GetParam());
    }
};

// Absent, "no", and anything that is not "yes" (a damaged save, a value from elsewhere).
TEST_P(StoredAnswerTest, AnythingButYesShowsTheGateAndLoadsNothing) {
    Seconds(10.0);
    EXPECT_TRUE(Shows("PrivacyPolicyPanel"));
    EXPECT_FALSE(Shows("LoadingsPanel"));
    EXPECT_EQ(LoadedScenes(), kBootOnly);
}

// "YES" is in the list because the comparison is case-sensitive: only the exact lower-case "yes"
// passes the gate.
INSTANTIATE_TEST_SUITE_P(Answers, StoredAnswerTest, ::testing::Values(nullptr, "no", "maybe", "", "YES"));

TEST_F(LoadingPanelTest, AcceptingStoresYesAndLoadsTheHomeSceneBehindTheOverlay) {
    Seconds(2.0);
    ASSERT_TRUE(Operations::Call("LoadingPanel.AcceptPrivacyPolicy", {}).ok());
    EXPECT_EQ(PreferenceStore::GetString(LoadingPanel::kPrivacyPolicyKey), "yes");
    EXPECT_FALSE(Shows("PrivacyPolicyPanel"));
    EXPECT_TRUE(Shows("LoadingsPanel"));
    Seconds(1.0);
    EXPECT_EQ(LoadedScenes(), kBootAndHome);
    EXPECT_TRUE(Shows("LoadingsPanel"));
    const double down = SecondsUntil([this] { return !Shows("LoadingsPanel"); });
    // One second had run before the wait began, so both parts are added to get the overlay's time
    // since the acceptance. A wait that timed out returns -1, making the sum 0, and fails here as
    // well.
    EXPECT_NEAR(1.0 + down, kCover, 0.05);
}

TEST_F(LoadingPanelTest, AnAcceptedSaveGoesStraightHomeOnTheNextStart) {
    Seconds(1.0);
    Operations::Call("LoadingPanel.AcceptPrivacyPolicy", {});
    Boot();  // the app started again on the same save
    Seconds(0.2);
    EXPECT_EQ(LoadedScenes(), kBootAndHome);
    EXPECT_FALSE(Shows("PrivacyPolicyPanel"));
    EXPECT_TRUE(Shows("LoadingsPanel"));
    Seconds(kCover);
    EXPECT_FALSE(Shows("LoadingsPanel"));
}

TEST_F(LoadingPanelTest, ThePanelAndTheServicesSurviveEveryLoad) {
    // The fixture has already booted without an answer but has run no frame; the second Boot
    // starts a world that finds "yes" in the save.
    PreferenceStore::SetString(LoadingPanel::kPrivacyPolicyKey, "yes");
    Boot();
    Seconds(1.0);
    // The address is kept to prove that the same panel lives through both loads, rather than a new
    // one taking its place.
    LoadingPanel* panel = &Panel();
    Panel().ShowLoadingBeforeLevelStart();
    Seconds(1.0);
    // Survivors are held in a scene of their own that this list leaves out, so the gameplay scene
    // stands alone here.
    EXPECT_EQ(LoadedScenes(), std::vector<int>{BuildIndex::Classic::kGameplay});
    Panel().ShowLoadingBeforeReturnHome();
    Seconds(1.0);
    EXPECT_EQ(LoadedScenes(), std::vector<int>{BuildIndex::Classic::kHome});
    EXPECT_EQ(LoadingPanel::instance, panel);
    EXPECT_TRUE(GameManager::Instance);
    for (const char* name : {"LoadingPanel", "GameManager", "EventSystem", "InitializeAdsManager", "GDPRScript",
                             "AppPlatformInit", "AdsManager"})
        EXPECT_TRUE(Survives(name)) << name;
}

class SlowHomeTest : public ClassicFixture {
protected:
    static constexpr double kHomeLoadSeconds = 10.0;
    void BeforeBoot() override { PreferenceStore::SetString(LoadingPanel::kPrivacyPolicyKey, "yes"); }
    BuildTable MakeBuild() override {
        BuildTable build = ClassicBuild();
        // 10 s at 60 frames a second makes 600 frames of loading, well past the overlay's own
        // delay.
        build[BuildIndex::Classic::kHome].loadFrames = static_cast<int>(kHomeLoadSeconds * 60);
        return build;
    }
};

TEST_F(SlowHomeTest, AHomeSceneStillLoadingAtTheDelayTakesTheOverlayDownOnceItIsIn) {
    Seconds(kCover + 1.0);
    EXPECT_TRUE(Shows("LoadingsPanel"));
    const double down = SecondsUntil([this] { return !Shows("LoadingsPanel"); });
    ASSERT_GE(down, 0.0);
    EXPECT_TRUE(IsLoaded(BuildIndex::Classic::kHome));
    // The overlay must go when the home scene arrives, about 10 s after boot, and not at a further
    // multiple of its delay.
    EXPECT_NEAR(kCover + 1.0 + down, kHomeLoadSeconds, 0.1);
}

class CoveredLoadTest : public ClassicFixture {
protected:
    void BeforeBoot() override {
        PreferenceStore::SetString(LoadingPanel::kPrivacyPolicyKey, "yes");
        // Set before boot so that the first ad requests are already filled.
        Network().SetFillMode(SimulatedAds::FillMode::Always);
    }
    // Casting to a reference throws std::bad_cast if the ad service is some other implementation,
    // so a wrong set-up fails at once.
    SimulatedAds& Network() { return dynamic_cast<SimulatedAds&>(AdServices::Ads()); }
    bool RectangleShown() { return AdsScenario::State()["rectangle"]["shown"] == true; }
    // At home with the first overlay gone and every ad loaded.
    void SetUp() override {
        ClassicFixture::SetUp();
        Seconds(kCover + 1.0);
        ASSERT_FALSE(Shows("LoadingsPanel"));
        ASSERT_TRUE(AdsManager::Instance().IsInterstitialReady());
    }
};

TEST_F(CoveredLoadTest, BeforeALevelTheOverlayCoversTheLoadWithBothAdsForItsFullTime) {
    Panel().ShowLoadingBeforeLevelStart();
    // No frame has run since the call, so the overlay, the emptied bar and the interstitial must
    // all come from the call itself.
    EXPECT_TRUE(Shows("LoadingsPanel"));
    EXPECT_EQ(Fill(), 0.0f);
    EXPECT_EQ(Network().ShowingFormat(), AdFormat::Interstitial);
    Seconds(0.5);
    EXPECT_TRUE(RectangleShown());
    // 0.5 s plus this wait stops 0.1 s short of the full time; the 0.2 s after it ends 0.1 s past.
    // The interstitial is left open throughout and does not hold the overlay up.
    Seconds(kCover - 0.6);
    EXPECT_TRUE(Shows("LoadingsPanel"));
    Seconds(0.2);
    EXPECT_FALSE(Shows("LoadingsPanel"));
    EXPECT_FALSE(RectangleShown());
}

TEST_F(CoveredLoadTest, GoingHomeCoversTheLoadAndHidesTheRectangleBannerItNeverShowed) {
    AdsManager::Instance().ShowBannerRectangle();  // left up by a level's own panel
    Panel().ShowLoadingBeforeReturnHome();
    EXPECT_TRUE(Shows("LoadingsPanel"));
    // The rectangle banner is up at this point but does not count as a showing format; only the
    // lack of an interstitial is checked.
    EXPECT_EQ(Network().ShowingFormat(), std::nullopt);
    Seconds(kCover + 0.1);
    EXPECT_FALSE(Shows("LoadingsPanel"));
    EXPECT_FALSE(RectangleShown());
    EXPECT_EQ(LoadedScenes(), std::vector<int>{BuildIndex::Classic::kHome});
}

TEST_F(CoveredLoadTest, ALoadStartedUnderTheOverlayKeepsItUpForItsOwnFullTime) {
    Panel().ShowLoadingBeforeReturnHome();
    Seconds(4.0);
    Panel().ShowLoadingBeforeReturnHome();
    // The second load began at 4 s, so its cover ends 4 s after the first one's. This wait reaches
    // 3 s past the first end and 1 s before the second, and the 1.1 s below goes 0.1 s beyond it.
    Seconds(kCover - 1.0);  // past the first load's end
    EXPECT_TRUE(Shows("LoadingsPanel"));
    Seconds(1.1);
    EXPECT_FALSE(Shows("LoadingsPanel"));
}

TEST_F(CoveredLoadTest, TheOverlayGoesInRealTimeWhileTheBarStandsStillAtTimeScaleZero) {
    Panel().ShowLoadingBeforeReturnHome();
    Time::SetTimeScale(0.0f);
    // Ticks keep their full length at time scale zero, so the overlay's delay runs out while the
    // bar, which follows game time, gets no progress.
    Seconds(kCover + 0.1);
    EXPECT_FALSE(Shows("LoadingsPanel"));
    EXPECT_EQ(Fill(), 0.0f);
    EXPECT_EQ(Number(), "0");
    // The time scale is not part of this fixture's world, so it is put back before the test ends.
    Time::SetTimeScale(1.0f);
}

TEST_F(CoveredLoadTest, AQuietBedPlaysUnderTheOverlayAndFadesOutWithIt) {
    Panel().ShowLoadingBeforeLevelStart();
    SceneObject* holder = Panel().Obj().Find("LoadingBed");
    ASSERT_NE(holder, nullptr);
    // The holder sits under the panel, which survives scene changes, so this reference stays good
    // through the loads below.
    const AudioSource& bed = *holder->GetComponent<AudioSource>();
    EXPECT_TRUE(bed.IsPlaying());
    EXPECT_TRUE(bed.loop);
    EXPECT_FLOAT_EQ(bed.Volume(), LoadingPanel::kBedShare);
    Seconds(kCover + 0.1);
    EXPECT_FALSE(Shows("LoadingsPanel"));
    // The fade starts as the overlay goes, so 0.1 s later the bed is quieter; a further full fade
    // time must stop it.
    EXPECT_LT(bed.Volume(), LoadingPanel::kBedShare);
    Seconds(LoadingPanel::kBedFadeSeconds);
    EXPECT_FALSE(bed.IsPlaying());

    // With the music switched off the load is silent.
    PreferenceStore::SetFloat(MasterSoundManager::kMusicVolumeKey, 0.0f);
    Panel().ShowLoadingBeforeReturnHome();
    EXPECT_FALSE(bed.IsPlaying());
}

class BarTest : public ClassicFixture, public ::testing::WithParamInterface<double> {
protected:
    void BeforeBoot() override {
        // Must be set before the world boots, so that every frame, the first included, has the
        // length under test.
        frame = GetParam();
        PreferenceStore::SetString(LoadingPanel::kPrivacyPolicyKey, "yes");
    }
};

TEST_P(BarTest, TheBarFillsInFiveSecondsOfGameTimeAtAnyFrameRate) {
    Seconds(1.0);
    Panel().ShowLoadingBeforeReturnHome();
    Seconds(2.5);
    // The bar gains 0.2 a second, so 2.5 s should give 0.5. The tolerance is one frame's gain,
    // about 0.0067 at 30 frames a second, plus a little for float error.
    EXPECT_NEAR(Fill(), 0.5f, 0.2f * frame + 1e-4);
    Seconds(2.5);
    EXPECT_NEAR(Fill(), 1.0f, 0.2f * frame + 1e-4);
    Seconds(0.5);
    // Exact equality, because the bar has to stop at 1 and not run past it in the extra half
    // second.
    EXPECT_EQ(Fill(), 1.0f);
    EXPECT_EQ(Number(), "100");
}

INSTANTIATE_TEST_SUITE_P(FrameRates, BarTest, ::testing::Values(1.0 / 30, 1.0 / 60, 1.0 / 144));

TEST_F(LoadingPanelTest, TheNumberShowsTheNextStepAsAWholePercentWithoutASign) {
    // 0.504 plus the step of 0.004 is 50.8 percent, which is cut to 50 and not rounded to 51.
    EXPECT_EQ(LoadingPanel::NumberFor(0.504f, 1.0f, 0.004f), "50");
    EXPECT_EQ(LoadingPanel::NumberFor(0.998f, 1.0f, 0.004f), "100");
    EXPECT_EQ(LoadingPanel::NumberFor(0.0f, 1.0f, 0.0f), "0");
    Seconds(0.5);
    const float before = Fill();
    Frame();
    // The step is measured over one real frame, so the expected number follows the frame length
    // instead of a fixed value.
    const float step = Fill() - before;
    EXPECT_EQ(Number(), std::to_string(static_cast<int>((Fill() + step) * 100.0f)));
}

TEST_F(LoadingPanelTest, TheTopBarGoesForTheGateAndALevelAndComesBackWithTheAcceptance) {
    // Made in the survivors' scene so that loading the home scene does not destroy it while the
    // test holds a reference.
    SceneObject& topBar = world->SurvivorsScene().CreateObject("TopBarPanel");
    Seconds(0.5);
    GameManager::Instance->TopBarPanel = Weak<SceneObject>(&topBar);
    Panel().AcceptPrivacyPolicy();
    EXPECT_TRUE(topBar.ActiveSelf());
    Seconds(kCover + 0.5);
    // By now the home has handed the profile its own top bar.
    SceneObject* homeBar = GameManager::Instance->TopBarPanel.Get();
    ASSERT_NE(homeBar, nullptr);
    EXPECT_TRUE(homeBar->ActiveSelf());
    Panel().ShowLoadingBeforeLevelStart();
    // Checked with no frame in between: the call itself must hide the bar.
    EXPECT_FALSE(homeBar->ActiveSelf());
}

}  // namespace
}  // namespace rr
