// The ad overlay takes the player's presses before the game: its close control closes the
// showing ad (a rewarded one rewards only when watched to its end), and the consent form's
// buttons answer the form.
#include "desktop/AdOverlay.hpp"

#include <gtest/gtest.h>
#include <imgui.h>

#include <cmath>
#include <memory>

#include "desktop/UiPainter.hpp"
#include "platform/core/World.hpp"
#include "platform/sdk/InterstitialAd.hpp"
#include "platform/sdk/RewardedAd.hpp"
#include "platform/sdk/SimulatedAds.hpp"
#include "platform/sdk/SimulatedConsent.hpp"

namespace rr {
namespace {

constexpr double kFrame = 1.0 / 60;
const glm::vec2 kScreen{1280.0f, 720.0f};

class AdOverlayTest : public ::testing::Test {
protected:
    void SetUp() override {
        AdNetworkSettings settings;
        settings.latency = 0.1f;
        settings.fullScreenLength = 2.0f;
        ads = std::make_shared<SimulatedAds>(settings);
        AdsSdk::Install(ads);
        SimulatedConsent::Options options;
        options.latency = 0.1;
        options.region = DebugGeography::Eea;
        consent = std::make_shared<SimulatedConsent>(options);
        ConsentSdk::Install(consent);
        context = ImGui::CreateContext();
        // As the window does: no imgui.ini, which tests running side by side would write
        // and read in the same folder at once.
        ImGui::GetIO().IniFilename = nullptr;
        std::string error;
        painter.Init("", "", error);  // ImGui's own font: no font file needed here
        ImGui::GetIO().DisplaySize = ImVec2(kScreen.x, kScreen.y);
        unsigned char* pixels = nullptr;
        int w = 0, h = 0;
        ImGui::GetIO().Fonts->GetTexDataAsRGBA32(&pixels, &w, &h);
    }
    void TearDown() override {
        ImGui::DestroyContext(context);
        AdsSdk::Install(nullptr);
        ConsentSdk::Install(nullptr);
    }

    void Run(double seconds) {
        for (int i = 0, n = int(std::lround(seconds / kFrame)); i < n; ++i) world.Tick(kFrame);
    }
    // One drawn frame of the overlay, so that it knows where its controls are.
    void Draw() {
        ImGui::NewFrame();
        overlay.Draw(*ImGui::GetForegroundDrawList(), painter, kScreen);
        ImGui::EndFrame();
    }
    static glm::vec2 Centre(const Rect& r) { return r.Center(); }

    std::shared_ptr<RewardedAd> ShowRewarded(bool& rewarded) {
        std::shared_ptr<RewardedAd> ad;
        ads->LoadRewarded("unit/r", {}, [&](std::shared_ptr<RewardedAd> got, const AdError*) { ad = got; });
        Run(0.2);
        EXPECT_NE(ad, nullptr);
        if (ad) ad->Show([&](const Reward&) { rewarded = true; });
        Run(0.1);
        return ad;
    }

    World world;
    std::shared_ptr<SimulatedAds> ads;
    std::shared_ptr<SimulatedConsent> consent;
    ImGuiContext* context = nullptr;
    UiPainter painter;
    AdOverlay overlay;
};

TEST_F(AdOverlayTest, NothingShowingTakesNoPress) {
    Draw();
    EXPECT_FALSE(overlay.Modal());
    EXPECT_FALSE(overlay.Press({640.0f, 360.0f}));
}

TEST_F(AdOverlayTest, AFullScreenAdTakesEveryPressAndItsCloseControlClosesIt) {
    std::shared_ptr<InterstitialAd> ad;
    ads->LoadInterstitial("unit/i", {}, [&](std::shared_ptr<InterstitialAd> got, const AdError*) { ad = got; });
    Run(0.2);
    ASSERT_NE(ad, nullptr);
    ad->Show();
    Run(0.1);
    Draw();
    ASSERT_TRUE(overlay.Modal());
    EXPECT_TRUE(overlay.Press({5.0f, 715.0f}));  // beside the ad: the game beneath gets nothing
    EXPECT_EQ(ads->ShowingFormat(), AdFormat::Interstitial);
    ASSERT_NE(overlay.CloseControl(), nullptr);
    EXPECT_TRUE(overlay.Press(Centre(*overlay.CloseControl())));
    EXPECT_FALSE(ads->ShowingFormat().has_value());
}

TEST_F(AdOverlayTest, ARewardedAdClosedEarlyRewardsNothing) {
    bool rewarded = false;
    ASSERT_NE(ShowRewarded(rewarded), nullptr);
    Draw();
    ASSERT_NE(overlay.CloseControl(), nullptr);
    overlay.Press(Centre(*overlay.CloseControl()));
    Run(0.5);
    EXPECT_FALSE(ads->ShowingFormat().has_value());
    EXPECT_FALSE(rewarded);
}

TEST_F(AdOverlayTest, ARewardedAdWatchedToItsEndRewardsOnClose) {
    bool rewarded = false;
    ASSERT_NE(ShowRewarded(rewarded), nullptr);
    Run(2.2);
    EXPECT_TRUE(ads->ShowingRewardEarned());
    Draw();
    overlay.Press(Centre(*overlay.CloseControl()));
    Run(0.5);
    EXPECT_TRUE(rewarded);
}

// The overlay draws the banners the network holds: shown and loaded ones take a press on
// them, hidden and destroyed ones are not there.
TEST_F(AdOverlayTest, OnlyAShownLoadedBannerStandsOnTheScreen) {
    auto banner = ads->CreateBannerView("unit/b", {320, 50}, AdPosition::Bottom);
    const glm::vec2 onBanner{640.0f, 710.0f};
    Draw();
    EXPECT_FALSE(overlay.Press(onBanner)) << "not loaded yet";
    banner->LoadAd({});
    Run(0.2);
    Draw();
    EXPECT_TRUE(overlay.Press(onBanner));
    EXPECT_FALSE(overlay.Press({640.0f, 360.0f}));
    banner->Hide();
    Draw();
    EXPECT_FALSE(overlay.Press(onBanner)) << "hidden";
    banner->Show();
    banner->Destroy();
    Draw();
    EXPECT_FALSE(overlay.Press(onBanner)) << "destroyed";
}

TEST_F(AdOverlayTest, TheConsentFormIsAnsweredByItsButtons) {
    bool updated = false;
    consent->Update({}, [&](const FormError*) { updated = true; });
    Run(0.2);
    ASSERT_TRUE(updated);
    std::shared_ptr<ConsentForm> form;
    consent->LoadConsentForm([&](std::shared_ptr<ConsentForm> f, const FormError*) { form = f; });
    Run(0.2);
    ASSERT_NE(form, nullptr);
    bool dismissed = false;
    form->Show([&](const FormError*) { dismissed = true; });
    Run(0.2);
    ASSERT_TRUE(consent->FormShowing());
    Draw();
    EXPECT_TRUE(overlay.Modal());
    // The CONSENT button sits in the lower left of the dialog.
    EXPECT_TRUE(overlay.Press({470.0f, 500.0f}));
    Run(0.3);
    EXPECT_FALSE(consent->FormShowing());
    EXPECT_EQ(consent->ConsentGiven(), std::optional<bool>(true));
    EXPECT_TRUE(dismissed);
}

}  // namespace
}  // namespace rr
