#pragma once

#include <string>
#include <vector>

#include "platform/core/Template.hpp"

namespace rr {

// Templates by name, so data files can name what to instantiate ("TryNewCarPanel",
// "LevelButton"): the code that knows how to build a thing registers it once, at start-up.
class TemplateLibrary {
public:
    // A later registration under the same name replaces the earlier one.
    static void Register(const std::string& name, Template tmpl);
    // nullptr when nothing is registered under that name.
    static const Template* Find(const std::string& name);
    static std::vector<std::string> Names();
    static void Clear();
};

}  // namespace rr
