#pragma once

#include <functional>
#include <glm/gtc/quaternion.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <string>
#include <type_traits>
#include <typeindex>
#include <utility>
#include <vector>

#include "platform/assets/JsonReader.hpp"
#include "platform/core/Component.hpp"
#include "platform/core/Object.hpp"
#include "platform/core/SceneObject.hpp"
#include "platform/document/ComponentType.hpp"
#include "platform/document/DocumentScope.hpp"

namespace rr {

// The name documents use for a component class ("Text"), for messages.
std::string DocumentTypeName(std::type_index type);

namespace document_detail {

template <class M>
struct WeakTarget {
    using type = void;
};
template <class U>
struct WeakTarget<Weak<U>> {
    using type = U;
};
template <class M>
struct PointerTarget {
    using type = void;
};
template <class U>
struct PointerTarget<U*> {
    using type = U;
};
template <class M>
struct WeakListTarget {
    using type = void;
};
template <class U>
struct WeakListTarget<std::vector<Weak<U>>> {
    using type = U;
};

template <class M>
M ReadValue(const JsonReader& r, const DocumentScope& scope) {
    if constexpr (std::is_same_v<M, bool>)
        return r.AsBool();
    else if constexpr (std::is_same_v<M, int>)
        return r.AsInt();
    else if constexpr (std::is_same_v<M, float>)
        return r.AsFloat();
    else if constexpr (std::is_same_v<M, std::string>)
        return r.AsString();
    else if constexpr (std::is_same_v<M, glm::vec2>)
        return r.AsVec2();
    else if constexpr (std::is_same_v<M, glm::vec3>)
        return r.AsVec3();
    else if constexpr (std::is_same_v<M, glm::vec4>)
        return scope.Color(r);
    else if constexpr (std::is_same_v<M, glm::quat>)
        return glm::quat(glm::radians(r.AsVec3()));
    else
        static_assert(sizeof(M) == 0, "no document reader for this field type");
}

// Points `slot` at `target`, or at its component of the slot's type; a problem otherwise.
template <class U>
std::string Point(Weak<U>& slot, SceneObject& target) {
    if constexpr (std::is_same_v<U, SceneObject>) {
        slot = &target;
        return {};
    } else {
        U* found = target.GetComponent<U>();
        if (!found) return "object \"" + target.Name() + "\" has no " + DocumentTypeName(typeid(U));
        slot = found;
        return {};
    }
}

template <class U>
std::string Point(U*& slot, SceneObject& target) {
    Weak<U> found;
    std::string problem = Point(found, target);
    slot = found.Get();
    return problem;
}

}  // namespace document_detail

// Declares what documents may set on T: a small table per class, written once where the
// classes are registered:
//   ComponentTypes::Declare<Text>("Text").Field("text", &Text::text).Field("fontSize", &Text::fontSize);
// A Weak<SceneObject> or Weak<Component> field is a reference: the document names an object,
// or, left out, the field binds to the nearest object named like the field.
template <class T>
class ComponentFields {
public:
    explicit ComponentFields(ComponentType& type) : type_(type) {}

    // `B` is T or a base of it (Selectable::interactable on a Button).
    template <class M, class B>
    ComponentFields& Field(const std::string& name, M B::*member) {
        static_assert(std::is_base_of_v<B, T>, "a field of another class");
        using Target = typename document_detail::WeakTarget<M>::type;
        using ListTarget = typename document_detail::WeakListTarget<M>::type;
        using PointerTarget = typename document_detail::PointerTarget<M>::type;
        if constexpr (!std::is_void_v<Target> || !std::is_void_v<PointerTarget>)
            return Reference(name, member);
        else if constexpr (!std::is_void_v<ListTarget>)
            return References(name, member);
        else
            return Setter(name, [member](T& c, const JsonReader& r, DocumentScope& scope) {
                c.*member = document_detail::ReadValue<M>(r, scope);
            });
    }

    // A value inside a member struct: Field("skyTop", &SceneLook::look, &RenderSettings::skyTop).
    template <class S, class M>
    ComponentFields& Field(const std::string& name, S T::*outer, M S::*inner) {
        return Setter(name, [outer, inner](T& c, const JsonReader& r, DocumentScope& scope) {
            (c.*outer).*inner = document_detail::ReadValue<M>(r, scope);
        });
    }

