/*
 * Owns a scene's root objects and controls how they come and go. A root enters through AdoptRoot,
 * which ties it to this scene, and leaves through ReleaseRoot, which unties it and hands ownership
 * to the caller. Searches and walks take the roots in order and go depth first below each one.
 */
#include "platform/core/Scene.hpp"

#include <algorithm>

namespace rr {

Scene::Scene(int buildIndex, std::string name) : buildIndex_(buildIndex), name_(std::move(name)) {}

// Roots are destroyed one by one, last adopted first.
Scene::~Scene() {
    while (!roots_.empty()) roots_.pop_back();
}

SceneObject& Scene::CreateObject(std::string name) {
    auto object = std::make_unique<SceneObject>(std::move(name));
    object->live_ = live_;
    SceneObject& ref = *object;
    AdoptRoot(std::move(object));
    return ref;
}

void Scene::AdoptRoot(std::unique_ptr<SceneObject> root) {
    root->scene_ = this;
    root->parent_ = nullptr;
    roots_.push_back(std::move(root));
}

std::unique_ptr<SceneObject> Scene::ReleaseRoot(SceneObject& root) {
    auto it = std::find_if(roots_.begin(), roots_.end(),
                           [&](const auto& r) { return r.get() == &root; });
    if (it == roots_.end()) return nullptr;
    std::unique_ptr<SceneObject> out = std::move(*it);
    roots_.erase(it);
    out->scene_ = nullptr;
    return out;
}

SceneObject* Scene::Find(std::string_view nameOrPath) const {
    const size_t slash = nameOrPath.find('/');
    if (slash != std::string_view::npos) {
        const std::string_view rootName = nameOrPath.substr(0, slash);
        // Roots may share a name, so a path that fails under one is tried under the next.
        // "Level/Door" looks for "Door" below each root named "Level".
        for (const auto& root : roots_)
            if (root->Name() == rootName)
                if (SceneObject* found = root->Find(nameOrPath.substr(slash + 1))) return found;
        return nullptr;
    }
    for (const auto& root : roots_) {
        if (root->Name() == nameOrPath) return root.get();
        if (SceneObject* found = root->FindInDescendants(nameOrPath)) return found;
    }
    return nullptr;
}

void Scene::ForEachObject(const std::function<void(SceneObject&)>& fn) const {
    std::function<void(SceneObject&)> walk = [&](SceneObject& o) {
        fn(o);
        for (size_t i = 0; i < o.ChildCount(); ++i) walk(*o.Child(i));
    };
    // The size is read again each round, so roots that fn appends are visited too.
    for (size_t i = 0; i < roots_.size(); ++i) walk(*roots_[i]);
}

}  // namespace rr
