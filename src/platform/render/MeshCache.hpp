#pragma once

#include <functional>
#include <memory>
#include <string>

namespace rr {

struct Mesh;

// The game's meshes made by recipe, kept for the whole process by a key that says everything
// the recipe depends on ("tyre 0.34 0.24 1"): made the first time they are asked for, from any
// thread, and shared after that, so every car, rail or tree of one shape is one mesh the
// renderer uploads once and draws instanced.
class MeshCache {
public:
    static std::shared_ptr<const Mesh> Get(const std::string& key, const std::function<Mesh()>& make);
};

}  // namespace rr
