#pragma once

#include <functional>
#include <map>
#include <string>
#include <typeindex>
#include <vector>

#include "platform/core/Operations.hpp"

namespace rr {

class Component;
class DocumentScope;
class JsonReader;
class SceneObject;

// What a scene document may say about one component class, the way an editor lists its
// properties: the fields it may set, the operations its controls may call by name, and the
// methods a control may call on one chosen instance.
class ComponentType {
public:
    // Sets one field from its JSON value. References and actions are handed to the scope,
    // which resolves the names they give once the whole tree is built.
    using Setter = std::function<void(Component&, const JsonReader&, DocumentScope&)>;
    // Binds a reference field to `target` by the naming rule; false when the object does not
    // fit (it lacks the component the field wants).
    using NameBinder = std::function<bool(Component&, SceneObject& target)>;
    using Method = std::function<void(Component&, const std::vector<OpArg>&)>;

    struct Field {
        Setter set;
        NameBinder bindByName;  // empty for fields that are not a single reference
    };
    struct MethodEntry {
        std::vector<OpArgType> params;
        Method call;
    };

    ComponentType(std::string name, std::type_index type, std::function<Component&(SceneObject&)> add)
        : name_(std::move(name)), type_(type), add_(std::move(add)) {}

    const std::string& Name() const { return name_; }
    std::type_index Type() const { return type_; }
    Component& AddTo(SceneObject& object) const { return add_(object); }

    const Field* FindField(const std::string& name) const;
    const std::vector<std::string>& FieldNames() const { return fieldOrder_; }
    // Operations are reached by "<type name>.<operation>" on the live instance.
    const std::vector<OpArgType>* OperationParams(const std::string& operation) const;
    const std::map<std::string, std::vector<OpArgType>>& Operations() const { return operations_; }
    const MethodEntry* FindMethod(const std::string& name) const;

    void AddField(const std::string& name, Field field);
    void AddOperation(const std::string& name, std::vector<OpArgType> params);
    void AddMethod(const std::string& name, MethodEntry method);

private:
    std::string name_;
    std::type_index type_;
    std::function<Component&(SceneObject&)> add_;
    std::map<std::string, Field> fields_;
    std::vector<std::string> fieldOrder_;
    std::map<std::string, std::vector<OpArgType>> operations_;
    std::map<std::string, MethodEntry> methods_;
};

}  // namespace rr
