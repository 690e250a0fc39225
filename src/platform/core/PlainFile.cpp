/*
 * Writes a whole buffer to a file through POSIX calls and reports failure as text. The file is
 * truncated on opening, so a write that fails midway leaves a partial file.
 */
#include "platform/core/PlainFile.hpp"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace rr {
namespace {

std::string Failed(const std::filesystem::path& file, int error) {
    // O_NOFOLLOW makes open fail with ELOOP when the last part of the path is a link.
    if (error == ELOOP) return file.string() + " is a symbolic link; not written";
    return "cannot write " + file.string() + ": " + std::strerror(error);
}

bool WriteAll(int fd, std::string_view bytes) {
    // write may take fewer bytes than asked, so the loop goes on with the remainder and retries
    // after a signal.
    while (!bytes.empty()) {
        const ssize_t written = ::write(fd, bytes.data(), bytes.size());
        if (written < 0 && errno == EINTR) continue;
        if (written <= 0) return false;
        bytes.remove_prefix(static_cast<size_t>(written));
    }
    return true;
}

}  // namespace

bool PlainFile::Write(const std::filesystem::path& file, std::string_view bytes, std::string& error) {
    const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (fd < 0) {
        error = Failed(file, errno);
        return false;
    }
    const bool ok = WriteAll(fd, bytes);
    // Saved before close, which may overwrite errno.
    const int writeError = errno;
    // A failed close can be the first sign of lost data, so it counts as failure too.
    if (::close(fd) != 0 && ok) {
        error = Failed(file, errno);
        return false;
    }
    if (!ok) error = Failed(file, writeError);
    return ok;
}

}  // namespace rr
