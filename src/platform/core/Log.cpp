/*
 * Stores each line in two lists of the current engine state, then passes it to the listeners. One
 * list is emptied by whoever takes the lines; the other stays for searching until Clear. Info,
 * Error and Exception all end in Write, which does the echo, the storing and the notifying in that
 * order.
 */
#include "platform/core/Log.hpp"

#include <cstdio>
#include <map>

#include "platform/core/EngineState.hpp"

namespace rr {
namespace {

struct LogState {
    // Keeps the lines, the echo setting and the listeners through EndRun; only a full Reset or the
    // state's end drops them.
    static constexpr bool kKeptAcrossRuns = true;
    bool echo = false;
    std::vector<LogLine> pending;
    std::vector<LogLine> history;
    std::map<int, Log::Listener> listeners;
    int nextListener = 1;
};

LogState& state() { return EngineState::Current().Get<LogState>(); }

// Long runs (the demo, soak scenarios) must not grow the history without bound.
constexpr size_t kHistoryLimit = 10000;

}  // namespace

void Log::Info(const std::string& text) { Write(LogLevel::Info, text); }
void Log::Error(const std::string& text) { Write(LogLevel::Error, text); }
void Log::Exception(const std::string& text) { Write(LogLevel::Exception, text); }

void Log::Write(LogLevel level, const std::string& text) {
    auto& s = state();
    LogLine line{level, text};
    if (s.echo) {
        if (level == LogLevel::Info)
            std::fprintf(stderr, "%s\n", text.c_str());
        else
            std::fprintf(stderr, "[%s] %s\n", LevelName(level), text.c_str());
    }
    // Each list is trimmed on its own. At 10000 lines the oldest is erased before the new one goes
    // in, so the size stays at 10000.
    if (s.pending.size() >= kHistoryLimit) s.pending.erase(s.pending.begin());
    s.pending.push_back(line);
    if (s.history.size() >= kHistoryLimit) s.history.erase(s.history.begin());
    s.history.push_back(line);
    // Listeners run last, so one that looks in the history already finds this line.
    for (auto& [id, listener] : s.listeners) listener(line);
}

void Log::SetEcho(bool on) { state().echo = on; }

std::vector<LogLine> Log::TakeLines() {
    std::vector<LogLine> out;
    // The swap leaves pending empty and does not touch the history.
    out.swap(state().pending);
    return out;
}

const std::vector<LogLine>& Log::History() { return state().history; }

bool Log::Contains(const std::string& fragment) {
    for (const auto& line : state().history)
        if (line.text.find(fragment) != std::string::npos) return true;
    return false;
}

// Listeners and the echo setting stay as they are.
void Log::Clear() {
    state().pending.clear();
    state().history.clear();
}

int Log::AddListener(Listener listener) {
    auto& s = state();
    // Ids count up from 1 and are not reused within a state, so removing an old id cannot hit a
    // newer listener.
    int id = s.nextListener++;
    s.listeners[id] = std::move(listener);
    return id;
}

void Log::RemoveListener(int id) { state().listeners.erase(id); }

const char* Log::LevelName(LogLevel level) {
    switch (level) {
        case LogLevel::Info: return "info";
        case LogLevel::Error: return "error";
        case LogLevel::Exception: return "exception";
    }
    return "info";
}

}  // namespace rr
