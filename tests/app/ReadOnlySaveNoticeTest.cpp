// A save the player cannot write: the menu of either edition says so once, over the
// profile it loaded.
#include <gtest/gtest.h>

#include <string>

#include "app/GameSession.hpp"
#include "platform/core/EngineState.hpp"
#include "platform/core/Log.hpp"
#include "platform/core/SceneObject.hpp"
#include "platform/store/PreferenceStore.hpp"
#include "platform/ui/Text.hpp"
#include "profile/ReadOnlySaveNotice.hpp"
#include "scenes/ClassicBuild.hpp"
#include "scenes/GameBuild.hpp"
#include "support/ChildProcess.hpp"
#include "support/TempFolder.hpp"

namespace rr {
namespace {

using test::TempFolder;

// A save is written with known values, the process then loses the right to write it, and the game
// is started on it once for each edition. CheckNotice boots the session, lets the menu come up and
// gathers every mismatch into one string, so the verdict can come back through
// AsPlayerWhoCannotWrite as plain text; an empty string means all held. The save has to be written
// and closed before that run starts.
struct NoticeCase {
    const char* name;
    BuildTable (*build)();
    double seconds;  // until the menu is up
    const char* heading;
    const char* paragraph;
};

// A missing object, one without a Text and one inactive in the hierarchy all give the same marker,
// so a notice that is filled in but hidden still fails the comparison.
std::string ShownText(World& world, const char* name) {
    SceneObject* object = world.FindObject(name);
    const Text* text = object ? object->GetComponent<Text>() : nullptr;
    return text && object->ActiveInHierarchy() ? text->text : "(not shown)";
}

// Starts the game on `prefs`, and says what is wrong with the menu it shows.
std::string CheckNotice(const NoticeCase& c, const std::string& prefs) {
    Log::SetEcho(false);
    GameSession session({"ramprush", prefs, RAMPRUSH_SOURCE_ASSETS, c.build});
    std::string error;
    if (!session.Prepare(error)) return "could not start: " + error;
    // Checked before booting, because on a writable save the notice checks below would report menu
    // faults that are really a failed setup.
    if (!PreferenceStore::IsReadOnly()) return "the save is not read-only";
    session.Boot();
    // Seconds become frames at 60 a second: 4 gives 240 frames and 9 gives 540.
    session.Frames(static_cast<long>(c.seconds * 60));
    World& world = *session.GetWorld();
    std::string wrong;
    if (ShownText(world, c.heading) != kReadOnlySaveHeading) wrong += "heading " + ShownText(world, c.heading) + "; ";
    if (ShownText(world, c.paragraph) != kReadOnlySaveText) wrong += "paragraph " + ShownText(world, c.paragraph) + "; ";
    // The value the test body stored; finding it shows the profile was read and not replaced by
    // defaults.
    if (PreferenceStore::GetInt("cash") != 777777) wrong += "the saved cash is not loaded; ";
    if (PreferenceStore::TakeReadOnlyNotice()) wrong += "the notice is still due after the menu showed it; ";
    return wrong;
}

class ReadOnlySaveNoticeTest : public ::testing::TestWithParam<NoticeCase> {
protected:
    void TearDown() override { EngineState::Current().Reset(); }
    TempFolder folder_;
};

TEST_P(ReadOnlySaveNoticeTest, TheMenuSaysOnceThatChangesWillNotBeKept) {
    const std::string prefs = folder_.File("prefs.db");
    ASSERT_TRUE(PreferenceStore::Open(prefs));
    PreferenceStore::SetInt("cash", 777777);
    PreferenceStore::SetString("PrivacyPolicy", "yes");
    // One save serves both editions, so the key is stored in both spellings, as a string and as an
    // int.
    PreferenceStore::SetInt("privacyPolicy", 1);
    PreferenceStore::Close();

    const std::string found =
        test::AsPlayerWhoCannotWrite(folder_.Path(), folder_.Path(), [&] { return CheckNotice(GetParam(), prefs); });
    // Searching back from position 0 matches only a prefix, and substr(6) drops the six characters
    // of "skip: ".
    if (found.rfind("skip: ", 0) == 0) GTEST_SKIP() << found.substr(6) << "; the read-only start was not run";
    EXPECT_EQ(found, "");
}

INSTANTIATE_TEST_SUITE_P(Editions, ReadOnlySaveNoticeTest,
                         ::testing::Values(NoticeCase{"current", GameBuild, 4, "infoHeading", "infoParagraph"},
                                           NoticeCase{"classic", ClassicBuild, 9, "Heading", "Paragraph"}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace rr
