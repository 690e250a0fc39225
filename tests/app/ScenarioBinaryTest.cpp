// Runs the real ramprush binary on scenario scripts, the way checks and people do.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <nlohmann/json.hpp>
#include <sstream>

#include "support/TempFolder.hpp"

namespace {

using rr::test::TempFolder;

// The status stays -1 when the process did not exit normally, for example when a signal ended it,
// so such a run matches none of the expected exit codes 0, 1 or 2.
struct SimRun {
    int status = -1;
    std::string out;
    std::string err;
};

class ScenarioBinaryTest : public ::testing::Test {
protected:
    TempFolder folder;

    // Runs the binary's `sim` command on the script through the shell and collects its exit code,
    // stdout and stderr. Each call in a test uses the same prefs.db in the fixture's folder, so a
    // later run sees what an earlier one stored; script.txt, out.txt and err.txt are overwritten
    // each time. A relative order matters in the command: extraArgs goes before the script path,
    // and the shell splits it into separate options at spaces.
    SimRun Sim(const std::string& script, const std::string& extraArgs = "") {
        const std::string scriptFile = folder.Write("script.txt", script).string();
        const std::string command = std::string(RAMPRUSH_BINARY) + " sim --prefs " + folder.File("prefs.db") +
                                    " " + extraArgs + " " + scriptFile + " >" + folder.File("out.txt") +
                                    " 2>" + folder.File("err.txt");
        SimRun run;
        const int raw = std::system(command.c_str());
        // std::system gives a raw wait status, not the exit code. WEXITSTATUS means something only
        // once WIFEXITED has confirmed a normal exit.
        run.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
        run.out = TempFolder::Read(folder.File("out.txt"));
        run.err = TempFolder::Read(folder.File("err.txt"));
        return run;
    }

