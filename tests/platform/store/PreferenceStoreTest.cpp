/*
 * Checks that a typed key-value store kept in an SQLite file gives back what was set after a
 * reopen or a kill, and that a damaged, locked, read-only or linked save is handled without losing
 * or altering it. The store is one object shared by the process, so the fixture closes it around
 * each test and clears the log, which many tests read as evidence. Tests that care about the disk
 * set values, reopen the same temporary file and read again, since a read without the reopen could
 * be answered from memory. Helper functions build realistic or broken saves for the parameterised
 * suites.
 */
#include "platform/store/PreferenceStore.hpp"

#include "platform/core/Log.hpp"
#include "support/ChildProcess.hpp"
#include "support/TempFolder.hpp"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <bit>
#include <cfloat>
#include <cmath>
#include <csignal>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <limits>
#include <optional>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace rr {
namespace {

using test::TempFolder;
namespace fs = std::filesystem;

// The fixture supplies a path but opens nothing, so a test can first put a bad file there or use
// the store before any Open.
class PreferenceStoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        PreferenceStore::Close();
        Log::Clear();
    }
    void TearDown() override { PreferenceStore::Close(); }

    // Closing drops the values held in memory, so the reads that follow show what reached the
    // file. A failed ASSERT in here leaves only this helper; the test itself goes on.
    void Reopen() {
        PreferenceStore::Close();
        ASSERT_TRUE(PreferenceStore::Open(file_));
    }

    // Runs SQL on the store's file through a connection of its own, as another program would.
    void RunSql(const std::string& sql) {
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(file_.c_str(), &db), SQLITE_OK);
        char* error = nullptr;
        const int rc = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error);
        // The message is copied before its buffer is freed, and the result is asserted last, so
        // the connection is closed even when the SQL fails.
        const std::string message = error ? error : "";
        sqlite3_free(error);
        sqlite3_close(db);
        ASSERT_EQ(rc, SQLITE_OK) << message;
    }

    TempFolder folder_;
    // ReadOnlySaveTest points this at another folder before it makes its save, so Reopen and the
    // tests read the path afresh each time.
    std::string file_ = folder_.File("prefs.db");
};

TEST_F(PreferenceStoreTest, ValuesOfEveryTypeSurviveAReopen) {
    ASSERT_TRUE(PreferenceStore::Open(file_));
    // Quotes and SQL in keys and values must be stored as text, never run.
    const std::string nasty = "it's\"; DROP TABLE prefs; --";
    PreferenceStore::SetInt("coins", 1250);
    PreferenceStore::SetInt("debt", std::numeric_limits<int>::min());
    PreferenceStore::SetFloat("volume", 0.35f);
    // The value mixes two-byte UTF-8 letters with a four-byte character, so cutting or re-encoding
    // the text would show.
    PreferenceStore::SetString("car", "Härmä \xF0\x9F\x9A\x97");
    PreferenceStore::SetString(nasty, nasty);
    PreferenceStore::SetString("empty", "");
    Reopen();

    EXPECT_EQ(PreferenceStore::GetInt("coins"), 1250);
    EXPECT_EQ(PreferenceStore::GetInt("debt"), std::numeric_limits<int>::min());
    EXPECT_EQ(PreferenceStore::GetFloat("volume"), 0.35f);
    EXPECT_EQ(PreferenceStore::GetString("car"), "Härmä \xF0\x9F\x9A\x97");
    EXPECT_EQ(PreferenceStore::GetString(nasty), nasty);
    // An empty string is a stored value, not a missing one: the key exists and the default is not
    // returned.
    EXPECT_TRUE(PreferenceStore::HasKey("empty"));
    EXPECT_EQ(PreferenceStore::GetString("empty", "default"), "");

    std::vector<std::string> keys;
    for (const auto& entry : PreferenceStore::All()) keys.push_back(entry.key);
    // All() returns the keys in byte order, whatever order they were set in. The key beginning
    // with "it's" falls between "empty" and "volume", which makes volume the last entry.
    EXPECT_EQ(keys, (std::vector<std::string>{"car", "coins", "debt", "empty", nasty, "volume"}));
    EXPECT_EQ(std::get<float>(PreferenceStore::All().back().value), 0.35f);
}

