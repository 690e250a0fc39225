/*
 * Checks the two text parsers in front of a scenario run. ScriptLine cuts a script line into
 * words, remembering which were quoted, and then turns a word into a typed argument; CommandLine
 * turns the program's arguments into a mode with its options. Both report trouble through an error
 * string passed in by the caller, and the tables below pair inputs with the result or with part of
 * that error.
 */
#include <gtest/gtest.h>

#include "app/CommandLine.hpp"
#include "app/ScriptLine.hpp"

using namespace rr;

namespace {

TEST(ScriptLineTest, SplitsWordsAndQuotedTexts) {
    struct Case {
        std::string line;
        std::vector<std::string> words;
    };
    // Quotes keep spaces and # signs as text, \" inside them gives a plain quote, and an empty
    // pair still counts as a word. Outside quotes a # starts a comment, and runs of spaces count
    // as one gap.
    const std::vector<Case> cases = {
        {"", {}},
        {"   # a comment", {}},
        {"wait 1.5", {"wait", "1.5"}},
        {"  click   Play  ", {"click", "Play"}},
        {"pref string name \"Ann Lee\"", {"pref", "string", "name", "Ann Lee"}},
        {"call A.B \"say \\\"hi\\\"\" \"\"", {"call", "A.B", "say \"hi\"", ""}},
        {"call A.B \"a#b\"", {"call", "A.B", "a#b"}},
    };
    for (const auto& c : cases) {
        std::string error;
        std::vector<std::string> words;
        for (const auto& w : ScriptLine::Split(c.line, error)) words.push_back(w.text);
        EXPECT_EQ(words, c.words) << c.line;
        EXPECT_EQ(error, "") << c.line;
    }
    std::string error;
    // An error gives no words at all, not even the complete `click` before the open quote.
    EXPECT_TRUE(ScriptLine::Split("click \"Play", error).empty());
    EXPECT_EQ(error, "unclosed quote");
}

TEST(ScriptLineTest, ArgumentsTakeTheirTypeFromHowTheyAreWritten) {
    // The flag tells whether the word was quoted. Unquoted, 3 is an integer, 0.5 a float and true
    // a boolean; quoted, each stays text.
    EXPECT_EQ(ScriptLine::ParseArg({"3", false}), OpArg{3});
    EXPECT_EQ(ScriptLine::ParseArg({"-2", false}), OpArg{-2});
    EXPECT_EQ(ScriptLine::ParseArg({"0.5", false}), OpArg{0.5f});
    EXPECT_EQ(ScriptLine::ParseArg({"true", false}), OpArg{true});
    EXPECT_EQ(ScriptLine::ParseArg({"true", true}), OpArg{std::string("true")});
    EXPECT_EQ(ScriptLine::ParseArg({"3", true}), OpArg{std::string("3")});
    // An unquoted word that is neither number nor boolean gives no argument, and neither does nan,
    // though C's number parsing accepts it.
    EXPECT_FALSE(ScriptLine::ParseArg({"Play", false}));
    EXPECT_FALSE(ScriptLine::ParseArg({"nan", false}));
}

TEST(CommandLineTest, ParsesModesAndRefusesWhatItDoesNotKnow) {
    struct Case {
        std::vector<std::string> args;
        bool ok;
        std::string errorPart;
    };
    // The rows for accepted arguments have an empty error part. Since an empty text is found in
    // any string, only the ok column says something for them.
    const std::vector<Case> cases = {
        {{}, true, ""},
        {{"sim", "--prefs", "p.db", "script.txt"}, true, ""},
        {{"sim", "-"}, true, ""},
        {{"--version"}, true, ""},
        {{"--bogus"}, false, "unknown option --bogus"},
        {{"sim"}, false, "sim needs a SCRIPT"},
        {{"sim", "--prefs"}, false, "--prefs needs a value"},
        {{"sim", "a.txt", "b.txt"}, false, "unexpected argument b.txt"},
        {{"--seconds", "0"}, false, "positive number"},
        {{"play"}, true, ""},
        {{"play", "--prefs", "p.db", "--script", "tour.play", "--shots", "out"}, true, ""},
        {{"play", "--shots", "out"}, false, "--shots needs a --script"},
        {{"play", "--script"}, false, "--script needs a value"},
        {{"play", "--headless"}, false, "unknown option --headless"},
        {{"--script", "tour.play"}, false, "unknown option --script"},
    };
    for (const auto& c : cases) {
        std::string error;
        auto cl = CommandLine::Parse(c.args, error);
        EXPECT_EQ(cl.has_value(), c.ok) << error;
        // Looks for a part of the message, so the surrounding wording can change without breaking
        // the table.
        EXPECT_NE(error.find(c.errorPart), std::string::npos) << error;
    }
    std::string error;
    auto sim = CommandLine::Parse({"sim", "--assets", "/data", "-"}, error);
    ASSERT_TRUE(sim);
    EXPECT_EQ(sim->mode, CommandLine::Mode::Sim);
    EXPECT_EQ(sim->assets, "/data");
    EXPECT_EQ(sim->script, "-");
    // `play` takes its script as an option, whereas `sim` takes it as a plain argument; both end
    // up in the same field.
    auto play = CommandLine::Parse({"play", "--script", "tour.play", "--shots", "out"}, error);
    ASSERT_TRUE(play);
    EXPECT_EQ(play->mode, CommandLine::Mode::Play);
    EXPECT_TRUE(play->playCommand);
    EXPECT_EQ(play->script, "tour.play");
    EXPECT_EQ(play->shots, "out");
}

}  // namespace
