/*
 * Stores templates in the current EngineState, so what Find returns depends on which state is
 * current at the call.
 */
#include "platform/core/TemplateLibrary.hpp"

#include <map>

#include "platform/core/EngineState.hpp"

namespace rr {
namespace {
struct Library {
    std::map<std::string, Template> templates;
};

std::map<std::string, Template>& library() { return EngineState::Current().Get<Library>().templates; }
}  // namespace

void TemplateLibrary::Register(const std::string& name, Template tmpl) {
    // World::Instantiate names objects after tmpl.name, so a nameless template takes its key.
    if (tmpl.name.empty()) tmpl.name = name;
    library()[name] = std::move(tmpl);
}

// The pointer outlasts registrations under other names, since map nodes do not move.
const Template* TemplateLibrary::Find(const std::string& name) {
    auto it = library().find(name);
    return it == library().end() ? nullptr : &it->second;
}

std::vector<std::string> TemplateLibrary::Names() {
    std::vector<std::string> names;
    for (const auto& [name, tmpl] : library()) names.push_back(name);
    return names;
}

void TemplateLibrary::Clear() { library().clear(); }

}  // namespace rr
