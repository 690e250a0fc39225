/*
 * Lofts a car's body from its profile and plan, and turns its tyres and rims on a lathe. SectionAt
 * gives the bottom, top and half-width at a z, MakeSection makes a ring of ten points from them,
 * and Loft joins neighbouring rings with flat faces before adding caps, stripes, a floor and the
 * wing. The work is done in the car's frame, and the origin is taken off as points go into the
 * mesh. Finished meshes are fetched through MeshCache by a string key, with the builder passed as
 * a lambda.
 */
#include "vehicle/CarBodyMesh.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <glm/geometric.hpp>
#include <glm/gtc/constants.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <sstream>

#include "platform/render/Mesh.hpp"
#include "platform/render/MeshCache.hpp"
#include "platform/render/MeshMaker.hpp"

namespace rr {
namespace {

// Sections are this far apart at most: fine enough for round arches.
constexpr float kStep = 0.08f;
// Space between a tyre and its arch.
constexpr float kArchGap = 0.07f;
// How much of the bottom's half-width the sills tuck under.
constexpr float kSillTuck = 0.84f;
// Metres in from the nose and the tail: ColourOf looks for the bumpers within it, and Floor keeps
// its boxes out of it.
constexpr float kBumperReach = 0.2f;

constexpr glm::vec4 kTyreColor{0.07f, 0.07f, 0.08f, 1.0f};
constexpr glm::vec4 kTyreWall{0.13f, 0.13f, 0.14f, 1.0f};
constexpr glm::vec4 kRimColor{0.78f, 0.79f, 0.82f, 1.0f};
constexpr glm::vec4 kDishColor{0.2f, 0.2f, 0.22f, 1.0f};

glm::vec4 Opaque(glm::vec3 c) { return {c, 1.0f}; }

// Linear between the stations, held at the ends.
template <typename Station, typename Value>
Value Along(const std::vector<Station>& stations, float z, Value (*pick)(const Station&)) {
    // Needs at least one station, sorted by the first component. Once this return is passed, z
    // lies beyond station i - 1 and not beyond station i in the loop, so the divisor is above zero
    // even where two stations share a z.
    if (z <= stations.front()[0]) return pick(stations.front());
    for (size_t i = 1; i < stations.size(); ++i)
        if (z <= stations[i][0]) {
            // Stations at -2 and -1 with values 0.4 and 0.8 give t = 0.5 and a value of 0.6 at z =
            // -1.5.
            const float t = (z - stations[i - 1][0]) / (stations[i][0] - stations[i - 1][0]);
            return pick(stations[i - 1]) + (pick(stations[i]) - pick(stations[i - 1])) * t;
        }
    return pick(stations.back());
}

// A profile station is (z, bottom, top).
glm::vec2 Heights(const glm::vec3& s) { return {s.y, s.z}; }
// A plan station is (z, half-width).
float HalfWidth(const glm::vec2& s) { return s.y; }

// One section of the loft: its ring of points (x, y) round the body, right side first, from
// the right sill up over the roof and down to the left sill.
struct Section {
    float z = 0.0f, bottom = 0.0f, top = 0.0f, halfWidth = 0.0f, cabin = 0.0f;
    // Points j and 9 - j mirror each other. Band j runs from point j to the next one, so bands 2
    // and 6 are the sides above the shoulder, 4 is the middle of the top and 9 the underside.
    // ColourOf relies on this numbering.
    std::array<glm::vec2, 10> ring{};
};

Section MakeSection(const CarTemplate& car, float z) {
    const glm::vec3 s = CarBodyMesh::SectionAt(car, z);
    const CarTemplate::Shape& shape = car.shape;
    Section sec{z, s.x, s.y, s.z};
    const float w = s.z;
    // How far the top rises into a cabin above the belt line (0: bonnet or boot, 1: cabin).
    sec.cabin = shape.beltLine > 0.0f ? std::clamp((sec.top - shape.beltLine) / 0.15f, 0.0f, 1.0f) : 0.0f;
    // Under a cabin the shoulder stays on the belt line, so the side windows start there.
    // Elsewhere it lies 6 cm below the top, or less on a thin section: one 0.1 m thick gets 3 cm.
    const float shoulder = sec.cabin > 0.0f ? std::min(shape.beltLine, sec.top) : sec.top - std::min(0.06f, 0.3f * (sec.top - sec.bottom));
    // Blends from 0.93 of the half-width on a bonnet to roofWidth on a full cabin: a roofWidth of
    // 0.73 at cabin 0.5 gives 0.83.
    const float roofEdge = w * (0.93f + (shape.roofWidth - 0.93f) * sec.cabin);
    const std::array<glm::vec2, 5> right{glm::vec2(w * kSillTuck, sec.bottom),
                                         glm::vec2(w, sec.bottom + 0.3f * (shoulder - sec.bottom)), glm::vec2(w, shoulder),
                                         glm::vec2(roofEdge, sec.top - 0.03f * sec.cabin), glm::vec2(roofEdge * 0.8f, sec.top)};
    for (size_t i = 0; i < 5; ++i) {
        sec.ring[i] = right[i];
        sec.ring[9 - i] = glm::vec2(-right[i].x, right[i].y);
    }
    return sec;
}

// Builds one body. Make moves the mesh out, so a Loft serves for a single call, and the car is
// held by reference and has to outlive it. The shape needs a profile with stations, whose first
// and last set the nose and the tail.
class Loft {
public:
    Loft(const CarTemplate& car, glm::vec3 origin) : car_(car), origin_(origin) {}

