#pragma once

#include <cstdint>
#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Collision.hpp"
#include "platform/core/Object.hpp"

namespace rr {

class Component;
class Scene;

// A thing in a scene: a name, tag and layer, an active flag, a place in the hierarchy, a
// transform, and its components. Axes: +Y up, +X right, forward is -Z.
class SceneObject : public Object {
public:
    explicit SceneObject(std::string name);
    ~SceneObject() override;

    const std::string& Name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }
    const std::string& Tag() const { return tag_; }
    void SetTag(std::string tag) { tag_ = std::move(tag); }
    bool CompareTag(std::string_view tag) const { return tag_ == tag; }
    int Layer() const { return layer_; }
    void SetLayer(int layer) { layer_ = layer; }

    bool ActiveSelf() const { return activeSelf_; }
    bool ActiveInHierarchy() const { return activeInHierarchy_; }
    void SetActive(bool active);

    // Hierarchy.
    SceneObject* Parent() const { return parent_; }
    size_t ChildCount() const { return children_.size(); }
    SceneObject* Child(size_t index) const;
    SceneObject& CreateChild(std::string name);
    // Moves this object under `parent` (nullptr: to the root of its scene), keeping its
    // world position and rotation.
    void SetParent(SceneObject* parent);
    SceneObject& Root();
    // A descendant by path relative to this object ("Panel/Button").
    SceneObject* Find(std::string_view path) const;
    // The first descendant (depth first, this object excluded) with that name.
    SceneObject* FindInDescendants(std::string_view name) const;
    // "Canvas/MainPanel/Play": the names from the root down.
    std::string Path() const;
    Scene* GetScene() const;
    bool IsLive() const { return live_; }
    bool IsDestroying() const { return destroying_; }

    // Components.
    template <class T, class... Args>
    T& AddComponent(Args&&... args);
    template <class T>
    T* GetComponent() const;
    template <class T>
    std::vector<T*> GetComponents() const;
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
    // The same, appended to `out` (one list for a whole walk, rather than one per object).
    template <class T>
    void AppendComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const;
    template <class T>
    T* GetComponentInParent() const;
    const std::vector<std::unique_ptr<Component>>& Components() const { return components_; }
    // Changes whenever a component is added or removed, so a component may keep what it
    // looked up on its object until then.
    std::uint64_t ComponentsVersion() const { return componentsVersion_; }

    // Transform.
    glm::vec3 LocalPosition() const { return localPosition_; }
    void SetLocalPosition(glm::vec3 position) { localPosition_ = position; }
    glm::quat LocalRotation() const { return localRotation_; }
    void SetLocalRotation(glm::quat rotation) { localRotation_ = glm::normalize(rotation); }
    glm::vec3 LocalScale() const { return localScale_; }
    void SetLocalScale(glm::vec3 scale) { localScale_ = scale; }
    glm::vec3 Position() const;
    void SetPosition(glm::vec3 position);
    glm::quat Rotation() const;
    void SetRotation(glm::quat rotation);
    void SetPositionAndRotation(glm::vec3 position, glm::quat rotation);
    glm::vec3 Forward() const { return Rotation() * glm::vec3(0, 0, -1); }
    glm::vec3 Right() const { return Rotation() * glm::vec3(1, 0, 0); }
    glm::vec3 Up() const { return Rotation() * glm::vec3(0, 1, 0); }
    glm::vec3 TransformPoint(glm::vec3 local) const;
    glm::vec3 InverseTransformPoint(glm::vec3 world) const;

    // Raised by the physics on every component of this object.
    void RaiseTriggerEntered(SceneObject& other);
    void RaiseTriggerExited(SceneObject& other);
    void RaiseCollisionBegan(const Collision& collision);

private:
    friend class Scene;
    friend class World;

    void AttachComponent(std::unique_ptr<Component> component);
    void UpdateActiveInHierarchy(bool parentActive, std::vector<SceneObject*>& changed);
    std::unique_ptr<SceneObject> DetachChild(SceneObject& child);
    template <class Fn>
    void ForEachInTree(Fn&& fn);

    std::string name_;
    std::string tag_ = "Untagged";
    int layer_ = 0;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = true;
    bool live_ = false;
    bool destroying_ = false;
    SceneObject* parent_ = nullptr;
    Scene* scene_ = nullptr;  // set on roots; children ask their root
    std::vector<std::unique_ptr<SceneObject>> children_;
    std::vector<std::unique_ptr<Component>> components_;
    std::uint64_t componentsVersion_ = 0;
    glm::vec3 localPosition_{0.0f};
    glm::quat localRotation_{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 localScale_{1.0f};
};

// Shows or hides the object a weak handle names; does nothing when it reads as absent.
void Show(const Weak<SceneObject>& object, bool on);

template <class Fn>
void SceneObject::ForEachInTree(Fn&& fn) {
    fn(*this);
    for (size_t i = 0; i < children_.size(); ++i) children_[i]->ForEachInTree(fn);
}

template <class T, class... Args>
T& SceneObject::AddComponent(Args&&... args) {
    auto component = std::make_unique<T>(std::forward<Args>(args)...);
    T& ref = *component;
    AttachComponent(std::move(component));
    return ref;
}

template <class T>
T* SceneObject::GetComponent() const {
    for (const auto& c : components_)
        if (auto* typed = dynamic_cast<T*>(c.get())) return typed;
    return nullptr;
}

template <class T>
std::vector<T*> SceneObject::GetComponents() const {
    std::vector<T*> out;
    for (const auto& c : components_)
        if (auto* typed = dynamic_cast<T*>(c.get())) out.push_back(typed);
    return out;
}

template <class T>
T* SceneObject::GetComponentInChildren(bool includeInactive) const {
    if (!includeInactive && !activeInHierarchy_) return nullptr;
    if (T* own = GetComponent<T>()) return own;
    for (const auto& child : children_)
        if (T* found = child->GetComponentInChildren<T>(includeInactive)) return found;
    return nullptr;
}

template <class T>
std::vector<T*> SceneObject::GetComponentsInChildren(bool includeInactive) const {
    std::vector<T*> out;
    AppendComponentsInChildren(out, includeInactive);
    return out;
}

template <class T>
void SceneObject::AppendComponentsInChildren(std::vector<T*>& out, bool includeInactive) const {
    if (!includeInactive && !activeInHierarchy_) return;
    for (const auto& c : components_)
        if (auto* typed = dynamic_cast<T*>(c.get())) out.push_back(typed);
    for (const auto& child : children_) child->AppendComponentsInChildren(out, includeInactive);
}

template <class T>
T* SceneObject::GetComponentInParent() const {
    for (const SceneObject* o = this; o; o = o->parent_)
        if (T* found = o->GetComponent<T>()) return found;
    return nullptr;
}

}  // namespace rr
