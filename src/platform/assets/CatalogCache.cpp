/*
 * Holds the loaded catalogs without their types, keyed by type, in a table that belongs to the
 * current engine state. Find and Keep lock separately, so two threads may load the same catalog at
 * once; Keep settles which one stays.
 */
#include "platform/assets/CatalogCache.hpp"

#include <mutex>
#include <unordered_map>

#include "platform/core/EngineState.hpp"

namespace rr {
namespace {

struct Entries {
    std::mutex mutex;
    std::unordered_map<std::type_index, std::shared_ptr<const void>> byType;
};

// Per engine state, like every cache of one run of the game.
Entries& entries() { return EngineState::Current().Get<Entries>(); }

}  // namespace

std::shared_ptr<const void> CatalogCache::Find(std::type_index type) {
    auto& e = entries();
    std::lock_guard lock(e.mutex);
    const auto it = e.byType.find(type);
    return it == e.byType.end() ? nullptr : it->second;
}

std::shared_ptr<const void> CatalogCache::Keep(std::type_index type, std::shared_ptr<const void> value) {
    auto& e = entries();
    std::lock_guard lock(e.mutex);
    // An entry already there is left alone and returned, so racing callers all end up sharing one
    // catalog.
    return e.byType.try_emplace(type, std::move(value)).first->second;
}

void CatalogCache::Forget(std::type_index type) {
    auto& e = entries();
    std::lock_guard lock(e.mutex);
    e.byType.erase(type);
}

}  // namespace rr