    Mesh Make() {
        const auto& profile = car_.shape.profile;
        const float front = profile.front().x, back = profile.back().x;
        // Rounding up keeps the spacing within kStep: 4.1 m gives 51.25, so 52 steps and 53
        // sections.
        const int steps = std::max(2, int(std::ceil((back - front) / kStep)));
        std::vector<Section> sections;
        for (int i = 0; i <= steps; ++i) sections.push_back(MakeSection(car_, front + (back - front) * float(i) / float(steps)));
        for (size_t i = 0; i + 1 < sections.size(); ++i)
            for (size_t j = 0; j < 10; ++j) Band(sections[i], sections[i + 1], j);
        Cap(sections.front(), -1.0f);
        Cap(sections.back(), 1.0f);
        for (size_t i = 0; i + 1 < sections.size(); ++i) Stripes(sections[i], sections[i + 1]);
        Floor(sections);
        Wing();
        mesh_.name = "body " + car_.name;
        return std::move(mesh_);
    }

private:
    // The wrap lets band 9 end on point 0, which closes the ring.
    glm::vec3 At(const Section& s, size_t j) const { return glm::vec3(s.ring[j % 10], s.z) - origin_; }

    // What a face between two sections shows, by which band of the ring it is on.
    glm::vec4 ColourOf(const Section& a, size_t band, glm::vec3 centre, glm::vec3 normal) const {
        const CarTemplate::Shape& shape = car_.shape;
        const float front = shape.profile.front().x, back = shape.profile.back().x;
        // Back into the car's frame, where the belt line, the bumper height and the ends are
        // measured.
        const float z = centre.z + origin_.z, y = centre.y + origin_.y;
        if (band == 9) return Opaque(shape.trimColor);  // underneath
        const bool nearEnd = z < front + kBumperReach || z > back - kBumperReach;
        if (nearEnd && y < a.bottom + shape.bumper) return Opaque(shape.trimColor);
        const bool cabin = a.cabin > 0.5f && y > shape.beltLine;
        const bool sideWindow = band == 2 || band == 6;
        // Side windows are known by their band, the windscreen and rear glass by their pitch: a
        // normal.z over 0.45 means a face tilted more than about 27 degrees from level, so a
        // flatter roof keeps its paint.
        if (cabin && (sideWindow || std::abs(normal.z) > 0.45f)) return Opaque(shape.glassColor);
        return Opaque(car_.color);
    }

