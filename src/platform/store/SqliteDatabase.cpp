#include "platform/store/SqliteDatabase.hpp"

#include "platform/core/Log.hpp"

#include <cctype>
#include <cstdint>
#include <ctime>
#include <filesystem>
#include <unistd.h>

namespace rr {
namespace {

namespace fs = std::filesystem;

// Long enough to ride out another copy of the game writing, short enough not to freeze
// a frame for long when the file stays locked.
constexpr int kBusyTimeoutMs = 500;

struct DatabaseCloser {
    void operator()(sqlite3* db) const { sqlite3_close_v2(db); }
};
using DatabaseHandle = std::unique_ptr<sqlite3, DatabaseCloser>;

bool IsDamage(int code) {
    const int primary = code & 0xff;
    return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB;
}

// SQLite's integrity report runs over many lines; the log gets one, kept short.
std::string OneLine(const std::string& report) {
    constexpr size_t kLimit = 160;
    std::string line;
    for (char c : report) {
        if (c == '\n') {
            line += "; ";
        } else {
            line += c;
        }
    }
    if (line.size() > kLimit) line = line.substr(0, kLimit) + "...";
    return line;
}

// The full check, not the quick one: only it finds keys out of order, which is what a
// damaged byte in a key looks like.
int IntegrityCheck(sqlite3* db, std::string& error) {
    sqlite3_stmt* raw = nullptr;
    int rc = sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &raw, nullptr);
    SqliteDatabase::Statement statement(raw);
    if (rc != SQLITE_OK) {
        error = sqlite3_errmsg(db);
        return rc;
    }
    rc = sqlite3_step(raw);
    if (rc != SQLITE_ROW) {
        error = sqlite3_errmsg(db);
        return rc == SQLITE_DONE ? SQLITE_CORRUPT : rc;
    }
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(raw, 0));
    const std::string verdict = text ? text : "";
    if (verdict == "ok") return SQLITE_OK;
    error = "integrity check failed: " + OneLine(verdict);
    return SQLITE_CORRUPT;
}

// SQLite writes whole pages, so a file of any other size has been cut short or added to;
// SQLite itself reads the missing bytes of a last partial page as zeros, and would load a
// changed value without a word.
int WholePages(sqlite3* db, const std::string& path, std::string& error) {
    std::error_code ec;
    const auto bytes = fs::file_size(path, ec);
    if (ec) return SQLITE_OK;  // nothing on disk yet
    sqlite3_stmt* raw = nullptr;
    sqlite3_prepare_v2(db, "PRAGMA page_size", -1, &raw, nullptr);
    SqliteDatabase::Statement statement(raw);
    if (!raw || sqlite3_step(raw) != SQLITE_ROW) return SQLITE_OK;
    const sqlite3_int64 page = sqlite3_column_int64(raw, 0);
    if (page <= 0 || bytes % static_cast<std::uintmax_t>(page) == 0) return SQLITE_OK;
    error = "its size, " + std::to_string(bytes) + " bytes, is not a whole number of " + std::to_string(page) +
            "-byte pages";
    return SQLITE_CORRUPT;
}

// SQLite's file name for a read-only open of `path`. Without a journal beside it the file
// is opened as immutable: nothing is created next to it, not even SQLite's lock index.
std::string ReadOnlyName(const std::string& path) {
    std::error_code ec;
    if (fs::exists(path + "-wal", ec)) return path;
    std::string uri = "file:";
    for (const unsigned char c : path) {
        if (std::isalnum(c) || c == '/' || c == '.' || c == '_' || c == '-' || c == '~') {
            uri += static_cast<char>(c);
        } else {
            constexpr const char* kHex = "0123456789ABCDEF";
            uri += '%';
            uri += kHex[c >> 4];
            uri += kHex[c & 15];
        }
    }
    return uri + "?immutable=1";
}