// A getter does not convert between types: the int 7 read as a float gives the default 5.0, just
// as a missing key does.
TEST_F(PreferenceStoreTest, MissingKeysAndKeysOfAnotherTypeGiveTheDefault) {
    PreferenceStore::Open(":memory:");
    PreferenceStore::SetInt("i", 7);
    PreferenceStore::SetFloat("f", 2.5f);
    PreferenceStore::SetString("s", "text");
    for (const char* key : {"f", "s", "missing", "I"}) EXPECT_EQ(PreferenceStore::GetInt(key, -3), -3) << key;
    for (const char* key : {"i", "s", "missing"}) EXPECT_EQ(PreferenceStore::GetFloat(key, 5.0f), 5.0f) << key;
    for (const char* key : {"i", "f", "missing"}) EXPECT_EQ(PreferenceStore::GetString(key, "dflt"), "dflt") << key;
    EXPECT_FALSE(PreferenceStore::HasKey("I"));  // keys are case-sensitive
}

TEST_F(PreferenceStoreTest, SettingAnotherTypeReplacesValueAndType) {
    ASSERT_TRUE(PreferenceStore::Open(file_));
    PreferenceStore::SetInt("best", 3);
    // 3 and 3.0f are equal as numbers, but the change of type must still be written. After the
    // reopen GetInt finds no int under the key and gives -1.
    PreferenceStore::SetFloat("best", 3.0f);
    PreferenceStore::SetString("name", "x");
    PreferenceStore::SetInt("name", 9);
    Reopen();
    EXPECT_EQ(PreferenceStore::GetFloat("best"), 3.0f);
    EXPECT_EQ(PreferenceStore::GetInt("best", -1), -1);
    EXPECT_EQ(PreferenceStore::GetInt("name"), 9);
    EXPECT_EQ(PreferenceStore::GetString("name", "none"), "none");
}

TEST_F(PreferenceStoreTest, FloatsComeBackBitForBit) {
    // The list holds the float extremes, both infinities and a negative zero. The last literal,
    // 2^24 + 1, has no float of its own and is rounded to 16777216 before it is ever stored, so
    // that is the value compared.
    const float values[] = {0.1f,
                            1.0f / 3.0f,
                            -0.0f,
                            std::numeric_limits<float>::denorm_min(),
                            FLT_MIN,
                            FLT_MAX,
                            -FLT_MAX,
                            std::numeric_limits<float>::infinity(),
                            -std::numeric_limits<float>::infinity(),
                            16777217.0f};
    ASSERT_TRUE(PreferenceStore::Open(file_));
    for (size_t i = 0; i < std::size(values); ++i) PreferenceStore::SetFloat("f" + std::to_string(i), values[i]);
    Reopen();
    for (size_t i = 0; i < std::size(values); ++i) {
        // The default 42 is not among the values, so a lost key cannot pass for a stored one. Bits
        // are compared because == treats 0.0f and -0.0f as equal.
        const float back = PreferenceStore::GetFloat("f" + std::to_string(i), 42.0f);
        EXPECT_EQ(std::bit_cast<std::uint32_t>(back), std::bit_cast<std::uint32_t>(values[i])) << values[i];
    }
}

TEST_F(PreferenceStoreTest, ZeroAndNegativeZeroAreDifferentWrites) {
    ASSERT_TRUE(PreferenceStore::Open(file_));
    PreferenceStore::SetFloat("tilt", 0.0f);
    // 0.0f == -0.0f is true, so a check for unchanged values that used == would skip this write.
    // The default of 1.0f below has no sign bit, so a missing key would fail too.
    PreferenceStore::SetFloat("tilt", -0.0f);
    Reopen();
    EXPECT_TRUE(std::signbit(PreferenceStore::GetFloat("tilt", 1.0f)));
}

TEST_F(PreferenceStoreTest, NaNIsRefusedWithAnErrorAndTheOldValueKept) {
    ASSERT_TRUE(PreferenceStore::Open(file_));
    PreferenceStore::SetFloat("sensitivity", 1.5f);
    // SQLite stores a bound NaN as NULL, which would lose the value. The store refuses it, logs an
    // error naming the key, and keeps 1.5 in the file.
    PreferenceStore::SetFloat("sensitivity", std::nanf(""));
    EXPECT_TRUE(Log::Contains("'sensitivity'"));
    EXPECT_EQ(Log::History().back().level, LogLevel::Error);
    Reopen();
    EXPECT_EQ(PreferenceStore::GetFloat("sensitivity"), 1.5f);
}

TEST_F(PreferenceStoreTest, DeletesAreSaved) {
    ASSERT_TRUE(PreferenceStore::Open(file_));
    PreferenceStore::SetInt("a", 1);
    PreferenceStore::SetInt("b", 2);
    PreferenceStore::DeleteKey("a");
    // Deleting a key that does not exist is no error; the last check of the test shows that
    // nothing was logged about it.
    PreferenceStore::DeleteKey("never-set");
    Reopen();
    EXPECT_FALSE(PreferenceStore::HasKey("a"));
    EXPECT_EQ(PreferenceStore::GetInt("b"), 2);

    PreferenceStore::DeleteAll();
    EXPECT_TRUE(PreferenceStore::All().empty());
    // The list was already empty before this, but only the reopen shows that the rows have left
    // the file as well.
    Reopen();
    EXPECT_TRUE(PreferenceStore::All().empty());
    EXPECT_FALSE(Log::Contains("could not"));
}

