/*
 * Records named events twice: in a list in memory for the current session and as rows in an SQLite
 * outbox. Open prepares the database, the reusable insert statement and a new session id;
 * CustomEvent then logs the name, adds it to the list, appends the row and trims the outbox once
 * it is past its limit. The functions share one AnalyticsState held by the engine state, whose row
 * count is kept in step with the table so that an event needs no counting query.
 */
#include "platform/sdk/Analytics.hpp"

#include "platform/core/EngineState.hpp"
#include "platform/core/Log.hpp"
#include "platform/store/PreferenceStore.hpp"
#include "platform/store/SqliteDatabase.hpp"

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <random>

namespace rr {
namespace {

struct AnalyticsState {
    static constexpr bool kKeptAcrossRuns = true;
    SqliteDatabase db;
    // Declared after db so that it is destroyed first: a statement has to be finalized before its
    // connection closes.
    SqliteDatabase::Statement insert;
    std::string sessionId;
    std::vector<std::string> sessionEvents;
    long long stored = 0;  // rows in the outbox
};

AnalyticsState& state() { return EngineState::Current().Get<AnalyticsState>(); }

int SetUpOutbox(sqlite3* db, std::string& error) {
    const int rc = SqliteDatabase::Execute(db,
                                           "CREATE TABLE IF NOT EXISTS events (id INTEGER PRIMARY KEY, "
                                           "session TEXT NOT NULL, time TEXT NOT NULL, name TEXT NOT NULL)",
                                           error);
    if (rc != SQLITE_OK) return rc;
    // CREATE TABLE IF NOT EXISTS leaves an existing events table untouched whatever its columns
    // are, so they are checked here, before the insert is prepared against them.
    if (SqliteDatabase::HasColumns(db, "events", {"id", "session", "time", "name"})) return SQLITE_OK;
    error = "its events table has the wrong columns";
    return SQLITE_CORRUPT;
}

std::string NewSessionId() {
    std::random_device random;
    // Two 32-bit draws make 64 bits, printed as 16 hexadecimal digits with leading zeros; the 17th
    // byte of the buffer is for the terminator.
    const std::uint64_t bits = (std::uint64_t{random()} << 32) ^ random();
    char text[17];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(bits));
    return text;
}

std::string UtcNow() {
    using namespace std::chrono;
    const auto now = system_clock::now();
    const std::time_t seconds = system_clock::to_time_t(now);
    // The part of the second that the calendar time drops: 1700000000123 ms since the epoch gives
    // 123, printed as ".123Z".
    const auto millis = duration_cast<milliseconds>(now.time_since_epoch()).count() % 1000;
    std::tm utc{};
    gmtime_r(&seconds, &utc);
    char text[40];
    const size_t length = std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%S", &utc);
    std::snprintf(text + length, sizeof text - length, ".%03dZ", static_cast<int>(millis));
    return text;
}

void BindText(sqlite3_stmt* statement, int index, const std::string& text) {
    // SQLITE_STATIC makes SQLite keep the pointer without copying, so the text must stay alive and
    // unchanged until the statement has been stepped and its bindings replaced or cleared.
    sqlite3_bind_text(statement, index, text.data(), static_cast<int>(text.size()), SQLITE_STATIC);
}

// Returns what went wrong, or "" once the event is in the outbox.
std::string Append(const std::string& name) {
    AnalyticsState& s = state();
    sqlite3_stmt* insert = s.insert.get();
    if (!insert) return "the outbox is not usable";
    // A named local, since the binding points into it until the step is done.
    const std::string time = UtcNow();
    BindText(insert, 1, s.sessionId);
    BindText(insert, 2, time);
    BindText(insert, 3, name);
    // The message is taken before the reset and clear below, while it still belongs to this step.
    const std::string error = sqlite3_step(insert) == SQLITE_DONE ? "" : s.db.ErrorMessage();
    sqlite3_reset(insert);
    // Resetting alone keeps the bindings, which would go on pointing at strings that end with this
    // call.
    sqlite3_clear_bindings(insert);
    return error;
}

long long CountStored() {
    SqliteDatabase::Statement count = state().db.Prepare("SELECT COUNT(*) FROM events");
    if (!count || sqlite3_step(count.get()) != SQLITE_ROW) return 0;
    return sqlite3_column_int64(count.get(), 0);
}

// Nothing sends the outbox yet: past its limit the oldest tenth goes at once, so the line
// that says so comes once per hundred events rather than with each.
void KeepWithinLimit() {
    AnalyticsState& s = state();
    if (s.stored <= Analytics::kOutboxLimit) return;
    // Cuts down to nine tenths of the limit: with 1001 rows stored, 1001 - 900 = 101 go and 900
    // stay, so the next cut comes 101 events later.
    const long long drop = s.stored - Analytics::kOutboxLimit * 9 / 10;
    SqliteDatabase::Statement remove =
        s.db.Prepare("DELETE FROM events WHERE id IN (SELECT id FROM events ORDER BY id LIMIT ?1)");
    if (!remove) return;
    sqlite3_bind_int64(remove.get(), 1, drop);
    if (sqlite3_step(remove.get()) != SQLITE_DONE) {
        Log::Error("Analytics outbox " + s.db.Path() + ": could not drop old events (" + s.db.ErrorMessage() + ")");
        return;
    }
    // Counted afresh from the table, so the figure follows what was really deleted.
    s.stored = CountStored();
    Log::Info("Analytics outbox " + s.db.Path() + ": full, dropped the " + std::to_string(drop) +
              " oldest unsent events (it keeps at most " + std::to_string(Analytics::kOutboxLimit) + ")");
}

void NoteSessionEvent(const std::string& name) {
    std::vector<std::string>& names = state().sessionEvents;
    // At 1000 names the first 500 go and the new one makes 501, so the costly shift of the vector
    // is rare.
    if (names.size() >= Analytics::kSessionEventLimit) names.erase(names.begin(), names.begin() + names.size() / 2);
    names.push_back(name);
}

}  // namespace

