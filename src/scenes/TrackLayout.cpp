/*
 * Chains a level's pieces end to end and works out where their solids, trigger volumes, things and
 * route points stand, as plain data that TrackBuilder turns into scene objects. The constructor
 * goes over the track twice: first to find the pose each piece starts from, then to lay the pieces
 * out from those starts, largely through At, which maps a distance along a piece and an offset
 * across it to a pose. AddBlock widens the shared bounds as it stores each solid, so the falling
 * zone can be sized only once the pieces are laid.
 */
#include "scenes/TrackLayout.hpp"

#include <algorithm>
#include <cmath>
#include <glm/gtc/quaternion.hpp>
#include <limits>

#include "platform/physics/ConvexCollider.hpp"

namespace rr {
namespace {

using Kind = LevelFile::PieceKind;

// Headings are in degrees, clockwise seen from above, with 0 looking along -z: at 90 Forward is +x
// and Right is +z.
constexpr glm::vec3 kUp{0.0f, 1.0f, 0.0f};
// Turns are laid in flat segments of at most this many degrees and metres along the
// centreline. At 8 degrees the road's edge strays 7 cm from the true curve on a 30 m
// radius, which no driver feels; finer segments only add bodies for every physics step
// and every frame to go through (4 degrees made a long level run half again as slow).
constexpr float kTurnStep = 8.0f;
constexpr float kTurnSegmentMax = 6.0f;
// A banked turn leans in and out again over this share of its length (at most kBankRampMax m).
constexpr float kBankRampShare = 0.3f;
constexpr float kBankRampMax = 30.0f;
// The generated route has a waypoint at least this often (m).
constexpr float kRouteSpacing = 25.0f;
constexpr float kTurnRouteSpacing = 10.0f;
// Finish and checkpoint gates share the post size and height (m).
constexpr float kGatePostSize = 0.8f;
constexpr float kGateHeight = 5.0f;
constexpr float kFinishVolumeHeight = 4.0f;

// Arc length of the centreline, positive for left turns (negative angles) too: 90 degrees on a 30
// m radius is about 47.1 m.
float TurnLength(const LevelFile::Piece& p) { return std::abs(glm::radians(p.angle)) * p.radius; }

float LengthOf(const LevelFile::Piece& p) { return p.kind == Kind::Turn ? TurnLength(p) : p.length; }

// Height gained from a piece's start to its end, which is where the next piece begins. A ramp
// leaves the track at its lip's height; a kicker is a bump on level road, so the track goes on at
// the height it had before.
float RiseOf(const LevelFile::Piece& p) {
    switch (p.kind) {
        case Kind::Ramp:
            return p.height;
        case Kind::Kicker:
        case Kind::Finish:
            return 0.0f;
        default:
            return p.rise;
    }
}

// Laid slabs and wedges carry these names, and TrackBuilder compares the text to choose mesh and
// texture, so a change here has to be made there too.
const char* NameOf(Kind kind) {
    switch (kind) {
        case Kind::Road: return "Road";
        case Kind::Ramp: return "Ramp";
        case Kind::Kicker: return "Kicker";
        case Kind::Gap: return "Gap";
        case Kind::Turn: return "Turn";
        case Kind::Finish: return "Finish";
    }
    return "Piece";
}

// The minus sign turns a clockwise heading into the anticlockwise angle that a rotation about +y
// takes, so the rotated -z axis agrees with Pose::Forward.
glm::quat Yaw(float heading) { return glm::angleAxis(-glm::radians(heading), kUp); }

}  // namespace

glm::quat TrackLayout::Pose::Rotation() const { return Yaw(heading); }
glm::vec3 TrackLayout::Pose::Forward() const {
    const float h = glm::radians(heading);
    return {std::sin(h), 0.0f, -std::cos(h)};
}
glm::vec3 TrackLayout::Pose::Right() const {
    const float h = glm::radians(heading);
    return {std::cos(h), 0.0f, std::sin(h)};
}

// The track needs at least one piece, as the spawn is looked up on piece 0 and At throws for an
// index out of range. The level passed in must outlive the layout, because the placed things keep
// pointers into it.
TrackLayout::TrackLayout(const LevelFile& level) : level_(level) {
    Pose cursor{level.start, level.heading};
    for (size_t i = 0; i < level.track.size(); ++i) {
        const LevelFile::Piece& piece = level.track[i];
        // Stored before the call to At, which reads this piece's own start.
        starts_.push_back(cursor);
        cursor = At(static_cast<int>(i), LengthOf(piece));
        if (piece.kind == Kind::Kicker) cursor.position.y = starts_.back().position.y;
        if (piece.kind == Kind::Turn) cursor.heading = starts_.back().heading + piece.angle;
    }
    // One more start than there are pieces: the last is the track's end, so starts_[i + 1] is
    // where piece i ends, the last piece included.
    starts_.push_back(cursor);
    for (size_t i = 0; i < level.track.size(); ++i) LayPiece(static_cast<int>(i), level.track[i], level);
    spawn_ = At(0, LevelFile::kSpawnDistance);
    // A route given by the level replaces the generated one whole, so this has to follow the
    // laying, which appends its points to route_.
    if (level.route) route_ = *level.route;
    AddFallingZone(level);
    if (level.edition == LevelFile::Edition::Classic) {
        AddPits();
        // Numbers follow the order of CheckpointPieces, and each piece it names must have a
        // checkpoint set, as the value is read without a test.
        for (int piece : level.CheckpointPieces()) AddCheckpoint(piece, *level.track[static_cast<size_t>(piece)].checkpoint);
    }
}

// Distances are in metres: `along` is measured on the centreline, level for straight pieces, and a
// positive `offset` is to the right. The pose has a heading but no pitch or roll, even on slopes
// and banks. On a kicker the height is the road's, not the wedge's surface.
TrackLayout::Pose TrackLayout::At(int index, float along, float offset) const {
    const LevelFile::Piece& p = level_.track.at(static_cast<size_t>(index));
    const Pose& from = starts_.at(static_cast<size_t>(index));
    const float length = LengthOf(p);
    const float u = length > 0.0f ? along / length : 0.0f;
    if (p.kind != Kind::Turn) {
        Pose pose = from;
        pose.position += from.Forward() * along + from.Right() * offset;
        pose.position.y += RiseOf(p) * u;
        return pose;
    }
    const float side = p.angle > 0.0f ? 1.0f : -1.0f;
    // The turn's centre lies one radius to the right for a positive angle, to the left for a
    // negative one. From the origin at heading 0, a 90 degree turn of radius 30 has its centre at
    // x = 30; at its end Right is +z, so stepping back 30 m gives (30, 0, -30), heading 90.
    const glm::vec3 centre = from.position + from.Right() * (p.radius * side);
    Pose pose{centre, from.heading + p.angle * u};
    const float bank = glm::radians(BankAt(index, along));
    pose.position += pose.Right() * (-p.radius * side + offset * std::cos(bank));
    // The bank tilts the road about its centreline, inner side down and outer side up: 5 m towards
    // the inside at a 10 degree bank is 5 * sin(10), about 0.87 m lower. The centreline keeps its
    // height.
    pose.position.y = from.position.y + p.rise * u - offset * side * std::sin(bank);
    return pose;
}

// Lean in degrees, without a sign; callers take the direction from the turn's angle. It is zero at
// both ends, so the edges meet an unbanked neighbour level. A 50 m turn leans in over 15 m and is
// at half its bank after 7.5 m; a 200 m turn is held to 30 m.
float TrackLayout::BankAt(int index, float along) const {
    const LevelFile::Piece& p = level_.track.at(static_cast<size_t>(index));
    if (p.kind != Kind::Turn || p.bank <= 0.0f) return 0.0f;
    const float length = TurnLength(p);
    const float ramp = std::min(length * kBankRampShare, kBankRampMax);
    const float lean = std::clamp(std::min(along, length - along) / ramp, 0.0f, 1.0f);
    return p.bank * lean;
}

// Grows the track's bounds by the eight corners of the block's rotated box, then stores it. The
// box comes from `size` even where the block has a hull, so `size` must be right for both.
// Checkpoint gates don't come through here, as their parts are not in world coordinates.
void TrackLayout::AddBlock(Block block) {
    const glm::vec3 half = block.size * 0.5f;
    for (int corner = 0; corner < 8; ++corner) {
        // The counter's three bits choose the sign on each axis, so 0 to 7 covers the eight
        // corners.
        const glm::vec3 local{(corner & 1) ? half.x : -half.x, (corner & 2) ? half.y : -half.y,
                              (corner & 4) ? half.z : -half.z};
        const glm::vec3 p = block.center + block.rotation * local;
        // The first corner sets the bounds outright; starting from zero would pull the world's
        // origin into them.
        min_ = anyBlock_ ? glm::min(min_, p) : p;
        max_ = anyBlock_ ? glm::max(max_, p) : p;
        anyBlock_ = true;
    }
    blocks_.push_back(std::move(block));
}

// `from` and `to` are the middles of the top face's two ends, and the box hangs below them along
// its own down axis. They must lie apart and not straight above each other, or there is no
// direction to look along.
TrackLayout::Block TrackLayout::Slab(const std::string& name, int piece, glm::vec3 from, glm::vec3 to, float width,
                                     float thickness, glm::vec4 color) const {
    const glm::vec3 along = to - from;
    const float length = glm::length(along);
    Block b;
    b.name = name;
    b.piece = piece;
    b.rotation = glm::quatLookAtRH(along / length, kUp);
    b.center = (from + to) * 0.5f - b.rotation * glm::vec3(0.0f, thickness * 0.5f, 0.0f);
    b.size = {width, thickness, length};
    b.color = color;
    return b;
}

// A gap lays no solid but still gets its things and a route point. Turns are left out of LayRails
// because LayTurn makes rails segment by segment.
void TrackLayout::LayPiece(int index, const LevelFile::Piece& piece, const LevelFile& level) {
    const glm::vec4 road = piece.color.value_or(level.palette.road);
    switch (piece.kind) {
        case Kind::Road:
            LayStraight(index, piece, road);
            break;
        case Kind::Ramp:
        case Kind::Kicker:
            LayRamp(index, piece, level);
            break;
        case Kind::Gap:
            break;
        case Kind::Turn:
            LayTurn(index, piece, road);
            break;
        case Kind::Finish:
            LayFinish(index, piece, level);
            break;
    }
    if (piece.rails && piece.kind != Kind::Turn && piece.kind != Kind::Gap) LayRails(index, piece, level);
    PlaceThings(index, piece, level);
    AddRouteFor(index, piece);
}

// The slab follows the slope, so it can be longer than the piece: 24 m along with a 10 m rise
// gives a box 26 m long.
void TrackLayout::LayStraight(int index, const LevelFile::Piece& piece, glm::vec4 color) {
    AddBlock(Slab(NameOf(piece.kind), index, At(index, 0.0f).position, At(index, piece.length).position, piece.width,
                  kRoadThickness, color));
}

// A level road slab runs under the wedge at the piece's starting height, for ramps and kickers
// alike; the wedge stands on top of it.
void TrackLayout::LayRamp(int index, const LevelFile::Piece& piece, const LevelFile& level) {
    const Pose from = starts_[static_cast<size_t>(index)];
    const glm::vec3 end = from.position + from.Forward() * piece.length;
    AddBlock(Slab("RampBase", index, from.position, end, piece.width, kRoadThickness, level.palette.road));
    Block wedge;
    wedge.name = NameOf(piece.kind);
    wedge.piece = index;
    wedge.mesh = MeshShape::Wedge;
    wedge.rotation = from.Rotation();
    wedge.center = from.position + from.Forward() * (piece.length * 0.5f) + kUp * (piece.height * 0.5f);
    wedge.size = {piece.width, piece.height, piece.length};
    wedge.color = piece.color.value_or(level.palette.ramp);
    wedge.hull = ConvexCollider::Wedge(piece.width, piece.length, piece.height);
    // Hull points are relative to the block's centre, which is half the wedge's height above the
    // road, so they move down by that half.
    for (glm::vec3& p : wedge.hull) p.y -= piece.height * 0.5f;
    AddBlock(std::move(wedge));
    if (piece.cutScene) {
        // The trigger is 3 m long and centred 1.5 m before the end, so it covers the last 3 m of
        // the piece; raised by half its 4 m height, it stands on the point At gives.
        const glm::vec3 lip = At(index, piece.length - 1.5f).position;
        // The camera aims further out for a higher ramp: 2 m high keeps the least reach of 12 m, 5
        // m high gives 20 m.
        const float reach = std::max(12.0f, piece.height * 4.0f);
        CutSceneSpot spot;
        spot.piece = index;
        spot.rotation = from.Rotation();
        spot.trigger = lip + kUp * 2.0f;
        spot.triggerSize = {piece.width, 4.0f, 3.0f};
        spot.lookAt = lip + from.Forward() * reach;
        spot.camera = spot.lookAt + from.Right() * (piece.width * 0.5f + 14.0f) + kUp * (piece.height + 3.0f);
        cutScenes_.push_back(spot);
    }
}

void TrackLayout::LayTurn(int index, const LevelFile::Piece& piece, glm::vec4 color) {
    const float length = TurnLength(piece);
    // The angle and length limits both hold, with two segments at the least. 90 degrees at radius
    // 30 needs 12 for the angle and 8 for the length, so 12; at radius 100 the 157 m of length
    // asks for 27.
    const int steps = std::max(
        {2, static_cast<int>(std::ceil(std::abs(piece.angle) / kTurnStep)), static_cast<int>(std::ceil(length / kTurnSegmentMax))});
    const float half = piece.width * 0.5f;
    const float side = piece.angle > 0.0f ? 1.0f : -1.0f;
    const float pitch = std::atan2(piece.rise, length);
    // Neighbouring segments ask for their common edge with the same k and so get the same points,
    // which leaves no step or crack between their top corners.
    auto edge = [&](int k, float offset) { return At(index, length * k / steps, offset).position; };
    for (int k = 0; k < steps; ++k) {
        // Order matters below: left and right at the near end, then left and right at the far end,
        // so tops[s] and tops[s + 2] are one side's two ends.
        const glm::vec3 tops[4] = {edge(k, -half), edge(k, half), edge(k + 1, -half), edge(k + 1, half)};
        glm::vec3 centre{0.0f};
        for (const glm::vec3& p : tops) centre += p * 0.25f;
        const float along = length * (k + 0.5f) / steps;
        const Pose mid = At(index, along);
        Block b;
        b.name = "Turn";
        b.piece = index;
        // Applied from right to left: roll into the bank, pitch up the rise, then turn to the
        // heading at the segment's middle. The roll is negative for a right turn, which lowers the
        // right side.
        b.rotation = Yaw(mid.heading) * glm::angleAxis(pitch, glm::vec3(1, 0, 0)) *
                     glm::angleAxis(-side * glm::radians(BankAt(index, along)), glm::vec3(0, 0, 1));
        b.center = centre - b.rotation * glm::vec3(0.0f, kRoadThickness * 0.5f, 0.0f);
        const glm::quat toLocal = glm::inverse(b.rotation);
        // The solid is the hull of the four top corners and the same four moved straight down,
        // because a segment is wider outside the bend than inside and a box would overlap or leave
        // wedges open.
        for (const glm::vec3& p : tops) {
            b.hull.push_back(toLocal * (p - b.center));
            b.hull.push_back(toLocal * (p - kUp * kRoadThickness - b.center));
        }
        // The longer of the two sides, so the box used for the bounds spans the outer edge as
        // well.
        const float chord = std::max(glm::length(tops[2] - tops[0]), glm::length(tops[3] - tops[1]));
        b.size = {piece.width, kRoadThickness, chord};
        b.color = color;
        if (piece.rails) {
            for (int s = 0; s < 2; ++s) {
                const glm::vec3 a = tops[s], c = tops[s + 2];
                const float out = (s == 0 ? -1.0f : 1.0f) * kRailWidth * 0.5f;
                Block rail;
                rail.name = "Rail";
                rail.piece = index;
                rail.rotation = b.rotation;
                rail.center = (a + c) * 0.5f + b.rotation * glm::vec3(out, kRailHeight * 0.5f, 0.0f);
                // The extra 5 cm makes successive rails overlap a little where they meet at an
                // angle.
                rail.size = {kRailWidth, kRailHeight, glm::length(c - a) + 0.05f};
                rail.color = level_.palette.rail;
                AddBlock(std::move(rail));
            }
        }
        AddBlock(std::move(b));
    }
}

void TrackLayout::LayRails(int index, const LevelFile::Piece& piece, const LevelFile& level) {
    const float side = piece.width * 0.5f + kRailWidth * 0.5f;
    const float length = piece.length;
    for (float s : {-side, side}) {
        glm::vec3 a = At(index, 0.0f, s).position, b = At(index, length, s).position;
        // Beside a wedge the rails stay level on the base slab instead of climbing to the lip.
        if (piece.kind == Kind::Ramp || piece.kind == Kind::Kicker) a.y = b.y = starts_[index].position.y;
        // Slab hangs its box below the line it is given, so the line is raised by the rail's
        // height to stand the rail on the road.
        Block rail = Slab("Rail", index, a + kUp * kRailHeight, b + kUp * kRailHeight, kRailWidth, kRailHeight,
                          level.palette.rail);
        AddBlock(std::move(rail));
    }
}

void TrackLayout::LayFinish(int index, const LevelFile::Piece& piece, const LevelFile& level) {
    LayStraight(index, piece, piece.color.value_or(level.palette.road));
    const Pose gate = At(index, piece.gate);
    finish_ = gate;
    // Puts the posts clear of the rails: their inner faces are 0.4 m beyond the rails' outer
    // sides.
    const float postOffset = piece.width * 0.5f + kRailWidth + kGatePostSize;
    for (float s : {-postOffset, postOffset}) {
        Block post;
        post.name = "GatePost";
        post.piece = index;
        post.rotation = gate.Rotation();
        post.center = At(index, piece.gate, s).position + kUp * (kGateHeight * 0.5f);
        post.size = {kGatePostSize, kGateHeight, kGatePostSize};
        post.color = level.palette.finish;
        AddBlock(std::move(post));
    }
    Block banner;
    banner.name = "FinishBanner";
    banner.piece = index;
    banner.rotation = gate.Rotation();
    // The banner is 1 m high, so its centre half a metre above the posts rests it on their tops,
    // and its width reaches their outer faces.
    banner.center = gate.position + kUp * (kGateHeight + 0.5f);
    banner.size = {2.0f * postOffset + kGatePostSize, 1.0f, kGatePostSize};
    banner.color = level.palette.finish;
    AddBlock(std::move(banner));
    volumes_.push_back({"FinishLine", "Finish", index, gate.position + kUp * (kFinishVolumeHeight * 0.5f), gate.Rotation(),
                        {piece.width, kFinishVolumeHeight, 2.0f}});
}

void TrackLayout::PlaceThings(int index, const LevelFile::Piece& piece, const LevelFile& level) {
    auto place = [&](const std::vector<LevelFile::Thing>& list, Placed::Kind kind, glm::vec4 color) {
        for (const LevelFile::Thing& t : list) {
            // Things stand upright even on a slope or bank, since the pose only has a heading.
            // `height` is the clearance between the road and the thing's underside.
            const Pose pose = At(index, t.at, t.offset);
            Placed placed;
            placed.kind = kind;
            placed.piece = index;
            placed.thing = &t;
            placed.center = pose.position + kUp * (t.height + t.size.y * 0.5f);
            placed.rotation = pose.Rotation();
            placed.color = t.color.value_or(color);
            things_.push_back(placed);
        }
    };
    place(piece.hurdles, Placed::Kind::Hurdle, level.palette.hurdle);
    place(piece.obstacles, Placed::Kind::Obstacle, level.palette.obstacle);
    place(piece.props, Placed::Kind::Prop, level.palette.prop);
}

void TrackLayout::AddRouteFor(int index, const LevelFile::Piece& piece) {
    const float length = LengthOf(piece);
    const float spacing = piece.kind == Kind::Turn ? kTurnRouteSpacing : kRouteSpacing;
    const int points = piece.kind == Kind::Gap ? 1 : std::max(1, static_cast<int>(std::ceil(length / spacing)));
    // Starts at 1 because the piece's beginning is already the last point of the piece before. A
    // 60 m road gets three points, at 20, 40 and 60 m; a gap gets one at its far side, so the
    // route goes straight across.
    for (int k = 1; k <= points; ++k) {
        RoutePoint p;
        p.position = At(index, length * k / points, piece.lane).position;
        p.speed = piece.speed;
        p.boost = piece.boost;
        route_.push_back(p);
    }
}

// One box under the whole track, square to the world's axes. Its top is fallDepth below the lowest
// block and it reaches kFallMargin past the bounds on each side; piece -1 marks it as belonging to
// no single piece.
void TrackLayout::AddFallingZone(const LevelFile& level) {
    const glm::vec3 size{max_.x - min_.x + 2.0f * kFallMargin, kFallZoneDepth, max_.z - min_.z + 2.0f * kFallMargin};
    const glm::vec3 centre{(min_.x + max_.x) * 0.5f, min_.y - level.fallDepth - kFallZoneDepth * 0.5f,
                           (min_.z + max_.z) * 0.5f};
    volumes_.push_back({"FallingZone", "Respawner", -1, centre, glm::quat(1, 0, 0, 0), size});
}

void TrackLayout::AddPits() {
    constexpr float kReachUnderRoad = 4.0f;  // m under the road at both ends
    constexpr float kSideMargin = 10.0f;
    // A gap needs a piece before and after it to take widths from, so the first and last pieces
    // are passed over. Writing i + 1 on the left keeps the unsigned size from wrapping when the
    // track is empty.
    for (size_t i = 1; i + 1 < level_.track.size(); ++i) {
        const LevelFile::Piece& gap = level_.track[i];
        if (gap.kind != Kind::Gap) continue;
        const Pose from = starts_[i], to = starts_[i + 1];
        const float width = std::max(level_.track[i - 1].width, level_.track[i + 1].width) + 2.0f * kSideMargin;
        // Measured from the lower of the two road ends, so the pit's top stays below both. Between
        // roads 8 and 12 m wide, a 20 m gap gets a pit 32 m wide and 28 m long.
        const float top = std::min(from.position.y, to.position.y) - kPitDrop;
        const glm::vec3 middle = (from.position + to.position) * 0.5f;
        Volume pit;
        pit.name = "Pit";
        pit.tag = "Respawner";
        pit.piece = static_cast<int>(i);
        pit.rotation = from.Rotation();
        pit.center = {middle.x, top - kFallZoneDepth * 0.5f, middle.z};
        pit.size = {width, kFallZoneDepth, gap.length + 2.0f * kReachUnderRoad};
        volumes_.push_back(pit);
    }
}

void TrackLayout::AddCheckpoint(int index, float along) {
    const LevelFile::Piece& piece = level_.track.at(static_cast<size_t>(index));
    Checkpoint c;
    // Counted from 1, and taken before the checkpoint is stored.
    c.number = static_cast<int>(checkpoints_.size()) + 1;
    c.piece = index;
    c.pose = At(index, along);
    c.size = {piece.width + 2.0f * kRailWidth, kCheckpointHeight, 2.0f};
    const float postOffset = piece.width * 0.5f + kRailWidth + kGatePostSize;
    const glm::vec4 color = level_.palette.checkpoint;
    for (float s : {-postOffset, postOffset}) {
        Block post;
        post.name = "GatePost";
        post.piece = index;
        // Gate parts are placed relative to the checkpoint's pose, x across the road and y up,
        // since TrackBuilder makes them children of the checkpoint's object.
        post.center = {s, kGateHeight * 0.5f, 0.0f};
        post.size = {kGatePostSize, kGateHeight, kGatePostSize};
        post.color = color;
        c.gate.push_back(post);
    }
    Block banner;
    banner.name = "CheckpointBanner";
    banner.piece = index;
    banner.center = {0.0f, kGateHeight + 0.5f, 0.0f};
    banner.size = {2.0f * postOffset + kGatePostSize, 1.0f, kGatePostSize};
    banner.color = color;
    c.gate.push_back(banner);
    checkpoints_.push_back(std::move(c));
}

float TrackLayout::PieceLength(int piece) const { return LengthOf(level_.track.at(static_cast<size_t>(piece))); }

// Centreline distance from the track's start to the start of `piece`; passing the number of pieces
// gives the whole track's length.
float TrackLayout::DistanceTo(int piece) const {
    float distance = 0.0f;
    for (int i = 0; i < piece; ++i) distance += PieceLength(i);
    return distance;
}

// Compares sampled centreline points seen from above, so height plays no part where the track
// crosses itself. On a tie the earlier piece wins.
int TrackLayout::NearestPiece(glm::vec3 point) const {
    int best = 0;
    float bestDistance = std::numeric_limits<float>::max();
    for (size_t i = 0; i < level_.track.size(); ++i) {
        const float length = LengthOf(level_.track[i]);
        // At most about twenty steps a piece, but never finer than 1 m: a 100 m piece is sampled
        // every 5 m, a 10 m one every metre.
        for (float along = 0.0f; along <= length; along += std::max(1.0f, length / 20.0f)) {
            const glm::vec3 d = At(static_cast<int>(i), along).position - point;
            const float distance = glm::length(glm::vec2(d.x, d.z));
            if (distance < bestDistance) {
                bestDistance = distance;
                best = static_cast<int>(i);
            }
        }
    }
    return best;
}

}  // namespace rr
