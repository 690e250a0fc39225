/*
 * Stores one yes-or-no consent answer in a small JSON file. Load tells a missing file, which is
 * silent, from a malformed one, which is logged; both give no answer. Save and Forget report
 * failures only in the log, so callers carry on regardless, and with an empty path all three do
 * nothing.
 */
#include "platform/sdk/ConsentStorage.hpp"

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <system_error>

#include "platform/core/Log.hpp"
#include "platform/core/PlainFile.hpp"
#include "platform/store/PreferenceStore.hpp"
#include "platform/store/SqliteDatabase.hpp"

namespace rr {
namespace {
constexpr const char* kAnswerKey = "consentGiven";
}  // namespace

std::string ConsentStorage::PathBeside(const std::string& prefsPath) {
    if (prefsPath.empty() || prefsPath == SqliteDatabase::kMemory) return {};
    if (prefsPath == PreferenceStore::DefaultPath())
        return (std::filesystem::path(prefsPath).parent_path() / "consent.json").string();
    return prefsPath + ".consent";
}

std::optional<bool> ConsentStorage::Load() const {
    if (path_.empty()) return std::nullopt;
    std::ifstream in(path_);
    if (!in) return std::nullopt;  // nothing answered yet
    // With exceptions off, broken JSON yields a discarded value that is not an object, so it falls
    // through to the error line below.
    const nlohmann::json stored = nlohmann::json::parse(in, nullptr, /*allow_exceptions=*/false);
    if (stored.is_object() && stored.contains(kAnswerKey) && stored[kAnswerKey].is_boolean())
        return stored[kAnswerKey].get<bool>();
    Log::Error(path_ + ": not a stored consent answer (expected {\"" + kAnswerKey +
               "\": true or false}); the consent form will ask again");
    return std::nullopt;
}

void ConsentStorage::Save(bool consentGiven) const {
    if (path_.empty()) return;
    const std::filesystem::path target(path_);
    // In the same directory as the target, so the rename stays within one file system and can
    // replace the old answer in one step.
    const std::filesystem::path temporary = target.string() + ".new";
    std::error_code error;
    // A failure here is not reported by itself; the write below then fails and logs it.
    if (target.has_parent_path()) std::filesystem::create_directories(target.parent_path(), error);
    std::string written;
    if (!PlainFile::Write(temporary, nlohmann::json{{kAnswerKey, consentGiven}}.dump() + "\n", written)) {
        Log::Error("Cannot write the consent answer: " + written);
        return;
    }
    std::filesystem::rename(temporary, target, error);
    if (error) Log::Error("Cannot keep the consent answer in " + path_ + ": " + error.message());
}

void ConsentStorage::Forget() const {
    if (path_.empty()) return;
    std::error_code error;
    // Removing a file that does not exist is not an error, so forgetting an answer never given
    // stays silent.
    std::filesystem::remove(path_, error);
    if (error) Log::Error("Cannot forget the consent answer in " + path_ + ": " + error.message());
}

}  // namespace rr
