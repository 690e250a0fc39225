// The player's answer to the consent form is the consent service's to keep, beside the save
// file, the way the real service keeps it on the device: a player who answered is not asked
// again at the next start, and the settings' PRIVACY CHOICES bring the form back.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "ads/AdServices.hpp"
#include "app/GameSession.hpp"
#include "platform/core/EngineState.hpp"
#include "platform/core/SceneObject.hpp"
#include "platform/core/World.hpp"
#include "platform/sdk/SimulatedConsent.hpp"
#include "platform/ui/UiPointer.hpp"
#include "scenes/GameBuild.hpp"
#include "support/TempFolder.hpp"

namespace rr {
namespace {

using test::TempFolder;

class ConsentBetweenRunsTest : public ::testing::Test {
protected:
    ~ConsentBetweenRunsTest() override {
        session.reset();
        EngineState::Current().Reset();
    }
    // A fresh start of the game on the save file `prefs`; returns once the menu has had a few
    // seconds to ask for consent.
    void Start(const std::string& prefs) {
        session.reset();
        EngineState::Current().Reset();
        session = std::make_unique<GameSession>(SessionOptions{"ramprush", prefs, RAMPRUSH_SOURCE_ASSETS, GameBuild});
        std::string error;
        ASSERT_TRUE(session->Prepare(error)) << error;
        session->Boot();
        session->Frames(4 * 60);
    }
    SimulatedConsent& Consent() { return dynamic_cast<SimulatedConsent&>(AdServices::Consent()); }

    TempFolder folder;
    std::unique_ptr<GameSession> session;
};

TEST_F(ConsentBetweenRunsTest, AnAnsweredFormIsNotAskedAgainAtTheNextStart) {
    const std::string prefs = folder.File("save.db");
    Start(prefs);
    ASSERT_TRUE(Consent().FormShowing()) << "a fresh save is asked for consent";
    ASSERT_EQ(Consent().AnswerForm(true), "");
    session->Frames(60);
    EXPECT_NE(TempFolder::Read(prefs + ".consent").find("true"), std::string::npos);

    Start(prefs);
    EXPECT_FALSE(Consent().FormShowing());
    EXPECT_EQ(Consent().FormsShown(), 0);
    EXPECT_EQ(Consent().GetConsentStatus(), ConsentStatus::Obtained);
}

TEST_F(ConsentBetweenRunsTest, AnInMemorySaveKeepsTheAnswerForThatRunOnly) {
    Start(":memory:");
    ASSERT_EQ(Consent().AnswerForm(true), "");
    session->Frames(60);
    EXPECT_FALSE(Consent().FormShowing());
    Start(":memory:");
    EXPECT_TRUE(Consent().FormShowing());
}

TEST_F(ConsentBetweenRunsTest, PrivacyChoicesInTheSettingsAskAgainAndKeepTheNewAnswer) {
    const std::string prefs = folder.File("save.db");
    Start(prefs);
    ASSERT_EQ(Consent().AnswerForm(true), "");
    session->Frames(60);
    World& world = *session->GetWorld();
    SceneObject* settings = world.FindObject("SettingsPanel");
    SceneObject* choices = world.FindObject("PrivacyChoicesButton");
    ASSERT_NE(settings, nullptr);
    ASSERT_NE(choices, nullptr);
    settings->SetActive(true);
    session->Frame([choices] { EXPECT_TRUE(UiPointer::ClickObject(*choices)); });
    session->Frames(60);
    ASSERT_TRUE(Consent().FormShowing()) << "the privacy choices show the form though consent was given";
    ASSERT_EQ(Consent().AnswerForm(false), "");
    session->Frames(60);
    EXPECT_FALSE(Consent().FormShowing()) << "consent was answered: no further form";
    EXPECT_NE(TempFolder::Read(prefs + ".consent").find("false"), std::string::npos);
}

}  // namespace
}  // namespace rr
