/*
 * Keeps the process-wide table of component types behind one mutex, indexed by document name and
 * by C++ type. The name index owns the entries and the type index only points at them. Operation
 * lookups and name lists go through the locking functions, so they take no lock themselves.
 */
#include "platform/document/ComponentTypes.hpp"

#include <map>
#include <mutex>

#include "platform/core/Component.hpp"

namespace rr {
namespace {

struct Table {
    std::mutex mutex;
    std::map<std::string, std::unique_ptr<ComponentType>> byName;
    std::map<std::type_index, ComponentType*> byType;
};

Table& table() {
    static Table t;
    return t;
}

}  // namespace

ComponentType& ComponentTypes::Add(std::unique_ptr<ComponentType> type) {
    Table& t = table();
    std::lock_guard lock(t.mutex);
    // Taken before the move below empties `type`.
    ComponentType& ref = *type;
    t.byType[type->Type()] = &ref;
    t.byName[type->Name()] = std::move(type);
    return ref;
}

const ComponentType* ComponentTypes::Find(const std::string& name) {
    Table& t = table();
    std::lock_guard lock(t.mutex);
    auto it = t.byName.find(name);
    return it == t.byName.end() ? nullptr : it->second.get();
}

const ComponentType* ComponentTypes::Of(const Component& component) {
    Table& t = table();
    std::lock_guard lock(t.mutex);
    // Matches the exact class: an instance of a class derived from a declared one is not found
    // under its base.
    auto it = t.byType.find(std::type_index(typeid(component)));
    return it == t.byType.end() ? nullptr : it->second;
}

const std::vector<OpArgType>* ComponentTypes::FindOperation(const std::string& fullName) {
    // Splits at the first dot, so "A.B.C" asks type "A" for operation "B.C". The mutex is not
    // recursive: locking it here would deadlock in Find.
    const size_t dot = fullName.find('.');
    if (dot == std::string::npos) return nullptr;
    const ComponentType* type = Find(fullName.substr(0, dot));
    return type ? type->OperationParams(fullName.substr(dot + 1)) : nullptr;
}

std::vector<const ComponentType*> ComponentTypes::All() {
    Table& t = table();
    std::lock_guard lock(t.mutex);
    std::vector<const ComponentType*> all;
    for (const auto& [name, type] : t.byName) all.push_back(type.get());
    return all;
}

std::vector<std::string> ComponentTypes::Names() {
    std::vector<std::string> names;
    for (const ComponentType* type : All()) names.push_back(type->Name());
    return names;
}

}  // namespace rr

namespace rr {

// Gives the document name for an error message, or a general phrase when the type was never
// declared.
std::string DocumentTypeName(std::type_index type) {
    for (const ComponentType* known : ComponentTypes::All())
        if (known->Type() == type) return known->Name();
    return "component of the field's type";
}

}  // namespace rr
