#pragma once

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/render/MeshRenderer.hpp"
#include "scenes/LevelTheme.hpp"
#include "platform/vehicle_kit/RoutePoint.hpp"

namespace rr {

class AudioClip;
class JsonReader;

// One level as its data file describes it (see docs/LEVELS.md): its figures, its sky, and
// its track as a chain of pieces laid end to end from the start, each carrying the hurdles,
// obstacles and props that stand on it and the autopilot's speed over it.
//
// The current game's levels (assets/levels/*.json) carry their number, time and reward; the
// classic game's (assets/classic_levels/*.json) carry none of those (the classic run has one
// clock and one reward for every level) but checkpoints along the track instead.
struct LevelFile {
    enum class PieceKind { Road, Ramp, Kicker, Gap, Turn, Finish };
    enum class Edition { Current, Classic };

    // How a hurdle, obstacle or prop moves: back and forth by `by` (piece frame: +x right,
    // +y up, +z along the track) and back again once per `period`, and turning about its
    // up axis at `spin` degrees a second.
    struct Motion {
        glm::vec3 by{0.0f};
        float period = 4.0f;
        float phase = 0.0f;  // 0..1 of a period at the start
        float spin = 0.0f;
    };

    // Something standing on a piece. `at` metres along the piece's centreline, `offset`
    // metres to its right, its bottom `height` metres above the road.
    struct Thing {
        float at = 0.0f;
        float offset = 0.0f;
        float height = 0.0f;
        glm::vec3 size{1.0f};
        MeshShape shape = MeshShape::Box;
        std::optional<glm::vec4> color;
        std::optional<Motion> motion;
        bool solid = false;         // props: the car bumps into it
        bool sound = false;         // obstacles: a hit sound when the car bumps into it
        std::string animation;      // props: the animator trigger that starts its animation
        float animationSpeed = 1.0f;
    };

    struct Piece {
        PieceKind kind = PieceKind::Road;
        float length = 0.0f;   // m along the ground (turns: along the centreline)
        float rise = 0.0f;     // road and turn: m higher at the end; gap: the landing is this much higher
        float height = 0.0f;   // ramp and kicker: the lip's height above the road
        float angle = 0.0f;    // turn: degrees, right positive
        float radius = 0.0f;   // turn: m to the centreline
        float bank = 0.0f;     // turn: degrees the road leans into the turn
        float width = 0.0f;    // m
        float gate = 0.0f;     // finish: m into the piece where the finish line is
        bool rails = false;
        bool cutScene = false;  // ramp and kicker: a slow-motion shot of the jump
        std::optional<glm::vec4> color;
        float speed = 0.0f;    // km/h the autopilot drives over it
        bool boost = false;
        float lane = 0.0f;     // m right of the centreline the autopilot keeps to
        // Classic levels: m along the piece where its checkpoint gate stands, if it has one.
        std::optional<float> checkpoint;
        std::vector<Thing> hurdles;
        std::vector<Thing> obstacles;
        std::vector<Thing> props;
    };

    struct Sky {
        glm::vec3 top{0.25f, 0.45f, 0.85f};
        glm::vec3 horizon{0.75f, 0.85f, 0.95f};
        glm::vec3 ambient{0.35f, 0.37f, 0.42f};
        glm::vec3 fog{0.75f, 0.85f, 0.95f};
        float fogStart = 80.0f;
        float fogEnd = 400.0f;
        glm::vec3 sun{1.0f, 0.97f, 0.9f};
        glm::vec3 sunDirection{-0.4f, -1.0f, -0.3f};
    };

    struct Palette {
        glm::vec4 road{0.32f, 0.33f, 0.36f, 1.0f};
        glm::vec4 ramp{0.95f, 0.55f, 0.1f, 1.0f};
        glm::vec4 rail{0.9f, 0.9f, 0.92f, 1.0f};
        glm::vec4 hurdle{0.85f, 0.1f, 0.1f, 1.0f};
        glm::vec4 obstacle{0.2f, 0.45f, 0.85f, 1.0f};
        glm::vec4 finish{0.1f, 0.75f, 0.3f, 1.0f};
        glm::vec4 prop{0.2f, 0.6f, 0.25f, 1.0f};
        glm::vec4 checkpoint{1.0f, 0.78f, 0.1f, 1.0f};  // classic levels' checkpoint gates
    };

    std::string file;           // "levels/level01.json", as errors name it
    Edition edition = Edition::Current;
    int number = 0;             // as the player sees it, from 1
    std::string name;
    int time = 0;               // LevelTime, s
    int reward = 0;             // LevelReward, cash
    int lives = 1;              // TotalLives
    glm::vec3 start{0.0f};      // where the track begins
    float heading = 0.0f;       // degrees right of -Z the track begins towards
    float width = 10.0f;        // the road's width unless a piece says otherwise
    float fallDepth = 6.0f;     // m below the track's lowest point where the falling zone begins
    std::string theme = "hills";  // a LevelTheme's name: the ground, horizon and default scenery
    Sky sky;
    Palette palette;
    // The scenery along the track; none given: the theme's.
    std::optional<std::vector<SceneryBand>> scenery;
    std::vector<Piece> track;
    std::optional<std::vector<RoutePoint>> route;  // replaces the route made from the track
    // What an obstacle sounds like when the car hits it (a clip recipe); none: silent obstacles.
    std::shared_ptr<const AudioClip> hitSound;

    // The car starts this far into the first piece, which must be a road at least twice as long.
    static constexpr float kSpawnDistance = 8.0f;

    static LevelFile FromJson(JsonReader& r);
    static LevelFile ClassicFromJson(JsonReader& r);
    // "levels/level01.json"; throws AssetError naming the file, the field and the problem.
    static LevelFile Load(const std::string& relativePath);
    // Every levels/*.json, in level order. Their numbers must run 1, 2, 3... without a gap
    // or a repeat. No levels folder: no levels.
    static std::vector<LevelFile> LoadAll();
    // A classic level file, "classic_levels/level01.json"; throws AssetError as Load does.
    static LevelFile LoadClassic(const std::string& relativePath);

    const LevelTheme& Theme() const;
    const std::vector<SceneryBand>& Scenery() const { return scenery ? *scenery : Theme().scenery; }
    // The seed the level's ground and scenery are made from (the same every time).
    unsigned WorldSeed() const;

    // The pieces that carry a checkpoint, in track order (checkpoint n is the n-th of them).
    std::vector<int> CheckpointPieces() const;
};

}  // namespace rr
