#pragma once

#include <functional>
#include <string>
#include <vector>

namespace rr {

enum class LogLevel { Info, Error, Exception };

struct LogLine {
    LogLevel level;
    std::string text;
};

// The engine's log. Lines are kept until someone takes them (the scenario runner's
// `state` does) and, when echo is on, also written to stderr as they arrive.
class Log {
public:
    static void Info(const std::string& text);
    static void Error(const std::string& text);
    static void Exception(const std::string& text);
    static void Write(LogLevel level, const std::string& text);

    static void SetEcho(bool on);
    // Lines written since the last call, oldest first.
    static std::vector<LogLine> TakeLines();
    // Every line ever written since the last Clear (tests look for a line).
    static const std::vector<LogLine>& History();
    static bool Contains(const std::string& fragment);
    static void Clear();

    using Listener = std::function<void(const LogLine&)>;
    static int AddListener(Listener listener);
    static void RemoveListener(int id);

    static const char* LevelName(LogLevel level);
};

}  // namespace rr
