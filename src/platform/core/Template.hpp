#pragma once

#include <functional>
#include <string>

namespace rr {

class SceneObject;

// Something that can be instantiated into a scene: a name and the steps that give a fresh
// object its components and children. Its hooks run only once it is all built.
struct Template {
    std::string name;
    std::function<void(SceneObject&)> build;

    explicit operator bool() const { return static_cast<bool>(build); }
};

}  // namespace rr
