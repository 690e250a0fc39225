#pragma once

#include <memory>
#include <string>

namespace rr {

struct Model;

// Simple scenery made of the basic solids, one model per kind and variant (a few variants
// per kind, picked by `seed`), made once and shared, so that every tree of a kind draws in
// one batch. Standing on the ground at the model's origin, facing -Z; `Radius` is how far
// round its centre it reaches on the ground.
class SceneryStandIns {
public:
    static constexpr int kVariants = 3;

    static std::shared_ptr<const Model> Make(const std::string& kind, unsigned seed);
    static float Radius(const std::string& kind);
};

}  // namespace rr
