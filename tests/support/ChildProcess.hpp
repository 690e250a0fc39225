#pragma once

#include <csignal>
#include <functional>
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

}  // namespace rr::test
