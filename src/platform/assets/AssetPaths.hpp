#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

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
    // else nothing), otherwise the first of Candidates() that holds a resources/ folder.
    // The binary is /proc/self/exe, or argv0 when that cannot be read.
    static std::optional<std::filesystem::path> Locate(const std::string& argv0,
                                                       const std::optional<std::string>& overrideDir);
    // Where a binary at this path looks for its data, in order: <binary dir>/assets, the
    // installed data folder (<binary dir>/../share/ramprush), and, for a binary in the build
    // tree only, the source tree's assets. An installed program never reads the tree it
    // was built from.
    static std::vector<std::filesystem::path> Candidates(const std::filesystem::path& binary);
    // The same search for a binary at a given path.
    static std::optional<std::filesystem::path> LocateFor(const std::filesystem::path& binary,
                                                          const std::optional<std::string>& overrideDir);
    // Empty when neither /proc/self/exe nor argv0 tells.
    static std::filesystem::path RunningBinary(const std::string& argv0);
};

}  // namespace rr
