#include "profile/S_MyResources.hpp"

#include <exception>

#include "platform/assets/Assets.hpp"
#include "platform/core/EngineState.hpp"
#include "platform/core/Log.hpp"
#include "platform/core/TemplateLibrary.hpp"

namespace rr {
namespace {

struct CachedCatalog {
    std::shared_ptr<const S_MyResources> catalog;
};

std::shared_ptr<const S_MyResources>& Cached() { return EngineState::Current().Get<CachedCatalog>().catalog; }

std::shared_ptr<const S_MyResources> LoadResources() {
    try {
        if (auto loaded = Assets::Load<S_MyResources>(S_MyResources::kAssetType)) return loaded;
        Log::Error(Assets::ResourcePath(S_MyResources::kAssetType) + ": no shared resources there; going on without sprites");
    } catch (const std::exception& e) {
        Log::Error(std::string(e.what()) + "; going on without sprites");
    }
    return std::make_shared<const S_MyResources>();
}

std::string At(const std::vector<std::string>& list, int index) {
    return index >= 0 && index < static_cast<int>(list.size()) ? list[static_cast<size_t>(index)] : std::string();
}

const Template* Registered(const std::string& name, const char* what) {
    const Template* found = TemplateLibrary::Find(name);
    if (!found) Log::Error(std::string("no panel template \"") + name + "\" is registered for the " + what);
    return found;
}

}  // namespace

const S_MyResources* S_MyResources::Instance() {
    auto& cached = Cached();
    if (!cached) cached = LoadResources();
    return cached.get();
}

void S_MyResources::ResetInstance() { Cached().reset(); }

std::string S_MyResources::CountdownSprite(int secondsLeft) const { return At(CountdownSprites, secondsLeft); }

std::string S_MyResources::CarButtonSpriteOf(int carIndex) const { return At(CarButtonSprite, carIndex - 1); }

const Template* S_MyResources::RateUsPanelTemplate() const { return Registered(rateUsPanel, "rate-us panel"); }

const Template* S_MyResources::TryNewCarPanelTemplate() const {
    return Registered(tryNewCarPanel, "try-new-car panel");
}

S_MyResources S_MyResources::FromJson(JsonReader& reader) {
    reader.AllowOnly({"type", "CountdownSprites", "CarButtonSprite", "rateUsPanel", "tryNewCarPanel"});
    S_MyResources resources;
    resources.CountdownSprites = reader.Strings("CountdownSprites");
    if (resources.CountdownSprites.size() != kCountdownSpriteCount)
        reader.Field("CountdownSprites")
            .Fail("needs " + std::to_string(kCountdownSpriteCount) + " sprites (GO, 1, 2, 3), got " +
                  std::to_string(resources.CountdownSprites.size()));
    resources.CarButtonSprite = reader.Has("CarButtonSprite") ? reader.Strings("CarButtonSprite") : std::vector<std::string>{};
    resources.rateUsPanel = reader.String("rateUsPanel", resources.rateUsPanel);
    resources.tryNewCarPanel = reader.String("tryNewCarPanel", resources.tryNewCarPanel);
    return resources;
}

}  // namespace rr
