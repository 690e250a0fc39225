#pragma once

#include <exception>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/core/EngineState.hpp"

namespace rr::fuzz {

// What one fuzzed input runs against: a fresh engine state (every cache, registry and
// one-time flag as in a new process) over a private copy of the game's data folder, in which
// the input may stand in for files until it is done.
class FuzzData {
public:
    FuzzData();
    ~FuzzData();
    FuzzData(const FuzzData&) = delete;
    FuzzData& operator=(const FuzzData&) = delete;

    // The copy of the data folder (made on first use, removed when the process ends); it is
    // the assets root of every input.
    static const std::filesystem::path& Root();
    // The input's bytes as the file at `relative` under the data folder, until this ends.
    void Plant(const std::string& relative, std::string_view bytes);

    // A data error as the player sees it: one line, "<file>: ..." (any file when `file` is
    // empty). Anything else stops the process with a message.
    static void RequireOneLine(const std::exception& error, const std::string& file);
    [[noreturn]] static void Fail(const std::string& what);

private:
    std::shared_ptr<EngineState> state_;
    EngineState::Scope scope_;
    std::vector<std::pair<std::filesystem::path, std::optional<std::string>>> planted_;
};

}  // namespace rr::fuzz
