#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace rr {

// Where the game's data folder (holding resources/, levels/, settings/) is.
class AssetPaths {
public:
    // Set once at startup; until then Root() is whatever Locate("", nullopt) finds
    // (an empty path when nothing is found). A setting of the process, as the command line
    // gives it: every world in the process reads the same data folder (the files read are
    // cached per engine state, by absolute path).
    static void SetRoot(std::filesystem::path root);
    static std::filesystem::path Root();

    // The folder given by --assets when there is one (it must be an existing directory,
    // else nothing), otherwise the first of <binary dir>/assets,
    // <binary dir>/../share/ramprush/assets and the source tree's assets that holds a
    // resources/ folder. The binary is /proc/self/exe, or argv0 when that cannot be read.
    static std::optional<std::filesystem::path> Locate(const std::string& argv0,
                                                       const std::optional<std::string>& overrideDir);
    // The same search for a binary at a given path.
    static std::optional<std::filesystem::path> LocateFor(const std::filesystem::path& binary,
                                                          const std::optional<std::string>& overrideDir);
    // Empty when neither /proc/self/exe nor argv0 tells.
    static std::filesystem::path RunningBinary(const std::string& argv0);
};

}  // namespace rr