// With no Open at all, reads give defaults and a set value can be read back. By then the store has
// opened itself on an in-memory database, which Path() reports.
TEST_F(PreferenceStoreTest, WorksInMemoryBeforeAnyOpen) {
    EXPECT_FALSE(PreferenceStore::IsOpen());
    EXPECT_EQ(PreferenceStore::GetInt("coins", 4), 4);
    PreferenceStore::SetInt("coins", 10);
    EXPECT_EQ(PreferenceStore::GetInt("coins"), 10);
    EXPECT_TRUE(PreferenceStore::IsOpen());
    EXPECT_EQ(PreferenceStore::Path(), ":memory:");
    // A memory store is gone once closed.
    PreferenceStore::Open(":memory:");
    // Opening while a store is open replaces it, and each new in-memory database starts empty.
    EXPECT_FALSE(PreferenceStore::HasKey("coins"));
}

TEST_F(PreferenceStoreTest, OpeningCreatesTheFolders) {
    const std::string deep = folder_.File("a/b/c/prefs.db");
    ASSERT_TRUE(PreferenceStore::Open(deep));
    PreferenceStore::SetInt("x", 1);
    EXPECT_TRUE(std::filesystem::exists(deep));
    EXPECT_EQ(PreferenceStore::Path(), deep);
}

TEST_F(PreferenceStoreTest, AStoreThatCannotBeMadeFallsBackToMemory) {
    // A plain file stands where the parent folder should be, so the folder cannot be created. Open
    // returns false and logs the path, yet leaves a working store in memory, so callers can go on
    // setting values.
    TempFolder::WriteFile(folder_.File("plain"), "a file, not a folder");
    const std::string impossible = folder_.File("plain/prefs.db");
    EXPECT_FALSE(PreferenceStore::Open(impossible));
    EXPECT_TRUE(Log::Contains(impossible));
    EXPECT_EQ(PreferenceStore::Path(), ":memory:");
    PreferenceStore::SetInt("x", 5);
    EXPECT_EQ(PreferenceStore::GetInt("x"), 5);
}

// The game may be killed at any moment (closed from the task manager, power button):
// whatever was set before must be there on the next start.
TEST_F(PreferenceStoreTest, ValuesSetJustBeforeAKillAreThereOnTheNextStart) {
    ASSERT_TRUE(PreferenceStore::Open(file_));
    PreferenceStore::SetInt("old", 1);
    PreferenceStore::SetString("gone", "soon");
    PreferenceStore::Close();

    // The child never calls Close, so each value must have been committed by the call that set it.
    // The last values are read back by the parent, from the file alone.
    const int status = test::RunThenKill([&] {
        // _exit leaves the child without running the exit handlers it shares with the test
        // program. The status is then not a SIGKILL, which the check below reports.
        if (!PreferenceStore::Open(file_)) _exit(1);
        PreferenceStore::SetInt("old", 2);
        PreferenceStore::SetFloat("speed", 88.5f);
        PreferenceStore::SetString("car", "van");
        PreferenceStore::DeleteKey("gone");
    });
    ASSERT_TRUE(test::KilledBySigkill(status)) << "child status " << status;

    ASSERT_TRUE(PreferenceStore::Open(file_));
    EXPECT_EQ(PreferenceStore::GetInt("old"), 2);
    EXPECT_EQ(PreferenceStore::GetFloat("speed"), 88.5f);
    EXPECT_EQ(PreferenceStore::GetString("car"), "van");
    EXPECT_FALSE(PreferenceStore::HasKey("gone"));
}

