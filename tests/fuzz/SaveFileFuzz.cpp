// Any bytes as the save file: it opens (a damaged one set aside for a fresh store), every
// key it holds can be read, and a value set then is read back and is there when the save is
// opened again, unless the save was opened read-only (a header that forbids writing, say),
// which the store announces, or the write failed with an error line naming the key: a value
// is never lost without a word.
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "fuzz/FuzzData.hpp"
#include "fuzz/FuzzTarget.hpp"
#include "platform/core/Log.hpp"
#include "platform/store/PreferenceStore.hpp"

namespace fs = std::filesystem;

namespace {

// A folder of its own for each input, with whatever the store set aside in it.
struct SaveFolder {
    fs::path path;
    SaveFolder() {
        std::string pattern = (fs::temp_directory_path() / "rr-fuzz-save-XXXXXX").string();
        if (!mkdtemp(pattern.data())) rr::fuzz::FuzzData::Fail("cannot make a temp folder");
        path = pattern;
    }
    ~SaveFolder() {
        std::error_code ec;
        fs::remove_all(path, ec);
    }
};

bool ErrorNames(const std::string& key) {
    for (const rr::LogLine& line : rr::Log::History())
        if (line.level == rr::LogLevel::Error && line.text.find(key) != std::string::npos) return true;
    return false;
}

}  // namespace

RR_FUZZ_TARGET(save_file) {
    rr::fuzz::FuzzData data;
    const SaveFolder folder;
    const std::string file = (folder.path / "prefs.db").string();
    std::ofstream(file, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    using rr::PreferenceStore;
    const bool onDisk = PreferenceStore::Open(file);
    for (const PreferenceStore::Entry& entry : PreferenceStore::All()) PreferenceStore::HasKey(entry.key);
    PreferenceStore::SetInt("fuzz.check", 7);
    const bool kept = PreferenceStore::GetInt("fuzz.check") == 7;
    if (!kept && !ErrorNames("fuzz.check")) rr::fuzz::FuzzData::Fail("a value set is lost without an error line");
    const bool readOnly = PreferenceStore::IsReadOnly();
    if (readOnly && !PreferenceStore::TakeReadOnlyNotice()) rr::fuzz::FuzzData::Fail("a read-only save is not announced");
    PreferenceStore::Close();
    if (!onDisk || !kept || readOnly) return;
    PreferenceStore::Open(file);
    if (PreferenceStore::GetInt("fuzz.check") != 7) rr::fuzz::FuzzData::Fail("a value set is lost when the save is opened again");
    PreferenceStore::Close();
}
