#pragma once

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <string>
#include <vector>

#include "scenes/LevelFile.hpp"

namespace rr {

// Where a level's track pieces and everything on them stand in the world: the pieces laid
// end to end from the level's start, each beginning where the one before it ended. Pure
// geometry, so the level scene only has to turn it into objects.
class TrackLayout {
public:
    // A place on the track and the way the track runs there (degrees right of -Z).
    struct Pose {
        glm::vec3 position{0.0f};
        float heading = 0.0f;
        glm::quat Rotation() const;
        glm::vec3 Forward() const;
        glm::vec3 Right() const;
    };

    // A solid part of the track: drawn as `mesh` of `size` at `center`, and colliding as a
    // box of the same size or, when `hull` is given, as the convex hull of those points
    // (in the block's frame).
    struct Block {
        std::string name;
        int piece = 0;
        MeshShape mesh = MeshShape::Box;
        glm::vec3 center{0.0f};
        glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
        glm::vec3 size{1.0f};
        glm::vec4 color{1.0f};
        std::vector<glm::vec3> hull;
    };

    // A trigger volume: "Finish" or "Respawner", with the name of its object.
    struct Volume {
        std::string name;
        std::string tag;
        int piece = -1;
        glm::vec3 center{0.0f};
        glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
        glm::vec3 size{1.0f};
    };

    // A hurdle, obstacle or prop where it stands (its centre), with the colour it takes.
    struct Placed {
        enum class Kind { Hurdle, Obstacle, Prop };
        Kind kind = Kind::Prop;
        int piece = 0;
        const LevelFile::Thing* thing = nullptr;
        glm::vec3 center{0.0f};
        glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
        glm::vec4 color{1.0f};
    };

    // Where a ramp's slow-motion shot is taken: the trigger at the lip and the camera beside it.
    struct CutSceneSpot {
        int piece = 0;
        glm::vec3 trigger{0.0f};
        glm::vec3 triggerSize{1.0f};
        glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
        glm::vec3 camera{0.0f};
        glm::vec3 lookAt{0.0f};
    };

    // A classic level's checkpoint: a trigger volume across the road, standing on it, and the
    // gate that shows it (posts and a banner, in the volume's frame).
    struct Checkpoint {
        int number = 0;  // from 1, in track order
        int piece = 0;
        Pose pose;       // on the road's centre, facing along the track
        glm::vec3 size{1.0f};
        std::vector<Block> gate;
    };

    static constexpr float kRoadThickness = 1.0f;
    static constexpr float kRailHeight = 0.8f;
    static constexpr float kRailWidth = 0.4f;
    // How far beyond the track the falling zone reaches, and how deep it is.
    static constexpr float kFallMargin = 40.0f;
    static constexpr float kFallZoneDepth = 10.0f;
    // Classic levels: under every gap a pit, this far below its lower edge, catches a short
    // jump at once rather than after the long fall to the falling zone.
    static constexpr float kPitDrop = 3.0f;
    static constexpr float kCheckpointHeight = 5.0f;

    explicit TrackLayout(const LevelFile& level);
    // The layout keeps a reference to its level.
    TrackLayout(LevelFile&&) = delete;

    const LevelFile& Level() const { return level_; }
    const std::vector<Block>& Blocks() const { return blocks_; }
    const std::vector<Volume>& Volumes() const { return volumes_; }
    const std::vector<Placed>& Things() const { return things_; }
    const std::vector<CutSceneSpot>& CutScenes() const { return cutScenes_; }
    const std::vector<Checkpoint>& Checkpoints() const { return checkpoints_; }
    // The file's own route, or one through every piece at its lane and speed.
    const std::vector<RoutePoint>& Route() const { return route_; }
    Pose Spawn() const { return spawn_; }
    Pose Finish() const { return finish_; }
    // Where each piece begins; one more entry for where the last one ends.
    const std::vector<Pose>& PieceStarts() const { return starts_; }
    // The corners of the box around every block.
    glm::vec3 Min() const { return min_; }
    glm::vec3 Max() const { return max_; }

    // The road surface `along` metres into a piece and `offset` metres right of its centre.
    Pose At(int piece, float along, float offset = 0.0f) const;
    // The length of a piece along its centreline (a turn's arc), and how far along the whole
    // track's centreline a piece begins.
    float PieceLength(int piece) const;
    float DistanceTo(int piece) const;
    // The piece whose centreline passes nearest to a point (ground distance), for messages.
    int NearestPiece(glm::vec3 point) const;

private:
    void LayPiece(int index, const LevelFile::Piece& piece, const LevelFile& level);
    void LayStraight(int index, const LevelFile::Piece& piece, glm::vec4 color);
    void LayRamp(int index, const LevelFile::Piece& piece, const LevelFile& level);
    void LayTurn(int index, const LevelFile::Piece& piece, glm::vec4 color);
    void LayFinish(int index, const LevelFile::Piece& piece, const LevelFile& level);
    void LayRails(int index, const LevelFile::Piece& piece, const LevelFile& level);
    void PlaceThings(int index, const LevelFile::Piece& piece, const LevelFile& level);
    void AddRouteFor(int index, const LevelFile::Piece& piece);
    void AddBlock(Block block);
    void AddFallingZone(const LevelFile& level);
    void AddPits();
    void AddCheckpoint(int piece, float along);
    // A box block whose top face runs from `from` to `to` (surface points), `width` wide.
    Block Slab(const std::string& name, int piece, glm::vec3 from, glm::vec3 to, float width, float thickness,
               glm::vec4 color) const;
    float BankAt(int piece, float along) const;

    const LevelFile& level_;
    std::vector<Pose> starts_;
    std::vector<Block> blocks_;
    std::vector<Volume> volumes_;
    std::vector<Placed> things_;
    std::vector<CutSceneSpot> cutScenes_;
    std::vector<Checkpoint> checkpoints_;
    std::vector<RoutePoint> route_;
    Pose spawn_;
    Pose finish_;
    glm::vec3 min_{0.0f};
    glm::vec3 max_{0.0f};
    bool anyBlock_ = false;
};

}  // namespace rr