// Another program holds the file's write lock, so any statement that writes fails: an
// unchanged value must not even try, and a failed write must leave cache and file alike.
TEST_F(PreferenceStoreTest, UnchangedWritesRunNoSqlAndFailedWritesKeepTheOldValue) {
    ASSERT_TRUE(PreferenceStore::Open(file_));
    PreferenceStore::SetInt("coins", 5);
    PreferenceStore::SetFloat("volume", 0.5f);
    PreferenceStore::SetString("car", "van");

    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(file_.c_str(), &other), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);

    // With the lock held, any write would fail and be logged, so an empty history shows that
    // setting equal values never reached SQLite.
    PreferenceStore::SetInt("coins", 5);
    PreferenceStore::SetFloat("volume", 0.5f);
    PreferenceStore::SetString("car", "van");
    EXPECT_TRUE(Log::History().empty());

    // This write does reach SQLite and fails. The cached value must stay 5, or the game would show
    // a number that the next start does not have.
    PreferenceStore::SetInt("coins", 6);
    EXPECT_TRUE(Log::Contains("'coins'"));
    EXPECT_EQ(PreferenceStore::GetInt("coins"), 5);
    PreferenceStore::DeleteKey("car");
    EXPECT_TRUE(Log::Contains("'car'"));
    EXPECT_TRUE(PreferenceStore::HasKey("car"));

    // The lock is released before the reopen, so that the final reads test the file's contents and
    // not the lock.
    sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(other);
    Reopen();
    EXPECT_EQ(PreferenceStore::GetInt("coins"), 5);
    EXPECT_EQ(PreferenceStore::GetString("car"), "van");
}

TEST_F(PreferenceStoreTest, ARowOfAnUnknownTypeIsSkippedWithAnError) {
    ASSERT_TRUE(PreferenceStore::Open(file_));
    PreferenceStore::SetInt("coins", 3);
    PreferenceStore::Close();
    // Each row holds something the store has no type for: a blob, a NULL, an integer above the int
    // maximum of 2147483647, and a real far above the largest float, about 3.4e38.
    RunSql("INSERT INTO prefs VALUES ('blob', x'00ff'), ('nothing', NULL), ('huge', 5000000000), ('wide', 1e300)");
    Log::Clear();

    ASSERT_TRUE(PreferenceStore::Open(file_));
    EXPECT_EQ(PreferenceStore::GetInt("coins"), 3);
    for (const char* key : {"blob", "nothing", "huge", "wide"}) {
        EXPECT_FALSE(PreferenceStore::HasKey(key)) << key;
        EXPECT_TRUE(Log::Contains(std::string("'") + key + "'")) << key;
    }
    // Rows that cannot be read are skipped one by one; they do not make the file count as damaged,
    // so it stays in place with its good rows.
    EXPECT_TRUE(folder_.FilesStartingWith("prefs.db.corrupt").empty());
}

// One way of spoiling a save. The name becomes part of the test's name, where GoogleTest accepts
// only letters, digits and underscores.
struct BadFile {
    const char* name;
    // Makes a bad store at `file`.
    void (*make)(PreferenceStoreTest& test, const std::string& file);
};

class BadStoreFileTest : public PreferenceStoreTest, public ::testing::WithParamInterface<BadFile> {
public:
    // Public and static so that the free functions below, which are not members of the fixture,
    // can call it. 400 values of 100 characters come to 40,000 bytes of text, enough to spread
    // over more than eight pages of 4096.
    static void MakeStore(const std::string& file) {
        ASSERT_TRUE(PreferenceStore::Open(file));
        for (int i = 0; i < 400; ++i)
            PreferenceStore::SetString("key" + std::to_string(i), std::string(100, static_cast<char>('a' + i % 26)));
        PreferenceStore::Close();
    }
};

// Plain text has no SQLite header, so the file is not a database at all.
void MakeText(PreferenceStoreTest&, const std::string& file) {
    TempFolder::WriteFile(file, "coins=1250\nvolume=0.35\n");
}

void MakeOverwrittenPages(PreferenceStoreTest&, const std::string& file) {
    BadStoreFileTest::MakeStore(file);
    std::string bytes = TempFolder::Read(file);
    ASSERT_GT(bytes.size(), 8u * 4096u);
    // Overwrites bytes 12288 to 24575, the fourth to sixth pages of 4096 bytes. The header at the
    // start stays whole, so the damage lies only in the content.
    std::fill(bytes.begin() + 3 * 4096, bytes.begin() + 6 * 4096, '\x5a');
    TempFolder::WriteFile(file, bytes);
}

// A healthy SQLite file whose prefs table has other columns than the store's key and value. It
// passes as a database and has to be refused for its layout.
void MakeWrongTable(PreferenceStoreTest&, const std::string& file) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    sqlite3_exec(db, "CREATE TABLE prefs (name TEXT, kind INTEGER, data BLOB); INSERT INTO prefs VALUES ('a', 1, 2)",
                 nullptr, nullptr, nullptr);
    sqlite3_close(db);
}