    template <class E>
    ComponentFields& Enum(const std::string& name, E T::*member, std::vector<std::pair<const char*, E>> names) {
        return Setter(name, [member, names](T& c, const JsonReader& r, DocumentScope&) {
            const std::string text = r.AsString();
            for (const auto& [word, value] : names)
                if (text == word) {
                    c.*member = value;
                    return;
                }
            std::string known;
            for (const auto& entry : names) known += (known.empty() ? "" : ", ") + std::string(entry.first);
            r.Fail("unknown value \"" + text + "\" (one of " + known + ")");
        });
    }

    // A field read by hand (a setter, a value with its own form).
    ComponentFields& Setter(const std::string& name, std::function<void(T&, const JsonReader&, DocumentScope&)> set) {
        type_.AddField(name, {[set](Component& c, const JsonReader& r, DocumentScope& scope) {
                              set(static_cast<T&>(c), r, scope);
                          },
                              {}});
        return *this;
    }

    // A control's event: the document's calls are attached once the tree is built, with
    // what they call in words.
    ComponentFields& Event(const std::string& name,
                           std::function<void(T&, DocumentAction, const std::vector<std::string>&)> attach) {
        type_.AddField(name, {[attach](Component& c, const JsonReader& r, DocumentScope& scope) {
                              T& typed = static_cast<T&>(c);
                              scope.DeferAction(c, r, [attach, &typed](DocumentAction action, const std::vector<std::string>& describes) {
                                  attach(typed, std::move(action), describes);
                              });
                          },
                              {}});
        return *this;
    }

    // An operation the live instance binds as "<type>.<name>" (in its OnCreated).
    template <class R, class B, class... A>
    ComponentFields& Operation(const std::string& name, R (B::*)(A...)) {
        static_assert(std::is_base_of_v<B, T>, "an operation of another class");
        type_.AddOperation(name, {Operations::TypeOf<A>()...});
        return *this;
    }

    // A method a control may call on one chosen instance ({"call": "T.name", "on": "Object"}).
    template <class R, class B, class... A>
    ComponentFields& Method(const std::string& name, R (B::*method)(A...)) {
        static_assert(std::is_base_of_v<B, T>, "a method of another class");
        type_.AddMethod(name, {{Operations::TypeOf<A>()...}, [method](Component& c, const std::vector<OpArg>& args) {
                                   [&]<size_t... I>(std::index_sequence<I...>) {
                                       (static_cast<T&>(c).*method)(Operations::As<A>(args[I])...);
                                   }(std::index_sequence_for<A...>{});
                               }});
        return *this;
    }

private:
    // A Weak<U> or a plain U* (bound once, for a component that never outlives its scene).
    template <class M, class B>
    ComponentFields& Reference(const std::string& name, M B::*member) {
        ComponentType::Field field;
        field.set = [member](Component& c, const JsonReader& r, DocumentScope& scope) {
            T& typed = static_cast<T&>(c);
            scope.DeferReference(c, r, [member, &typed](SceneObject& target) {
                return document_detail::Point(typed.*member, target);
            });
        };
        field.bindByName = [member](Component& c, SceneObject& target) {
            return document_detail::Point(static_cast<T&>(c).*member, target).empty();
        };
        type_.AddField(name, std::move(field));
        return *this;
    }

    template <class U, class B>
    ComponentFields& References(const std::string& name, std::vector<Weak<U>> B::*member) {
        type_.AddField(name, {[member](Component& c, const JsonReader& r, DocumentScope& scope) {
                              T& typed = static_cast<T&>(c);
                              scope.DeferReferences(c, r, [member, &typed](const std::vector<SceneObject*>& targets) {
                                  std::vector<Weak<U>> slots(targets.size());
                                  for (size_t i = 0; i < targets.size(); ++i) {
                                      const std::string problem = document_detail::Point(slots[i], *targets[i]);
                                      if (!problem.empty()) return problem;
                                  }
                                  typed.*member = std::move(slots);
                                  return std::string();
                              });
                          },
                              {}});
        return *this;
    }

    ComponentType& type_;
};

}  // namespace rr
