#pragma once

#include <csignal>
#include <filesystem>
#include <functional>
#include <grp.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace rr::test {

// Runs `body` in a child process that then kills itself, as a game closed from the task
// manager dies: nothing after the last statement runs. Returns the child's wait status,
// or -1 when no child could be made.
inline int RunThenKill(const std::function<void()>& body) {
    const pid_t child = fork();
    if (child == -1) return -1;
    if (child == 0) {
        body();
        raise(SIGKILL);
        _exit(2);
    }
    int status = 0;
    waitpid(child, &status, 0);
    return status;
}

inline bool KilledBySigkill(int status) { return status != -1 && WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL; }

// Everything a pipe delivers until its writing end closes.
inline std::string ReadAll(int fd) {
    std::string text;
    char buffer[512];
    for (ssize_t n; (n = read(fd, buffer, sizeof buffer)) > 0;) text.append(buffer, static_cast<size_t>(n));
    return text;
}

inline constexpr uid_t kNobody = 65534;

// Runs `check` as a player who may read but not write `locked` (the save, or its folder),
// and returns what it found wrong ("skip: ..." when that player cannot be made). Root
// writes anything whatever the permissions say, so there the check runs in a child process
// that has become the user nobody, owning everything but `locked`.
inline std::string AsPlayerWhoCannotWrite(const std::filesystem::path& folder, const std::filesystem::path& locked,
                                          const std::function<std::string()>& check) {
    namespace fs = std::filesystem;
    const bool lockedFolder = fs::is_directory(locked);
    if (geteuid() != 0) {
        fs::permissions(locked, lockedFolder ? fs::perms(0555) : fs::perms(0444));
        const std::string found = check();
        fs::permissions(locked, lockedFolder ? fs::perms(0755) : fs::perms(0644));
        return found;
    }
    std::error_code ec;
    fs::permissions(folder, fs::perms(0755), ec);
    if (chown(folder.c_str(), kNobody, kNobody) != 0) return "skip: cannot hand the folder to nobody";
    for (const auto& entry : fs::directory_iterator(folder))
        if (chown(entry.path().c_str(), kNobody, kNobody) != 0) return "skip: cannot hand the files to nobody";
    if (chown(locked.c_str(), 0, 0) != 0) return "skip: cannot take the save back";
    fs::permissions(locked, lockedFolder ? fs::perms(0755) : fs::perms(0644));

    int ends[2];
    if (pipe(ends) != 0) return "no pipe";
    const pid_t child = fork();
    if (child == 0) {
        close(ends[0]);
        std::string found;
        if (setgroups(0, nullptr) != 0 || setgid(kNobody) != 0 || setuid(kNobody) != 0)
            found = "skip: cannot become the user nobody";
        else
            found = check();
        [[maybe_unused]] ssize_t n = write(ends[1], found.data(), found.size());
        _exit(0);
    }
    close(ends[1]);
    const std::string found = ReadAll(ends[0]);
    close(ends[0]);
    int status = 0;
    waitpid(child, &status, 0);
    if (!WIFEXITED(status)) return "the check ended with status " + std::to_string(status);
    return found;
}

}  // namespace rr::test