// Opens and checks one file; `out` is set only when everything succeeded.
int OpenChecked(const std::string& path, bool readOnly, const SqliteDatabase::Setup& setup, DatabaseHandle& out,
                std::string& error) {
    const bool memory = path == SqliteDatabase::kMemory;
    const int flags = SQLITE_OPEN_NOFOLLOW | SQLITE_OPEN_EXRESCODE |
                      (readOnly ? SQLITE_OPEN_READONLY | SQLITE_OPEN_URI : SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
    const std::string name = readOnly ? ReadOnlyName(path) : path;
    sqlite3* raw = nullptr;
    int rc = sqlite3_open_v2(name.c_str(), &raw, flags, nullptr);
    DatabaseHandle db(raw);
    if (rc != SQLITE_OK) {
        error = rc == SQLITE_CANTOPEN_SYMLINK ? "it is a symbolic link, and saves are never written through one"
                : raw                          ? sqlite3_errmsg(raw)
                                               : sqlite3_errstr(rc);
        return rc;
    }
    sqlite3_busy_timeout(raw, kBusyTimeoutMs);
    // Nothing is written before the file is known to be sound, so a damaged file is moved
    // aside byte for byte. The first statement reads the header: a file that is not a
    // database fails there.
    rc = IntegrityCheck(raw, error);
    if (rc == SQLITE_OK && !memory) rc = WholePages(raw, path, error);
    if (rc == SQLITE_OK) rc = setup(raw, error);
    if (!readOnly) {
        if (rc == SQLITE_OK) rc = SqliteDatabase::Execute(raw, "PRAGMA journal_mode=WAL", error);
        if (rc == SQLITE_OK) rc = SqliteDatabase::Execute(raw, "PRAGMA synchronous=NORMAL", error);
    }
    if (rc == SQLITE_OK) out = std::move(db);
    return rc;
}

std::string UtcStamp() {
    const std::time_t now = std::time(nullptr);
    std::tm utc{};
    gmtime_r(&now, &utc);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%dT%H%M%SZ", &utc);
    return text;
}

std::string FreeAsidePath(const std::string& path) {
    const std::string base = path + ".corrupt-" + UtcStamp();
    std::string aside = base;
    std::error_code ec;
    for (int n = 2; fs::exists(aside, ec) || fs::exists(aside + "-wal", ec); ++n)
        aside = base + "-" + std::to_string(n);
    return aside;
}

// Moves the file and its journal aside together (a journal left behind would be replayed
// into the fresh file). Returns the new path, or "" with `error` set.
std::string MoveAside(const std::string& path, std::string& error) {
    const std::string aside = FreeAsidePath(path);
    std::error_code ec;
    fs::rename(path, aside, ec);
    if (ec) {
        error = "could not move it aside to " + aside + ": " + ec.message();
        return "";
    }
    for (const char* journal : {"-wal", "-journal"}) {
        if (fs::exists(path + journal, ec)) fs::rename(path + journal, aside + journal, ec);
    }
    fs::remove(path + "-shm", ec);  // only an index of the WAL, rebuilt on demand
    return aside;
}

bool MakeParentFolder(const std::string& path, std::string& error) {
    const fs::path parent = fs::path(path).parent_path();
    if (parent.empty()) return true;
    std::error_code ec;
    fs::create_directories(parent, ec);
    if (ec) error = "could not create folder " + parent.string() + ": " + ec.message();
    return !ec;
}

// The path with its folder's links resolved: a save kept in a linked folder is fine, only
// the file itself must not be a link (SQLite refuses links anywhere in the name it opens).
std::string WithRealFolder(const std::string& path) {
    const fs::path file(path);
    std::error_code ec;
    const fs::path folder = fs::canonical(file.parent_path().empty() ? fs::path(".") : file.parent_path(), ec);
    return ec ? path : (folder / file.filename()).string();
}

// Which of the file and the journals beside it is a symbolic link, or "" when none is.
// (SQLite would refuse a linked journal too, but with no word of why.)
std::string LinkAmong(const std::string& path) {
    if (fs::is_symlink(fs::symlink_status(path))) return "it is a symbolic link";
    for (const char* journal : {"-wal", "-shm", "-journal"})
        if (fs::is_symlink(fs::symlink_status(path + journal)))
            return "its journal " + path + journal + " is a symbolic link";
    return "";
}

// Why an existing file cannot be written, or "" when it can (or does not exist yet).
std::string WhyNotWritable(const std::string& path) {
    std::error_code ec;
    if (!fs::exists(path, ec)) return "";
    const std::string folder = fs::path(path).parent_path().string();
    if (access(path.c_str(), W_OK) != 0) return "the file cannot be written";
    if (access(folder.c_str(), W_OK) != 0) return "its folder " + folder + " cannot be written";
    return "";
}

}  // namespace

SqliteDatabase::~SqliteDatabase() { Close(); }

