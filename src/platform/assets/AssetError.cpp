#include "platform/assets/AssetError.hpp"

#include <algorithm>

namespace rr {
namespace {

// The log and the scenario runner read errors line by line.
std::string oneLine(std::string text) {
    std::replace_if(text.begin(), text.end(), [](char c) { return c == '\n' || c == '\r'; }, ' ');
    return text;
}

std::string compose(const std::string& file, const std::string& where, const std::string& problem) {
    std::string text = file + ": ";
    if (!where.empty()) text += where + ": ";
    return oneLine(text + problem);
}

}  // namespace

AssetError::AssetError(const std::string& file, const std::string& where, const std::string& problem)
    : std::runtime_error(compose(file, where, problem)), file_(file), where_(where), problem_(problem) {}

}  // namespace rr
