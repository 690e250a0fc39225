#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/SceneObject.hpp"

namespace rr {

// A loaded scene: its root objects and where it stands in the build.
class Scene {
public:
    static constexpr int kSurvivorsIndex = -1;  // objects marked to survive loads
    static constexpr int kLooseIndex = -2;      // scenes made outside the build

    Scene(int buildIndex, std::string name);
    ~Scene();

    int BuildIndex() const { return buildIndex_; }
    const std::string& Name() const { return name_; }
    bool IsLive() const { return live_; }

    // A new root object; in a live scene it is live at once (its components run their
    // hooks as they are added).
    SceneObject& CreateObject(std::string name);
    const std::vector<std::unique_ptr<SceneObject>>& Roots() const { return roots_; }
    size_t RootCount() const { return roots_.size(); }

    // The first object, at any depth, with that name; a name with '/' is a path from a root.
    SceneObject* Find(std::string_view nameOrPath) const;
    void ForEachObject(const std::function<void(SceneObject&)>& fn) const;
    template <class T>
    std::vector<T*> FindComponents(bool includeInactive = true) const;
    // The same, appended to `out`.
    template <class T>
    void AppendComponents(std::vector<T*>& out, bool includeInactive = true) const {
        for (const auto& root : roots_) root->AppendComponentsInChildren(out, includeInactive);
    }

private:
    friend class World;
    friend class SceneObject;

    void AdoptRoot(std::unique_ptr<SceneObject> root);
    std::unique_ptr<SceneObject> ReleaseRoot(SceneObject& root);

    int buildIndex_;
    std::string name_;
    bool live_ = false;
    std::vector<std::unique_ptr<SceneObject>> roots_;
};

template <class T>
std::vector<T*> Scene::FindComponents(bool includeInactive) const {
    std::vector<T*> out;
    AppendComponents(out, includeInactive);
    return out;
}

}  // namespace rr