    void Band(const Section& a, const Section& b, size_t j) {
        std::array<glm::vec3, 4> corner{At(a, j), At(b, j), At(b, j + 1), At(a, j + 1)};
        glm::vec3 normal = glm::cross(corner[1] - corner[0], corner[2] - corner[0]);
        // When the first three corners span no area, the quad's other triangle gives the normal.
        // If that has none either, the face is dropped, as a zero vector can't be normalized.
        if (glm::length(normal) < 1e-8f) normal = glm::cross(corner[2] - corner[0], corner[3] - corner[0]);
        if (glm::length(normal) < 1e-8f) return;
        normal = glm::normalize(normal);
        const glm::vec3 centre = (corner[0] + corner[1] + corner[2] + corner[3]) * 0.25f;
        // Out from the middle of the section.
        const glm::vec3 middle(-origin_.x, 0.5f * (a.bottom + a.top) - origin_.y, centre.z);
        // The middle has the face's own z, so a slope along the car has no say in which way is
        // out. Swapping two opposite corners reverses the winding to match the turned normal.
        if (glm::dot(normal, centre - middle) < 0.0f) {
            std::swap(corner[1], corner[3]);
            normal = -normal;
        }
        const glm::vec4 colour = ColourOf(a, j, centre, normal);
        // Each face has four vertices of its own, so normals and colours change sharply at its
        // edges.
        const std::uint32_t first = mesh_.AddVertex(corner[0], normal, {0, 0}, colour);
        for (size_t k = 1; k < 4; ++k) mesh_.AddVertex(corner[k], normal, {0, 0}, colour);
        mesh_.AddQuad(first, first + 1, first + 2, first + 3);
    }

    // The nose or the tail: a fan over the end section, facing along the car.
    void Cap(const Section& s, float facing) {
        const glm::vec3 normal(0, 0, facing);
        glm::vec3 centre(0.0f);
        for (size_t j = 0; j < 10; ++j) centre += At(s, j) * 0.1f;
        const glm::vec4 paint = Opaque(car_.color);
        const std::uint32_t hub = mesh_.AddVertex(centre, normal, {0, 0}, paint);
        std::array<std::uint32_t, 10> rim{};
        for (size_t j = 0; j < 10; ++j) rim[j] = mesh_.AddVertex(At(s, j), normal, {0, 0}, paint);
        for (size_t j = 0; j < 10; ++j) {
            const std::uint32_t p = rim[j], q = rim[(j + 1) % 10];
            // The ring runs one way round seen from the nose and the other way seen from the tail,
            // so each triangle is turned to suit the cap's normal.
            const bool flip = glm::dot(glm::cross(mesh_.positions[p] - centre, mesh_.positions[q] - centre), normal) < 0.0f;
            mesh_.AddTriangle(hub, flip ? q : p, flip ? p : q);
        }
    }

