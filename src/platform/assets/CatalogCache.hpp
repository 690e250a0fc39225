#pragma once

#include <exception>
#include <memory>
#include <string>
#include <typeindex>
#include <typeinfo>

#include "platform/assets/Assets.hpp"
#include "platform/core/Log.hpp"

namespace rr {

// What a catalog goes on with when its resource cannot be used. The error line says what
// is missing and what the game does instead:
//   "resources/S_AllCars.json: no car catalog there; only the stock car can be driven"
//   "<the AssetError's line>; only the stock car can be driven"
template <class T>
struct CatalogFallback {
    const char* missing;  // "car catalog"
    const char* instead;  // "only the stock car can be driven"
    std::shared_ptr<const T> (*make)() = nullptr;  // nullptr: an empty T
};

// The game's catalogs: resources/<T::kAssetType>.json read once through Assets::Load and
// kept until Reset, or, when the file is missing or cannot be read, the fallback with its
// one error line, kept the same way, so callers never meet a missing catalog and the line
// is written once. Every catalog is kept in one table (the Entries of CatalogCache.cpp),
// guarded for use from several threads.
class CatalogCache {
public:
    template <class T>
    static std::shared_ptr<const T> Get(const CatalogFallback<T>& fallback) {
        if (auto kept = Find(typeid(T))) return std::static_pointer_cast<const T>(kept);
        return std::static_pointer_cast<const T>(Keep(typeid(T), Load(fallback)));
    }

    // Forgets T's catalog; the next Get loads it again.
    template <class T>
    static void Reset() {
        Forget(typeid(T));
    }

private:
    template <class T>
    static std::shared_ptr<const T> Load(const CatalogFallback<T>& fallback) {
        try {
            if (auto loaded = Assets::Load<T>(T::kAssetType)) return loaded;
            Log::Error(Assets::ResourcePath(T::kAssetType) + ": no " + fallback.missing + " there; " +
                       fallback.instead);
        } catch (const std::exception& e) {
            Log::Error(std::string(e.what()) + "; " + fallback.instead);
        }
        return fallback.make ? fallback.make() : std::make_shared<const T>();
    }

    static std::shared_ptr<const void> Find(std::type_index type);
    // Keeps `value` unless another thread kept one first; returns the one kept.
    static std::shared_ptr<const void> Keep(std::type_index type, std::shared_ptr<const void> value);
    static void Forget(std::type_index type);
};

}  // namespace rr
