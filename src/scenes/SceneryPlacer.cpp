/*
 * Scatters each band's things by trial: a random point along the joined lengths of the road
 * pieces, a side and a distance give a spot, and a spot too near the road is drawn again until the
 * tries run out. The ground function then sets its height. Each band runs its own generator, so
 * changing one band leaves the others' things where they were.
 */
#include "scenes/SceneryPlacer.hpp"

#include <cmath>
#include <glm/trigonometric.hpp>
#include <random>

#include "scenes/SceneryStandIns.hpp"

namespace rr {
namespace {

// The road pieces things stand beside, with where each begins along all of them.
struct Stretch {
    // Index in the level's track; with gaps skipped it can differ from the index of the stretch.
    int piece;
    float length;
};

std::vector<Stretch> RoadStretches(const TrackLayout& layout, float& total) {
    std::vector<Stretch> stretches;
    total = 0.0f;
    const auto& track = layout.Level().track;
    for (size_t i = 0; i < track.size(); ++i) {
        if (track[i].kind == LevelFile::PieceKind::Gap) continue;
        const float length = layout.PieceLength(static_cast<int>(i));
        stretches.push_back({static_cast<int>(i), length});
        total += length;
    }
    return stretches;
}

}  // namespace

std::vector<SceneryPlacer::Item> SceneryPlacer::Place(const TrackLayout& layout, const RoadFootprint& road,
                                                      const GroundHeight& ground, float density) {
    const LevelFile& level = layout.Level();
    float total = 0.0f;
    const std::vector<Stretch> stretches = RoadStretches(layout, total);
    std::vector<Item> items;
    // A track of gaps alone has no stretch to stand beside, and the code below reads at least the
    // first one.
    if (stretches.empty() || total <= 0.0f) return items;
    for (const SceneryBand& band : level.Scenery()) {
        std::mt19937 random(level.WorldSeed() ^ (band.seed * 2654435761u));
        std::uniform_real_distribution<float> unit(0.0f, 1.0f);
        // Things per 100 m of road, both sides together: 2.5 at density 1 along 840 m gives 21. A
        // thing that fails every try lowers the final number.
        const int count = static_cast<int>(std::round(band.density * density * total / 100.0f));
        const float radius = SceneryStandIns::Radius(band.kind);
        for (int n = 0; n < count; ++n) {
            for (int attempt = 0; attempt < kTries; ++attempt) {
                float along = unit(random) * total;
                // Walks down the stretches: with lengths 100, 50 and 80, an along of 170 ends 20
                // into the third.
                size_t s = 0;
                while (s + 1 < stretches.size() && along > stretches[s].length) along -= stretches[s++].length;
                const int piece = stretches[s].piece;
                const float side = unit(random) < 0.5f ? -1.0f : 1.0f;
                const float out = band.near + unit(random) * (band.far - band.near);
                const float half = 0.5f * level.track[static_cast<size_t>(piece)].width;
                const TrackLayout::Pose at = layout.At(piece, std::min(along, stretches[s].length));
                // The radius is added so that the band's distance runs to the thing's nearer edge,
                // not its centre.
                const glm::vec3 spot = at.position + at.Right() * (side * (half + out + radius));
                const glm::vec2 foot{spot.x, spot.z};
                if (!road.Clear(foot, radius, kMargin)) continue;
                Item item;
                item.kind = band.kind;
                item.position = {spot.x, ground(foot), spot.z};
                item.heading = unit(random) * 360.0f;
                if (band.kind == "stand") {
                    // A grandstand's seats look towards -Z: turned to face the road.
                    const glm::vec3 towards = -side * at.Right();
                    // A turn of h about +Y takes -Z to x = -sin h, z = -cos h, so a road lying
                    // towards -X gives 90 degrees.
                    item.heading = glm::degrees(std::atan2(-towards.x, -towards.z));
                }
                item.scale = 0.85f + 0.3f * unit(random);
                item.radius = radius * item.scale;
                item.seed = static_cast<unsigned>(random());
                // The scale may have grown it onto the road: then it keeps its own size.
                if (!road.Clear(foot, item.radius, kMargin)) {
                    // Scale 1 has passed the first check at this same foot, so it needs no new
                    // one.
                    item.scale = 1.0f;
                    item.radius = radius;
                }
                items.push_back(item);
                break;
            }
        }
    }
    return items;
}

}  // namespace rr
