// Runs the real ramprush binary where there is no display: the headless demo plays the first
// level with the autopilot and tells what a player would have seen.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <filesystem>
#include <vector>

#include "support/TempFolder.hpp"

namespace {

using rr::test::TempFolder;

// What one run of the program left behind. The status stays -1 unless the shell ended normally.
struct BinaryRun {
    int status = -1;
    std::string out;
    std::string err;
};

class HeadlessDemoTest : public ::testing::Test {
protected:
    TempFolder folder;

    // Runs the binary through the shell with both display variables removed, so it finds no
    // display even on a desktop. The arguments are pasted in unquoted, so a path with a space
    // would split in two. Each call overwrites out.txt and err.txt, which is why the texts are
    // copied into the result.
    BinaryRun Ramprush(const std::string& args) {
        const std::string command = "env -u DISPLAY -u WAYLAND_DISPLAY " + std::string(RAMPRUSH_BINARY) + " " + args +
                                    " >" + folder.File("out.txt") + " 2>" + folder.File("err.txt");
        BinaryRun run;
        const int raw = std::system(command.c_str());
        // std::system returns a wait status, not the exit code: an exit with 1 has to be unpacked
        // by WEXITSTATUS. A program killed by a signal gives -1 here or a shell code above 128, so
        // it never looks like the 0, 1 or 2 the tests expect.
        run.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
        run.out = TempFolder::Read(folder.File("out.txt"));
        run.err = TempFolder::Read(folder.File("err.txt"));
        return run;
    }

    // A copy of the game's data whose only level is `level`.
    std::string AssetsWithLevel(const std::string& level) {
        const std::filesystem::path assets = CopyOfAssets();
        // Takes the whole folder away, so no shipped level is left beside the one written next.
        std::filesystem::remove_all(assets / "levels");
        folder.Write("assets/levels/level01.json", level);
        return assets.string();
    }
    // A copy of the game's data whose first classic level is `level`.
    std::string AssetsWithClassicLevel1(const std::string& level) {
        const std::filesystem::path assets = CopyOfAssets();
        // Replaces one file only; the other classic levels and their catalog stay as shipped.
        folder.Write("assets/classic_levels/level01.json", level);
        return assets.string();
    }
    // Call it once in a test: the copy does not overwrite, so a second one into the same folder
    // throws on the first file already there.
    std::filesystem::path CopyOfAssets() {
        const std::filesystem::path assets = folder.Path() / "assets";
        std::filesystem::copy(RAMPRUSH_SOURCE_ASSETS, assets, std::filesystem::copy_options::recursive);
        return assets;
    }