bool SqliteDatabase::Open(const std::string& path, const std::string& what, const Setup& setup,
                          WhenReadOnly whenReadOnly) {
    Close();
    if (path == kMemory) return OpenInMemory(path, what, setup, "");

    std::string error;
    if (!MakeParentFolder(path, error)) return OpenInMemory(path, what, setup, error);
    const std::string file = WithRealFolder(path);
    if (const std::string link = LinkAmong(file); !link.empty())
        return OpenInMemory(path, what, setup, link + ", and saves are never written through one");
    const std::string notWritable = WhyNotWritable(file);
    if (!notWritable.empty() && whenReadOnly == WhenReadOnly::UseMemory)
        return OpenInMemory(path, what, setup, notWritable);
    bool readOnly = !notWritable.empty();
    DatabaseHandle db;
    int rc = OpenChecked(file, readOnly, setup, db, error);
    if (IsDamage(rc)) {
        const std::string damage = error;
        const std::string aside = MoveAside(file, error);
        if (aside.empty()) return OpenInMemory(path, what, setup, damage + "; " + error);
        Log::Error("The " + what + " " + path + " is damaged (" + damage + "); moved it to " + aside +
                   " and started a fresh one");
        readOnly = false;
        rc = OpenChecked(file, readOnly, setup, db, error);
    } else if (rc == SQLITE_OK && readOnly) {
        Log::Error("The " + what + " " + path + " is read-only (" + notWritable +
                   "); loaded it as it is, but changes will not be kept");
    } else if (rc == SQLITE_OK && sqlite3_db_readonly(db.get(), "main") == 1) {
        // A header from a newer writer lets SQLite read the file but never write it.
        readOnly = true;
        Log::Error("The " + what + " " + path +
                   " is read-only (its header forbids writing); loaded it as it is, but changes will not be kept");
    }
    if (rc != SQLITE_OK) return OpenInMemory(path, what, setup, error);
    db_ = db.release();
    path_ = path;
    readOnly_ = readOnly;
    return true;
}

// With an empty `why`, memory was asked for; otherwise `path` could not be used.
bool SqliteDatabase::OpenInMemory(const std::string& path, const std::string& what, const Setup& setup,
                                      const std::string& why) {
    if (!why.empty())
        Log::Error("Could not open the " + what + " " + path + " (" + why + "); keeping it in memory for this run");
    DatabaseHandle db;
    std::string error;
    if (OpenChecked(kMemory, false, setup, db, error) != SQLITE_OK) {
        Log::Error("Could not make the " + what + " even in memory: " + error);
        return false;
    }
    db_ = db.release();
    path_ = kMemory;
    return why.empty();
}

void SqliteDatabase::Close() {
    if (db_) sqlite3_close_v2(db_);
    db_ = nullptr;
    path_.clear();
    readOnly_ = false;
}

std::string SqliteDatabase::ErrorMessage() const {
    return db_ ? sqlite3_errmsg(db_) : "no database is open";
}

SqliteDatabase::Statement SqliteDatabase::Prepare(const std::string& sql) const {
    if (!db_) return nullptr;
    sqlite3_stmt* raw = nullptr;
    if (sqlite3_prepare_v3(db_, sql.c_str(), -1, SQLITE_PREPARE_PERSISTENT, &raw, nullptr) != SQLITE_OK) {
        Log::Error("Could not prepare \"" + sql + "\" on " + path_ + ": " + sqlite3_errmsg(db_));
        sqlite3_finalize(raw);
        return nullptr;
    }
    return Statement(raw);
}

bool SqliteDatabase::HasColumns(sqlite3* db, const std::string& table, const std::vector<std::string>& columns) {
    sqlite3_stmt* raw = nullptr;
    if (sqlite3_prepare_v2(db, "SELECT name FROM pragma_table_info(?1) ORDER BY cid", -1, &raw, nullptr) != SQLITE_OK)
        return false;
    Statement statement(raw);
    sqlite3_bind_text(raw, 1, table.data(), static_cast<int>(table.size()), SQLITE_STATIC);
    std::vector<std::string> found;
    while (sqlite3_step(raw) == SQLITE_ROW)
        found.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(raw, 0)));
    return found == columns;
}

int SqliteDatabase::Execute(sqlite3* db, const std::string& sql, std::string& error) {
    char* message = nullptr;
    const int rc = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &message);
    if (rc != SQLITE_OK) error = message ? message : sqlite3_errstr(rc);
    sqlite3_free(message);
    return rc;
}

}  // namespace rr
