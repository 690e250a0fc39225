#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Operations.hpp"

namespace rr {

// One line of a scenario script, split into words. A word in double quotes may hold spaces
// (the quotes are not part of it); \" and \\ stand for a quote and a backslash inside it.
struct ScriptWord {
    std::string text;
    bool quoted = false;
};

class ScriptLine {
public:
    // Blank and '#' lines give an empty word list. A line with an unclosed quote gives an
    // error text instead.
    static std::vector<ScriptWord> Split(std::string_view line, std::string& error);

    // An operation argument: integer, decimal, true/false, or quoted text.
    static std::optional<OpArg> ParseArg(const ScriptWord& word);
    static std::optional<double> ParseNumber(const std::string& text);
    static std::optional<int> ParseInt(const std::string& text);
};

}  // namespace rr
