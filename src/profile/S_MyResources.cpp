/*
 * Reads the shared sprite names and panel template names from JSON and looks them up for the
 * screens. Sprite lookups return an empty string when the list has no such entry, and panel
 * lookups resolve a name through the TemplateLibrary on each call. FromJson is lenient: fields
 * that are left out keep their defaults, and a short countdown list is dropped without rejecting
 * the file.
 */
#include "profile/S_MyResources.hpp"

#include "platform/assets/AssetError.hpp"
#include "platform/assets/CatalogCache.hpp"
#include "platform/core/Log.hpp"
#include "platform/core/TemplateLibrary.hpp"

namespace rr {
namespace {

// Negative indices are covered too, so callers can pass a computed index unchecked.
std::string At(const std::vector<std::string>& list, int index) {
    return index >= 0 && index < static_cast<int>(list.size()) ? list[static_cast<size_t>(index)] : std::string();
}

// Searches at call time, so a template has to be registered before its panel is asked for, not
// before this catalog loads.
const Template* Registered(const std::string& name, const char* what) {
    const Template* found = TemplateLibrary::Find(name);
    if (!found) Log::Error(std::string("no panel template \"") + name + "\" is registered for the " + what);
    return found;
}

// At least one sprite per second of the countdown, indexed by the seconds left; more are
// kept and never shown. Too few leave the countdown without sprites, with one error line,
// and the rest of the file (the car pictures, the panels) still counts.
std::vector<std::string> CountdownSpritesOf(const JsonReader& reader) {
    std::vector<std::string> sprites = reader.Has("CountdownSprites") ? reader.Strings("CountdownSprites")
                                                                      : std::vector<std::string>{};
    if (sprites.size() >= S_MyResources::kCountdownSpriteCount) return sprites;
    // The AssetError is built only for its message and not thrown, so FromJson carries on with the
    // other fields.
    Log::Error(AssetError(reader.File(), "CountdownSprites",
                          "needs at least " + std::to_string(S_MyResources::kCountdownSpriteCount) +
                              " sprites (GO, 1, 2, 3), got " + std::to_string(sprites.size()) +
                              "; the countdown shows no sprites")
                   .what());
    return {};
}

}  // namespace

const S_MyResources* S_MyResources::Instance() {
    return CatalogCache::Get<S_MyResources>({"shared resources", "going on without sprites"}).get();
}

void S_MyResources::ResetInstance() { CatalogCache::Reset<S_MyResources>(); }

std::string S_MyResources::CountdownSprite(int secondsLeft) const { return At(CountdownSprites, secondsLeft); }

// Car 1 uses entry 0. Car 0 asks for entry -1 and so gets an empty string.
std::string S_MyResources::CarButtonSpriteOf(int carIndex) const { return At(CarButtonSprite, carIndex - 1); }

const Template* S_MyResources::RateUsPanelTemplate() const { return Registered(rateUsPanel, "rate-us panel"); }

const Template* S_MyResources::TryNewCarPanelTemplate() const {
    return Registered(tryNewCarPanel, "try-new-car panel");
}

S_MyResources S_MyResources::FromJson(JsonReader& reader) {
    reader.AllowOnly({"type", "CountdownSprites", "CarButtonSprite", "rateUsPanel", "tryNewCarPanel"});
    S_MyResources resources;
    resources.CountdownSprites = CountdownSpritesOf(reader);
    resources.CarButtonSprite = reader.Has("CarButtonSprite") ? reader.Strings("CarButtonSprite") : std::vector<std::string>{};
    // Passes the member's own initial value as the fallback, so the default name is written in one
    // place only.
    resources.rateUsPanel = reader.String("rateUsPanel", resources.rateUsPanel);
    resources.tryNewCarPanel = reader.String("tryNewCarPanel", resources.tryNewCarPanel);
    return resources;
}

}  // namespace rr
