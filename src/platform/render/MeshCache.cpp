/*
 * Builds a mesh the first time its key is asked for and hands out that same object afterwards.
 */
#include "platform/render/MeshCache.hpp"

#include <map>
#include <mutex>

#include "platform/render/Mesh.hpp"

namespace rr {

std::shared_ptr<const Mesh> MeshCache::Get(const std::string& key, const std::function<Mesh()>& make) {
    static std::mutex mutex;
    static std::map<std::string, std::shared_ptr<const Mesh>> made;
    // Held while make runs, so two threads can't build one key twice. make must not call Get, as
    // the mutex isn't recursive.
    std::lock_guard lock(mutex);
    auto& slot = made[key];
    // If make throws, the slot stays empty and the next request tries again.
    if (!slot) {
        Mesh mesh = make();
        if (mesh.name.empty()) mesh.name = key;
        slot = std::make_shared<const Mesh>(std::move(mesh));
    }
    return slot;
}

}  // namespace rr
