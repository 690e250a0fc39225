#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace rr {

class MeshRenderer;
class SceneObject;
class Texture;
struct Mesh;

// The scenery the game makes by recipe, for a level's theme to stand along its track:
// - "pine": a conifer, trunk and three tiers of needles, 6-9 m tall;
// - "tree": a broadleaf, trunk and a lumpy round crown, 5-7 m tall;
// - "rock": a boulder of noise-pushed faces, 1.5-3 m across, sunk a little into the ground;
// - "stand": a grandstand of stepped seats in rows of colour under a roof with flags,
//   14 m wide, 7 m deep, its spectators looking towards -Z;
// - "flag": a pole 5 m tall with a banner.
// Each stands on the ground at its origin (y = 0), in metres, and is one mesh with its colours
// in the vertex colours (drawn in white). A seed picks one of a few variants of a kind; each
// variant is made the first time it is asked for and shared after that, so a forest of one
// kind is a handful of meshes the renderer draws instanced.
class SceneryModels {
public:
    struct Piece {
        std::shared_ptr<const Mesh> mesh;
        std::shared_ptr<const Texture> texture;  // may be empty
    };
    static constexpr std::uint32_t kVariants = 4;

    // Throws std::invalid_argument naming the kind when it is not one of Kinds().
    static Piece Make(const std::string& kind, std::uint32_t seed);
    // Shows the piece on `object` (in white, its colours are its own).
    static MeshRenderer& AddTo(SceneObject& object, const std::string& kind, std::uint32_t seed);
    static const std::vector<std::string>& Kinds();
    static bool Known(const std::string& kind);
};

}  // namespace rr
