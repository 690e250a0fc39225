#pragma once

#include <cstdint>
#include <string>
#include <variant>
#include <vector>

namespace rr {

// The game's saved data: int, float and string values by case-sensitive key, one SQLite
// file. Every changed value is committed as it is set, or with the rest of its Batch;
// reads come from a cache loaded at open. Used before Open, it behaves as an open
// in-memory store. Main thread only.
class PreferenceStore {
public:
    // Opens (creating folders and file as needed) the store at `path`; ":memory:" gives a
    // store that lives only in memory. Closes any store open before. A file that is not a
    // database, or a damaged one, is renamed aside (path + ".corrupt-" + UTC time such as
    // 20261223T031500Z, then "-2", "-3"... if taken) with one error line, and a fresh store
    // is started there. Returns false only if even that fails: the store then lives in
    // memory for this run. A save the player cannot write (the file, or its folder) is
    // loaded read-only with one line saying so: values set then last for this run only and
    // the file is left as it was. The file and its journals are never reached through a
    // symbolic link: a link gets one line and a store in memory.
    static bool Open(const std::string& path);
    static void Close();
    static bool IsOpen();
    // Open on a save that is read but never written.
    static bool IsReadOnly();
    // True once after a read-only open: the menu then tells the player too.
    static bool TakeReadOnlyNotice();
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
    // Changes whenever any value may have changed (a write, a delete, a batch put back, an
    // open or close): what is worked out from stored values can be kept until it moves.
    static std::uint64_t Revision();

    using Value = std::variant<int, float, std::string>;
    struct Entry {
        std::string key;
        Value value;
    };
    // Every key, sorted by key.
    static std::vector<Entry> All();

    // Makes the writes of one game event (a finish's cash, stars and unlocked level) reach
    // the file together or not at all: a kill in between leaves the file as before. Reads
    // inside see the batch's writes. Batches nest; the outermost commits when it ends. If
    // any write of it fails, or its scope is left by an exception, none of its writes is
    // kept (the values read are the old ones again) and one error line says so.
    class Batch {
    public:
        Batch();
        ~Batch();
        Batch(const Batch&) = delete;
        Batch& operator=(const Batch&) = delete;

    private:
        int exceptionsAtStart_;
        unsigned storeOpening_;
    };
};

}  // namespace rr
