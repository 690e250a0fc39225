/*
 * Keeps typed settings in a SQLite table with a full copy in memory. Opening loads the table into
 * the cache, and reads are answered from the cache alone. A change is offered to the database
 * first and enters the cache once Commit agrees, which it also does for a read-only store or a
 * batch that has already failed. A batch wraps changes in one transaction and remembers the old
 * values, so a failure undoes both sides together. The state belongs to the current EngineState,
 * and calls that need a store open the kMemory one when none is open.
 */
#include "platform/store/PreferenceStore.hpp"

#include "platform/core/EngineState.hpp"
#include "platform/core/Log.hpp"
#include "platform/store/SqliteDatabase.hpp"

#include <atomic>
#include <bit>
#include <cfloat>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <map>
#include <optional>
#include <utility>
#include <pwd.h>
#include <unistd.h>

namespace rr {
namespace {

using Value = PreferenceStore::Value;
using Cache = std::map<std::string, Value, std::less<>>;

// No type on `value`: SQLite then keeps each value's own type (INTEGER, REAL, TEXT),
// which is the type the game set.
constexpr const char* kCreateTable =
    "CREATE TABLE IF NOT EXISTS prefs (key TEXT PRIMARY KEY NOT NULL, value) WITHOUT ROWID";

// The batch under way: its SQL transaction, and what its keys held before it, to put back
// in the cache when it cannot be kept.
struct PendingBatch {
    // Nested batches share one transaction: the outermost begins it, and the end of the last one
    // settles it.
    int depth = 0;
    bool transactionOpen = false;
    std::string failure;  // the first thing that went wrong; empty while all is well
    std::map<std::string, std::optional<Value>, std::less<>> before;  // nullopt: the key was absent
};

// Revisions are unique across every store in the process, so a value cached against one
// store's revision can never match another store's.
std::uint64_t NextRevision() {
    static std::atomic<std::uint64_t> last{0};
    return ++last;
}

// The statements are declared after db, so they are destroyed before it.
struct StoreState {
    static constexpr bool kKeptAcrossRuns = true;
    SqliteDatabase db;
    SqliteDatabase::Statement upsert;
    SqliteDatabase::Statement remove;
    SqliteDatabase::Statement removeAll;
    Cache cache;
    PendingBatch batch;
    bool readOnlyNoticeDue = false;
    unsigned opening = 0;  // counts closes, so a batch that outlives its store leaves the next one alone
    std::uint64_t revision = NextRevision();
};

StoreState& state() { return EngineState::Current().Get<StoreState>(); }

// Lets the game read and write settings before any path has been opened; a later Open closes this
// store and replaces its cache.
void EnsureOpen() {
    if (!state().db.IsOpen()) PreferenceStore::Open(SqliteDatabase::kMemory);
}

// Takes the length from SQLite rather than looking for a terminator, so text with a zero byte
// inside comes back whole. A null pointer becomes an empty string.
std::string ColumnText(sqlite3_stmt* statement, int column) {
    const auto* text = static_cast<const char*>(sqlite3_column_blob(statement, column));
    return text ? std::string(text, sqlite3_column_bytes(statement, column)) : std::string();
}

// Turns the value column into one of the three types the game can set, or nullopt when it does not
// fit. An integer such as 3000000000 is refused rather than wrapped.
std::optional<Value> RowValue(sqlite3_stmt* row) {
    switch (sqlite3_column_type(row, 1)) {
        case SQLITE_INTEGER: {
            const sqlite3_int64 number = sqlite3_column_int64(row, 1);
            if (number < INT_MIN || number > INT_MAX) return std::nullopt;
            return static_cast<int>(number);
        }
        case SQLITE_FLOAT: {
            const double real = sqlite3_column_double(row, 1);
            // Infinity converts to float as it is, but a finite number such as 1e39 has no float
            // to hold it and is refused.
            if (std::isfinite(real) && std::fabs(real) > FLT_MAX) return std::nullopt;
            return static_cast<float>(real);
        }
        case SQLITE_TEXT: return ColumnText(row, 1);
        default: return std::nullopt;
    }
}

// Reads every row into `out`; one bad value costs only its own key. Returns SQLITE_OK when the
// rows ran out, else the code that stopped the loop.
int LoadRows(sqlite3* db, const std::string& path, Cache& out, std::string& error) {
    sqlite3_stmt* raw = nullptr;
    int rc = sqlite3_prepare_v2(db, "SELECT key, value FROM prefs", -1, &raw, nullptr);
    SqliteDatabase::Statement rows(raw);
    while (rc == SQLITE_OK && (rc = sqlite3_step(raw)) == SQLITE_ROW) {
        // The loop's condition tests for SQLITE_OK before it steps again, so the row code must not
        // stay in rc.
        rc = SQLITE_OK;
        std::string key = ColumnText(raw, 0);
        if (auto value = RowValue(raw))
            out.insert_or_assign(std::move(key), std::move(*value));
        else
            Log::Error("Preference store " + path + ": key '" + key +
                       "' holds a value that is not an int, float or string; ignored it");
    }
    if (rc == SQLITE_DONE) return SQLITE_OK;
    error = sqlite3_errmsg(db);
    return rc;
}

int SetUpStore(sqlite3* db, const std::string& path, Cache& out, std::string& error) {
    int rc = SqliteDatabase::Execute(db, kCreateTable, error);
    if (rc != SQLITE_OK) return rc;
    // The create statement leaves an existing prefs table alone, whatever its columns, so they are
    // checked before the rows are read.
    if (!SqliteDatabase::HasColumns(db, "prefs", {"key", "value"})) {
        error = "its prefs table has the wrong columns";
        return SQLITE_CORRUPT;
    }
    return LoadRows(db, path, out, error);
}

// Decides whether a write can be skipped. The type counts, so int 1 over float 1.0 is saved.
// Floats compare by their bits, because == calls 0.0 and -0.0 equal and the change of sign would
// be lost.
bool SameValue(const Value& a, const Value& b) {
    if (a.index() != b.index()) return false;
    if (const float* x = std::get_if<float>(&a))
        return std::bit_cast<std::uint32_t>(*x) == std::bit_cast<std::uint32_t>(std::get<float>(b));
    return a == b;
}

void BindValue(sqlite3_stmt* statement, int index, const Value& value) {
    if (const int* number = std::get_if<int>(&value))
        sqlite3_bind_int(statement, index, *number);
    else if (const float* real = std::get_if<float>(&value))
        sqlite3_bind_double(statement, index, *real);
    else {
        const std::string& text = std::get<std::string>(value);
        // SQLITE_STATIC makes SQLite keep the pointer and not a copy: the string must live,
        // unchanged, until the statement has run and its bindings are cleared.
        sqlite3_bind_text(statement, index, text.data(), static_cast<int>(text.size()), SQLITE_STATIC);
    }
}

// Keeps what `key` holds before the batch under way first changes it.
void RememberBeforeBatch(StoreState& s, const std::string& key) {
    // Only the first change counts: a key going from 1 to 2 to 3 within a batch goes back to 1.
    if (s.batch.depth == 0 || s.batch.before.contains(key)) return;
    const auto found = s.cache.find(key);
    s.batch.before.emplace(key, found == s.cache.end() ? std::nullopt : std::optional<Value>(found->second));
}

// Runs a write prepared with its parameters bound and says whether the cache may take it.
// Outside a batch a failed write logs and returns false. Inside one the failure is kept for
// the batch's end, which puts the old values back; a read-only store writes nothing.
bool Commit(sqlite3_stmt* statement, const std::string& action) {
    StoreState& s = state();
    const bool inBatch = s.batch.depth > 0;
    const bool skip = s.db.ReadOnly() || (inBatch && !s.batch.failure.empty());
    // The bound pointers belong to the caller's strings, so they are dropped even when the
    // statement does not run.
    if (statement && skip) sqlite3_clear_bindings(statement);
    // True lets the cache take the change: a read-only store keeps it for this session, and a
    // failed batch puts the old value back at its end.
    if (skip) return true;
    if (!statement) {
        const std::string why = "the store is not usable";
        if (inBatch) s.batch.failure = why;
        if (inBatch) return true;
        Log::Error("Preference store " + s.db.Path() + ": could not " + action + ": " + why);
        return false;
    }
    const int rc = sqlite3_step(statement);
    // Read before the reset and any further call on the connection can replace the message.
    const std::string message = rc == SQLITE_DONE ? "" : s.db.ErrorMessage();
    sqlite3_reset(statement);
    sqlite3_clear_bindings(statement);
    if (rc == SQLITE_DONE) return true;
    if (inBatch) {
        s.batch.failure = "could not " + action + " (" + message + ")";
        return true;
    }
    Log::Error("Preference store " + s.db.Path() + ": could not " + action + " (" + message + "); kept the old value");
    return false;
}

void Write(const std::string& key, Value value) {
    EnsureOpen();
    StoreState& s = state();
    const auto found = s.cache.find(key);
    // An unchanged value costs no SQL and leaves the revision alone, so values cached against it
    // stay good.
    if (found != s.cache.end() && SameValue(found->second, value)) return;
    sqlite3_stmt* upsert = s.upsert.get();
    if (upsert) {
        sqlite3_bind_text(upsert, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
        BindValue(upsert, 2, value);
    }
    // Must come before the cache changes, or the new value would be remembered as the old one.
    RememberBeforeBatch(s, key);
    if (!Commit(upsert, "save '" + key + "'")) return;
    s.cache.insert_or_assign(key, std::move(value));
    s.revision = NextRevision();
}

// Names keys for the log in sorted order, five at most: seven keys give the first five and "and 2
// more".
std::string KeyList(const PendingBatch& batch) {
    constexpr size_t kNamed = 5;
    std::string list;
    size_t named = 0;
    for (const auto& entry : batch.before) {
        if (named == kNamed) break;
        list += (named++ ? ", '" : "'") + entry.first + "'";
    }
    if (batch.before.size() > kNamed) list += " and " + std::to_string(batch.before.size() - kNamed) + " more";
    return list.empty() ? "nothing" : list;
}

// Commits the transaction, or restores the cache when anything failed. A batch on a read-only
// store has neither a transaction nor a failure, so its changes simply stay in the cache.
void EndBatch(StoreState& s) {
    // Taken out of the state first, so the store is already outside any batch whichever way this
    // returns.
    PendingBatch batch = std::move(s.batch);
    s.batch = {};
    sqlite3* db = s.db.Handle();
    std::string error;
    if (batch.failure.empty() && batch.transactionOpen) {
        if (SqliteDatabase::Execute(db, "COMMIT", error) == SQLITE_OK) return;
        batch.failure = "could not commit (" + error + ")";
    }
    if (batch.failure.empty()) return;
    // SQLite may have rolled the transaction back on its own already (a full disk does).
    if (batch.transactionOpen && !sqlite3_get_autocommit(db)) SqliteDatabase::Execute(db, "ROLLBACK", error);
    for (auto& [key, old] : batch.before) {
        if (old)
            s.cache.insert_or_assign(key, std::move(*old));
        else
            s.cache.erase(key);
    }
    // Readers may have cached values from inside the batch; a new revision makes them read the
    // restored ones.
    s.revision = NextRevision();
    Log::Error("Preference store " + s.db.Path() + ": could not save " + KeyList(batch) + " together: " +
               batch.failure + "; kept the old values");
}

// The type must match exactly, with no conversion: a key saved as int 3 and read as a float gives
// the default.
template <typename T>
T Read(const std::string& key, const T& defaultValue) {
    EnsureOpen();
    const Cache& cache = state().cache;
    const auto found = cache.find(key);
    if (found == cache.end()) return defaultValue;
    const T* value = std::get_if<T>(&found->second);
    return value ? *value : defaultValue;
}

// An empty HOME counts as unset; the user database is asked next, and the working folder is the
// last resort.
std::string HomeFolder() {
    const char* home = std::getenv("HOME");
    if (home && *home) return home;
    if (const passwd* user = getpwuid(getuid()); user && user->pw_dir) return user->pw_dir;
    return ".";
}

}  // namespace

bool PreferenceStore::Open(const std::string& path) {
    Close();
    StoreState& s = state();
    Cache loaded;
    const bool ok = s.db.Open(
        path, "preference store",
        [&](sqlite3* db, std::string& error) {
            // Rows from an earlier call of this callback must not mix with those of the next.
            loaded.clear();
            return SetUpStore(db, path, loaded, error);
        },
        SqliteDatabase::WhenReadOnly::LoadAsItIs);
    // Taken whether or not the open succeeded, so the old store's values never remain.
    s.cache = std::move(loaded);
    s.revision = NextRevision();
    s.readOnlyNoticeDue = s.db.ReadOnly();
    // One statement both adds and replaces: a key already present has its value overwritten in
    // place. These are prepared after the open because the table must exist by then.
    s.upsert = s.db.Prepare(
        "INSERT INTO prefs (key, value) VALUES (?1, ?2) ON CONFLICT (key) DO UPDATE SET value = excluded.value");
    s.remove = s.db.Prepare("DELETE FROM prefs WHERE key = ?1");
    s.removeAll = s.db.Prepare("DELETE FROM prefs");
    return ok;
}

// Forgets the store and everything tied to it. A batch still under way is not committed, and its
// keys are logged.
void PreferenceStore::Close() {
    StoreState& s = state();
    if (s.batch.depth > 0)
        Log::Error("Preference store " + s.db.Path() + ": closed in the middle of saving " + KeyList(s.batch) +
                   "; those changes are lost");
    s.batch = {};
    // A Batch object still alive holds the old number, so its destructor will not touch whatever
    // store is opened next.
    ++s.opening;
    // SQLite cannot fully close a connection that still has unfinalized statements, so they go
    // first.
    s.upsert.reset();
    s.remove.reset();
    s.removeAll.reset();
    s.db.Close();
    s.cache.clear();
    s.revision = NextRevision();
}

bool PreferenceStore::IsOpen() { return state().db.IsOpen(); }

bool PreferenceStore::IsReadOnly() { return state().db.ReadOnly(); }

// Gives true at most once for each open, since asking also clears the flag.
bool PreferenceStore::TakeReadOnlyNotice() { return std::exchange(state().readOnlyNoticeDue, false); }

const std::string& PreferenceStore::Path() { return state().db.Path(); }

std::string PreferenceStore::DefaultPath() {
    namespace fs = std::filesystem;
    const char* xdg = std::getenv("XDG_DATA_HOME");
    // A relative XDG_DATA_HOME is ignored, as it would depend on the working folder. With HOME at
    // /home/me the result is /home/me/.local/share/ramprush/prefs.db.
    const fs::path base = xdg && fs::path(xdg).is_absolute() ? fs::path(xdg) : fs::path(HomeFolder()) / ".local/share";
    return (base / "ramprush" / "prefs.db").string();
}

int PreferenceStore::GetInt(const std::string& key, int defaultValue) { return Read(key, defaultValue); }

float PreferenceStore::GetFloat(const std::string& key, float defaultValue) { return Read(key, defaultValue); }

std::string PreferenceStore::GetString(const std::string& key, const std::string& defaultValue) {
    return Read(key, defaultValue);
}

void PreferenceStore::SetInt(const std::string& key, int value) { Write(key, value); }

void PreferenceStore::SetFloat(const std::string& key, float value) {
    // SQLite stores NaN as NULL, which RowValue would refuse at the next load, so the setting
    // would vanish.
    if (std::isnan(value)) {
        Log::Error("Preference store: cannot save NaN for '" + key + "'; kept the old value");
        return;
    }
    Write(key, value);
}

void PreferenceStore::SetString(const std::string& key, const std::string& value) { Write(key, value); }

std::uint64_t PreferenceStore::Revision() { return state().revision; }

bool PreferenceStore::HasKey(const std::string& key) {
    EnsureOpen();
    return state().cache.contains(key);
}

void PreferenceStore::DeleteKey(const std::string& key) {
    EnsureOpen();
    StoreState& s = state();
    const auto found = s.cache.find(key);
    // Deleting an absent key runs no SQL and keeps the revision.
    if (found == s.cache.end()) return;
    if (s.remove) sqlite3_bind_text(s.remove.get(), 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
    RememberBeforeBatch(s, key);
    if (!Commit(s.remove.get(), "delete '" + key + "'")) return;
    // The iterator is still valid here, as neither remembering nor committing changes the cache.
    s.cache.erase(found);
    s.revision = NextRevision();
}

void PreferenceStore::DeleteAll() {
    EnsureOpen();
    StoreState& s = state();
    // Each key is remembered on its own so a failed batch can bring them all back; outside a batch
    // this does nothing.
    for (const auto& entry : s.cache) RememberBeforeBatch(s, entry.first);
    if (!Commit(s.removeAll.get(), "delete every key")) return;
    s.cache.clear();
    s.revision = NextRevision();
}

// Copies the entries in key order, so later writes do not alter the list.
std::vector<PreferenceStore::Entry> PreferenceStore::All() {
    EnsureOpen();
    std::vector<Entry> entries;
    entries.reserve(state().cache.size());
    for (const auto& [key, value] : state().cache) entries.push_back({key, value});
    return entries;
}

PreferenceStore::Batch::Batch() : exceptionsAtStart_(std::uncaught_exceptions()) {
    EnsureOpen();
    StoreState& s = state();
    storeOpening_ = s.opening;
    // The depth rises even when nothing else is done, to match the destructor's decrement. An
    // inner batch joins the transaction already begun.
    if (s.batch.depth++ > 0 || s.db.ReadOnly()) return;
    std::string error;
    // IMMEDIATE takes the write lock now: a file another program holds fails here, before
    // the event has changed anything.
    if (s.db.Handle() && SqliteDatabase::Execute(s.db.Handle(), "BEGIN IMMEDIATE", error) == SQLITE_OK)
        s.batch.transactionOpen = true;
    else
        s.batch.failure = "could not start saving (" + (s.db.Handle() ? error : "the store is not usable") + ")";
}

PreferenceStore::Batch::~Batch() {
    StoreState& s = state();
    // The store was closed or reopened since this batch began, so there is nothing of its own left
    // to end.
    if (s.opening != storeOpening_ || s.batch.depth == 0) return;
    // Compares counts rather than asking whether any exception is in flight: a batch begun during
    // unwinding starts at 1, and ending at 1 is still a normal end. A rise means this scope is
    // being left by a throw, which fails the whole batch, outer levels included.
    if (std::uncaught_exceptions() > exceptionsAtStart_ && s.batch.failure.empty())
        s.batch.failure = "the game event was cut short by an error";
    if (--s.batch.depth == 0) EndBatch(s);
}

}  // namespace rr
