/*
 * Finds the data folder and remembers it for the process. SetRoot stores a given folder; otherwise
 * the first call of Root searches through Locate, which works out the binary's path and leaves the
 * choice of folder to LocateFor. The stored path and its flag are shared by all threads and
 * guarded by one mutex.
 */
#include "platform/assets/AssetPaths.hpp"

#include <algorithm>
#include <mutex>
#include <vector>

namespace fs = std::filesystem;

namespace rr {
namespace {

struct RootState {
    std::mutex mutex;
    bool set = false;
    fs::path root;
};

RootState& rootState() {
    static RootState s;
    return s;
}

// A path that cannot be examined counts as no directory instead of throwing.
bool isDirectory(const fs::path& path) {
    std::error_code ec;
    return fs::is_directory(path, ec);
}

fs::path tidy(const fs::path& path) {
    std::error_code ec;
    fs::path result = fs::weakly_canonical(fs::absolute(path, ec), ec);
    return ec ? path : result;
}

// A binary under the build folder is a developer's run, which reads the source tree's data.
bool inBuildTree(const fs::path& binary) {
    const fs::path build = tidy(RAMPRUSH_BUILD_TREE);
    const fs::path dir = tidy(binary).parent_path();
    // Compares whole path components, so a binary in /a/build2 is not taken to be inside /a/build,
    // as a plain text prefix would suggest.
    const auto [end, rest] = std::mismatch(build.begin(), build.end(), dir.begin(), dir.end());
    return end == build.end();
}

}  // namespace

void AssetPaths::SetRoot(fs::path root) {
    auto& s = rootState();
    std::lock_guard lock(s.mutex);
    s.root = std::move(root);
    s.set = true;
}

fs::path AssetPaths::Root() {
    auto& s = rootState();
    std::lock_guard lock(s.mutex);
    if (!s.set) {
        // A failed search is remembered too, as an empty path, and is not repeated on later calls.
        s.root = Locate("", std::nullopt).value_or(fs::path());
        s.set = true;
    }
    return s.root;
}

std::optional<fs::path> AssetPaths::Locate(const std::string& argv0, const std::optional<std::string>& overrideDir) {
    return LocateFor(RunningBinary(argv0), overrideDir);
}

std::optional<fs::path> AssetPaths::LocateFor(const fs::path& binary, const std::optional<std::string>& overrideDir) {
    if (overrideDir) {
        // A bad override ends the search; falling back to another folder would hide the mistake.
        if (!isDirectory(*overrideDir)) return std::nullopt;
        return tidy(*overrideDir);
    }
    for (const fs::path& candidate : Candidates(binary)) {
        if (isDirectory(candidate / "resources")) return tidy(candidate);
    }
    return std::nullopt;
}

std::vector<fs::path> AssetPaths::Candidates(const fs::path& binary) {
    std::vector<fs::path> candidates;
    if (!binary.empty()) {
        const fs::path dir = binary.parent_path();
        candidates.push_back(tidy(dir / "assets"));
        candidates.push_back(tidy(dir / RAMPRUSH_DATA_FROM_BINARY));
        if (inBuildTree(binary)) candidates.push_back(tidy(RAMPRUSH_SOURCE_ASSETS));
    }
    return candidates;
}

fs::path AssetPaths::RunningBinary(const std::string& argv0) {
    std::error_code ec;
    fs::path self = fs::read_symlink("/proc/self/exe", ec);
    if (!ec && !self.empty()) return self;
    // A bare name came from a PATH search, which tells nothing about the folder.
    if (argv0.find('/') == std::string::npos) return {};
    return tidy(argv0);
}

}  // namespace rr
