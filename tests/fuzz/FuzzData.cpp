/*
 * Gives each fuzzed input a fresh engine state and lets it replace files in a temporary copy of
 * the assets, which all inputs of the process share. Plant remembers what a file held before
 * overwriting it, and the destructor puts that back, so the next input finds the folder's files as
 * they were. The two checks turn a broken promise into an abort, which a fuzzer or the replay
 * program sees as a crash.
 */
#include "fuzz/FuzzData.hpp"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <stdexcept>

#include "platform/assets/AssetPaths.hpp"

namespace fs = std::filesystem;

namespace rr::fuzz {
namespace {

std::string ReadFile(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteFile(const fs::path& file, std::string_view bytes) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!out) FuzzData::Fail("cannot write " + file.string());
}

// The copy lives as long as the process and goes with it.
struct DataCopy {
    fs::path root;
    DataCopy() {
        std::string pattern = (fs::temp_directory_path() / "rr-fuzz-XXXXXX").string();
        if (!mkdtemp(pattern.data())) FuzzData::Fail("cannot make a temp folder");
        root = fs::path(pattern) / "assets";
        fs::copy(RAMPRUSH_SOURCE_ASSETS, root, fs::copy_options::recursive);
        // Set after the copy is complete, so asset paths lead to the copy and planted bytes don't
        // touch the source folder.
        AssetPaths::SetRoot(root);
    }
    ~DataCopy() {
        std::error_code ec;
        fs::remove_all(root.parent_path(), ec);
    }
};

}  // namespace

// The scope refers to the state, so the state is created first. Calling Root here makes the copy
// before any target asks for an asset.
FuzzData::FuzzData() : state_(EngineState::Create()), scope_(*state_) { Root(); }

FuzzData::~FuzzData() {
    // Newest first: if one file was planted twice, the second entry holds the first input's bytes
    // and the first entry the real content, which must be written last.
    for (auto it = planted_.rbegin(); it != planted_.rend(); ++it) {
        std::error_code ec;
        if (it->second) WriteFile(it->first, *it->second);
        else fs::remove(it->first, ec);
    }
}

const fs::path& FuzzData::Root() {
    static const DataCopy copy;
    return copy.root;
}

void FuzzData::Plant(const std::string& relative, std::string_view bytes) {
    const fs::path file = Root() / relative;
    std::error_code ec;
    fs::create_directories(file.parent_path(), ec);
    std::optional<std::string> before;
    // Stays empty for a file that did not exist, which tells the destructor to remove it; an
    // existing empty file is kept as an empty string and written back.
    if (fs::exists(file, ec)) before = ReadFile(file);
    planted_.emplace_back(file, std::move(before));
    WriteFile(file, bytes);
}

void FuzzData::RequireOneLine(const std::exception& error, const std::string& file) {
    const std::string text = error.what();
    if (text.find_first_of("\r\n") != std::string::npos) Fail("an error of more than one line: " + text);
    if (!file.empty() && !text.starts_with(file + ": ")) Fail("an error that does not begin with \"" + file + ": \": " + text);
}

void FuzzData::Fail(const std::string& what) {
    std::fprintf(stderr, "fuzz target failed: %s\n", what.c_str());
    std::abort();
}

}  // namespace rr::fuzz
