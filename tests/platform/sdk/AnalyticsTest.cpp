/*
 * Compares two records of the same events: the session's own list and the outbox, a SQLite file
 * that survives closing. CustomEvent adds a name to both; SessionEvents reads the list of the
 * current session, while StoredEvents asks the outbox for a session by its identifier. The tests
 * close, reopen, overfill, damage and lock the file to see where the two may differ. Analytics and
 * Log are static, so the fixture resets them around each of its tests.
 */
#include "platform/sdk/Analytics.hpp"

#include "platform/core/Log.hpp"
#include "platform/store/PreferenceStore.hpp"
#include "support/TempFolder.hpp"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <cstdlib>
#include <optional>

namespace rr {
namespace {

using test::TempFolder;
using Names = std::vector<std::string>;

class AnalyticsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // An outbox left open by an earlier test would carry its session into this one. The log is
        // cleared afterwards, so anything written while closing is gone too.
        Analytics::Close();
        Log::Clear();
    }
    // Runs before the fixture's members are destroyed, so the outbox is closed while its folder
    // still exists.
    void TearDown() override { Analytics::Close(); }

    // Must stay above file_, whose initialiser calls it.
    TempFolder folder_;
    std::string file_ = folder_.File("prefs.db.analytics");
};

TEST_F(AnalyticsTest, EventsAreKeptInOrderInTheOutbox) {
    ASSERT_TRUE(Analytics::Open(file_));
    // Noted before closing, because the next Open starts another session and the stored events can
    // then be found only by this identifier.
    const std::string session = Analytics::SessionId();
    // The last name holds both kinds of quote, which would break an SQL statement made by pasting
    // the name in.
    for (const char* name : {"level_start1", "level_complete1", "level_start2", "it's \"quoted\""})
        Analytics::CustomEvent(name);
    const Names sent{"level_start1", "level_complete1", "level_start2", "it's \"quoted\""};
    EXPECT_EQ(Analytics::SessionEvents(), sent);
    EXPECT_TRUE(Log::Contains("Analytics event: level_complete1"));
    EXPECT_EQ(Log::History().front().level, LogLevel::Info);

    Analytics::Close();
    ASSERT_TRUE(Analytics::Open(file_));
    EXPECT_EQ(Analytics::StoredEvents(session), sent);
}

// Nothing sends the outbox yet, so a long session must not grow it, nor the session's list,
// without end: both keep the newest events, in order, and the outbox says when it drops some.
TEST_F(AnalyticsTest, ALongSessionKeepsTheNewestEventsWithinBounds) {
    ASSERT_TRUE(Analytics::Open(file_));
    const std::string session = Analytics::SessionId();
    // Two and a half times the limit: with room for 1000 events, 2500 are sent and at least 1500
    // must go.
    const int sent = int(Analytics::kOutboxLimit) * 5 / 2;
    for (int i = 0; i < sent; ++i) Analytics::CustomEvent("e" + std::to_string(i));
    // Accepts any length from half the limit up to the limit, so old events may be dropped in
    // batches. The names must be the tail of what was sent: with 600 left of 2500, the first is
    // e1900 and the last e2499.
    const auto expectNewest = [&](const Names& names, size_t limit) {
        ASSERT_LE(names.size(), limit);
        ASSERT_GE(names.size(), limit / 2);
        for (size_t i = 0; i < names.size(); ++i)
            ASSERT_EQ(names[i], "e" + std::to_string(sent - int(names.size()) + int(i))) << i;
    };
    expectNewest(Analytics::StoredEvents(session), size_t(Analytics::kOutboxLimit));
    expectNewest(Analytics::SessionEvents(), Analytics::kSessionEventLimit);
    EXPECT_TRUE(Log::Contains("oldest unsent events (it keeps at most 1000)"));
    EXPECT_FALSE(Log::Contains("could not"));
}

TEST_F(AnalyticsTest, EachOpenIsANewSession) {
    ASSERT_TRUE(Analytics::Open(file_));
    const std::string first = Analytics::SessionId();
    Analytics::CustomEvent("level_start1");
    Analytics::CustomEvent("level_fail1");
    Analytics::Close();

    ASSERT_TRUE(Analytics::Open(file_));
    const std::string second = Analytics::SessionId();
    Analytics::CustomEvent("level_start1");

    EXPECT_FALSE(first.empty());
    EXPECT_NE(first, second);
    EXPECT_EQ(Analytics::SessionEvents(), Names{"level_start1"});
    EXPECT_EQ(Analytics::StoredEvents(first), (Names{"level_start1", "level_fail1"}));
    EXPECT_EQ(Analytics::StoredEvents(second), Names{"level_start1"});
    EXPECT_TRUE(Analytics::StoredEvents("no-such-session").empty());
}

