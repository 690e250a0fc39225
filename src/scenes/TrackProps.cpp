/*
 * Builds the meshes of the track's furniture (hurdles, gate posts, the start gantry, the finish
 * arch) out of boxes and turned columns appended into one mesh per part. Each builder makes a key
 * from its shape's name and dimensions and hands MeshCache a lambda that does the modelling, so
 * equal dimensions ask for the same mesh. Hurdle and gate post parts are centred on their origin,
 * while the gantry and the arch have theirs midway between the feet at ground level. Parts that
 * belong together, such as board and frame or gantry and lamps, share one frame and line up when
 * placed alike.
 */
#include "scenes/TrackProps.hpp"

#include <cmath>
#include <glm/gtc/matrix_transform.hpp>
#include <string>

#include "platform/render/Mesh.hpp"
#include "platform/render/MeshCache.hpp"
#include "platform/render/MeshMaker.hpp"

namespace rr {
namespace {

constexpr glm::vec4 kWhite{1.0f};
constexpr glm::vec4 kMetal{0.62f, 0.64f, 0.68f, 1.0f};
constexpr glm::vec4 kDarkMetal{0.25f, 0.26f, 0.28f, 1.0f};
constexpr glm::vec4 kLampRed{1.0f, 0.1f, 0.06f, 1.0f};
// Sets both the width of the gantry's dark board and the row of lamps on it; the 0.9 spacing is
// written out in both builders and has to change in both.
constexpr int kLamps = 5;

// The name keeps shapes of equal size apart. std::to_string writes six decimals, so sizes that
// differ by less can share a key.
std::string Key(const char* what, glm::vec3 size) {
    return std::string(what) + ' ' + std::to_string(size.x) + ' ' + std::to_string(size.y) + ' ' + std::to_string(size.z);
}

// The profile starts and ends on the axis, which closes the column at both ends; `at` is the
// centre of its foot.
Mesh Column(glm::vec3 at, float radius, float height, glm::vec4 color) {
    return MeshMaker::Transformed(MeshMaker::Lathe({{0, 0}, {radius, 0}, {radius, height}, {0, height}}, 12, color),
                                  glm::mat4(glm::vec4(1, 0, 0, 0), glm::vec4(0, 1, 0, 0), glm::vec4(0, 0, 1, 0), glm::vec4(at, 1)));
}

}  // namespace

std::shared_ptr<const Mesh> TrackProps::HurdleBoard(glm::vec3 size) {
    return MeshCache::Get(Key("hurdle board", size), [&] {
        const glm::vec3 h = size * 0.5f;
        // Fills the top kBoardShare of the hurdle's height at half its depth, so the frame's feet
        // reach out beyond it front and back.
        return MeshMaker::Box({-h.x, h.y - size.y * kBoardShare, -h.z * 0.5f}, {h.x, h.y, h.z * 0.5f}, kWhite);
    });
}

std::shared_ptr<const Mesh> TrackProps::HurdleFrame(glm::vec3 size) {
    return MeshCache::Get(Key("hurdle frame", size), [&] {
        const glm::vec3 h = size * 0.5f;
        // Half an upright's width: 5% of the hurdle's, capped from 2.4 wide upwards. A hurdle 2
        // wide gets 0.1, so its right upright runs from 0.8 to 1.0, flush with the outer edge.
        const float leg = std::min(0.12f, size.x * 0.05f);
        Mesh frame;
        for (float side : {-1.0f, 1.0f}) {
            const float x = side * (h.x - leg);
            frame.Append(MeshMaker::Box({x - leg, -h.y, -leg}, {x + leg, h.y, leg}, kWhite));
            // A foot across the hurdle's depth, so it stands rather than floats.
            frame.Append(MeshMaker::Box({x - leg, -h.y, -h.z}, {x + leg, -h.y + leg, h.z}, kWhite));
        }
        // The crossbar ends at the uprights' centre lines, hiding its ends inside them.
        frame.Append(MeshMaker::Box({-h.x + leg, -h.y + 0.3f * size.y, -leg * 0.5f}, {h.x - leg, -h.y + 0.3f * size.y + leg, leg * 0.5f},
                                    kWhite));
        return frame;
    });
}

std::shared_ptr<const Mesh> TrackProps::GatePost(glm::vec3 size) {
    return MeshCache::Get(Key("gate post", size), [&] {
        const glm::vec3 h = size * 0.5f;
        const float radius = 0.35f * std::min(size.x, size.z);
        Mesh post = MeshMaker::Box({-h.x, -h.y, -h.z}, {h.x, -h.y + 0.4f, h.z}, kWhite);
        // Base (0.4) and cap (0.3) take 0.7 of the height and the column fills the rest, so size.y
        // must exceed 0.7. At 5 high it is 4.3 long, from -2.1 to 2.2.
        post.Append(Column({0, -h.y + 0.4f, 0}, radius, size.y - 0.7f, kWhite));
        post.Append(MeshMaker::Box({-h.x * 0.85f, h.y - 0.3f, -h.z * 0.85f}, {h.x * 0.85f, h.y, h.z * 0.85f}, kWhite));
        return post;
    });
}

std::shared_ptr<const Mesh> TrackProps::Gantry(float span) {
    return MeshCache::Get(Key("gantry", glm::vec3(span)), [&] {
        Mesh gantry;
        const float half = 0.5f * span, top = kGantryHeight;
        for (float side : {-1.0f, 1.0f}) {
            gantry.Append(MeshMaker::Box({side * half - 0.45f, 0, -0.45f}, {side * half + 0.45f, 0.5f, 0.45f}, kDarkMetal));
            // Ends at top + 0.9, just inside the upper chord, which reaches top + 0.93.
            gantry.Append(Column({side * half, 0.5f, 0}, 0.25f, top + 0.4f, kMetal));
        }
        // The truss: two chords with struts between them, and a dark board for the lamps.
        for (float y : {top - 0.05f, top + 0.85f})
            gantry.Append(MeshMaker::Box({-half, y - 0.08f, -0.12f}, {half, y + 0.08f, 0.12f}, kMetal));
        // Bays of at least 1.5, but never fewer than two: a span of 12 gives 8 bays and, with one
        // at each end, 9 struts.
        const int struts = std::max(2, int(span / 1.5f));
        for (int i = 0; i <= struts; ++i) {
            const float x = -half + span * float(i) / float(struts);
            gantry.Append(MeshMaker::Box({x - 0.05f, top, -0.06f}, {x + 0.05f, top + 0.8f, 0.06f}, kMetal));
        }
        gantry.Append(MeshMaker::Box({-0.9f * kLamps * 0.5f, top - 0.75f, -0.1f}, {0.9f * kLamps * 0.5f, top - 0.05f, 0.1f}, kDarkMetal));
        return gantry;
    });
}

std::shared_ptr<const Mesh> TrackProps::GantryLamps(float span) {
    return MeshCache::Get(Key("gantry lamps", glm::vec3(span)), [&] {
        Mesh lamps;
        for (int i = 0; i < kLamps; ++i) {
            // Centres the row on the gantry: five lamps stand at -1.8, -0.9, 0, 0.9 and 1.8,
            // within the board's 2.25 either way.
            const float x = 0.9f * (float(i) - 0.5f * float(kLamps - 1));
            // With the box's uneven depth below, each lamp runs from -0.14 to 0.14 in z, showing
            // 0.04 proud of both faces of the board.
            const glm::vec3 at(x, kGantryHeight - 0.4f, 0.12f);
            // Facing the cars coming from behind (+Z) as well as ahead.
            lamps.Append(MeshMaker::Box(at - glm::vec3(0.22f, 0.22f, 0.26f), at + glm::vec3(0.22f, 0.22f, 0.02f), kLampRed));
        }
        return lamps;
    });
}

// The beam follows a parabola over the span, each stretch a box turned along it; the chord a
// metre under the crown ties it back to the feet.
std::shared_ptr<const Mesh> TrackProps::FinishArch(float span) {
    return MeshCache::Get(Key("finish arch", glm::vec3(span)), [&] {
        Mesh arch;
        const float half = 0.5f * span;
        const int stretches = 16;
        // Zero at both feet and kArchRise in the middle; the span must not be zero, as it divides
        // by half of it.
        const auto height = [&](float x) { return kArchRise * (1.0f - (x / half) * (x / half)); };
        for (int i = 0; i < stretches; ++i) {
            const float x0 = -half + span * float(i) / float(stretches), x1 = -half + span * float(i + 1) / float(stretches);
            const glm::vec2 a(x0, height(x0)), b(x1, height(x1));
            const glm::vec2 mid = 0.5f * (a + b);
            const float length = glm::length(b - a) + 0.06f;  // a little over, so the joints close
            const float angle = std::atan2(b.y - a.y, b.x - a.x);
            // The rotation is multiplied on after the translation, so each box turns about its own
            // centre and then moves to the stretch's midpoint.
            glm::mat4 place = glm::translate(glm::mat4(1.0f), glm::vec3(mid, 0.0f));
            place = glm::rotate(place, angle, glm::vec3(0, 0, 1));
            arch.Append(MeshMaker::Transformed(MeshMaker::Box({-0.5f * length, -0.28f, -0.3f}, {0.5f * length, 0.28f, 0.3f}, kWhite),
                                               place));
        }
        for (float side : {-1.0f, 1.0f})
            arch.Append(MeshMaker::Box({side * half - 0.4f, -0.2f, -0.4f}, {side * half + 0.4f, 0.25f, 0.4f}, kDarkMetal));
        return arch;
    });
}

}  // namespace rr