    // Two stripes laid a hair over the flat top between two sections, but not over the glass.
    void Stripes(const Section& a, const Section& b) {
        const CarTemplate::Shape& shape = car_.shape;
        const float w = shape.stripeWidth;
        // Each stripe runs from half a width to one and a half widths off the centre line: for 0.2
        // m that is 0.1 to 0.3 m. Both are left out where the flat top at either section is too
        // narrow to hold them.
        if (w <= 0.0f || 1.5f * w > std::min(a.ring[4].x, b.ring[4].x)) return;
        const float rise = b.top - a.top, run = b.z - a.z;
        // A rise of half the run is about 27 degrees, close to the pitch at which ColourOf changes
        // from paint to glass.
        if (a.cabin > 0.5f && b.cabin > 0.5f && std::abs(rise) > 0.5f * std::abs(run)) return;
        // At right angles to the slope (0, rise, run), and pointing up because run is positive.
        const glm::vec3 normal = glm::normalize(glm::vec3(0.0f, run, -rise));
        const glm::vec4 colour = Opaque(shape.stripeColor);
        for (float side : {-1.0f, 1.0f}) {
            const float x0 = side * 0.5f * w, x1 = side * 1.5f * w;
            const glm::vec3 p[4] = {glm::vec3(x0, a.top + 0.004f, a.z) - origin_, glm::vec3(x1, a.top + 0.004f, a.z) - origin_,
                                    glm::vec3(x1, b.top + 0.004f, b.z) - origin_, glm::vec3(x0, b.top + 0.004f, b.z) - origin_};
            const std::uint32_t first = mesh_.AddVertex(p[0], normal, {0, 0}, colour);
            for (int k = 1; k < 4; ++k) mesh_.AddVertex(p[k], normal, {0, 0}, colour);
            // The stripe on the left mirrors the one on the right, which reverses its corners, so
            // the winding is picked for each.
            if (glm::dot(glm::cross(p[1] - p[0], p[2] - p[0]), normal) > 0.0f)
                mesh_.AddQuad(first, first + 1, first + 2, first + 3);
            else
                mesh_.AddQuad(first, first + 3, first + 2, first + 1);
        }
    }

    // Between the wheels, closing the arches from underneath: up to the tops of the tyres, but
    // never through a low bonnet or tail. Runs of sections under the same height are one box.
    void Floor(const std::vector<Section>& sections) {
        if (car_.wheels.empty()) return;
        float inner = 1e9f, low = 1e9f, high = 0.0f;
        for (const CarTemplate::Wheel& w : car_.wheels) {
            // The wheel closest to the centre line sets the width, less 3 cm, so the box passes
            // between all of them.
            inner = std::min(inner, std::abs(w.position.x) - 0.5f * w.width - 0.03f);
            high = std::max(high, w.position.y + w.radius);
        }
        for (const glm::vec3& s : car_.shape.profile) low = std::min(low, s.y);
        if (inner <= 0.05f) return;
        const float front = car_.shape.profile.front().x + kBumperReach, back = car_.shape.profile.back().x - kBumperReach;
        // Reads section i + 1 too, so i has to stop one short of the last. A run strays less than
        // 2 cm from its first height, so with the 5 cm taken off here its box stays about 3 cm or
        // more below the tops of its sections.
        const auto heightAt = [&](size_t i) { return std::min(high, std::min(sections[i].top, sections[i + 1].top) - 0.05f); };
        size_t i = 0;
        while (i + 1 < sections.size()) {
            size_t j = i + 1;
            while (j + 1 < sections.size() && std::abs(heightAt(j) - heightAt(i)) < 0.02f) ++j;
            const float z0 = std::max(front, sections[i].z), z1 = std::min(back, sections[j].z), top = heightAt(i);
            // Clipping at the bumpers can leave a run with no length, and a low bonnet can leave
            // it next to no height; such a box is left out.
            if (z1 > z0 && top > low + 0.02f)
                mesh_.Append(MeshMaker::Box(glm::vec3(-inner, low, z0) - origin_, glm::vec3(inner, top, z1) - origin_,
                                            Opaque(car_.shape.trimColor)));
            i = j;
        }
    }

    void Wing() {
        const CarTemplate::Shape& shape = car_.shape;
        if (!shape.hasWing) return;
        const glm::vec3 half = 0.5f * shape.wing.size, c = shape.wing.center;
        const glm::vec4 trim = Opaque(shape.trimColor);
        mesh_.Append(MeshMaker::Box(c - half - origin_, c + half - origin_, trim));
        // The struts start 2 cm inside the body, so no gap shows at their feet. For a wing behind
        // the tail, the profile's last height is used, as Along holds it beyond the end.
        const float deck = CarBodyMesh::SectionAt(car_, c.z).y - 0.02f;
        // A wing whose underside is already down at the deck gets no struts, which would have no
        // height.
        if (deck >= c.y - half.y) return;
        for (float side : {-1.0f, 1.0f}) {
            // A wing 1.5 m wide has its struts 0.48 m to either side of the centre line.
            const glm::vec3 foot(side * 0.32f * shape.wing.size.x, deck, c.z);
            mesh_.Append(MeshMaker::Box(foot + glm::vec3(-0.03f, 0, -0.08f) - origin_,
                                        glm::vec3(foot.x + 0.03f, c.y - half.y, c.z + 0.08f) - origin_, trim));
        }
    }

