#pragma once

#include <functional>
#include <memory>
#include <stdexcept>
#include <type_traits>
#include <string>
#include <typeindex>
#include <vector>

#include "platform/document/ComponentFields.hpp"
#include "platform/document/ComponentType.hpp"

namespace rr {

// Every component class a scene document may name, by the name documents use ("Image",
// "GaragePanel"). A fixed table of the program's classes, filled once at start-up by the
// code that knows them; a later declaration under the same name replaces the earlier one.
class ComponentTypes {
public:
    template <class T>
    static ComponentFields<T> Declare(const std::string& name) {
        ComponentType& type = Add(std::make_unique<ComponentType>(name, std::type_index(typeid(T)), Adder<T>(name)));
        return ComponentFields<T>(type);
    }

    static const ComponentType* Find(const std::string& name);
    static const ComponentType* Of(const Component& component);
    // The parameters of "Class.Operation", or nullptr when no class declares it.
    static const std::vector<OpArgType>* FindOperation(const std::string& fullName);
    static std::vector<const ComponentType*> All();
    static std::vector<std::string> Names();

private:
    // Classes that need constructor arguments (a car made from its template) only declare
    // their operations: a document cannot place them.
    template <class T>
    static std::function<Component&(SceneObject&)> Adder(const std::string& name) {
        if constexpr (std::is_default_constructible_v<T>)
            return [](SceneObject& object) -> Component& { return object.AddComponent<T>(); };
        else
            return [name](SceneObject&) -> Component& { throw std::invalid_argument(name + " cannot be placed by a document"); };
    }

    static ComponentType& Add(std::unique_ptr<ComponentType> type);
};

}  // namespace rr