// A save as the game leaves it: a few dozen keys of every type.
void MakeGameSave(const std::string& file) {
    ASSERT_TRUE(PreferenceStore::Open(file));
    PreferenceStore::SetString("PrivacyPolicy", "yes");
    PreferenceStore::SetInt("cash", 4000);
    PreferenceStore::SetInt("unlockedLevels", 12);
    PreferenceStore::SetFloat("musicVolume", 0.5f);
    // Writes StarsEarned0 to StarsEarned10. The read-only tests rely on the last of these being 3
    // and on cash being 4000.
    for (int level = 0; level < 11; ++level) PreferenceStore::SetInt("StarsEarned" + std::to_string(level), 3);
    for (int car = 0; car < 6; ++car) PreferenceStore::SetInt("Car" + std::to_string(car) + "Owned", car % 2);
    PreferenceStore::SetString("controls_throttle_key", "W");
    PreferenceStore::Close();
}

// SQLite reads the missing end of a last page as zeros: the cut changes a value silently.
void MakeCutByOneByte(PreferenceStoreTest&, const std::string& file) {
    MakeGameSave(file);
    std::filesystem::resize_file(file, std::filesystem::file_size(file) - 1);
}

// A damaged byte in a key puts the keys out of order, which only the full check sees.
void MakeKeyOutOfOrder(PreferenceStoreTest&, const std::string& file) {
    MakeGameSave(file);
    std::string bytes = TempFolder::Read(file);
    const size_t key = bytes.find("PrivacyPolicy");
    ASSERT_NE(key, std::string::npos);
    // The first letter goes from 'P' to 'z', which sorts after every other key in the save, while
    // the entry keeps its old place.
    bytes[key] = 'z';
    TempFolder::WriteFile(file, bytes);
}

TEST_P(BadStoreFileTest, IsMovedAsideAndTheStoreStartsOnDefaults) {
    GetParam().make(*this, file_);
    // A failed ASSERT inside the maker returns only from the maker, so the test has to stop itself
    // before it judges a file that was not built.
    ASSERT_FALSE(HasFailure());
    const std::string before = TempFolder::Read(file_);
    // Some makers use the store, and the count below must cover the one Open that follows.
    Log::Clear();

    // Open succeeds although the save was bad: the damaged file is renamed and a new, empty store
    // is made at the same path.
    EXPECT_TRUE(PreferenceStore::Open(file_));
    const auto aside = folder_.FilesStartingWith("prefs.db.corrupt-");
    ASSERT_EQ(aside.size(), 1u);
    // Comparing inside EXPECT_TRUE keeps a failure from printing two whole binary files.
    EXPECT_TRUE(TempFolder::Read(aside[0]) == before) << "the moved file's bytes changed";
    ASSERT_EQ(Log::History().size(), 1u);
    EXPECT_EQ(Log::History()[0].level, LogLevel::Error);
    EXPECT_NE(Log::History()[0].text.find(file_), std::string::npos);
    EXPECT_NE(Log::History()[0].text.find(aside[0]), std::string::npos);
    // The reason for the refusal must fit on the same single line as both paths, with no line
    // break inside it.
    EXPECT_EQ(Log::History()[0].text.find('\n'), std::string::npos);

    EXPECT_TRUE(PreferenceStore::All().empty());
    PreferenceStore::SetInt("coins", 7);
    // Shows that the new store is on disk at the old path and not only in memory.
    Reopen();
    EXPECT_EQ(PreferenceStore::GetInt("coins"), 7);
}

INSTANTIATE_TEST_SUITE_P(Files, BadStoreFileTest,
                         ::testing::Values(BadFile{"Text", MakeText}, BadFile{"OverwrittenPages", MakeOverwrittenPages},
                                           BadFile{"WrongTable", MakeWrongTable},
                                           BadFile{"CutByOneByte", MakeCutByOneByte},
                                           BadFile{"KeyOutOfOrder", MakeKeyOutOfOrder}),
                         [](const auto& info) { return std::string(info.param.name); });

// Wherever a save is cut, it is refused as damaged rather than loaded with whatever the
// missing bytes held.
TEST_F(PreferenceStoreTest, ASaveCutAnywhereIsNeverLoaded) {
    MakeGameSave(file_);
    const std::string whole = TempFolder::Read(file_);
    // The edge cases are an empty file, half the save, one page of 4096 bytes missing, and one
    // byte missing.
    std::vector<size_t> lengths = {0, whole.size() / 2, whole.size() - 4096, whole.size() - 1};
    // Further cuts fall at 1, 30, 59 and so on. As 29 is odd and the page size a power of two,
    // they land at ever different places within a page.
    for (size_t length = 1; length < whole.size(); length += 29) lengths.push_back(length);
    size_t loaded = 0;
    for (const size_t length : lengths) {
        TempFolder::WriteFile(file_, whole.substr(0, length));
        PreferenceStore::Open(file_);
        // Every whole save has this key, so finding it means that the cut file was loaded.
        if (PreferenceStore::HasKey("cash")) ++loaded;
        PreferenceStore::Close();
        // Most rounds can leave a renamed file behind, so these are removed before the next cut is
        // written.
        for (const auto& aside : folder_.FilesStartingWith("prefs.db.corrupt")) fs::remove(aside);
    }
    EXPECT_EQ(loaded, 0u) << "of " << lengths.size() << " cut saves";
}

