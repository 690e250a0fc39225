/*
 * Takes the consent service through its cycle: update the status, load a form, show it, answer it.
 * The status begins as Unknown and is settled by an update, from the device's region or from a
 * debug geography; the answer to a form then makes it Obtained. Update and Load in the fixture
 * start a request, run the world for 0.3 s and hand back what the callback reported. Set errors
 * make a chosen step fail, and Reset returns the service to its starting state.
 */
#include "platform/sdk/SimulatedConsent.hpp"

#include "platform/core/World.hpp"

#include <gtest/gtest.h>

#include <cmath>

namespace rr {
namespace {

constexpr double kFrame = 1.0 / 60;
const std::string kDevice = "0123456789ABCDEF0123456789ABCDEF";

class SimulatedConsentTest : public ::testing::Test {
protected:
    void Run(double seconds) {
        for (int i = 0, n = static_cast<int>(std::lround(seconds / kFrame)); i < n; ++i) world.Tick(kFrame);
    }
    static ConsentRequestParameters Params(DebugGeography geography, std::vector<std::string> ids = {}) {
        ConsentRequestParameters p;
        p.debugSettings.geography = geography;
        p.debugSettings.testDeviceHashedIds = std::move(ids);
        return p;
    }
    // Updates and returns what the update reported ("" for success).
    std::string Update(SimulatedConsent& consent, const ConsentRequestParameters& p) {
        // Stays in place if no callback comes, so silence is not mistaken for the empty string
        // that means success.
        std::string result = "unanswered";
        consent.Update(p, [&](const FormError* e) { result = e ? e->message : ""; });
        Run(0.3);
        return result;
    }
    // Returns null when loading fails; the reason goes to error if the caller passed one. The
    // callback writes to a local variable, so the answer has to come within the 0.3 s run.
    std::shared_ptr<ConsentForm> Load(SimulatedConsent& consent, std::string* error = nullptr) {
        std::shared_ptr<ConsentForm> form;
        consent.LoadConsentForm([&](std::shared_ptr<ConsentForm> f, const FormError* e) {
            form = f;
            if (error) *error = e ? e->message : "";
        });
        Run(0.3);
        return form;
    }

