#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace rr {

// Writes the game's own files (pictures, small answers) without following a symbolic link
// at the file's name: a link planted where a file is to go could otherwise point the write
// at any file the player can change.
class PlainFile {
public:
    // Creates or replaces `file` with `bytes`; false with what went wrong in `error`
    // ("<file> is a symbolic link; not written") when it cannot.
    static bool Write(const std::filesystem::path& file, std::string_view bytes, std::string& error);
};

}  // namespace rr
