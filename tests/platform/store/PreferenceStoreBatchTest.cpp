// Writes of one game event reach the save together or not at all.
#include "platform/store/PreferenceStore.hpp"

#include "platform/core/Log.hpp"
#include "support/ChildProcess.hpp"
#include "support/TempFolder.hpp"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <csignal>
#include <optional>
#include <stdexcept>
#include <unistd.h>

namespace rr {
namespace {

using test::TempFolder;

// Another program holding the save's write lock while it lives.
class WriteLock {
public:
    // BEGIN IMMEDIATE takes SQLite's write lock at once, without writing anything. Other
    // connections can still read, but their writes fail. The checks are EXPECT because ASSERT
    // returns from the function, which a constructor does not allow.
    explicit WriteLock(const std::string& file) {
        EXPECT_EQ(sqlite3_open(file.c_str(), &db_), SQLITE_OK);
        EXPECT_EQ(sqlite3_exec(db_, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
    }
    // The rollback gives the lock back with the file unchanged. A test that declares this before
    // its Batch has the Batch destroyed first, so the commit is tried while the lock is still
    // held.
    ~WriteLock() {
        sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
        sqlite3_close(db_);
    }
    WriteLock(const WriteLock&) = delete;
    WriteLock& operator=(const WriteLock&) = delete;

private:
    sqlite3* db_ = nullptr;
};

class PreferenceStoreBatchTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The store is shared by the whole process, so one left open by an earlier test is closed
        // before this test's file is opened.
        PreferenceStore::Close();
        Log::Clear();
        ASSERT_TRUE(PreferenceStore::Open(file_));
        PreferenceStore::SetInt("cash", 100);
        PreferenceStore::SetInt("stars", 0);
        PreferenceStore::SetString("car", "van");
        // Tests count the lines in the history, so anything logged while the starting values were
        // written is dropped.
        Log::Clear();
    }
    void TearDown() override {
        if (other_) sqlite3_close(other_);
        PreferenceStore::Close();
    }

    // What the file holds for `key`, read by another connection as the next start would.
    std::optional<int> OnDisk(const std::string& key) {
        // The connection is opened on first use and kept until TearDown. Being separate from the
        // store's, it sees committed values only, never those of an open batch.
        if (!other_) {
            EXPECT_EQ(sqlite3_open(file_.c_str(), &other_), SQLITE_OK);
        }
        sqlite3_stmt* row = nullptr;
        sqlite3_prepare_v2(other_, "SELECT value FROM prefs WHERE key = ?1", -1, &row, nullptr);
        sqlite3_bind_text(row, 1, key.c_str(), -1, SQLITE_TRANSIENT);
        std::optional<int> value;
        if (sqlite3_step(row) == SQLITE_ROW) value = sqlite3_column_int(row, 0);
        // An unfinalized statement would keep sqlite3_close in TearDown from closing the
        // connection.
        sqlite3_finalize(row);
        return value;
    }

    // Checks the values twice: first as the running store holds them, then after a reopen, when
    // they have to come from the file. A rollback that restored only one of the two fails here.
    void ExpectOldValues() {
        EXPECT_EQ(PreferenceStore::GetInt("cash"), 100);
        EXPECT_EQ(PreferenceStore::GetInt("stars"), 0);
        EXPECT_EQ(PreferenceStore::GetString("car"), "van");
        EXPECT_FALSE(PreferenceStore::HasKey("unlocked"));
        PreferenceStore::Close();
        ASSERT_TRUE(PreferenceStore::Open(file_));
        EXPECT_EQ(PreferenceStore::GetInt("cash"), 100);
        EXPECT_EQ(PreferenceStore::GetInt("stars"), 0);
        EXPECT_EQ(PreferenceStore::GetString("car"), "van");
        EXPECT_FALSE(PreferenceStore::HasKey("unlocked"));
    }

    // One game event: pays, gives stars, unlocks, and drops the car.
    static void Finish() {
        PreferenceStore::SetInt("cash", PreferenceStore::GetInt("cash") + 1500);
        PreferenceStore::SetInt("stars", 3);
        PreferenceStore::SetInt("unlocked", 2);
        PreferenceStore::DeleteKey("car");
    }

