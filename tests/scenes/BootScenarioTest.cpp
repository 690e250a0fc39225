// The boot scenario, through the real binary, the way checks and people run it.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <nlohmann/json.hpp>
#include <sstream>

#include "support/TempFolder.hpp"

namespace {

using rr::test::TempFolder;

TEST(BootScenarioTest, AfterThreeSecondsThePersistentSceneAndTheMenuAreInAndTheLoadingSceneHasGone) {
    TempFolder folder;
    const std::string script = std::string(RAMPRUSH_TEST_DATA) + "/../scenarios/boot.sim";
    // The two output streams go to separate files: the first has to be JSON alone for the parse
    // below, and the second explains a failed exit code.
    const std::string command = std::string(RAMPRUSH_BINARY) + " sim --prefs " + folder.File("prefs.db") + " " +
                                script + " >" + folder.File("out.txt") + " 2>" + folder.File("err.txt");
    const int raw = std::system(command.c_str());
    // system() returns a wait status, and WEXITSTATUS has a meaning only when WIFEXITED is true.
    ASSERT_TRUE(WIFEXITED(raw));
    ASSERT_EQ(WEXITSTATUS(raw), 0) << TempFolder::Read(folder.File("err.txt"));
    const nlohmann::json state = nlohmann::json::parse(TempFolder::Read(folder.File("out.txt")));
    EXPECT_EQ(state["scenes"], nlohmann::json::array({1, 2}));
    EXPECT_EQ(state["activeScene"], 2);
    // rfind from position 0 can match only at the start, so a line with "error: " further in still
    // passes.
    for (const auto& line : state["log"]) {
        const std::string text = line.get<std::string>();
        EXPECT_NE(text.rfind("error: ", 0), 0u) << text;
        EXPECT_NE(text.rfind("exception: ", 0), 0u) << text;
    }
}

}  // namespace
