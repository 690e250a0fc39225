#pragma once

#include <optional>
#include <string>

namespace rr {

// Where the consent service keeps the player's answer between runs, the way the real
// service keeps it on the device: a small file of its own beside the save file, not the
// game's preferences. An empty path keeps it for the life of the service only.
//   {"consentGiven": true}
class ConsentStorage {
public:
    explicit ConsentStorage(std::string path = {}) : path_(std::move(path)) {}

    // The file beside a save file: consent.json next to the default save, FILE.consent next
    // to any other, and none (memory only) for an in-memory save.
    static std::string PathBeside(const std::string& prefsPath);

    // The stored answer, if any. A file that cannot be read gets one error line and counts
    // as no answer (it is left alone; the next answer replaces it).
    std::optional<bool> Load() const;
    // Writes the answer (through a temporary file, so a crash never leaves half of one).
    void Save(bool consentGiven) const;
    void Forget() const;
    const std::string& Path() const { return path_; }

private:
    std::string path_;
};

}  // namespace rr