TEST_F(PreferenceStoreTest, EachDamagedFileGetsItsOwnAsideName) {
    // The three files may well be moved within the same second, and the time in the name counts
    // whole seconds, so the time alone cannot keep the names apart.
    for (const char* text : {"first bad file", "second bad file", "third bad file"}) {
        TempFolder::WriteFile(file_, text);
        PreferenceStore::Open(file_);
        PreferenceStore::Close();
    }
    const auto aside = folder_.FilesStartingWith("prefs.db.corrupt-");
    ASSERT_EQ(aside.size(), 3u);
    std::vector<std::string> contents;
    for (const auto& file : aside) contents.push_back(TempFolder::Read(file));
    // Sorted so that the check does not depend on the order in which the folder is listed.
    std::sort(contents.begin(), contents.end());
    EXPECT_EQ(contents, (std::vector<std::string>{"first bad file", "second bad file", "third bad file"}));
    // The name carries the UTC time: prefs.db.corrupt-YYYYMMDDTHHMMSSZ
    const std::string name = std::filesystem::path(aside[0]).filename().string();
    // The prefix "prefs.db.corrupt-" takes 17 characters and the date 8 more, which puts 'T' at
    // index 25. Six digits of time put 'Z' at 32, so the shortest name has 33 characters; a longer
    // one is allowed.
    ASSERT_GE(name.size(), 33u);
    EXPECT_EQ(name[25], 'T');
    EXPECT_EQ(name[32], 'Z');
}

// ---- saves the player cannot write ------------------------------------------------------


struct Snapshot {
    // The names of everything in the folder, so that a journal or renamed file which appears or
    // vanishes is noticed even if the save is unchanged.
    std::vector<std::string> files;
    std::string bytes;
    fs::file_time_type modified;
    bool operator==(const Snapshot&) const = default;
};

Snapshot Take(const fs::path& folder, const std::string& save) {
    Snapshot snapshot;
    for (const auto& entry : fs::directory_iterator(folder)) snapshot.files.push_back(entry.path().filename().string());
    // A directory iterator gives its entries in no set order, so two listings can be compared only
    // once sorted.
    std::sort(snapshot.files.begin(), snapshot.files.end());
    snapshot.bytes = TempFolder::Read(save);
    snapshot.modified = fs::last_write_time(save);
    return snapshot;
}

// What a read-only start must show: the saved profile, one line, and changes that last
// for the run without reaching the file.
std::string CheckReadOnlyStart(const std::string& file) {
    // Faults are gathered as text, and an empty string means none. The caller gets them as the
    // result of AsPlayerWhoCannotWrite, so no test macro is used in here.
    Log::Clear();
    if (!PreferenceStore::Open(file)) return "the save was not opened";
    std::string wrong;
    if (!PreferenceStore::IsReadOnly()) wrong += "not read-only; ";
    if (PreferenceStore::GetInt("cash") != 4000 || PreferenceStore::GetInt("StarsEarned10") != 3 ||
        PreferenceStore::GetString("PrivacyPolicy") != "yes")
        wrong += "the saved profile was not loaded; ";
    const bool oneLine = Log::History().size() == 1 && Log::Contains("changes will not be kept") && Log::Contains(file);
    if (!oneLine) wrong += "not one line saying that changes will not be kept; ";
    PreferenceStore::SetInt("cash", 1);
    {
        // On a read-only save the batch's values must stay when it ends. That differs from a batch
        // on a writable save whose commit fails, where the old values come back.
        PreferenceStore::Batch finish;
        PreferenceStore::SetInt("StarsEarned10", 1);
        PreferenceStore::SetInt("unlockedLevels", 13);
    }
    PreferenceStore::DeleteKey("musicVolume");
    if (PreferenceStore::GetInt("cash") != 1 || PreferenceStore::GetInt("unlockedLevels") != 13 ||
        PreferenceStore::HasKey("musicVolume"))
        wrong += "changes do not last for the run; ";
    // The one line from the start covers the whole run; the changes made since must not each add
    // another.
    if (Log::History().size() > 1) wrong += "changes logged: " + Log::History().back().text + "; ";
    PreferenceStore::Close();
    return wrong;
}