    // Each `state` command prints one JSON object on a line of its own, so the n-th element
    // belongs to the n-th `state` of the script. A line that is not JSON makes parse throw, which
    // fails the test.
    static std::vector<nlohmann::json> States(const std::string& out) {
        std::vector<nlohmann::json> states;
        std::istringstream lines(out);
        std::string line;
        while (std::getline(lines, line)) states.push_back(nlohmann::json::parse(line));
        return states;
    }
};

TEST_F(ScenarioBinaryTest, PrefsSetInOneRunAreThereInTheNext) {
    SimRun first = Sim("pref int cash 100\npref float volume 0.3\npref string name \"Ann Lee\"\nwait 0.5\nstate\n");
    ASSERT_EQ(first.status, 0) << first.err;
    auto states = States(first.out);
    ASSERT_EQ(states.size(), 1u);
    EXPECT_EQ(states[0]["t"], 0.5);
    EXPECT_EQ(states[0]["prefs"]["cash"], 100);
    // A float 0.3 widened to double is about 0.300000012, which would not equal this literal, so
    // the state has to carry the short decimal.
    EXPECT_EQ(states[0]["prefs"]["volume"], 0.3);

    // The first `state` shows what the earlier process left behind; the second, after the delete,
    // shows the same run without the key.
    SimRun second = Sim("state\npref delete cash\nstate\n");
    ASSERT_EQ(second.status, 0) << second.err;
    states = States(second.out);
    ASSERT_EQ(states.size(), 2u);
    EXPECT_EQ(states[0]["prefs"]["cash"], 100);
    EXPECT_EQ(states[0]["prefs"]["name"], "Ann Lee");
    EXPECT_FALSE(states[1]["prefs"].contains("cash"));
}

TEST_F(ScenarioBinaryTest, ARebindingIsKeptForTheNextRunAndARefusalKeepsNothing) {
    // The script first waits, for at most 20 seconds, until scenes 1 and 2 are loaded. Q is then
    // taken for the throttle, while Left Shift is refused for reset because another control holds
    // it.
    SimRun first = Sim(
        "until 20 scenes [1, 2]\n"
        "call KeyRebinder.Listen \"throttle\" \"key\"\nkey Q\n"
        "call KeyRebinder.Listen \"reset\" \"key\"\nkey \"Left Shift\"\n"  // the boost's key: refused
        "state\n");
    ASSERT_EQ(first.status, 0) << first.err;
    EXPECT_EQ(States(first.out)[0]["input"]["controlsMessage"], "Left Shift is already used for BOOST");

    // The second process proves the stored key twice: `state` lists it, and holding Q must get the
    // car into the air within 6 seconds. A failed `until` would give a non-zero status, so the
    // check below covers the drive as well.
    SimRun second = Sim(
        "until 20 scenes [1, 2]\nstate\n"
        "call LoadingManager.LoadScene 3 false false false\nuntil 20 objects.MainPanel.active true\n"
        "key Q down\nuntil 6 car.inAir true\n");
    ASSERT_EQ(second.status, 0) << second.err;
    const auto state = States(second.out)[0];
    EXPECT_EQ(state["input"]["bindings"]["throttle"]["key"], "Q");
    EXPECT_EQ(state["input"]["bindings"]["reset"]["key"], "R");
    EXPECT_EQ(state["prefs"]["controls_throttle_key"], "Q");
    // The refused key leaves no entry at all in the save, which is why reset still shows R.
    EXPECT_FALSE(state["prefs"].contains("controls_reset_key"));
}

TEST_F(ScenarioBinaryTest, StateHasEveryFieldInOrder) {
    SimRun run = Sim("state\n");
    ASSERT_EQ(run.status, 0) << run.err;
    std::vector<std::string> keys;
    // The ordered variant is needed because plain nlohmann::json sorts its keys by name, which
    // would hide the order they were printed in.
    nlohmann::ordered_json state = nlohmann::ordered_json::parse(run.out);
    for (auto& [key, value] : state.items()) keys.push_back(key);
    EXPECT_EQ(keys, (std::vector<std::string>{"t", "timeScale", "scenes", "activeScene", "objects", "prefs",
                                              "events", "ads", "sounds", "music", "log", "layout", "car",
                                              "input", "ui"}));
}

TEST_F(ScenarioBinaryTest, AFailingLineNamesItselfAndStopsTheScript) {
    struct Case {
        std::string script;
        std::string error;
    };
    const std::vector<Case> cases = {
        {"wait 1\nfly away\nstate\n", "line 2: unknown command \"fly\""},
        {"\n# comment\nwait soon\n", "line 3: wait needs a number of seconds"},
        {"pref int cash lots\n", "line 1: pref int needs a whole number"},
        {"call Nobody.Home\n", "line 1: unknown operation Nobody.Home"},
        {"click \"Play\n", "line 1: unclosed quote"},
        {"frames 2\nclick Nowhere\n", "line 2: no button named \"Nowhere\""},
        {"key Warp\n", "line 1: key does not know \"Warp\""},
        {"key Up sideways\n", "line 1: usage: key NAME [down|up]"},
        {"pad zz\n", "line 1: pad does not know the button \"zz\""},
        {"pad axis leftx 2\n", "line 1: pad axis takes a value from -1 to 1"},
        {"pad axis wheel 1\n", "line 1: pad does not know the axis \"wheel\""},
    };
    for (const auto& c : cases) {
        SimRun run = Sim(c.script);
        EXPECT_EQ(run.status, 1) << c.script;
        EXPECT_NE(run.err.find(c.error), std::string::npos) << run.err;
        // This bites in the first case, which has a `state` after the bad line: had the script
        // gone on, its JSON would be here.
        EXPECT_EQ(run.out, "") << "nothing after the failing line runs";
    }
}

// Status 2 means the command could not start its script, because of an unknown option or a script
// that cannot be read. A script that starts and then fails at a line gives 1.
TEST_F(ScenarioBinaryTest, UsageErrorsExitWithTwo) {
    EXPECT_EQ(Sim("state\n", "--frobnicate").status, 2);
    const int raw = std::system((std::string(RAMPRUSH_BINARY) + " sim " + folder.File("missing.txt") + " 2>/dev/null").c_str());
    EXPECT_EQ(WEXITSTATUS(raw), 2);
}

TEST_F(ScenarioBinaryTest, TheClassicEditionAsksOnceForPrivacyOnTheSaveBothEditionsShare) {
    // After one second the classic edition is still on scene 0 alone. The script then accepts the
    // policy through the panel's operation and stores some cash, both of which the next two runs
    // look for.
    SimRun first = Sim("wait 1\nexpect scenes [0]\ncall LoadingPanel.AcceptPrivacyPolicy\npref int cash 4000\n", "--classic");
    ASSERT_EQ(first.status, 0) << first.err;
    SimRun current = Sim("expect prefs.cash 4000\nexpect prefs.PrivacyPolicy \"yes\"\nwait 3\nexpect scenes [1, 2]\n");
    EXPECT_EQ(current.status, 0) << current.err;
    // With the acceptance already in the shared save, scene 1 is there after 12 frames and the
    // loading panel shows in place of the privacy panel.
    SimRun again = Sim("frames 12\nexpect scenes [0, 1]\nexpect objects.PrivacyPolicyPanel.active false\n"
                       "expect objects.LoadingsPanel.active true\n", "--classic");
    EXPECT_EQ(again.status, 0) << again.err;
}

// Classic commands that cannot run, and option errors with them, end with one line (and
// the usage for an unknown option) and exit status 2.
TEST_F(ScenarioBinaryTest, ClassicCommandsThatCannotRunSayWhyInOneLine) {
    struct Case {
        std::string args;
        std::string says;
    };
    // The expected texts are only beginnings of the message. The first one stops before the number
    // of levels, so adding a level does not break it.
    const std::vector<Case> cases = {
        {"lint-levels --classic --level 99", "ramprush: there is no level 99 (the build has "},
        {"play --classic --frobnicate", "ramprush: unknown option --frobnicate\nusage: ramprush [--classic]"},
        {"sim --classic --frobnicate x.sim", "ramprush: unknown option --frobnicate\nusage: ramprush [--classic]"},
    };
    for (const auto& c : cases) {
        const std::string command = std::string(RAMPRUSH_BINARY) + " " + c.args + " >/dev/null 2>" + folder.File("err.txt");
        const int raw = std::system(command.c_str());
        EXPECT_EQ(WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, 2) << c.args;
        const std::string err = TempFolder::Read(folder.File("err.txt"));
        // rfind with position 0 can match only at the very start, so this is a prefix test:
        // anything printed before the expected text fails it.
        EXPECT_EQ(err.rfind(c.says, 0), 0u) << c.args << ": " << err;
    }
}

TEST_F(ScenarioBinaryTest, ADamagedSaveFileIsMovedAsideAndTheRunGoesOn) {
    // The file is written under the name that Sim passes as --prefs, so the run meets it as its
    // save.
    folder.Write("prefs.db", "this is not a database, it is a shopping list");
    SimRun run = Sim("state\n");
    ASSERT_EQ(run.status, 0) << run.err;
    // The run starts from an empty store, and the damaged file is still there afterwards under a
    // new name instead of being deleted.
    EXPECT_EQ(States(run.out)[0]["prefs"], nlohmann::json::object());
    EXPECT_EQ(folder.FilesStartingWith("prefs.db.corrupt-").size(), 1u);
}

}  // namespace