    // Each of `steps` appears in `text`, in this order.
    static void ExpectInOrder(const std::string& text, const std::vector<std::string>& steps) {
        // Where the next search begins. It moves past each match, so a step listed twice must
        // appear twice: "countdown: 3" found at 100 sends the next search to 112.
        size_t at = 0;
        for (const std::string& step : steps) {
            const size_t found = text.find(step, at);
            // A failed ASSERT leaves only this helper; the calling test goes on with its own
            // checks.
            ASSERT_NE(found, std::string::npos) << "no \"" << step << "\" after offset " << at << " in:\n" << text;
            at = found + step.size();
        }
    }
};

TEST_F(HeadlessDemoTest, PlaysTheFirstLevelFromTheMenuToTheFinish) {
    // No --headless here: without a display the program has to choose the demo by itself.
    const BinaryRun run = Ramprush("--assets " + std::string(RAMPRUSH_SOURCE_ASSETS));
    EXPECT_EQ(run.status, 0) << run.out << run.err;
    ExpectInOrder(run.out, {"scene loaded: MainMenu", "main menu: PLAY", "scene loaded: Loading",
                            "scene unloaded: MainMenu", "scene loaded: Gameplay", "scene loaded: Level1",
                            "the gameplay screen shows LEVEL 1", "scene unloaded: Loading", "countdown: 3",
                            "countdown: 2", "countdown: 1", "countdown: GO", "driving: the autopilot has the wheel",
                            "jump: ", "FINISH", "reward: +1,500 cash, 4,000 in the bank", "unlocked: LEVEL 2",
                            "stars: 3 of 3 on LEVEL 1", "panel: LEVEL COMPLETE, reward 1,500",
                            "demo over: LEVEL 1 finished"});
    // The steps above only prove what was printed, so a wreck or a log line in between has to be
    // ruled out separately.
    EXPECT_EQ(run.out.find("WRECKED"), std::string::npos) << run.out;
    EXPECT_EQ(run.out.find("log: "), std::string::npos) << run.out;
}

TEST_F(HeadlessDemoTest, LeavesThePlayersSaveAloneUnlessOneIsNamed) {
    const std::string prefs = folder.File("prefs.db");
    ASSERT_EQ(Ramprush("--headless --prefs " + prefs).status, 0);
    // The named save has the demo's reward: a second demo starts from 4,000 cash.
    const BinaryRun again = Ramprush("--headless --prefs " + prefs);
    EXPECT_NE(again.out.find("reward: +1,500 cash, 5,500 in the bank"), std::string::npos) << again.out;
    // Without --prefs, a fresh save each time, whatever XDG_DATA_HOME holds.
    const std::string home = "XDG_DATA_HOME=" + folder.File("home") + " ";
    // Two runs with the same data home: had the first one saved there, the second would report
    // 5,500 in the bank instead of 4,000.
    for (int i = 0; i < 2; ++i) {
        // Built by hand because the variable must stand before env, where Ramprush() has no room
        // for it.
        const std::string command = home + "env -u DISPLAY -u WAYLAND_DISPLAY " + std::string(RAMPRUSH_BINARY) +
                                    " > " + folder.File("plain.txt") + " 2>&1";
        ASSERT_EQ(std::system(command.c_str()), 0);
        EXPECT_NE(TempFolder::Read(folder.File("plain.txt")).find("reward: +1,500 cash, 4,000 in the bank"),
                  std::string::npos);
    }
    EXPECT_FALSE(std::filesystem::exists(folder.File("home/ramprush/prefs.db")));
}

TEST_F(HeadlessDemoTest, TellsTheWrecksAndRespawnsAndFailsWhenTheLevelCannotBeFinished) {
    // The hurdle is 12 m wide, so the autopilot hits it on both lives: the first hit costs one of
    // the two and leads to the respawn, the second ends in the failed panel.
    const std::string assets = AssetsWithLevel(R"({"level": 1, "name": "Wall", "time": 60, "track": [
        {"piece": "road", "length": 60, "speed": 60},
        {"piece": "road", "length": 30, "hurdles": [{"at": 15, "size": [12, 1.2, 0.6]}]},
        {"piece": "finish", "speed": 40}]})");
    const BinaryRun run = Ramprush("--headless --assets " + assets);
    // Status 1 means that the demo ran but the level was not finished; a start that fails gives 2.
    EXPECT_EQ(run.status, 1) << run.out << run.err;
    ExpectInOrder(run.out, {"driving: the autopilot has the wheel, 60 s on the clock, 2 lives",
                            "WRECKED: the car hit a hurdle", "panel: ONE MORE CHANCE", "respawned at the start, 1 life left",
                            "WRECKED: the car hit a hurdle", "panel: CONTINUE?", "panel: LEVEL FAILED (No Lives)",
                            "demo over: LEVEL 1 was not finished"});
    // The search minds case, so "was not finished" in the last line does not count as a match.
    EXPECT_EQ(run.out.find("FINISH"), std::string::npos) << run.out;
}

TEST_F(HeadlessDemoTest, SecondsCutTheDemoShort) {
    const BinaryRun run = Ramprush("--headless --seconds 3");
    // Being cut short on request is a success, although the level was never finished.
    EXPECT_EQ(run.status, 0) << run.out << run.err;
    ExpectInOrder(run.out, {"main menu: PLAY", "stopped after 3 s, as asked"});
    // Three seconds reach the menu's PLAY but end before the countdown.
    EXPECT_EQ(run.out.find("countdown"), std::string::npos) << run.out;
}

TEST_F(HeadlessDemoTest, ABadLevelFileStopsTheStartWithOneLine) {
    const std::string assets = AssetsWithLevel(R"({"level": 1, "name": "Bad", "time": "sixty", "track": []})");
    const std::string expected = "ramprush: levels/level01.json: time: expected an integer, got \"sixty\"\n";
    const BinaryRun demo = Ramprush("--headless --assets " + assets);
    EXPECT_EQ(demo.status, 2);
    EXPECT_EQ(demo.err, expected);
    // The level is refused before the demo prints anything, so the message on the error stream is
    // all there is.
    EXPECT_EQ(demo.out, "");
    // The sim command needs a script to get going; it then has to refuse the same level with the
    // same line.
    folder.Write("script.txt", "wait 1\n");
    const BinaryRun sim = Ramprush("sim --prefs :memory: --assets " + assets + " " + folder.File("script.txt"));
    EXPECT_EQ(sim.status, 2);
    EXPECT_EQ(sim.err, expected);
}

