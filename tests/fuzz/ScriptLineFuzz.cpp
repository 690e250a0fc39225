// One line of a scenario script split into words: never more than the line, and words
// written back in quotes (\" and \\ escaped) split again into the same words.
#include <string>

#include "app/ScriptLine.hpp"
#include "fuzz/FuzzData.hpp"
#include "fuzz/FuzzTarget.hpp"

namespace {

std::string Quoted(const std::string& text) {
    std::string quoted = "\"";
    for (char c : text) {
        if (c == '"' || c == '\\') quoted += '\\';
        quoted += c;
    }
    return quoted + "\"";
}

}  // namespace

RR_FUZZ_TARGET(script_line) {
    if (bytes.find('\n') != std::string_view::npos) return;  // the runner splits lines first
    std::string error;
    const auto words = rr::ScriptLine::Split(bytes, error);
    if (!error.empty()) {
        if (!words.empty()) rr::fuzz::FuzzData::Fail("words beside the error " + error);
        return;
    }
    std::string again;
    std::size_t letters = 0;
    for (const rr::ScriptWord& word : words) {
        again += (again.empty() ? "" : " ") + Quoted(word.text);
        letters += word.text.size();
        rr::ScriptLine::ParseArg(word);
    }
    if (letters > bytes.size()) rr::fuzz::FuzzData::Fail("words longer than their line");
    const auto split = rr::ScriptLine::Split(again, error);
    bool same = error.empty() && split.size() == words.size();
    for (std::size_t i = 0; same && i < words.size(); ++i) same = split[i].text == words[i].text && split[i].quoted;
    if (!same) rr::fuzz::FuzzData::Fail("the words do not survive quoting: " + again);
}
