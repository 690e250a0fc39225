#pragma once

#include <memory>
#include <string>

namespace rr {

struct Model;

// The scenery kinds that SceneryModels does not make (palms, cacti, buildings), made of the
// basic solids: one model per kind and variant (picked by `seed`), made once and shared, so
// that every cactus of a variant draws in one batch. Each stands on the ground at its origin.
// `Radius` is how far round its centre a thing of any kind reaches on the ground.
class SceneryStandIns {
public:
    static constexpr int kVariants = 3;

    static std::shared_ptr<const Model> Make(const std::string& kind, unsigned seed);
    static float Radius(const std::string& kind);
};

}  // namespace rr