TEST_F(AnalyticsTest, SendingWithNothingOpenUsesAnOutboxInMemory) {
    const std::string before = Analytics::SessionId();  // empty unless an earlier test opened one
    // With nothing open, the event itself starts a session, which is why the identifier differs
    // from the one read before.
    Analytics::CustomEvent("menu_open");
    EXPECT_FALSE(Analytics::SessionId().empty());
    EXPECT_NE(Analytics::SessionId(), before);
    EXPECT_EQ(Analytics::SessionEvents(), Names{"menu_open"});
    EXPECT_EQ(Analytics::StoredEvents(Analytics::SessionId()), Names{"menu_open"});
    EXPECT_FALSE(Log::Contains("could not"));
}

TEST_F(AnalyticsTest, ADamagedOutboxIsMovedAsideAndAFreshOneStarted) {
    TempFolder::WriteFile(file_, "not an outbox at all");
    // Opening still succeeds, since a new outbox takes the damaged file's place; the old bytes
    // live on under the name checked below.
    EXPECT_TRUE(Analytics::Open(file_));
    const auto aside = folder_.FilesStartingWith("prefs.db.analytics.corrupt-");
    ASSERT_EQ(aside.size(), 1u);
    EXPECT_EQ(TempFolder::Read(aside[0]), "not an outbox at all");
    EXPECT_TRUE(Log::Contains(aside[0]));

    Analytics::CustomEvent("level_start1");
    Analytics::Close();
    Analytics::Open(file_);
    // Still one file set aside: the fresh outbox was readable when opened again.
    EXPECT_EQ(folder_.FilesStartingWith("prefs.db.analytics.corrupt-").size(), 1u);
}

TEST_F(AnalyticsTest, AnEventThatCannotBeWrittenIsLoggedAndStillCountsForTheSession) {
    ASSERT_TRUE(Analytics::Open(file_));
    sqlite3* other = nullptr;  // another program holding the outbox's write lock
    ASSERT_EQ(sqlite3_open(file_.c_str(), &other), SQLITE_OK);
    // IMMEDIATE takes the write lock at once. A plain BEGIN would wait for the first write, and
    // the event would get through.
    ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);

    Analytics::CustomEvent("level_start3");
    // The lock is released before the checks, so the empty result below means the event was not
    // stored, not that the file could not be read.
    sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(other);

    ASSERT_FALSE(Log::History().empty());
    EXPECT_EQ(Log::History().back().level, LogLevel::Error);
    EXPECT_NE(Log::History().back().text.find("'level_start3'"), std::string::npos);
    EXPECT_EQ(Analytics::SessionEvents(), Names{"level_start3"});
    EXPECT_TRUE(Analytics::StoredEvents(Analytics::SessionId()).empty());
}

TEST(AnalyticsPathTest, TheOutboxSitsBesideTheStore) {
    const char* xdg = std::getenv("XDG_DATA_HOME");
    // Copied into a string because setenv may invalidate the pointer from getenv. An unset
    // variable is kept apart from an empty one, so each can be put back as it was.
    const std::optional<std::string> saved = xdg ? std::optional<std::string>(xdg) : std::nullopt;
    setenv("XDG_DATA_HOME", "/data/xdg", 1);
    // The checks are EXPECT, not ASSERT: a failure must not skip the lines that restore the
    // environment.
    EXPECT_EQ(Analytics::PathBeside(PreferenceStore::DefaultPath()), "/data/xdg/ramprush/analytics.db");
    EXPECT_EQ(Analytics::PathBeside("/saves/slot1.db"), "/saves/slot1.db.analytics");
    EXPECT_EQ(Analytics::PathBeside(":memory:"), ":memory:");
    if (saved)
        setenv("XDG_DATA_HOME", saved->c_str(), 1);
    else
        unsetenv("XDG_DATA_HOME");
}

}  // namespace
}  // namespace rr
