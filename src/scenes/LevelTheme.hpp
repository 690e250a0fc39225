#pragma once

#include <glm/vec3.hpp>
#include <string>
#include <vector>

namespace rr {

// Scenery of one kind along a level's track: `density` things per 100 m of road, counting
// both sides, standing `near` to `far` metres out from the road's edge.
struct SceneryBand {
    std::string kind;       // one of SceneryBand::Kinds()
    float density = 4.0f;
    float near = 8.0f;
    float far = 60.0f;
    unsigned seed = 1;

    static const std::vector<std::string>& Kinds();
};

// What a level's world looks like around its track: the ground's textures and tints, the
// hills beyond the track's valley, the mountains and clouds at the horizon and the scenery
// a level gets when its file names none. A level file names its theme (`"theme": "desert"`).
struct LevelTheme {
    std::string name;
    // The ground: flat ground, steep slopes and the high ground each wear a texture, tinted.
    std::string flatTexture = "grass";
    std::string steepTexture = "rock";
    std::string highTexture = "grass";
    glm::vec3 flatTint{1.0f};
    glm::vec3 steepTint{1.0f};
    glm::vec3 highTint{1.0f};
    float highAbove = 30.0f;  // m above the valley floor where the high ground begins
    float hills = 30.0f;      // m the ground rises beyond the track's valley
    float mountains = 110.0f; // m the horizon's peaks rise
    glm::vec3 mountainColor{0.38f, 0.44f, 0.5f};
    bool snowCaps = false;
    int clouds = 8;
    glm::vec3 cloudColor{1.0f, 1.0f, 1.0f};
    std::vector<SceneryBand> scenery;
    // The sky a level of this theme has where its file gives none.
    glm::vec3 skyTop{0.25f, 0.45f, 0.85f};
    glm::vec3 skyHorizon{0.75f, 0.85f, 0.95f};
    glm::vec3 fog{0.75f, 0.85f, 0.95f};
    glm::vec3 ambient{0.35f, 0.37f, 0.42f};
    glm::vec3 sun{1.0f, 0.97f, 0.9f};

    // The theme called `name`; null when there is none.
    static const LevelTheme* Find(const std::string& name);
    static const std::vector<std::string>& Names();
};

}  // namespace rr