bool Analytics::Open(const std::string& path) {
    Close();
    AnalyticsState& s = state();
    const bool ok = s.db.Open(path, "analytics outbox", SetUpOutbox);
    // Prepared even when Open returned false, because the outbox then lives in memory and still
    // takes events.
    s.insert = s.db.Prepare("INSERT INTO events (session, time, name) VALUES (?1, ?2, ?3)");
    s.sessionId = NewSessionId();
    s.sessionEvents.clear();
    // An existing file may bring rows from earlier sessions; they count towards the limit and may
    // be trimmed at once.
    s.stored = CountStored();
    KeepWithinLimit();
    return ok;
}

void Analytics::Close() {
    AnalyticsState& s = state();
    // The statement goes first: SQLite does not fully close a connection that still has
    // unfinalized statements.
    s.insert.reset();
    s.db.Close();
}

std::string Analytics::PathBeside(const std::string& prefsPath) {
    if (prefsPath == SqliteDatabase::kMemory) return SqliteDatabase::kMemory;
    if (prefsPath == PreferenceStore::DefaultPath())
        return (std::filesystem::path(prefsPath).parent_path() / "analytics.db").string();
    return prefsPath + ".analytics";
}

void Analytics::CustomEvent(const std::string& name) {
    AnalyticsState& s = state();
    // Must come before the event is noted, because Open clears the session list and draws the
    // session id that the row will carry.
    if (!s.db.IsOpen()) Open(SqliteDatabase::kMemory);
    Log::Info("Analytics event: " + name);
    // Noted before the row is written, so SessionEvents includes an event even when the outbox
    // refuses it.
    NoteSessionEvent(name);
    const std::string error = Append(name);
    if (!error.empty()) {
        Log::Error("Analytics outbox " + s.db.Path() + ": could not record event '" + name + "' (" + error + ")");
        return;
    }
    ++s.stored;
    KeepWithinLimit();
}

const std::vector<std::string>& Analytics::SessionEvents() { return state().sessionEvents; }

const std::string& Analytics::SessionId() { return state().sessionId; }

std::vector<std::string> Analytics::StoredEvents(const std::string& sessionId) {
    std::vector<std::string> names;
    SqliteDatabase::Statement select = state().db.Prepare("SELECT name FROM events WHERE session = ?1 ORDER BY id");
    if (!select) return names;
    BindText(select.get(), 1, sessionId);
    // The column text is valid only until the next step, so each name is copied into the vector at
    // once.
    while (sqlite3_step(select.get()) == SQLITE_ROW)
        names.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(select.get(), 0)));
    return names;
}

}  // namespace rr
