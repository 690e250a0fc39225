/*
 * Keeps the targets by name: registrations fill the table during static initialization, and the
 * replay program looks its target up there.
 */
#include "fuzz/FuzzTarget.hpp"

#include <map>
#include <string>

namespace rr::fuzz {
namespace {

// Built on the first call, so registrations in other files work in whatever order they run.
std::map<std::string, Target, std::less<>>& table() {
    static std::map<std::string, Target, std::less<>> targets;
    return targets;
}

}  // namespace

bool Register(const char* name, Target target) { return table().emplace(name, target).second; }

Target Find(std::string_view name) {
    const auto found = table().find(name);
    return found == table().end() ? nullptr : found->second;
}

}  // namespace rr::fuzz