// The classic edition's demo goes the player's way, by the home's buttons, into its one
// gameplay scene.
TEST_F(HeadlessDemoTest, TheClassicDemoPlaysLevel1FromThePrivacyQuestionToTheCompletePanel) {
    const BinaryRun run = Ramprush("--classic --headless --assets " + std::string(RAMPRUSH_SOURCE_ASSETS));
    EXPECT_EQ(run.status, 0) << run.out << run.err;
    // The sums show a fresh save: 7,500 in the bank less the reward of 5,000 leaves the 2,500 the
    // player starts with.
    ExpectInOrder(run.out, {"scene loaded: ClassicBoot", "privacy question: ACCEPT", "scene loaded: ClassicHome",
                            "home: PLAY", "level list: LEVEL 1", "garage: PLAY", "scene loaded: ClassicGameplay",
                            "the gameplay screen shows LEVEL 1", "count: 3", "count: 2", "count: 1", "count: GO",
                            "driving: LevelHandler.DriveWithAutopilot", "jump: ", "checkpoint: Checkpoint1 passed at ",
                            "checkpoint: Checkpoint2", "checkpoint: Checkpoint3", "FINISH",
                            "reward: +5,000 cash, 7,500 in the bank", "unlocked: LEVEL 2",
                            "panel: LEVEL COMPLETE, +5,000 CASH", "demo over: LEVEL 1 finished"});
    EXPECT_EQ(run.out.find("SECOND LIFE"), std::string::npos) << run.out;
    EXPECT_EQ(run.out.find("log: "), std::string::npos) << run.out;
    EXPECT_EQ(run.err, "");
}

// A wall of a hurdle across the whole road: the second life puts the car back at the start,
// the second hit brings the continue offer, which the demo lets run out.
TEST_F(HeadlessDemoTest, TheClassicDemoTellsTheSecondLifeAndTheContinueOfferAndFailsWhenTheLevelCannotBeFinished) {
    // Only the first classic level is replaced, and that is the one the demo picks from the level
    // list.
    const std::string assets = AssetsWithClassicLevel1(R"({"name": "Wall", "track": [
        {"piece": "road", "length": 60, "speed": 60},
        {"piece": "road", "length": 200, "hurdles": [{"at": 15, "size": [14, 1.2, 0.6]}]},
        {"piece": "finish", "speed": 40}]})");
    const BinaryRun run = Ramprush("--classic --headless --assets " + assets);
    EXPECT_EQ(run.status, 1) << run.out << run.err;
    ExpectInOrder(run.out, {"count: GO", "driving: ", "HURDLE: the car hit ", "notice: SECOND LIFE!",
                            "second life: the car is back at LevelStartSpawner", "HURDLE: the car hit ",
                            "panel: CONTINUE? WATCH A VIDEO TO DRIVE ON (10 s; the demo watches no video", "panel: LEVEL FAILED (THE RUN IS OVER)",
                            "demo over: LEVEL 1 was not finished"});
    EXPECT_EQ(run.out.find("FINISH"), std::string::npos) << run.out;
}

// A save whose privacy answer is given goes straight to the home; --seconds cuts it short.
TEST_F(HeadlessDemoTest, TheClassicDemoSkipsAnAnsweredPrivacyQuestionAndStopsWhenAsked) {
    const std::string prefs = folder.File("prefs.db");
    // This run answers the privacy question and leaves the answer in the save that the next run
    // opens.
    ASSERT_EQ(Ramprush("--classic --headless --prefs " + prefs).status, 0);
    const BinaryRun again = Ramprush("--classic --headless --seconds 10 --prefs " + prefs);
    EXPECT_EQ(again.status, 0) << again.out << again.err;
    ExpectInOrder(again.out, {"scene loaded: ClassicHome", "home: PLAY", "stopped after 10 s, as asked"});
    EXPECT_EQ(again.out.find("privacy question"), std::string::npos) << again.out;
    // Ten seconds get past the home's PLAY but not as far as the count before the drive.
    EXPECT_EQ(again.out.find("count: "), std::string::npos) << again.out;
}

}  // namespace
