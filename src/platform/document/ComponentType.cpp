/*
 * Fills and queries the description of one component class: name-keyed maps of fields, operations
 * and methods. Lookups return a pointer into the map, or null for an unknown name, and adding
 * under a known name replaces the entry.
 */
#include "platform/document/ComponentType.hpp"

namespace rr {

const ComponentType::Field* ComponentType::FindField(const std::string& name) const {
    auto it = fields_.find(name);
    return it == fields_.end() ? nullptr : &it->second;
}

const std::vector<OpArgType>* ComponentType::OperationParams(const std::string& operation) const {
    auto it = operations_.find(operation);
    return it == operations_.end() ? nullptr : &it->second;
}

const ComponentType::MethodEntry* ComponentType::FindMethod(const std::string& name) const {
    auto it = methods_.find(name);
    return it == methods_.end() ? nullptr : &it->second;
}

void ComponentType::AddField(const std::string& name, Field field) {
    // A replaced field keeps its first place, so no name is listed twice for the naming rule to
    // walk.
    if (!fields_.count(name)) fieldOrder_.push_back(name);
    fields_[name] = std::move(field);
}

void ComponentType::AddOperation(const std::string& name, std::vector<OpArgType> params) {
    operations_[name] = std::move(params);
}

void ComponentType::AddMethod(const std::string& name, MethodEntry method) { methods_[name] = std::move(method); }

}  // namespace rr
