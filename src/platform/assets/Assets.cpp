/*
 * Reads the JSON files of the data folder and keeps a cache of loaded values for each engine
 * state. Reads by relative path first check that the path stays inside the folder, then that the
 * file exists, and parseFile turns read and syntax errors into an AssetError with the path as
 * given. The cache is separate from these reads: Cached looks a value up and Store adds one, each
 * taking the lock on its own, so two threads may both miss and build the same value.
 */
#include "platform/assets/Assets.hpp"

#include <fstream>
#include <map>
#include <mutex>
#include <sstream>
#include <utility>

#include "platform/assets/AssetPaths.hpp"
#include "platform/core/EngineState.hpp"
#include "platform/core/Log.hpp"

namespace fs = std::filesystem;

namespace rr {
namespace {

using CacheKey = std::pair<fs::path, std::type_index>;

// The type is part of the key, so one file can have a cached value for each C++ type. Values are
// held as shared_ptr<const void>, which still destroys them as the type they were created with.
struct Cache {
    static constexpr bool kKeptAcrossRuns = true;
    std::mutex mutex;
    std::map<CacheKey, std::shared_ptr<const void>> entries;
};

Cache& cache() { return EngineState::Current().Get<Cache>(); }

// nlohmann says "[json.exception.parse_error.101] parse error at line 4, column 7: syntax
// error ..."; keep the part from the position on.
std::string parseProblem(const nlohmann::json::parse_error& e) {
    const std::string text = e.what();
    const std::size_t at = text.find("at line ");
    if (at != std::string::npos) return text.substr(at + 3);
    const std::size_t tag = text.find("] ");
    return tag == std::string::npos ? text : text.substr(tag + 2);
}

// Any other JSON error ("[json.exception.out_of_range.406] number overflow parsing '1e999'")
// loses its tag.
std::string jsonProblem(const nlohmann::json::exception& e) {
    const std::string text = e.what();
    const std::size_t tag = text.find("] ");
    return tag == std::string::npos ? text : text.substr(tag + 2);
}

// An empty file gives an empty text, not nullopt, so it is the parser that reports it.
std::optional<std::string> readText(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream text;
    text << in.rdbuf();
    if (in.bad()) return std::nullopt;
    return text.str();
}

nlohmann::json parseFile(const fs::path& path, const std::string& relativePath) {
    std::error_code ec;
    // Tested before opening, because on Linux a folder can be opened as a stream and fails only
    // when read.
    if (fs::is_directory(path, ec)) throw AssetError(relativePath, "", "is a folder, not a file");
    std::optional<std::string> text = readText(path);
    if (!text) throw AssetError(relativePath, "", "cannot be read");
    try {
        return nlohmann::json::parse(*text);
    } catch (const nlohmann::json::parse_error& e) {
        throw AssetError(relativePath, "", parseProblem(e));
    } catch (const nlohmann::json::exception& e) {
        throw AssetError(relativePath, "", jsonProblem(e));
    }
}

// Data files refer to each other by paths under the data folder; one that climbs out of it
// or names an absolute place would let a file read anything on the machine.
void requireInside(const std::string& relativePath) {
    const fs::path path(relativePath);
    // Resolves ".." in the text of the path: "levels/../ui/a.json" becomes "ui/a.json" and passes,
    // while "a/../../b" becomes "../b" and is refused.
    const fs::path normal = path.lexically_normal();
    const bool leaves = path.has_root_path() || (!normal.empty() && *normal.begin() == "..");
    if (leaves) throw AssetError(relativePath, "", "leaves the data folder");
}

bool fileExists(const fs::path& path) {
    std::error_code ec;
    return fs::exists(path, ec);
}

void requireObject(const nlohmann::json& json, const std::string& relativePath) {
    if (!json.is_object())
        throw AssetError(relativePath, "top level", "expected an object, got " + JsonReader::Describe(json));
}

}  // namespace

std::string Assets::ResourcePath(const std::string& name) { return "resources/" + name + ".json"; }

fs::path Assets::AbsoluteResourceFile(const std::string& name) { return AssetPaths::Root() / ResourcePath(name); }

nlohmann::json Assets::ReadJsonFile(const std::string& relativePath) {
    requireInside(relativePath);
    const fs::path path = AssetPaths::Root() / relativePath;
    if (!fileExists(path)) throw AssetError(relativePath, "", "not found in " + AssetPaths::Root().string());
    return parseFile(path, relativePath);
}

// Only a missing file gives nullopt; one that is there but cannot be read or parsed throws.
std::optional<nlohmann::json> Assets::ReadJsonFileIfThere(const fs::path& file) {
    if (!fileExists(file)) return std::nullopt;
    return parseFile(file, file.string());
}

nlohmann::json Assets::ReadObjectFile(const std::string& relativePath) {
    nlohmann::json json = ReadJsonFile(relativePath);
    requireObject(json, relativePath);
    return json;
}

nlohmann::json Assets::ReadObjectFileAt(const fs::path& file) {
    std::optional<nlohmann::json> json = ReadJsonFileIfThere(file);
    if (!json) throw AssetError(file.string(), "", "not found");
    requireObject(*json, file.string());
    return *std::move(json);
}

// A missing file gives nullopt quietly and one of another type gives it with a log line, so a
// caller can go on without the resource. A broken file throws.
std::optional<nlohmann::json> Assets::ReadResource(const std::string& name, const std::string& expectedType) {
    const std::string relativePath = ResourcePath(name);
    requireInside(relativePath);
    const fs::path path = AssetPaths::Root() / relativePath;
    if (!fileExists(path)) return std::nullopt;
    nlohmann::json json = parseFile(path, relativePath);
    requireObject(json, relativePath);
    const std::string type = JsonReader(json, relativePath).String("type");
    if (type != expectedType) {
        Log::Info(relativePath + ": holds \"" + type + "\", not \"" + expectedType + "\"; not loaded");
        return std::nullopt;
    }
    return json;
}

// Values still held by callers live on through their own shared pointers.
void Assets::ClearCache() {
    auto& c = cache();
    std::lock_guard lock(c.mutex);
    c.entries.clear();
}

std::shared_ptr<const void> Assets::Cached(const fs::path& file, std::type_index type) {
    auto& c = cache();
    std::lock_guard lock(c.mutex);
    auto found = c.entries.find(CacheKey(file, type));
    return found == c.entries.end() ? nullptr : found->second;
}

std::shared_ptr<const void> Assets::Store(const fs::path& file, std::type_index type,
                                          std::shared_ptr<const void> value) {
    auto& c = cache();
    std::lock_guard lock(c.mutex);
    // If another caller stored a value for this key first, that one stays and is returned, and the
    // new one is dropped. Callers should go on with the returned pointer so that all share one
    // object.
    return c.entries.try_emplace(CacheKey(file, type), std::move(value)).first->second;
}

}  // namespace rr
