// `ramprush --help` reads as a manual page: what each command does, every option the parser
// takes, the controls and where the saves live.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "app/CommandLine.hpp"

namespace rr {
namespace {

// The command words to try an option with; sim also needs its script.
std::vector<std::string> ArgsFor(unsigned command, const CommandLine::Option& option) {
    std::vector<std::string> args;
    if (command == CommandLine::kPlay) args.push_back("play");
    if (command == CommandLine::kSim) args.push_back("sim");
    if (command == CommandLine::kLint) args.push_back("lint-levels");
    args.push_back(option.flag);
    if (option.value) args.push_back(std::string(option.flag) == "--quality" ? "low" : "1");
    if (std::string(option.flag) == "--shots") args.insert(args.end(), {"--script", "tour.play"});
    if (command == CommandLine::kSim) args.push_back("-");
    return args;
}

// Whether the parser takes `flag` with any command.
bool Accepted(const std::string& flag) {
    for (const CommandLine::Option& option : CommandLine::Options()) {
        if (flag != option.flag) continue;
        for (unsigned command : {CommandLine::kDemo, CommandLine::kPlay, CommandLine::kSim, CommandLine::kLint}) {
            std::string error;
            if ((option.commands & command) && CommandLine::Parse(ArgsFor(command, option), error)) return true;
        }
    }
    return false;
}

// The options section of --help, one entry per line that starts with four spaces and "--".
std::set<std::string> OptionsInHelp() {
    const std::string help = CommandLine::Help();
    const std::string section = help.substr(help.find("OPTIONS\n"), help.find("CONTROLS") - help.find("OPTIONS\n"));
    std::set<std::string> listed;
    const std::regex entry(R"(\n    (--[a-z-]+))");
    for (auto it = std::sregex_iterator(section.begin(), section.end(), entry); it != std::sregex_iterator(); ++it)
        listed.insert((*it)[1]);
    return listed;
}

TEST(CommandLineHelpTest, EveryOptionTheParserTakesIsListedAndEveryListedOneIsTaken) {
    // Every flag the parser's source names, whatever table it may or may not be in.
    const std::filesystem::path source = std::filesystem::path(RAMPRUSH_SOURCE_ASSETS) / ".." / "src" / "app" / "CommandLine.cpp";
    std::ifstream in(source);
    ASSERT_TRUE(in) << source;
    const std::string code{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    std::set<std::string> named;
    const std::regex literal(R"re("(--[a-z][a-z-]*)")re");
    for (auto it = std::sregex_iterator(code.begin(), code.end(), literal); it != std::sregex_iterator(); ++it)
        named.insert((*it)[1]);
    ASSERT_GE(named.size(), 10u);

    const std::set<std::string> listed = OptionsInHelp();
    for (const std::string& flag : named) {
        if (!Accepted(flag)) continue;  // named in a message only
        EXPECT_TRUE(listed.count(flag)) << flag << " is taken by the parser but --help does not list it";
    }
    for (const std::string& flag : listed) EXPECT_TRUE(Accepted(flag)) << flag << " is listed but refused";
    std::string error;
    EXPECT_FALSE(CommandLine::Parse({"--bogus"}, error));
    EXPECT_EQ(error, "unknown option --bogus");
    EXPECT_FALSE(CommandLine::Parse({"sim", "--headless", "-"}, error)) << "an option only with its commands";
}

TEST(CommandLineHelpTest, TheHelpSaysWhatEachCommandDoesTheControlsAndWhereSavesLive) {
    const std::string help = CommandLine::Help();
    for (const char* part : {"NAME\n", "SYNOPSIS\n", "COMMANDS\n", "OPTIONS\n", "CONTROLS", "FILES\n", "EXIT STATUS\n",
                             "    ramprush play\n", "    ramprush sim SCRIPT\n", "    ramprush lint-levels\n", "headless demo",
                             "--classic", "classic edition", "Up or W", "Space", "Shift", "Esc", "F11", "Mouse",
                             "$XDG_DATA_HOME/ramprush/prefs.db", "~/.local/share/ramprush/prefs.db", "consent.json"})
        EXPECT_NE(help.find(part), std::string::npos) << part;
}

TEST(CommandLineHelpTest, TheProgramPrintsTheHelp) {
    const std::string command = std::string(RAMPRUSH_BINARY) + " --help";
    FILE* pipe = popen(command.c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    std::string out;
    char buffer[4096];
    for (size_t n; (n = fread(buffer, 1, sizeof buffer, pipe)) > 0;) out.append(buffer, n);
    EXPECT_EQ(pclose(pipe), 0);
    EXPECT_EQ(out, CommandLine::Help());
}

}  // namespace
}  // namespace rr
