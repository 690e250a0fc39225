// How long a player waits from starting `ramprush` to a main menu they can use: the real
// program is started (fork and exec) in a window, with RAMPRUSH_QUIT_AT_MENU set so that it
// says so on a line and quits at its first frame of the usable menu; the time is taken
// when that line arrives. Once for a first start (a save file that is not there yet) and
// once for a returning player (a save that has been through a first start and accepted
// the privacy notice). Needs a display: run it under Xvfb, e.g.
//   xvfb-run -a -s "-screen 0 1280x720x24" build/bench_startup
// Each reports the median and the slowest start in seconds and their ratio to the goal of
// 0.4 s.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr double kGoalSeconds = 0.4;
constexpr const char* kReadyLine = "Ramp Rush: the main menu is up";

struct Child {
    pid_t pid = -1;
    int output = -1;  // the read end of its standard output
};

// Starts `args` with standard output on a pipe and standard error thrown away, the
// environment extended by `env` ("NAME=value").
Child Start(const std::vector<std::string>& args, const std::vector<std::string>& env) {
    int pipeEnds[2];
    if (pipe(pipeEnds) != 0) return {};
    const pid_t pid = fork();
    if (pid == 0) {
        dup2(pipeEnds[1], STDOUT_FILENO);
        const int null = open("/dev/null", O_WRONLY);
        if (null >= 0) dup2(null, STDERR_FILENO);
        close(pipeEnds[0]);
        close(pipeEnds[1]);
        for (const std::string& entry : env) putenv(const_cast<char*>(entry.c_str()));
        std::vector<char*> argv;
        for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
        argv.push_back(nullptr);
        execv(argv[0], argv.data());
        _exit(127);
    }
    close(pipeEnds[1]);
    if (pid < 0) {
        close(pipeEnds[0]);
        return {};
    }
    return {pid, pipeEnds[0]};
}

// Reads the child's output until `line` has come or the output ends; true if it came.
bool WaitForLine(int fd, const std::string& line) {
    std::string seen;
    char buffer[512];
    for (;;) {
        const ssize_t got = read(fd, buffer, sizeof buffer);
        if (got <= 0) return false;
        seen.append(buffer, size_t(got));
        if (seen.find(line) != std::string::npos) return true;
    }
}

int Finish(Child& child) {
    close(child.output);
    int status = 0;
    waitpid(child.pid, &status, 0);
    return status;
}

// Seconds from the exec to the line, or a negative number when it never came.
double TimeToMenu(const std::string& prefs) {
    const Clock::time_point start = Clock::now();
    Child child = Start({RAMPRUSH_BINARY, "play", "--prefs", prefs, "--assets", RAMPRUSH_SOURCE_ASSETS},
                        {"RAMPRUSH_QUIT_AT_MENU=1"});
    if (child.pid < 0) return -1.0;
    const bool ready = WaitForLine(child.output, kReadyLine);
    const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    Finish(child);
    return ready ? seconds : -1.0;
}

// A returning player's save: a first start played far enough to accept the privacy notice.
bool MakeUsedSave(const std::string& prefs) {
    const fs::path script = fs::path(prefs).parent_path() / "first-start.play";
    {
        FILE* file = std::fopen(script.c_str(), "w");
        if (!file) return false;
        std::fputs("until 10 scenes has 2\nwait 0.5\ncall PrivacyPolicy.Accept\nwait 0.5\n", file);
        std::fclose(file);
    }
    Child child =
        Start({RAMPRUSH_BINARY, "sim", "--prefs", prefs, "--assets", RAMPRUSH_SOURCE_ASSETS, script.string()}, {});
    if (child.pid < 0) return false;
    char buffer[512];
    while (read(child.output, buffer, sizeof buffer) > 0) {
    }
    const int status = Finish(child);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

void Report(benchmark::State& state, std::vector<double>& seconds) {
    if (seconds.empty()) return;
    std::sort(seconds.begin(), seconds.end());
    const double median = seconds[seconds.size() / 2];
    state.counters["median_s"] = median;
    state.counters["max_s"] = seconds.back();
    state.counters["goal_ratio"] = median / kGoalSeconds;
}

// The bench's own temporary folder, gone when it ends.
struct BenchFolder {
    fs::path path = fs::temp_directory_path() / ("ramprush-bench-startup-" + std::to_string(getpid()));
    ~BenchFolder() {
        std::error_code ec;
        fs::remove_all(path, ec);
    }
};

fs::path FreshFolder(const char* name) {
    static BenchFolder root;
    const fs::path folder = root.path / name;
    fs::remove_all(folder);
    fs::create_directories(folder);
    return folder;
}

bool DisplayThere() {
    const char* display = std::getenv("DISPLAY");
    return display && *display;
}

// Times a start to the menu on the save `prefsFor` gives, once per iteration, and reports.
template <typename Prefs>
void TimeStarts(benchmark::State& state, Prefs prefsFor) {
    std::vector<double> seconds;
    for (auto _ : state) {
        const double took = TimeToMenu(prefsFor());
        if (took < 0.0) {
            state.SkipWithError("the game did not say its menu was up");
            return;
        }
        seconds.push_back(took);
        state.SetIterationTime(took);
    }
    Report(state, seconds);
}

void BM_StartToMenuFirstStart(benchmark::State& state) {
    if (!DisplayThere()) {
        state.SkipWithError("no display: run under xvfb-run");
        return;
    }
    // Manual time: only TimeToMenu counts, not making the fresh folder.
    TimeStarts(state, [] { return (FreshFolder("first") / "prefs.db").string(); });
}
BENCHMARK(BM_StartToMenuFirstStart)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);

void BM_StartToMenuReturningPlayer(benchmark::State& state) {
    if (!DisplayThere()) {
        state.SkipWithError("no display: run under xvfb-run");
        return;
    }
    const fs::path folder = FreshFolder("returning");
    const std::string prefs = (folder / "prefs.db").string();
    if (!MakeUsedSave(prefs)) {
        state.SkipWithError("the first start that makes the save did not run");
        return;
    }
    TimeStarts(state, [&prefs] { return prefs; });
}
BENCHMARK(BM_StartToMenuReturningPlayer)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);

}  // namespace

BENCHMARK_MAIN();
