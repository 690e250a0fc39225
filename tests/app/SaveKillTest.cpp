// A level played to its finish (in both editions) and a car bought, killed at every write
// the game makes to its save file: after each kill the save opens undamaged and holds, for
// every game event, either all of what it held before the event or all of what it holds
// after it.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <csignal>
#include <cstdio>
#include <filesystem>
#include <map>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include "app/GameSession.hpp"
#include "app/ScenarioRunner.hpp"
#include "platform/core/Log.hpp"
#include "platform/store/PreferenceStore.hpp"
#include "scenes/ClassicBuild.hpp"
#include "scenes/GameBuild.hpp"
#include "support/ChildProcess.hpp"
#include "support/TempFolder.hpp"

namespace rr {
namespace {

namespace fs = std::filesystem;
using test::TempFolder;

// ---- SQLite's own file system, with a process that kills itself at write number N ------

struct KillSwitch {
    // One count for all files of the process, database and journal alike, so a number names a
    // single point in the whole run.
    static inline long changes = 0;  // writes, truncations, syncs and deletes made so far
    static inline long killAt = 0;   // 0: never
    static void Change() {
        // The count goes up before the real call is made: with killAt 3, changes 1 and 2 reach the
        // file and the third does not. Counting starts at 1, so a killAt of 0 never matches.
        // SIGKILL cannot be caught, so no destructor or rollback gets to run.
        if (++changes == killAt) raise(SIGKILL);
    }
};

// The front part of the memory SQLite allocates for each open file; the real file's own object
// lies directly behind it. The base member must stay first, because SQLite passes a pointer to it
// and Real casts that pointer back to the whole struct.
struct ShimFile {
    sqlite3_file base;
    sqlite3_file* real;
};

// Set by InstallKillSwitch, which has to run before Open or Delete is reached.
sqlite3_vfs* realVfs = nullptr;
sqlite3_file* Real(sqlite3_file* file) { return reinterpret_cast<ShimFile*>(file)->real; }

// Each of these file methods hands its call and result through unchanged; only Write, Truncate and
// Sync pass the kill switch first.
int Close(sqlite3_file* f) { return Real(f)->pMethods->xClose(Real(f)); }
int Read(sqlite3_file* f, void* to, int n, sqlite3_int64 at) { return Real(f)->pMethods->xRead(Real(f), to, n, at); }
int Write(sqlite3_file* f, const void* from, int n, sqlite3_int64 at) {
    KillSwitch::Change();
    return Real(f)->pMethods->xWrite(Real(f), from, n, at);
}
int Truncate(sqlite3_file* f, sqlite3_int64 size) {
    KillSwitch::Change();
    return Real(f)->pMethods->xTruncate(Real(f), size);
}
int Sync(sqlite3_file* f, int flags) {
    KillSwitch::Change();
    return Real(f)->pMethods->xSync(Real(f), flags);
}
int FileSize(sqlite3_file* f, sqlite3_int64* size) { return Real(f)->pMethods->xFileSize(Real(f), size); }
int Lock(sqlite3_file* f, int level) { return Real(f)->pMethods->xLock(Real(f), level); }
int Unlock(sqlite3_file* f, int level) { return Real(f)->pMethods->xUnlock(Real(f), level); }
int Reserved(sqlite3_file* f, int* out) { return Real(f)->pMethods->xCheckReservedLock(Real(f), out); }
int Control(sqlite3_file* f, int op, void* arg) { return Real(f)->pMethods->xFileControl(Real(f), op, arg); }
int SectorSize(sqlite3_file* f) { return Real(f)->pMethods->xSectorSize(Real(f)); }
int Device(sqlite3_file* f) { return Real(f)->pMethods->xDeviceCharacteristics(Real(f)); }
int ShmMap(sqlite3_file* f, int page, int size, int extend, void volatile** out) {
    return Real(f)->pMethods->xShmMap(Real(f), page, size, extend, out);
}
int ShmLock(sqlite3_file* f, int offset, int n, int flags) { return Real(f)->pMethods->xShmLock(Real(f), offset, n, flags); }
void ShmBarrier(sqlite3_file* f) { Real(f)->pMethods->xShmBarrier(Real(f)); }
int ShmUnmap(sqlite3_file* f, int remove) { return Real(f)->pMethods->xShmUnmap(Real(f), remove); }
int Fetch(sqlite3_file* f, sqlite3_int64 at, int n, void** out) { return Real(f)->pMethods->xFetch(Real(f), at, n, out); }
int Unfetch(sqlite3_file* f, sqlite3_int64 at, void* p) { return Real(f)->pMethods->xUnfetch(Real(f), at, p); }

// The order is fixed by sqlite3_io_methods. Version 3 tells SQLite that the shared-memory and
// fetch entries are filled in.
const sqlite3_io_methods kShimMethods = {3,        Close,      Read,   Write,   Truncate, Sync,    FileSize,
                                         Lock,     Unlock,     Reserved, Control, SectorSize, Device, ShmMap,
                                         ShmLock,  ShmBarrier, ShmUnmap, Fetch,   Unfetch};

int Open(sqlite3_vfs*, sqlite3_filename name, sqlite3_file* file, int flags, int* outFlags) {
    auto* shim = reinterpret_cast<ShimFile*>(file);
    // The first byte past the ShimFile, in the extra room that szOsFile asked for.
    shim->real = reinterpret_cast<sqlite3_file*>(shim + 1);
    const int rc = realVfs->xOpen(realVfs, name, shim->real, flags, outFlags);
    // SQLite calls xClose even after a failed open if pMethods is set, so a null from the real
    // file must stay null here.
    shim->base.pMethods = shim->real->pMethods ? &kShimMethods : nullptr;
    return rc;
}

int Delete(sqlite3_vfs*, const char* name, int syncDir) {
    // When SQLite runs with a journal that it deletes, that deletion is what commits the
    // transaction, so it has to be a kill point too.
    KillSwitch::Change();
    return realVfs->xDelete(realVfs, name, syncDir);
}

// Makes every SQLite file of this process go through the kill switch.
void InstallKillSwitch(long killAt) {
    // Static because SQLite keeps the pointer after registration.
    static sqlite3_vfs shim;
    realVfs = sqlite3_vfs_find(nullptr);
    // Copying the default file system keeps its remaining methods and limits; only opening and
    // deleting are replaced.
    shim = *realVfs;
    shim.zName = "kill-switch";
    // SQLite allocates this many bytes per file: the shim's header plus whatever the real file
    // system needs.
    shim.szOsFile = static_cast<int>(sizeof(ShimFile)) + realVfs->szOsFile;
    shim.xOpen = Open;
    shim.xDelete = Delete;
    KillSwitch::changes = 0;
    KillSwitch::killAt = killAt;
    // The 1 makes this the default file system, so connections that name none go through it.
    // Connections opened earlier would keep the old one.
    sqlite3_vfs_register(&shim, 1);
}

// ---- the runs ----------------------------------------------------------------------------

using Save = std::map<std::string, PreferenceStore::Value>;

// One scripted run and the save it starts from. The state after it is not written down here but
// taken from a run without a kill.
struct Play {
    const char* name;
    BuildTable (*build)();
    Save before;
    std::vector<std::string> event;  // the keys its game event writes together
    const char* script;
};

// The level and the car are in the save but not in the event, so they are checked one by one and
// not as part of the group.
const Play kFinish{
    "finish",
    GameBuild,
    {{"cash", 2500}, {"StarsEarned0", 0}, {"unlockedLevels", 1}, {"currentLevel", 0}, {"Car0Owned", 1}},
    {"cash", "StarsEarned0", "unlockedLevels"},
    "wait 1\n"
    "call LoadingManager.LoadScene 3 true true false\n"
    "wait 10\n"
    "enter Finish\n"
    "wait 2\n"};

const Play kClassicFinish{
    "classicFinish",
    ClassicBuild,
    {{"PrivacyPolicy", std::string("yes")},
     {"cash", 2500},
     {"ZUQ_currentLevel", 1},
     {"ZUQ_unlockedLevels", 1},
     {"ZUQ_Car0Owned", 1}},
    {"cash", "ZUQ_unlockedLevels"},
    "ads nofill\n"
    "wait 8\n"
    "click MainPlayButton\n"
    "click LevelButton1\n"
    "click PlayButton\n"
    "wait 14\n"
    "enter Finish\n"
    "wait 1\n"};

// A car bought in the garage: the price, the car and its selection.
const Play kPurchase{
    "purchase",
    GameBuild,
    {{"privacyPolicy", 1}, {"cash", 4501}, {"Car0Owned", 1}, {"currentCar", 0}},
    {"cash", "Car1Owned", "currentCar"},
    "wait 3\n"
    "click GarageButton\n"
    "click NextButton\n"
    "wait 0.2\n"
    "click BuyCarButton\n"
    "wait 0.2\n"};

// A killed child takes its report with it, so the count and the failure keep their defaults in
// that case.
struct RunResult {
    bool killed = false;
    long changes = 0;  // when it ran to its end
    std::string failure;
};

// Plays the script on `prefs` in a child process that kills itself at change
// number `killAt` (0: never).
RunResult PlayInChild(const Play& play, const std::string& prefs, long killAt) {
    int pipeEnds[2];
    if (pipe(pipeEnds) != 0) return {false, 0, "no pipe"};
    // The child gets its own copy of the counters and of SQLite's globals, so the parent's file
    // system is never replaced. SQLite connections must not cross a fork, which is why WriteSave
    // and ReadSave close the store before returning.
    const pid_t child = fork();
    if (child == 0) {
        close(pipeEnds[0]);
        Log::SetEcho(false);
        InstallKillSwitch(killAt);
        std::string report;
        {
            GameSession session({"ramprush", prefs, RAMPRUSH_SOURCE_ASSETS, play.build});
            std::ostringstream out, err;
            if (!session.Prepare(report)) {
                report = "could not start: " + report;
            } else {
                std::istringstream script(play.script);
                ScenarioRunner runner(session, out, err);
                if (runner.Run(script) != ScenarioRunner::kOk) report = err.str();
            }
        }  // the session closes the save: its last writes are in reach of the kill too
        // The count comes first, then a space, then the error text, which is empty after a good
        // run.
        const std::string message = std::to_string(KillSwitch::changes) + " " + report;
        [[maybe_unused]] ssize_t written = write(pipeEnds[1], message.data(), message.size());
        // Leaves without the exit handlers and without flushing stdio buffers copied from the
        // parent, which would print their contents twice.
        _exit(0);
    }
    // While the parent held this end open, reading the pipe would never reach its end.
    close(pipeEnds[1]);
    // Read before waiting: a child with a message larger than the pipe's buffer would block in
    // write and never exit.
    const std::string message = test::ReadAll(pipeEnds[0]);
    close(pipeEnds[0]);
    int status = 0;
    waitpid(child, &status, 0);
    RunResult result;
    // Death by another signal, such as a crash, does not count as a kill and is reported as a
    // failure below.
    result.killed = WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
    if (result.killed) return result;
    std::istringstream words(message);
    words >> result.changes;
    // For "57 could not start" this leaves "could not start"; for "57 " nothing follows the number
    // and the failure stays empty.
    std::getline(words >> std::ws, result.failure);
    if (!WIFEXITED(status)) result.failure = "the child ended with status " + std::to_string(status);
    return result;
}

void WriteSave(const std::string& file, const Save& save) {
    // A failed ASSERT returns only from this function, so the caller has to look at HasFailure
    // before going on.
    ASSERT_TRUE(PreferenceStore::Open(file));
    for (const auto& [key, value] : save) {
        if (const int* number = std::get_if<int>(&value))
            PreferenceStore::SetInt(key, *number);
        else
            PreferenceStore::SetString(key, std::get<std::string>(value));
    }
    PreferenceStore::Close();
}

// The save as the next start finds it; `damage` gets any error line that opening it wrote.
Save ReadSave(const std::string& file, std::string& damage) {
    // Emptied first, so that only lines written by this opening are counted as damage.
    Log::Clear();
    Save save;
    if (!PreferenceStore::Open(file)) damage = "the save could not be opened";
    for (auto& entry : PreferenceStore::All()) save.emplace(entry.key, entry.value);
    PreferenceStore::Close();
    for (const auto& line : Log::History())
        if (line.level != LogLevel::Info) damage += line.text;
    return save;
}

// An absent key gives nullopt, which differs from a stored 0 and equals another absent key.
std::optional<PreferenceStore::Value> Find(const Save& save, const std::string& key) {
    const auto found = save.find(key);
    return found == save.end() ? std::nullopt : std::optional(found->second);
}

std::string Show(const std::optional<PreferenceStore::Value>& value) {
    if (!value) return "(none)";
    if (const int* number = std::get_if<int>(&*value)) return std::to_string(*number);
    if (const float* real = std::get_if<float>(&*value)) return std::to_string(*real);
    // The quotes tell the string "1" from the number 1 in a failure message.
    return '"' + std::get<std::string>(*value) + '"';
}

// What is wrong with `found` as a save that holds each game event wholly or not at all.
std::string Inconsistency(const Play& play, const Save& after, const Save& found) {
    // The union of all three saves, so a key that turns up only in the found save, or is lost from
    // it, is noticed too.
    std::set<std::string> keys;
    for (const Save* save : {&play.before, &after, &found})
        for (const auto& entry : *save) keys.insert(entry.first);
    std::string wrong;
    for (const auto& key : keys) {
        const auto value = Find(found, key);
        if (value != Find(play.before, key) && value != Find(after, key))
            wrong += key + " = " + Show(value) + " is neither before nor after; ";
    }
    // The check on single keys is not enough. In the purchase, a new cash value beside a missing
    // Car1Owned passes it, since each value is valid on one side; but cash rules out "all before"
    // and Car1Owned rules out "all after", so the event is half saved.
    bool allBefore = true;
    bool allAfter = true;
    std::string event;
    for (const auto& key : play.event) {
        const auto value = Find(found, key);
        allBefore = allBefore && value == Find(play.before, key);
        allAfter = allAfter && value == Find(after, key);
        event += key + " = " + Show(value) + " ";
    }
    if (!allBefore && !allAfter) wrong += "the game event is half saved: " + event;
    return wrong;
}

class SaveKillTest : public ::testing::TestWithParam<const Play*> {
protected:
    void TearDown() override { PreferenceStore::Close(); }
    TempFolder folder_;
};

TEST_P(SaveKillTest, EveryKillLeavesEachGameEventWhollyBeforeOrWhollyAfter) {
    const Play& play = *GetParam();
    const std::string start = folder_.File("start.db");
    WriteSave(start, play.before);
    ASSERT_FALSE(HasFailure());

    // A run to the end counts the writes and gives the state after.
    fs::create_directory(folder_.File("whole"));
    const std::string whole = folder_.File("whole/prefs.db");
    fs::copy_file(start, whole);
    const RunResult full = PlayInChild(play, whole, 0);
    ASSERT_FALSE(full.killed);
    ASSERT_EQ(full.failure, "");
    // With no changes the loop below would not run at all, and the test would pass without a
    // single kill.
    ASSERT_GT(full.changes, 0);
    std::string damage;
    const Save after = ReadSave(whole, damage);
    ASSERT_EQ(damage, "");
    // A key with the same value on both sides would fit either state and prove nothing about the
    // event.
    for (const auto& key : play.event)
        EXPECT_NE(Find(after, key), Find(play.before, key)) << key << " is not changed by the game event";

    long kills = 0;
    // Relies on the script making the same changes in each run, so that the count from the full
    // run covers them all.
    for (long killAt = 1; killAt <= full.changes; ++killAt) {
        // A folder for each kill keeps a journal left by the dead child beside its own save, where
        // the next opening finds it, and away from the other runs.
        const fs::path run = folder_.MakeFolder("kill-" + std::to_string(killAt));
        const std::string prefs = (run / "prefs.db").string();
        fs::copy_file(start, prefs);
        const RunResult result = PlayInChild(play, prefs, killAt);
        kills += result.killed ? 1 : 0;
        // A child that outlived its kill point must at least have finished its script without an
        // error.
        EXPECT_TRUE(result.killed || result.failure.empty()) << "at change " << killAt << ": " << result.failure;
        std::string opened;
        // Opened in the parent through SQLite's ordinary file system, so any recovery happens here
        // as it would at the next start.
        const Save found = ReadSave(prefs, opened);
        EXPECT_EQ(opened, "") << "killed at change " << killAt;
        EXPECT_EQ(Inconsistency(play, after, found), "") << "killed at change " << killAt;
        fs::remove_all(run);
    }
    std::printf("%s: %ld changes to the save in a run, %ld kills, each save opened again after it\n",
                play.name, full.changes, kills);
    // Fails if a run made fewer changes than the full one and so never reached its kill point.
    EXPECT_EQ(kills, full.changes) << "every change is a kill point";
}

INSTANTIATE_TEST_SUITE_P(Plays, SaveKillTest, ::testing::Values(&kFinish, &kClassicFinish, &kPurchase),
                         [](const auto& info) { return std::string(info.param->name); });

}  // namespace
}  // namespace rr
