/*
 * Holds the built-in level themes in a map keyed by name, made once on first use and unchanged
 * after that. Find and Names both read that one map, so a theme added in MakeThemes turns up in
 * both. Each theme starts from the struct's defaults or from a copy of an earlier theme, and then
 * overrides what differs.
 */
#include "scenes/LevelTheme.hpp"

#include <map>

namespace rr {
namespace {

// The values fill SceneryBand in the order its members are declared. Density, near and far are all
// floats, so swapping two of them still compiles.
SceneryBand Band(const char* kind, float density, float near, float far, unsigned seed) {
    return {kind, density, near, far, seed};
}

std::map<std::string, LevelTheme> MakeThemes() {
    std::map<std::string, LevelTheme> themes;
    // Takes the theme by value, so the caller's variable stays usable as a base for later themes.
    // The key is read before the move empties the theme, and a repeated name would replace the
    // earlier entry.
    auto add = [&](LevelTheme theme) { themes[theme.name] = std::move(theme); };

    LevelTheme hills;
    hills.name = "hills";
    // By the band's units, the first one asks for 6 trees per 100 m of road over both sides, 6 to
    // 50 m from the edge. Seeds count up from 1 within each theme, so no two of its bands share
    // one.
    hills.scenery = {Band("tree", 6, 6, 50, 1), Band("rock", 2, 10, 70, 2), Band("stand", 0.5f, 5, 14, 3), Band("flag", 1, 3, 8, 4)};
    add(hills);

    // Copies hills, then changes it. Assigning scenery replaces the whole list, so the stands and
    // flags of hills do not carry over.
    LevelTheme forest = hills;
    forest.name = "forest";
    forest.flatTint = {0.8f, 0.9f, 0.75f};
    forest.hills = 40.0f;
    forest.mountainColor = {0.3f, 0.38f, 0.36f};
    forest.scenery = {Band("pine", 14, 5, 60, 1), Band("tree", 3, 8, 40, 2), Band("rock", 1.5f, 10, 50, 3)};
    add(forest);

    LevelTheme desert;
    desert.name = "desert";
    desert.flatTexture = "sand";
    desert.highTexture = "sand";
    desert.steepTint = {1.0f, 0.82f, 0.65f};
    desert.hills = 20.0f;
    desert.mountainColor = {0.62f, 0.46f, 0.34f};
    desert.clouds = 3;
    desert.skyTop = {0.35f, 0.6f, 0.9f};
    desert.skyHorizon = desert.fog = {0.95f, 0.87f, 0.7f};
    desert.ambient = {0.4f, 0.36f, 0.32f};
    desert.scenery = {Band("cactus", 4, 6, 50, 1), Band("rock", 3, 8, 70, 2)};
    add(desert);

    // Based on desert, so the sand on flat ground, the sky colours, the ambient light and the 3
    // clouds carry over. Changing those in desert changes canyon too.
    LevelTheme canyon = desert;
    canyon.name = "canyon";
    canyon.highTexture = "rock";
    canyon.highTint = {1.0f, 0.72f, 0.55f};
    canyon.steepTint = {0.95f, 0.62f, 0.45f};
    canyon.highAbove = 12.0f;
    canyon.hills = 55.0f;
    canyon.mountainColor = {0.6f, 0.36f, 0.26f};
    canyon.scenery = {Band("rock", 6, 5, 60, 1), Band("cactus", 1.5f, 8, 40, 2)};
    add(canyon);

    LevelTheme coast;
    coast.name = "coast";
    coast.flatTexture = "sand";
    // High ground begins 6 m above the valley floor instead of the default 30, and wears the
    // default grass because only the flat texture is set to sand.
    coast.highAbove = 6.0f;
    coast.hills = 25.0f;
    coast.mountainColor = {0.42f, 0.5f, 0.58f};
    coast.scenery = {Band("palm", 5, 5, 40, 1), Band("rock", 2, 8, 50, 2), Band("stand", 0.5f, 4, 12, 3)};
    add(coast);

    LevelTheme city;
    city.name = "city";
    city.flatTexture = "asphalt";
    city.flatTint = {0.55f, 0.55f, 0.58f};
    city.highTint = {0.8f, 0.85f, 0.75f};
    city.highAbove = 8.0f;
    city.hills = 12.0f;
    city.mountains = 70.0f;
    city.mountainColor = {0.36f, 0.38f, 0.44f};
    city.clouds = 5;
    city.scenery = {Band("building", 3, 12, 70, 1), Band("tree", 2, 5, 20, 2), Band("stand", 0.8f, 4, 12, 3)};
    add(city);

    LevelTheme snow;
    snow.name = "snow";
    snow.flatTexture = "snow";
    snow.highTexture = "snow";
    snow.steepTint = {0.8f, 0.82f, 0.88f};
    snow.hills = 45.0f;
    snow.mountains = 150.0f;
    snow.mountainColor = {0.5f, 0.55f, 0.65f};
    snow.snowCaps = true;
    snow.skyHorizon = snow.fog = {0.9f, 0.93f, 0.97f};
    snow.ambient = {0.45f, 0.47f, 0.52f};
    snow.scenery = {Band("pine", 8, 6, 60, 1), Band("rock", 2, 8, 60, 2)};
    add(snow);

    LevelTheme night = hills;
    night.name = "night";
    night.flatTint = night.highTint = {0.45f, 0.5f, 0.6f};
    night.steepTint = {0.5f, 0.5f, 0.6f};
    night.mountainColor = {0.08f, 0.09f, 0.15f};
    night.clouds = 4;
    night.cloudColor = {0.25f, 0.27f, 0.38f};
    night.skyTop = {0.02f, 0.03f, 0.1f};
    night.skyHorizon = {0.1f, 0.12f, 0.22f};
    night.fog = {0.06f, 0.07f, 0.14f};
    night.ambient = {0.12f, 0.13f, 0.2f};
    night.sun = {0.5f, 0.55f, 0.8f};
    night.scenery = {Band("tree", 4, 6, 40, 1), Band("stand", 0.6f, 4, 12, 2)};
    add(night);

    LevelTheme volcano;
    volcano.name = "volcano";
    volcano.flatTexture = volcano.highTexture = "rock";
    volcano.flatTint = {0.35f, 0.3f, 0.3f};
    volcano.highTint = {0.45f, 0.38f, 0.36f};
    volcano.steepTint = {0.3f, 0.26f, 0.26f};
    volcano.hills = 40.0f;
    volcano.mountains = 140.0f;
    volcano.mountainColor = {0.2f, 0.14f, 0.13f};
    volcano.clouds = 6;
    volcano.cloudColor = {0.45f, 0.4f, 0.4f};
    volcano.skyTop = {0.25f, 0.08f, 0.05f};
    volcano.skyHorizon = {0.9f, 0.4f, 0.2f};
    volcano.fog = {0.6f, 0.25f, 0.15f};
    volcano.ambient = {0.4f, 0.28f, 0.25f};
    volcano.sun = {1.0f, 0.6f, 0.4f};
    volcano.scenery = {Band("rock", 7, 5, 70, 1)};
    add(volcano);
    return themes;
}

// The map is never modified after it is made, so pointers into it stay valid until the program
// exits. Building it on first call also lets other static initialisers use it.
const std::map<std::string, LevelTheme>& Themes() {
    static const std::map<std::string, LevelTheme> themes = MakeThemes();
    return themes;
}

}  // namespace

const std::vector<std::string>& SceneryBand::Kinds() {
    static const std::vector<std::string> kinds{"tree", "pine", "palm", "rock", "cactus", "stand", "flag", "building"};
    return kinds;
}

// The match is exact, including case: "desert" is found, "Desert" gives null.
const LevelTheme* LevelTheme::Find(const std::string& name) {
    const auto it = Themes().find(name);
    return it == Themes().end() ? nullptr : &it->second;
}

// The names come out in the map's sorted order, not the order of the add calls: canyon is first
// and volcano last.
const std::vector<std::string>& LevelTheme::Names() {
    static const std::vector<std::string> names = [] {
        std::vector<std::string> all;
        for (const auto& [name, theme] : Themes()) all.push_back(name);
        return all;
    }();
    return names;
}

}  // namespace rr
