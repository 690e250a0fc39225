/*
 * Keeps the object tree: ownership of children and components, the effective active state, lookups
 * by name or path, and the transform. Only local transform values are stored; world values are
 * worked out through the parent chain on each call. Changes to the tree are made here first, and
 * the current World is then told so that it can run the component hooks.
 */
#include "platform/core/SceneObject.hpp"

#include <algorithm>
#include <glm/gtc/matrix_transform.hpp>

#include "platform/core/Component.hpp"
#include "platform/core/Scene.hpp"
#include "platform/core/World.hpp"

namespace rr {

SceneObject::SceneObject(std::string name) : name_(std::move(name)) {}

// Children go first, then components, each in reverse order of creation.
SceneObject::~SceneObject() {
    while (!children_.empty()) children_.pop_back();
    while (!components_.empty()) components_.pop_back();
}

void SceneObject::SetActive(bool active) {
    if (activeSelf_ == active) return;
    activeSelf_ = active;
    std::vector<SceneObject*> changed;
    UpdateActiveInHierarchy(parent_ ? parent_->activeInHierarchy_ : true, changed);
    if (live_ && !changed.empty())
        if (World* world = World::Current()) world->ActivationChanged(changed);
}

// The effective state depends on the parent's state and this object's own flag, so when it comes
// out unchanged the subtree below cannot change either and is skipped. With a parent going from
// off to on, a child whose own flag is off stays off and is not listed in changed.
void SceneObject::UpdateActiveInHierarchy(bool parentActive, std::vector<SceneObject*>& changed) {
    const bool now = parentActive && activeSelf_;
    if (now == activeInHierarchy_) return;
    activeInHierarchy_ = now;
    changed.push_back(this);
    for (auto& child : children_) child->UpdateActiveInHierarchy(now, changed);
}

SceneObject* SceneObject::Child(size_t index) const {
    return index < children_.size() ? children_[index].get() : nullptr;
}

SceneObject& SceneObject::CreateChild(std::string name) {
    auto child = std::make_unique<SceneObject>(std::move(name));
    child->parent_ = this;
    // A new child's own flag is on, so its effective state equals its parent's.
    child->activeInHierarchy_ = activeInHierarchy_;
    child->live_ = live_;
    SceneObject& ref = *child;
    children_.push_back(std::move(child));
    return ref;
}

std::unique_ptr<SceneObject> SceneObject::DetachChild(SceneObject& child) {
    auto it = std::find_if(children_.begin(), children_.end(),
                           [&](const auto& c) { return c.get() == &child; });
    if (it == children_.end()) return nullptr;
    // Ownership passes to the caller. The effective active state is left alone; SetParent works it
    // out again once the new place is known.
    std::unique_ptr<SceneObject> out = std::move(*it);
    children_.erase(it);
    out->parent_ = nullptr;
    return out;
}

void SceneObject::SetParent(SceneObject* parent) {
    if (parent == parent_) return;
    for (SceneObject* p = parent; p; p = p->parent_)
        if (p == this) return;  // would make a loop
    // The world pose and the scene are both found through the parent chain, so they must be read
    // before the object is detached.
    const glm::vec3 position = Position();
    const glm::quat rotation = Rotation();
    Scene* scene = GetScene();
    std::unique_ptr<SceneObject> self;
    if (parent_) {
        self = parent_->DetachChild(*this);
    } else if (scene_) {
        self = scene_->ReleaseRoot(*this);
    }
    // An object with neither a parent nor a scene is owned elsewhere, so it cannot be moved from
    // here.
    if (!self) return;
    if (parent) {
        self->parent_ = parent;
        parent->children_.push_back(std::move(self));
    } else {
        if (!scene && World::Current()) scene = World::Current()->ActiveScene();
        if (scene) scene->AdoptRoot(std::move(self));
    }
    // With the new parent in place, this turns the saved world pose into new local values. The
    // local scale is not adjusted, so the size in the world may change under a scaled parent.
    SetPositionAndRotation(position, rotation);
    std::vector<SceneObject*> changed;
    UpdateActiveInHierarchy(parent ? parent->activeInHierarchy_ : true, changed);
    if (live_ && !changed.empty())
        if (World* world = World::Current()) world->ActivationChanged(changed);
}

SceneObject& SceneObject::Root() {
    SceneObject* o = this;
    while (o->parent_) o = o->parent_;
    return *o;
}

// Each step takes the first child with the wanted name and does not go back. With two children
// named "Panel", "Panel/Button" is sought in the first one alone.
SceneObject* SceneObject::Find(std::string_view path) const {
    const SceneObject* current = this;
    while (!path.empty() && current) {
        const size_t slash = path.find('/');
        const std::string_view part = path.substr(0, slash);
        const SceneObject* next = nullptr;
        for (const auto& child : current->children_)
            if (child->name_ == part) {
                next = child.get();
                break;
            }
        current = next;
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    }
    // An empty path leaves current at this object, which does not count as a descendant, so the
    // result is nullptr.
    return const_cast<SceneObject*>(current == this ? nullptr : current);
}

SceneObject* SceneObject::FindInDescendants(std::string_view name) const {
    for (const auto& child : children_) {
        if (child->name_ == name) return child.get();
        if (SceneObject* found = child->FindInDescendants(name)) return found;
    }
    return nullptr;
}

std::string SceneObject::Path() const {
    return parent_ ? parent_->Path() + "/" + name_ : name_;
}

Scene* SceneObject::GetScene() const {
    const SceneObject* o = this;
    while (o->parent_) o = o->parent_;
    return o->scene_;
}

void SceneObject::AttachComponent(std::unique_ptr<Component> component) {
    component->object_ = this;
    Component& ref = *component;
    components_.push_back(std::move(component));
    // Raised before the hooks run, so a lookup kept under the old version already counts as
    // outdated inside them.
    ++componentsVersion_;
    if (live_)
        if (World* world = World::Current()) world->ComponentAttached(ref);
}

glm::vec3 SceneObject::Position() const {
    return parent_ ? parent_->TransformPoint(localPosition_) : localPosition_;
}

void SceneObject::SetPosition(glm::vec3 position) {
    localPosition_ = parent_ ? parent_->InverseTransformPoint(position) : position;
}

glm::quat SceneObject::Rotation() const {
    return parent_ ? parent_->Rotation() * localRotation_ : localRotation_;
}

void SceneObject::SetRotation(glm::quat rotation) {
    rotation = glm::normalize(rotation);
    // World rotation is parent times local, so the local part is the inverse of the parent's
    // rotation times the wanted one.
    localRotation_ = parent_ ? glm::inverse(parent_->Rotation()) * rotation : rotation;
}

void SceneObject::SetPositionAndRotation(glm::vec3 position, glm::quat rotation) {
    SetPosition(position);
    SetRotation(rotation);
}

// Scale, then rotation, then translation, repeated up to the root. With position (1,0,0), scale 2
// and no rotation, local (1,0,0) becomes (3,0,0).
glm::vec3 SceneObject::TransformPoint(glm::vec3 local) const {
    const glm::vec3 inParent = localPosition_ + localRotation_ * (localScale_ * local);
    return parent_ ? parent_->TransformPoint(inParent) : inParent;
}

// Undoes TransformPoint in the opposite order, from the root down: (3,0,0) less the position is
// (2,0,0), and divided by scale 2 it is (1,0,0). Every scale component on the way must be
// non-zero.
glm::vec3 SceneObject::InverseTransformPoint(glm::vec3 world) const {
    const glm::vec3 inParent = parent_ ? parent_->InverseTransformPoint(world) : world;
    const glm::vec3 unrotated = glm::inverse(localRotation_) * (inParent - localPosition_);
    return unrotated / localScale_;
}

void SceneObject::RaiseTriggerEntered(SceneObject& other) {
    // Walked by index because a hook may add components and so move the vector's storage; those
    // added are reached in the same walk.
    for (size_t i = 0; i < components_.size(); ++i) components_[i]->OnTriggerEntered(other);
}

void SceneObject::RaiseTriggerExited(SceneObject& other) {
    for (size_t i = 0; i < components_.size(); ++i) components_[i]->OnTriggerExited(other);
}

void SceneObject::RaiseCollisionBegan(const Collision& collision) {
    for (size_t i = 0; i < components_.size(); ++i) components_[i]->OnCollisionBegan(collision);
}

void Show(const Weak<SceneObject>& object, bool on) {
    if (SceneObject* o = object.Get()) o->SetActive(on);
}

}  // namespace rr
