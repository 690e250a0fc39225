/*
 * Cuts a scenario line into words and turns words into typed values. Split comes first and marks
 * the words that were quoted; ParseArg relies on that mark to keep "5" as text while a bare 5
 * becomes an integer. The parsers answer a bad word with nullopt, while Split leaves its error
 * text untouched when a line is good, so the caller must hand it an empty one.
 */
#include "app/ScriptLine.hpp"

#include <cctype>
#include <charconv>
#include <cmath>

namespace rr {

std::vector<ScriptWord> ScriptLine::Split(std::string_view line, std::string& error) {
    std::vector<ScriptWord> words;
    size_t i = 0;
    auto skipSpace = [&] {
        while (i < line.size() && std::isspace(static_cast<unsigned char>(line[i]))) ++i;
    };
    skipSpace();
    if (i == line.size() || line[i] == '#') return words;
    while (i < line.size()) {
        ScriptWord word;
        if (line[i] == '"') {
            word.quoted = true;
            ++i;
            bool closed = false;
            while (i < line.size()) {
                const char c = line[i++];
                if (c == '"') {
                    closed = true;
                    break;
                }
                // A backslash before any other character is kept, so "a\nb" holds both the
                // backslash and the n.
                if (c == '\\' && i < line.size() && (line[i] == '"' || line[i] == '\\')) {
                    word.text += line[i++];
                    continue;
                }
                word.text += c;
            }
            if (!closed) {
                error = "unclosed quote";
                return {};
            }
        } else {
            while (i < line.size() && !std::isspace(static_cast<unsigned char>(line[i]))) word.text += line[i++];
        }
        words.push_back(std::move(word));
        skipSpace();
    }
    return words;
}

std::optional<int> ScriptLine::ParseInt(const std::string& text) {
    int value = 0;
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, value);
    // from_chars stops at the first character it cannot use, so 12a leaves ptr short of the end
    // and is refused, as is a number too big for int.
    if (ec != std::errc() || ptr != end || text.empty()) return std::nullopt;
    return value;
}

std::optional<double> ScriptLine::ParseNumber(const std::string& text) {
    double value = 0;
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, value);
    if (ec != std::errc() || ptr != end || text.empty() || !std::isfinite(value)) return std::nullopt;
    return value;
}

std::optional<OpArg> ScriptLine::ParseArg(const ScriptWord& word) {
    if (word.quoted) return OpArg{word.text};
    if (word.text == "true") return OpArg{true};
    if (word.text == "false") return OpArg{false};
    // Integers go first because ParseNumber would take them too; 3000000000 does not fit an int
    // and so becomes a float.
    if (auto i = ParseInt(word.text)) return OpArg{*i};
    if (auto d = ParseNumber(word.text)) return OpArg{static_cast<float>(*d)};
    return std::nullopt;
}

}  // namespace rr
