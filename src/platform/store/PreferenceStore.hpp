#pragma once

#include <string>
#include <variant>
#include <vector>

namespace rr {

// The game's saved data: int, float and string values by case-sensitive key, one SQLite
// file. Every changed value is committed as it is set; reads come from a cache loaded at
// open. Used before Open, it behaves as an open in-memory store. Main thread only.
class PreferenceStore {
public:
    // Opens (creating folders and file as needed) the store at `path`; ":memory:" gives a
    // store that lives only in memory. Closes any store open before. A file that is not a
    // database, or a damaged one, is renamed aside (path + ".corrupt-" + UTC time such as
    // 20261223T031500Z, then "-2", "-3"... if taken) with one error line, and a fresh store
    // is started there. Returns false only if even that fails: the store then lives in
    // memory for this run.
    static bool Open(const std::string& path);
    static void Close();
    static bool IsOpen();
    // The open store's path (":memory:" for memory), empty when closed.
    static const std::string& Path();
    // $XDG_DATA_HOME/ramprush/prefs.db, or ~/.local/share/ramprush/prefs.db when
    // XDG_DATA_HOME is unset, empty or not absolute.
    static std::string DefaultPath();

    // A key holding another type than the one asked for gives the default.
    static int GetInt(const std::string& key, int defaultValue = 0);
    static float GetFloat(const std::string& key, float defaultValue = 0.0f);
    static std::string GetString(const std::string& key, const std::string& defaultValue = "");
    // Setting replaces value and type. A write that fails (or a NaN float, which SQLite
    // cannot keep) logs an error naming the key and keeps the old value.
    static void SetInt(const std::string& key, int value);
    static void SetFloat(const std::string& key, float value);
    static void SetString(const std::string& key, const std::string& value);
    static bool HasKey(const std::string& key);
    static void DeleteKey(const std::string& key);
    static void DeleteAll();

    using Value = std::variant<int, float, std::string>;
    struct Entry {
        std::string key;
        Value value;
    };
    // Every key, sorted by key.
    static std::vector<Entry> All();
};

}  // namespace rr
