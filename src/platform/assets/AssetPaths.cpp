#include "platform/assets/AssetPaths.hpp"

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

bool isDirectory(const fs::path& path) {
    std::error_code ec;
    return fs::is_directory(path, ec);
}

fs::path tidy(const fs::path& path) {
    std::error_code ec;
    fs::path result = fs::weakly_canonical(fs::absolute(path, ec), ec);
    return ec ? path : result;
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
        if (!isDirectory(*overrideDir)) return std::nullopt;
        return tidy(*overrideDir);
    }
    std::vector<fs::path> candidates;
    if (!binary.empty()) {
        const fs::path dir = binary.parent_path();
        candidates.push_back(dir / "assets");
        candidates.push_back(dir / ".." / "share" / "ramprush" / "assets");
    }
    candidates.emplace_back(RAMPRUSH_SOURCE_ASSETS);
    for (const fs::path& candidate : candidates) {
        if (isDirectory(candidate / "resources")) return tidy(candidate);
    }
    return std::nullopt;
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
