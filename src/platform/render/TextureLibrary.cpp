/*
 * Looks a texture up by its recipe's full path and builds it on a miss. The lock covers the lookup
 * and the insertion but not the reading between them, so a slow file holds up nobody, and two
 * threads may build the same texture at once.
 */
#include "platform/render/TextureLibrary.hpp"

#include <map>
#include <mutex>

#include "platform/assets/AssetPaths.hpp"
#include "platform/assets/Assets.hpp"
#include "platform/render/Texture.hpp"
#include "platform/render/TextureRecipe.hpp"

namespace rr {
namespace {

struct Cache {
    std::mutex mutex;
    std::map<std::string, std::shared_ptr<const Texture>> byFile;  // absolute path
};

Cache& cache() {
    static Cache c;
    return c;
}

}  // namespace

std::string TextureLibrary::RecipePath(const std::string& name) { return "textures/" + name + ".json"; }

std::shared_ptr<const Texture> TextureLibrary::Get(const std::string& name) {
    const std::string relative = RecipePath(name);
    const std::string key = (AssetPaths::Root() / relative).string();
    Cache& c = cache();
    {
        std::lock_guard lock(c.mutex);
        if (auto found = c.byFile.find(key); found != c.byFile.end()) return found->second;
    }
    // A throw from here on leaves the map untouched, so a later call tries again.
    const nlohmann::json json = Assets::ReadJsonFile(relative);
    JsonReader reader(json, relative);
    auto recipe = std::make_shared<const TextureRecipe>(TextureRecipe::FromJson(reader));
    auto texture = std::make_shared<const Texture>(name, std::move(recipe));
    std::lock_guard lock(c.mutex);
    // emplace keeps an entry that another thread put in first, so both callers get the same
    // texture.
    return c.byFile.emplace(key, std::move(texture)).first->second;
}

}  // namespace rr