    const CarTemplate& car_;
    glm::vec3 origin_;
    Mesh mesh_;
};

std::string KeyOf(const CarTemplate& car, glm::vec3 origin) {
    std::ostringstream key;
    const CarTemplate::Shape& s = car.shape;
    key << car.name << '|' << origin.x << ',' << origin.y << ',' << origin.z << '|' << car.color.x << ',' << car.color.y << ','
        << car.color.z << '|' << s.beltLine << ',' << s.roofWidth << ',' << s.bumper << ',' << s.stripeWidth << '|';
    for (const glm::vec3& p : s.profile) key << p.x << ' ' << p.y << ' ' << p.z << ';';
    key << '|';
    for (const glm::vec2& p : s.plan) key << p.x << ' ' << p.y << ';';
    key << '|' << s.hasWing << ' ' << s.wing.center.x << ' ' << s.wing.center.y << ' ' << s.wing.center.z << ' ' << s.wing.size.x << ' '
        << s.wing.size.y << ' ' << s.wing.size.z << '|';
    for (const CarTemplate::Wheel& w : car.wheels) key << w.position.x << ' ' << w.position.y << ' ' << w.position.z << ' ' << w.radius << ';';
    for (const glm::vec3& c : {s.glassColor, s.trimColor, s.stripeColor}) key << c.x << ' ' << c.y << ' ' << c.z << ';';
    return key.str();
}

// Mirrors a wheel part made with its face on +Y to the other side.
Mesh Facing(Mesh mesh, int outside) {
    if (outside < 0) MeshMaker::Transform(mesh, glm::scale(glm::mat4(1.0f), {1, -1, 1}));
    return mesh;
}

// Shared by tyre and rim, so that their facets line up where the two meet.
constexpr int kWheelSegments = 20;

}  // namespace

// Returns (bottom, top, half-width) in the car's frame. BonnetView::TopAt takes its top from here,
// so a change to the top moves the in-car camera as well as the body.
glm::vec3 CarBodyMesh::SectionAt(const CarTemplate& car, float z) {
    const CarTemplate::Shape& shape = car.shape;
    // A car that isn't lofted has its body box as the section at every z, even beyond its ends.
    if (!shape.Lofted()) return {car.body.center.y - 0.5f * car.body.size.y, car.body.center.y + 0.5f * car.body.size.y, 0.5f * car.body.size.x};
    glm::vec2 heights = Along(shape.profile, z, Heights);
    const float halfWidth = shape.plan.empty() ? 0.5f * car.body.size.x : Along(shape.plan, z, HalfWidth);
    for (const CarTemplate::Wheel& w : car.wheels) {
        const float reach = w.radius + kArchGap, dz = z - w.position.z;
        // Beyond the arch's circle there is nothing to cut, and the root below would be of a
        // negative number. Only z is compared, so an arch lifts the bottom across the car's whole
        // width; Loft's Floor fills in between the wheels.
        if (std::abs(dz) >= reach) continue;
        // A wheel of radius 0.33 at height 0.33 has a reach of 0.4: the arch is 0.73 high over the
        // axle and 0.65 at 0.24 m from it.
        const float arch = w.position.y + std::sqrt(reach * reach - dz * dz);
        // The arch can raise the bottom but not lower it, and stops 8 cm under the top so that the
        // body keeps some thickness there. With a top of 0.7 the arch of 0.73 is held to 0.62.
        heights.x = std::max(heights.x, std::min(arch, heights.y - 0.08f));
    }
    return {heights.x, heights.y, halfWidth};
}

std::shared_ptr<const Mesh> CarBodyMesh::Body(const CarTemplate& car, glm::vec3 origin) {
    return MeshCache::Get(KeyOf(car, origin), [&] { return Loft(car, origin).Make(); });
}

std::shared_ptr<const Mesh> CarBodyMesh::Tyre(float radius, float width, int outside) {
    // The leading word keeps a tyre apart from a rim of the same size in the cache. Sizes are
    // written to six decimals, so ones that agree that far share a mesh.
    const std::string key = "tyre " + std::to_string(radius) + ' ' + std::to_string(width) + ' ' + std::to_string(outside);
    return MeshCache::Get(key, [&] {
        // Lathe points are (distance from the axle, place along it). The tyre ends at (rim, 0.9 *
        // h), just where the lip in Rim begins, so the 0.64 has to be the same in both or a gap
        // opens between them.
        const float r = radius, h = 0.5f * width, rim = 0.64f * radius;
        // Round the tyre from the inner face's dark disc, over the tread, to the outer bead.
        Mesh tyre = MeshMaker::Lathe({{0, -0.9f * h}, {rim, -0.9f * h}, {0.9f * r, -h}}, kWheelSegments, kTyreWall);
        tyre.Append(MeshMaker::Lathe({{0.9f * r, -h}, {r, -0.55f * h}, {r, 0.55f * h}, {0.9f * r, h}}, kWheelSegments, kTyreColor));
        tyre.Append(MeshMaker::Lathe({{0.9f * r, h}, {rim, 0.9f * h}}, kWheelSegments, kTyreWall));
        tyre.name = "tyre";
        return Facing(std::move(tyre), outside);
    });
}

std::shared_ptr<const Mesh> CarBodyMesh::Rim(float radius, float width, int outside) {
    const std::string key = "rim " + std::to_string(radius) + ' ' + std::to_string(width) + ' ' + std::to_string(outside);
    return MeshCache::Get(key, [&] {
        const float h = 0.5f * width, rim = 0.64f * radius;
        // The lip, then the barrel down to a dark dish the spokes stand on.
        Mesh wheel = MeshMaker::Lathe({{rim, 0.9f * h}, {0.93f * rim, 0.75f * h}}, kWheelSegments, kRimColor);
        wheel.Append(MeshMaker::Lathe({{0.93f * rim, 0.75f * h}, {0.9f * rim, 0.1f * h}, {0, 0.1f * h}}, kWheelSegments, kDishColor));
        // Half a spoke's width: the box below reaches this far to either side.
        const float spoke = 0.09f * radius;
        for (int i = 0; i < 5; ++i) {
            const glm::mat4 turn = glm::rotate(glm::mat4(1.0f), glm::two_pi<float>() * float(i) / 5.0f, glm::vec3(0, 1, 0));
            // Five spokes, 72 degrees apart, stand on the dish at 0.1 * h. Each starts inside the
            // hub, whose radius is 0.22 of the tyre's, and ends at 0.92 * rim, where the barrel
            // narrows from 0.93 to 0.9, so neither end shows a gap.
            wheel.Append(MeshMaker::Transformed(MeshMaker::Box({0.1f * radius, 0.1f * h, -spoke}, {0.92f * rim, 0.62f * h, spoke}, kRimColor), turn));
        }
        // The hub rises from the dish to 0.9 * h, level with the outer edge of the lip, and covers
        // the spokes' inner ends.
        wheel.Append(MeshMaker::Lathe({{0.22f * radius, 0.1f * h}, {0.22f * radius, 0.8f * h}, {0.12f * radius, 0.9f * h}, {0, 0.9f * h}},
                                      kWheelSegments, kRimColor));
        wheel.name = "rim";
        return Facing(std::move(wheel), outside);
    });
}

}  // namespace rr