// One way in which a save cannot be written. The two flags are independent: the first picks what
// is locked, the second whether a journal is left beside the save.
struct LockCase {
    const char* name;
    bool folder;       // the folder cannot be written (otherwise the file cannot)
    bool afterAKill;   // the last run was killed, leaving its journal beside the save
    const char* folderName = "";  // where the save lives inside the test's folder
};

class ReadOnlySaveTest : public PreferenceStoreTest, public ::testing::WithParamInterface<LockCase> {};

TEST_P(ReadOnlySaveTest, LoadsTheSavedProfileAndLeavesTheFileAsItWas) {
    const fs::path folder = folder_.MakeFolder(GetParam().folderName);
    // Mode 0755 lets other users enter and read the folder while only its owner can write to it.
    fs::permissions(folder_.Path(), fs::perms(0755));
    file_ = (folder / "prefs.db").string();
    MakeGameSave(file_);
    ASSERT_FALSE(HasFailure());
    if (GetParam().afterAKill) {
        // The profile's latest values live only in the journal the killed run left.
        ASSERT_TRUE(PreferenceStore::Open(file_));
        // A clean run first puts 10 and 0 in the main file. The killed run then sets 4000 and 3,
        // which stay in the journal, so a start that ignored the journal would find a cash of 10
        // and fail the check.
        PreferenceStore::SetInt("cash", 10);
        PreferenceStore::SetInt("StarsEarned10", 0);
        PreferenceStore::Close();
        const int status = test::RunThenKill([&] {
            if (!PreferenceStore::Open(file_)) _exit(1);
            PreferenceStore::SetInt("cash", 4000);
            PreferenceStore::SetInt("StarsEarned10", 3);
        });
        ASSERT_TRUE(test::KilledBySigkill(status)) << "child status " << status;
        // A clean close normally removes the write-ahead log. Without one here, the case would not
        // test the journal at all.
        ASSERT_TRUE(fs::exists(file_ + "-wal"));
    }
    // Taken after all preparation, so that every difference found later comes from the read-only
    // start.
    const Snapshot before = Take(folder, file_);
    const fs::path locked = GetParam().folder ? folder : fs::path(file_);

    const std::string found = test::AsPlayerWhoCannotWrite(folder, locked, [&] { return CheckReadOnlyStart(file_); });
    // A result beginning with "skip: " says why the check could not be run here. The prefix is six
    // characters long, so substr(6) leaves only the reason.
    if (found.rfind("skip: ", 0) == 0) GTEST_SKIP() << found.substr(6) << "; the read-only start was not run";
    EXPECT_EQ(found, "");
    const Snapshot after = Take(folder, file_);
    EXPECT_EQ(after.files, before.files);
    EXPECT_TRUE(after.bytes == before.bytes) << "the save's bytes changed";
    EXPECT_TRUE(after.modified == before.modified) << "the save's time changed";
}

// The odd folder name holds characters with a meaning in SQLite's URI file names: '?' starts the
// parameters, '#' ends the path, and "%20" is read as a space. Put into a URI unescaped, it would
// lead to a different file.
INSTANTIATE_TEST_SUITE_P(Locks, ReadOnlySaveTest,
                         ::testing::Values(LockCase{"Folder", true, false}, LockCase{"File", false, false},
                                           LockCase{"FileAfterAKill", false, true},
                                           LockCase{"FolderWithAnOddName", true, false, "Saves ?#%20&"}),
                         [](const auto& info) { return std::string(info.param.name); });

// A header from a newer writer (its write version above 2) lets SQLite read the save but
// never write it: the store must say so instead of losing every change in silence.
TEST_F(PreferenceStoreTest, ASaveWhoseHeaderForbidsWritingLoadsReadOnly) {
    MakeGameSave(file_);
    ASSERT_FALSE(HasFailure());
    {
        std::fstream save(file_, std::ios::in | std::ios::out | std::ios::binary);
        // Byte 18 of an SQLite header is the write version. The read version in byte 19 is left
        // alone, so the file can still be read. Opening the stream for both reading and writing
        // keeps the rest of the file.
        save.seekp(18);
        save.put(char(3));
    }
    const std::string bytes = TempFolder::Read(file_);
    EXPECT_EQ(CheckReadOnlyStart(file_), "");
    EXPECT_TRUE(TempFolder::Read(file_) == bytes) << "the save's bytes changed";
}

// ---- links ------------------------------------------------------------------------------