    World world;
};

struct RegionCase {
    const char* name;
    DebugGeography region;
    bool testDevice;
    std::vector<std::string> listed;
    DebugGeography debug;
    ConsentStatus expected;
};

void PrintTo(const RegionCase& c, std::ostream* out) { *out << c.name; }

class RegionTest : public SimulatedConsentTest, public ::testing::WithParamInterface<RegionCase> {};

TEST_P(RegionTest, TheStatusFollowsTheRegionOrTheDebugGeographyOnATestDevice) {
    const RegionCase& c = GetParam();
    SimulatedConsent consent({.latency = 0.3, .region = c.region, .testDevice = c.testDevice, .hashedDeviceId = kDevice});
    EXPECT_EQ(consent.GetConsentStatus(), ConsentStatus::Unknown);
    EXPECT_EQ(Update(consent, Params(c.debug, c.listed)), "");
    EXPECT_EQ(consent.GetConsentStatus(), c.expected);
    // In these cases a form is on offer exactly where consent is required.
    EXPECT_EQ(consent.IsConsentFormAvailable(), c.expected == ConsentStatus::Required);
}

// The debug geography counts only on a test device, which is one flagged as such or one whose hash
// is listed; otherwise the real region decides. Disabled also leaves the decision to the real
// region, even on a test device.
INSTANTIATE_TEST_SUITE_P(
    Cases, RegionTest,
    ::testing::Values(
        RegionCase{"EmulatorInDebugEea", DebugGeography::NotEea, true, {}, DebugGeography::Eea, ConsentStatus::Required},
        RegionCase{"UnlistedDeviceKeepsItsRegion", DebugGeography::NotEea, false, {"FFFF"}, DebugGeography::Eea,
                   ConsentStatus::NotRequired},
        RegionCase{"ListedDevice", DebugGeography::NotEea, false, {kDevice}, DebugGeography::Eea,
                   ConsentStatus::Required},
        RegionCase{"RealEea", DebugGeography::Eea, true, {}, DebugGeography::Disabled, ConsentStatus::Required},
        RegionCase{"DebugOutsideEea", DebugGeography::Eea, true, {}, DebugGeography::NotEea,
                   ConsentStatus::NotRequired}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SimulatedConsentTest, AShownFormStaysUntilAnsweredThenConsentIsObtained) {
    SimulatedConsent consent;
    Update(consent, Params(DebugGeography::Eea));
    auto form = Load(consent);
    ASSERT_NE(form, nullptr);
    int done = 0;
    // 1 stands for one close without an error; an error would add 100.
    form->Show([&](const FormError* e) { done += e ? 100 : 1; });
    Run(5.0);
    EXPECT_TRUE(consent.FormShowing());
    EXPECT_EQ(done, 0);
    EXPECT_EQ(consent.AnswerForm(false), "");
    world.Tick(kFrame);
    EXPECT_EQ(done, 1);
    // Obtained means that the question was answered, not that the answer was yes: here it was no.
    EXPECT_EQ(consent.GetConsentStatus(), ConsentStatus::Obtained);
    // ConsentGiven is optional, so this also tells a refusal from having no answer yet.
    EXPECT_EQ(consent.ConsentGiven(), false);
    EXPECT_EQ(consent.AnswerForm(true), "no consent form is showing");

    std::string reused;
    form->Show([&](const FormError* e) { reused = e ? e->message : ""; });
    world.Tick(kFrame);
    EXPECT_EQ(reused, "The consent form has already been shown.");
    // A new update in the same region must keep the answer and not ask for consent again.
    Update(consent, Params(DebugGeography::Eea));
    EXPECT_EQ(consent.GetConsentStatus(), ConsentStatus::Obtained);
}

TEST_F(SimulatedConsentTest, InjectedErrorsAreReportedWhereTheyWereSet) {
    SimulatedConsent consent;
    consent.SetUpdateError(FormError{2, "update broke"});
    EXPECT_EQ(Update(consent, Params(DebugGeography::Eea)), "update broke");
    // A failed update leaves the status as it was.
    EXPECT_EQ(consent.GetConsentStatus(), ConsentStatus::Unknown);
    consent.SetUpdateError(std::nullopt);
    Update(consent, Params(DebugGeography::Eea));

    std::string error;
    consent.SetLoadError(FormError{3, "load broke"});
    EXPECT_EQ(Load(consent, &error), nullptr);
    EXPECT_EQ(error, "load broke");
    consent.SetLoadError(std::nullopt);

    // Set before loading, to show that it does not disturb the load: the form arrives and only
    // Show reports the error.
    consent.SetShowError(FormError{4, "show broke"});
    auto form = Load(consent);
    ASSERT_NE(form, nullptr);
    form->Show([&](const FormError* e) { error = e ? e->message : ""; });
    world.Tick(kFrame);
    EXPECT_EQ(error, "show broke");
    EXPECT_FALSE(consent.FormShowing());
}

TEST_F(SimulatedConsentTest, NoFormLoadsWhereNoneIsAvailable) {
    SimulatedConsent consent;
    Update(consent, Params(DebugGeography::NotEea));
    std::string error;
    EXPECT_EQ(Load(consent, &error), nullptr);
    EXPECT_EQ(error, "No consent form is available.");
    // Offers a form even where consent is not required, so availability can differ from the
    // status.
    consent.SetFormAvailable(true);
    Update(consent, Params(DebugGeography::NotEea));
    EXPECT_NE(Load(consent), nullptr);
}

TEST_F(SimulatedConsentTest, ResetForgetsTheAnswer) {
    SimulatedConsent consent;
    Update(consent, Params(DebugGeography::Eea));
    Load(consent)->Show([](const FormError*) {});
    // Gives Reset a real answer to forget; the update after it must ask for consent again.
    consent.AnswerForm(true);
    consent.Reset();
    EXPECT_EQ(consent.GetConsentStatus(), ConsentStatus::Unknown);
    EXPECT_FALSE(consent.ConsentGiven().has_value());
    Update(consent, Params(DebugGeography::Eea));
    EXPECT_EQ(consent.GetConsentStatus(), ConsentStatus::Required);
}

}  // namespace
}  // namespace rr
