#pragma once

#include <sqlite3.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace rr {

// One SQLite file of the game's saved data. Opening checks it for damage (SQLite's full
// integrity check, and a size that is a whole number of pages); a damaged file is moved
// aside (kept for a look, never deleted) and a fresh one started in its place, so a bad
// file costs the player that file's contents but never a crash. A file the player cannot
// write (or one in a folder they cannot write) is opened read-only and left untouched.
// The file and its journals are never reached through a symbolic link.
// Files use the WAL journal with synchronous=NORMAL: a committed write survives the
// process being killed.
class SqliteDatabase {
public:
    struct StatementDeleter {
        void operator()(sqlite3_stmt* statement) const { sqlite3_finalize(statement); }
    };
    using Statement = std::unique_ptr<sqlite3_stmt, StatementDeleter>;

    // Creates the tables when absent and checks their shape (writing nothing when they exist).
    // Returns SQLITE_OK, SQLITE_CORRUPT (with `error` set) when a table has the wrong shape,
    // or the code of any other failure.
    using Setup = std::function<int(sqlite3* db, std::string& error)>;

    static constexpr const char* kMemory = ":memory:";

    SqliteDatabase() = default;
    ~SqliteDatabase();
    SqliteDatabase(const SqliteDatabase&) = delete;
    SqliteDatabase& operator=(const SqliteDatabase&) = delete;

    // Opens (creating folders and file as needed) `path`, or a database in memory for
    // kMemory; `what` names the file in log lines ("preference store"). Returns false only
    // when no file could be used at all: the database then lives in memory (Path() says so).
    // A file that cannot be written gets one line and, as `readOnly` says, is opened
    // read-only (a save: the player keeps their profile) or left for one in memory (a file
    // that exists to be written to).
    enum class WhenReadOnly { UseMemory, LoadAsItIs };
    bool Open(const std::string& path, const std::string& what, const Setup& setup,
              WhenReadOnly readOnly = WhenReadOnly::UseMemory);
    // Statements prepared from this database must be finalized first.
    void Close();

    bool IsOpen() const { return db_ != nullptr; }
    // Open on a file that is read but never written.
    bool ReadOnly() const { return readOnly_; }
    sqlite3* Handle() const { return db_; }
    const std::string& Path() const { return path_; }
    std::string ErrorMessage() const;

    // Null (with an error line) when the statement cannot be prepared or nothing is open.
    Statement Prepare(const std::string& sql) const;

    // Whether `table` has exactly these columns, in this order.
    static bool HasColumns(sqlite3* db, const std::string& table, const std::vector<std::string>& columns);
    // Runs statements that return no rows; on failure sets `error`.
    static int Execute(sqlite3* db, const std::string& sql, std::string& error);

private:
    bool OpenInMemory(const std::string& path, const std::string& what, const Setup& setup,
                          const std::string& why);

    sqlite3* db_ = nullptr;
    std::string path_;
    bool readOnly_ = false;
};

}  // namespace rr
