#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace rr {

// Custom analytics events ("level_start1"), appended to a local SQLite outbox, one row per
// event: id, session, time (UTC ISO-8601 text with milliseconds) and name. A session is one
// Open: it gets a fresh random id. Main thread only.
class Analytics {
public:
    // Nothing sends the outbox: it keeps at most this many events, dropping the oldest (logged).
    static constexpr long long kOutboxLimit = 1000;
    // SessionEvents keeps the newest; past this many the older half is forgotten.
    static constexpr size_t kSessionEventLimit = 1000;

    // ":memory:" keeps the outbox in memory. A damaged file is renamed aside like the
    // preference store's, with an error line, and a fresh outbox started. Returns false only
    // when no file could be used (the outbox then lives in memory).
    static bool Open(const std::string& path);
    static void Close();
    // "<dir>/analytics.db" for the default store path, "<prefsfile>.analytics" for any
    // other store file, ":memory:" for ":memory:".
    static std::string PathBeside(const std::string& prefsPath);
    // Appends the event (opening ":memory:" first if nothing is open) and logs
    // "Analytics event: <name>".
    static void CustomEvent(const std::string& name);
    // Names sent since the last Open, in order (the newest kSessionEventLimit at most).
    static const std::vector<std::string>& SessionEvents();
    // Empty until the first Open.
    static const std::string& SessionId();
    // The names the outbox holds for a session, in order (empty when nothing is open).
    static std::vector<std::string> StoredEvents(const std::string& sessionId);
};

}  // namespace rr