    // The folder is declared before the path because the path's initializer uses it.
    TempFolder folder_;
    std::string file_ = folder_.File("prefs.db");
    sqlite3* other_ = nullptr;
};

TEST_F(PreferenceStoreBatchTest, ReadsInsideSeeTheWritesAndTheFileGetsThemOnlyAtTheEnd) {
    {
        PreferenceStore::Batch finish;
        Finish();
        EXPECT_EQ(PreferenceStore::GetInt("cash"), 1600);
        EXPECT_EQ(PreferenceStore::GetInt("unlocked"), 2);
        EXPECT_FALSE(PreferenceStore::HasKey("car"));
        // The store already answers 1600 while the file still holds 100; the commit comes when the
        // batch's scope ends.
        EXPECT_EQ(OnDisk("cash"), 100);
        EXPECT_EQ(OnDisk("unlocked"), std::nullopt);
    }
    EXPECT_EQ(OnDisk("cash"), 1600);
    EXPECT_EQ(OnDisk("stars"), 3);
    EXPECT_EQ(OnDisk("unlocked"), 2);
    EXPECT_TRUE(Log::History().empty());
}

TEST_F(PreferenceStoreBatchTest, OnlyTheOutermostOfNestedBatchesCommits) {
    {
        PreferenceStore::Batch purchase;
        {
            PreferenceStore::Batch inner;
            PreferenceStore::SetInt("cash", 40);
        }
        // The inner batch has ended, but the outer one is still open, so the 40 has not reached
        // the file.
        EXPECT_EQ(OnDisk("cash"), 100);
        PreferenceStore::SetInt("owned", 1);
    }
    EXPECT_EQ(OnDisk("cash"), 40);
    EXPECT_EQ(OnDisk("owned"), 1);
}

TEST_F(PreferenceStoreBatchTest, AKillInsideABatchLeavesTheSaveAsBefore) {
    // The store is closed so that the child opens a connection of its own; SQLite does not allow
    // one to be carried across a fork.
    PreferenceStore::Close();
    const int status = test::RunThenKill([&] {
        if (!PreferenceStore::Open(file_)) _exit(1);
        PreferenceStore::Batch finish;
        Finish();
        // The kill comes while the batch is alive, so its destructor never runs and nothing is
        // committed.
        raise(SIGKILL);
    });
    ASSERT_TRUE(test::KilledBySigkill(status)) << "child status " << status;
    ASSERT_TRUE(PreferenceStore::Open(file_));
    ExpectOldValues();
}

// Another program holds the write lock: nothing of the event may be kept, and the game
// reads the old values again afterwards.
TEST_F(PreferenceStoreBatchTest, ABatchThatCannotBeSavedPutsEveryOldValueBack) {
    {
        // Declared before the batch and so released after it: the commit at the end of the scope
        // meets the lock and fails.
        WriteLock other(file_);
        PreferenceStore::Batch finish;
        Finish();
        EXPECT_EQ(PreferenceStore::GetInt("cash"), 1600) << "the event reads its own writes";
    }
    // The failed event is logged as one line naming all four keys, not as a line for each.
    ASSERT_EQ(Log::History().size(), 1u);
    const std::string line = Log::History()[0].text;
    EXPECT_EQ(Log::History()[0].level, LogLevel::Error);
    for (const char* key : {"'cash'", "'stars'", "'unlocked'", "'car'", "kept the old values"})
        EXPECT_NE(line.find(key), std::string::npos) << line;
    ExpectOldValues();
}

TEST_F(PreferenceStoreBatchTest, AnEventCutShortByAnExceptionKeepsNothing) {
    try {
        // The throw destroys the batch during unwinding, and there it has to drop its writes
        // instead of committing them.
        PreferenceStore::Batch finish;
        Finish();
        throw std::runtime_error("no level to unlock");
    } catch (const std::runtime_error&) {
    }
    EXPECT_TRUE(Log::Contains("cut short"));
    ExpectOldValues();
}

TEST_F(PreferenceStoreBatchTest, DeletingEverythingInAFailedBatchComesBackWhole) {
    {
        WriteLock other(file_);
        PreferenceStore::Batch reset;
        PreferenceStore::SetInt("cash", 5);
        PreferenceStore::DeleteAll();
        EXPECT_TRUE(PreferenceStore::All().empty());
    }
    ExpectOldValues();
}

TEST_F(PreferenceStoreBatchTest, ABatchLeftOpenWhenTheStoreClosesLeavesTheNextStoreAlone) {
    // Held by pointer so that it can outlive the store it was opened on.
    auto batch = std::make_unique<PreferenceStore::Batch>();
    PreferenceStore::SetInt("cash", 1);
    PreferenceStore::Close();
    EXPECT_TRUE(Log::Contains("'cash'"));
    ASSERT_TRUE(PreferenceStore::Open(file_));
    PreferenceStore::SetInt("stars", 2);
    // The old batch ends while a new store is open. It must neither roll back that store's write
    // to stars nor bring back its own cash of 1, which was lost at the close.
    batch.reset();
    EXPECT_EQ(PreferenceStore::GetInt("cash"), 100);
    EXPECT_EQ(OnDisk("stars"), 2) << "a write after the reopen is committed on its own";
}

}  // namespace
}  // namespace rr