TEST_F(PreferenceStoreTest, ASaveOrItsJournalThatIsALinkIsNeitherReadNorWrittenThrough) {
    struct Case {
        const char* name;
        bool targetExists;
        const char* linked;  // what of the save is the link
    };
    // In the first two cases the save itself is the link, to a real save or to nothing. In the
    // third the save is a real file and only its "-wal" journal is a link.
    for (const Case c : {Case{"link to a save", true, ""}, Case{"link to nothing", false, ""},
                         Case{"journal linked to a file", true, "-wal"}}) {
        SCOPED_TRACE(c.name);
        const std::string target = folder_.File(std::string(c.name) + ".db");
        if (c.targetExists) MakeGameSave(target);
        const std::string before = c.targetExists ? TempFolder::Read(target) : "";
        const std::string link = file_ + c.linked;
        // The save is made before the link, because the store would refuse to open it with a
        // linked journal beside it.
        if (*c.linked) MakeGameSave(file_);
        fs::create_symlink(target, link);
        Log::Clear();

        EXPECT_FALSE(PreferenceStore::Open(file_));
        EXPECT_EQ(PreferenceStore::Path(), ":memory:");
        ASSERT_EQ(Log::History().size(), 1u);
        EXPECT_NE(Log::History()[0].text.find("symbolic link"), std::string::npos) << Log::History()[0].text;
        EXPECT_NE(Log::History()[0].text.find(link), std::string::npos);
        // The target holds a cash of 4000, so getting the default shows that nothing was read
        // through the link.
        EXPECT_EQ(PreferenceStore::GetInt("cash", -1), -1);
        PreferenceStore::SetInt("cash", 1);
        PreferenceStore::Close();

        EXPECT_TRUE(fs::is_symlink(link));
        // When the link points to nothing, opening it must not create the target either.
        EXPECT_EQ(fs::exists(target), c.targetExists);
        EXPECT_TRUE(!c.targetExists || TempFolder::Read(target) == before) << "written through the link";
        EXPECT_TRUE(folder_.FilesStartingWith("prefs.db.corrupt").empty());
        // Removing a link leaves its target in place. In the first two cases the link and the save
        // are one path, and the second remove finds nothing to do.
        fs::remove(link);
        fs::remove(file_);
    }
}

// Only the save and its journal may not be links; a linked folder above them is followed. Path()
// gives back the path as it was passed in, not the resolved one.
TEST_F(PreferenceStoreTest, ASaveInALinkedFolderOpensAsUsual) {
    const fs::path real = folder_.MakeFolder("real");
    fs::create_directory_symlink(real, folder_.File("linked"));
    const std::string save = folder_.File("linked/prefs.db");
    ASSERT_TRUE(PreferenceStore::Open(save));
    PreferenceStore::SetInt("cash", 7);
    PreferenceStore::Close();
    ASSERT_TRUE(PreferenceStore::Open(save));
    EXPECT_EQ(PreferenceStore::GetInt("cash"), 7);
    EXPECT_EQ(PreferenceStore::Path(), save);
    EXPECT_TRUE(fs::exists(real / "prefs.db"));
    EXPECT_TRUE(Log::History().empty());
}

// Keeps the real environment variables and puts them back, because a change made here would last
// for every later test in the process.
class DefaultPathTest : public ::testing::Test {
protected:
    void SetUp() override {
        for (const char* name : {"XDG_DATA_HOME", "HOME"})
            if (const char* value = std::getenv(name)) saved_.emplace_back(name, value);
    }
    void TearDown() override {
        // Unset first, so that a variable which was not set before the test, and so was not saved,
        // does not keep the last case's value.
        unsetenv("XDG_DATA_HOME");
        for (const auto& [name, value] : saved_) setenv(name.c_str(), value.c_str(), 1);
    }
    std::vector<std::pair<std::string, std::string>> saved_;
};

TEST_F(DefaultPathTest, FollowsXdgDataHomeOnlyWhenItIsAnAbsolutePath) {
    struct Case {
        std::optional<std::string> xdg;
        std::string expected;
    };
    // A fixed home makes the expected paths the same on every machine.
    setenv("HOME", "/home/player", 1);
    const Case cases[] = {
        {"/data/xdg", "/data/xdg/ramprush/prefs.db"},
        {std::nullopt, "/home/player/.local/share/ramprush/prefs.db"},
        {"", "/home/player/.local/share/ramprush/prefs.db"},
        {"relative/dir", "/home/player/.local/share/ramprush/prefs.db"},
    };
    // An unset variable, an empty one and a relative path all fall back to .local/share under
    // HOME; only the absolute /data/xdg is used as the base.
    for (const auto& c : cases) {
        if (c.xdg)
            setenv("XDG_DATA_HOME", c.xdg->c_str(), 1);
        else
            unsetenv("XDG_DATA_HOME");
        EXPECT_EQ(PreferenceStore::DefaultPath(), c.expected) << c.xdg.value_or("(unset)");
    }
}

}  // namespace
}  // namespace rr
